// The Qt side of the mirror test: each event as raw Qt input.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/main_app.h"
#include "mirror_events.h"
#include "mirror_sides.h"
#include "platform/codepage.h"
#include "platform/headless.h"
#include "platform/qt/qt_view.h"
#include "platform/view.h"
#include "text/cp932.h"
#include "ui/resource.h"
#include "ui/resources.h"
#include "ui/saved_values.h"

namespace mirror {
namespace {

// Replays a sequence of user events into the running main dialog as raw Qt input and compares the
// Qt widgets with the model's windows as it goes. RunQt starts the dialog's modal loop, and a
// timer set beforehand starts QtDriver inside it. The driver takes events from the shared Stream
// for as long as the level it drives is open. An event that opens a further modal loop holds up
// Apply until that loop ends, so a zero timer finds the new loop from within and drives it
// recursively from the same Stream. Outcome gathers the model states, the first mismatch and the
// end result.
Qt::KeyboardModifiers QtModifiers(unsigned mods) {
  Qt::KeyboardModifiers result;
  result.setFlag(Qt::ShiftModifier, (mods & platform::kModShift) != 0);
  result.setFlag(Qt::ControlModifier, (mods & platform::kModControl) != 0);
  result.setFlag(Qt::AltModifier, (mods & platform::kModAlt) != 0);
  return result;
}

Qt::Key QtKey(UINT key, unsigned mods) {
  switch (key) {
    case platform::VK_BACK:
      return Qt::Key_Backspace;
    case platform::VK_TAB:
      // Qt reports Shift+Tab as a key of its own, Backtab, so the modifier has to choose the key
      // here as well as being sent with it.
      return (mods & platform::kModShift) != 0 ? Qt::Key_Backtab : Qt::Key_Tab;
    case platform::VK_RETURN:
      return Qt::Key_Return;
    case platform::VK_ESCAPE:
      return Qt::Key_Escape;
    case platform::VK_SPACE:
      return Qt::Key_Space;
    case platform::VK_END:
      return Qt::Key_End;
    case platform::VK_HOME:
      return Qt::Key_Home;
    case platform::VK_LEFT:
      return Qt::Key_Left;
    case platform::VK_UP:
      return Qt::Key_Up;
    case platform::VK_RIGHT:
      return Qt::Key_Right;
    case platform::VK_DOWN:
      return Qt::Key_Down;
    case platform::VK_DELETE:
      return Qt::Key_Delete;
    case platform::VK_F4:
      return Qt::Key_F4;
    case kInsert:
      return Qt::Key_Insert;
    default:
      // Any other key keeps its number: 'C' gives Key_A + 2, which is Key_C. This works for codes
      // that equal Qt's, as capital letters and digits do; a key whose code differs needs its own
      // case above.
      return static_cast<Qt::Key>(Qt::Key_A + static_cast<int>(key - 'A'));
  }
}

// The widget that shows the field of an edit or a combo box.
QLineEdit* FieldWidget(QWidget* widget) {
  // qobject_cast takes null and returns null, so a null widget passes through here. The result is
  // also null for other widgets and for a combo box that is not editable.
  if (auto* box = qobject_cast<QComboBox*>(widget)) {
    return box->lineEdit();
  }
  return qobject_cast<QLineEdit*>(widget);
}

// Turns a fraction of the width into a point at half height. With a width of 101, 0.5 gives x = 50
// and 1.0 gives x = 100, the last pixel still inside the widget; without the - 1 it would fall
// outside.
QPoint Across(const QWidget* widget, double at) {
  return {static_cast<int>(at * (widget->width() - 1)), widget->height() / 2};
}

// Drive is on the call stack once for each modal level being driven, and contexts_ and active_
// follow that stack: what a call pushes it pops before it returns. The objects passed in are held
// by reference and must outlive the driver.
class QtDriver {
 public:
  QtDriver(platform::qt::QtView& view, Recorder& recorder, Stream& stream, HWND main,
           Outcome& outcome, const std::set<std::string>& excluded)
      : view_(view),
        recorder_(recorder),
        stream_(stream),
        main_(main),
        outcome_(outcome),
        excluded_(excluded) {}

