// UTF-16 of code page 932 text (or of another code page's) and back, by the
// platform's conversions with the code page named; what the platform cannot
// convert becomes its default character. For the texts and paths this
// library hands to the platform's wide functions.
#pragma once

#include <string>
#include <string_view>

namespace platform {

std::wstring ToWide(unsigned code_page, std::string_view text);
std::string FromWide(unsigned code_page, std::wstring_view wide);

std::wstring Cp932ToWide(std::string_view cp932);
std::string WideToCp932(std::wstring_view wide);

}  // namespace platform
