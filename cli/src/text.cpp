// Text between the encodings the command line meets: code page 932 from the
// form, UTF-8 inside, and the locale's character set at the edges.
#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <optional>

#include "cli/cli.h"
#include "messages.h"
#include "text/ascii.h"
#include "text/utf8.h"

namespace cli {

namespace {

constexpr std::string_view kReplacement = "\xef\xbf\xbd";  // U+FFFD

struct Converted {
  std::string text;
  bool exact = true;  // every character converted
};

// iconv from one character set to another. What does not convert becomes
// `replacement`: one for each byte, or for each UTF-8 sequence when the input
// is UTF-8; or, with `whole_or_nothing`, the conversion stops there, not
// exact. nullopt when iconv knows either set by no name.
std::optional<Converted> Convert(std::string_view text, const char* to, const char* from,
                                 std::string_view replacement, bool whole_or_nothing = false) {
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) {
    return std::nullopt;
  }
  const bool from_utf8 = IsUtf8(from);
  Converted out;
  char buffer[256];
  char* in = const_cast<char*>(text.data());
  std::size_t in_left = text.size();
  while (in_left > 0) {
    char* dst = buffer;
    std::size_t out_left = sizeof buffer;
    const std::size_t rc = iconv(cd, &in, &in_left, &dst, &out_left);
    out.text.append(buffer, static_cast<std::size_t>(dst - buffer));
    if (rc == static_cast<std::size_t>(-1) && errno != E2BIG && whole_or_nothing) {
      out.exact = false;
      break;
    }
    if (rc == static_cast<std::size_t>(-1) && errno != E2BIG) {
      // An invalid, cut or unconvertible sequence: replace it and go on.
      std::size_t skip = 1;
      if (from_utf8) {
        skip = text::Utf8MaximalSubpart(std::string_view(in, in_left));
      }
      out.text += replacement;
      out.exact = false;
      in += skip;
      in_left -= skip;
    } else if (rc != static_cast<std::size_t>(-1) && rc > 0) {
      out.exact = false;  // converted, but not reversibly
    }
  }
  char* dst = buffer;
  std::size_t out_left = sizeof buffer;
  iconv(cd, nullptr, nullptr, &dst, &out_left);  // back to the initial shift state
  out.text.append(buffer, static_cast<std::size_t>(dst - buffer));
  iconv_close(cd);
  return out;
}

}  // namespace

bool IsUtf8(std::string_view codeset) {
  auto same = [codeset](std::string_view name) {
    return std::ranges::equal(codeset, name,
                              [](char a, char b) { return text::FoldAscii(a) == b; });
  };
  return same("utf-8") || same("utf8");
}

std::string ValidUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  while (!text.empty()) {
    const std::size_t n = text::Utf8SequenceLength(text);
    if (n == 0) {
      out += kReplacement;
      text.remove_prefix(1);
    } else {
      out += text.substr(0, n);
      text.remove_prefix(n);
    }
  }
  return out;
}

std::string Utf8FromCp932(std::string_view text) {
  auto converted = Convert(text, "UTF-8", "CP932", kReplacement);
  return converted ? std::move(converted->text) : ValidUtf8(text);
}

std::string Utf8FromLocale(std::string_view text, std::string_view codeset) {
  if (!IsUtf8(codeset)) {
    auto converted = Convert(text, "UTF-8", std::string(codeset).c_str(), kReplacement);
    if (converted) {
      return std::move(converted->text);
    }
  }
  return ValidUtf8(text);
}

std::string LocaleFromUtf8(std::string_view text, std::string_view codeset) {
  if (IsUtf8(codeset)) {
    return std::string(text);
  }
  auto converted = Convert(text, std::string(codeset).c_str(), "UTF-8", "?");
  if (converted) {
    return std::move(converted->text);
  }
  // A character set iconv does not know: ASCII is the safest guess.
  std::string out;
  while (!text.empty()) {
    const std::size_t n = text::Utf8MaximalSubpart(text);
    out += n == 1 && static_cast<unsigned char>(text[0]) < 0x80 ? text[0] : '?';
    text.remove_prefix(n);
  }
  return out;
}

bool ShowsJapanese(std::string_view codeset) {
  if (IsUtf8(codeset)) {
    return true;
  }
  // The time text's characters and the rejection's, then every message.
  std::string sample = "時間分秒のどれか１つだけゼロにして計算して下さい";
  for (const std::string_view text : JapaneseTexts()) {
    sample += text;
  }
  const auto converted = Convert(sample, std::string(codeset).c_str(), "UTF-8", "?", true);
  return converted && converted->exact;
}

Language MessagesLanguage(std::string_view messages, std::string_view codeset) {
  // "ja", or "ja" before a territory, a character set or a modifier.
  const bool japanese = messages.starts_with("ja") && (messages.size() == 2 || messages[2] == '_' ||
                                                       messages[2] == '.' || messages[2] == '@');
  return japanese && ShowsJapanese(codeset) ? Language::kJapanese : Language::kEnglish;
}

}  // namespace cli
