// The headless side of the mirror test: each event as the model's user actions.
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

// Types one event's text at whatever holds the focus once the key has arrived. Fields take
// characters; on any other control only a space has an effect, pressed as VK_SPACE, and other text
// is dropped.
void HeadlessType(HWND top, const std::string& utf8) {
  HWND focus = platform::UserKeyArrives(top);
  const std::string text = platform::Utf8ToCp932(utf8);
  if (!IsField(focus)) {
    if (text == " ") {
      platform::UserPressKey(top, platform::VK_SPACE, 0);
    }
    return;
  }
  // Steps by whole CP932 characters, so a double-byte one is never split: "あ" is two bytes here
  // and makes one UserTypeChar call, "5" is one byte and makes one.
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t length = text::Cp932CharLength(text, at);
    platform::UserTypeChar(focus, text.substr(at, length));
    at += length;
  }
}

void HeadlessPaste(HWND top, const Event& event) {
  // The clipboard has to be filled before the key press below, which reads it.
  platform::GetDesktop().SetClipboardText(platform::Utf8ToCp932(event.text));
  platform::UserKeyArrives(top);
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
  // Both early returns leave `deactivated` as it was. After kDeactivate, a kType is dropped and
  // the flag stays true; a following kClick activates the window, clears the flag and is then
  // applied.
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
  // Passes false because the window counts as active by now; only kDeactivate and kMinimize set
  // the flag again. ReachOf has to see the old value, so this comes after it.
  deactivated = DeactivatedAfter(event, false);
  // Null when the top dialog has no control with this id, so the cases that use it check first.
  HWND control = platform::GetDlgItem(top, event.id);
  switch (event.kind) {
    case Kind::kType:
      HeadlessType(top, event.text);
      break;
    case Kind::kKey:
      platform::UserKeyArrives(top);
      platform::UserPressKey(top, event.key, event.mods);
      break;
    case Kind::kClick:
      if (control == nullptr) {
        break;
      }
      if (IsField(control)) {
        // `landed` is the byte the Qt run stored in this same event, so that run has to come
        // first.
        platform::UserFocus(control, event.landed);
      } else if (platform::UserButtonDown(control)) {
        platform::UserButtonUp(control, true);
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
      // A closed list has no item to click, so the event does nothing then.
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

// Escape gives IDCANCEL only where the box has a Cancel button. The mask removes the icon bits
// first, so a plain OK box with a warning icon still answers IDOK.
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

}  // namespace

// `fits` is taken by value since FitsDesktop keeps a reference to it and replays it in order; the
// copy outlives the desktop. The recorder is registered before DoModal, so it sees the main dialog
// being created.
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
    // Queued again before the event is applied: the event may open a modal dialog, whose own loop
    // runs inside ApplyHeadless and needs a step waiting.
    host.QueueUser(step);
    if (top.m_hWnd != dlg.m_hWnd && !under_modal) {
      under_modal = true;
      platform::UserActivate(dlg.m_hWnd, false);
    } else if (top.m_hWnd == dlg.m_hWnd && under_modal) {
      under_modal = false;
      platform::UserActivate(dlg.m_hWnd, true);
    }
    // Once the sequence is used up the stream still ends the run. If the window is left minimised,
    // six Escapes and two close boxes are dropped, and the ninth ending event, EndDialog, gets
    // through.
    ApplyHeadless(stream.Next(), top.m_hWnd, dlg.m_hWnd, excluded, deactivated);
    // A dialog opened by this event has set `under_modal` in a nested step and is gone again by
    // now. The main window is reactivated here so that the state recorded below shows it.
    if (top.m_hWnd == dlg.m_hWnd && under_modal) {
      under_modal = false;
      platform::UserActivate(dlg.m_hWnd, true);
    }
    // No state is kept for a dialog the event has ended. IsWindow comes first because the handle
    // is dereferenced after it.
    if (platform::IsWindow(top.m_hWnd) != 0 && top.m_hWnd->InModalRun()) {
      // Current() is the event taken last, not always the one applied above: if event 4 opens a
      // message box and event 5 answers it, the state is stored under 5.
      states.emplace_back(stream.Current(), StateOf(recorder));
    }
  };
  std::function<int(const platform::MessageBoxRecord&)> answer =
      [&](const platform::MessageBoxRecord& box) {
        // Answers come from the same stream as the steps, so a box uses up one whole event, of
        // which only `answer_ok` counts. Queuing again first keeps an answer ready for the next
        // box.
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
  // Reads the dialog's members while `dlg` still exists. OutcomeOf leaves `error` and `states`
  // empty, so they are filled in here.
  Outcome outcome = OutcomeOf(dlg, app, recorder);
  outcome.error = error;
  outcome.states = std::move(states);
  return outcome;
}

}  // namespace mirror
