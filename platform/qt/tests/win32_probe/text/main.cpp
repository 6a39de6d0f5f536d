// Shows how the Windows dialog manager lays out static texts and places a
// dialog, for comparing the Qt view with it (run under Wine by run.sh, not a
// test): a dialog from an in-memory template in 9 point "ＭＳ Ｐゴシック"
// with static texts too wide for their rectangles, and where dialogs with
// and without DS_CENTER open beside an owner window. Prints what it finds;
// with an argument, stays open that many seconds for a screenshot.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// A DLGTEMPLATE with its items, built word by word.
class Template {
 public:
  // Writes the header in DLGTEMPLATE order: style, extended style, item count, x, y, cx, cy, menu,
  // class, caption. The point size and face name that follow are read by the dialog manager only
  // when the style has DS_SETFONT, so a caller must pass that bit. Sizes are in dialog units.
  Template(DWORD style, short cx, short cy, const wchar_t* caption) {
    Dword(style);
    Dword(0);  // extended style
    // An index rather than a pointer, because the vector moves its storage as it grows. The two
    // DWORDs before it take four words, so this is 4.
    count_at_ = words_.size();
    Word(0);  // items, filled in by Item()
    // This word and the next are x and y. Both stay 0, so any other position a dialog opens at was
    // chosen by the dialog manager.
    Word(0);
    Word(0);
    Word(static_cast<WORD>(cx));
    Word(static_cast<WORD>(cy));
    Word(0);  // no menu
    Word(0);  // the standard class
    String(caption);
    Word(9);
    String(L"\xFF2D\xFF33 \xFF30\x30B4\x30B7\x30C3\x30AF");  // ＭＳ Ｐゴシック
  }

  // Appends one DLGITEMTEMPLATE, which has to begin on a DWORD boundary. With the caption "box"
  // the header ends after 25 words (11 fixed, 4 for the caption, 1 for the size, 9 for the face
  // name), so one padding word goes in before the first item.
  void Item(DWORD style, short x, short y, short cx, short cy, WORD id, WORD atom,
            const wchar_t* text) {
    if (words_.size() % 2 != 0) {
      Word(0);  // DWORD alignment
    }
    Dword(style | WS_CHILD | WS_VISIBLE);
    Dword(0);
    Word(static_cast<WORD>(x));
    Word(static_cast<WORD>(y));
    Word(static_cast<WORD>(cx));
    Word(static_cast<WORD>(cy));
    Word(id);
    // 0xFFFF says that the next word is a predefined class atom and not the start of a class name.
    Word(0xFFFF);
    Word(atom);
    String(text);
    Word(0);  // no creation data
    ++words_[count_at_];
  }

  // The pointer is into the vector, so take it after the last Item() call and use it while the
  // Template lives.
  [[nodiscard]] const DLGTEMPLATE* Data() const {
    return reinterpret_cast<const DLGTEMPLATE*>(words_.data());
  }

 private:
  void Word(WORD w) { words_.push_back(w); }
  void Dword(DWORD d) {
    Word(LOWORD(d));
    Word(HIWORD(d));
  }
  // wchar_t has 16 bits on Windows, so each unit fills one word. An empty string still writes its
  // terminator, which the format needs.
  void String(const wchar_t* s) {
    for (; *s != 0; ++s) {
      Word(static_cast<WORD>(*s));
    }
    Word(0);
  }

  std::vector<WORD> words_;
  std::size_t count_at_ = 0;
};

constexpr WORD kButton = 0x0080;
constexpr WORD kStatic = 0x0082;

// One static control: the rectangle is in dialog units, and the text is used twice, for the
// template and for measuring.
struct Text {
  WORD id;
  DWORD style;
  short x, y, cx, cy;
  const wchar_t* text;
};

