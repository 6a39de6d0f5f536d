// Where a static text is drawn. A text that fits its control's rectangle is
// drawn there, as the dialog manager draws it. The font here is wider than
// the template's own face, so a text that does not fit may take the free
// space around its rectangle: to the side its alignment grows towards and
// below, up to the nearest other control or the client area's edge, never
// over another control. A text too wide even for that is drawn in the
// largest smaller pixel size that fits.
#pragma once

#include <QFont>
#include <QRect>
#include <QString>
#include <vector>

namespace platform::qt::detail {

// The free space around `control`: the largest rectangle that holds it,
// reaches across as far as no other control in its rows is in the way and
// then down as far as none in that width is, and stays inside `client`.
// Controls that overlap `control` itself are not in the way.
QRect FreeArea(const QRect& control, const std::vector<QRect>& others, const QRect& client);

struct TextPlace {
  QRect layout;  // the rectangle the text is laid out in (with its alignment)
  QRect extent;  // what the text covers, its glyphs' ink included, inside the free space
  QFont font;    // the font it is drawn with
};

// Lays out `text` with Qt's drawing `flags` (alignment, word wrap, access
// key marker) for a static control at `control` with the free space `free`
// around it.
TextPlace PlaceStaticText(const QString& text, int flags, const QFont& font, const QRect& control,
                          const QRect& free);

}  // namespace platform::qt::detail