  // Must be called from inside the main dialog's modal loop, or Open is false at once and no event
  // is taken. Returns when that modal run is over.
  void Start() { Drive(Context{main_, nullptr}); }

 private:
  // What a level of the run drives: a modal dialog, or a message box.
  struct Context {
    // Null for a message box level; Open and Drive tell the two kinds apart by these members.
    HWND dialog;
    // Becomes null by itself when Qt deletes the box, so Open can still ask about it after an
    // answer has closed it.
    QPointer<QMessageBox> box;
  };

  [[nodiscard]] bool Open(const Context& context) const {
    if (context.dialog == nullptr) {
      return context.box != nullptr && context.box->isVisible();
    }
    // The order matters: the handle is asked for its modal run only once it is known to be a
    // window still.
    return platform::IsWindow(context.dialog) != 0 && context.dialog->InModalRun();
  }
  [[nodiscard]] bool Driving(HWND dialog, const QMessageBox* box) const {
    return std::any_of(contexts_.begin(), contexts_.end(), [&](const Context& c) {
      // Callers pass null for the kind they do not ask about. Without the null tests a null dialog
      // would match any message box level, whose dialog is null too.
      return (dialog != nullptr && c.dialog == dialog) || (box != nullptr && c.box == box);
    });
  }

  // Applies the stream's events until the level's dialog or box has gone.
  void Drive(Context context) {
    // The level works on its own copy of the context, since a nested Drive pushes to contexts_ and
    // can move its elements.
    contexts_.push_back(context);
    while (Open(context)) {
      const Event& event = stream_.Next();
      if (context.box != nullptr) {
        // At a message box an event of any kind counts only through answer_ok. No state is
        // recorded and no check made for it; the level that opened the box does that once its own
        // event has returned.
        QTest::keyClick(context.box, event.answer_ok ? Qt::Key_Return : Qt::Key_Escape);
        continue;
      }
      // The number is new for each event, so a timer left over from an earlier event cannot be
      // taken for one of this event.
      const int serial = ++serial_;
      active_.push_back(serial);
      // Set before Apply, because Apply may not return until a box or dialog has closed. The timer
      // fires in whichever event loop runs next; if that is after the event has returned, Nested
      // sees that its serial is no longer the innermost and stops.
      QTimer::singleShot(0, &timers_, [this, serial] { Nested(serial); });
      Apply(event);
      active_.pop_back();
      // The window manager activates the window below one that closed,
      // which the offscreen platform leaves to us.
      if (QApplication::activeWindow() == nullptr && !deactivated_ && Open(context)) {
        // Left alone while deactivated_ is set, as having no active window is then what the event
        // asked for.
        QApplication::setActiveWindow(TopWindow());
      }
      if (Open(context)) {
        // An event that ended its own level records nothing here. If event 4 opens a dialog and
        // event 7 closes it, the inner level skips 7, and the outer one, back from applying 4,
        // records the state under the number the stream has reached by then.
        outcome_.states.emplace_back(stream_.Current(), StateOf(recorder_));
        Check();
      }
    }
    contexts_.pop_back();
  }

  // A message box or a dialog the event `serial` opened runs its loop: the
  // following events go there.
  void Nested(int serial) {
    // The event has returned, or a later one is being applied inside it. The chain of timers ends
    // here in the first case; in the second, Drive has to return before this event is innermost
    // again.
    if (active_.empty() || active_.back() != serial) {
      return;
    }
    if (std::optional<Context> context = NewContext()) {
      spins_ = 0;
      // Returns only when the new level has gone, and the events taken meanwhile come from the
      // same stream.
      Drive(*context);
    } else if (++spins_ > 10000) {
      // Reached after more than 10000 passes without a new level. Closing the popup lets its loop
      // end, so that the Apply waiting on it can return.
      Fail("a nested event loop that is neither a message box nor a dialog");
      if (QWidget* popup = QApplication::activePopupWidget()) {
        popup->close();
      }
      spins_ = 0;
    }
    // Set again as long as the event is being applied, since it can open a second box after the
    // first was answered.
    QTimer::singleShot(0, &timers_, [this, serial] { Nested(serial); });
  }

