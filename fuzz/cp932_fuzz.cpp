// Code page 932 <-> UTF-8 on arbitrary bytes, against references that convert
// one character at a time with iconv directly:
// - Cp932ToUtf8: a character the code page assigns becomes its UTF-8; a byte
//   that starts none, or an unassigned double-byte pair, becomes one U+FFFD.
//   The output is always valid UTF-8.
// - Utf8ToCp932: a code point the code page holds becomes its bytes; one it
//   lacks becomes '?', and so does each maximal piece of a malformed sequence.
//   The output always reads back without a replacement character.
// - Text made only of characters that survive the trip there and back comes
//   back unchanged.
#include <iconv.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "fuzz_support.h"
#include "platform/codepage.h"
#include "text/cp932.h"

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

// One whole conversion with iconv, or nullopt when iconv refuses any of it.
std::optional<std::string> Iconv(const char* to, const char* from, std::string_view in) {
  iconv_t cd = iconv_open(to, from);
  fuzz::Check(cd != reinterpret_cast<iconv_t>(-1), "iconv knows CP932");
  std::string out(in.size() * 4 + 8, '\0');
  char* src = const_cast<char*>(in.data());
  std::size_t src_left = in.size();
  char* dst = out.data();
  std::size_t dst_left = out.size();
  const std::size_t rc = iconv(cd, &src, &src_left, &dst, &dst_left);
  iconv_close(cd);
  if (rc == static_cast<std::size_t>(-1) || src_left != 0) {
    return std::nullopt;
  }
  out.resize(out.size() - dst_left);
  return out;
}

struct Tables {
  // UTF-8 of every assigned single byte and double-byte pair.
  std::unordered_map<std::string, std::string> to_utf8;
  // The characters (code page 932 bytes) that come back unchanged.
  std::vector<std::string> round_trip;

  Tables() {
    std::vector<std::string> characters;
    for (int b = 0; b < 0x100; ++b) {
      if (!text::IsCp932LeadByte(static_cast<unsigned char>(b))) {
        characters.emplace_back(1, static_cast<char>(b));
      }
    }
    for (int lead = 0x81; lead <= 0xFC; ++lead) {
      for (int trail = 0x40; trail <= 0xFC; ++trail) {
        if (text::IsCp932LeadByte(static_cast<unsigned char>(lead)) &&
            text::IsCp932TrailByte(static_cast<unsigned char>(trail))) {
          characters.push_back({static_cast<char>(lead), static_cast<char>(trail)});
        }
      }
    }
    for (const std::string& c : characters) {
      const std::optional<std::string> utf8 = Iconv("UTF-8", "CP932", c);
      if (!utf8) {
        continue;
      }
      to_utf8.emplace(c, *utf8);
      if (Iconv("CP932", "UTF-8", *utf8) == c) {
        round_trip.push_back(c);
      }
    }
    fuzz::Check(round_trip.size() > 7000, "the round-trip table is plausible");
  }
};

const Tables& GetTables() {
  static const Tables* tables = new Tables();
  return *tables;
}

std::string ReferenceToUtf8(std::string_view in) {
  const Tables& t = GetTables();
  std::string out;
  std::size_t i = 0;
  while (i < in.size()) {
    std::size_t n = 1;
    if (text::IsCp932LeadByte(static_cast<unsigned char>(in[i])) && i + 1 < in.size() &&
        text::IsCp932TrailByte(static_cast<unsigned char>(in[i + 1]))) {
      n = 2;
    }
    const auto found = t.to_utf8.find(std::string(in.substr(i, n)));
    out += found != t.to_utf8.end() ? std::string_view(found->second) : kReplacement;
    i += n;
  }
  return out;
}

// The next piece of UTF-8 at `i`: a code point and its length, or (when
// `code` stays empty) the length of a maximal malformed piece, at least 1.
struct Piece {
  std::optional<std::uint32_t> code;
  std::size_t length = 1;
};

