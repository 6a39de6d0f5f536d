// A small Win32 program that shows what the platform's dialog manager does
// with the focus when its dialog is deactivated, activated, minimised and
// restored, and what Shift+F10, the Menu key and WM_CONTEXTMENU do in a
// dialog whose focus is a push button. It prints one line per finding.
// Built with mingw-w64 (x86_64-w64-mingw32-g++-posix -O1 -static) and run
// under Wine with a display (Xvfb and a window manager); no test runs it:
// what it showed is the window model's rule for activation.
#include <windows.h>

#include <cstdio>
#include <vector>

namespace {

constexpr int kEdit = 101;
constexpr int kButton = 102;
int g_menus = 0;          // menu loops entered by the dialog
int g_context_menus = 0;  // WM_CONTEXTMENU reaching the dialog

// Appends a WORD-aligned item of an in-memory dialog template.
void Align(std::vector<WORD>& t) {
  if (t.size() % 2 != 0) t.push_back(0);
}
void Item(std::vector<WORD>& t, DWORD style, short x, short y, short cx, short cy, WORD id,
          WORD cls, const wchar_t* text) {
  Align(t);
  t.push_back(LOWORD(style));
  t.push_back(HIWORD(style));
  t.push_back(0);
  t.push_back(0);
  t.insert(t.end(), {static_cast<WORD>(x), static_cast<WORD>(y), static_cast<WORD>(cx),
                     static_cast<WORD>(cy), id, 0xFFFF, cls});
  for (const wchar_t* c = text; *c != 0; ++c) t.push_back(static_cast<WORD>(*c));
  t.push_back(0);
  t.push_back(0);
}

INT_PTR CALLBACK Proc(HWND dialog, UINT message, WPARAM wparam, LPARAM /*lparam*/) {
  switch (message) {
    case WM_INITDIALOG:
      return TRUE;
    case WM_ENTERMENULOOP:
      ++g_menus;
      PostMessageW(dialog, WM_CANCELMODE, 0, 0);
      EndMenu();
      return FALSE;
    case WM_CONTEXTMENU:
      ++g_context_menus;
      return FALSE;  // on to the default handling
    case WM_COMMAND:
      (void)wparam;
      return TRUE;
    default:
      return FALSE;
  }
}

void Pump() {
  MSG msg;
  for (int i = 0; i < 20; ++i) {
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
    Sleep(10);
  }
}

int IdOf(HWND window) { return window != nullptr ? GetDlgCtrlID(window) : 0; }

}  // namespace

int main() {
  std::vector<WORD> t = {LOWORD(WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE | DS_SETFONT),
                         HIWORD(WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE | DS_SETFONT),
                         0,
                         0,
                         2,
                         10,
                         10,
                         150,
                         60,
                         0,
                         0};
  for (const wchar_t* c = L"Probe"; *c != 0; ++c) t.push_back(static_cast<WORD>(*c));
  t.push_back(0);
  t.push_back(9);
  for (const wchar_t* c = L"MS Shell Dlg"; *c != 0; ++c) t.push_back(static_cast<WORD>(*c));
  t.push_back(0);
  Item(t, WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, 5, 5, 60, 12, kEdit,
       0x0081, L"12345");
  Item(t, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 5, 25, 50, 14, kButton, 0x0080,
       L"Go");
  HWND dialog = CreateDialogIndirectParamW(nullptr, reinterpret_cast<LPCDLGTEMPLATEW>(t.data()),
                                           nullptr, Proc, 0);
  HWND edit = GetDlgItem(dialog, kEdit);
  HWND button = GetDlgItem(dialog, kButton);
  Pump();
  SetFocus(edit);
  SendMessageW(edit, EM_SETSEL, 1, 1);
  Pump();
  std::printf("start: focus %d\n", IdOf(GetFocus()));

  HWND other = CreateWindowExW(0, L"STATIC", L"other", WS_POPUP | WS_VISIBLE | WS_CAPTION, 300, 300,
                               100, 50, nullptr, nullptr, nullptr, nullptr);
  SetActiveWindow(other);
  Pump();
  std::printf("deactivated: active is the dialog %d, focus %d\n", GetActiveWindow() == dialog,
              IdOf(GetFocus()));
  SetActiveWindow(dialog);
  Pump();
  DWORD start = 0;
  DWORD end = 0;
  SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  std::printf("activated again: focus %d, selection %lu-%lu\n", IdOf(GetFocus()), start, end);

  ShowWindow(dialog, SW_MINIMIZE);
  Pump();
  std::printf("minimised: iconic %d, focus %d, active is the dialog %d\n", IsIconic(dialog),
              IdOf(GetFocus()), GetActiveWindow() == dialog);
  ShowWindow(dialog, SW_RESTORE);
  Pump();
  std::printf("restored: focus %d\n", IdOf(GetFocus()));

  SetFocus(button);
  Pump();
  g_menus = g_context_menus = 0;
  SendMessageW(dialog, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(dialog), -1);
  Pump();
  std::printf("WM_CONTEXTMENU (-1) to the dialog: menu loops %d\n", g_menus);
  for (const WORD key : {static_cast<WORD>(VK_APPS), static_cast<WORD>(VK_F10)}) {
    g_menus = g_context_menus = 0;
    const bool shift = key == VK_F10;
    // As the keys come: down, then up, through the dialog's message handling.
    BYTE state[256] = {};
    GetKeyboardState(state);
    if (shift) state[VK_SHIFT] = 0x80;
    SetKeyboardState(state);
    for (const UINT message : {static_cast<UINT>(shift ? WM_SYSKEYDOWN : WM_KEYDOWN),
                               static_cast<UINT>(shift ? WM_SYSKEYUP : WM_KEYUP)}) {
      MSG msg = {
          button,
          message,
          key,
          message == WM_KEYUP || message == WM_SYSKEYUP ? static_cast<LPARAM>(0xC0000001) : 1,
          0,
          {0, 0}};
      if (!IsDialogMessageW(dialog, &msg)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
      }
    }
    state[VK_SHIFT] = 0;
    SetKeyboardState(state);
    Pump();
    std::printf("%s on the button: WM_CONTEXTMENU to the dialog %d, menu loops %d\n",
                shift ? "Shift+F10" : "VK_APPS", g_context_menus, g_menus);
  }
  DestroyWindow(other);
  DestroyWindow(dialog);
  return 0;
}
