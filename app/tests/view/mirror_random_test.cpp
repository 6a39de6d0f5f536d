// That the Qt view mirrors the model: random sequences of user input driven
// into the real main window offscreen as raw Qt input, with every widget
// compared to its model window after each event; then the same sequence
// driven through the headless host, whose model must equal the Qt run's
// after each event and which must end with the same fields, saved values and
// message boxes. A failing sequence is shrunk to the shortest one that still
// fails.
//
// VELLUMBRIX_MIRROR_SEED, _COUNT (sequences), _LENGTH (the longest sequence)
// and _EXCLUDE (event groups and checks left out, comma-separated; empty:
// none) make a longer or narrower run; _ONLY runs one sequence of the seed,
// and _TRACE prints the model after each event of the Qt run.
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

using platform::HWND;
using platform::UINT;
using platform::WindowKind;

constexpr UINT kInsert = 0x2D;  // VK_INSERT
// What a run leaves out unless VELLUMBRIX_MIRROR_EXCLUDE says otherwise:
// nothing. For looking into a difference, a run can leave out an event group
// ("minimize": minimising and restoring; "listaway": the system menu and the
// about box while a list is open) or the check of an open list's
// highlighted item ("highlight").
constexpr const char* kExcludedByDefault = "";

// ---- Reading the model -------------------------------------------------------------

QString Q(const std::string& cp932) { return QString::fromUtf8(platform::Cp932ToUtf8(cp932)); }

bool IsField(HWND window) {
  return window != nullptr &&
         (window->Kind() == WindowKind::kEdit || window->Kind() == WindowKind::kComboBox);
}

// The desktop of a run: the Qt run's answers whether a text fits a field
// (the Qt view measures) are kept, and the headless run is given the same
// answers in the same order; the clipboard is the Qt desktop's, or one in
// memory.
class FitsDesktop final : public platform::Desktop {
 public:
  explicit FitsDesktop(std::vector<bool>& fits, bool replay)
      : fits_(fits), replay_(replay), previous_(platform::SetDesktop(this)) {}
  FitsDesktop(const FitsDesktop&) = delete;
  FitsDesktop& operator=(const FitsDesktop&) = delete;
  ~FitsDesktop() override { platform::SetDesktop(previous_); }

  std::optional<std::string> ClipboardText() override { return Inner().ClipboardText(); }
  void SetClipboardText(std::string_view text) override { Inner().SetClipboardText(text); }
  void Beep(UINT type) override { Inner().Beep(type); }
  bool TextFits(HWND control, std::string_view text) override {
    if (!replay_) {
      fits_.push_back(Inner().TextFits(control, text));
      return fits_.back();
    }
    return next_ < fits_.size() ? fits_[next_++] : Inner().TextFits(control, text);
  }

 private:
  platform::Desktop& Inner() {
    return previous_ != nullptr && !replay_ ? *previous_ : platform::StateDesktop();
  }

  std::vector<bool>& fits_;
  bool replay_;
  std::size_t next_ = 0;
  platform::Desktop* previous_;
};

// Keeps the dialogs in the order they were created, and the message boxes.
class Recorder final : public platform::ViewObserver {
 public:
  Recorder() { platform::AddViewObserver(this); }
  Recorder(const Recorder&) = delete;
  Recorder& operator=(const Recorder&) = delete;
  ~Recorder() override { platform::RemoveViewObserver(this); }

  void OnDialogCreated(HWND dialog) override { dialogs_.push_back(dialog); }
  void OnDialogDestroyed(HWND dialog) override { std::erase(dialogs_, dialog); }
  void OnMessageBoxOpened(const platform::MessageBoxInfo& box) override {
    boxes.push_back(platform::Cp932ToUtf8(box.text));
  }

  // The dialog the user's input goes to: the last one opened.
  [[nodiscard]] HWND Top() const { return dialogs_.empty() ? nullptr : dialogs_.back(); }
  [[nodiscard]] const std::vector<HWND>& Dialogs() const { return dialogs_; }