  std::optional<Context> NewContext() const {
    // An open menu or list is not a level of its own: keys reach it through KeyTarget, and the
    // event that opened it goes on being handled.
    if (QApplication::activePopupWidget() != nullptr) {
      return std::nullopt;
    }
    QWidget* modal = QApplication::activeModalWidget();
    if (auto* box = qobject_cast<QMessageBox*>(modal);
        box != nullptr && box->isVisible() && !Driving(nullptr, box)) {
      // Only a visible box that no level drives yet counts; otherwise the timer would start a
      // second Drive on the same box.
      return Context{nullptr, box};
    }
    HWND top = recorder_.Top();
    // The model's top dialog and Qt's modal widget must agree before a level starts. While a
    // dialog is still being set up or taken down they may not, and a later pass looks again.
    if (top != nullptr && top->InModalRun() && !Driving(top, nullptr) && modal != nullptr &&
        view_.DialogWidget(top) == modal && modal->isVisible()) {
      return Context{top, nullptr};
    }
    return std::nullopt;
  }

  [[nodiscard]] QWidget* TopWindow() const { return view_.DialogWidget(recorder_.Top()); }
  // Where a key goes: the open popup, else the top window's focus.
  [[nodiscard]] QWidget* KeyTarget() const {
    if (QWidget* popup = QApplication::activePopupWidget()) {
      return popup;
    }
    QWidget* window = TopWindow();
    // Asks the window, not the application, so there is an answer even while the window is not the
    // active one.
    QWidget* focus = window->focusWidget();
    return focus != nullptr ? focus : window;
  }

  void Key(UINT key, unsigned mods) {
    QTest::keyClick(KeyTarget(), QtKey(key, mods), QtModifiers(mods));
  }

  void Type(const std::string& utf8) {
    // One event types one character. Of an ASCII text only the first byte is sent, as a key; a
    // character such as あ starts with 0xE3 in UTF-8 and goes whole through the input method below.
    if (static_cast<unsigned char>(utf8[0]) < 0x80) {
      QTest::keyClick(KeyTarget(), utf8[0]);
      return;
    }
    // The input method: a composition, then its commit, to the focused
    // widget if it takes input method text.
    QWidget* target = TopWindow()->focusWidget();
    if (target == nullptr || !target->testAttribute(Qt::WA_InputMethodEnabled)) {
      return;
    }
    const QString text = QString::fromUtf8(utf8);
    QInputMethodEvent preedit(text, {});
    QApplication::sendEvent(target, &preedit);
    // Its composition text is empty, so this event ends the composition as it puts in the
    // committed text.
    QInputMethodEvent commit;
    commit.setCommitString(text);
    QApplication::sendEvent(target, &commit);
  }

  void Paste(const Event& event) {
    QApplication::clipboard()->setText(QString::fromUtf8(event.text));
    // Here mods only chooses between the two shortcuts for pasting: Shift+Insert when it is not
    // zero, Ctrl+V when it is.
    if (event.mods != 0) {
      QTest::keyClick(KeyTarget(), Qt::Key_Insert, Qt::ShiftModifier);
    } else {
      QTest::keyClick(KeyTarget(), Qt::Key_V, Qt::ControlModifier);
    }
  }

  // The byte the caret of `control` is at.
  static int Caret(HWND control) { return control->Selection().end; }

