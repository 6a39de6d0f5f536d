// UTF-16 of code page 932 text and back, by the platform's conversions with
// code page 932 named; what the platform cannot convert becomes its default
// character. For the texts this library hands to the platform's wide
// functions.
#pragma once

#include <string>
#include <string_view>

namespace platform {

std::wstring Cp932ToWide(std::string_view cp932);
std::string WideToCp932(std::wstring_view wide);

}  // namespace platform
