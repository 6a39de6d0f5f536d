// The end of the session (logging out, a signal, the display going away) as
// the user's actions: whatever is open closes as the user would close it,
// innermost first. Popup menus, then open drop-down lists, then message
// boxes, then the running modal dialogs by their close box (SC_CLOSE), so
// that each DoModal ends by the cancel path and what follows it runs.
//
// The model holds the dialogs, their lists and their modal runs; the view
// holds the popup menus and message boxes it shows (each in a loop of its
// own) and knows which modal loop runs innermost. It takes the steps, and
// lets the loop of what a step closed return before the next one:
//
//   switch (UserEndSessionStep(view_part, innermost_running_dialog)) {
//     case SessionEndStep::kMenuClosed:     // the menu's loop returns
//     case SessionEndStep::kListClosed:     // nothing to wait for
//       ... step again, queued ...
//     case SessionEndStep::kBoxesAnswered:  // again once the boxes' loops returned
//     case SessionEndStep::kDialogClosed:   // again once its run is over
//     case SessionEndStep::kNoCloseBox:     // the view ends that run itself
//     case SessionEndStep::kNothingOpen:    // done
//   }
#pragma once

#include <vector>

#include "platform/types.h"
#include "platform/window.h"

namespace platform {

// What only the view holds open.
class SessionEndView {
 public:
  virtual ~SessionEndView() = default;
  // Closes the open popup menu (an edit's context menu, the system menu) as
  // its Escape would: nothing is chosen. False when none is open.
  virtual bool CloseMenu() = 0;
  // Answers every open message box as its Escape would (the handler that
  // showed it goes on with that answer). False when none is open.
  virtual bool AnswerMessageBoxes() = 0;
};

enum class SessionEndStep {
  kMenuClosed,     // an open popup menu was closed
  kListClosed,     // an open drop-down list was closed
  kBoxesAnswered,  // the open message boxes were answered
  kDialogClosed,   // the innermost running dialog took its close box (its
                   // cancel path may still keep it open: it is not asked twice)
  kNoCloseBox,     // the innermost running dialog has no close box (or is
                   // gone): its run is to end as when the application quits
  kNothingOpen,    // nothing is open and no dialog runs
};

// One step of ending the session, the first of these that applies:
// 1. the view's open popup menu is closed;
// 2. an open drop-down list is closed, by its Escape when its combo box has
//    the focus (as it has once opened: the field and the selection go back
//    to what they were), else as by a click outside it; dialogs created
//    last are looked at first;
// 3. the view's open message boxes are answered;
// 4. `innermost`, the dialog of the innermost running modal loop (nullptr
//    when none runs), gets the user's close box.
SessionEndStep UserEndSessionStep(SessionEndView& view, HWND innermost);

// The process ends without returning to the running loops (the display went
// away): `runs`, the dialogs of the running modal loops innermost first, get
// the user's close box in that order, each one still in its run; each inner
// one whose run ended so gives its owner its input back (EnableWindow), as
// its DoModal would have on returning. No loop runs and no menu or box is
// answered. True when every run that was still going ended.
bool UserEndSessionAtExit(const std::vector<HWND>& runs);

}  // namespace platform