  void Apply(const Event& event) {
    HWND top = recorder_.Top();
    // Comes before anything is changed, so an event left out does not touch deactivated_ or the
    // active window.
    if (LeftOut(event, top, excluded_)) {
      return;
    }
    const Reach reach = ReachOf(event, top, main_, deactivated_);
    if (reach == Reach::kDropped) {
      return;
    }
    if (reach == Reach::kActivateFirst) {
      QApplication::setActiveWindow(TopWindow());
      QApplication::processEvents();
    }
    // Updated before the event is sent, because the event may open a dialog whose own Drive and
    // Apply read this value before this call returns.
    deactivated_ = DeactivatedAfter(event, false);
    HWND control = platform::GetDlgItem(top, event.id);
    QWidget* widget = control != nullptr ? view_.ControlWidget(control) : nullptr;
    switch (event.kind) {
      case Kind::kType:
        Type(event.text);
        break;
      case Kind::kKey:
        Key(event.key, event.mods);
        break;
      case Kind::kClick:
        // Needed for the else branch, which uses the widget directly. The other mouse cases rely
        // on the casts, which give null for null.
        if (widget == nullptr) {
          break;
        }
        if (QLineEdit* field = FieldWidget(widget)) {
          QTest::mouseClick(field, Qt::LeftButton, {}, Across(field, event.at));
          event.landed = Caret(control);
        } else {
          QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
        }
        break;
      case Kind::kDoubleClick:
        if (QLineEdit* field = FieldWidget(widget)) {
          const QPoint at = Across(field, event.at);
          QTest::mousePress(field, Qt::LeftButton, {}, at);
          QTest::mouseRelease(field, Qt::LeftButton, {}, at);
          // Read between the first click and the double click, which selects and so moves the
          // caret away from the point that was hit.
          event.landed = Caret(control);
          QTest::mouseDClick(field, Qt::LeftButton, {}, at);
          QTest::mouseRelease(field, Qt::LeftButton, {}, at);
          // A selection can run either way, so its left edge is the smaller of the two ends.
          event.landed_to = std::min(control->Selection().start, control->Selection().end);
        }
        break;
      case Kind::kDrag:
        if (QLineEdit* field = FieldWidget(widget)) {
          QTest::mousePress(field, Qt::LeftButton, {}, Across(field, event.at));
          event.landed = Caret(control);
          QTest::mouseMove(field, Across(field, event.to));
          // Where the drag has taken the caret, while landed keeps where it began.
          event.landed_to = Caret(control);
          QTest::mouseRelease(field, Qt::LeftButton, {}, Across(field, event.to));
        }
        break;
      case Kind::kArrow:
        if (auto* box = qobject_cast<QComboBox*>(widget)) {
          // Three pixels in from the right edge, where the arrow of a combo box is, rather than in
          // its field.
          QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->width() - 3, box->height() / 2));
        }
        break;
      case Kind::kChoose:
        if (auto* box = qobject_cast<QComboBox*>(widget);
            box != nullptr && control->IsDroppedDown() && event.index < box->count()) {
          QAbstractItemView* list = box->view();
          const QRect item = list->visualRect(list->model()->index(event.index, 0));
          // visualRect is in the coordinates of the viewport, so the click must go to the viewport
          // and not to the list. A closed list or an index past the last item sends nothing.
          QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, item.center());
        }
        break;
      case Kind::kPaste:
        Paste(event);
        break;
      case Kind::kDeactivate:
        // Lets work that is still queued run while the window is active, before the activation is
        // taken away.
        QApplication::processEvents();
        QApplication::setActiveWindow(nullptr);
        QApplication::processEvents();
        break;
      case Kind::kActivate:
        QApplication::setActiveWindow(TopWindow());
        QApplication::processEvents();
        break;
      case Kind::kMinimize:
        // Minimising and restoring act on the main window whichever dialog is on top, and do
        // nothing if it is already in that state.
        if (!main_->IsIconic()) {
          view_.DialogWidget(main_)->showMinimized();
          QApplication::setActiveWindow(nullptr);
          QApplication::processEvents();
        }
        break;
      case Kind::kRestore:
        if (main_->IsIconic()) {
          view_.DialogWidget(main_)->showNormal();
          QApplication::setActiveWindow(TopWindow());
          QApplication::processEvents();
        }
        break;
      case Kind::kCloseBox:
        TopWindow()->close();
        break;
      case Kind::kAbout: {
        const int serial = active_.back();
        // Set before the key is sent: the menu may run its own loop, and code after the key would
        // then run only once the menu had closed.
        QTimer::singleShot(0, &timers_, [this, serial] { PressInMenu(serial, 0); });
        QTest::keyClick(KeyTarget(), Qt::Key_Space, Qt::AltModifier);
        QApplication::processEvents();  // the view opens the menu once the key has returned
        break;
      }
      case Kind::kForceEnd:
        // Goes straight to the platform layer, with no Qt input, to end whichever dialog is on
        // top.
        platform::EndDialog(top, platform::IDCANCEL);
        break;
    }
  }

  // A in the system menu that the event `serial` opened.
  void PressInMenu(int serial, int tries) {
    if (active_.empty() || active_.back() != serial) {
      return;
    }
    if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
      QTest::keyClick(menu, Qt::Key_A);
    } else if (tries < 100) {
      // The menu may not be up yet, so this looks again on a later turn of the loop. It gives up
      // after the try numbered 100, so that a menu that does not open cannot keep the timer going.
      QTimer::singleShot(0, &timers_, [this, serial, tries] { PressInMenu(serial, tries + 1); });
    }
  }

  void Fail(const std::string& what) {
    // Only the first failure is kept, with its event, since later ones may just follow from it.
    if (outcome_.mirror.empty()) {
      outcome_.mirror = what;
      outcome_.mirror_event = stream_.Current();
      stream_.Stop();
    }
  }

  void Check() {
    if (!outcome_.mirror.empty()) {
      return;
    }
    // Delivers posted updates first, so that widgets are compared after they have caught up with
    // the model.
    QApplication::processEvents();
    if (qEnvironmentVariableIsSet("VELLUMBRIX_MIRROR_TRACE")) {
      Trace();
    }
    // Dialogs below the top one are compared too, as an event in a dialog can change the window
    // beneath it.
    for (HWND dialog : recorder_.Dialogs()) {
      std::string difference = Difference(dialog);
      if (!difference.empty()) {
        Fail("dialog " + std::to_string(dialog->Id()) + ": " + difference);
        return;
      }
    }
  }

  [[nodiscard]] std::string Difference(HWND dialog) const;

  // After each event, what the model holds (VELLUMBRIX_MIRROR_TRACE).
  void Trace() const {
    HWND top = recorder_.Top();
    HWND focus = top->Focus();
    QWidget* qt_focus = QApplication::focusWidget();
    std::fprintf(stderr, "  after %d: top %d, focus %d, Qt focus %s, iconic %d:", stream_.Current(),
                 top->Id(), focus != nullptr ? focus->Id() : 0,
                 qt_focus != nullptr ? qt_focus->metaObject()->className() : "none",
                 static_cast<int>(main_->IsIconic()));
    std::fprintf(stderr, " active %s;",
                 QApplication::activeWindow() != nullptr
                     ? QApplication::activeWindow()->metaObject()->className()
                     : "none");
    for (HWND control : main_->Children()) {
      if (IsField(control)) {
        QLineEdit* field = FieldWidget(view_.ControlWidget(control));
        // Left of the bar are the model's start and end in CP932 bytes, right of it Qt's in
        // characters. With the caret after a lone あ this prints 2,2|-1,1, where -1 is Qt's sign
        // for no selection.
        std::fprintf(stderr, " %d=\"%s\"(%d,%d|%d,%d)", control->Id(),
                     platform::Cp932ToUtf8(control->Text()).c_str(), control->Selection().start,
                     control->Selection().end, static_cast<int>(field->selectionStart()),
                     field->cursorPosition());
      }
    }
    std::fprintf(stderr, "\n");
  }

  platform::qt::QtView& view_;
  Recorder& recorder_;
  Stream& stream_;
  HWND main_;
  Outcome& outcome_;
  const std::set<std::string>& excluded_;  // event groups, and checks ("highlight")
  // The context object of the timers. When the driver is destroyed, timers still pending go with
  // it and cannot call back into it.
  QObject timers_;
  std::vector<int> active_;        // events being applied, innermost last
  std::vector<Context> contexts_;  // levels being driven, innermost last
  int serial_ = 0;
  // Passes of Nested that found nothing to drive since the last new level or reported hang.
  int spins_ = 0;
  bool deactivated_ = false;  // the user made another window the active one
};

