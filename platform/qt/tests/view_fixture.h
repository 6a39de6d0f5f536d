// A dialog of the tests' own, shown through the Qt view: its template (the
// kinds of control the calculator uses, at the calculator's size), a dialog
// class whose message table logs the notifications it gets, and a fixture
// with the view installed.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QWidget>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "platform/afxwin.h"
#include "platform/codepage.h"
#include "platform/qt/qt_view.h"
#include "platform/window.h"

namespace view_test {

using namespace platform;  // NOLINT: the tests speak the framework's vocabulary

inline constexpr UINT IDD_TEST = 500;
inline constexpr UINT IDD_INNER = 501;
inline constexpr int IDC_SIZE = 1011;     // edit, WS_EX_RIGHT, scrolls
inline constexpr int IDC_MB = 1009;       // drop-down combo box, WS_EX_RIGHT, does not scroll
inline constexpr int IDC_CLEAR = 1007;    // push button
inline constexpr int IDC_LOCKED = 1020;   // edit, disabled
inline constexpr int IDC_HIDDEN = 1021;   // edit, hidden
inline constexpr int IDC_FLAG = 1014;     // auto check box, multiline
inline constexpr int IDC_PER = 1015;      // edit, ES_RIGHT | ES_NUMBER
inline constexpr int IDC_LABEL = 1016;    // static text
inline constexpr int IDC_AMP = 1030;      // static text with SS_NOPREFIX
inline constexpr int IDC_PICTURE = 1031;  // static icon
inline constexpr int IDC_GO = 1008;       // push button
inline constexpr UINT IDI_TEST = 128;
inline constexpr UINT IDM_ABOUT = 0x10;

// Code page 932 of a UTF-8 literal.
inline std::string J(const char* utf8) { return Utf8ToCp932(utf8); }
inline QString Q(const char* utf8) { return QString::fromUtf8(utf8); }

inline ControlTemplate Control(int id, ControlKind kind, std::string text, int x, int y, int cx,
                               int cy, DWORD style, DWORD ex_style = 0) {
  ControlTemplate c;
  c.id = id;
  c.kind = kind;
  c.text = std::move(text);
  c.x = x;
  c.y = y;
  c.cx = cx;
  c.cy = cy;
  c.style = WS_CHILD | WS_VISIBLE | style;
  c.ex_style = ex_style;
  return c;
}

inline DialogTemplate TestTemplate() {
  DialogTemplate t;
  t.id = IDD_TEST;
  t.caption = J("テスト用ダイアログ");
  t.style = WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
  t.ex_style = WS_EX_APPWINDOW;
  t.cx = 183;
  t.cy = 129;
  t.font = {9, J("ＭＳ Ｐゴシック"), 0, false, 1};
  ControlTemplate ok =
      Control(IDOK, ControlKind::kPushButton, J("閉じる"), 114, 13, 50, 14, BS_DEFPUSHBUTTON);
  ok.style &= ~WS_VISIBLE;
  ControlTemplate cancel = Control(IDCANCEL, ControlKind::kPushButton, J("ｷｬﾝｾﾙ"), 126, 7, 50, 14,
                                   BS_PUSHBUTTON | WS_TABSTOP);
  cancel.style &= ~WS_VISIBLE;
  ControlTemplate locked = Control(IDC_LOCKED, ControlKind::kEdit, "", 44, 43, 34, 14,
                                   ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP | WS_DISABLED);
  ControlTemplate hidden = Control(IDC_HIDDEN, ControlKind::kEdit, "", 44, 56, 34, 14,
                                   ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP);
  hidden.style &= ~WS_VISIBLE;
  ControlTemplate picture =
      Control(IDC_PICTURE, ControlKind::kStaticIcon, "", 11, 23, 20, 20, SS_ICON);
  picture.icon = IDI_TEST;
  t.controls = {
      ok,
      Control(IDC_SIZE, ControlKind::kEdit, "", 44, 11, 34, 14,
              ES_LEFT | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, WS_EX_RIGHT),
      Control(IDC_MB, ControlKind::kComboBox, "", 44, 25, 34, 67,
              CBS_DROPDOWN | WS_VSCROLL | WS_TABSTOP, WS_EX_RIGHT),
      Control(IDC_CLEAR, ControlKind::kPushButton, "C", 31, 10, 10, 27, BS_PUSHBUTTON | WS_TABSTOP),
      locked,
      hidden,
      Control(IDC_FLAG, ControlKind::kCheckBox, J("オーサリング後の容量増を見込む"), 107, 23, 64,
              18, BS_AUTOCHECKBOX | BS_MULTILINE | WS_TABSTOP),
      Control(IDC_PER, ControlKind::kEdit, "", 122, 42, 17, 14,
              ES_RIGHT | ES_NUMBER | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP),
      Control(IDC_LABEL, ControlKind::kStaticText, J("％増"), 141, 46, 15, 8, SS_LEFT),
      Control(IDC_AMP, ControlKind::kStaticText, "R&D", 103, 69, 42, 8,
              SS_LEFT | SS_NOPREFIX | WS_GROUP),
      picture,
      cancel,
      Control(IDC_GO, ControlKind::kPushButton, J("計算"), 114, 105, 50, 14,
              BS_PUSHBUTTON | WS_TABSTOP),
  };
  return t;
}

// A second, small dialog, run from the first.
inline DialogTemplate InnerTemplate() {
  DialogTemplate t;
  t.id = IDD_INNER;
  t.caption = "Inner";
  t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
  t.cx = 100;
  t.cy = 40;
  t.font = {9, J("ＭＳ Ｐゴシック"), 0, false, 1};
  t.controls = {
      Control(IDOK, ControlKind::kPushButton, "OK", 25, 15, 50, 14, BS_DEFPUSHBUTTON | WS_TABSTOP)};
  return t;
}

// Four by two pixels: red and transparent on top, blue below.
inline Icon TestIcon() {
  Icon icon;
  icon.id = IDI_TEST;
  icon.width = 4;
  icon.height = 2;
  icon.palette = {{"r", 0xFFFF0000U}, {".", 0x00000000U}, {"b", 0xFF0000FFU}};
  icon.rows = {"rr..", "bbbb"};
  return icon;
}

inline std::shared_ptr<const ResourceSet> TestResources() {
  auto set = std::make_shared<ResourceSet>();
  set->AddDialog(TestTemplate());
  set->AddDialog(InnerTemplate());
  set->AddDialogInit(IDD_TEST, {{IDC_MB, CB_ADDSTRING, "8400"},
                                {IDC_MB, CB_ADDSTRING, "4700"},
                                {IDC_MB, CB_ADDSTRING, "2800"},
                                {IDC_MB, CB_ADDSTRING, "700"},
                                {IDC_MB, CB_ADDSTRING, "650"}});
  set->AddIcon(TestIcon());
  return set;
}

// One notification or command as the dialog's handlers saw it.
struct Note {
  int id;
  WORD code;
  friend bool operator==(const Note&, const Note&) = default;
};
inline std::ostream& operator<<(std::ostream& out, const Note& note) {
  return out << "{" << note.id << ", 0x" << std::hex << note.code << std::dec << "}";
}

class TestDlg : public CDialog {
 public:
  explicit TestDlg(UINT id = IDD_TEST, CWnd* parent = nullptr) : CDialog(id, parent) {}

