// A Win32 program that shows how the platform's own edit control and
// drop-down combo box treat the user's editing: the word moves of
// Ctrl+Left/Right, the word a double click selects, the one-level undo, the
// change notifications of the clipboard messages, the enabling of the
// context menu, pasting into an ES_NUMBER edit, and the width limit of a
// combo box's field (built with mingw-w64, run under Wine with a display).
// It prints one line per fact; the edit model's rules are built from them.
//
//   WINEPREFIX=<prefix> xvfb-run -a wine edit_probe.exe
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

int g_changes = 0;         // EN_CHANGE / CBN_EDITCHANGE seen by the parent
HWND g_menu_of = nullptr;  // the edit whose context menu is read
std::string g_menu;        // the menu's entries with their enabling

// The control's id is not looked at, so the two edits and the combo boxes all add to the one
// counter. A combo box's inner field reports to the combo box, which tells this window with
// CBN_EDITCHANGE; that is why both codes count. Callers zero g_changes before the step they want
// to measure.
LRESULT CALLBACK ParentProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_COMMAND && (HIWORD(wparam) == EN_CHANGE || HIWORD(wparam) == CBN_EDITCHANGE)) {
    ++g_changes;
  }
  return DefWindowProcA(window, message, wparam, lparam);
}

// Takes at most 511 characters, the last byte being the terminator; the zeroed buffer gives ""
// when nothing is copied.
std::string TextOf(HWND edit) {
  char buffer[512] = {};
  GetWindowTextA(edit, buffer, sizeof buffer);
  return buffer;
}

// Gives the text and the selection as one string, for example "abc" sel 1-3, or sel 3-3 for a bare
// caret at 3. The word-move loops in main cut this string at the first "sel", so the wording and
// the single space after it must stay as they are. The line buffer holds the longest text TextOf
// can return plus the numbers.
std::string State(HWND edit) {
  DWORD start = 0;
  DWORD end = 0;
  SendMessageA(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  char line[700];
  std::snprintf(line, sizeof line, "\"%s\" sel %lu-%lu", TextOf(edit).c_str(),
                static_cast<unsigned long>(start), static_cast<unsigned long>(end));
  return line;
}

// Null and "" set up different cases: null leaves the clipboard with no data at all, while ""
// stores a CF_TEXT block holding just the terminator. The paste and menu steps depend on that
// difference.
void SetClipboard(const char* text) {
  OpenClipboard(nullptr);
  EmptyClipboard();
  if (text != nullptr) {
    const std::size_t size = std::strlen(text) + 1;
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, size);
    std::memcpy(GlobalLock(memory), text, size);
    GlobalUnlock(memory);
    // The clipboard owns the memory once this call has taken it, so it is not freed here. It has
    // to be unlocked first.
    SetClipboardData(CF_TEXT, memory);
  }
  CloseClipboard();
}

// Returns "(none)" when there is no CF_TEXT, which keeps that case apart from an empty text. The
// characters are copied into the string before the unlock, and the handle stays the clipboard's,
// so it is not freed.
std::string Clipboard() {
  std::string text = "(none)";
  OpenClipboard(nullptr);
  if (HANDLE data = GetClipboardData(CF_TEXT)) {
    text = static_cast<const char*>(GlobalLock(data));
    GlobalUnlock(data);
  }
  CloseClipboard();
  return text;
}

// A sent key message does not change the key state that GetKeyState reports, so the modifiers are
// written into this thread's table by hand; 0x80 is the bit for a key held down. This reaches the
// controls because they were created on the same thread. Both modifiers are written on each call,
// so Keys(false, false) releases them.
void Keys(bool control, bool shift) {
  BYTE state[256] = {};
  GetKeyboardState(state);
  state[VK_CONTROL] = control ? 0x80 : 0;
  state[VK_SHIFT] = shift ? 0x80 : 0;
  SetKeyboardState(state);
}