  std::vector<std::string> boxes;

 private:
  std::vector<HWND> dialogs_;
};

// The events of a sequence in order; after them (or once stopped), the ones
// that end the run: Escape, then the close box, then EndDialog.
class Stream {
 public:
  explicit Stream(const std::vector<Event>& events) : events_(events) {
    escape_.kind = Kind::kKey;
    escape_.key = platform::VK_ESCAPE;
    escape_.answer_ok = false;
    close_.kind = Kind::kCloseBox;
    close_.answer_ok = false;
    force_.kind = Kind::kForceEnd;
    force_.answer_ok = false;
  }

  // How many of the sequence's events were taken.
  [[nodiscard]] std::size_t Taken() const { return next_; }

  const Event& Next() {
    if (!stopped_ && next_ < events_.size()) {
      current_ = static_cast<int>(next_);
      return events_[next_++];
    }
    current_ = -1;
    ++ending_;
    return ending_ <= 6 ? escape_ : ending_ <= 8 ? close_ : force_;
  }
  // The index of the event taken last; -1 for one that ends the run.
  [[nodiscard]] int Current() const { return current_; }
  void Stop() { stopped_ = true; }

 private:
  const std::vector<Event>& events_;
  std::size_t next_ = 0;
  int current_ = -1;
  int ending_ = 0;
  bool stopped_ = false;
  Event escape_;
  Event close_;
  Event force_;
};

struct Outcome {
  std::vector<std::int32_t> fields;  // CMainDlg's, after it ended
  std::string time_text;
  ui::CSavedValues saved;  // the application object's
  std::vector<std::string> boxes;
  std::string error;
  // The Qt run: the first widget that differed from its window, and after
  // which event.
  std::string mirror;
  int mirror_event = -1;
  // The model's state after each event, with the event's index.
  std::vector<std::pair<int, std::string>> states;
  std::size_t taken = 0;   // events of the sequence applied (the rest came after the end)
  std::vector<bool> fits;  // the Qt view's answers whether a text fits, in order
};

// What the user sees of every dialog, in words.
std::string StateOf(const Recorder& recorder) {
  std::ostringstream out;
  for (HWND dialog : recorder.Dialogs()) {
    const HWND focus = dialog->Focus();
    out << "dialog " << dialog->Id() << (dialog->IsIconic() ? " minimised" : "");
    // A dialog below a modal one is inactive where a window system says so
    // (the Qt host), and keeps its focus in the headless host, which has
    // none: only the top dialog's focus counts.
    if (dialog == recorder.Top()) {
      out << " focus " << (focus != nullptr ? focus->Id() : 0);
    }
    out << ";";
    for (HWND control : dialog->Children()) {
      if (control->Id() == platform::IDC_STATIC) {
        continue;
      }
      out << " " << control->Id() << (control->IsEnabled() ? "" : " disabled")
          << (control->IsVisible() ? "" : " hidden");
      if (IsField(control)) {
        out << " \"" << platform::Cp932ToUtf8(control->Text()) << "\" "
            << control->Selection().start << "-" << control->Selection().end;
      }
      if (control->Kind() == WindowKind::kCheckBox) {
        out << " check " << control->CheckState();
      }
      if (control->Kind() == WindowKind::kComboBox) {
        out << " item " << control->CurSel() << (control->IsDroppedDown() ? " open" : "");
      }
      out << ";";
    }
  }
  return out.str();
}

Outcome OutcomeOf(const ui::CMainDlg& dlg, const CMainApp& app, const Recorder& recorder) {
  Outcome outcome;
  outcome.fields = {dlg.m_nAudio,   dlg.m_nVideo, dlg.m_nSizeKB, dlg.m_nMinutes,
                    dlg.m_nSeconds, dlg.m_nHosei, dlg.m_nPer};
  outcome.time_text = platform::Cp932ToUtf8(dlg.m_strTime.str());
  outcome.saved = app;
  outcome.boxes = recorder.boxes;
  return outcome;
}

