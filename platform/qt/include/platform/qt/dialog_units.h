// Dialog units and the font they follow from. A template gives positions and
// sizes in dialog units; a dialog converts them to pixels with its base
// units, which come from the font the dialog really uses:
//   horizontal: the average width of the 52 letters A-Z, a-z, rounded
//               ((sum / 26 + 1) / 2, integer arithmetic);
//   vertical:   the font's height in pixels;
//   pixels:     MulDiv(du, base_x, 4) across, MulDiv(du, base_y, 8) down.
#pragma once

#include <QFont>
#include <QRect>
#include <QString>

#include "platform/resources.h"

namespace platform::qt {

// a * b / c rounded to the nearest integer, halves away from zero, computed
// in 64 bits; -1 when c is 0.
int MulDiv(int a, int b, int c);

struct BaseUnits {
  int x = 0;
  int y = 0;
  friend bool operator==(const BaseUnits&, const BaseUnits&) = default;
};

// The base units of `font` (on the screen's logical resolution).
BaseUnits MeasureBaseUnits(const QFont& font);

// The family that stands in for a template's face on this system: the
// Japanese gothic faces go to the IPA gothics; any other face is kept.
QString SubstituteFace(const QString& face);

// The font a template's font description gives: the substituted family at
// the template's point size and weight. An empty face (no font in the
// template) gives the application's font. When the substituted family is
// not installed, says so on stderr (once per family) and lets the font
// system pick a fallback.
QFont DialogFontFor(const DialogFont& font);

// A rectangle in dialog units to pixels.
QRect ToPixels(const BaseUnits& base, int x, int y, int cx, int cy);
int ToPixelsX(const BaseUnits& base, int du);
int ToPixelsY(const BaseUnits& base, int du);

}  // namespace platform::qt
