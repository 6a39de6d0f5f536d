// CDialog: creation from a template, the modal run, initialisation and the
// OK / Cancel commands.
#include "platform/dialog.h"

#include <stdexcept>

#include "platform/app.h"
#include "platform/modal_host.h"
#include "platform/resources.h"
#include "platform/win32.h"

namespace platform {

// clang-format off
BEGIN_MESSAGE_MAP(CDialog, CWnd)
  ON_COMMAND(IDOK, &CDialog::OnOK)
  ON_COMMAND(IDCANCEL, &CDialog::OnCancel)
END_MESSAGE_MAP()
// clang-format on

CDialog::CDialog(UINT template_id, CWnd* parent) : m_nIDHelp(template_id), m_pParentWnd(parent) {}

CDialog::~CDialog() = default;

// Passes this object as the creation parameter, with AfxWndProc as the procedure. AfxWndProc fills
// m_hWnd at the first message that reaches the object, so OnInitDialog can use it before this call
// returns.
bool CDialog::CreateFromTemplate(const DialogTemplate& tmpl, HWND owner, DialogRun run) {
  HWND window =
      CreateDialogIndirectParam(tmpl, owner, &AfxWndProc, reinterpret_cast<LPARAM>(this), run);
  if (window == nullptr) {
    return false;
  }
  // The window may be gone already if it was closed while being initialised; its old handle must
  // not be stored then.
  if (IsWindow(window) != FALSE) {
    m_hWnd = window;
  }
  return true;
}

INT_PTR CDialog::DoModal() {
  const DialogTemplate* tmpl = Resources().FindDialog(m_nIDHelp);
  if (tmpl == nullptr) {
    return -1;
  }
  if (GetModalHost() == nullptr) {
    throw std::logic_error("a modal dialog needs a modal host, and none is installed");
  }
  const DialogTemplate copy = *tmpl;  // the resources may change while it runs

  // The owner takes no input while the dialog runs.
  HWND owner = AfxSafeOwner(m_pParentWnd != nullptr ? m_pParentWnd->m_hWnd : nullptr);
  // Only an owner that was enabled is disabled and later enabled again; one that was disabled
  // before stays so.
  const bool enable_owner = owner != nullptr && platform::IsWindowEnabled(owner) != FALSE;
  if (enable_owner) {
    platform::EnableWindow(owner, FALSE);
  }
  // Both are set before creation, because OnInitDialog runs inside it and may call EndDialog. The
  // loop is then skipped and that result stands; -1 remains if no EndDialog call replaces it.
  m_nModalResult = -1;
  continue_modal_ = true;
  try {
    if (CreateFromTemplate(copy, owner, DialogRun::kModal)) {
      if (continue_modal_ && IsWindow(m_hWnd) != FALSE) {
        ShowWindow(SW_SHOW);
        RunModalLoop(m_hWnd);
      }
      if (IsWindow(m_hWnd) != FALSE) {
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
  // Done before the dialog is destroyed: under Win32 a disabled owner can't take the activation
  // back, and another program's window could come forward.
  if (enable_owner) {
    platform::EnableWindow(owner, TRUE);
  }
  DestroyWindow();
  return m_nModalResult;
}

// The dialog must not have a window yet. FALSE also comes back when the window was created but is
// gone after its initialisation.
BOOL CDialog::Create(CWnd* parent) {
  const DialogTemplate* tmpl = Resources().FindDialog(m_nIDHelp);
  if (tmpl == nullptr || m_hWnd != nullptr) {
    return FALSE;
  }
  if (parent != nullptr) {
    m_pParentWnd = parent;
  }
  const DialogTemplate copy = *tmpl;
  HWND owner = AfxSafeOwner(m_pParentWnd != nullptr ? m_pParentWnd->m_hWnd : nullptr);
  if (!CreateFromTemplate(copy, owner, DialogRun::kModeless)) {
    return FALSE;
  }
  if (IsWindow(m_hWnd) != FALSE && (copy.style & WS_VISIBLE) != 0) {
    ShowWindow(SW_SHOW);
  }
  return IsWindow(m_hWnd);
}

void CDialog::EndDialog(int result) {
  m_nModalResult = result;
  continue_modal_ = false;
  platform::EndDialog(m_hWnd, result);
}

// The stored control entries are sent before the members are written to the controls, so the
// exchange can select among list items they add. If either step fails, the dialog ends with -1.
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

// A missing control or a refused entry doesn't stop the rest; it only makes the result FALSE, on
// which OnInitDialog ends the dialog.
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

// Refused input leaves the dialog open, and members exchanged before the failing one keep their
// new values. OnCancel reads nothing back.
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

// A command goes to the dialog's own map first, then to its owner, then to the application. Ids
// from 0x8000 to 0xEFFF travel on: 0x8003 does, but IDOK (1) and 0xF060 stop at the dialog.
BOOL CDialog::OnCmdMsg(WORD id, WORD code, LPARAM control) {
  if (CWnd::OnCmdMsg(id, code, control) != FALSE) {
    return TRUE;
  }
  // Only commands go further: no control notifications, no system commands.
  if (code != CN_COMMAND || control != 0 || (id & 0x8000U) == 0 || id >= 0xF000U) {
    return FALSE;
  }
  CWnd* owner = FromHandlePermanent(GetWindow(m_hWnd, GW_OWNER));
  if (owner != nullptr && owner->OnCmdMsg(id, code, 0) != FALSE) {
    return TRUE;
  }
  CWinApp* app = AfxGetApp();
  return app != nullptr ? app->OnCmdMsg(id, code, 0) : FALSE;
}

}  // namespace platform
