// A Win32 program that shows how the platform's drop-down combo box
// (CBS_DROPDOWN) behaves in a dialog: it opens a dialog with one such combo
// box (the MByte list's items), an edit and a default OK button, plays the
// steps given on its command line as real input, and prints each
// notification and the combo box's state after each step (built with
// mingw-w64, run under Wine).
//
//   combo_probe [audio] <step>...
//
// Steps: text=<t> (the program sets the field), focus, show (CB_SHOWDROPDOWN
// TRUE), key=<name> (down up pgdn pgup home end return escape f4 altup
// altdown tab), type=<c> (one character), hover=<n> / click=<n> (the mouse
// on list item n), click=button (the list's button), click=dialog (on the
// dialog's background), wait.
//
// Output lines:
//   notify <code> text=<field> cursel=<CB_GETCURSEL> dropped=<0|1> list=<LB_GETCURSEL>
//   command <id>                       (WM_COMMAND of a button or IDOK/IDCANCEL)
//   after <step> text=... cursel=... dropped=... list=... focus=<combo|edit|other>
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int kCombo = 100;
constexpr int kEdit = 101;
// The MByte list's items, or with a first argument "audio" the audio list's.
const std::vector<const char*> kSizeItems = {"8400", "4700", "2800", "700", "650"};
const std::vector<const char*> kAudioItems = {"3072", "1536", "448", "320", "256",
                                              "224",  "192",  "160", "128"};
// Selected in main before the template is built and the dialog created. Both Template, for the
// combo box's height, and WM_INITDIALOG, for its items, read this pointer.
const std::vector<const char*>* g_items = &kSizeItems;

// Set in WM_INITDIALOG, which runs inside the creation call, so the handle is there before main
// starts the timer.
HWND g_dialog = nullptr;
std::vector<std::string> g_steps;
std::size_t g_next = 0;
// True from the moment a step has run until the next tick prints the state it led to.
bool g_pending_report = false;
std::string g_last_step;

HWND Combo() { return GetDlgItem(g_dialog, kCombo); }

// The open list is a popup window of its own and no child of the dialog, so GetDlgItem can't find
// it. cbSize has to be filled in or GetComboBoxInfo fails, which leaves the zeroed handle null.
HWND ListOf(HWND combo) {
  COMBOBOXINFO info{};
  info.cbSize = sizeof info;
  GetComboBoxInfo(combo, &info);
  return info.hwndList;
}

// The edit window inside the combo box, which holds the keyboard focus when the combo box is in
// use.
HWND FieldOf(HWND combo) {
  COMBOBOXINFO info{};
  info.cbSize = sizeof info;
  GetComboBoxInfo(combo, &info);
  return info.hwndItem;
}

// Asks the combo box and its list separately for the selection, so that a difference between the
// two shows. Either is -1 when nothing is selected. Text beyond 63 characters is cut.
std::string State() {
  HWND combo = Combo();
  char text[64] = {};
  GetWindowTextA(combo, text, sizeof text);
  const auto cursel = static_cast<int>(SendMessageA(combo, CB_GETCURSEL, 0, 0));
  const auto dropped = static_cast<int>(SendMessageA(combo, CB_GETDROPPEDSTATE, 0, 0));
  const auto list = static_cast<int>(SendMessageA(ListOf(combo), LB_GETCURSEL, 0, 0));
  char line[200];
  std::snprintf(line, sizeof line, "text=%s cursel=%d dropped=%d list=%d", text, cursel, dropped,
                list);
  return line;
}

const char* FocusName() {
  HWND focus = GetFocus();
  // A drop-down combo box passes the focus on to its inner field, so either handle counts as the
  // combo box.
  if (focus == Combo() || focus == FieldOf(Combo())) {
    return "combo";
  }
  if (focus == GetDlgItem(g_dialog, kEdit)) {
    return "edit";
  }
  if (focus == GetDlgItem(g_dialog, IDOK)) {
    return "ok";
  }
  return "other";
}

const char* CodeName(int code) {
  switch (code) {
    case CBN_SELCHANGE:
      return "CBN_SELCHANGE";
    case CBN_DBLCLK:
      return "CBN_DBLCLK";
    case CBN_SETFOCUS:
      return "CBN_SETFOCUS";
    case CBN_KILLFOCUS:
      return "CBN_KILLFOCUS";
    case CBN_EDITCHANGE:
      return "CBN_EDITCHANGE";
    case CBN_EDITUPDATE:
      return "CBN_EDITUPDATE";
    case CBN_DROPDOWN:
      return "CBN_DROPDOWN";
    case CBN_CLOSEUP:
      return "CBN_CLOSEUP";
    case CBN_SELENDOK:
      return "CBN_SELENDOK";
    case CBN_SELENDCANCEL:
      return "CBN_SELENDCANCEL";
    default:
      return "?";
  }
}

// Queues the whole stroke in one SendInput call, so no other input gets between its events. With
// `alt` the order is Alt down, key down, key up, Alt up. The effect comes only once the message
// loop fetches the input, after this returns.
void Key(WORD vk, bool alt) {
  std::vector<INPUT> inputs;
  auto add = [&](WORD key, bool up) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = key;
    input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    inputs.push_back(input);
  };
  if (alt) {
    add(VK_MENU, false);
  }
  add(vk, false);
  add(vk, true);
  if (alt) {
    add(VK_MENU, true);
  }
  SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

