// The inspector of the real-window tests under Wine or Windows (the window
// scripts and the differential test): prints what a user sees of the open
// windows of other programs on the desktop (dialogs and message boxes,
// menus, drop-down lists), one line each, and the size a dialog template's
// units give under the platform's font.
//
//   inspect.exe [--title <caption, UTF-8>]
//     For each visible top-level dialog (window class #32770), or only those
//     with that caption, in the platform's window order:
//       dialog hwnd=<hex> caption="<UTF-8>" cp932=<hex> client=<w>x<h>
//         window=<w>x<h> style=0x<hex> exstyle=0x<hex> enabled=<0|1>
//         active=<0|1> iconic=<0|1> owner=<hex> screen=<x>,<y>,<w>,<h>
//     then for each of its controls, in creation order (= tab order):
//       control hwnd=<hex> dialog=<hex> index=<n> id=<id> class=<name>
//         text="<UTF-8>" cp932=<hex> style=0x<hex> exstyle=0x<hex>
//         enabled=<0|1> visible=<0|1> check=<n|-> focus=<0|1>
//         rect=<x>,<y>,<w>,<h> (in the dialog's client area)
//         screen=<x>,<y>,<w>,<h>
//         [sel=<start>,<end>]                     (edits and combo boxes,
//                                                  in UTF-16 units)
//         [dropped=<0|1> cursel=<n> items=<n>]   (combo boxes)
//     and, for a combo box, its list items:
//       item hwnd=<hex> index=<n> text="<UTF-8>" cp932=<hex>
//     Without --title, also each open menu and drop-down list, and where the
//     keyboard focus is in the last dialog's thread:
//       menu hwnd=<hex> owner=<hex> enabled=<0|1> screen=<x>,<y>,<w>,<h>
//       list hwnd=<hex> cursel=<n> top=<n> height=<n> count=<n>
//         screen=<x>,<y>,<w>,<h>
//       focus hwnd=<hex> parent=<hex> active=<hex> capture=<hex>
//
//   inspect.exe --serve
//     The same on request, for a test that reads many times without
//     starting a program each time: each "dump" line on the standard input
//     is answered with the lines of all the windows and "end"; "keymenu"
//     posts to the active dialog the system command that Alt+Space gives
//     and answers "done"; "quit" ends.
//   inspect.exe --units <face, UTF-8> <point size> <cx> <cy>
//       units base=<x>x<y> face=<x>x<y> rect=<w>x<h>
//     the dialog base units of the system font (GetDialogBaseUnits), those
//     of a dialog with that font, and what MapDialogRect makes of cx x cy
//     dialog units in it.
//
//   inspect.exe --system-menu <caption, UTF-8>
//     opens that dialog's system menu as Alt+Space does (the system command
//     SC_KEYMENU with a space), for a desktop that keeps Alt+Space itself.
//
// A window that does not answer within two seconds shows an empty text.
//
// Texts in quotes escape '"', '\\' and bytes below 0x20 as \xNN. Lines are
// UTF-8; the process exits 0, or 1 when --title found no dialog.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

std::string Narrow(UINT code_page, const std::wstring& wide) {
  if (wide.empty()) {
    return {};
  }
  const int size = static_cast<int>(wide.size());
  const int length =
      ::WideCharToMultiByte(code_page, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
  std::string text(static_cast<std::size_t>(length), '\0');
  ::WideCharToMultiByte(code_page, 0, wide.data(), size, text.data(), length, nullptr, nullptr);
  return text;
}

std::string Quoted(const std::wstring& wide) {
  std::string out = "\"";
  for (const char c : Narrow(CP_UTF8, wide)) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\' || byte < 0x20) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\x%02X", byte);
      out += escape;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

std::string Hex(const std::string& bytes) {
  std::string out;
  for (const char c : bytes) {
    char pair[4];
    std::snprintf(pair, sizeof pair, "%02X", static_cast<unsigned char>(c));
    out += pair;
  }
  return out.empty() ? "-" : out;
}

std::string Text(const std::wstring& wide) {
  return "text=" + Quoted(wide) + " cp932=" + Hex(Narrow(932, wide));
}

// The text through WM_GETTEXT, which the platform carries across processes.
std::wstring WindowText(HWND window) {
  DWORD_PTR length = 0;
  if (::SendMessageTimeoutW(window, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 2000, &length) == 0) {
    return {};
  }
  std::wstring text(length + 1, L'\0');
  DWORD_PTR copied = 0;
  ::SendMessageTimeoutW(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()),
                        SMTO_ABORTIFHUNG, 2000, &copied);
  text.resize(copied < text.size() ? copied : text.size() - 1);
  return text;
}

LRESULT Send(HWND window, UINT message, WPARAM wparam = 0, LPARAM lparam = 0) {
  DWORD_PTR result = 0;
  ::SendMessageTimeoutW(window, message, wparam, lparam, SMTO_ABORTIFHUNG, 2000, &result);
  return static_cast<LRESULT>(result);
}

unsigned long long HandleValue(HWND window) {
  return static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(window));
}

