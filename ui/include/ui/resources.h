// The calculator's resources: its two dialog templates, the combo-box list
// items, the string table and the icon.
#pragma once

#include <memory>

#include "platform/resources.h"

namespace ui {

// The resource set, built once.
std::shared_ptr<const platform::ResourceSet> CalculatorResources();

// Installs CalculatorResources() for the framework.
void InstallCalculatorResources();

// The icon as XPM text lines (header, palette, rows), for whoever needs the
// picture outside the framework, such as a build step that writes a PNG.
std::shared_ptr<const platform::Icon> MainIcon();

}  // namespace ui