void Mouse(POINT screen, bool click) {
  const int width = GetSystemMetrics(SM_CXSCREEN);
  const int height = GetSystemMetrics(SM_CYSCREEN);
  INPUT inputs[3] = {};
  for (INPUT& input : inputs) {
    input.type = INPUT_MOUSE;
    // Absolute mouse coordinates run from 0 to 65535 across the primary screen, whatever its
    // resolution. On a screen 1024 wide, x = 512 gives 512 * 65535 / 1023 = 32799, and the last
    // pixel, 1023, gives 65535.
    input.mi.dx = screen.x * 65535 / (width - 1);
    input.mi.dy = screen.y * 65535 / (height - 1);
  }
  inputs[0].mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
  inputs[1].mi.dwFlags = MOUSEEVENTF_LEFTDOWN | MOUSEEVENTF_ABSOLUTE;
  inputs[2].mi.dwFlags = MOUSEEVENTF_LEFTUP | MOUSEEVENTF_ABSOLUTE;
  // The move comes first in the array, so a hover sends that one event and a click all three.
  SendInput(click ? 3 : 1, inputs, sizeof(INPUT));
}

// LB_GETITEMRECT answers in the list's client coordinates, hence the conversion through the list
// and not the dialog.
POINT ItemCentre(int index) {
  HWND list = ListOf(Combo());
  RECT rect{};
  SendMessageA(list, LB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&rect));
  POINT point{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
  ClientToScreen(list, &point);
  return point;
}

void RunStep(const std::string& step) {
  // Splits at the first '=': "key=down" gives "key" and "down". Without one, the whole step is the
  // name and the argument is empty. "wait" matches no branch below, so it does nothing but let a
  // tick pass.
  const std::size_t eq = step.find('=');
  const std::string name = step.substr(0, eq);
  const std::string arg = eq == std::string::npos ? std::string() : step.substr(eq + 1);
  HWND combo = Combo();
  if (name == "text") {
    SetWindowTextA(combo, arg.c_str());
  } else if (name == "focus") {
    SetFocus(combo);
  } else if (name == "show") {
    SendMessageA(combo, CB_SHOWDROPDOWN, TRUE, 0);
  } else if (name == "type") {
    INPUT input[2] = {};
    for (int i = 0; i < 2; ++i) {
      // KEYEVENTF_UNICODE carries the character itself in wScan, independent of the keyboard
      // layout. TranslateMessage then turns it into a WM_CHAR.
      input[i].type = INPUT_KEYBOARD;
      input[i].ki.wScan = static_cast<WORD>(arg[0]);
      input[i].ki.dwFlags = KEYEVENTF_UNICODE | (i == 1 ? KEYEVENTF_KEYUP : 0);
    }
    SendInput(2, input, sizeof(INPUT));
  } else if (name == "key") {
    struct {
      const char* name;
      WORD vk;
      bool alt;
    } const keys[] = {
        {"down", VK_DOWN, false},     {"up", VK_UP, false},         {"pgdn", VK_NEXT, false},
        {"pgup", VK_PRIOR, false},    {"home", VK_HOME, false},     {"end", VK_END, false},
        {"return", VK_RETURN, false}, {"escape", VK_ESCAPE, false}, {"f4", VK_F4, false},
        {"altup", VK_UP, true},       {"altdown", VK_DOWN, true},   {"tab", VK_TAB, false}};
    for (const auto& key : keys) {
      if (arg == key.name) {
        Key(key.vk, key.alt);
      }
    }
  } else if (name == "hover" || name == "click") {
    if (arg == "button") {
      COMBOBOXINFO info{};
      info.cbSize = sizeof info;
      GetComboBoxInfo(combo, &info);
      // rcButton is relative to the combo box's client area, so the combo box does the conversion.
      POINT point{(info.rcButton.left + info.rcButton.right) / 2,
                  (info.rcButton.top + info.rcButton.bottom) / 2};
      ClientToScreen(combo, &point);
      Mouse(point, name == "click");
    } else if (arg == "dialog") {
      RECT rect{};
      GetClientRect(g_dialog, &rect);
      // Near the bottom right corner, beyond the OK button, which ends 20 dialog units short of
      // the right edge.
      POINT point{rect.right - 10, rect.bottom - 10};
      ClientToScreen(g_dialog, &point);
      Mouse(point, true);
    } else {
      Mouse(ItemCentre(std::atoi(arg.c_str())), name == "click");
    }
  }
}

// Each tick reports the previous step before running the next, so the input a step queued has a
// full interval to take effect. With two steps, the first tick runs step one, the second reports
// it and runs step two, and the third reports that and quits.
void CALLBACK Tick(HWND /*window*/, UINT /*message*/, UINT_PTR /*id*/, DWORD /*time*/) {
  if (g_pending_report) {
    std::printf("after %s %s focus=%s\n", g_last_step.c_str(), State().c_str(), FocusName());
    std::fflush(stdout);
    g_pending_report = false;
  }
  if (g_next >= g_steps.size()) {
    PostQuitMessage(0);
    return;
  }
  g_last_step = g_steps[g_next++];
  RunStep(g_last_step);
  g_pending_report = true;
}

