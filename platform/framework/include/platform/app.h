// CWinApp, the toolkit initialisation and entry routine, and the message box
// functions that are not a window's own.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/msgmap.h"
#include "platform/types.h"
#include "platform/wnd.h"

namespace platform {

// "ﾍﾙﾌﾟの起動に失敗しました。" (code page 932): the help viewer could not start.
inline constexpr std::string_view kHelpLaunchFailedPrompt =
    "\xcd\xd9\xcc\xdf\x82\xcc\x8b\x4e\x93\xae\x82\xc9\x8e\xb8\x94\x73\x82\xb5\x82\xdc\x82\xb5"
    "\x82\xbd\x81\x42";

// The application object. Constructing one registers it as the object
// AfxGetApp returns (the last one constructed and not yet destroyed).
class CWinApp : public CCmdTarget {
 public:
  // `app_name`: the application title; null lets the toolkit initialisation
  // derive it (AfxWinInit).
  explicit CWinApp(const char* app_name = nullptr);
  ~CWinApp() override;

  // The application title: the caption of every message box the framework
  // shows for the application. AfxWinInit sets it, when the constructor got
  // none, from string AFX_IDS_APP_TITLE or else the executable's file name
  // without its extension.
  std::string m_pszAppName;
  // The executable's file name without its extension (AfxWinInit).
  std::string m_pszExeName;
  // The executable's path with its extension replaced by ".HLP" (AfxWinInit).
  std::string m_pszHelpFilePath;
  // The profile (INI) file: AfxWinInit sets m_pszExeName + ".INI", with no
  // folder; the application may replace it.
  std::string m_pszProfileName;
  // The main window: the owner of message boxes and of dialogs created with
  // no parent. Cleared when that window is destroyed.
  CWnd* m_pMainWnd = nullptr;

  virtual BOOL InitApplication();
  // The application's start-up. FALSE ends the application without a
  // message loop (AfxWinMain then calls ExitInstance).
  virtual BOOL InitInstance();
  // The message loop. The model has no queue of its own to pump (modal runs
  // are the host's), so it calls ExitInstance and returns its result.
  virtual int Run();
  // The application's end: saves the standard profile settings; returns the
  // process exit status (0 here).
  virtual int ExitInstance();

  // ID_HELP (F1 in a dialog, with no modifiers): opens help for the active
  // dialog, at context HID_BASE_RESOURCE + its template number, through
  // WinHelp.
  virtual void OnHelp();
  // Asks the help launcher (SetHelpLauncher) to open m_pszHelpFilePath at
  // `data`; when there is none or it fails, shows kHelpLaunchFailedPrompt.
  virtual void WinHelp(DWORD data, UINT command = HELP_CONTEXT);

  // The icon `id` of the installed resources (shared; see LoadIcon).
  [[nodiscard]] HICON LoadIcon(UINT id) const;

  // The full path of the executable this application runs as (AfxWinInit's).
  std::string m_pszModulePath;

  // 3-D controls are the platform's own look: nothing to do, success.
  BOOL Enable3dControlsStatic() { return TRUE; }

  // ---- Profile operations on the INI file m_pszProfileName ----------------
  // The value of `entry` in `section` as an integer, or `default_value` when
  // the file, the section or the entry is missing.
  std::int32_t GetProfileInt(std::string_view section, std::string_view entry,
                             std::int32_t default_value) const;
  // Writes `value` as "%d" text; FALSE when the file cannot be written.
  BOOL WriteProfileInt(std::string_view section, std::string_view entry, std::int32_t value) const;
  // The text of `entry` in `section` as it comes back in a buffer of 4096
  // bytes (at most 4095), or `default_value` when missing.
  [[nodiscard]] std::string GetProfileString(std::string_view section, std::string_view entry,
                                             std::string_view default_value = {}) const;
  // Writes a text; with no entry (and no text) deletes the whole section;
  // with an entry and no text deletes the entry.
  BOOL WriteProfileString(std::string_view section, std::optional<std::string_view> entry,
                          std::optional<std::string_view> value) const;

  // The standard profile settings: a recent-file list of `max_mru` entries
  // ("File1".. in section "Recent File List") and "PreviewPages" of section
  // "Settings", read now and saved by ExitInstance.
  void LoadStdProfileSettings(UINT max_mru = 4);
  // Saves them: the recent-file section is replaced by its non-empty entries,
  // in number order; PreviewPages is written when it is not 0.
  void SaveStdProfileSettings();
  // The recent-file list as loaded (empty texts included, one per entry).
  std::vector<std::string> m_recentFiles;
  bool m_bRecentFilesLoaded = false;
  std::int32_t m_nNumPreviewPages = 0;

  DECLARE_MESSAGE_MAP()
};

// The registered application object; nullptr when none.
CWinApp* AfxGetApp();
// The application's main window; nullptr when none.
CWnd* AfxGetMainWnd();
// The application title; "" when there is no application object.
const char* AfxGetAppName();

// The toolkit initialisation for the executable at `module_path`: derives the
// executable's name, the title (unless already set), the help file path and
// the default profile name. FALSE when there is no application object.
BOOL AfxWinInit(std::string_view module_path);

// The entry routine: AfxWinInit, InitApplication, InitInstance; when
// InitInstance returns FALSE, destroys a main window still set, calls
// ExitInstance and returns its result; otherwise returns Run(). -1 when there
// is no application object or initialisation fails.
int AfxWinMain(std::string_view module_path);
// The same for the running executable (ModuleFileName()).
int AfxWinMain();

// A message box for the application: owned by the active dialog, else the
// main window; captioned with the application title. With no icon in `type`,
// MB_OK and MB_OKCANCEL get MB_ICONEXCLAMATION, MB_YESNO and MB_YESNOCANCEL
// MB_ICONQUESTION. Returns the button pressed.
int AfxMessageBox(std::string_view text, UINT type = MB_OK);
// The same with string `prompt_id` of the string table.
int AfxMessageBox(UINT prompt_id, UINT type = MB_OK);

// What opens a help file: (help file path, command, context) -> whether the
// viewer started. None is installed at first (there is no help viewer).
using HelpLauncher = std::function<bool(std::string_view help_file, UINT command, DWORD data)>;
void SetHelpLauncher(HelpLauncher launcher);

}  // namespace platform
