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
#include <QTextLayout>
#include <memory>
#include <vector>

class QPainter;
class QPaintDevice;

namespace platform::qt::detail {

// The free space around `control`: the largest rectangle that holds it,
// reaches across as far as no other control in its rows is in the way and
// then down as far as none in that width is, and stays inside `client`.
// Controls that overlap `control` itself are not in the way.
QRect FreeArea(const QRect& control, const std::vector<QRect>& others, const QRect& client);

// A text laid out in a rectangle as QPainter::drawText(rect, flags, text)
// lays it out (top-aligned, left, right or centred, wrapped or not, with or
// without the access key marker), kept so that drawing it again shapes
// nothing again. A text this does not lay out the same way (an access key
// to underline, a tab, a carriage return) is measured and drawn by Qt's own
// calls each time instead.
class TextLayout {
 public:
  // `text` in `font` as drawn on `device` (none: the screen), in `rect`.
  TextLayout(const QString& text, int flags, const QFont& font, const QRect& rect,
             const QPaintDevice* device);
  TextLayout(const TextLayout&) = delete;
  TextLayout& operator=(const TextLayout&) = delete;
  TextLayout(TextLayout&&) = default;
  TextLayout& operator=(TextLayout&&) = default;
  ~TextLayout();

  // What QFontMetrics::boundingRect(rect, flags, text) gives: the lines'
  // boxes.
  [[nodiscard]] QRect BoundingRect() const { return bounds_; }
  // Draws the text with the painter's pen as drawText does, the rectangle
  // moved by `offset`; false when it was drawText that drew it (a text laid
  // out otherwise, or a painter of another font or direction).
  bool Draw(QPainter& painter, QPoint offset) const;

 private:
  // The lines' boxes of `width` and `height` in the rectangle.
  [[nodiscard]] QRectF Bounds(qreal width, qreal height) const;

  QString text_;
  int flags_;
  QFont font_;
  QRect rect_;
  QRect bounds_;
  std::unique_ptr<QTextLayout> layout_;  // none: drawn by drawText
  int drawn_lines_ = 0;                  // the lines drawText draws
  QRectF drawn_bounds_;                  // their boxes
};

struct TextPlace {
  QRect layout;  // the rectangle the text is laid out in (with its alignment)
  QRect extent;  // what the text covers, its glyphs' ink included, inside the free space
  QFont font;    // the font it is drawn with
  std::unique_ptr<TextLayout> text;  // the text laid out in `layout` with `font`
};

// Lays out `text` with Qt's drawing `flags` (alignment, word wrap, access
// key marker) for a static control at `control` with the free space `free`
// around it, to be drawn on `device`.
TextPlace PlaceStaticText(const QString& text, int flags, const QFont& font, const QRect& control,
                          const QRect& free, const QPaintDevice* device = nullptr);

}  // namespace platform::qt::detail