// Whether a run that leaves out "listaway" skips `event`: the system menu
// and the about box taking over while a list is open.
bool LeftOut(const Event& event, HWND top, const std::set<std::string>& excluded) {
  if (excluded.count("listaway") == 0 || event.kind != Kind::kAbout) {
    return false;
  }
  return std::any_of(top->Children().begin(), top->Children().end(),
                     [](HWND control) { return control->IsDroppedDown(); });
}

// What the window manager lets reach the window: to a minimised one only
// its restoring; to one another application was made active, no keys, and a
// click activates it first.
enum class Reach { kDropped, kActivateFirst, kDirect };

Reach ReachOf(const Event& event, HWND top, HWND main, bool deactivated) {
  if ((event.kind == Kind::kMinimize || event.kind == Kind::kRestore) && top != main) {
    return Reach::kDropped;  // the main window's buttons do nothing under a modal dialog
  }
  if (event.kind == Kind::kRestore) {
    return main->IsIconic() ? Reach::kDirect : Reach::kDropped;
  }
  if (event.kind == Kind::kForceEnd) {
    return Reach::kDirect;
  }
  if (main->IsIconic()) {
    return Reach::kDropped;
  }
  if (!deactivated) {
    return Reach::kDirect;
  }
  switch (event.kind) {
    case Kind::kType:
    case Kind::kKey:
    case Kind::kPaste:
    case Kind::kAbout:
      return Reach::kDropped;
    case Kind::kClick:
    case Kind::kDoubleClick:
    case Kind::kDrag:
    case Kind::kArrow:
    case Kind::kChoose:
    case Kind::kCloseBox:
      return Reach::kActivateFirst;
    default:
      return Reach::kDirect;
  }
}

// Whether the window is left active by another application after `event`.
bool DeactivatedAfter(const Event& event, bool deactivated) {
  switch (event.kind) {
    case Kind::kDeactivate:
    case Kind::kMinimize:
      return true;
    case Kind::kActivate:
    case Kind::kRestore:
      return false;
    default:
      return deactivated;
  }
}

// ---- The headless side: each event as the model's user actions ----------------------

void HeadlessType(HWND top, const std::string& utf8) {
  HWND focus = top->Focus();
  const std::string text = platform::Utf8ToCp932(utf8);
  if (!IsField(focus)) {
    if (text == " ") {
      platform::UserPressKey(top, platform::VK_SPACE, 0);
    }
    return;
  }
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t length = text::Cp932CharLength(text, at);
    platform::UserTypeChar(focus, text.substr(at, length));
    at += length;
  }
}

void HeadlessPaste(HWND top, const Event& event) {
  platform::GetDesktop().SetClipboardText(platform::Utf8ToCp932(event.text));
  if (event.mods != 0) {
    platform::UserPressKey(top, kInsert, platform::kModShift);
  } else {
    platform::UserPressKey(top, 'V', platform::kModControl);
  }
}

