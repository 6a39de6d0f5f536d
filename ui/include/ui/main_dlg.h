// The calculator's main window.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/afxwin.h"
#include "ui/resource.h"

namespace ui {

class CMainDlg : public platform::CDialog {
 public:
  explicit CMainDlg(platform::CWnd* parent = nullptr);
  ~CMainDlg() override;

  // Audio bitrate, kbps. Not exchanged: written into the audio combo box by
  // ShowAudio, refreshed from it only by the calculation.
  std::int32_t m_nAudio = 0;
  platform::CComboBox m_cbSizeMB;
  platform::CComboBox m_cbAudio;
  std::int32_t m_nVideo = 0;    // video bitrate, kbps
  std::int32_t m_nSizeKB = 0;   // target size, KByte (1K = 1000)
  std::int32_t m_nMinutes = 0;  // running time in whole minutes
  std::int32_t m_nSeconds = 0;  // running time, seconds
  platform::CString m_strTime;  // running time as hours/minutes/seconds text
  std::int32_t m_nHosei = 0;    // authoring-overhead switch
  std::int32_t m_nPer = 0;      // authoring-overhead percentage
  platform::HICON m_hIcon;

  // Sets m_nAudio and the audio combo box's text.
  void ShowAudio(std::int32_t kbps);
  // Sets the size combo box's text to the MByte figure of `size_kb`.
  void ShowSizeMB(std::int32_t size_kb);
  // Sets m_strTime from a number of seconds.
  void FormatTime(std::int32_t seconds);

  // What the calculation needs of the window beyond the fields.
  void ReadFields() { UpdateData(true); }
  void WriteFields() { UpdateData(false); }
  [[nodiscard]] platform::CString AudioText() const;
  void ShowRejection(std::string_view text) { MessageBox(text); }

  platform::BOOL DestroyWindow() override;

 protected:
  void DoDataExchange(platform::CDataExchange* dx) override;
  platform::BOOL OnInitDialog() override;

  void OnSysCommand(platform::UINT id, platform::LPARAM lparam);
  void OnPaint();
  platform::HCURSOR OnQueryDragIcon();
  void OnCalc();
  void OnClearAudio();
  void OnClearVideo();
  void OnSelchangeAudio();
  void OnSelchangeSizeMB();
  void OnClearSize();
  void OnClearTime();
  void OnChangeSizeKB();
  void OnChangeMinutes();
  void OnChangeSeconds();
  void OnEditchangeSizeMB();
  void OnHosei();

  DECLARE_MESSAGE_MAP()

 private:
  // The lenient reading of the list item chosen in `combo`; false when the
  // combo box reports no chosen item.
  static bool ChosenItemValue(const platform::CComboBox& combo, std::int32_t& value);
};

// The about box.
class CAboutDlg : public platform::CDialog {
 public:
  CAboutDlg();
  ~CAboutDlg() override;

 protected:
  void DoDataExchange(platform::CDataExchange* dx) override;

  DECLARE_MESSAGE_MAP()
};

}  // namespace ui
