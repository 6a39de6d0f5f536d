/*
 * Builds the dialogs, list items, menu text and icon in memory, as data that the framework looks
 * up by identifier. Control turns one row of figures into a control template, and MainDialog and
 * AboutDialog collect such rows; IconFromXpm parses the included picture. CalculatorResources
 * gathers the results into one set on its first call and hands out that same set afterwards.
 * Identifiers tie the parts together: list items name their combo box, and the about box's icon
 * control names the icon. Japanese text is written as code page 932 bytes.
 */
#include "ui/resources.h"

#include <charconv>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ui/resource.h"
#include "ui/version.h"

namespace ui {

// The XPM declares its array static, as the format has it: internal linkage.
#include "main_icon.xpm"

namespace {

using platform::ControlKind;
using platform::ControlTemplate;
using platform::DialogTemplate;
using platform::DWORD;

// "ＭＳ Ｐゴシック"
constexpr std::string_view kFontFace = "\x82\x6c\x82\x72 \x82\x6f\x83\x53\x83\x56\x83\x62\x83\x4e";

constexpr DWORD kChild = platform::WS_CHILD | platform::WS_VISIBLE;
constexpr DWORD kEdit = kChild | platform::ES_LEFT | platform::ES_AUTOHSCROLL |
                        platform::WS_BORDER | platform::WS_TABSTOP;
// Without a sorting style the list keeps the order in which its items are added.
constexpr DWORD kCombo =
    kChild | platform::CBS_DROPDOWN | platform::WS_VSCROLL | platform::WS_TABSTOP;
constexpr DWORD kButton = kChild | platform::BS_PUSHBUTTON | platform::WS_TABSTOP;
constexpr DWORD kLabel = kChild | platform::SS_LEFT | platform::WS_GROUP;
constexpr DWORD kRight = platform::WS_EX_RIGHT;

// Position and size are in dialog units, which scale with the dialog's font, so a change of font
// also changes the layout's size on screen. The text is passed on as code page 932 bytes.
ControlTemplate Control(int id, ControlKind kind, std::string_view text, int x, int y, int cx,
                        int cy, DWORD style, DWORD ex_style = 0) {
  ControlTemplate c;
  c.id = id;
  c.kind = kind;
  c.text = text;
  c.x = x;
  c.y = y;
  c.cx = cx;
  c.cy = cy;
  c.style = style;
  c.ex_style = ex_style;
  return c;
}

DialogTemplate MainDialog() {
  constexpr auto kPush = ControlKind::kPushButton;
  constexpr auto kEditKind = ControlKind::kEdit;
  constexpr auto kComboKind = ControlKind::kComboBox;
  constexpr auto kStatic = ControlKind::kStaticText;
  // Shared by the labels that no code looks up. IDC_TIME_TEXT and IDC_PER_LABEL have identifiers
  // of their own because the window writes the first and enables or disables the second.
  constexpr int kNone = platform::IDC_STATIC;
  DialogTemplate d;
  d.id = IDD_MAIN;
  d.caption = "Vellumbrix for making DVD";
  // DS_SETFONT announces that the template carries a font, so it belongs with the font set below.
  d.style = platform::WS_POPUP | platform::WS_VISIBLE | platform::WS_CAPTION |
            platform::WS_SYSMENU | platform::DS_MODALFRAME | platform::DS_SETFONT;
  d.ex_style = platform::WS_EX_APPWINDOW;
  d.cx = 183;
  d.cy = 129;
  d.font = {9, std::string(kFontFace), 0, false, 1};
  // The order of the rows is also the tab order. A combo box's height includes its dropped list,
  // which is why the audio box may reach 87 + 138 = 225 in a dialog 129 units high. IDOK and
  // IDCANCEL are created without WS_VISIBLE: they exist but do not show, so their rectangles may
  // overlap each other and the check box.
  d.controls = {
      // 閉じる
      Control(platform::IDOK, kPush, "\x95\xc2\x82\xb6\x82\xe9", 114, 13, 50, 14,
              platform::WS_CHILD | platform::BS_DEFPUSHBUTTON),
      Control(IDC_CLEAR_SIZE, kPush, "C", 31, 10, 10, 27, kButton),
      Control(IDC_SIZE_KB, kEditKind, "", 44, 11, 34, 14, kEdit, kRight),
      Control(IDC_SIZE_MB, kComboKind, "", 44, 25, 34, 67, kCombo, kRight),
      Control(IDC_CLEAR_TIME, kPush, "C", 31, 43, 10, 36, kButton),
      Control(IDC_SECONDS, kEditKind, "", 44, 43, 34, 14, kEdit, kRight),
      Control(IDC_MINUTES, kEditKind, "", 44, 56, 34, 14, kEdit, kRight),
      Control(IDC_CLEAR_AUDIO, kPush, "C", 31, 86, 10, 14, kButton),
      Control(IDC_AUDIO, kComboKind, "", 44, 87, 34, 138, kCombo, kRight),
      Control(IDC_CLEAR_VIDEO, kPush, "C", 31, 107, 10, 14, kButton),
      Control(IDC_VIDEO, kEditKind, "", 44, 107, 34, 14, kEdit, kRight),
      // 計算
      Control(IDC_CALC, kPush, "\x8c\x76\x8e\x5a", 114, 105, 50, 14, kButton),
      // ｷｬﾝｾﾙ
      Control(platform::IDCANCEL, kPush, "\xb7\xac\xdd\xbe\xd9", 126, 7, 50, 14,
              kButton & ~platform::WS_VISIBLE),
      Control(kNone, kStatic, "Video", 9, 111, 20, 8, kLabel, kRight),
      Control(kNone, kStatic, "Kbps", 80, 111, 15, 8, kLabel),
      Control(kNone, kStatic, "Audio", 11, 90, 18, 8, kLabel, kRight),
      Control(kNone, kStatic, "Kbps", 80, 90, 15, 8, kLabel),
      Control(kNone, kStatic, "Time", 14, 57, 15, 8, kLabel, kRight),
      Control(kNone, kStatic, "\x95\x62", 80, 47, 8, 8, kLabel),  // 秒
      Control(kNone, kStatic, "Size", 16, 19, 13, 8, kLabel, kRight),
      Control(kNone, kStatic, "MByte", 80, 29, 20, 8, kLabel),
      Control(kNone, kStatic, "1K=1000(Size)", 103, 69, 42, 8, kLabel),
      Control(kNone, kStatic, "KByte", 80, 15, 19, 8, kLabel),
      Control(kNone, kStatic, "\x95\xaa\x91\xe4", 80, 60, 15, 8, kLabel),  // 分台
      Control(IDC_TIME_TEXT, kStatic, "\x8e\x9e\x95\xaa\x95\x62", 46, 72, 43, 8,
              kLabel),  // 時分秒
      // オーサリング後の容量増を見込む
      Control(IDC_HOSEI, ControlKind::kCheckBox,
              "\x83\x49\x81\x5b\x83\x54\x83\x8a\x83\x93\x83\x4f\x8c\xe3\x82\xcc\x97\x65\x97\xca"
              "\x91\x9d\x82\xf0\x8c\xa9\x8d\x9e\x82\xde",
              107, 23, 64, 18,
              kChild | platform::BS_AUTOCHECKBOX | platform::BS_MULTILINE | platform::WS_TABSTOP),
      Control(IDC_PER, kEditKind, "", 122, 42, 17, 14,
              kChild | platform::ES_RIGHT | platform::ES_NUMBER | platform::ES_AUTOHSCROLL |
                  platform::WS_BORDER | platform::WS_TABSTOP),
      Control(IDC_PER_LABEL, kStatic, "\x81\x93\x91\x9d", 141, 46, 15, 8,
              kChild | platform::SS_LEFT),  // ％増
      Control(kNone, kStatic, "1K=1024(Audio,Video)", 103, 80, 64, 8, kLabel),
  };
  return d;
}

DialogTemplate AboutDialog() {
  DialogTemplate d;
  d.id = IDD_ABOUT;
  // Vellumbrixのﾊﾞｰｼﾞｮﾝ情報
  d.caption = "Vellumbrix\x82\xcc\xca\xde\xb0\xbc\xde\xae\xdd\x8f\xee\x95\xf1";
  d.style = platform::WS_POPUP | platform::WS_CAPTION | platform::WS_SYSMENU |
            platform::DS_MODALFRAME | platform::DS_SETFONT;
  d.cx = 222;
  d.cy = 69;
  d.font = {9, std::string(kFontFace), 0, false, 1};
  constexpr int kNone = platform::IDC_STATIC;
  // SS_NOPREFIX makes an ampersand in the text appear as itself instead of underlining the next
  // letter.
  constexpr DWORD kNoPrefix = kLabel | platform::SS_NOPREFIX;
  ControlTemplate icon =
      Control(kNone, ControlKind::kStaticIcon, "", 11, 23, 20, 20, kChild | platform::SS_ICON);
  // The control has no text; this identifier selects its picture and must match the one under
  // which CalculatorResources adds the icon.
  icon.icon = IDI_MAIN;
  const std::string description = std::string(kComments) + " " + std::string(kVersion);
  d.controls = {
      icon,
      Control(kNone, ControlKind::kStaticText, kFileDescription, 39, 30, 105, 8, kNoPrefix),
      Control(kNone, ControlKind::kStaticText, kLegalCopyright, 39, 45, 86, 8, kLabel),
      Control(platform::IDOK, ControlKind::kPushButton, "OK", 157, 28, 50, 14,
              kChild | platform::BS_DEFPUSHBUTTON | platform::WS_TABSTOP | platform::WS_GROUP),
      Control(kNone, ControlKind::kStaticText, description, 39, 15, 99, 8, kNoPrefix),
  };
  return d;
}

// Each entry is a message for one combo box, applied in this order when the dialog is filled.
// Items must start with a number that ReadLenientInt can read; one that reads as 0 would be
// deselected by the window's selection handlers.
std::vector<platform::DialogInitEntry> MainDialogInit() {
  std::vector<platform::DialogInitEntry> entries;
  for (const char* item : {"8400", "4700", "2800", "700", "650"}) {
    entries.push_back({IDC_SIZE_MB, platform::CB_ADDSTRING, item});
  }
  for (const char* item : {"3072", "1536", "448", "320", "256", "224", "192", "160", "128"}) {
    entries.push_back({IDC_AUDIO, platform::CB_ADDSTRING, item});
  }
  return entries;
}

// Takes one number off the front of the view, so repeated calls read successive fields: "32 32 4
// 1" gives 32 and leaves " 32 4 1". Where no number follows the spaces, the result is 0 and the
// view stays at that place.
int ParseNumber(std::string_view& text) {
  while (!text.empty() && text.front() == ' ') {
    text.remove_prefix(1);
  }
  int value = 0;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  text.remove_prefix(static_cast<std::size_t>(result.ptr - text.data()));
  return value;
}

// An icon from XPM lines: "w h colours chars-per-pixel", then one
// "<key> c #RRGGBB" or "<key> c None" line per colour, then the rows.
platform::Icon IconFromXpm(platform::UINT id, std::span<const char* const> lines) {
  platform::Icon icon;
  icon.id = id;
  std::string_view header = lines[0];
  icon.width = ParseNumber(header);
  icon.height = ParseNumber(header);
  const int colours = ParseNumber(header);
  icon.chars_per_pixel = ParseNumber(header);
  const auto key_length = static_cast<std::size_t>(icon.chars_per_pixel);
  for (int i = 0; i < colours; ++i) {
    const std::string_view line = lines[static_cast<std::size_t>(i) + 1];
    // The key is cut by length, not at a space, because a space may itself be a key.
    const std::string_view key = line.substr(0, key_length);
    const std::string_view colour = line.substr(line.rfind(' ') + 1);
    // A colour of None keeps this 0, which is fully transparent. A hexadecimal one gets full
    // opacity added: #102030 becomes 0xFF102030. Parsing starts after the '#', which from_chars
    // would not accept.
    std::uint32_t argb = 0;
    if (colour.starts_with('#')) {
      std::from_chars(colour.data() + 1, colour.data() + colour.size(), argb, 16);
      argb |= 0xFF000000U;
    }
    icon.palette.emplace_back(std::string(key), argb);
  }
  for (int y = 0; y < icon.height; ++y) {
    icon.rows.emplace_back(
        lines[static_cast<std::size_t>(colours) + static_cast<std::size_t>(y) + 1]);
  }
  return icon;
}

}  // namespace

std::shared_ptr<const platform::Icon> MainIcon() {
  // Parsed on the first call only; later calls share the same icon.
  static const auto icon = std::make_shared<const platform::Icon>(
      IconFromXpm(IDI_MAIN, std::span<const char* const>(vellumbrix_icon_xpm)));
  return icon;
}

std::shared_ptr<const platform::ResourceSet> CalculatorResources() {
  static const std::shared_ptr<const platform::ResourceSet> resources = [] {
    auto set = std::make_shared<platform::ResourceSet>();
    set->AddDialog(MainDialog());
    // The list items go under the identifier of the dialog that owns the combo boxes, which is how
    // the two are matched.
    set->AddDialogInit(IDD_MAIN, MainDialogInit());
    set->AddDialog(AboutDialog());
    // Vellumbrix のﾊﾞｰｼﾞｮﾝ情報(&A)...
    set->AddString(IDS_ABOUT_MENU,
                   "Vellumbrix \x82\xcc\xca\xde\xb0\xbc\xde\xae\xdd\x8f\xee\x95\xf1(&A)...");
    set->AddIcon(*MainIcon());
    return set;
  }();
  return resources;
}

// Belongs before the first CMainDlg is constructed, since that constructor already loads IDI_MAIN.
void InstallCalculatorResources() { platform::InstallResources(CalculatorResources()); }

}  // namespace ui
