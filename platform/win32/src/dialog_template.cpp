/*
 * Lays a dialog template out as a run of 16-bit words: the header, the font if the style asks for
 * one, then the controls in order. The writer only appends, so the order of the calls is the
 * format itself, and a field added, dropped or moved shifts everything the platform reads after
 * it.
 */
#include "dialog_template.h"

#include <string>

#include "codepage_wide.h"
#include "platform/types.h"

namespace platform::detail {

namespace {

// The predefined window classes' ordinals.
constexpr std::uint16_t kButtonClass = 0x0080;
constexpr std::uint16_t kEditClass = 0x0081;
constexpr std::uint16_t kStaticClass = 0x0082;
constexpr std::uint16_t kComboBoxClass = 0x0085;

class Writer {
 public:
  void Word(std::uint16_t word) { words_.push_back(word); }
  // Low word first: 0x00010002 goes out as 0x0002, then 0x0001.
  void Dword(std::uint32_t dword) {
    Word(static_cast<std::uint16_t>(dword & 0xFFFFU));
    Word(static_cast<std::uint16_t>(dword >> 16U));
  }
  // Negative coordinates keep their two's complement bits, so -1 is written as 0xFFFF.
  void Short(int value) { Word(static_cast<std::uint16_t>(static_cast<std::int16_t>(value))); }
  // A NUL-terminated UTF-16 string of code page 932 text.
  void Text(const std::string& cp932) {
    for (const wchar_t unit : Cp932ToWide(cp932)) {
      Word(static_cast<std::uint16_t>(unit));
    }
    Word(0);
  }
  // The leading 0xFFFF tells the platform that a number follows where a string could stand.
  void Ordinal(std::uint16_t ordinal) {
    Word(0xFFFF);
    Word(ordinal);
  }
  void AlignDword() {
    if (words_.size() % 2 != 0) {
      Word(0);
    }
  }
  std::vector<std::uint16_t> Take() { return std::move(words_); }

 private:
  std::vector<std::uint16_t> words_;
};

std::uint16_t ClassOf(ControlKind kind) {
  switch (kind) {
    case ControlKind::kPushButton:
    case ControlKind::kCheckBox:
      return kButtonClass;
    case ControlKind::kEdit:
      return kEditClass;
    case ControlKind::kComboBox:
      return kComboBoxClass;
    case ControlKind::kStaticText:
    case ControlKind::kStaticIcon:
      return kStaticClass;
  }
  return kStaticClass;
}

}  // namespace

std::vector<std::uint16_t> BuildDialogTemplate(const DialogTemplate& tmpl) {
  Writer out;
  out.Word(1);       // dlgVer
  out.Word(0xFFFF);  // signature: extended
  out.Dword(0);      // helpID
  out.Dword(tmpl.ex_style);
  out.Dword(tmpl.style & ~WS_VISIBLE);
  out.Word(static_cast<std::uint16_t>(tmpl.controls.size()));
  out.Short(tmpl.x);
  out.Short(tmpl.y);
  out.Short(tmpl.cx);
  out.Short(tmpl.cy);
  out.Word(0);  // no menu
  out.Word(0);  // the standard dialog class
  out.Text(tmpl.caption);
  // The platform expects the font fields only when the style has DS_SETFONT; otherwise the
  // controls follow the caption directly.
  if ((tmpl.style & DS_SETFONT) != 0) {
    out.Word(static_cast<std::uint16_t>(tmpl.font.point_size));
    out.Word(static_cast<std::uint16_t>(tmpl.font.weight));
    const auto italic = static_cast<std::uint16_t>(tmpl.font.italic ? 1U : 0U);
    const auto charset = static_cast<std::uint16_t>(tmpl.font.charset & 0xFF);
    // Italic is the low byte and the character set the high byte: italic with character set 128
    // gives 0x8001.
    out.Word(static_cast<std::uint16_t>(italic | static_cast<std::uint16_t>(charset << 8U)));
    out.Text(tmpl.font.face);
  }
  for (const ControlTemplate& control : tmpl.controls) {
    // The texts before an item vary in length and can end on an odd word, so the padding goes in
    // front of each item.
    out.AlignDword();
    out.Dword(0);  // helpID
    out.Dword(control.ex_style);
    out.Dword(control.style);
    out.Short(control.x);
    out.Short(control.y);
    out.Short(control.cx);
    out.Short(control.cy);
    out.Dword(static_cast<std::uint32_t>(control.id));
    out.Ordinal(ClassOf(control.kind));
    // An icon control's title is the icon's resource number, not text.
    if (control.kind == ControlKind::kStaticIcon) {
      out.Ordinal(static_cast<std::uint16_t>(control.icon));
    } else {
      out.Text(control.text);
    }
    out.Word(0);  // no creation data
  }
  return out.Take();
}

}  // namespace platform::detail
