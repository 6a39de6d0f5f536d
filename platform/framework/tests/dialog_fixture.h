// A small dialog of the tests' own and the fixture that runs it: resources
// installed, an application object, the headless host, and a recorder of
// the handlers the dialog's message table runs.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "control_template.h"
#include "platform/afxwin.h"
#include "platform/headless.h"

namespace fixture {

using namespace platform;  // NOLINT: the tests speak the framework's vocabulary

inline constexpr UINT IDD_SAMPLE = 300;
inline constexpr UINT IDD_BARE = 301;  // no controls bound, OK / Cancel visible
inline constexpr UINT IDD_MISSING = 399;
inline constexpr int IDC_FIRST = 2001;   // edit, int
inline constexpr int IDC_SECOND = 2002;  // edit, int
inline constexpr int IDC_LIST = 2003;    // drop-down combo box, bound as a control
inline constexpr int IDC_GO = 2004;      // push button
inline constexpr int IDC_FLAG = 2005;    // auto check box, bound by DDX_Check
inline constexpr int IDC_LABEL = 2006;   // static text, bound as a string
inline constexpr int IDC_DIGITS = 2007;  // ES_NUMBER edit, int
inline constexpr int IDC_SPARE = 2008;   // edit with a tab stop, not bound
inline constexpr UINT IDM_EXTRA = 0x20;  // a system-menu command of the tests
inline constexpr UINT IDI_SAMPLE = 400;

using platform::testing::Control;

inline DialogTemplate SampleTemplate() {
  DialogTemplate t;
  t.id = IDD_SAMPLE;
  t.caption = "Sample";
  t.style = WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
  t.cx = 183;
  t.cy = 129;
  t.font = {9, "Sans", 0, false, 1};
  ControlTemplate ok = Control(IDOK, ControlKind::kPushButton, BS_DEFPUSHBUTTON, "OK");
  ok.style &= ~WS_VISIBLE;  // hidden default button, no tab stop
  ControlTemplate cancel =
      Control(IDCANCEL, ControlKind::kPushButton, BS_PUSHBUTTON | WS_TABSTOP, "Cancel");
  cancel.style &= ~WS_VISIBLE;
  t.controls = {
      ok,
      Control(IDC_FIRST, ControlKind::kEdit, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, "first"),
      Control(IDC_LIST, ControlKind::kComboBox, CBS_DROPDOWN | WS_VSCROLL | WS_TABSTOP),
      Control(IDC_GO, ControlKind::kPushButton, BS_PUSHBUTTON | WS_TABSTOP, "Go"),
      Control(IDC_SECOND, ControlKind::kEdit, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP),
      cancel,
      Control(IDC_STATIC, ControlKind::kStaticText, SS_LEFT | WS_GROUP, "label"),
      Control(IDC_LABEL, ControlKind::kStaticText, SS_LEFT | WS_GROUP, "template text"),
      Control(IDC_FLAG, ControlKind::kCheckBox, BS_AUTOCHECKBOX | WS_TABSTOP, "Flag"),
      Control(IDC_DIGITS, ControlKind::kEdit, ES_NUMBER | WS_BORDER | WS_TABSTOP),
      Control(IDC_SPARE, ControlKind::kEdit, WS_BORDER | WS_TABSTOP),
  };
  return t;
}

inline DialogTemplate BareTemplate() {
  DialogTemplate t;
  t.id = IDD_BARE;
  t.caption = "Bare";
  t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
  t.cx = 100;
  t.cy = 50;
  t.controls = {
      Control(IDC_STATIC, ControlKind::kStaticIcon, SS_ICON),
      Control(IDOK, ControlKind::kPushButton, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, "OK"),
      Control(IDCANCEL, ControlKind::kPushButton, BS_PUSHBUTTON | WS_TABSTOP, "Cancel"),
  };
  t.controls[0].icon = IDI_SAMPLE;
  return t;
}

inline Icon SampleIcon() {
  Icon icon;
  icon.id = IDI_SAMPLE;
  icon.width = 2;
  icon.height = 2;
  icon.palette = {{".", 0x00000000}, {"#", 0xFF102030}};
  icon.rows = {"#.", ".#"};
  return icon;
}

inline std::shared_ptr<ResourceSet> SampleResources() {
  auto set = std::make_shared<ResourceSet>();
  set->AddDialog(SampleTemplate());
  set->AddDialog(BareTemplate());
  set->AddDialogInit(IDD_SAMPLE, {{IDC_LIST, CB_ADDSTRING, "10"},
                                  {IDC_LIST, CB_ADDSTRING, "20"},
                                  {IDC_LIST, CB_ADDSTRING, "30"}});
  set->AddIcon(SampleIcon());
  return set;
}

// The sample dialog: every binding kind, and handlers that log what ran and
// may be given extra work.
class CSampleDlg : public CDialog {
 public:
  explicit CSampleDlg(CWnd* parent = nullptr) : CDialog(IDD_SAMPLE, parent) {}