// Where a window is on the screen.
std::string Screen(HWND window) {
  RECT rect{};
  ::GetWindowRect(window, &rect);
  char text[64];
  std::snprintf(text, sizeof text, "screen=%ld,%ld,%ld,%ld", rect.left, rect.top,
                rect.right - rect.left, rect.bottom - rect.top);
  return text;
}

std::wstring ClassOf(HWND window) {
  wchar_t name[256] = {};
  ::GetClassNameW(window, name, 256);
  return name;
}

void PrintDialog(HWND dialog) {
  GUITHREADINFO gui{};
  gui.cbSize = sizeof gui;
  const DWORD thread = ::GetWindowThreadProcessId(dialog, nullptr);
  ::GetGUIThreadInfo(thread, &gui);
  RECT client{};
  RECT frame{};
  ::GetClientRect(dialog, &client);
  ::GetWindowRect(dialog, &frame);
  const std::wstring caption = WindowText(dialog);
  std::printf(
      "dialog hwnd=%llX caption=%s cp932=%s client=%ldx%ld window=%ldx%ld style=0x%08lX "
      "exstyle=0x%08lX enabled=%d active=%d iconic=%d owner=%llX %s\n",
      static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(dialog)),
      Quoted(caption).c_str(), Hex(Narrow(932, caption)).c_str(), client.right - client.left,
      client.bottom - client.top, frame.right - frame.left, frame.bottom - frame.top,
      static_cast<unsigned long>(::GetWindowLongW(dialog, GWL_STYLE)),
      static_cast<unsigned long>(::GetWindowLongW(dialog, GWL_EXSTYLE)),
      ::IsWindowEnabled(dialog) != FALSE ? 1 : 0, gui.hwndActive == dialog ? 1 : 0,
      ::IsIconic(dialog) != FALSE ? 1 : 0,
      static_cast<unsigned long long>(
          reinterpret_cast<std::uintptr_t>(::GetWindow(dialog, GW_OWNER))),
      Screen(dialog).c_str());
  int index = 0;
  for (HWND control = ::GetWindow(dialog, GW_CHILD); control != nullptr;
       control = ::GetWindow(control, GW_HWNDNEXT)) {
    ++index;
    const std::wstring name = ClassOf(control);
    const auto style = static_cast<DWORD>(::GetWindowLongW(control, GWL_STYLE));
    std::string check = "-";
    const DWORD type = style & BS_TYPEMASK;
    if (name == L"Button" &&
        (type == BS_CHECKBOX || type == BS_AUTOCHECKBOX || type == BS_3STATE ||
         type == BS_AUTO3STATE || type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON)) {
      check = std::to_string(Send(control, BM_GETCHECK));
    }
    const bool focus =
        gui.hwndFocus != nullptr && (gui.hwndFocus == control || ::IsChild(control, gui.hwndFocus));
    RECT rect{};
    ::GetWindowRect(control, &rect);
    ::MapWindowPoints(HWND_DESKTOP, dialog, reinterpret_cast<POINT*>(&rect), 2);
    std::printf(
        "control hwnd=%llX dialog=%llX index=%d id=%d class=%s %s style=0x%08lX "
        "exstyle=0x%08lX enabled=%d visible=%d check=%s focus=%d rect=%ld,%ld,%ld,%ld %s",
        HandleValue(control), HandleValue(dialog), index,
        static_cast<int>(static_cast<short>(::GetDlgCtrlID(control))),
        Narrow(CP_UTF8, name).c_str(), Text(WindowText(control)).c_str(),
        static_cast<unsigned long>(style),
        static_cast<unsigned long>(::GetWindowLongW(control, GWL_EXSTYLE)),
        ::IsWindowEnabled(control) != FALSE ? 1 : 0, (style & WS_VISIBLE) != 0 ? 1 : 0,
        check.c_str(), focus ? 1 : 0, rect.left, rect.top, rect.right - rect.left,
        rect.bottom - rect.top, Screen(control).c_str());
    if (name == L"Edit" || name == L"ComboBox") {
      const LRESULT selection = Send(control, name == L"Edit" ? EM_GETSEL : CB_GETEDITSEL);
      std::printf(" sel=%u,%u", static_cast<unsigned>(LOWORD(selection)),
                  static_cast<unsigned>(HIWORD(selection)));
    }
    if (name == L"ComboBox") {
      const auto count = static_cast<int>(Send(control, CB_GETCOUNT));
      std::printf(" dropped=%d cursel=%d items=%d\n",
                  Send(control, CB_GETDROPPEDSTATE) != 0 ? 1 : 0,
                  static_cast<int>(Send(control, CB_GETCURSEL)), count);
      for (int item = 0; item < count; ++item) {
        const auto length =
            static_cast<std::size_t>(Send(control, CB_GETLBTEXTLEN, static_cast<WPARAM>(item)));
        std::wstring text(length + 1, L'\0');
        const auto copied =
            static_cast<std::size_t>(Send(control, CB_GETLBTEXT, static_cast<WPARAM>(item),
                                          reinterpret_cast<LPARAM>(text.data())));
        text.resize(copied < text.size() ? copied : length);
        std::printf("item hwnd=%llX index=%d %s\n",
                    static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(control)),
                    item, Text(text).c_str());
      }
    } else {
      std::printf("\n");
    }
  }
}

