/*
 * Looks up a message by its enum value and fills its numbered places. One table holds both
 * translations side by side, and the enum value is used directly as the index into it, so a
 * compile-time check guards the order of the rows. The Japanese column is also copied into an
 * array of its own, so that callers can walk those texts without the table.
 */
#include "messages.h"

#include <array>
#include <cstddef>

namespace cli {

namespace {

struct Entry {
  Text text;
  std::string_view english;
  std::string_view japanese;
};

constexpr Entry kEntries[] = {
    {Text::kUnrecognizedOption, "unrecognized option {1}", "認識できないオプション {1} です"},
    {Text::kAmbiguousOption, "option {1} is ambiguous; possibilities:{2}",
     "オプション {1} は曖昧です。候補:{2}"},
    {Text::kNoArgumentAllowed, "option '{1}' doesn't allow an argument",
     "オプション '{1}' は引数を取りません"},
    {Text::kArgumentRequired, "option '{1}' requires an argument",
     "オプション '{1}' には引数が必要です"},
    {Text::kInvalidOption, "invalid option -- {1}", "無効なオプションです -- {1}"},
    {Text::kNotAValue, "option {1}: {2} is not {3}", "オプション {1}: {2} は{3}ではありません"},
    {Text::kGivenTwice, "option {1} given twice", "オプション {1} が2回指定されています"},
    {Text::kGivenTwiceWithValue, "option {1} given twice: {2}",
     "オプション {1} が2回指定されています: {2}"},
    {Text::kUnexpectedArgument, "unexpected argument {1}", "余分な引数 {1} があります"},
    {Text::kTryHelp, "Try 'vellumbrix-calc --help' for more information.",
     "詳しくは 'vellumbrix-calc --help' を実行してください。"},
    {Text::kExpectedKbps, "a 32-bit integer (kbps)", "32ビットの整数 (kbps)"},
    {Text::kExpectedTime, "seconds, H:MM:SS or M:SS", "秒数、H:MM:SS、M:SS のどれか"},
    {Text::kExpectedSize, "KByte, or MByte followed by MB",
     "KByte 数、または MB を付けた MByte 数"},
    {Text::kExpectedPercent, "a 32-bit integer (percent)", "32ビットの整数 (パーセント)"},
    {Text::kWarning, "warning: {1}", "警告: {1}"},
    {Text::kMultiplex,
     "video and audio together are {1}, beyond the DVD-Video multiplex limit of {2}",
     "映像と音声の合計 {1} が DVD-Video の多重化の上限 {2} を超えています"},
    {Text::kVideoLimit, "video is {1}, beyond the DVD-Video limit of {2}",
     "映像 {1} が DVD-Video の上限 {2} を超えています"},
    {Text::kVideoAtZero, "the video bitrate comes out at {1} bit/s: zero or negative",
     "映像のビットレートが {1} bit/s と、ゼロ以下になります"},
    {Text::kAudioAtZero, "the audio bitrate comes out at {1} bit/s: zero or negative",
     "音声のビットレートが {1} bit/s と、ゼロ以下になります"},
    {Text::kTimeAtZero, "the running time comes out at {1} s: zero or negative",
     "再生時間が {1} 秒と、ゼロ以下になります"},
    {Text::kSizeAtZero, "the size comes out at {1} bytes: zero or negative",
     "容量が {1} バイトと、ゼロ以下になります"},
    {Text::kBeyondTheDisc,
     "the size is {1} bytes ({2} MB), beyond the largest DVD of {3} bytes ({4} MB, dual layer)",
     "容量 {1} バイト ({2} MB) が最大の DVD の {3} バイト ({4} MB、2層) を超えています"},
    {Text::kWriteFailed, "write error: {1}", "書き込みエラー: {1}"},
};

// Built from the table during compilation, so the two cannot drift apart. The views point at
// string literals, which live as long as the program.
constexpr std::array<std::string_view, std::size(kEntries)> kJapanese = [] {
  std::array<std::string_view, std::size(kEntries)> texts{};
  for (std::size_t i = 0; i < std::size(kEntries); ++i) {
    texts[i] = kEntries[i].japanese;
  }
  return texts;
}();

// Each entry stands at the place of its text.
constexpr bool InOrder() {
  for (std::size_t i = 0; i < std::size(kEntries); ++i) {
    if (static_cast<std::size_t>(kEntries[i].text) != i) {
      return false;
    }
  }
  return true;
}
// Say indexes the table without searching, so a row out of place would print another message's
// text; this stops the build instead.
static_assert(InOrder());

}  // namespace

std::string Say(Language language, Text text, std::initializer_list<std::string_view> args) {
  const Entry& entry = kEntries[static_cast<std::size_t>(text)];
  const std::string_view pattern = language == Language::kJapanese ? entry.japanese : entry.english;
  std::string out;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    // The digit becomes a zero-based index: '{1}' gives 0, '{3}' gives 2. The length test keeps
    // both look-aheads inside the pattern. A character below '1' wraps to a huge unsigned number
    // and so fails the range test below, as a number beyond the arguments does; the brace is then
    // copied as it stands.
    const std::size_t place = i + 2 < pattern.size() && pattern[i] == '{' && pattern[i + 2] == '}'
                                  ? static_cast<std::size_t>(pattern[i + 1] - '1')
                                  : args.size();
    if (place < args.size()) {
      // An inserted argument is not scanned again, so a user's value containing '{2}' stays
      // literal. The 2 and the loop's own step together pass the three characters of the place.
      out += *(args.begin() + place);
      i += 2;
    } else {
      out += pattern[i];
    }
  }
  return out;
}

std::span<const std::string_view> JapaneseTexts() { return kJapanese; }

}  // namespace cli