// One event, for the headless host: `top` is the innermost running dialog,
// `main` the main window.
void ApplyHeadless(const Event& event, HWND top, HWND main, const std::set<std::string>& excluded,
                   bool& deactivated) {
  if (LeftOut(event, top, excluded)) {
    return;
  }
  const Reach reach = ReachOf(event, top, main, deactivated);
  if (reach == Reach::kDropped) {
    return;
  }
  if (reach == Reach::kActivateFirst) {
    platform::UserActivate(top, true);
  }
  deactivated = DeactivatedAfter(event, false);
  HWND control = platform::GetDlgItem(top, event.id);
  switch (event.kind) {
    case Kind::kType:
      HeadlessType(top, event.text);
      break;
    case Kind::kKey:
      platform::UserPressKey(top, event.key, event.mods);
      break;
    case Kind::kClick:
      if (control == nullptr) {
        break;
      }
      if (IsField(control)) {
        platform::UserFocus(control, event.landed);
      } else {
        platform::UserClick(control);
      }
      break;
    case Kind::kDoubleClick:
      // A press, then the double click on the word the Qt run's selected.
      if (control != nullptr) {
        platform::UserFocus(control, event.landed);
        platform::UserDoubleClick(control, event.landed_to);
      }
      break;
    case Kind::kDrag:
      if (control != nullptr && platform::UserFocus(control, event.landed)) {
        platform::UserSetSelection(control, event.landed, event.landed_to);
      }
      break;
    case Kind::kArrow:
      if (control != nullptr) {
        platform::UserShowDropDown(control, !control->IsDroppedDown());
      }
      break;
    case Kind::kChoose:
      if (control != nullptr && control->IsDroppedDown()) {
        platform::UserChooseItem(control, event.index);
      }
      break;
    case Kind::kPaste:
      HeadlessPaste(top, event);
      break;
    case Kind::kDeactivate:
      platform::UserActivate(top, false);
      break;
    case Kind::kActivate:
      platform::UserActivate(top, true);
      break;
    case Kind::kMinimize:
      if (!main->IsIconic()) {
        platform::ViewSetIconic(main, true);
      }
      break;
    case Kind::kRestore:
      if (main->IsIconic()) {
        platform::ViewSetIconic(main, false);
      }
      break;
    case Kind::kCloseBox:
      platform::UserSystemCommand(top, platform::SC_CLOSE);
      break;
    case Kind::kAbout:
      // Alt+Space asks the view for the system menu, where A is pressed.
      if (platform::UserPressKey(top, platform::VK_SPACE, platform::kModAlt)) {
        platform::UserSystemMenuKey(top, 'a');
      }
      break;
    case Kind::kForceEnd:
      platform::EndDialog(top, platform::IDCANCEL);
      break;
  }
}

int HeadlessAnswer(const Event& event, UINT type) {
  if (event.answer_ok) {
    return platform::IDOK;
  }
  const UINT buttons = type & platform::MB_TYPEMASK;
  return buttons == platform::MB_OKCANCEL || buttons == platform::MB_YESNOCANCEL ||
                 buttons == platform::MB_RETRYCANCEL
             ? platform::IDCANCEL
             : platform::IDOK;
}

Outcome RunHeadless(const std::vector<Event>& events, const std::set<std::string>& excluded,
                    std::vector<bool> fits) {
  platform::AfxState state;
  FitsDesktop desktop(fits, true);
  ui::InstallCalculatorResources();
  CMainApp app;
  platform::AfxWinInit("/opt/Vellumbrix/Vellumbrix.EXE");
  platform::HeadlessHost host;
  Recorder recorder;
  ui::CMainDlg dlg;
  ui::CopySavedValues(ui::DefaultSavedValues(), dlg);
  app.m_pMainWnd = &dlg;
  Stream stream(events);
  std::vector<std::pair<int, std::string>> states;
  bool deactivated = false;
  // The window system's part, which the headless host has not: a modal
  // dialog that opens over the main window deactivates it, and the main
  // window is activated again once the dialog has gone.
  bool under_modal = false;
  std::function<void(platform::CDialog&)> step = [&](platform::CDialog& top) {
    host.QueueUser(step);
    if (top.m_hWnd != dlg.m_hWnd && !under_modal) {
      under_modal = true;
      platform::UserActivate(dlg.m_hWnd, false);
    } else if (top.m_hWnd == dlg.m_hWnd && under_modal) {
      under_modal = false;
      platform::UserActivate(dlg.m_hWnd, true);
    }
    ApplyHeadless(stream.Next(), top.m_hWnd, dlg.m_hWnd, excluded, deactivated);
    if (top.m_hWnd == dlg.m_hWnd && under_modal) {
      under_modal = false;
      platform::UserActivate(dlg.m_hWnd, true);
    }
    if (platform::IsWindow(top.m_hWnd) != 0 && top.m_hWnd->InModalRun()) {
      states.emplace_back(stream.Current(), StateOf(recorder));
    }
  };
  std::function<int(const platform::MessageBoxRecord&)> answer =
      [&](const platform::MessageBoxRecord& box) {
        host.QueueAnswer(answer);
        return HeadlessAnswer(stream.Next(), box.type);
      };
  host.QueueUser(step);
  host.QueueAnswer(answer);
  std::string error;
  try {
    dlg.DoModal();
  } catch (const std::exception& e) {
    error = e.what();
  }
  Outcome outcome = OutcomeOf(dlg, app, recorder);
  outcome.error = error;
  outcome.states = std::move(states);
  return outcome;
}