struct Search {
  bool any_title = true;
  std::wstring title;
  std::vector<HWND> found;
  // Menus and drop-down lists, when any title will do.
  std::vector<HWND> popups;
};

BOOL CALLBACK Collect(HWND window, LPARAM param) {
  auto* search = reinterpret_cast<Search*>(param);
  DWORD process = 0;
  ::GetWindowThreadProcessId(window, &process);
  if (process == ::GetCurrentProcessId() || ::IsWindowVisible(window) == FALSE) {
    return TRUE;
  }
  const std::wstring name = ClassOf(window);
  if (name == L"#32770" && (search->any_title || WindowText(window) == search->title)) {
    search->found.push_back(window);
  } else if (search->any_title && (name == L"#32768" || name == L"ComboLBox")) {
    search->popups.push_back(window);
  }
  return TRUE;
}

void PrintPopup(HWND popup) {
  if (ClassOf(popup) == L"#32768") {
    std::printf("menu hwnd=%llX owner=%llX enabled=%d %s\n", HandleValue(popup),
                HandleValue(::GetWindow(popup, GW_OWNER)),
                ::IsWindowEnabled(popup) != FALSE ? 1 : 0, Screen(popup).c_str());
    return;
  }
  std::printf("list hwnd=%llX cursel=%ld top=%ld height=%ld count=%ld %s\n", HandleValue(popup),
              static_cast<long>(Send(popup, LB_GETCURSEL)),
              static_cast<long>(Send(popup, LB_GETTOPINDEX)),
              static_cast<long>(Send(popup, LB_GETITEMHEIGHT)),
              static_cast<long>(Send(popup, LB_GETCOUNT)), Screen(popup).c_str());
}

// Where the keyboard focus is in the thread of `dialog`.
void PrintFocus(HWND dialog) {
  GUITHREADINFO gui{};
  gui.cbSize = sizeof gui;
  if (::GetGUIThreadInfo(::GetWindowThreadProcessId(dialog, nullptr), &gui) == FALSE) {
    return;
  }
  std::printf("focus hwnd=%llX parent=%llX active=%llX capture=%llX\n", HandleValue(gui.hwndFocus),
              HandleValue(gui.hwndFocus != nullptr ? ::GetParent(gui.hwndFocus) : nullptr),
              HandleValue(gui.hwndActive), HandleValue(gui.hwndCapture));
}

// Prints the dialogs `search` asks for (with the menus, lists and focus
// when it asks for all); whether it found a dialog.
bool PrintWindows(Search& search) {
  ::EnumWindows(&Collect, reinterpret_cast<LPARAM>(&search));
  for (HWND dialog : search.found) {
    PrintDialog(dialog);
  }
  for (HWND popup : search.popups) {
    PrintPopup(popup);
  }
  if (search.any_title && !search.found.empty()) {
    PrintFocus(search.found.back());
  }
  std::fflush(stdout);
  return !search.found.empty();
}

