// CDialog: a dialog built from a template, run modally or on its own.
#pragma once

#include <string_view>

#include "platform/cstring.h"
#include "platform/ddx.h"
#include "platform/msgmap.h"
#include "platform/types.h"
#include "platform/wnd.h"

namespace platform {

// ---- CDialog ---------------------------------------------------------------

class CDialog : public CWnd {
 public:
  // A dialog built from template `template_id` of the installed resources.
  // With no parent, the application's main window (when there is one and it
  // is not this dialog) owns it.
  explicit CDialog(UINT template_id, CWnd* parent = nullptr);
  ~CDialog() override;

  // Runs the dialog modally and returns the code it ended with:
  // - the template missing: -1 at once, DestroyWindow is not called;
  // - otherwise the owner is disabled, the windows are created from the
  //   template, OnInitDialog runs (with TRUE, the focus goes to the first
  //   enabled, visible control with WS_TABSTOP), and unless the dialog has
  //   ended by then it is shown and the host's modal loop runs until
  //   EndDialog; then the dialog is hidden, the owner enabled again, and the
  //   virtual DestroyWindow called exactly once, also when creation failed
  //   (the result is then -1).
  virtual INT_PTR DoModal();

  // Creates the dialog modelessly from its template and runs OnInitDialog;
  // shows it when the template has WS_VISIBLE. FALSE when the template is
  // missing or creation failed. DestroyWindow ends it.
  BOOL Create(CWnd* parent = nullptr);

  // Ends the modal run with `result` (the loop returns to DoModal).
  void EndDialog(int result);
  // Whether a modal run is going on and EndDialog has not been called.
  [[nodiscard]] BOOL ContinueModal() const { return continue_modal_ ? TRUE : FALSE; }

  // WM_INITDIALOG. Appends the list items of the dialog's initialisation
  // data (CB_ADDSTRING), then writes the fields into the controls
  // (UpdateData(false)); when either fails, ends the dialog with -1 and
  // returns FALSE. Otherwise TRUE: the dialog manager gives the initial focus.
  virtual BOOL OnInitDialog();
  // IDOK: reads the controls (UpdateData(true)); EndDialog(IDOK) on success.
  virtual void OnOK();
  // IDCANCEL: EndDialog(IDCANCEL), no reading.
  virtual void OnCancel();

  // The template number (also the help context offset).
  [[nodiscard]] UINT TemplateId() const { return m_nIDHelp; }
  UINT m_nIDHelp;

  // The dialog manager's default handling: WM_SYSCOMMAND SC_CLOSE gives the
  // IDCANCEL command, WM_ICONERASEBKGND erases the icon's background, the
  // rest does nothing.
  LRESULT DefWindowProc(UINT message, WPARAM wparam, LPARAM lparam) override;
  // Commands no table of the dialog handles go on to the owner's object,
  // then to the application (ID_HELP reaches CWinApp::OnHelp this way).
  BOOL OnCmdMsg(WORD id, WORD code, LPARAM control) override;
  // WM_INITDIALOG runs OnInitDialog; the rest as CWnd.
  BOOL OnWndMsg(UINT message, WPARAM wparam, LPARAM lparam, LRESULT* result) override;

  DECLARE_MESSAGE_MAP()

 protected:
  // Sends each entry of the initialisation data `dialog_id` to its control.
  // FALSE when a control is missing or refuses an entry.
  BOOL ExecuteDlgInit(UINT dialog_id);

  CWnd* m_pParentWnd;
  INT_PTR m_nModalResult = -1;

 private:
  // Creates the windows and runs WM_INITDIALOG; FALSE when creation failed.
  bool CreateFromTemplate(const DialogTemplate& tmpl, HWND owner, DialogRun run);
  bool continue_modal_ = false;
};

}  // namespace platform
