#include "message_box.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QMessageBox>
#include <QMetaObject>
#include <QPointer>
#include <QPushButton>
#include <utility>
#include <vector>

#include "caption_bar.h"
#include "platform/observer.h"
#include "platform/qt/qt_text.h"
#include "window_hints.h"
#include "window_place.h"

namespace platform::qt::detail {

namespace {

struct BoxButton {
  int id;
  const char16_t* text;  // as the Japanese system labels the button
};

std::vector<BoxButton> ButtonsFor(UINT type) {
  static constexpr BoxButton kOk{IDOK, u"OK"};
  static constexpr BoxButton kCancel{IDCANCEL, u"\u30AD\u30E3\u30F3\u30BB\u30EB"};
  static constexpr BoxButton kAbort{IDABORT, u"\u4E2D\u6B62(&A)"};
  static constexpr BoxButton kRetry{IDRETRY, u"\u518D\u8A66\u884C(&R)"};
  static constexpr BoxButton kIgnore{IDIGNORE, u"\u7121\u8996(&I)"};
  static constexpr BoxButton kYes{IDYES, u"\u306F\u3044(&Y)"};
  static constexpr BoxButton kNo{IDNO, u"\u3044\u3044\u3048(&N)"};
  switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL:
      return {kOk, kCancel};
    case MB_ABORTRETRYIGNORE:
      return {kAbort, kRetry, kIgnore};
    case MB_YESNOCANCEL:
      return {kYes, kNo, kCancel};
    case MB_YESNO:
      return {kYes, kNo};
    case MB_RETRYCANCEL:
      return {kRetry, kCancel};
    default:
      return {kOk};
  }
}

QMessageBox::Icon BoxIconFor(UINT type) {
  switch (type & MB_ICONMASK) {
    case MB_ICONHAND:
      return QMessageBox::Critical;
    case MB_ICONQUESTION:
      return QMessageBox::Question;
    case MB_ICONEXCLAMATION:
      return QMessageBox::Warning;
    case MB_ICONASTERISK:
      return QMessageBox::Information;
    default:
      return QMessageBox::NoIcon;
  }
}

// Keeps Escape and the close box away from a message box that has no button
// for them (a box without Cancel or a lone OK cannot be dismissed).
class NoEscape : public QObject {
 protected:
  bool eventFilter(QObject* /*watched*/, QEvent* event) override {
    if (event->type() == QEvent::Close) {
      event->ignore();
      return true;
    }
    return event->type() == QEvent::KeyPress &&
           static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape;
  }
};

// A message box's window: it opens as a dialog without a place of its own
// does, its frame centred over its owner's frame (Qt would centre it
// otherwise), placed once its own show event has laid it out, which is still
// before the window is mapped; the window manager is told what its styles
// allow.
class MessageBox : public QMessageBox {
 public:
  using QMessageBox::QMessageBox;

 protected:
  void showEvent(QShowEvent* event) override {
    QMessageBox::showEvent(event);
    if (!placed_) {
      placed_ = true;
      QWidget* owner = parentWidget();
      PlaceBeforeFirstShow(*this, owner, owner != nullptr && !owner->isMinimized());
    }
    SetWindowManagerHints(*this, kMessageBoxStyle);
  }

  // A message box has no minimize box: when the window system minimizes it
  // all the same (and with it, as the box's owner, the whole program), it
  // comes back at once. Nor has it a maximize box: it keeps its size.
  void changeEvent(QEvent* event) override {
    QMessageBox::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange) {
      LeaveStatesNotAllowed(*this, false);
    }
  }

 private:
  bool placed_ = false;
};

}  // namespace

int ExecMessageBox(QWidget* owner, std::string_view text, std::string_view caption, UINT type) {
  // On the heap, owned by the owner's window: should that window go while
  // the box is open, the box goes with it.
  const QPointer<QMessageBox> box_alive = new MessageBox(owner);
  QMessageBox& box = *box_alive;
  box.setWindowTitle(FromCp932(caption));
  box.setTextFormat(Qt::PlainText);
  box.setText(FromCp932(text));
  // The platform's box text is no field: a click on it leaves the focus on
  // the button, where Qt's selectable label would take it.
  box.setTextInteractionFlags(Qt::NoTextInteraction);
  box.setAccessibleDescription(box.text());  // a reader's alert says its text with its caption
  box.setIcon(BoxIconFor(type));
  if (CaptionBar::Wanted(kMessageBoxStyle)) {
    box.setContentsMargins(0, CaptionBar::HeightFor(box.font()), 0, 0);
    new CaptionBar(
        kMessageBoxStyle, {}, [&box] { box.close(); }, box);
  }
  const std::vector<BoxButton> buttons = ButtonsFor(type);
  std::vector<std::pair<QAbstractButton*, int>> ids;
  QAbstractButton* escape = nullptr;
  for (const BoxButton& button : buttons) {
    // One role for all keeps the buttons in the order the type gives.
    QPushButton* made = box.addButton(QString::fromUtf16(button.text), QMessageBox::ActionRole);
    ids.emplace_back(made, button.id);
    if (button.id == IDCANCEL) {
      escape = made;
    }
  }
  if (escape == nullptr && buttons.size() == 1 && buttons.front().id == IDOK) {
    escape = ids.front().first;
  }
  const std::size_t default_index = (type & MB_DEFMASK) >> 8U;
  auto* default_button =
      static_cast<QPushButton*>(ids[default_index < ids.size() ? default_index : 0].first);
  box.setDefaultButton(default_button);
  NoEscape no_escape;
  if (escape != nullptr) {
    box.setEscapeButton(escape);
  } else {
    box.installEventFilter(&no_escape);
  }
  box.exec();
  const QAbstractButton* clicked = box_alive != nullptr ? box.clickedButton() : nullptr;
  delete box_alive.data();
  for (const auto& [button, id] : ids) {
    if (button == clicked) {
      return id;
    }
  }
  // Closed without a button (the application quitting).
  for (const auto& [button, id] : ids) {
    if (button == escape) {
      return id;
    }
  }
  return ids.front().second;
}

}  // namespace platform::qt::detail
