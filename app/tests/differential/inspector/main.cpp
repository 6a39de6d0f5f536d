// A Win32 program that reads back what another program's windows show, as
// lines on its standard output: run under the same Wine prefix as the
// program, it answers each "dump" line on its standard input with the
// visible top-level dialogs, menus and drop-down lists, every control of each
// dialog, and the keyboard focus, then "end". Texts are UTF-8, with tab, line
// breaks and the backslash escaped. A "keymenu" line posts to the active
// dialog the system command that Alt+Space gives (the window manager of the
// tests keeps that key for itself), then answers "done".
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

std::string Utf8(const wchar_t* text, int length) {
  if (length <= 0) return {};
  const int size = WideCharToMultiByte(CP_UTF8, 0, text, length, nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text, length, out.data(), size, nullptr, nullptr);
  return out;
}

std::string Escaped(const std::string& text) {
  std::string out;
  for (const char c : text) {
    switch (c) {
      case '\t':
        out += "\\t";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\\':
        out += "\\\\";
        break;
      default:
        out += c;
    }
  }
  return out;
}

// WM_GETTEXT works across processes for the standard controls; a window that
// does not answer within a second shows as "?".
std::string TextOf(HWND window) {
  DWORD_PTR length = 0;
  if (SendMessageTimeoutW(window, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 1000, &length) == 0) {
    return "?";
  }
  std::vector<wchar_t> buffer(length + 1);
  DWORD_PTR copied = 0;
  SendMessageTimeoutW(window, WM_GETTEXT, buffer.size(), reinterpret_cast<LPARAM>(buffer.data()),
                      SMTO_ABORTIFHUNG, 1000, &copied);
  return Escaped(Utf8(buffer.data(), static_cast<int>(copied)));
}

std::string ClassOf(HWND window) {
  wchar_t name[64] = {};
  const int length = GetClassNameW(window, name, 64);
  return Utf8(name, length);
}

LRESULT Ask(HWND window, UINT message, WPARAM wparam = 0, LPARAM lparam = 0) {
  DWORD_PTR result = 0;
  SendMessageTimeoutW(window, message, wparam, lparam, SMTO_ABORTIFHUNG, 1000, &result);
  return static_cast<LRESULT>(result);
}

std::string Rect(HWND window) {
  RECT r{};
  GetWindowRect(window, &r);
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%ld %ld %ld %ld", r.left, r.top, r.right - r.left,
                r.bottom - r.top);
  return buffer;
}

std::string Handle(HWND window) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%llx",
                static_cast<unsigned long long>(reinterpret_cast<UINT_PTR>(window)));
  return buffer;
}

BOOL CALLBACK CollectTop(HWND window, LPARAM param) {
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  if (process != GetCurrentProcessId() && IsWindowVisible(window)) {
    const std::string name = ClassOf(window);
    if (name == "#32770" || name == "#32768" || name == "ComboLBox") {
      reinterpret_cast<std::vector<HWND>*>(param)->push_back(window);
    }
  }
  return TRUE;
}

void DumpControl(HWND dialog, HWND control, int index) {
  const std::string name = ClassOf(control);
  const LONG style = GetWindowLongW(control, GWL_STYLE);
  std::string check = "-";
  std::string dropped = "-";
  std::string selection = "-";
  const LONG type = style & BS_TYPEMASK;
  if (name == "Button" &&
      (type == BS_CHECKBOX || type == BS_AUTOCHECKBOX || type == BS_3STATE ||
       type == BS_AUTO3STATE || type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON)) {
    check = std::to_string(Ask(control, BM_GETCHECK));
  }
  std::string selected = "-";
  if (name == "Edit") {
    const LRESULT range = Ask(control, EM_GETSEL);
    selected = std::to_string(LOWORD(range)) + "-" + std::to_string(HIWORD(range));
  }
  if (name == "ComboBox") {
    const LRESULT range = Ask(control, CB_GETEDITSEL);
    selected = std::to_string(LOWORD(range)) + "-" + std::to_string(HIWORD(range));
    dropped = std::to_string(Ask(control, CB_GETDROPPEDSTATE));
    selection = std::to_string(Ask(control, CB_GETCURSEL));
  }
  std::printf("ctl\t%s\t%d\t%s\t%d\t%s\t%s\t%lx\t%d\t%d\t%s\t%s\t%s\t%s\t%s\n",
              Handle(dialog).c_str(), index, Handle(control).c_str(), GetDlgCtrlID(control),
              name.c_str(), TextOf(control).c_str(), static_cast<unsigned long>(style),
              IsWindowEnabled(control) ? 1 : 0, IsWindowVisible(control) ? 1 : 0, check.c_str(),
              dropped.c_str(), selection.c_str(), Rect(control).c_str(), selected.c_str());
}

void Dump() {
  std::vector<HWND> tops;
  EnumWindows(CollectTop, reinterpret_cast<LPARAM>(&tops));
  DWORD thread = 0;
  for (const HWND top : tops) {
    const std::string name = ClassOf(top);
    std::printf("top\t%s\t%s\t%s\t%s\t%d\t%s\n", Handle(top).c_str(), name.c_str(),
                TextOf(top).c_str(), Handle(GetWindow(top, GW_OWNER)).c_str(),
                IsWindowEnabled(top) ? 1 : 0, Rect(top).c_str());
    if (name == "#32770") {
      thread = GetWindowThreadProcessId(top, nullptr);
      int index = 0;
      for (HWND child = GetWindow(top, GW_CHILD); child != nullptr;
           child = GetWindow(child, GW_HWNDNEXT)) {
        DumpControl(top, child, index++);
      }
    } else if (name == "ComboLBox") {
      std::printf(
          "list\t%s\t%ld\t%ld\t%ld\t%ld\n", Handle(top).c_str(),
          static_cast<long>(Ask(top, LB_GETCURSEL)), static_cast<long>(Ask(top, LB_GETTOPINDEX)),
          static_cast<long>(Ask(top, LB_GETITEMHEIGHT)), static_cast<long>(Ask(top, LB_GETCOUNT)));
    }
  }
  GUITHREADINFO info{};
  info.cbSize = sizeof info;
  if (thread != 0 && GetGUIThreadInfo(thread, &info)) {
    std::printf("focus\t%s\t%s\t%s\t%s\n", Handle(info.hwndFocus).c_str(),
                Handle(info.hwndFocus != nullptr ? GetParent(info.hwndFocus) : nullptr).c_str(),
                Handle(info.hwndActive).c_str(), Handle(info.hwndCapture).c_str());
  }
  std::printf("end\n");
  std::fflush(stdout);
}

// What Alt+Space does in a dialog: WM_SYSCOMMAND SC_KEYMENU with a space,
// to the active top-level dialog of whatever thread has it.
void KeyMenu() {
  GUITHREADINFO info{};
  info.cbSize = sizeof info;
  HWND active = GetGUIThreadInfo(0, &info) ? info.hwndActive : nullptr;
  if (active == nullptr) {
    active = GetForegroundWindow();
  }
  if (active != nullptr) {
    PostMessageW(active, WM_SYSCOMMAND, SC_KEYMENU, ' ');
  }
  std::printf("done\n");
  std::fflush(stdout);
}

}  // namespace

int main() {
  char line[256];
  while (std::fgets(line, sizeof line, stdin) != nullptr) {
    const std::string command(line);
    if (command.rfind("dump", 0) == 0) {
      Dump();
    } else if (command.rfind("keymenu", 0) == 0) {
      KeyMenu();
    } else if (command.rfind("quit", 0) == 0) {
      break;
    }
  }
  return 0;
}
