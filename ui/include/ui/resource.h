// Resource identifiers of the calculator: dialog templates, controls,
// strings, icons and menu commands.
#pragma once

#include <string_view>
#include <utility>

#include "platform/types.h"

namespace ui {

inline constexpr platform::UINT IDD_ABOUT = 100;
inline constexpr platform::UINT IDS_ABOUT_MENU = 101;
inline constexpr platform::UINT IDD_MAIN = 102;
inline constexpr platform::UINT IDI_MAIN = 128;

// The system-menu entry that opens the about box. The low four bits of a
// system command belong to the platform.
inline constexpr platform::UINT IDM_ABOUT = 0x0010;

inline constexpr int IDC_VIDEO = 1000;
inline constexpr int IDC_CLEAR_VIDEO = 1001;
inline constexpr int IDC_CLEAR_AUDIO = 1003;
inline constexpr int IDC_SECONDS = 1004;
inline constexpr int IDC_CLEAR_TIME = 1005;
inline constexpr int IDC_CLEAR_SIZE = 1007;
inline constexpr int IDC_CALC = 1008;
inline constexpr int IDC_SIZE_MB = 1009;
inline constexpr int IDC_AUDIO = 1010;
inline constexpr int IDC_SIZE_KB = 1011;
inline constexpr int IDC_MINUTES = 1012;
inline constexpr int IDC_TIME_TEXT = 1013;
inline constexpr int IDC_HOSEI = 1014;
inline constexpr int IDC_PER = 1015;
inline constexpr int IDC_PER_LABEL = 1016;

// The identifiers of the main window's controls by name, for what reads the
// window from outside (the tests' tools name the controls by these).
inline constexpr std::pair<std::string_view, int> kControlNames[] = {
    {"IDOK", platform::IDOK},
    {"IDCANCEL", platform::IDCANCEL},
    {"IDC_VIDEO", IDC_VIDEO},
    {"IDC_CLEAR_VIDEO", IDC_CLEAR_VIDEO},
    {"IDC_CLEAR_AUDIO", IDC_CLEAR_AUDIO},
    {"IDC_SECONDS", IDC_SECONDS},
    {"IDC_CLEAR_TIME", IDC_CLEAR_TIME},
    {"IDC_CLEAR_SIZE", IDC_CLEAR_SIZE},
    {"IDC_CALC", IDC_CALC},
    {"IDC_SIZE_MB", IDC_SIZE_MB},
    {"IDC_AUDIO", IDC_AUDIO},
    {"IDC_SIZE_KB", IDC_SIZE_KB},
    {"IDC_MINUTES", IDC_MINUTES},
    {"IDC_TIME_TEXT", IDC_TIME_TEXT},
    {"IDC_HOSEI", IDC_HOSEI},
    {"IDC_PER", IDC_PER},
    {"IDC_PER_LABEL", IDC_PER_LABEL},
};

}  // namespace ui