// Each widget against its model window; empty when every one is equal.
std::string QtDriver::Difference(HWND dialog) const {
  std::ostringstream out;
  // Writes only the first difference: once out holds text, later calls do nothing. Both values go
  // through QVariant to be printed, so they must be of types it can turn into a string.
  auto differ = [&](HWND window, const char* what, const auto& qt, const auto& model) {
    if (qt == model || !out.str().empty()) {
      return;
    }
    out << "control " << (window != nullptr ? window->Id() : 0) << " " << what << ": Qt \""
        << QVariant(qt).toString().toStdString() << "\", model \""
        << QVariant(model).toString().toStdString() << "\"";
  };
  QDialog* window = view_.DialogWidget(dialog);
  if (window == nullptr) {
    return "no window";
  }
  differ(nullptr, "visible", window->isVisible(), dialog->IsVisible());
  // For a hidden dialog the visibility alone is compared.
  if (!dialog->IsVisible()) {
    return out.str();
  }
  differ(nullptr, "minimised", window->isMinimized(), dialog->IsIconic());
  differ(nullptr, "caption", window->windowTitle(), Q(dialog->Text()));
  for (HWND control : dialog->Children()) {
    QWidget* widget = view_.ControlWidget(control);
    if (widget == nullptr) {
      return "control " + std::to_string(control->Id()) + " has no widget";
    }
    differ(control, "enabled", widget->isEnabled(), control->IsEnabled());
    // isVisibleTo asks whether the widget would show if the window did, so a control does not
    // count as hidden merely because its window is.
    differ(control, "visible", widget->isVisibleTo(window), control->IsVisible());
    if (control->Kind() == WindowKind::kPushButton || control->Kind() == WindowKind::kCheckBox) {
      differ(control, "pushed", static_cast<QAbstractButton*>(widget)->isDown(),
             control->IsPushed());
    }
    switch (control->Kind()) {
      case WindowKind::kPushButton:
        differ(control, "text", static_cast<QAbstractButton*>(widget)->text(), Q(control->Text()));
        break;
      case WindowKind::kCheckBox: {
        auto* box = static_cast<QCheckBox*>(widget);
        differ(control, "text", box->text(), Q(control->Text()));
        differ(control, "checked", static_cast<int>(box->checkState() == Qt::Checked),
               static_cast<int>(control->CheckState() == platform::BST_CHECKED));
        break;
      }
      case WindowKind::kStaticText:
        differ(control, "text", static_cast<QLabel*>(widget)->text(), Q(control->Text()));
        break;
      case WindowKind::kEdit:
      case WindowKind::kComboBox: {
        QLineEdit* field = FieldWidget(widget);
        const std::string& text = control->Text();
        differ(control, "text", field->text(), Q(text));
        const platform::TextSelection selection = control->Selection();
        auto position = [&](int byte) {
          // Turns a byte offset into a Qt position by converting the text before it. In あ1, three
          // bytes of CP932, offset 2 gives 1 and offset 3 gives 2.
          return static_cast<int>(Q(text.substr(0, static_cast<std::size_t>(byte))).size());
        };
        const int start = position(selection.start);
        const int end = position(selection.end);
        differ(control, "caret", field->cursorPosition(), end);
        // The model's end is the caret and may lie before its start, while Qt gives the left edge
        // and a length. Start 5 and end 2 in plain ASCII mean caret 2, selection start 2 and
        // length 3.
        differ(control, "selection start", field->hasSelectedText() ? field->selectionStart() : -1,
               start == end ? -1 : std::min(start, end));
        differ(control, "selection length", field->selectedText().size(),
               static_cast<qsizetype>(std::abs(end - start)));
        if (auto* box = qobject_cast<QComboBox*>(widget)) {
          QStringList items;
          for (int i = 0; i < box->count(); ++i) {
            items << box->itemText(i);
          }
          QStringList model_items;
          for (const std::string& item : control->Items()) {
            model_items << Q(item);
          }
          differ(control, "items", items.join(u','), model_items.join(u','));
          differ(control, "current item", box->currentIndex(), control->CurSel());
          const bool open = box->view()->isVisible();
          differ(control, "list open", open, control->IsDroppedDown());
          if (open && control->IsDroppedDown() && excluded_.count("highlight") == 0) {
            // The model's highlighted item is its current one, for now.
            differ(control, "highlighted item", box->view()->currentIndex().row(),
                   control->CurSel());
          }
        }
        break;
      }
      default:
        break;
    }
  }
  // The focus is compared only when all the checks above found the dialog equal.
  if (!out.str().empty()) {
    return out.str();
  }
  // The focus: Qt's, in the active window; the one the window gives back
  // when activated, in any other.
  HWND focus = dialog->Focus();
  QWidget* expected = focus != nullptr ? view_.ControlWidget(focus) : window;
  // A widget with a focus proxy passes the focus on, so Qt names the last widget of the chain as
  // the one that has it.
  while (expected != nullptr && expected->focusProxy() != nullptr) {
    expected = expected->focusProxy();
  }
  const bool active = QApplication::activeWindow() == window;
  QWidget* actual = active ? QApplication::focusWidget() : window->focusWidget();
  // An open list has the keyboard in Qt (its keys reach the model through
  // the list), as the focused combo box has it in the model.
  auto* box = qobject_cast<QComboBox*>(focus != nullptr ? view_.ControlWidget(focus) : nullptr);
  const bool in_list = box != nullptr && focus->IsDroppedDown() && actual != nullptr &&
                       box->view()->window()->isAncestorOf(actual);
  if (actual != expected && !in_list) {
    // Serves the message only: looks for the control whose widget, or its focus proxy, is where Qt
    // has the focus.
    HWND shown = nullptr;
    for (HWND control : dialog->Children()) {
      QWidget* w = view_.ControlWidget(control);
      if (w != nullptr && (w == actual || w->focusProxy() == actual)) {
        shown = control;
      }
    }
    out << (active ? "focus" : "focus to give back") << ": Qt "
        << (shown != nullptr ? std::to_string(shown->Id())
                             : (actual == window ? "the window" : "elsewhere"))
        << ", model " << (focus != nullptr ? std::to_string(focus->Id()) : "none");
  }
  return out.str();
}

}  // namespace

