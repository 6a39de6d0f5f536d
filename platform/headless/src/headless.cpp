/*
 * Runs modal dialogs and message boxes from two queues of callbacks, and turns a test's actions on
 * control identifiers into the view's user actions. A running step usually acts through User, and
 * what it does may open a nested dialog or a message box, which comes back into the same host and
 * takes the next entry of the same queues. Entries therefore have to be queued in the order in
 * which they will be needed. User keeps only the dialog's handle and looks the control up again
 * for each action.
 */
#include "platform/headless.h"

#include <string>
#include <utility>

#include "platform/codepage.h"
#include "platform/dialog.h"
#include "text/cp932.h"

namespace platform {

namespace {

// Whether a message box of `type` has button `answer`.
bool Offers(UINT type, int answer) {
  // The mask drops the icon and other flag bits, so MB_OK | MB_ICONEXCLAMATION is judged as MB_OK.
  // A type not listed offers no button, and ShowMessageBox then refuses whatever answer it gets.
  switch (type & MB_TYPEMASK) {
    case MB_OK:
      return answer == IDOK;
    case MB_OKCANCEL:
      return answer == IDOK || answer == IDCANCEL;
    case MB_ABORTRETRYIGNORE:
      return answer == IDABORT || answer == IDRETRY || answer == IDIGNORE;
    case MB_YESNOCANCEL:
      return answer == IDYES || answer == IDNO || answer == IDCANCEL;
    case MB_YESNO:
      return answer == IDYES || answer == IDNO;
    case MB_RETRYCANCEL:
      return answer == IDRETRY || answer == IDCANCEL;
    default:
      return false;
  }
}

}  // namespace

// ---- HeadlessHost ----------------------------------------------------------

HeadlessHost::HeadlessHost() : previous_(SetModalHost(this)) {}

HeadlessHost::~HeadlessHost() {
  // Puts the previous host back only while this one is still current, so a host installed later
  // stays in place.
  if (GetModalHost() == this) {
    SetModalHost(previous_);
  }
}

void HeadlessHost::QueueUser(UserStep step) { steps_.push_back(std::move(step)); }

void HeadlessHost::QueueAnswer(int button) {
  answers_.emplace_back([button](const MessageBoxRecord& /*box*/) { return button; });
}

void HeadlessHost::QueueAnswer(Answer answer) { answers_.push_back(std::move(answer)); }

void HeadlessHost::RunModal(HWND dialog_window) {
  auto* dialog = dynamic_cast<CDialog*>(CWnd::FromHandlePermanent(dialog_window));
  if (dialog == nullptr) {
    throw HeadlessHostError("a modal run of a window no dialog object is attached to");
  }
  runs_.push_back(static_cast<int>(dialog->TemplateId()));
  // IsWindow comes first because a step may have destroyed the window, and the handle is
  // dereferenced only while it still names one.
  while (IsWindow(dialog_window) != FALSE && dialog_window->InModalRun()) {
    if (steps_.empty()) {
      throw HeadlessHostError("dialog " + std::to_string(dialog->TemplateId()) +
                              " is still open and no user step is queued");
    }
    // Taken off the queue before it runs: the step may itself start a nested run, which must find
    // the next step at the front, or queue more steps.
    UserStep step = std::move(steps_.front());
    steps_.pop_front();
    step(*dialog);
  }
}

int HeadlessHost::ShowMessageBox(HWND owner, std::string_view text, std::string_view caption,
                                 UINT type) {
  MessageBoxRecord box;
  box.text = std::string(text);
  box.caption = std::string(caption);
  box.type = type;
  box.owner = owner;
  box.owner_id = owner != nullptr ? owner->Id() : 0;
  box.owner_was_disabled = owner != nullptr && !owner->IsEnabled();
  // An index rather than a reference, as the answer may show another box and the vector may then
  // reallocate.
  const std::size_t index = boxes_.size();
  boxes_.push_back(box);
  if (answers_.empty()) {
    throw HeadlessHostError("a message box is shown and no answer is queued: \"" +
                            Cp932ToUtf8(text) + "\"");
  }
  Answer answer = std::move(answers_.front());
  answers_.pop_front();
  const int result = answer(box);
  // Checked before the answer is stored, so a refused one leaves the recorded answer at 0.
  if (!Offers(type, result)) {
    throw HeadlessHostError("the answer " + std::to_string(result) +
                            " is not a button of the message box \"" + Cp932ToUtf8(text) + "\"");
  }
  boxes_[index].answer = result;
  return result;
}

// ---- User ------------------------------------------------------------------

User::User(HWND dialog) : dialog_(dialog) {}

User::User(const CDialog& dialog) : dialog_(dialog.m_hWnd) {}

HWND User::Control(int id) const {
  HWND control = GetDlgItem(dialog_, id);
  if (control == nullptr) {
    throw HeadlessHostError("the dialog has no control " + std::to_string(id));
  }
  return control;
}

bool User::Type(int id, std::string_view text) {
  HWND control = Control(id);
  bool all = true;
  for (std::size_t at = 0; at < text.size();) {
    // A two byte character such as 90 AE is one keystroke, so the text is cut by characters and
    // not by bytes.
    const std::size_t length = text::Cp932CharLength(text, at);
    UserKeyArrives(dialog_);
    // The call stands to the left of && so that later characters are still typed after one was
    // refused; the result is false all the same.
    all = UserTypeChar(control, text.substr(at, length)) && all;
    at += length;
  }
  return all;
}

bool User::SetText(int id, std::string_view text) { return UserReplaceText(Control(id), text); }

bool User::Choose(int id, int index) { return UserChooseItem(Control(id), index); }

bool User::Choose(int id, std::string_view item) {
  HWND combo = Control(id);
  const auto& items = combo->Items();
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (items[i] == item) {
      return UserChooseItem(combo, static_cast<int>(i));
    }
  }
  return false;
}

