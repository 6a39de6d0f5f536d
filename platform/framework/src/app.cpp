// The application object, the toolkit initialisation and entry routine, and
// the application's message boxes.
#include "platform/app.h"

#include <string>
#include <utility>

#include "afx_data.h"
#include "platform/afx_state.h"
#include "platform/dialog.h"
#include "platform/module_path.h"
#include "platform/profile.h"
#include "platform/resources.h"
#include "platform/win32.h"

namespace platform {

namespace {

// A file name without its extension.
std::string_view WithoutExtension(std::string_view name) {
  const std::size_t dot = name.rfind('.');
  return dot == std::string_view::npos ? name : name.substr(0, dot);
}

}  // namespace

// clang-format off
BEGIN_MESSAGE_MAP(CWinApp, CCmdTarget)
  ON_COMMAND(ID_HELP, &CWinApp::OnHelp)
END_MESSAGE_MAP()
// clang-format on

CWinApp::CWinApp(const char* app_name) : m_pszAppName(app_name != nullptr ? app_name : "") {
  AfxState::Require().app = this;
}

// Clears the registration only if it still points here, since a later application object may have
// taken it over. Current() is used, not Require(), because the state may be gone already and a
// throw from a destructor would end the program.
CWinApp::~CWinApp() {
  AfxState* state = AfxState::Current();
  if (state != nullptr && state->Data().app == this) {
    state->Data().app = nullptr;
  }
}

BOOL CWinApp::InitApplication() { return TRUE; }

BOOL CWinApp::InitInstance() { return TRUE; }

// Holds no message loop: it goes straight to ExitInstance, whose result becomes AfxWinMain's exit
// code.
int CWinApp::Run() { return ExitInstance(); }

int CWinApp::ExitInstance() {
  SaveStdProfileSettings();
  return 0;
}

std::int32_t CWinApp::GetProfileInt(std::string_view section, std::string_view entry,
                                    std::int32_t default_value) const {
  return GetPrivateProfileInt(section, entry, default_value, m_pszProfileName);
}

BOOL CWinApp::WriteProfileInt(std::string_view section, std::string_view entry,
                              std::int32_t value) const {
  return WriteProfileString(section, entry, std::to_string(value));
}

std::string CWinApp::GetProfileString(std::string_view section, std::string_view entry,
                                      std::string_view default_value) const {
  constexpr std::size_t kBufferSize = 4096;
  return GetPrivateProfileString(section, entry, default_value, kBufferSize, m_pszProfileName);
}

BOOL CWinApp::WriteProfileString(std::string_view section, std::optional<std::string_view> entry,
                                 std::optional<std::string_view> value) const {
  return WritePrivateProfileString(section, entry, value, m_pszProfileName) ? TRUE : FALSE;
}

namespace {

constexpr std::string_view kRecentFileSection = "Recent File List";
constexpr std::string_view kSettingsSection = "Settings";
constexpr std::string_view kPreviewPages = "PreviewPages";

std::string RecentFileEntry(std::size_t number) { return "File" + std::to_string(number); }

}  // namespace

// Keeps one slot per number even when the entry is missing, so index 2 in the list is still
// "File3" when SaveStdProfileSettings writes it back. With max_mru 0 nothing is loaded, and the
// flag keeps the save from touching the section.
void CWinApp::LoadStdProfileSettings(UINT max_mru) {
  m_recentFiles.clear();
  for (UINT i = 1; i <= max_mru; ++i) {
    m_recentFiles.push_back(GetProfileString(kRecentFileSection, RecentFileEntry(i)));
  }
  m_bRecentFilesLoaded = max_mru > 0;
  m_nNumPreviewPages = GetProfileInt(kSettingsSection, kPreviewPages, 0);
}

void CWinApp::SaveStdProfileSettings() {
  if (m_bRecentFilesLoaded) {
    // No entry and no value removes the whole section, as in Win32, so entries whose slot is now
    // empty don't linger. Slots keep their numbers: if index 0 is empty and index 1 is not,
    // "File2" is written without a "File1".
    WriteProfileString(kRecentFileSection, std::nullopt, std::nullopt);
    for (std::size_t i = 0; i < m_recentFiles.size(); ++i) {
      if (!m_recentFiles[i].empty()) {
        WriteProfileString(kRecentFileSection, RecentFileEntry(i + 1), m_recentFiles[i]);
      }
    }
  }
  if (m_nNumPreviewPages != 0) {
    WriteProfileInt(kSettingsSection, kPreviewPages, m_nNumPreviewPages);
  }
}

// A dialog asks for its own help page, HID_BASE_RESOURCE plus its m_nIDHelp. With another kind of
// active window, or none, the bare base is used.
void CWinApp::OnHelp() {
  HWND active = AfxSafeOwner(nullptr);
  DWORD context = HID_BASE_RESOURCE;
  if (const auto* dialog = dynamic_cast<const CDialog*>(CWnd::FromHandlePermanent(active))) {
    context += dialog->m_nIDHelp;
  }
  WinHelp(context, HELP_CONTEXT);
}

void CWinApp::WinHelp(DWORD data, UINT command) {
  AfxState* state = AfxState::Current();
  // A copy is called, so the launcher may be replaced through SetHelpLauncher while it runs. No
  // state, no launcher and a launcher that returns false all end in the same failure prompt.
  const HelpLauncher launcher = state != nullptr ? state->Data().help_launcher : HelpLauncher();
  if (launcher && launcher(m_pszHelpFilePath, command, data)) {
    return;
  }
  AfxMessageBox(kHelpLaunchFailedPrompt);
}

HICON CWinApp::LoadIcon(UINT id) const { return platform::LoadIcon(id); }

CWinApp* AfxGetApp() {
  AfxState* state = AfxState::Current();
  return state != nullptr ? state->Data().app : nullptr;
}

CWnd* AfxGetMainWnd() {
  CWinApp* app = AfxGetApp();
  return app != nullptr ? app->m_pMainWnd : nullptr;
}

const char* AfxGetAppName() {
  CWinApp* app = AfxGetApp();
  return app != nullptr ? app->m_pszAppName.c_str() : "";
}

BOOL AfxWinInit(std::string_view module_path) {
  CWinApp* app = AfxGetApp();
  if (app == nullptr) {
    return FALSE;
  }
  app->m_pszModulePath = std::string(module_path);
  const std::string_view file = PathFileName(module_path);
  app->m_pszExeName = std::string(WithoutExtension(file));
  // The name given to the constructor wins, then a non-empty title resource, then the executable's
  // name.
  if (app->m_pszAppName.empty()) {
    const std::string* title = Resources().FindString(AFX_IDS_APP_TITLE);
    app->m_pszAppName = title != nullptr && !title->empty() ? *title : app->m_pszExeName;
  }
  // The help file: the executable's path with ".HLP" for its extension.
  const std::size_t extension = file.rfind('.');
  // Length of the path up to the extension. For a 15-byte path that ends in "DEMO.EXE", 15 - 8 + 4
  // = 11 bytes are kept and ".HLP" follows; without a dot the whole path is kept. The dot is
  // looked for in the file name alone, so one in a directory name isn't taken for it.
  const std::size_t stem = module_path.size() - file.size() +
                           (extension == std::string_view::npos ? file.size() : extension);
  app->m_pszHelpFilePath = std::string(module_path.substr(0, stem)) + ".HLP";
  if (app->m_pszProfileName.empty()) {
    app->m_pszProfileName = app->m_pszExeName + ".INI";
  }
  return TRUE;
}

int AfxWinMain(std::string_view module_path) {
  CWinApp* app = AfxGetApp();
  if (app == nullptr || AfxWinInit(module_path) == FALSE || app->InitApplication() == FALSE) {
    return -1;
  }
  // FALSE is also the way out for a program that has done its work in InitInstance, say by running
  // a modal dialog. The main window is destroyed if it is still registered, and ExitInstance still
  // gets to save the settings.
  if (app->InitInstance() == FALSE) {
    if (app->m_pMainWnd != nullptr) {
      app->m_pMainWnd->DestroyWindow();
    }
    return app->ExitInstance();
  }
  return app->Run();
}

int AfxWinMain() { return AfxWinMain(ModuleFileName()); }

int AfxMessageBox(std::string_view text, UINT type) {
  // An icon chosen by the caller stays. Otherwise the button set picks it: MB_YESNO gets the
  // question mark, MB_OK the exclamation mark, and a set not listed here gets none.
  if ((type & MB_ICONMASK) == 0) {
    switch (type & MB_TYPEMASK) {
      case MB_OK:
      case MB_OKCANCEL:
      case MB_ABORTRETRYIGNORE:
      case MB_RETRYCANCEL:
        type |= MB_ICONEXCLAMATION;
        break;
      case MB_YESNO:
      case MB_YESNOCANCEL:
        type |= MB_ICONQUESTION;
        break;
      default:
        break;
    }
  }
  return platform::MessageBox(AfxSafeOwner(nullptr), text, AfxGetAppName(), type);
}

int AfxMessageBox(UINT prompt_id, UINT type) {
  CString text;
  text.LoadString(prompt_id);
  return AfxMessageBox(std::string_view(text), type);
}

void SetHelpLauncher(HelpLauncher launcher) {
  AfxState::Require().help_launcher = std::move(launcher);
}

}  // namespace platform