Piece NextPiece(std::string_view in, std::size_t i) {
  const auto b = [&](std::size_t k) { return static_cast<unsigned char>(in[k]); };
  const unsigned char lead = b(i);
  if (lead < 0x80) {
    return {lead, 1};
  }
  std::size_t length = 0;
  unsigned char second_low = 0x80;
  unsigned char second_high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) {
      second_low = 0xA0;  // no overlong forms
    } else if (lead == 0xED) {
      second_high = 0x9F;  // no surrogates
    }
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) {
      second_low = 0x90;
    } else if (lead == 0xF4) {
      second_high = 0x8F;  // nothing above U+10FFFF
    }
  } else {
    return {std::nullopt, 1};
  }
  std::uint32_t code = lead & (length == 2 ? 0x1FU : length == 3 ? 0x0FU : 0x07U);
  for (std::size_t k = 1; k < length; ++k) {
    const unsigned char low = k == 1 ? second_low : 0x80;
    const unsigned char high = k == 1 ? second_high : 0xBF;
    if (i + k >= in.size() || b(i + k) < low || b(i + k) > high) {
      return {std::nullopt, k};
    }
    code = (code << 6U) | (b(i + k) & 0x3FU);
  }
  return {code, length};
}

std::string Utf8Of(std::uint32_t code) {
  std::string s;
  if (code < 0x80) {
    s += static_cast<char>(code);
  } else if (code < 0x800) {
    s += static_cast<char>(0xC0 | (code >> 6U));
    s += static_cast<char>(0x80 | (code & 0x3FU));
  } else if (code < 0x10000) {
    s += static_cast<char>(0xE0 | (code >> 12U));
    s += static_cast<char>(0x80 | ((code >> 6U) & 0x3FU));
    s += static_cast<char>(0x80 | (code & 0x3FU));
  } else {
    s += static_cast<char>(0xF0 | (code >> 18U));
    s += static_cast<char>(0x80 | ((code >> 12U) & 0x3FU));
    s += static_cast<char>(0x80 | ((code >> 6U) & 0x3FU));
    s += static_cast<char>(0x80 | (code & 0x3FU));
  }
  return s;
}

std::string ReferenceToCp932(std::string_view in) {
  static auto* cache = new std::unordered_map<std::uint32_t, std::optional<std::string>>();
  std::string out;
  for (std::size_t i = 0; i < in.size();) {
    const Piece piece = NextPiece(in, i);
    i += piece.length;
    if (!piece.code) {
      out += '?';
      continue;
    }
    auto found = cache->find(*piece.code);
    if (found == cache->end()) {
      found = cache->emplace(*piece.code, Iconv("CP932", "UTF-8", Utf8Of(*piece.code))).first;
    }
    out += found->second ? std::string_view(*found->second) : std::string_view("?");
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view in(reinterpret_cast<const char*>(data), std::min<std::size_t>(size, 4096));
  const std::string shown = "input \"" + fuzz::Escaped(in) + "\"";

  // The bytes as code page 932 text.
  const std::string utf8 = platform::Cp932ToUtf8(in);
  fuzz::Check(fuzz::IsValidUtf8(utf8), "Cp932ToUtf8 gives valid UTF-8", shown);
  fuzz::Check(utf8.size() <= 3 * in.size(), "Cp932ToUtf8 output is bounded", shown);
  const std::string want_utf8 = ReferenceToUtf8(in);
  fuzz::Check(
      utf8 == want_utf8, "Cp932ToUtf8 matches the reference",
      shown + "\n got \"" + fuzz::Escaped(utf8) + "\"\nwant \"" + fuzz::Escaped(want_utf8) + "\"");

  // The bytes as UTF-8 text.
  const std::string cp932 = platform::Utf8ToCp932(in);
  fuzz::Check(cp932.size() <= in.size(), "Utf8ToCp932 output is bounded", shown);
  const std::string want_cp932 = ReferenceToCp932(in);
  fuzz::Check(cp932 == want_cp932, "Utf8ToCp932 matches the reference",
              shown + "\n got \"" + fuzz::Escaped(cp932) + "\"\nwant \"" +
                  fuzz::Escaped(want_cp932) + "\"");
  fuzz::Check(platform::Cp932ToUtf8(cp932).find(kReplacement) == std::string::npos,
              "Utf8ToCp932 gives only characters the code page assigns", shown);

  // Text of round-trip characters only, two input bytes choosing each.
  const std::vector<std::string>& table = GetTables().round_trip;
  std::string text;
  for (std::size_t i = 0; i + 1 < in.size(); i += 2) {
    const auto index = (static_cast<std::size_t>(static_cast<unsigned char>(in[i])) << 8U) |
                       static_cast<unsigned char>(in[i + 1]);
    text += table[index % table.size()];
  }
  const std::string back = platform::Utf8ToCp932(platform::Cp932ToUtf8(text));
  fuzz::Check(back == text, "round-trip characters come back unchanged",
              "text \"" + fuzz::Escaped(text) + "\"\nback \"" + fuzz::Escaped(back) + "\"");
  return 0;
}