// Nothing here destroys the dialog: OK, Escape and the close box only print a line, and the run
// goes on until Tick posts the quit message.
INT_PTR CALLBACK DialogProc(HWND dialog, UINT message, WPARAM wparam, LPARAM /*lparam*/) {
  switch (message) {
    case WM_INITDIALOG:
      g_dialog = dialog;
      for (const char* item : *g_items) {
        SendDlgItemMessageA(dialog, kCombo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
      }
      return TRUE;
    case WM_COMMAND: {
      const int id = LOWORD(wparam);
      const int code = HIWORD(wparam);
      if (id == kCombo) {
        // The state is read while the combo box is still waiting for the notification to return,
        // so it shows what a program would see at that point, which may differ from the "after"
        // line.
        std::printf("notify %s %s\n", CodeName(code), State().c_str());
      } else if (id != kEdit) {
        std::printf("command %d\n", id);
      }
      std::fflush(stdout);
      return TRUE;
    }
    case WM_CLOSE:
      std::printf("close\n");
      return TRUE;
    default:
      return FALSE;
  }
}

// An in-memory dialog template: DS_SETFONT, the combo box, an edit, OK.
std::vector<WORD> Template() {
  // Builds a DLGTEMPLATE followed by its items, as consecutive 16-bit words. The order of the
  // pushes is the binary layout, so none can be moved or left out.
  std::vector<WORD> t;
  // Each item must start on a DWORD boundary, that is, at an even word index. The header here
  // takes 37 words, so one zero is added and the combo box starts at word 38.
  auto align = [&] {
    if (t.size() % 2 != 0) {
      t.push_back(0);
    }
  };
  auto dword = [&](DWORD value) {
    t.push_back(LOWORD(value));
    t.push_back(HIWORD(value));
  };
  auto text = [&](const wchar_t* s) {
    for (; *s != 0; ++s) {
      t.push_back(static_cast<WORD>(*s));
    }
    t.push_back(0);
  };
  auto control = [&](DWORD style, short x, short y, short cx, short cy, WORD id, WORD cls,
                     const wchar_t* caption) {
    align();
    dword(style | WS_CHILD | WS_VISIBLE);
    dword(0);
    t.push_back(static_cast<WORD>(x));
    t.push_back(static_cast<WORD>(y));
    t.push_back(static_cast<WORD>(cx));
    t.push_back(static_cast<WORD>(cy));
    t.push_back(id);
    // 0xFFFF announces that the next word is the number of a predefined window class and not the
    // start of a class name.
    t.push_back(0xFFFF);
    t.push_back(cls);
    text(caption);
    // No creation data follows.
    t.push_back(0);
  };
  dword(DS_MODALFRAME | DS_SETFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE);
  dword(0);
  // Must equal the number of control() calls below.
  t.push_back(3);  // controls
  t.push_back(10);
  t.push_back(10);
  t.push_back(160);
  t.push_back(120);
  t.push_back(0);  // menu
  t.push_back(0);  // class
  text(L"combo probe");
  // Point size and typeface are expected here only because the style has DS_SETFONT.
  t.push_back(9);
  text(L"MS Shell Dlg");
  // A drop-down combo box's height includes its open list, so the longer audio list needs the
  // larger value.
  control(CBS_DROPDOWN | WS_VSCROLL | WS_TABSTOP, 10, 10, 40, g_items == &kSizeItems ? 67 : 138,
          kCombo, 0x0085, L"");
  control(ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 90, 10, 40, 12, kEdit, 0x0081, L"");
  control(BS_DEFPUSHBUTTON | WS_TABSTOP, 90, 100, 50, 14, IDOK, 0x0080, L"OK");
  return t;
}

}  // namespace

int main(int argc, char** argv) {
  int first = 1;
  if (argc > 1 && std::strcmp(argv[1], "audio") == 0) {
    g_items = &kAudioItems;
    first = 2;
  }
  for (int i = first; i < argc; ++i) {
    g_steps.emplace_back(argv[i]);
  }
  const std::vector<WORD> tmpl = Template();
  HWND dialog = CreateDialogIndirectParamA(GetModuleHandleA(nullptr),
                                           reinterpret_cast<LPCDLGTEMPLATEA>(tmpl.data()), nullptr,
                                           DialogProc, 0);
  if (dialog == nullptr) {
    std::fprintf(stderr, "no dialog\n");
    return 1;
  }
  SetForegroundWindow(dialog);
  // With no window given, the timer belongs to the thread, and Tick is called by DispatchMessageA
  // in the loop below.
  SetTimer(nullptr, 0, 300, Tick);
  MSG msg;
  while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
    // Gives Tab, Return and Escape their dialog meaning. A message it has handled must not be
    // dispatched a second time.
    if (!IsDialogMessageA(dialog, &msg)) {
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
  }
  return 0;
}