// Needs a QApplication to exist already. The modal loop runs to its end in here, so the outcome is
// complete on return.
Outcome RunQt(const std::vector<Event>& events, const std::set<std::string>& excluded) {
  platform::AfxState state;
  ui::InstallCalculatorResources();
  CMainApp app;
  platform::AfxWinInit("/opt/Vellumbrix/Vellumbrix.EXE");
  Outcome outcome;
  {
    // The inner block destroys the dialog, the recorder and the view before the leftover events
    // are cleared below.
    platform::qt::QtView view;
    // What is gathered in outcome.fits is handed to the headless run by DifferenceOf.
    FitsDesktop desktop(outcome.fits, false);
    Recorder recorder;
    ui::CMainDlg dlg;
    // Starts each run from the same values, so that a sequence can be repeated and shrunk.
    ui::CopySavedValues(ui::DefaultSavedValues(), dlg);
    app.m_pMainWnd = &dlg;
    Stream stream(events);
    // Queued before DoModal, which blocks, so it fires inside the dialog's loop, when m_hWnd is
    // there to be used. The captured references stay valid because DoModal returns within this
    // block.
    QTimer::singleShot(0, [&] {
      QApplication::processEvents();  // the platform's own activation first
      QApplication::setActiveWindow(view.DialogWidget(dlg.m_hWnd));
      QtDriver driver(view, recorder, stream, dlg.m_hWnd, outcome, excluded);
      driver.Start();
    });
    std::string error;
    try {
      dlg.DoModal();
    } catch (const std::exception& e) {
      // Kept as text, so that the outcome is still filled in; DifferenceOf looks at the error
      // before anything else.
      error = e.what();
    }
    // Copied member by member, because outcome already holds the fits, states and mismatch
    // gathered during the run, which assigning the whole would overwrite.
    const Outcome run = OutcomeOf(dlg, app, recorder);
    outcome.fields = run.fields;
    outcome.time_text = run.time_text;
    outcome.saved = run.saved;
    outcome.boxes = run.boxes;
    outcome.error = error;
    outcome.taken = stream.Taken();
  }
  QApplication::processEvents();
  // processEvents does not carry out deleteLater requests, so they are sent explicitly; otherwise
  // widgets of this run could linger into the next.
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  return outcome;
}

}  // namespace mirror
