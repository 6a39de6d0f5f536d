/*
 * Keeps the main dialog's fields and controls in step. UpdateData(true) pulls the exchanged
 * controls into the fields and UpdateData(false) pushes the fields out, both through
 * DoDataExchange; the combo boxes' texts stay outside this and are written directly. Handlers such
 * as OnChangeMinutes read everything, change a field with the values derived from it, then write
 * everything. Start-up derives minutes, time text and MByte text from the saved seconds and KByte,
 * and DestroyWindow hands the fields back to the application object.
 */
#include "ui/main_dlg.h"

#include "calc/conversions.h"
#include "calc/solver.h"
#include "text/lenient_int.h"
#include "ui/saved_values.h"

namespace ui {

using platform::CString;

CMainDlg::CMainDlg(platform::CWnd* parent)
    : CDialog(IDD_MAIN, parent),
      m_hIcon(platform::AfxGetApp() != nullptr ? platform::AfxGetApp()->LoadIcon(IDI_MAIN)
                                               : platform::LoadIcon(IDI_MAIN)) {}

CMainDlg::~CMainDlg() = default;

void CMainDlg::DoDataExchange(platform::CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  // These two lines only tie the combo box objects to their controls, which ShowAudio and
  // ShowSizeMB need before they can write. The boxes' texts are not exchanged.
  platform::DDX_Control(dx, IDC_SIZE_MB, m_cbSizeMB);
  platform::DDX_Control(dx, IDC_AUDIO, m_cbAudio);
  platform::DDX_Text(dx, IDC_VIDEO, m_nVideo);
  platform::DDX_Text(dx, IDC_SIZE_KB, m_nSizeKB);
  platform::DDX_Text(dx, IDC_MINUTES, m_nMinutes);
  platform::DDX_Text(dx, IDC_SECONDS, m_nSeconds);
  platform::DDX_Text(dx, IDC_TIME_TEXT, m_strTime);
  platform::DDX_Check(dx, IDC_HOSEI, m_nHosei);
  platform::DDX_Text(dx, IDC_PER, m_nPer);
}

// Typing in the audio box has no entry, so only its text changes until AudioText fetches it. Edits
// of the video and percentage boxes wait for the next UpdateData(true).
BEGIN_MESSAGE_MAP(CMainDlg, platform::CDialog)
ON_WM_SYSCOMMAND()
ON_WM_PAINT()
ON_WM_QUERYDRAGICON()
ON_BN_CLICKED(IDC_CALC, &CMainDlg::OnCalc)
ON_BN_CLICKED(IDC_CLEAR_AUDIO, &CMainDlg::OnClearAudio)
ON_BN_CLICKED(IDC_CLEAR_VIDEO, &CMainDlg::OnClearVideo)
ON_CBN_SELCHANGE(IDC_AUDIO, &CMainDlg::OnSelchangeAudio)
ON_CBN_SELCHANGE(IDC_SIZE_MB, &CMainDlg::OnSelchangeSizeMB)
ON_BN_CLICKED(IDC_CLEAR_SIZE, &CMainDlg::OnClearSize)
ON_BN_CLICKED(IDC_CLEAR_TIME, &CMainDlg::OnClearTime)
ON_EN_CHANGE(IDC_SIZE_KB, &CMainDlg::OnChangeSizeKB)
ON_EN_CHANGE(IDC_MINUTES, &CMainDlg::OnChangeMinutes)
ON_EN_CHANGE(IDC_SECONDS, &CMainDlg::OnChangeSeconds)
ON_CBN_EDITCHANGE(IDC_SIZE_MB, &CMainDlg::OnEditchangeSizeMB)
ON_BN_CLICKED(IDC_HOSEI, &CMainDlg::OnHosei)
END_MESSAGE_MAP()

platform::BOOL CMainDlg::OnInitDialog() {
  CDialog::OnInitDialog();

  // The about entry at the end of the system menu, and the window's icons.
  if (platform::CMenu* menu = GetSystemMenu(platform::FALSE); menu != nullptr) {
    CString about;
    about.LoadString(IDS_ABOUT_MENU);
    // Without the menu text no separator is added either.
    if (!about.IsEmpty()) {
      menu->AppendMenu(platform::MF_SEPARATOR);
      menu->AppendMenu(platform::MF_STRING, IDM_ABOUT, about);
    }
  }
  SetIcon(m_hIcon, platform::TRUE);
  SetIcon(m_hIcon, platform::FALSE);

  // OnHosei reads the exchanged fields back from the controls, so it runs before the minutes and
  // time text are derived; afterwards it would overwrite them with what the controls still show.
  OnHosei();
  ShowAudio(m_nAudio);
  m_nMinutes = calc::MinutesFromSeconds(m_nSeconds);
  FormatTime(m_nSeconds);
  ShowSizeMB(m_nSizeKB);
  UpdateData(false);
  return platform::TRUE;
}

void CMainDlg::ShowAudio(std::int32_t kbps) {
  m_nAudio = kbps;
  m_cbAudio.SetWindowText(calc::FormatInt(kbps));
}

void CMainDlg::ShowSizeMB(std::int32_t size_kb) {
  m_cbSizeMB.SetWindowText(calc::FormatInt(calc::MBFromKB(size_kb)));
}

void CMainDlg::FormatTime(std::int32_t seconds) { m_strTime = CString(calc::FormatTime(seconds)); }

CString CMainDlg::AudioText() const {
  CString text;
  m_cbAudio.GetWindowText(text);
  return text;
}

void CMainDlg::OnSysCommand(platform::UINT id, platform::LPARAM lparam) {
  // The mask ignores the low four bits, so 0x0010 to 0x001F all open the about box.
  if ((id & 0xFFF0U) == IDM_ABOUT) {
    CAboutDlg about;
    about.DoModal();
  } else {
    CDialog::OnSysCommand(id, lparam);
  }
}

void CMainDlg::OnPaint() {
  if (IsIconic()) {
    platform::CPaintDC dc(this);
    SendMessage(platform::WM_ICONERASEBKGND, reinterpret_cast<platform::WPARAM>(dc.GetSafeHdc()),
                0);
    const int cx_icon = platform::GetSystemMetrics(platform::SM_CXICON);
    const int cy_icon = platform::GetSystemMetrics(platform::SM_CYICON);
    platform::RECT rect;
    GetClientRect(&rect);
    // The added 1 rounds an odd remainder up: a 37-pixel client area and a 32-pixel icon give (37
    // - 32 + 1) / 2 = 3.
    const int x = (rect.right - rect.left - cx_icon + 1) / 2;
    const int y = (rect.bottom - rect.top - cy_icon + 1) / 2;
    dc.DrawIcon(x, y, m_hIcon);
  } else {
    CDialog::OnPaint();
  }
}

platform::HCURSOR CMainDlg::OnQueryDragIcon() { return m_hIcon; }

void CMainDlg::OnCalc() { calc::Calculate(*this); }

void CMainDlg::OnClearAudio() {
  m_nAudio = 0;
  GetDlgItem(IDC_AUDIO)->SetWindowText("0");
}

void CMainDlg::OnClearVideo() {
  // Reading first keeps what was typed in the other boxes; the write below would otherwise replace
  // it with older field values.
  UpdateData(true);
  m_nVideo = 0;
  UpdateData(false);
}

void CMainDlg::OnClearTime() {
  UpdateData(true);
  m_nSeconds = 0;
  m_nMinutes = 0;
  FormatTime(0);
  UpdateData(false);
}

void CMainDlg::OnClearSize() {
  UpdateData(true);
  m_nSizeKB = 0;
  ShowSizeMB(0);
  UpdateData(false);
}

bool CMainDlg::ChosenItemValue(const platform::CComboBox& combo, std::int32_t& value) {
  const int index = combo.GetCurSel();
  if (index == platform::CB_ERR) {
    return false;
  }
  // The text comes from the list, since the edit part can still show the previous choice while a
  // selection change is being reported.
  CString item;
  combo.GetLBText(index, item);
  value = text::ReadLenientInt(item);
  return true;
}

void CMainDlg::OnSelchangeAudio() {
  std::int32_t value = 0;
  if (!ChosenItemValue(m_cbAudio, value)) {
    return;
  }
  if (value == 0) {
    m_cbAudio.Clear();
    m_cbAudio.SetCurSel(-1);
  }
}

void CMainDlg::OnSelchangeSizeMB() {
  std::int32_t value = 0;
  if (!ChosenItemValue(m_cbSizeMB, value)) {
    return;
  }
  if (value == 0) {
    m_cbSizeMB.Clear();
    m_cbSizeMB.SetCurSel(-1);
    return;
  }
  // The exchange brings the new KByte figure to its edit; the combo box keeps the chosen item's
  // text.
  m_nSizeKB = calc::KBFromMB(value);
  UpdateData(false);
}

void CMainDlg::OnChangeSizeKB() {
  CString text;
  GetDlgItem(IDC_SIZE_KB)->GetWindowText(text);
  // Empty text stops before UpdateData, which would have no number to read.
  if (text.IsEmpty()) {
    ShowSizeMB(0);
    return;
  }
  UpdateData(true);
  ShowSizeMB(m_nSizeKB);
}

void CMainDlg::OnChangeMinutes() {
  CString text;
  GetDlgItem(IDC_MINUTES)->GetWindowText(text);
  if (text.IsEmpty()) {
    return;
  }
  UpdateData(true);
  // Minutes lead here and seconds follow; OnChangeSeconds works the other way round.
  m_nSeconds = calc::SecondsFromMinutes(m_nMinutes);
  FormatTime(m_nSeconds);
  UpdateData(false);
}

void CMainDlg::OnChangeSeconds() {
  CString text;
  GetDlgItem(IDC_SECONDS)->GetWindowText(text);
  if (text.IsEmpty()) {
    return;
  }
  UpdateData(true);
  m_nMinutes = calc::MinutesFromSeconds(m_nSeconds);
  FormatTime(m_nSeconds);
  UpdateData(false);
}

void CMainDlg::OnEditchangeSizeMB() {
  CString text;
  m_cbSizeMB.GetWindowText(text);
  if (text.IsEmpty()) {
    return;
  }
  m_nSizeKB = calc::KBFromMB(text::ReadLenientInt(text));
  UpdateData(false);
}

void CMainDlg::OnHosei() {
  UpdateData(true);
  const platform::BOOL enable = m_nHosei != 0 ? platform::TRUE : platform::FALSE;
  GetDlgItem(IDC_PER)->EnableWindow(enable);
  GetDlgItem(IDC_PER_LABEL)->EnableWindow(enable);
}

platform::BOOL CMainDlg::DestroyWindow() {
  // A missing application object, or one that is no CSavedValues, makes the cast null and nothing
  // is handed back. The fields are copied as they stand, without reading the controls again.
  if (auto* app = dynamic_cast<CSavedValues*>(platform::AfxGetApp()); app != nullptr) {
    CopySavedValues(*this, *app);
  }
  return CDialog::DestroyWindow();
}

CAboutDlg::CAboutDlg() : CDialog(IDD_ABOUT) {}

CAboutDlg::~CAboutDlg() = default;

void CAboutDlg::DoDataExchange(platform::CDataExchange* dx) { CDialog::DoDataExchange(dx); }

BEGIN_MESSAGE_MAP(CAboutDlg, platform::CDialog)
END_MESSAGE_MAP()

}  // namespace ui
