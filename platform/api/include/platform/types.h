// The Win32 vocabulary the framework and the dialog code speak: integer
// types, window and control styles, messages, notification codes, command and
// button identifiers, keys. Values are the Win32 ones, so templates and code
// written against the Windows headers keep their meaning.
#pragma once

#include <cstdint>

#if defined(_WIN32)
// Built for Windows, the handles are the platform's own: the types
// <windows.h> declares for them, under the names it gives them.
// NOLINTBEGIN(bugprone-reserved-identifier)
struct HWND__;
struct HICON__;
struct HDC__;
struct HMENU__;
// NOLINTEND(bugprone-reserved-identifier)
#endif

namespace platform {

#if !defined(_WIN32)
class Window;
struct Icon;
class DeviceContext;
struct Menu;
#endif

// ---- Integer types -------------------------------------------------------

using BOOL = int;
using BYTE = std::uint8_t;
using WORD = std::uint16_t;
using DWORD = std::uint32_t;
using UINT = unsigned int;
using LONG = std::int32_t;  // 32 bits, as on Windows (Linux's long is 64)
using INT_PTR = std::intptr_t;
using UINT_PTR = std::uintptr_t;
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LONG_PTR = std::intptr_t;
using LRESULT = std::intptr_t;
using LPCSTR = const char*;
using LPSTR = char*;

inline constexpr BOOL TRUE = 1;
inline constexpr BOOL FALSE = 0;

#if defined(_WIN32)
using HWND = ::HWND__*;
using HICON = ::HICON__*;
using HCURSOR = HICON;
using HDC = ::HDC__*;
using HMENU = ::HMENU__*;
#else
// A window of the model. The model owns every window; a handle stays valid
// until the window is destroyed (IsWindow tells).
using HWND = Window*;
// An icon loaded from the resources. Icons are shared: they live until the
// process ends and are never destroyed by the program.
using HICON = const Icon*;
using HCURSOR = HICON;
// A device context: what painting draws into (see DeviceContext).
using HDC = DeviceContext*;
// A window's system menu (see GetSystemMenu).
using HMENU = Menu*;
#endif

// A window procedure of the framework: what SendMessage calls for a window
// that has one (SetWindowLongPtr with GWLP_WNDPROC); it passes on what it
// does not handle to DefWindowProc.
using WNDPROC = LRESULT (*)(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

// GetWindowLongPtr / SetWindowLongPtr indexes.
inline constexpr int GWLP_WNDPROC = -4;
inline constexpr int GWL_STYLE = -16;
inline constexpr int GWLP_USERDATA = -21;
// GetWindow commands.
inline constexpr UINT GW_HWNDNEXT = 2;
inline constexpr UINT GW_OWNER = 4;
inline constexpr UINT GW_CHILD = 5;

constexpr WORD LOWORD(UINT_PTR v) { return static_cast<WORD>(v & 0xFFFFU); }
constexpr WORD HIWORD(UINT_PTR v) { return static_cast<WORD>((v >> 16U) & 0xFFFFU); }
constexpr WPARAM MAKEWPARAM(WORD low, WORD high) {
  return static_cast<WPARAM>(low) | (static_cast<WPARAM>(high) << 16U);
}

struct RECT {
  LONG left = 0;
  LONG top = 0;
  LONG right = 0;
  LONG bottom = 0;
  friend bool operator==(const RECT&, const RECT&) = default;
};

// ---- Window styles --------------------------------------------------------

inline constexpr DWORD WS_POPUP = 0x80000000;
inline constexpr DWORD WS_CHILD = 0x40000000;
inline constexpr DWORD WS_MINIMIZE = 0x20000000;
inline constexpr DWORD WS_VISIBLE = 0x10000000;
inline constexpr DWORD WS_DISABLED = 0x08000000;
inline constexpr DWORD WS_CAPTION = 0x00C00000;
inline constexpr DWORD WS_BORDER = 0x00800000;
inline constexpr DWORD WS_VSCROLL = 0x00200000;
inline constexpr DWORD WS_SYSMENU = 0x00080000;
inline constexpr DWORD WS_THICKFRAME = 0x00040000;
inline constexpr DWORD WS_GROUP = 0x00020000;
inline constexpr DWORD WS_TABSTOP = 0x00010000;
inline constexpr DWORD WS_MINIMIZEBOX = 0x00020000;
inline constexpr DWORD WS_MAXIMIZEBOX = 0x00010000;

inline constexpr DWORD WS_EX_CLIENTEDGE = 0x00000200;
inline constexpr DWORD WS_EX_RIGHT = 0x00001000;
inline constexpr DWORD WS_EX_APPWINDOW = 0x00040000;

// Dialog styles.
inline constexpr DWORD DS_SETFONT = 0x0040;
inline constexpr DWORD DS_MODALFRAME = 0x0080;

// Button styles. The low four bits are the button type.
inline constexpr DWORD BS_PUSHBUTTON = 0x0000;
inline constexpr DWORD BS_DEFPUSHBUTTON = 0x0001;
inline constexpr DWORD BS_CHECKBOX = 0x0002;
inline constexpr DWORD BS_AUTOCHECKBOX = 0x0003;
inline constexpr DWORD BS_3STATE = 0x0005;
inline constexpr DWORD BS_AUTO3STATE = 0x0006;
inline constexpr DWORD BS_TYPEMASK = 0x000F;
inline constexpr DWORD BS_MULTILINE = 0x2000;

// Edit styles.
inline constexpr DWORD ES_LEFT = 0x0000;
inline constexpr DWORD ES_CENTER = 0x0001;
inline constexpr DWORD ES_RIGHT = 0x0002;
inline constexpr DWORD ES_PASSWORD = 0x0020;
inline constexpr DWORD ES_AUTOHSCROLL = 0x0080;
inline constexpr DWORD ES_NOHIDESEL = 0x0100;
inline constexpr DWORD ES_READONLY = 0x0800;
inline constexpr DWORD ES_NUMBER = 0x2000;

// Combo-box styles. The low two bits are the combo type.
inline constexpr DWORD CBS_DROPDOWN = 0x0002;
inline constexpr DWORD CBS_DROPDOWNLIST = 0x0003;
inline constexpr DWORD CBS_AUTOHSCROLL = 0x0040;
inline constexpr DWORD CBS_SORT = 0x0100;

// Static styles. The low five bits are the static type.
inline constexpr DWORD SS_LEFT = 0x0000;
inline constexpr DWORD SS_CENTER = 0x0001;
inline constexpr DWORD SS_RIGHT = 0x0002;
inline constexpr DWORD SS_ICON = 0x0003;
inline constexpr DWORD SS_SIMPLE = 0x000B;
inline constexpr DWORD SS_LEFTNOWORDWRAP = 0x000C;
inline constexpr DWORD SS_TYPEMASK = 0x001F;
inline constexpr DWORD SS_NOPREFIX = 0x0080;

// ---- Messages --------------------------------------------------------------

inline constexpr UINT WM_SETTEXT = 0x000C;  // lParam: const char* (NUL-terminated)
inline constexpr UINT WM_GETTEXT = 0x000D;  // wParam: buffer size, lParam: char*
inline constexpr UINT WM_GETTEXTLENGTH = 0x000E;
inline constexpr UINT WM_PAINT = 0x000F;
inline constexpr UINT WM_CLOSE = 0x0010;
// wParam: MAKEWPARAM(WA_*, minimized), lParam: the other window (none here)
inline constexpr UINT WM_ACTIVATE = 0x0006;
inline constexpr WORD WA_INACTIVE = 0;
inline constexpr WORD WA_ACTIVE = 1;
inline constexpr WORD WA_CLICKACTIVE = 2;
// wParam: the window clicked, lParam: the screen point, or -1 from the keyboard
inline constexpr UINT WM_CONTEXTMENU = 0x007B;
inline constexpr UINT WM_ICONERASEBKGND = 0x0027;  // wParam: HDC
inline constexpr UINT WM_QUERYDRAGICON = 0x0037;   // returns HICON
inline constexpr UINT WM_GETICON = 0x007F;         // wParam: ICON_BIG or ICON_SMALL
inline constexpr UINT WM_SETICON = 0x0080;         // wParam: ICON_BIG or ICON_SMALL, lParam: HICON
inline constexpr UINT WM_NCDESTROY = 0x0082;
inline constexpr UINT WM_INITDIALOG = 0x0110;
inline constexpr UINT WM_COMMAND = 0x0111;     // wParam: MAKEWPARAM(id, code), lParam: control
inline constexpr UINT WM_SYSCOMMAND = 0x0112;  // wParam: SC_*, lParam: cursor position or 0
inline constexpr UINT WM_CUT = 0x0300;         // an edit's selection to the clipboard, then deleted
inline constexpr UINT WM_COPY = 0x0301;        // an edit's selection to the clipboard
inline constexpr UINT WM_PASTE = 0x0302;       // the clipboard's text over an edit's selection
inline constexpr UINT WM_CLEAR = 0x0303;
inline constexpr UINT WM_UNDO = 0x0304;  // an edit's last change undone (undoing it again redoes)
inline constexpr UINT WM_USER = 0x0400;

inline constexpr UINT DM_GETDEFID = WM_USER + 0;
inline constexpr WORD DC_HASDEFID = 0x534B;  // high word of DM_GETDEFID's result

inline constexpr UINT EM_GETSEL = 0x00B0;  // returns MAKELONG(start, end)
inline constexpr UINT EM_SETSEL = 0x00B1;  // wParam: start, lParam: end; (0, -1) selects all
inline constexpr UINT EM_CANUNDO = 0x00C6;
inline constexpr UINT EM_UNDO = 0x00C7;
inline constexpr UINT EM_EMPTYUNDOBUFFER = 0x00CD;

inline constexpr UINT BM_GETCHECK = 0x00F0;
inline constexpr UINT BM_SETCHECK = 0x00F1;
inline constexpr UINT BM_CLICK = 0x00F5;
inline constexpr int BST_UNCHECKED = 0;
inline constexpr int BST_CHECKED = 1;
inline constexpr int BST_INDETERMINATE = 2;

inline constexpr UINT CB_GETEDITSEL = 0x0140;
inline constexpr UINT CB_SETEDITSEL = 0x0142;
inline constexpr UINT CB_ADDSTRING = 0x0143;  // lParam: const char*; returns the index
inline constexpr UINT CB_DELETESTRING = 0x0144;
inline constexpr UINT CB_GETCOUNT = 0x0146;
inline constexpr UINT CB_GETCURSEL = 0x0147;
inline constexpr UINT CB_GETLBTEXT = 0x0148;  // wParam: index, lParam: char* (large enough)
inline constexpr UINT CB_GETLBTEXTLEN = 0x0149;
inline constexpr UINT CB_INSERTSTRING = 0x014A;
inline constexpr UINT CB_RESETCONTENT = 0x014B;
inline constexpr UINT CB_FINDSTRING = 0x014C;
inline constexpr UINT CB_SETCURSEL = 0x014E;  // wParam: index, -1 for none
inline constexpr UINT CB_SHOWDROPDOWN = 0x014F;
inline constexpr UINT CB_GETDROPPEDSTATE = 0x0157;
inline constexpr UINT CB_FINDSTRINGEXACT = 0x0158;
inline constexpr int CB_OKAY = 0;
inline constexpr int CB_ERR = -1;
inline constexpr int CB_ERRSPACE = -2;

// ---- Notification codes (the high word of WM_COMMAND's wParam) -------------

inline constexpr WORD BN_CLICKED = 0;
inline constexpr WORD EN_CHANGE = 0x0300;
inline constexpr WORD CBN_SELCHANGE = 1;
inline constexpr WORD CBN_EDITCHANGE = 5;
inline constexpr WORD CBN_DROPDOWN = 7;
inline constexpr WORD CBN_CLOSEUP = 8;
inline constexpr WORD CBN_SELENDOK = 9;
inline constexpr WORD CBN_SELENDCANCEL = 10;
// A command from a menu or an accelerator, not from a control.
inline constexpr WORD CN_COMMAND = 0;

// ---- System commands and menus ---------------------------------------------

inline constexpr UINT SC_MOVE = 0xF010;
inline constexpr UINT SC_MINIMIZE = 0xF020;
inline constexpr UINT SC_CLOSE = 0xF060;
inline constexpr UINT SC_KEYMENU = 0xF100;  // lParam: the key (' ': the system menu)
inline constexpr UINT SC_RESTORE = 0xF120;

inline constexpr UINT MF_STRING = 0x0000;
inline constexpr UINT MF_GRAYED = 0x0001;
inline constexpr UINT MF_DISABLED = 0x0002;
inline constexpr UINT MF_CHECKED = 0x0008;
inline constexpr UINT MF_SEPARATOR = 0x0800;

inline constexpr WPARAM ICON_SMALL = 0;
inline constexpr WPARAM ICON_BIG = 1;

inline constexpr int SM_CXICON = 11;
inline constexpr int SM_CYICON = 12;

// ---- Identifiers -----------------------------------------------------------

inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
inline constexpr int IDABORT = 3;
inline constexpr int IDRETRY = 4;
inline constexpr int IDIGNORE = 5;
inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;
inline constexpr int IDC_STATIC = -1;

inline constexpr UINT ID_HELP = 0xE146;
// The application title's string, when the string table has one.
inline constexpr UINT AFX_IDS_APP_TITLE = 0xE000;
// Help contexts for windows built from a resource: this base plus the number.
inline constexpr DWORD HID_BASE_RESOURCE = 0x00020000;
inline constexpr UINT HELP_CONTEXT = 0x0001;

// ---- Message boxes ---------------------------------------------------------

inline constexpr UINT MB_OK = 0x0000;
inline constexpr UINT MB_OKCANCEL = 0x0001;
inline constexpr UINT MB_ABORTRETRYIGNORE = 0x0002;
inline constexpr UINT MB_YESNOCANCEL = 0x0003;
inline constexpr UINT MB_YESNO = 0x0004;
inline constexpr UINT MB_RETRYCANCEL = 0x0005;
inline constexpr UINT MB_TYPEMASK = 0x000F;
inline constexpr UINT MB_ICONHAND = 0x0010;
inline constexpr UINT MB_ICONQUESTION = 0x0020;
inline constexpr UINT MB_ICONEXCLAMATION = 0x0030;
inline constexpr UINT MB_ICONASTERISK = 0x0040;
inline constexpr UINT MB_ICONINFORMATION = MB_ICONASTERISK;
inline constexpr UINT MB_ICONMASK = 0x00F0;
inline constexpr UINT MB_DEFBUTTON2 = 0x0100;
inline constexpr UINT MB_DEFMASK = 0x0F00;

// ---- Keys ------------------------------------------------------------------

inline constexpr UINT VK_BACK = 0x08;
inline constexpr UINT VK_TAB = 0x09;
inline constexpr UINT VK_RETURN = 0x0D;
inline constexpr UINT VK_ESCAPE = 0x1B;
inline constexpr UINT VK_SPACE = 0x20;
inline constexpr UINT VK_PRIOR = 0x21;
inline constexpr UINT VK_NEXT = 0x22;
inline constexpr UINT VK_END = 0x23;
inline constexpr UINT VK_HOME = 0x24;
inline constexpr UINT VK_LEFT = 0x25;
inline constexpr UINT VK_UP = 0x26;
inline constexpr UINT VK_RIGHT = 0x27;
inline constexpr UINT VK_DOWN = 0x28;
inline constexpr UINT VK_INSERT = 0x2D;
inline constexpr UINT VK_DELETE = 0x2E;
inline constexpr UINT VK_F1 = 0x70;
inline constexpr UINT VK_F4 = 0x73;
inline constexpr UINT VK_F10 = 0x79;
inline constexpr UINT VK_APPS = 0x5D;  // the Menu key
// Letter keys are their capital letter's code ('A' = 0x41).

// Modifier keys held with a key press (UserPressKey); combine with |.
inline constexpr unsigned kModShift = 0x1;
inline constexpr unsigned kModControl = 0x2;
inline constexpr unsigned kModAlt = 0x4;

}  // namespace platform
