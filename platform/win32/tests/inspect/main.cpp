// An inspector for the real-window tests under Wine or Windows: prints what
// a user sees of the open dialogs of the desktop (the program's windows and
// message boxes), one line each, and the size a dialog template's units
// give under the platform's font.
//
//   inspect.exe [--title <caption, UTF-8>]
//     For each visible top-level dialog (window class #32770), or only those
//     with that caption, in the platform's window order:
//       dialog hwnd=<hex> caption="<UTF-8>" cp932=<hex> client=<w>x<h>
//         window=<w>x<h> style=0x<hex> exstyle=0x<hex> enabled=<0|1>
//         active=<0|1> iconic=<0|1> owner=<hex>
//     then for each of its controls, in creation order (= tab order):
//       control hwnd=<hex> index=<n> id=<id> class=<name> text="<UTF-8>"
//         cp932=<hex> style=0x<hex> exstyle=0x<hex> enabled=<0|1>
//         visible=<0|1> check=<n|-> focus=<0|1> rect=<x>,<y>,<w>,<h>
//         [sel=<start>,<end>]                     (edits and combo boxes,
//                                                  in UTF-16 units)
//         [dropped=<0|1> cursel=<n> items=<n>]   (combo boxes)
//     and, for a combo box, its list items:
//       item hwnd=<hex> index=<n> text="<UTF-8>" cp932=<hex>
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
      "exstyle=0x%08lX enabled=%d active=%d iconic=%d owner=%llX\n",
      static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(dialog)),
      Quoted(caption).c_str(), Hex(Narrow(932, caption)).c_str(), client.right - client.left,
      client.bottom - client.top, frame.right - frame.left, frame.bottom - frame.top,
      static_cast<unsigned long>(::GetWindowLongW(dialog, GWL_STYLE)),
      static_cast<unsigned long>(::GetWindowLongW(dialog, GWL_EXSTYLE)),
      ::IsWindowEnabled(dialog) != FALSE ? 1 : 0, gui.hwndActive == dialog ? 1 : 0,
      ::IsIconic(dialog) != FALSE ? 1 : 0,
      static_cast<unsigned long long>(
          reinterpret_cast<std::uintptr_t>(::GetWindow(dialog, GW_OWNER))));
  int index = 0;
  for (HWND control = ::GetWindow(dialog, GW_CHILD); control != nullptr;
       control = ::GetWindow(control, GW_HWNDNEXT)) {
    ++index;
    const std::wstring name = ClassOf(control);
    const auto style = static_cast<DWORD>(::GetWindowLongW(control, GWL_STYLE));
    std::string check = "-";
    if (name == L"Button" && ((style & 0xF) == BS_CHECKBOX || (style & 0xF) == BS_AUTOCHECKBOX ||
                              (style & 0xF) == BS_3STATE || (style & 0xF) == BS_AUTO3STATE)) {
      check = std::to_string(Send(control, BM_GETCHECK));
    }
    const bool focus =
        gui.hwndFocus != nullptr && (gui.hwndFocus == control || ::IsChild(control, gui.hwndFocus));
    RECT rect{};
    ::GetWindowRect(control, &rect);
    ::MapWindowPoints(HWND_DESKTOP, dialog, reinterpret_cast<POINT*>(&rect), 2);
    std::printf(
        "control hwnd=%llX index=%d id=%d class=%s %s style=0x%08lX exstyle=0x%08lX enabled=%d "
        "visible=%d check=%s focus=%d rect=%ld,%ld,%ld,%ld",
        static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(control)), index,
        static_cast<int>(static_cast<short>(::GetDlgCtrlID(control))),
        Narrow(CP_UTF8, name).c_str(), Text(WindowText(control)).c_str(),
        static_cast<unsigned long>(style),
        static_cast<unsigned long>(::GetWindowLongW(control, GWL_EXSTYLE)),
        ::IsWindowEnabled(control) != FALSE ? 1 : 0, (style & WS_VISIBLE) != 0 ? 1 : 0,
        check.c_str(), focus ? 1 : 0, rect.left, rect.top, rect.right - rect.left,
        rect.bottom - rect.top);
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
};

BOOL CALLBACK Collect(HWND window, LPARAM param) {
  auto* search = reinterpret_cast<Search*>(param);
  if (::IsWindowVisible(window) != FALSE && ClassOf(window) == L"#32770" &&
      (search->any_title || WindowText(window) == search->title)) {
    search->found.push_back(window);
  }
  return TRUE;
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
                 "usage: inspect.exe [--title <caption>] | --units <face> <pt> <cx> <cy> | "
                 "--system-menu <caption>\n");
    return 2;
  }
  ::EnumWindows(&Collect, reinterpret_cast<LPARAM>(&search));
  for (HWND dialog : search.found) {
    PrintDialog(dialog);
  }
  std::fflush(stdout);
  return search.found.empty() && !search.any_title ? 1 : 0;
}
