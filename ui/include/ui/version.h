// The version strings, shown in the about box and carried into the desktop
// metadata (the build reads this file for them).
#pragma once

#include <string_view>

namespace ui {

inline constexpr std::string_view kVersion = "1.1.0";
inline constexpr std::string_view kFileVersion = "1, 1, 0, 0";
inline constexpr std::string_view kProductVersion = "1, 1, 0, 0";
inline constexpr std::string_view kProductName = "Vellumbrix";
inline constexpr std::string_view kInternalName = "Vellumbrix";
inline constexpr std::string_view kOriginalFilename = "Vellumbrix.EXE";
inline constexpr std::string_view kFileDescription = "Vellumbrix for making DVD";
// "DVD作成のための計算機" in code page 932.
inline constexpr std::string_view kComments =
    "DVD\x8d\xec\x90\xac\x82\xcc\x82\xbd\x82\xdf\x82\xcc\x8c\x76\x8e\x5a\x8b\x40";
// The maker's notice, also the legal-notice string.
inline constexpr std::string_view kLegalCopyright = "Copyright (C) 2026 Vellumbrix developers";

}  // namespace ui
