// Code page 932 (the Japanese Windows code page) and UTF-8 and UTF-16, by the
// platform's own conversions (MultiByteToWideChar and WideCharToMultiByte
// with code page 932 named, never the process's ANSI code page). The
// program's texts are code page 932 bytes throughout.
#pragma once

#include <string>
#include <string_view>

namespace platform {

std::string Cp932ToUtf8(std::string_view cp932);
std::string Utf8ToCp932(std::string_view utf8);

// UTF-16 of code page 932 text and back; what the platform cannot convert
// becomes its default character.
std::wstring Cp932ToWide(std::string_view cp932);
std::string WideToCp932(std::wstring_view wide);

}  // namespace platform