// ---- The Qt side: each event as raw Qt input --------------------------------------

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
      return static_cast<Qt::Key>(Qt::Key_A + static_cast<int>(key - 'A'));
  }
}

// The widget that shows the field of an edit or a combo box.
QLineEdit* FieldWidget(QWidget* widget) {
  if (auto* box = qobject_cast<QComboBox*>(widget)) {
    return box->lineEdit();
  }
  return qobject_cast<QLineEdit*>(widget);
}

QPoint Across(const QWidget* widget, double at) {
  return {static_cast<int>(at * (widget->width() - 1)), widget->height() / 2};
}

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

  void Start() { Drive(Context{main_, nullptr}); }

 private:
  // What a level of the run drives: a modal dialog, or a message box.
  struct Context {
    HWND dialog;
    QPointer<QMessageBox> box;
  };

  [[nodiscard]] bool Open(const Context& context) const {
    if (context.dialog == nullptr) {
      return context.box != nullptr && context.box->isVisible();
    }
    return platform::IsWindow(context.dialog) != 0 && context.dialog->InModalRun();
  }
  [[nodiscard]] bool Driving(HWND dialog, const QMessageBox* box) const {
    return std::any_of(contexts_.begin(), contexts_.end(), [&](const Context& c) {
      return (dialog != nullptr && c.dialog == dialog) || (box != nullptr && c.box == box);
    });
  }

  // Applies the stream's events until the level's dialog or box has gone.
  void Drive(Context context) {
    contexts_.push_back(context);
    while (Open(context)) {
      const Event& event = stream_.Next();
      if (context.box != nullptr) {
        QTest::keyClick(context.box, event.answer_ok ? Qt::Key_Return : Qt::Key_Escape);
        continue;
      }
      const int serial = ++serial_;
      active_.push_back(serial);
      QTimer::singleShot(0, &timers_, [this, serial] { Nested(serial); });
      Apply(event);
      active_.pop_back();
      // The window manager activates the window below one that closed,
      // which the offscreen platform leaves to us.
      if (QApplication::activeWindow() == nullptr && !deactivated_ && Open(context)) {
        QApplication::setActiveWindow(TopWindow());
      }
      if (Open(context)) {
        outcome_.states.emplace_back(stream_.Current(), StateOf(recorder_));
        Check();
      }
    }
    contexts_.pop_back();
  }

  // A message box or a dialog the event `serial` opened runs its loop: the
  // following events go there.
  void Nested(int serial) {
    if (active_.empty() || active_.back() != serial) {
      return;
    }
    if (std::optional<Context> context = NewContext()) {
      spins_ = 0;
      Drive(*context);
    } else if (++spins_ > 10000) {
      Fail("a nested event loop that is neither a message box nor a dialog");
      if (QWidget* popup = QApplication::activePopupWidget()) {
        popup->close();
      }
      spins_ = 0;
    }
    QTimer::singleShot(0, &timers_, [this, serial] { Nested(serial); });
  }

  std::optional<Context> NewContext() const {
    if (QApplication::activePopupWidget() != nullptr) {
      return std::nullopt;
    }
    QWidget* modal = QApplication::activeModalWidget();
    if (auto* box = qobject_cast<QMessageBox*>(modal);
        box != nullptr && box->isVisible() && !Driving(nullptr, box)) {
      return Context{nullptr, box};
    }
    HWND top = recorder_.Top();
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
    QWidget* focus = window->focusWidget();
    return focus != nullptr ? focus : window;
  }

  void Key(UINT key, unsigned mods) {
    QTest::keyClick(KeyTarget(), QtKey(key, mods), QtModifiers(mods));
  }

  void Type(const std::string& utf8) {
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
    QInputMethodEvent commit;
    commit.setCommitString(text);
    QApplication::sendEvent(target, &commit);
  }

  void Paste(const Event& event) {
    QApplication::clipboard()->setText(QString::fromUtf8(event.text));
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
          event.landed = Caret(control);
          QTest::mouseDClick(field, Qt::LeftButton, {}, at);
          QTest::mouseRelease(field, Qt::LeftButton, {}, at);
          event.landed_to = std::min(control->Selection().start, control->Selection().end);
        }
        break;
      case Kind::kDrag:
        if (QLineEdit* field = FieldWidget(widget)) {
          QTest::mousePress(field, Qt::LeftButton, {}, Across(field, event.at));
          event.landed = Caret(control);
          QTest::mouseMove(field, Across(field, event.to));
          event.landed_to = Caret(control);
          QTest::mouseRelease(field, Qt::LeftButton, {}, Across(field, event.to));
        }
        break;
      case Kind::kArrow:
        if (auto* box = qobject_cast<QComboBox*>(widget)) {
          QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->width() - 3, box->height() / 2));
        }
        break;
      case Kind::kChoose:
        if (auto* box = qobject_cast<QComboBox*>(widget);
            box != nullptr && control->IsDroppedDown() && event.index < box->count()) {
          QAbstractItemView* list = box->view();
          const QRect item = list->visualRect(list->model()->index(event.index, 0));
          QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, item.center());
        }
        break;
      case Kind::kPaste:
        Paste(event);
        break;
      case Kind::kDeactivate:
        QApplication::processEvents();
        QApplication::setActiveWindow(nullptr);
        QApplication::processEvents();
        break;
      case Kind::kActivate:
        QApplication::setActiveWindow(TopWindow());
        QApplication::processEvents();
        break;
      case Kind::kMinimize:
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
        QTimer::singleShot(0, &timers_, [this, serial] { PressInMenu(serial, 0); });
        QTest::keyClick(KeyTarget(), Qt::Key_Space, Qt::AltModifier);
        QApplication::processEvents();  // the view opens the menu once the key has returned
        break;
      }
      case Kind::kForceEnd:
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
      QTimer::singleShot(0, &timers_, [this, serial, tries] { PressInMenu(serial, tries + 1); });
    }
  }

  void Fail(const std::string& what) {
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
    QApplication::processEvents();
    if (qEnvironmentVariableIsSet("VELLUMBRIX_MIRROR_TRACE")) {
      Trace();
    }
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
  QObject timers_;
  std::vector<int> active_;        // events being applied, innermost last
  std::vector<Context> contexts_;  // levels being driven, innermost last
  int serial_ = 0;
  int spins_ = 0;
  bool deactivated_ = false;  // the user made another window the active one
};