bool User::Click(int id) {
  HWND control = Control(id);
  if (control->Kind() == WindowKind::kPushButton || control->Kind() == WindowKind::kCheckBox) {
    // The button does not come up when the model refused its going down.
    return UserButtonDown(control) && UserButtonUp(control, true);
  }
  return UserClick(control);
}

bool User::ButtonDown(int id) { return UserButtonDown(Control(id)); }

bool User::ButtonMove(int id, bool inside) { return UserButtonMove(Control(id), inside); }

bool User::ButtonUp(int id, bool inside) { return UserButtonUp(Control(id), inside); }

bool User::Focus(int id, int caret) { return UserFocus(Control(id), caret); }

bool User::Press(UINT key, unsigned modifiers) {
  UserKeyArrives(dialog_);
  return UserPressKey(dialog_, key, modifiers);
}

bool User::SystemCommand(UINT command) { return UserSystemCommand(dialog_, command); }

bool User::SystemMenuKey(char key) { return UserSystemMenuKey(dialog_, key); }

std::string User::Text(int id) const { return Control(id)->Text(); }

// A step may have closed the dialog already; its caption then reads as empty instead of going
// through a dead handle.
std::string User::Caption() const { return IsWindow(dialog_) ? dialog_->Text() : std::string(); }

int User::Check(int id) const { return Control(id)->CheckState(); }

bool User::Enabled(int id) const { return Control(id)->IsEnabled(); }

bool User::Visible(int id) const { return Control(id)->IsVisible(); }

TextSelection User::Selection(int id) const { return Control(id)->Selection(); }

std::vector<std::string> User::Items(int id) const { return Control(id)->Items(); }

int User::CurSel(int id) const { return Control(id)->CurSel(); }

int User::FocusId() const {
  if (!IsWindow(dialog_) || dialog_->Focus() == nullptr) {
    return 0;
  }
  return dialog_->Focus()->Id();
}

}  // namespace platform
