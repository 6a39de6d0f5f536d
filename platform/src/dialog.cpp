// CDialog: creation from a template, the modal run, initialisation and the
// OK / Cancel commands.
#include "platform/dialog.h"

#include <stdexcept>

#include "model.h"
#include "platform/app.h"
#include "platform/resources.h"
#include "platform/view.h"

namespace platform {

using detail::Model;

// clang-format off
BEGIN_MESSAGE_MAP(CDialog, CWnd)
  ON_COMMAND(IDOK, &CDialog::OnOK)
  ON_COMMAND(IDCANCEL, &CDialog::OnCancel)
END_MESSAGE_MAP()
// clang-format on

CDialog::CDialog(UINT template_id, CWnd* parent) : m_nIDHelp(template_id), m_pParentWnd(parent) {}

CDialog::~CDialog() = default;

// Returns false only when no window could be made. Initialisation may already have destroyed the
// window when this returns true, so callers test IsLive before they touch it.
bool CDialog::CreateFromTemplate(const DialogTemplate& tmpl, HWND owner) {
  HWND window = Model::CreateDialogWindow(tmpl, owner);
  if (window == nullptr) {
    return false;
  }
  // Must come before WM_INITDIALOG: SendMessage reaches this object's handlers only once it is
  // attached to the window. Observers are told in between, so they know the dialog before
  // initialisation starts to change it.
  SubclassWindow(window);
  detail::ForEachObserver([&](ViewObserver& o) { o.OnDialogCreated(window); });
  const LRESULT set_focus = SendMessage(WM_INITDIALOG);
  // A nonzero result asks for the default focus, the first tab stop. A handler that has set the
  // focus itself returns 0 to keep it.
  if (set_focus != 0 && Model::IsLive(window)) {
    if (HWND first = Model::NextTabItem(window, nullptr, false)) {
      Model::SetFocus(first, true);
    }
  }
  return true;
}

// Returns the value given to EndDialog, or -1 when the template is missing or the window cannot be
// created. Both early exits come before the owner is disabled, so they have nothing to undo.
INT_PTR CDialog::DoModal() {
  const DialogTemplate* tmpl = Resources().FindDialog(m_nIDHelp);
  if (tmpl == nullptr) {
    return -1;
  }
  ModalHost* host = GetModalHost();
  if (host == nullptr) {
    throw std::logic_error("a modal dialog needs a modal host, and none is installed");
  }
  const DialogTemplate copy = *tmpl;  // the resources may change while it runs

  // The owner takes no input while the dialog runs.
  HWND owner = detail::SafeOwner(m_pParentWnd != nullptr ? m_pParentWnd->m_hWnd : nullptr);
  // An owner that was disabled already, by an outer modal dialog for instance, is left alone and
  // must not be enabled at the end.
  const bool enable_owner = owner != nullptr && platform::IsWindowEnabled(owner) != FALSE;
  if (enable_owner) {
    platform::EnableWindow(owner, FALSE);
  }
  // Both are set before creation because OnInitDialog may already call EndDialog. That clears
  // continue_modal_, and the run below is then skipped while the result is kept.
  m_nModalResult = -1;
  continue_modal_ = true;
  try {
    if (CreateFromTemplate(copy, owner)) {
      if (continue_modal_ && Model::IsLive(m_hWnd)) {
        ShowWindow(SW_SHOW);
        host->RunModal(*this);
      }
      if (Model::IsLive(m_hWnd)) {
        ShowWindow(SW_HIDE);
      }
    }
  } catch (...) {
    // A run that cannot go on (a failing test script): take the windows down
    // without the virtual DestroyWindow, and pass the exception on.
    continue_modal_ = false;
    if (enable_owner) {
      platform::EnableWindow(owner, TRUE);
    }
    CWnd::DestroyWindow();
    throw;
  }
  continue_modal_ = false;
  // The owner is enabled before the dialog goes away; on Windows this order lets activation return
  // to the owner.
  if (enable_owner) {
    platform::EnableWindow(owner, TRUE);
  }
  DestroyWindow();
  return m_nModalResult;
}

// The modeless counterpart of DoModal: it neither disables the owner nor waits. It refuses to run
// while a window is attached, and reports FALSE if initialisation destroyed the new one.
BOOL CDialog::Create(CWnd* parent) {
  const DialogTemplate* tmpl = Resources().FindDialog(m_nIDHelp);
  if (tmpl == nullptr || m_hWnd != nullptr) {
    return FALSE;
  }
  if (parent != nullptr) {
    m_pParentWnd = parent;
  }
  const DialogTemplate copy = *tmpl;
  HWND owner = detail::SafeOwner(m_pParentWnd != nullptr ? m_pParentWnd->m_hWnd : nullptr);
  if (!CreateFromTemplate(copy, owner)) {
    return FALSE;
  }
  if (Model::IsLive(m_hWnd) && (copy.style & WS_VISIBLE) != 0) {
    ShowWindow(SW_SHOW);
  }
  return Model::IsLive(m_hWnd) ? TRUE : FALSE;
}

// Only records the result and ends the run; the window stays. DoModal destroys it afterwards,
// while a modeless dialog has to be destroyed by its user.
void CDialog::EndDialog(int result) {
  m_nModalResult = result;
  continue_modal_ = false;
  HWND window = m_hWnd;
  detail::ForEachObserver([&](ViewObserver& o) { o.OnDialogEnded(window, result); });
}

// The stored list entries go in before UpdateData(false), so that a value selecting a combo box
// item finds the list filled. Either failure ends the dialog with -1.
BOOL CDialog::OnInitDialog() {
  if (ExecuteDlgInit(m_nIDHelp) == FALSE) {
    EndDialog(-1);
    return FALSE;
  }
  if (!UpdateData(false)) {
    EndDialog(-1);
    return FALSE;
  }
  return TRUE;
}

// Sends the template's stored initial messages to the controls. A missing control or a CB_ERR or
// CB_ERRSPACE answer makes the result FALSE, but the remaining entries are still sent. No entries
// at all counts as success.
BOOL CDialog::ExecuteDlgInit(UINT dialog_id) {
  const std::vector<DialogInitEntry>* entries = Resources().FindDialogInit(dialog_id);
  if (entries == nullptr) {
    return TRUE;
  }
  const std::vector<DialogInitEntry> copy = *entries;
  BOOL ok = TRUE;
  for (const DialogInitEntry& entry : copy) {
    HWND control = platform::GetDlgItem(m_hWnd, entry.control_id);
    if (control == nullptr) {
      ok = FALSE;
      continue;
    }
    const LRESULT result = platform::SendMessage(control, entry.message, 0,
                                                 reinterpret_cast<LPARAM>(entry.text.c_str()));
    if (result == CB_ERR || result == CB_ERRSPACE) {
      ok = FALSE;
    }
  }
  return ok;
}

// When the data exchange fails the dialog stays open, so the user can correct the input.
void CDialog::OnOK() {
  if (!UpdateData(true)) {
    return;
  }
  EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

LRESULT CDialog::DefWindowProc(UINT message, WPARAM wparam, LPARAM lparam) {
  return CWnd::DefWindowProc(message, wparam, lparam);
}

BOOL CDialog::OnWndMsg(UINT message, WPARAM wparam, LPARAM lparam, LRESULT* result) {
  if (message == WM_INITDIALOG) {
    *result = OnInitDialog();
    return TRUE;
  }
  return CWnd::OnWndMsg(message, wparam, lparam, result);
}

// Tries this dialog's own handlers, then the owner's object, then the application. Only ids from
// 0x8000 to 0xEFFF travel on, so an unhandled IDOK (1) stops here and cannot trigger the owner's
// own OK handler.
BOOL CDialog::OnCmdMsg(WORD id, WORD code, LPARAM control) {
  if (CWnd::OnCmdMsg(id, code, control) != FALSE) {
    return TRUE;
  }
  // Only commands go further: no control notifications, no system commands.
  if (code != CN_COMMAND || control != 0 || (id & 0x8000U) == 0 || id >= 0xF000U) {
    return FALSE;
  }
  if (Model::IsLive(m_hWnd)) {
    HWND owner = m_hWnd->Owner();
    if (Model::IsLive(owner) && owner->Object() != nullptr &&
        owner->Object()->OnCmdMsg(id, code, 0) != FALSE) {
      return TRUE;
    }
  }
  CWinApp* app = AfxGetApp();
  return app != nullptr ? app->OnCmdMsg(id, code, 0) : FALSE;
}

}  // namespace platform
