// The platform's headers, for this library's sources only, included after
// every header of ours: <windows.h> defines macros for the names of the
// Win32 functions and constants, and our headers declare functions and
// constants of those names in namespace platform. The macros that would
// rename our functions are undone here; our sources call the platform's wide
// functions by their full names (SendMessageW).
#pragma once

#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#undef AppendMenu
#undef CreateDialogIndirectParam
#undef DefWindowProc
#undef GetPrivateProfileInt
#undef GetPrivateProfileString
#undef GetWindowLongPtr
#undef GetWindowText
#undef GetWindowTextLength
#undef LoadIcon
#undef MessageBox
#undef SendMessage
#undef SetWindowLongPtr
#undef SetWindowText
#undef WinHelp
#undef WritePrivateProfileString
