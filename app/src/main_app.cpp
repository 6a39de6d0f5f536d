// CMainApp: start-up, the main window's modal run, and the saved values read
// before it and written after it.
#include "app/main_app.h"

#include "settings/settings.h"

CMainApp::CMainApp() = default;

CMainApp::~CMainApp() = default;

BEGIN_MESSAGE_MAP(CMainApp, platform::CWinApp)
ON_COMMAND(platform::ID_HELP, &CWinApp::OnHelp)
END_MESSAGE_MAP()

platform::BOOL CMainApp::InitInstance() {
  Enable3dControlsStatic();

  m_pszProfileName = settings::SettingsPathFor(m_pszModulePath);
  LoadStdProfileSettings(16);
  ReadSavedValues();

  {
    ui::CMainDlg dlg;
    ui::CopySavedValues(*this, dlg);
    m_pMainWnd = &dlg;
    dlg.DoModal();

    WriteSavedValues();
    // The window is gone when its template could not be loaded or created;
    // the reference must not outlive the object.
    m_pMainWnd = nullptr;
  }
  return platform::FALSE;
}

void CMainApp::FinishAtExit() {
  if (m_pMainWnd == nullptr || platform::IsWindow(m_pMainWnd->m_hWnd) == platform::FALSE) {
    return;
  }
  m_pMainWnd->DestroyWindow();
  WriteSavedValues();
  m_pMainWnd = nullptr;
}

bool CMainApp::SaveNow() {
  auto* window = dynamic_cast<ui::CMainDlg*>(m_pMainWnd);
  if (window == nullptr || platform::IsWindow(window->m_hWnd) == platform::FALSE) {
    return false;
  }
  ui::CopySavedValues(*window, *this);
  return WriteSavedValues();
}

void CMainApp::ReadSavedValues() {
  for (const ui::SavedValue& value : ui::kSavedValues) {
    this->*value.app_field = GetProfileInt(settings::kSection, value.key, value.default_value);
  }
}

bool CMainApp::WriteSavedValues() const {
  bool all = true;
  for (const ui::SavedValue& value : ui::kSavedValues) {
    all =
        WriteProfileInt(settings::kSection, value.key, this->*value.app_field) != platform::FALSE &&
        all;
  }
  return all;
}
