#include "mirror_model.h"

#include <algorithm>
#include <sstream>

#include "platform/window.h"

namespace mirror {

QString Q(const std::string& cp932) { return QString::fromUtf8(platform::Cp932ToUtf8(cp932)); }

bool IsField(HWND window) {
  return window != nullptr &&
         (window->Kind() == WindowKind::kEdit || window->Kind() == WindowKind::kComboBox);
}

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

}  // namespace mirror