// Each widget against its model window; empty when every one is equal.
std::string QtDriver::Difference(HWND dialog) const {
  std::ostringstream out;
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
    differ(control, "visible", widget->isVisibleTo(window), control->IsVisible());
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
          return static_cast<int>(Q(text.substr(0, static_cast<std::size_t>(byte))).size());
        };
        const int start = position(selection.start);
        const int end = position(selection.end);
        differ(control, "caret", field->cursorPosition(), end);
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
  if (!out.str().empty()) {
    return out.str();
  }
  // The focus: Qt's, in the active window; the one the window gives back
  // when activated, in any other.
  HWND focus = dialog->Focus();
  QWidget* expected = focus != nullptr ? view_.ControlWidget(focus) : window;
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

Outcome RunQt(const std::vector<Event>& events, const std::set<std::string>& excluded) {
  platform::AfxState state;
  ui::InstallCalculatorResources();
  CMainApp app;
  platform::AfxWinInit("/opt/Vellumbrix/Vellumbrix.EXE");
  Outcome outcome;
  {
    platform::qt::QtView view;
    FitsDesktop desktop(outcome.fits, false);
    Recorder recorder;
    ui::CMainDlg dlg;
    ui::CopySavedValues(ui::DefaultSavedValues(), dlg);
    app.m_pMainWnd = &dlg;
    Stream stream(events);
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
      error = e.what();
    }
    const Outcome run = OutcomeOf(dlg, app, recorder);
    outcome.fields = run.fields;
    outcome.time_text = run.time_text;
    outcome.saved = run.saved;
    outcome.boxes = run.boxes;
    outcome.error = error;
    outcome.taken = stream.Taken();
  }
  QApplication::processEvents();
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  return outcome;
}