  std::int32_t m_nFirst = 0;
  std::int32_t m_nSecond = 0;
  std::int32_t m_nDigits = 0;
  int m_nFlag = 0;
  CString m_strLabel;
  CComboBox m_cbList;

  std::vector<std::string> log;                // handlers in the order they ran
  std::function<void(CSampleDlg&)> on_go;      // extra work of OnGo
  std::function<void(CSampleDlg&)> on_first;   // extra work of OnChangeFirst
  std::function<void(CSampleDlg&)> on_select;  // extra work of OnSelchangeList
  std::function<void(CSampleDlg&)> on_flag;    // extra work of OnFlag
  std::function<BOOL(CSampleDlg&)> on_init;    // replaces OnInitDialog's return
  // Runs at the end of every exchange, with its CDataExchange.
  std::function<void(CSampleDlg&, CDataExchange*)> extra_exchange;
  // Every WM_COMMAND that reached the dialog, discarded or not: (id, code).
  std::vector<std::pair<int, int>> arrived;
  int destroy_calls = 0;
  bool had_window_at_destroy = false;

  void DoDataExchange(CDataExchange* dx) override {
    DDX_Control(dx, IDC_LIST, m_cbList);
    DDX_Text(dx, IDC_FIRST, m_nFirst);
    DDX_Text(dx, IDC_SECOND, m_nSecond);
    DDX_Text(dx, IDC_LABEL, m_strLabel);
    DDX_Check(dx, IDC_FLAG, m_nFlag);
    DDX_Text(dx, IDC_DIGITS, m_nDigits);
    if (extra_exchange) {
      extra_exchange(*this, dx);
    }
  }

  BOOL OnCommand(WPARAM wparam, LPARAM lparam) override {
    arrived.emplace_back(LOWORD(wparam), HIWORD(wparam));
    return CDialog::OnCommand(wparam, lparam);
  }

  BOOL OnInitDialog() override {
    const BOOL result = CDialog::OnInitDialog();
    log.push_back("init");
    return on_init ? on_init(*this) : result;
  }

  BOOL DestroyWindow() override {
    ++destroy_calls;
    had_window_at_destroy = m_hWnd != nullptr;
    return CDialog::DestroyWindow();
  }

  void OnGo() {
    log.push_back("go");
    if (on_go) {
      on_go(*this);
    }
  }
  void OnChangeFirst() {
    log.push_back("first changed");
    if (on_first) {
      on_first(*this);
    }
  }
  void OnChangeSecond() { log.push_back("second changed"); }
  void OnSelchangeList() {
    log.push_back("list selchange");
    if (on_select) {
      on_select(*this);
    }
  }
  void OnEditchangeList() { log.push_back("list editchange"); }
  void OnFlag() {
    log.push_back("flag clicked");
    if (on_flag) {
      on_flag(*this);
    }
  }

  DECLARE_MESSAGE_MAP()
};

class CBareDlg : public CDialog {
 public:
  explicit CBareDlg(CWnd* parent = nullptr) : CDialog(IDD_BARE, parent) {}
};

// Resources, an application titled "SampleApp", and the headless host.
class DialogTest : public ::testing::Test {
 protected:
  DialogTest() {
    InstallResources(SampleResources());
    app.m_pszAppName = "SampleApp";
  }
  ~DialogTest() override { InstallResources(nullptr); }

  // Opens the sample dialog modelessly (owned by the main window when set).
  void Open(CSampleDlg& dlg) {
    ASSERT_TRUE(dlg.Create());
    dlg.log.clear();
    dlg.arrived.clear();
  }

  // The text of the message box "整数を入力してください。".
  static std::string ParseIntMessage() { return Utf8ToCp932("整数を入力してください。"); }

  CWinApp app;
  HeadlessHost host;
};

}  // namespace fixture