// The messages go straight to the control without TranslateMessage, so no WM_CHAR follows from
// them. Whatever the control handles as a character, such as Backspace or ^C, has to be sent with
// Char instead. The modifiers are released at the end so that they do not leak into the next step.
void Key(HWND edit, UINT key, bool control = false, bool shift = false) {
  Keys(control, shift);
  SendMessageA(edit, WM_KEYDOWN, key, 1);
  SendMessageA(edit, WM_KEYUP, key, 0xC0000001);
  Keys(false, false);
}

// The cast to unsigned char keeps a character above 127 from being sign-extended into a huge
// WPARAM.
void Char(HWND edit, char c) { SendMessageA(edit, WM_CHAR, static_cast<unsigned char>(c), 1); }

// The order matters: setting the text can itself send EN_CHANGE, so the counter is zeroed last.
// Afterwards the undo buffer is empty and the caret is at 0.
void Reset(HWND edit, const char* text) {
  SetWindowTextA(edit, text);
  SendMessageA(edit, EM_EMPTYUNDOBUFFER, 0, 0);
  SendMessageA(edit, EM_SETSEL, 0, 0);
  g_changes = 0;
}

// Reads the open context menu, then closes it.
void CALLBACK ReadMenu(HWND, UINT, UINT_PTR timer, DWORD) {
  // A timer made by SetTimer repeats until killed; left running, it would fire again into a later
  // menu.
  KillTimer(nullptr, timer);
  HWND popup = FindWindowA("#32768", nullptr);
  HMENU menu =
      popup != nullptr ? reinterpret_cast<HMENU>(SendMessageA(popup, 0x01E1, 0, 0)) : nullptr;
  g_menu.clear();
  // The null test in the condition makes the loop do nothing when no popup was found; " (no menu)"
  // is filled in below.
  for (int i = 0; menu != nullptr && i < GetMenuItemCount(menu); ++i) {
    char text[128] = {};
    MENUITEMINFOA info = {};
    info.cbSize = sizeof info;
    info.fMask = MIIM_STATE | MIIM_STRING | MIIM_FTYPE | MIIM_ID;
    info.dwTypeData = text;
    // The call reads cch as the buffer size and writes the text's length back, so the structure is
    // built anew for each entry.
    info.cch = sizeof text;
    GetMenuItemInfoA(menu, static_cast<UINT>(i), TRUE, &info);
    if ((info.fType & MFT_SEPARATOR) != 0) {
      g_menu += " |";
    } else {
      g_menu += std::string(" ") + text + ((info.fState & MFS_GRAYED) != 0 ? "(off)" : "(on)");
    }
  }
  if (menu == nullptr) {
    g_menu = " (no menu)";
  }
  // Ends the menu's own message loop, which lets the SendMessageA waiting in ContextMenu return.
  EndMenu();
}

// Sending WM_CONTEXTMENU does not return while the menu is open, so the timer has to be set first:
// the menu's loop dispatches it, and ReadMenu fills g_menu and closes the menu. " (not opened)" in
// the output means that ReadMenu had not run by the time the send returned.
std::string ContextMenu(HWND edit) {
  g_menu = " (not opened)";
  SetTimer(nullptr, 0, 100, ReadMenu);
  RECT r;
  GetWindowRect(edit, &r);
  // WM_CONTEXTMENU carries screen coordinates, which is what GetWindowRect gives; the point lies 5
  // pixels inside the edit's corner.
  SendMessageA(edit, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(edit),
               MAKELPARAM(r.left + 5, r.top + 5));
  return g_menu;
}

void Pump() {
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    DispatchMessageA(&msg);
  }
}

// The position comes back packed into two 16-bit halves. The casts to short keep the sign, since a
// character scrolled out to the left has a negative x. The small offsets move the point off the
// character's top left corner and into it.
POINT PointOf(HWND edit, int index) {
  const LRESULT at = SendMessageA(edit, EM_POSFROMCHAR, static_cast<WPARAM>(index), 0);
  return {static_cast<short>(LOWORD(at)) + 1, static_cast<short>(HIWORD(at)) + 2};
}