  std::vector<Note> notes;         // the control notifications handled, in order
  std::vector<UINT> sys_commands;  // WM_SYSCOMMAND, low four bits cleared
  int oks = 0;
  int cancels = 0;
  int paints = 0;
  std::function<void()> on_go;      // what the "計算" button does
  std::function<void()> on_cancel;  // replaces the cancel command when set

  BOOL OnInitDialog() override {
    const BOOL result = CDialog::OnInitDialog();
    if (CMenu* menu = GetSystemMenu(FALSE)) {
      menu->AppendMenu(MF_SEPARATOR);
      menu->AppendMenu(MF_STRING, IDM_ABOUT, "About(&A)...");
    }
    HICON icon = platform::LoadIcon(IDI_TEST);
    SetIcon(icon, TRUE);
    SetIcon(icon, FALSE);
    return result;
  }
  void OnOK() override {
    ++oks;
    CDialog::OnOK();
  }
  void OnCancel() override {
    ++cancels;
    if (on_cancel) {
      on_cancel();
      return;
    }
    CDialog::OnCancel();
  }

  [[nodiscard]] HWND Item(int id) const { return platform::GetDlgItem(m_hWnd, id); }

 protected:
  void OnChangeSize() { notes.push_back({IDC_SIZE, EN_CHANGE}); }
  void OnChangePer() { notes.push_back({IDC_PER, EN_CHANGE}); }
  void OnEditChangeMb() { notes.push_back({IDC_MB, CBN_EDITCHANGE}); }
  void OnSelChangeMb() { notes.push_back({IDC_MB, CBN_SELCHANGE}); }
  void OnClickFlag() { notes.push_back({IDC_FLAG, BN_CLICKED}); }
  void OnClickClear() { notes.push_back({IDC_CLEAR, BN_CLICKED}); }
  void OnGo() {
    notes.push_back({IDC_GO, BN_CLICKED});
    if (on_go) {
      on_go();
    }
  }
  void OnSysCommand(UINT id, LPARAM lparam) {
    sys_commands.push_back(id & 0xFFF0U);
    if ((id & 0xFFF0U) != IDM_ABOUT) {
      CDialog::OnSysCommand(id, lparam);
    }
  }
  void OnPaint() {
    ++paints;
    if (IsIconic() != FALSE) {
      CPaintDC dc(this);
      dc.DrawIcon(3, 4, platform::LoadIcon(IDI_TEST));
    } else {
      CDialog::OnPaint();
    }
  }

  DECLARE_MESSAGE_MAP()
};

// The view installed, the resources in place; dialogs run modelessly unless
// a test runs one modally.
class ViewTest : public ::testing::Test {
 protected:
  void SetUp() override { InstallResources(TestResources()); }
  void TearDown() override {
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    InstallResources(nullptr);
  }

  // The test dialog, created and shown without a modal run.
  std::unique_ptr<TestDlg> Open() {
    auto dialog = std::make_unique<TestDlg>();
    EXPECT_TRUE(dialog->Create());
    QApplication::processEvents();
    return dialog;
  }

  template <class W>
  W* Widget(const TestDlg& dialog, int id) const {
    return dynamic_cast<W*>(view_.ControlWidget(dialog.Item(id)));
  }
  QDialog* Window(const TestDlg& dialog) const { return view_.DialogWidget(dialog.m_hWnd); }

  platform::qt::QtView view_;
};

}  // namespace view_test
