// The headless host: runs modal dialogs and message boxes without a display,
// from scripts a test supplies, and records every message box. Plus User, a
// helper that acts on a dialog as its user would and reads what the user
// sees.
//
//   platform::HeadlessHost host;          // installed while it lives
//   host.QueueUser([](platform::CDialog& dlg) {
//     platform::User user(dlg);
//     user.Type(IDC_SECONDS, "7200");
//     user.Press(platform::VK_ESCAPE);
//   });
//   dlg.DoModal();
//
// The library does not use GoogleTest: a script that cannot go on throws
// HeadlessHostError, which a test sees as an unexpected exception.
#pragma once

#include <deque>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/types.h"
#include "platform/view.h"
#include "platform/win32.h"

namespace platform {

class CDialog;

// A script could not go on: a modal dialog still open with no user step
// queued, or a message box with no answer queued. Not a framework exception,
// so it passes through UpdateData and DoModal to the test.
class HeadlessHostError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// One message box as it was shown.
struct MessageBoxRecord {
  std::string text;     // code page 932
  std::string caption;  // code page 932
  UINT type = 0;
  HWND owner = nullptr;
  int owner_id = 0;                 // the owner dialog's template number (0 when none)
  bool owner_was_disabled = false;  // the owner was disabled while the box showed
  int answer = 0;                   // the button pressed
};

class HeadlessHost : public ModalHost {
 public:
  // What the user does in a modal run: called with the innermost running
  // dialog. Steps are taken in queue order across all runs, nested or not.
  using UserStep = std::function<void(CDialog& dialog)>;
  // Answers a message box: gets the box (already recorded, answer not yet
  // set), returns the button pressed. It may act on the model, e.g. check
  // that the owner is disabled.
  using Answer = std::function<int(const MessageBoxRecord& box)>;

  // Installs this host in the current model state; the destructor puts the
  // previous back.
  HeadlessHost();
  HeadlessHost(const HeadlessHost&) = delete;
  HeadlessHost& operator=(const HeadlessHost&) = delete;
  ~HeadlessHost() override;

  // Queues what the user does next in a modal run.
  void QueueUser(UserStep step);
  // Queues the answer to the next message box: a button (IDOK, ...) or a
  // function.
  void QueueAnswer(int button);
  void QueueAnswer(Answer answer);

  // Every message box shown so far, in order.
  [[nodiscard]] const std::vector<MessageBoxRecord>& MessageBoxes() const { return boxes_; }
  void ClearMessageBoxes() { boxes_.clear(); }
  // Template numbers of the dialogs run modally so far, in the order their
  // runs began.
  [[nodiscard]] const std::vector<int>& ModalRuns() const { return runs_; }
  [[nodiscard]] std::size_t PendingUserSteps() const { return steps_.size(); }
  [[nodiscard]] std::size_t PendingAnswers() const { return answers_.size(); }

  // Takes queued steps until the dialog has ended; throws HeadlessHostError
  // when the queue runs dry first.
  void RunModal(HWND dialog_window) override;
  // Records the box and answers it from the queue; throws HeadlessHostError
  // when none is queued.
  int ShowMessageBox(HWND owner, std::string_view text, std::string_view caption,
                     UINT type) override;

 private:
  ModalHost* previous_;
  std::deque<UserStep> steps_;
  std::deque<Answer> answers_;
  std::vector<MessageBoxRecord> boxes_;
  std::vector<int> runs_;
};

// Acts on one dialog as its user would, through the user actions of view.h,
// and reads what the user sees. Controls are named by identifier. Actions
// return false when the model refused (any keystroke of Type refused counts),
// and throw HeadlessHostError when the dialog has no such control.
class User {
 public:
  explicit User(HWND dialog);
  explicit User(const CDialog& dialog);

  // Types `text` one character at a time: each character is one keystroke
  // (reaching the window first, UserKeyArrives), one change, one
  // notification.
  bool Type(int id, std::string_view text);
  // Replaces the whole text at once (one change, one notification).
  bool SetText(int id, std::string_view text);
  // Empties an edit or combo field as the user would (one change).
  bool Clear(int id) { return SetText(id, ""); }
  // Chooses list item `index`, or the first item with text `item`.
  bool Choose(int id, int index);
  bool Choose(int id, std::string_view item);
  // A click: on a push button or check box, the left button goes down on it
  // and comes up inside it; on an edit or combo box, the focus.
  bool Click(int id);
  // The left button goes down on button `id`, the mouse moves (`inside` it
  // or not) with the button held, and the button comes up; a click only
  // when it comes up inside.
  bool ButtonDown(int id);
  bool ButtonMove(int id, bool inside);
  bool ButtonUp(int id, bool inside);
  bool Focus(int id, int caret = -1);
  // Each key reaches the window first (UserKeyArrives), as a key press does.
  bool Press(UINT key, unsigned modifiers = 0);
  bool SystemCommand(UINT command);
  bool SystemMenuKey(char key);

  [[nodiscard]] HWND Dialog() const { return dialog_; }
  // The control `id`; throws HeadlessHostError when there is none.
  [[nodiscard]] HWND Control(int id) const;
  [[nodiscard]] std::string Text(int id) const;
  [[nodiscard]] std::string Caption() const;
  [[nodiscard]] int Check(int id) const;
  [[nodiscard]] bool Enabled(int id) const;
  [[nodiscard]] bool Visible(int id) const;
  [[nodiscard]] TextSelection Selection(int id) const;
  [[nodiscard]] std::vector<std::string> Items(int id) const;
  [[nodiscard]] int CurSel(int id) const;
  // The identifier of the focused control; 0 when no control has the focus.
  [[nodiscard]] int FocusId() const;

 private:
  HWND dialog_;
};

}  // namespace platform