// What Alt+Space does in a dialog: WM_SYSCOMMAND SC_KEYMENU with a space, to
// the active top-level dialog of whatever thread has it.
void PostKeyMenu() {
  GUITHREADINFO gui{};
  gui.cbSize = sizeof gui;
  HWND active = ::GetGUIThreadInfo(0, &gui) != FALSE ? gui.hwndActive : nullptr;
  if (active == nullptr) {
    active = ::GetForegroundWindow();
  }
  if (active != nullptr) {
    ::PostMessageW(active, WM_SYSCOMMAND, SC_KEYMENU, VK_SPACE);
  }
}

int Serve() {
  char line[256];
  while (std::fgets(line, sizeof line, stdin) != nullptr) {
    const std::string command(line);
    if (command.starts_with("dump")) {
      Search search;
      PrintWindows(search);
      std::printf("end\n");
    } else if (command.starts_with("keymenu")) {
      PostKeyMenu();
      std::printf("done\n");
    } else if (command.starts_with("quit")) {
      break;
    }
    std::fflush(stdout);
  }
  return 0;
}

// The dialog base units of a dialog with the given font, and cx x cy dialog
// units mapped in it.
int PrintUnits(const std::wstring& face, int point_size, int cx, int cy) {
  std::vector<WORD> words;
  const auto word = [&words](unsigned value) { words.push_back(static_cast<WORD>(value)); };
  const DWORD style = WS_POPUP | DS_SETFONT;
  word(style & 0xFFFFU);
  word(style >> 16U);
  word(0);
  word(0);  // no extended style
  word(0);  // no controls
  word(0);
  word(0);
  word(static_cast<unsigned>(cx));
  word(static_cast<unsigned>(cy));
  word(0);  // no menu
  word(0);  // the dialog class
  word(0);  // no caption
  word(static_cast<unsigned>(point_size));
  for (const wchar_t c : face) {
    word(c);
  }
  word(0);
  HWND dialog = ::CreateDialogIndirectParamW(::GetModuleHandleW(nullptr),
                                             reinterpret_cast<LPCDLGTEMPLATEW>(words.data()),
                                             nullptr, nullptr, 0);
  if (dialog == nullptr) {
    std::fprintf(stderr, "inspect: the dialog could not be created\n");
    return 1;
  }
  RECT four{0, 0, 4, 8};
  ::MapDialogRect(dialog, &four);
  RECT rect{0, 0, cx, cy};
  ::MapDialogRect(dialog, &rect);
  const LONG base = ::GetDialogBaseUnits();
  std::printf("units base=%dx%d face=%ldx%ld rect=%ldx%ld\n", LOWORD(base), HIWORD(base),
              four.right, four.bottom, rect.right, rect.bottom);
  ::DestroyWindow(dialog);
  return 0;
}

}  // namespace

int main() {
  int argc = 0;
  LPWSTR* argv = ::CommandLineToArgvW(::GetCommandLineW(), &argc);
  std::vector<std::wstring> args(argv + 1, argv + argc);
  if (args.size() == 5 && args[0] == L"--units") {
    return PrintUnits(args[1], _wtoi(args[2].c_str()), _wtoi(args[3].c_str()),
                      _wtoi(args[4].c_str()));
  }
  if (args.size() == 1 && args[0] == L"--serve") {
    return Serve();
  }
  Search search;
  if (args.size() == 2 && args[0] == L"--system-menu") {
    search.any_title = false;
    search.title = args[1];
    ::EnumWindows(&Collect, reinterpret_cast<LPARAM>(&search));
    if (search.found.empty()) {
      return 1;
    }
    ::PostMessageW(search.found.front(), WM_SYSCOMMAND, SC_KEYMENU, VK_SPACE);
    return 0;
  }
  if (args.size() == 2 && args[0] == L"--title") {
    search.any_title = false;
    search.title = args[1];
  } else if (!args.empty()) {
    std::fprintf(stderr,
                 "usage: inspect.exe [--title <caption>] | --serve | "
                 "--units <face> <pt> <cx> <cy> | --system-menu <caption>\n");
    return 2;
  }
  const bool found = PrintWindows(search);
  return !found && !search.any_title ? 1 : 0;
}