// ---- Runs, differences, shrinking ---------------------------------------------------

std::string Join(const std::vector<std::int32_t>& values) {
  std::string out;
  for (std::int32_t v : values) {
    out += (out.empty() ? "" : ",") + std::to_string(v);
  }
  return out;
}

std::string Join(const std::vector<std::string>& texts) {
  std::string out;
  for (const std::string& t : texts) {
    out += "\"" + t + "\" ";
  }
  return out;
}

std::vector<std::int32_t> SavedList(const ui::CSavedValues& values) {
  const ui::SavedValueList list = ui::SavedValueListOf(values);
  return {list.begin(), list.end()};
}

// The first difference a sequence shows; empty when none.
std::string DifferenceOf(const std::vector<Event>& events, const std::set<std::string>& excluded,
                         std::size_t* taken = nullptr) {
  const Outcome qt = RunQt(events, excluded);
  if (taken != nullptr) {
    *taken = qt.taken;
  }
  if (!qt.error.empty()) {
    return "the Qt run failed: " + qt.error;
  }
  if (!qt.mirror.empty()) {
    return "after event " + std::to_string(qt.mirror_event) + ": " + qt.mirror;
  }
  const Outcome headless = RunHeadless(events, excluded, qt.fits);
  if (!headless.error.empty()) {
    return "the headless run failed: " + headless.error;
  }
  // The first event after which the two hosts' models differ.
  for (std::size_t i = 0; i < std::min(qt.states.size(), headless.states.size()); ++i) {
    if (qt.states[i] != headless.states[i]) {
      return "after event " + std::to_string(qt.states[i].first) +
             " (headless: " + std::to_string(headless.states[i].first) +
             ") the models differ:\n    Qt       " + qt.states[i].second + "\n    headless " +
             headless.states[i].second;
    }
  }
  if (qt.fields != headless.fields) {
    return "fields (audio,video,size,minutes,seconds,hosei,per): Qt " + Join(qt.fields) +
           ", headless " + Join(headless.fields);
  }
  if (qt.time_text != headless.time_text) {
    return "time text: Qt " + qt.time_text + ", headless " + headless.time_text;
  }
  if (!(qt.saved == headless.saved)) {
    return "saved values: Qt " + Join(SavedList(qt.saved)) + ", headless " +
           Join(SavedList(headless.saved));
  }
  if (qt.boxes != headless.boxes) {
    return "message boxes: Qt " + Join(qt.boxes) + ", headless " + Join(headless.boxes);
  }
  return {};
}

