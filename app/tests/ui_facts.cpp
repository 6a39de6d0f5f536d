// Prints what the tests that read the program from outside need to know of
// it, from the resources and the saved-value table themselves, so that the
// scripts keep no copies of their own.
//
// Usage: ui_facts controls   the main window's controls in template order, a
//                            line each: name, id, window class, visible (0 or
//                            1), a tab stop (0 or 1), text as code page 932
//                            hex ("-" for none), text in UTF-8, tab-separated
//        ui_facts items      the combo boxes' list items: name, text
//        ui_facts values     the saved values in the file's order: key, default
//        ui_facts settings [KEY=VALUE...]
//                            the settings file the program writes for these
//                            values, every other key at its default
#include <charconv>
#include <cstdio>
#include <iostream>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/codepage.h"
#include "platform/resources.h"
#include "settings/settings.h"
#include "ui/resource.h"
#include "ui/resources.h"
#include "ui/saved_values.h"

namespace {

std::string_view ClassOf(platform::ControlKind kind) {
  switch (kind) {
    case platform::ControlKind::kPushButton:
    case platform::ControlKind::kCheckBox:
      return "Button";
    case platform::ControlKind::kEdit:
      return "Edit";
    case platform::ControlKind::kComboBox:
      return "ComboBox";
    case platform::ControlKind::kStaticText:
    case platform::ControlKind::kStaticIcon:
      return "Static";
  }
  throw std::logic_error("a control kind without a class");
}

std::string Hex(std::string_view bytes) {
  if (bytes.empty()) {
    return "-";
  }
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string out;
  for (const char c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    out += kDigits[b >> 4];
    out += kDigits[b & 15];
  }
  return out;
}

const platform::DialogTemplate& MainTemplate() {
  const platform::DialogTemplate* main = ui::CalculatorResources()->FindDialog(ui::IDD_MAIN);
  if (main == nullptr) {
    throw std::runtime_error("the resources have no main window");
  }
  return *main;
}

// A control's name: its identifier's, or for an unnamed static text
// "label" and its place in the template.
std::vector<std::string> ControlNames() {
  std::vector<std::string> names;
  const auto& controls = MainTemplate().controls;
  for (std::size_t i = 0; i < controls.size(); ++i) {
    const int id = controls[i].id;
    if (id == platform::IDC_STATIC) {
      names.push_back("label" + std::to_string(i));
      continue;
    }
    std::optional<std::string_view> name;
    for (const auto& [n, named_id] : ui::kControlNames) {
      if (named_id == id) {
        name = n;
      }
    }
    if (!name) {
      throw std::runtime_error("control " + std::to_string(id) + " has no name in kControlNames");
    }
    names.emplace_back(*name);
  }
  return names;
}

void PrintControls() {
  const auto& controls = MainTemplate().controls;
  const std::vector<std::string> names = ControlNames();
  for (std::size_t i = 0; i < controls.size(); ++i) {
    const platform::ControlTemplate& c = controls[i];
    std::cout << names[i] << '\t' << c.id << '\t' << ClassOf(c.kind) << '\t'
              << ((c.style & platform::WS_VISIBLE) != 0 ? 1 : 0) << '\t'
              << ((c.style & platform::WS_TABSTOP) != 0 ? 1 : 0) << '\t' << Hex(c.text) << '\t'
              << platform::Cp932ToUtf8(c.text) << '\n';
  }
}

void PrintItems() {
  const auto& controls = MainTemplate().controls;
  const std::vector<std::string> names = ControlNames();
  const auto* init = ui::CalculatorResources()->FindDialogInit(ui::IDD_MAIN);
  if (init == nullptr) {
    return;
  }
  for (const platform::DialogInitEntry& entry : *init) {
    for (std::size_t i = 0; i < controls.size(); ++i) {
      if (controls[i].id == entry.control_id) {
        std::cout << names[i] << '\t' << platform::Cp932ToUtf8(entry.text) << '\n';
      }
    }
  }
}

int PrintSettings(int argc, char** argv) {
  ui::CSavedValues values = ui::DefaultSavedValues();
  for (int i = 2; i < argc; ++i) {
    const std::string_view arg = argv[i];
    const auto equals = arg.find('=');
    const std::string_view key = arg.substr(0, equals);
    const ui::SavedValue* row = nullptr;
    for (const ui::SavedValue& value : ui::kSavedValues) {
      if (value.key == key) {
        row = &value;
      }
    }
    std::int32_t number = 0;
    const std::string_view text = equals == std::string_view::npos ? "" : arg.substr(equals + 1);
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (row == nullptr || text.empty() || error != std::errc() ||
        end != text.data() + text.size()) {
      std::cerr << "ui_facts: " << arg << " is no saved value KEY=NUMBER\n";
      return 2;
    }
    values.*row->app_field = number;
  }
  std::cout << '[' << settings::kSection << "]\r\n";
  for (const ui::SavedValue& value : ui::kSavedValues) {
    std::cout << value.key << '=' << values.*value.app_field << "\r\n";
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string_view what = argc > 1 ? argv[1] : "";
  try {
    if (what == "controls" && argc == 2) {
      PrintControls();
    } else if (what == "items" && argc == 2) {
      PrintItems();
    } else if (what == "values" && argc == 2) {
      for (const ui::SavedValue& value : ui::kSavedValues) {
        std::cout << value.key << '\t' << value.default_value << '\n';
      }
    } else if (what == "settings") {
      return PrintSettings(argc, argv);
    } else {
      std::cerr << "usage: ui_facts controls | items | values | settings [KEY=VALUE...]\n";
      return 2;
    }
  } catch (const std::exception& e) {
    std::cerr << "ui_facts: " << e.what() << '\n';
    return 1;
  }
  std::cout.flush();
  return std::cout ? 0 : 1;
}
