// The edit control's editing rules: the selection replaced with the
// one-level undo, the clipboard messages, the word moves and the double
// click, the width limit, and the context menu.
#include "edit_control.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>

#include "model.h"
#include "platform/observer.h"
#include "text/cp932.h"

namespace platform::detail {

namespace {

// The context menu's texts, code page 932: 元に戻す(&U), 切り取り(&T),
// コピー(&C), 貼り付け(&P), 削除(&D), すべて選択(&A).
constexpr std::string_view kUndoText = "\x8c\xb3\x82\xc9\x96\xdf\x82\xb7(&U)";
constexpr std::string_view kCutText = "\x90\xd8\x82\xe8\x8e\xe6\x82\xe8(&T)";
constexpr std::string_view kCopyText = "\x83\x52\x83\x73\x81\x5b(&C)";
constexpr std::string_view kPasteText = "\x93\x5c\x82\xe8\x95\x74\x82\xaf(&P)";
constexpr std::string_view kDeleteText = "\x8d\xed\x8f\x9c(&D)";
constexpr std::string_view kSelectAllText = "\x82\xb7\x82\xd7\x82\xc4\x91\x49\x91\xf0(&A)";

// Positions and lengths in these rules are byte offsets into code page 932 text, held as int to
// match TextSelection; a two-byte character counts as 2.
int Length(std::string_view text) { return static_cast<int>(text.size()); }

// A selection may run backwards, with start above end, so range work goes through Low and High
// instead of reading the two fields directly.
int Low(TextSelection sel) { return std::min(sel.start, sel.end); }
int High(TextSelection sel) { return std::max(sel.start, sel.end); }

bool HasSelection(const Window* control) {
  return control->Selection().start != control->Selection().end;
}

// A blank between words: space, tab, or the ideographic space.
bool IsBlankAt(std::string_view text, std::size_t at) {
  if (text[at] == ' ' || text[at] == '\t') {
    return true;
  }
  // The ideographic space is the byte pair 0x81 0x40. The bounds test comes first so that a lone
  // lead byte at the end of the text is not read past.
  return at + 1 < text.size() && static_cast<unsigned char>(text[at]) == 0x81 &&
         static_cast<unsigned char>(text[at + 1]) == 0x40;
}

// The character starts of `text`, and the end.
std::vector<int> CharStarts(std::string_view text) {
  // Stepping by whole characters matters because a second byte can have the value of a lead byte;
  // a scan by single bytes could find a blank inside two other characters. Empty text gives just
  // {0}.
  std::vector<int> starts;
  for (std::size_t at = 0; at < text.size(); at += text::Cp932CharLength(text, at)) {
    starts.push_back(static_cast<int>(at));
  }
  starts.push_back(Length(text));
  return starts;
}

// Where words start: the first character, and every character that is no
// blank and follows a blank or a hyphen.
std::vector<int> WordStarts(std::string_view text) {
  // For "ab-cd  ef" the result is 0, 3 and 7: the hyphen stays with the word before it, and both
  // blanks belong to "cd". The starts come out in ascending order, which the word moves rely on.
  std::vector<int> starts;
  const std::vector<int> chars = CharStarts(text);
  // The last entry of chars is the end of the text, not a character, so the loop stops before it;
  // empty text therefore has no word starts.
  for (std::size_t n = 0; n + 1 < chars.size(); ++n) {
    const auto at = static_cast<std::size_t>(chars[n]);
    // The first character counts even when it is a blank, and taking it here also keeps chars[n -
    // 1] below in range.
    if (n == 0) {
      starts.push_back(0);
      continue;
    }
    const auto before = static_cast<std::size_t>(chars[n - 1]);
    if (!IsBlankAt(text, at) && (IsBlankAt(text, before) || text[before] == '-')) {
      starts.push_back(static_cast<int>(at));
    }
  }
  return starts;
}

void Select(HWND control, int start, int end) { Model::SetSelection(control, {start, end}); }

}  // namespace

WORD EditControl::ChangeCode(const Window* control) {
  return control->Kind() == WindowKind::kComboBox ? CBN_EDITCHANGE : EN_CHANGE;
}

bool EditControl::IsWritable(const Window* control) {
  // The read-only test applies to an edit alone; a window of another kind, such as a combo box,
  // counts as writable.
  return control->Kind() != WindowKind::kEdit || (control->Style() & ES_READONLY) == 0;
}

bool EditControl::LimitedToWidth(const Window* control) {
  if (control->Kind() == WindowKind::kEdit) {
    return (control->Style() & ES_AUTOHSCROLL) == 0;
  }
  return (control->Style() & CBS_AUTOHSCROLL) == 0;
}

// Builds the result without touching the control, so Paste can try a text for width before
// committing to it. The selection must lie within the text, since substr throws when its start is
// past the end.
std::string EditControl::Replaced(const Window* control, std::string_view text) {
  const TextSelection sel = control->Selection();
  const std::string& now = control->Text();
  std::string result = now.substr(0, static_cast<std::size_t>(Low(sel)));
  result += text;
  result += now.substr(static_cast<std::size_t>(High(sel)));
  return result;
}

bool EditControl::Takes(HWND control, std::string_view text) {
  return !LimitedToWidth(control) || GetDesktop().TextFits(control, text);
}

// The undo record follows the platform's edit control: a deletion next to
// the deletion before it (Backspace after Backspace, Delete after Delete)
// adds to it, an insertion where the record's insertion ends (typing on)
// adds to it; anything else starts a new record.
bool EditControl::Replace(HWND control, std::string_view text, bool by_user) {
  // The undo record is brought up to date before the text changes, because it needs the old text
  // and because observers are told during the change.
  const TextSelection sel = control->Selection();
  const int start = Low(sel);
  const int end = High(sel);
  if (start == end && text.empty()) {
    return false;
  }
  if (end > start) {
    const std::string deleted = control->text_.substr(static_cast<std::size_t>(start),
                                                      static_cast<std::size_t>(end - start));
    // A deletion can join the record only while that record is a pure deletion; once something has
    // been inserted, the next deletion starts afresh.
    const bool extends = control->undo_inserted_ == 0 && !control->undo_text_.empty();
    // Delete pressed twice in "abc" with the caret at 1 removes "b" and then "c", both at position
    // 1, so the later text goes on the end: "bc".
    if (extends && start == control->undo_position_) {
      control->undo_text_ += deleted;
    } else if (extends && end == control->undo_position_) {
      control->undo_text_.insert(0, deleted);
      control->undo_position_ = start;
    } else {
      control->undo_text_ = deleted;
      control->undo_position_ = start;
    }
    // Leaves the record positioned at start with nothing inserted, so replacement text joins the
    // same record below and one undo reverses both halves of the replacement.
    control->undo_inserted_ = 0;
  }
  if (!text.empty()) {
    // Typing "a" at 3 and "b" at 4 gives one record, as 4 is 3 plus the 1 byte inserted. An
    // insertion at the recorded position itself also keeps the inserted range in one piece.
    if (start == control->undo_position_ ||
        (control->undo_inserted_ > 0 &&
         start == control->undo_position_ + control->undo_inserted_)) {
      control->undo_inserted_ += Length(text);
    } else {
      control->undo_position_ = start;
      control->undo_inserted_ = Length(text);
      control->undo_text_.clear();
    }
  }
  if (by_user) {
    // UserEdit reads the control's selection itself, so the selection must still be the range
    // being replaced at this point.
    Model::UserEdit(control, text, false);
  } else {
    const int caret = start + Length(text);
    Model::SetTextAndSelection(control, Replaced(control, text), {caret, caret});
  }
  return true;
}

bool EditControl::Delete(HWND control, bool forward) {
  if (!HasSelection(control)) {
    const std::string& text = control->Text();
    const auto caret = static_cast<std::size_t>(control->Selection().end);
    if (forward) {
      if (caret >= text.size()) {
        return false;
      }
      // Takes the whole character after the caret, so that a two-byte character is never split.
      control->selection_ = {static_cast<int>(caret),
                             static_cast<int>(caret + text::Cp932CharLength(text, caret))};
    } else {
      if (caret == 0) {
        return false;
      }
      control->selection_ = {static_cast<int>(text::Cp932PreviousCharStart(text, caret)),
                             static_cast<int>(caret)};
    }
    // The range to delete, replaced at once: the observers see the result.
  }
  return Replace(control, {});
}

bool EditControl::Undo(HWND control, bool by_user) {
  if (!control->CanUndo()) {
    return false;
  }
  // The record is copied out and emptied before Replace runs, since Replace writes a new record
  // into the same fields. Say "b" in "abc" was replaced by "X": undo selects 1 to 2, puts "b" back
  // and leaves "X" recorded, which the next undo restores.
  const std::string restored = std::move(control->undo_text_);
  const int position = control->undo_position_;
  control->selection_ = {position, position + control->undo_inserted_};
  EmptyUndo(control);
  Replace(control, restored, by_user);
  // Replace has by now set undo_inserted_ to the length of the restored text, so this selects
  // exactly that text, or just places the caret when nothing was restored.
  Select(control, position, position + control->undo_inserted_);
  return true;
}

void EditControl::EmptyUndo(HWND control) {
  // The position may stay as it is: with no deleted text and no inserted length, the next change
  // makes a fresh record wherever it happens.
  control->undo_text_.clear();
  control->undo_inserted_ = 0;
}

bool EditControl::Copy(HWND control) {
  if (!HasSelection(control)) {
    return false;
  }
  const TextSelection sel = control->Selection();
  GetDesktop().SetClipboardText(control->Text().substr(
      static_cast<std::size_t>(Low(sel)), static_cast<std::size_t>(High(sel) - Low(sel))));
  return true;
}

bool EditControl::Cut(HWND control, bool by_user) {
  // Writability is tested first so that a refused cut leaves the clipboard as it was.
  if (!IsWritable(control) || !Copy(control)) {
    return false;
  }
  return Replace(control, {}, by_user);
}

bool EditControl::Clear(HWND control, bool by_user) {
  return IsWritable(control) && HasSelection(control) && Replace(control, {}, by_user);
}

bool EditControl::Paste(HWND control, bool by_user) {
  if (!IsWritable(control)) {
    return false;
  }
  const std::optional<std::string> clipboard = GetDesktop().ClipboardText();
  if (!clipboard) {
    return false;
  }
  // A single line takes the clipboard's first line.
  std::string text = clipboard->substr(0, clipboard->find_first_of("\r\n"));
  // Text after a null character is dropped; when there is none, find returns npos and the text
  // stays whole.
  text = text.substr(0, text.find('\0'));
  if (LimitedToWidth(control)) {
    bool cut = false;
    // The whole resulting text is measured, not just the pasted part, because the text around the
    // selection uses width too. Characters come off the end one at a time until it fits or none
    // are left.
    while (!text.empty() && !Takes(control, Replaced(control, text))) {
      text.erase(text::Cp932PreviousCharStart(text, text.size()));
      cut = true;
    }
    if (cut) {
      GetDesktop().Beep(MB_OK);
    }
  }
  return Replace(control, text, by_user);
}

void EditControl::SelectAll(HWND control) { Select(control, 0, Length(control->Text())); }

int EditControl::WordLeft(std::string_view text, int at) {
  int result = 0;
  for (const int start : WordStarts(text)) {
    // The starts ascend, so the last one below `at` wins. In "ab cd" the starts are 0 and 3: from
    // 4 the move goes to 3, from 3 to 0.
    if (start < at) {
      result = start;
    }
  }
  return result;
}

int EditControl::WordRight(std::string_view text, int at) {
  for (const int start : WordStarts(text)) {
    if (start > at) {
      return start;
    }
  }
  return Length(text);
}

TextSelection EditControl::WordAt(std::string_view text, int at) {
  int start = 0;
  for (const int word : WordStarts(text)) {
    // Equality counts here, unlike in WordLeft, so a click on a word's first character selects
    // that word. In "ab  cd" byte 1 gives 0 to 4, blanks included.
    if (word <= at) {
      start = word;
    }
  }
  return {start, WordRight(text, start)};
}

std::vector<MenuItem> EditControl::Menu(const Window* control) {
  const bool writable = IsWritable(control);
  const bool selection = HasSelection(control);
  const int length = Length(control->Text());
  const TextSelection sel = control->Selection();
  // Empty text counts as fully selected, so the select-all entry is grayed for it.
  const bool all = Low(sel) == 0 && High(sel) == length;
  const bool paste = writable && GetDesktop().ClipboardText().has_value();
  const auto entry = [](bool enabled, UINT id, std::string_view text) {
    // An entry that does not apply is grayed instead of left out, so the menu keeps the same
    // layout in every state.
    return MenuItem{enabled ? MF_STRING : (MF_STRING | MF_GRAYED), id, std::string(text)};
  };
  return {entry(writable && control->CanUndo(), EM_UNDO, kUndoText),
          {MF_SEPARATOR, 0, {}},
          entry(writable && selection, WM_CUT, kCutText),
          entry(selection, WM_COPY, kCopyText),
          entry(paste, WM_PASTE, kPasteText),
          entry(writable && selection, WM_CLEAR, kDeleteText),
          {MF_SEPARATOR, 0, {}},
          entry(!all, EM_SETSEL, kSelectAllText)};
}

}  // namespace platform::detail
