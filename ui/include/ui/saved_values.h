// The values the program keeps between runs, declared once: for each, its key
// in the settings file, its default and the two fields it binds to.
//
// The table lives here, with the main window, because this is the lowest layer
// that sees both fields of a value: the main window's own, and the
// application object's, which CSavedValues holds for it (CMainApp derives
// from it beside CWinApp, so the window can hand its values back through
// AfxGetApp without knowing the application class). The settings layer,
// beside this one, knows where the file lies and its section, not which
// values go in it; the application reads, copies in and writes by looping
// over this table, and the window's hand-back does the same.
//
// Adding a value: one row below, the application object's field in
// CSavedValues and the window's field in CMainDlg.
#pragma once

#include <array>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <stdexcept>
#include <string_view>
#include <type_traits>

#include "ui/main_dlg.h"

namespace ui {

// The application object's copy of the saved values, in the order the
// application object declares them. The values are signed 32-bit integers,
// taken as they are read.
struct CSavedValues {
  std::int32_t m_nAudio = 0;  // audio bitrate, kbps (1K = 1024)
  std::int32_t m_nVideo = 0;  // video bitrate, kbps (1K = 1024)
  std::int32_t m_nTime = 0;   // running time, seconds
  std::int32_t m_nSize = 0;   // target size, KByte (1K = 1000 bytes)
  std::int32_t m_nHosei = 0;  // authoring-overhead switch, 0 off, 1 on
  std::int32_t m_nPer = 0;    // authoring-overhead percentage

  friend bool operator==(const CSavedValues&, const CSavedValues&) = default;
};

struct SavedValue {
  std::string_view key;                   // in section "Value" of the settings file
  std::int32_t default_value;             // when the key is missing
  std::int32_t CSavedValues::*app_field;  // the application object's field
  std::int32_t CMainDlg::*window_field;   // the main window's field
};

// The saved values in the order they are read from the file and written to it.
inline constexpr auto kSavedValues = std::to_array<SavedValue>({
    {"Video", 0, &CSavedValues::m_nVideo, &CMainDlg::m_nVideo},
    {"Audio", 0, &CSavedValues::m_nAudio, &CMainDlg::m_nAudio},
    {"Time", 0, &CSavedValues::m_nTime, &CMainDlg::m_nSeconds},
    {"Size", 0, &CSavedValues::m_nSize, &CMainDlg::m_nSizeKB},
    {"Hosei", 0, &CSavedValues::m_nHosei, &CMainDlg::m_nHosei},
    {"Per", 3, &CSavedValues::m_nPer, &CMainDlg::m_nPer},
});

// The values as a list in table order, the file's order: how tests and tools
// write a set of values down.
using SavedValueList = std::array<std::int32_t, kSavedValues.size()>;

// A list given value by value must name every one: a list of the wrong length
// does not compile (a brace list would fill the missing values with 0).
template <typename... Values>
requires(sizeof...(Values) == kSavedValues.size() &&
         (std::is_convertible_v<Values, std::int32_t> && ...)) constexpr SavedValueList
    SavedValueListOf(Values... values) {
  return SavedValueList{static_cast<std::int32_t>(values)...};
}

template <typename List>
requires std::same_as<List, SavedValueList>
constexpr CSavedValues SavedValuesFrom(const List& list) {
  CSavedValues values;
  for (std::size_t i = 0; i < kSavedValues.size(); ++i) {
    values.*kSavedValues[i].app_field = list[i];
  }
  return values;
}

template <typename... Values>
requires(sizeof...(Values) == kSavedValues.size()) constexpr CSavedValues
    SavedValuesFrom(Values... values) {
  return SavedValuesFrom(SavedValueListOf(values...));
}

constexpr SavedValueList SavedValueListOf(const CSavedValues& values) {
  SavedValueList list{};
  for (std::size_t i = 0; i < kSavedValues.size(); ++i) {
    list[i] = values.*kSavedValues[i].app_field;
  }
  return list;
}

// Every key's default: the values a first start opens with.
constexpr CSavedValues DefaultSavedValues() {
  CSavedValues values;
  for (const SavedValue& value : kSavedValues) {
    values.*value.app_field = value.default_value;
  }
  return values;
}

struct NamedValue {
  std::string_view key;
  std::int32_t value;
};

// The values named by their keys, every other one at its default; a key that
// is not in the table throws (and so does not compile where it is constant).
constexpr CSavedValues SavedValuesWith(std::initializer_list<NamedValue> named) {
  CSavedValues values = DefaultSavedValues();
  for (const NamedValue& n : named) {
    bool found = false;
    for (const SavedValue& value : kSavedValues) {
      if (value.key == n.key) {
        values.*value.app_field = n.value;
        found = true;
      }
    }
    if (!found) {
      throw std::invalid_argument("no saved value of this key");
    }
  }
  return values;
}

// Start-up's copy of the values into the window before it runs.
inline void CopySavedValues(const CSavedValues& from, CMainDlg& to) {
  for (const SavedValue& value : kSavedValues) {
    to.*value.window_field = from.*value.app_field;
  }
}

// The window's hand-back of its fields when it is destroyed.
inline void CopySavedValues(const CMainDlg& from, CSavedValues& to) {
  for (const SavedValue& value : kSavedValues) {
    to.*value.app_field = from.*value.window_field;
  }
}

}  // namespace ui
