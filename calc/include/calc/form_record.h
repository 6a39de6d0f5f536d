// A form held in memory: the window's value fields and the texts of its two
// combo boxes, with the five operations the solver needs. The command-line
// solver runs the calculation on it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "calc/conversions.h"

namespace calc {

struct FormRecord {
  std::int32_t m_nAudio = 0;
  std::int32_t m_nVideo = 0;
  std::int32_t m_nSizeKB = 0;
  std::int32_t m_nMinutes = 0;
  std::int32_t m_nSeconds = 0;
  std::string m_strTime;  // code page 932
  std::int32_t m_nHosei = 0;
  std::int32_t m_nPer = 0;

  std::string audio_text;    // the audio combo box's text
  std::string size_mb_text;  // the size combo box's text
  std::string message;       // the last message shown, empty when none

  // Derives the displays from the saved values, as the window does when it
  // opens: the audio text, the minutes, the time text and the MByte text.
  void DeriveDisplays() {
    ShowAudio(m_nAudio);
    m_nMinutes = MinutesFromSeconds(m_nSeconds);
    FormatTime(m_nSeconds);
    ShowSizeMB(m_nSizeKB);
  }

  // The fields are the controls here, so reading and writing have nothing to move.
  void ReadFields() {}
  void WriteFields() {}
  [[nodiscard]] std::string_view AudioText() const { return audio_text; }
  void ShowAudio(std::int32_t kbps) {
    m_nAudio = kbps;
    audio_text = FormatInt(kbps);
  }
  void ShowSizeMB(std::int32_t size_kb) { size_mb_text = FormatInt(MBFromKB(size_kb)); }
  void FormatTime(std::int32_t seconds) { m_strTime = calc::FormatTime(seconds); }
  void ShowRejection(std::string_view text) { message = text; }
};

}  // namespace calc