// The shortest prefix that still differs, then with every event left out
// that it can do without.
std::vector<Event> Shrink(std::vector<Event> events, const std::set<std::string>& excluded) {
  for (std::size_t length = 1; length < events.size(); ++length) {
    std::vector<Event> prefix(events.begin(), events.begin() + static_cast<std::ptrdiff_t>(length));
    if (!DifferenceOf(prefix, excluded).empty()) {
      events = prefix;
      break;
    }
  }
  for (std::size_t i = 0; i < events.size() && events.size() > 1;) {
    std::vector<Event> without = events;
    without.erase(without.begin() + static_cast<std::ptrdiff_t>(i));
    if (!DifferenceOf(without, excluded).empty()) {
      events = without;
    } else {
      ++i;
    }
  }
  return events;
}

std::string Print(const std::vector<Event>& events) {
  std::string out;
  for (std::size_t i = 0; i < events.size(); ++i) {
    out += "  " + std::to_string(i) + ": " + Describe(events[i]) + "\n";
  }
  return out;
}

std::uint64_t Setting(const char* name, std::uint64_t fallback) {
  const QByteArray value = qgetenv(name);
  return value.isEmpty() ? fallback : value.toULongLong();
}

std::set<std::string> Excluded() {
  const QByteArray list = qEnvironmentVariableIsSet("VELLUMBRIX_MIRROR_EXCLUDE")
                              ? qgetenv("VELLUMBRIX_MIRROR_EXCLUDE")
                              : QByteArray(kExcludedByDefault);
  std::set<std::string> groups;
  for (const QByteArray& group : list.split(',')) {
    if (!group.trimmed().isEmpty()) {
      groups.insert(group.trimmed().toStdString());
    }
  }
  return groups;
}

TEST(MirrorRandom, EveryWidgetEqualsItsWindowAndBothHostsEndAlike) {
  const std::uint64_t seed = Setting("VELLUMBRIX_MIRROR_SEED", 20261220);
  const std::uint64_t count = Setting("VELLUMBRIX_MIRROR_COUNT", 3000);
  const int length = static_cast<int>(Setting("VELLUMBRIX_MIRROR_LENGTH", 30));
  const bool only = qEnvironmentVariableIsSet("VELLUMBRIX_MIRROR_ONLY");
  const std::uint64_t first = only ? Setting("VELLUMBRIX_MIRROR_ONLY", 0) : 0;
  const std::uint64_t last = only ? first + 1 : count;
  const std::set<std::string> excluded = Excluded();
  std::uint64_t events = 0;
  QElapsedTimer clock;
  clock.start();
  for (std::uint64_t index = first; index < last; ++index) {
    Generator generator(seed * 1000003U + index, excluded);
    const std::vector<Event> sequence = generator.Sequence(length);
    std::size_t taken = 0;
    const std::string difference = DifferenceOf(sequence, excluded, &taken);
    events += taken;
    if (!difference.empty()) {
      const std::vector<Event> shortest = Shrink(sequence, excluded);
      ADD_FAILURE() << "seed " << seed << ", sequence " << index << " (of " << sequence.size()
                    << " events): " << difference << "\nshortest failing sequence:\n"
                    << Print(shortest) << "its difference: " << DifferenceOf(shortest, excluded);
      return;
    }
  }
  // Events counts the events applied (a sequence's events after the main
  // window ended are not).
  std::printf("mirror: seed %llu, %llu sequences, %llu events, %.1f s\n",
              static_cast<unsigned long long>(seed), static_cast<unsigned long long>(last - first),
              static_cast<unsigned long long>(events), static_cast<double>(clock.elapsed()) / 1000);
}

}  // namespace
}  // namespace mirror

namespace {

// The offscreen platform's notes on what it cannot do (raise a window, grab
// the keyboard for a popup) would drown the output.
void Quiet(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (message.startsWith(QLatin1String("This plugin does not support"))) {
    return;
  }
  std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
}

}  // namespace

int main(int argc, char** argv) {
  qInstallMessageHandler(Quiet);
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
  }
  QApplication qt(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