const Text kTexts[] = {
    {101, SS_LEFT, 46, 10, 43, 8,
     L"23\x6642\x9593"
     L"59\x5206"
     L"59\x79D2"},  // 23時間59分59秒
    {102, SS_LEFTNOWORDWRAP, 46, 22, 43, 8,
     L"23\x6642\x9593"
     L"59\x5206"
     L"59\x79D2"},
    {103, SS_LEFT, 46, 34, 43, 8, L"-23\x6642\x9593-59\x5206-59\x79D2"},
    {104, SS_LEFT, 39, 46, 86, 8, L"Copyright (C) 2026 Vellumbrix developers"},
    {105, SS_LEFT, 103, 58, 42, 8, L"1K=1000(Size)"},
    {106, SS_LEFT | SS_NOPREFIX, 103, 70, 15, 8, L"Kbps"},
};

void Print(const char* label, const RECT& r) {
  std::printf("%s: %ld,%ld %ldx%ld\n", label, r.left, r.top, r.right - r.left, r.bottom - r.top);
}

// TRUE for WM_INITDIALOG lets the dialog manager set the default focus; FALSE for the rest leaves
// them to its default handling.
INT_PTR CALLBACK Proc(HWND, UINT message, WPARAM, LPARAM) {
  return message == WM_INITDIALOG ? TRUE : FALSE;
}

// Serves this thread's windows for about the given time. The short sleep keeps the wait from using
// a whole processor, and may make it end some 10 ms late.
void Pump(DWORD milliseconds) {
  const DWORD until = GetTickCount() + milliseconds;
  MSG msg;
  while (GetTickCount() < until) {
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
    Sleep(10);
  }
}

void ProbeTexts(int seconds) {
  Template t(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | WS_VISIBLE, 183, 90,
             L"texts");
  for (const Text& text : kTexts) {
    t.Item(text.style, text.x, text.y, text.cx, text.cy, text.id, kStatic, text.text);
  }
  t.Item(BS_PUSHBUTTON, 31, 10, 10, 27, 1, kButton, L"C");
  HWND dialog = CreateDialogIndirectParamW(GetModuleHandleW(nullptr), t.Data(), nullptr, Proc, 0);
  if (dialog == nullptr) {
    std::printf("no dialog: %lu\n", GetLastError());
    return;
  }
  // Four horizontal and eight vertical dialog units make up one base unit each way, so the mapped
  // rectangle gives the base units directly in pixels.
  RECT units{0, 0, 4, 8};
  MapDialogRect(dialog, &units);
  HDC dc = GetDC(dialog);
  auto* font = reinterpret_cast<HFONT>(SendMessageW(dialog, WM_GETFONT, 0, 0));
  // A fresh DC has the system font selected. Without this the face, the metrics and all the
  // extents below would describe another font than the one the dialog draws with.
  SelectObject(dc, font);
  wchar_t face[LF_FACESIZE] = {};
  GetTextFaceW(dc, LF_FACESIZE, face);
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  std::printf("font face in use: ");
  for (const wchar_t* c = face; *c != 0; ++c) {
    // Units outside ASCII are printed as code points, such as U+FF2D, so that the output does not
    // depend on the console's encoding.
    std::printf(*c < 128 ? "%c" : "U+%04X ", static_cast<unsigned>(*c));
  }
  std::printf("\nbase units (MapDialogRect of 4x8): %ldx%ld; line height %ld\n", units.right,
              units.bottom, metrics.tmHeight);
  for (const Text& text : kTexts) {
    HWND control = GetDlgItem(dialog, text.id);
    RECT window{};
    GetWindowRect(control, &window);
    const int width = window.right - window.left;
    SIZE whole{};
    GetTextExtentPoint32W(dc, text.text, static_cast<int>(std::wcslen(text.text)), &whole);
    // What the static's own drawing asks of DrawText: SS_LEFT word-breaks.
    RECT wrapped{0, 0, width, 0};
    // DT_CALCRECT draws nothing: it keeps the given width as the limit for wrapping and stores the
    // size needed. None of the texts contains '&', so prefix handling does not affect the result.
    DrawTextW(dc, text.text, -1, &wrapped,
              DT_CALCRECT | DT_LEFT | DT_EXPANDTABS |
                  ((text.style & SS_TYPEMASK) == SS_LEFT ? DT_WORDBREAK : DT_SINGLELINE));
    // The characters on its first line: the longest prefix that DrawText
    // keeps on one line in the control's width.
    const int length = static_cast<int>(std::wcslen(text.text));
    int first_line = 0;
    // Lengthens the prefix one unit at a time until its height exceeds one line. If no prefix
    // wraps, the loop runs out and first_line equals the whole length.
    for (int n = 1; n <= length; ++n) {
      RECT r{0, 0, width, 0};
      DrawTextW(dc, text.text, n, &r, DT_CALCRECT | DT_LEFT | DT_WORDBREAK);
      if (r.bottom > metrics.tmHeight) {
        break;
      }
      first_line = n;
    }
    std::printf(
        "static %u (%s): window %dx%ld px, text %ldx%ld on one line; "
        "laid out %ldx%ld (%ld line(s)), first line %d of %d characters; "
        "shown: what fits the window, the rest clipped by it\n",
        text.id, (text.style & SS_TYPEMASK) == SS_LEFT ? "SS_LEFT" : "SS_LEFTNOWORDWRAP", width,
        window.bottom - window.top, whole.cx, whole.cy, wrapped.right, wrapped.bottom,
        wrapped.bottom / metrics.tmHeight, first_line, length);
  }
  ReleaseDC(dialog, dc);
  if (seconds > 0) {
    Pump(static_cast<DWORD>(seconds) * 1000);
  }
  DestroyWindow(dialog);
}