// Follows the order in which Windows reports a double click: the second press arrives as
// WM_LBUTTONDBLCLK in place of another WM_LBUTTONDOWN.
void DoubleClick(HWND edit, int index) {
  const POINT p = PointOf(edit, index);
  const LPARAM at = MAKELPARAM(p.x, p.y);
  SendMessageA(edit, WM_LBUTTONDOWN, MK_LBUTTON, at);
  SendMessageA(edit, WM_LBUTTONUP, 0, at);
  SendMessageA(edit, WM_LBUTTONDBLCLK, MK_LBUTTON, at);
  SendMessageA(edit, WM_LBUTTONUP, 0, at);
}

}  // namespace

int main() {
  WNDCLASSA wc = {};
  wc.lpfnWndProc = ParentProc;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.lpszClassName = "probe_parent";
  RegisterClassA(&wc);
  HWND parent = CreateWindowA("probe_parent", "probe", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400,
                              300, nullptr, nullptr, wc.hInstance, nullptr);
  // For a child window the menu argument is the control's id, here 1. ES_AUTOHSCROLL lets the text
  // grow past the visible width; the number edit below is made without it.
  HWND edit = CreateWindowA("EDIT", "", WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, 10, 10,
                            360, 24, parent, reinterpret_cast<HMENU>(1), wc.hInstance, nullptr);
  HWND number = CreateWindowA("EDIT", "", WS_CHILD | WS_VISIBLE | WS_BORDER | ES_NUMBER, 10, 40,
                              100, 24, parent, reinterpret_cast<HMENU>(2), wc.hInstance, nullptr);
  SetFocus(edit);
  Pump();

  // Word moves.
  const char* words = "abc def  ghi.jkl-mno 12,34 (x)y";
  Reset(edit, words);
  std::printf("text \"%s\"\n", words);
  std::string stops;
  for (int i = 0; i < 14; ++i) {
    Key(edit, VK_RIGHT, true);
    // Adding 4 skips "sel" and the space, so a state ending in sel 4-4 adds " 4-4". It works
    // because the probe text itself does not contain "sel".
    stops += " " + State(edit).substr(State(edit).find("sel") + 4);
  }
  std::printf("ctrl+right:%s\n", stops.c_str());
  stops.clear();
  // 31 is the length of the probe text, so the leftward moves start from its end.
  SendMessageA(edit, EM_SETSEL, 31, 31);
  for (int i = 0; i < 14; ++i) {
    Key(edit, VK_LEFT, true);
    stops += " " + State(edit).substr(State(edit).find("sel") + 4);
  }
  std::printf("ctrl+left:%s\n", stops.c_str());
  // Position 5 lies inside "def" (4-7), so the moves start in the middle of a word. The selection
  // made here is carried into the two leftward moves that follow.
  SendMessageA(edit, EM_SETSEL, 5, 5);
  Key(edit, VK_RIGHT, true, true);
  std::printf("ctrl+shift+right from 5: %s\n", State(edit).c_str());
  Key(edit, VK_LEFT, true, true);
  Key(edit, VK_LEFT, true, true);
  std::printf("then ctrl+shift+left twice: %s\n", State(edit).c_str());
  Key(edit, 'A', true);
  std::printf("ctrl+a (keydown): %s\n", State(edit).c_str());
  SendMessageA(edit, EM_SETSEL, 3, 3);
  // 0x01 is the character Ctrl+A produces. Key sends no characters, so the key and the character
  // are tried apart, with the selection collapsed in between.
  Char(edit, 0x01);
  std::printf("ctrl+a (char 0x01): %s\n", State(edit).c_str());

  // Double click.
  for (int at : {0, 2, 3, 4, 7, 8, 9, 12, 13, 17, 21, 23, 27, 29, 30}) {
    // Clears the previous result, so a double click that selects nothing cannot show the last word
    // again.
    SendMessageA(edit, EM_SETSEL, 0, 0);
    DoubleClick(edit, at);
    std::printf("double click at %d: %s\n", at, State(edit).c_str());
  }

  // Undo.
  Reset(edit, "abc");
  std::printf("undo after settext: canundo %d\n",
              static_cast<int>(SendMessageA(edit, EM_CANUNDO, 0, 0)));
  // Goes around Reset on purpose: the undo buffer is not emptied afterwards, so the next line
  // shows what setting the text does to it.
  SetWindowTextA(edit, "abc");
  std::printf("canundo after a second settext: %d\n",
              static_cast<int>(SendMessageA(edit, EM_CANUNDO, 0, 0)));
  Reset(edit, "abc");
  SendMessageA(edit, EM_SETSEL, 3, 3);
  Char(edit, 'x');
  Char(edit, 'y');
  std::printf("typed xy: %s canundo %d changes %d\n", State(edit).c_str(),
              static_cast<int>(SendMessageA(edit, EM_CANUNDO, 0, 0)), g_changes);
  g_changes = 0;
  SendMessageA(edit, WM_UNDO, 0, 0);
  std::printf("undo: %s canundo %d changes %d\n", State(edit).c_str(),
              static_cast<int>(SendMessageA(edit, EM_CANUNDO, 0, 0)), g_changes);
  // There is no Reset between these undo steps; each starts from what the one before left, which
  // shows whether an undo can itself be undone.
  SendMessageA(edit, WM_UNDO, 0, 0);
  std::printf("undo again: %s\n", State(edit).c_str());
  SendMessageA(edit, WM_UNDO, 0, 0);
  Char(edit, 'z');
  std::printf("undo, typed z: %s\n", State(edit).c_str());
  SendMessageA(edit, WM_UNDO, 0, 0);
  std::printf("undo: %s\n", State(edit).c_str());
  Reset(edit, "abcdef");
  SendMessageA(edit, EM_SETSEL, 1, 3);
  Char(edit, 'X');
  // Replacing 1-3 of "abcdef" with X gives "aXdef", five characters long, so 5 is the end and Y is
  // appended there.
  SendMessageA(edit, EM_SETSEL, 5, 5);
  Char(edit, 'Y');
  std::printf("typed X over 1-3, Y at 5: %s\n", State(edit).c_str());
  SendMessageA(edit, WM_UNDO, 0, 0);
  std::printf("undo: %s\n", State(edit).c_str());
  Reset(edit, "abcdef");
  SendMessageA(edit, EM_SETSEL, 3, 3);
  Char(edit, 0x08);  // Backspace comes as a character
  Char(edit, 0x08);
  std::printf("two backspaces at 3: %s\n", State(edit).c_str());
  SendMessageA(edit, WM_UNDO, 0, 0);
  std::printf("undo: %s\n", State(edit).c_str());
  Reset(edit, "abcdef");
  SendMessageA(edit, EM_SETSEL, 2, 2);
  Key(edit, VK_DELETE);
  Key(edit, VK_DELETE);
  std::printf("two deletes at 2: %s\n", State(edit).c_str());
  SendMessageA(edit, WM_UNDO, 0, 0);
  std::printf("undo: %s\n", State(edit).c_str());
  Reset(edit, "abcdef");
  SendMessageA(edit, EM_SETSEL, 1, 1);
  Char(edit, 'X');
  SendMessageA(edit, EM_SETSEL, 2, 2);
  // The backspace at 2 removes the X just typed at 1, so the undo after it shows how an insertion
  // and its own deletion are remembered.
  Char(edit, 0x08);
  std::printf("typed X at 1, backspace: %s\n", State(edit).c_str());
  SendMessageA(edit, WM_UNDO, 0, 0);
  std::printf("undo: %s\n", State(edit).c_str());

  // The clipboard messages.
  Reset(edit, "hello world");
  SendMessageA(edit, EM_SETSEL, 0, 5);
  SendMessageA(edit, WM_COPY, 0, 0);
  std::printf("copy 0-5: %s clipboard \"%s\" changes %d canundo %d\n", State(edit).c_str(),
              Clipboard().c_str(), g_changes,
              static_cast<int>(SendMessageA(edit, EM_CANUNDO, 0, 0)));
  SendMessageA(edit, EM_SETSEL, 6, 11);
  SendMessageA(edit, WM_CUT, 0, 0);
  std::printf("cut 6-11: %s clipboard \"%s\" changes %d canundo %d\n", State(edit).c_str(),
              Clipboard().c_str(), g_changes,
              static_cast<int>(SendMessageA(edit, EM_CANUNDO, 0, 0)));
  SendMessageA(edit, WM_UNDO, 0, 0);
  std::printf("undo of cut: %s\n", State(edit).c_str());
  // The counter is not zeroed again until after the clear of 0-2, so the counts printed up to
  // there are running totals.
  g_changes = 0;
  SendMessageA(edit, EM_SETSEL, 3, 3);
  SendMessageA(edit, WM_CUT, 0, 0);
  std::printf("cut of nothing: %s clipboard \"%s\" changes %d\n", State(edit).c_str(),
              Clipboard().c_str(), g_changes);
  SendMessageA(edit, WM_CLEAR, 0, 0);
  std::printf("clear of nothing: changes %d\n", g_changes);
  SendMessageA(edit, EM_SETSEL, 0, 2);
  SendMessageA(edit, WM_CLEAR, 0, 0);
  std::printf("clear 0-2: %s changes %d\n", State(edit).c_str(), g_changes);
  g_changes = 0;
  SetClipboard("PASTE");
  SendMessageA(edit, EM_SETSEL, 1, 3);
  SendMessageA(edit, WM_PASTE, 0, 0);
  std::printf("paste over 1-3: %s changes %d\n", State(edit).c_str(), g_changes);
  SendMessageA(edit, WM_UNDO, 0, 0);
  std::printf("undo of paste: %s\n", State(edit).c_str());
  g_changes = 0;
  SetClipboard("");
  SendMessageA(edit, EM_SETSEL, 1, 3);
  SendMessageA(edit, WM_PASTE, 0, 0);
  std::printf("paste of empty text over 1-3: %s changes %d\n", State(edit).c_str(), g_changes);
  g_changes = 0;
  SetClipboard(nullptr);
  SendMessageA(edit, EM_SETSEL, 1, 3);
  SendMessageA(edit, WM_PASTE, 0, 0);
  std::printf("paste with no text over 1-3: %s changes %d\n", State(edit).c_str(), g_changes);
  g_changes = 0;
  SetClipboard("two\r\nlines");
  SendMessageA(edit, EM_SETSEL, 0, 0);
  SendMessageA(edit, WM_PASTE, 0, 0);
  std::printf("paste of two lines: %s changes %d\n", State(edit).c_str(), g_changes);
  g_changes = 0;
  Reset(edit, "abc");
  SendMessageA(edit, EM_SETSEL, 0, 3);
  SetWindowTextA(edit, "abc");
  std::printf("settext same text: changes %d\n", g_changes);

  // Keys for the clipboard.
  Reset(edit, "hello");
  // A known text is put there first, so a ^C without effect would show up as "Q".
  SetClipboard("Q");
  SendMessageA(edit, EM_SETSEL, 0, 2);
  Char(edit, 0x03);
  std::printf("char ^C: %s clipboard \"%s\"\n", State(edit).c_str(), Clipboard().c_str());
  SendMessageA(edit, EM_SETSEL, 0, 1);
  Char(edit, 0x18);
  std::printf("char ^X: %s clipboard \"%s\"\n", State(edit).c_str(), Clipboard().c_str());
  Char(edit, 0x16);
  std::printf("char ^V: %s\n", State(edit).c_str());
  Char(edit, 0x1A);
  std::printf("char ^Z: %s\n", State(edit).c_str());
  SendMessageA(edit, EM_SETSEL, 0, 1);
  Key(edit, VK_DELETE, false, true);
  std::printf("shift+delete 0-1: %s clipboard \"%s\"\n", State(edit).c_str(), Clipboard().c_str());
  SendMessageA(edit, EM_SETSEL, 0, 1);
  Key(edit, VK_INSERT, true, false);
  std::printf("ctrl+insert 0-1: clipboard \"%s\"\n", Clipboard().c_str());
  SendMessageA(edit, EM_SETSEL, 4, 4);
  Key(edit, VK_INSERT, false, true);
  std::printf("shift+insert at 4: %s\n", State(edit).c_str());

  // The context menu's enabling.
  SetClipboard("Q");
  Reset(edit, "");
  std::printf("menu empty, clipboard text:%s\n", ContextMenu(edit).c_str());
  Reset(edit, "abc");
  SendMessageA(edit, EM_SETSEL, 1, 1);
  std::printf("menu text, no selection:%s\n", ContextMenu(edit).c_str());
  SendMessageA(edit, EM_SETSEL, 1, 2);
  std::printf("menu text, part selected:%s\n", ContextMenu(edit).c_str());
  SendMessageA(edit, EM_SETSEL, 0, 3);
  std::printf("menu text, all selected:%s\n", ContextMenu(edit).c_str());
  SendMessageA(edit, EM_SETSEL, 3, 3);
  Char(edit, 'd');
  std::printf("menu after typing:%s\n", ContextMenu(edit).c_str());
  // Text, selection and undo state stay as they were for the menu before, so any difference comes
  // from the clipboard.
  SetClipboard(nullptr);
  std::printf("menu, clipboard empty:%s\n", ContextMenu(edit).c_str());
  SendMessageA(edit, EM_SETREADONLY, TRUE, 0);
  SendMessageA(edit, EM_SETSEL, 1, 2);
  std::printf("menu read-only, part selected:%s\n", ContextMenu(edit).c_str());
  SendMessageA(edit, EM_SETREADONLY, FALSE, 0);

  // ES_NUMBER.
  SetFocus(number);
  Reset(number, "");
  Char(number, '1');
  Char(number, 'a');
  Char(number, '-');
  std::printf("es_number typed 1 a -: %s changes %d\n", State(number).c_str(), g_changes);
  // The pasted text mixes a digit with other characters, which tells apart a control that filters,
  // refuses or accepts the whole of it.
  SetClipboard("x2-");
  SendMessageA(number, WM_PASTE, 0, 0);
  std::printf("es_number pasted x2-: %s\n", State(number).c_str());

  // A combo box's field with and without CBS_AUTOHSCROLL.
  for (DWORD autoscroll : {DWORD{0}, DWORD{CBS_AUTOHSCROLL}}) {
    HWND combo =
        CreateWindowA("COMBOBOX", "", WS_CHILD | WS_VISIBLE | CBS_DROPDOWN | autoscroll, 10, 80, 60,
                      200, parent, reinterpret_cast<HMENU>(3), wc.hInstance, nullptr);
    COMBOBOXINFO info = {};
    info.cbSize = sizeof info;
    GetComboBoxInfo(combo, &info);
    // The typed characters and the selection belong to the combo box's inner edit, so the messages
    // go to that window; its handle comes from GetComboBoxInfo, which needs cbSize set.
    HWND field = info.hwndItem;
    SetFocus(field);
    g_changes = 0;
    for (int i = 0; i < 20; ++i) {
      Char(field, '8');
    }
    std::printf("combo%s typed 20 eights: %s changes %d\n", autoscroll != 0 ? " autohscroll" : "",
                State(field).c_str(), g_changes);
    SetClipboard("1234567890123456789012345");
    // 0 to -1 selects the whole field, so the 25 digits replace the eights instead of joining
    // them.
    SendMessageA(field, EM_SETSEL, 0, -1);
    g_changes = 0;
    SendMessageA(field, WM_PASTE, 0, 0);
    std::printf("combo%s pasted 25 digits over all: %s changes %d\n",
                autoscroll != 0 ? " autohscroll" : "", State(field).c_str(), g_changes);
    // This goes to the combo box rather than its field, the way a program sets the text, to
    // compare with typing and pasting.
    SetWindowTextA(combo, "123456789012345678901234567890");
    std::printf("combo%s settext 30 digits: %s\n", autoscroll != 0 ? " autohscroll" : "",
                State(field).c_str());
    SendMessageA(field, EM_SETSEL, 0, 0);
    std::printf("combo%s context menu:%s\n", autoscroll != 0 ? " autohscroll" : "",
                ContextMenu(field).c_str());
    // The next round creates its combo box at the same place with the same id, so this one has to
    // go first.
    DestroyWindow(combo);
  }
  // Destroying the parent also destroys its children, the two edits.
  DestroyWindow(parent);
  return 0;
}