LRESULT CALLBACK OwnerProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  return DefWindowProcW(window, message, wparam, lparam);
}

// Opens the same box twice, first without and then with DS_CENTER, and prints its centre beside
// those of the owner's frame and the work area, so that the output shows which one it was placed
// against. The boxes lack WS_VISIBLE, since only their rectangles matter.
void ProbePlacement() {
  WNDCLASSW cls{};
  cls.lpfnWndProc = OwnerProc;
  cls.hInstance = GetModuleHandleW(nullptr);
  cls.lpszClassName = L"ProbeOwner";
  RegisterClassW(&cls);
  HWND owner =
      CreateWindowW(L"ProbeOwner", L"owner", WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_VISIBLE,
                    200, 150, 330, 240, nullptr, nullptr, cls.hInstance, nullptr);
  // Lets the owner's pending messages be handled before its frame is measured.
  Pump(200);
  RECT frame{};
  GetWindowRect(owner, &frame);
  POINT client{0, 0};
  ClientToScreen(owner, &client);
  Print("owner frame (GetWindowRect, title bar included)", frame);
  std::printf("owner client origin: %ld,%ld\n", client.x, client.y);
  for (const DWORD centre : {DWORD{0}, DWORD{DS_CENTER}}) {
    Template t(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | centre, 222, 69,
               L"box");
    t.Item(BS_DEFPUSHBUTTON, 157, 28, 50, 14, IDOK, kButton, L"OK");
    HWND box = CreateDialogIndirectParamW(cls.hInstance, t.Data(), owner, Proc, 0);
    RECT r{};
    GetWindowRect(box, &r);
    Print(centre != 0 ? "box with DS_CENTER, template at 0,0" : "box without DS_CENTER, at 0,0", r);
    RECT work{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    // Centres are whole pixels, halved with integer division. An owner that keeps the requested
    // 200,150 and 330x240 spans 200 to 530 and 150 to 390, which gives 365,270.
    std::printf("  its centre %ld,%ld; the owner frame's %ld,%ld; the work area's %ld,%ld\n",
                (r.left + r.right) / 2, (r.top + r.bottom) / 2, (frame.left + frame.right) / 2,
                (frame.top + frame.bottom) / 2, (work.left + work.right) / 2,
                (work.top + work.bottom) / 2);
    DestroyWindow(box);
  }
  DestroyWindow(owner);
}

}  // namespace

int main(int argc, char** argv) {
  // atoi gives 0 for an argument that is not a number, and then the dialog closes at once, as with
  // no argument.
  const int seconds = argc > 1 ? std::atoi(argv[1]) : 0;
  ProbeTexts(seconds);
  ProbePlacement();
  return 0;
}
