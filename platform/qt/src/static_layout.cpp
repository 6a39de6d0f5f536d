#include "static_layout.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QMargins>
#include <QPainter>
#include <QTextOption>
#include <algorithm>
#include <cmath>

namespace platform::qt::detail {

namespace {

// Smaller than this, a text is no longer worth reading: drawn clipped.
constexpr int kSmallestPixelSize = 6;

bool Overlaps(int a_begin, int a_end, int b_begin, int b_end) {
  return a_begin < b_end && b_begin < a_end;
}

// The rectangle a text of `control` is laid out in when it may use `free`:
// it keeps its anchor (the left edge for left-aligned text, the right edge
// for right-aligned, the centre for centred) and its top.
QRect LayoutArea(int flags, const QRect& control, const QRect& free) {
  int left = control.left();
  int end = control.left() + control.width();  // one past the right edge
  const int free_end = free.left() + free.width();
  if ((flags & Qt::AlignRight) != 0) {
    left = free.left();
  } else if ((flags & Qt::AlignHCenter) != 0) {
    const int centre2 = 2 * control.left() + control.width();  // twice the centre
    const int half2 = std::min(centre2 - 2 * free.left(), 2 * free_end - centre2);
    left = (centre2 - half2 + 1) / 2;
    end = (centre2 + half2) / 2;
  } else {
    end = free_end;
  }
  const int bottom = free.top() + free.height();
  return {left, control.top(), end - left, bottom - control.top()};
}

// How far the glyphs of `text` reach beyond its line box (the advance across,
// the ascent and descent down), as their ink does at either end.
QMargins Overhang(const QFontMetrics& metrics, const QString& text) {
  const QRect ink = metrics.boundingRect(text);  // from the start of the baseline
  return {std::max(0, -ink.left()), std::max(0, -metrics.ascent() - ink.top()),
          std::max(0, ink.left() + ink.width() - metrics.horizontalAdvance(text)),
          std::max(0, ink.top() + ink.height() - metrics.descent())};
}

// Whether `text` laid out in `area` with `metrics` keeps its line boxes
// inside `area` and its ink (`overhang` beyond them) inside `free`; `extent`
// is what it covers, ink included, and `laid` the text laid out.
bool Fits(const QFont& font, const QMargins& overhang, const QRect& area, const QRect& free,
          int flags, const QString& text, const QPaintDevice* device, QRect& extent,
          std::unique_ptr<TextLayout>& laid) {
  laid = std::make_unique<TextLayout>(text, flags, font, area, device);
  const QRect lines = laid->BoundingRect();
  extent = lines.marginsAdded(overhang);
  return area.contains(lines) && free.contains(extent);
}

// The flags a TextLayout lays out as drawText does; others go to drawText.
constexpr int kLaidOutFlags = Qt::AlignTop | Qt::AlignLeft | Qt::AlignRight | Qt::AlignHCenter |
                              Qt::TextWordWrap | Qt::TextShowMnemonic;

// Whether drawText would lay `text` out in `font` as a QTextLayout of it
// does: nothing for it to replace or underline, no decorations to put off
// until a line's glyphs are drawn, nothing written right to left (which
// drawText lays out in the painter's direction, from the left only when
// measuring).
bool LaidOutAsDrawn(const QString& text, int flags, const QFont& font) {
  if ((flags & ~kLaidOutFlags) != 0 || font.underline() || font.overline() || font.strikeOut()) {
    return false;
  }
  const bool marker = (flags & Qt::TextShowMnemonic) != 0;
  return std::none_of(text.begin(), text.end(), [marker](QChar c) {
    if (c == u'\t' || c == u'\r' || c == QChar(0x9c) || (marker && c == u'&')) {
      return true;
    }
    switch (c.direction()) {
      case QChar::DirR:
      case QChar::DirAL:
      case QChar::DirAN:
      case QChar::DirRLE:
      case QChar::DirRLO:
      case QChar::DirRLI:
        return true;
      default:
        return false;
    }
  });
}

}  // namespace

TextLayout::TextLayout(const QString& text, int flags, const QFont& font, const QRect& rect,
                       const QPaintDevice* device)
    : text_(text),
      flags_(flags),
      font_(device != nullptr ? QFont(font, device) : font),
      rect_(rect) {
  if (!LaidOutAsDrawn(text, flags, font_)) {
    bounds_ = QFontMetrics(font_).boundingRect(rect, flags, text);
    return;
  }
  // As drawText: lines one after the other at whole pixels, the leading
  // between them, each as wide as the rectangle when wrapping.
  const QFontMetricsF metrics(font_);
  qreal width = 0;
  qreal height = metrics.height();
  if (!text.isEmpty()) {
    QString laid = text;
    laid.replace(u'\n', QChar::LineSeparator);
    layout_ = std::make_unique<QTextLayout>(laid, font_, device);
    QTextOption option;
    option.setTextDirection(Qt::LeftToRight);
    option.setAlignment(Qt::AlignLeft);
    layout_->setTextOption(option);
    layout_->setCacheEnabled(true);
    const qreal line_width =
        (flags & Qt::TextWordWrap) != 0 ? std::max<qreal>(0, rect.width()) : qreal(0x01000000);
    const qreal leading = metrics.leading();
    height = -leading;
    layout_->beginLayout();
    for (QTextLine line = layout_->createLine(); line.isValid(); line = layout_->createLine()) {
      line.setLineWidth(line_width);
      height = std::ceil(height + leading);
      line.setPosition(QPointF(0, height));
      height += line.ascent() + line.descent();
      width = std::max(width, line.naturalTextWidth());
      // drawText lays out no line below the rectangle's bottom
      if (drawn_lines_ == 0 && height >= rect.height()) {
        drawn_lines_ = layout_->lineCount();
        drawn_bounds_ = Bounds(width, height);
      }
    }
    layout_->endLayout();
    if (drawn_lines_ == 0) {
      drawn_lines_ = layout_->lineCount();
      drawn_bounds_ = Bounds(width, height);
    }
  }
  bounds_ = Bounds(width, height).toAlignedRect();
}

TextLayout::~TextLayout() = default;

QRectF TextLayout::Bounds(qreal width, qreal height) const {
  qreal left = 0;
  if ((flags_ & Qt::AlignRight) != 0) {
    left = rect_.width() - width;
  } else if ((flags_ & Qt::AlignHCenter) != 0) {
    left = (rect_.width() - width) / 2;
  }
  return {rect_.x() + left, qreal(rect_.y()), width, height};
}

bool TextLayout::Draw(QPainter& painter, QPoint offset) const {
  const QRect rect = rect_.translated(offset);
  if (text_.isEmpty()) {
    return true;  // nothing to draw
  }
  // A painter's automatic direction lays out a text of no right-to-left
  // characters from the left, as the layout is.
  if (layout_ == nullptr || painter.layoutDirection() == Qt::RightToLeft ||
      painter.font() != font_) {
    painter.drawText(rect, flags_, text_);
    return false;
  }
  if (painter.pen().style() == Qt::NoPen) {
    return true;
  }
  const QRectF area(rect);
  const bool clip = !area.contains(drawn_bounds_.translated(offset));
  if (clip) {
    painter.save();
    painter.setClipRect(area, Qt::IntersectClip);
  }
  for (int i = 0; i < drawn_lines_; ++i) {
    const QTextLine line = layout_->lineAt(i);
    const qreal advance = line.horizontalAdvance();
    qreal left = 0;
    if ((flags_ & Qt::AlignRight) != 0) {
      left = area.width() - advance;
    } else if ((flags_ & Qt::AlignHCenter) != 0) {
      left = (area.width() - advance) / 2;
    }
    line.draw(&painter, QPointF(area.x() + left, area.y()));
  }
  if (clip) {
    painter.restore();
  }
  return true;
}

QRect FreeArea(const QRect& control, const std::vector<QRect>& others, const QRect& client) {
  const int top = control.top();
  const int bottom = top + control.height();
  int left = client.left();
  int end = client.left() + client.width();
  for (const QRect& other : others) {
    if (other.isEmpty() || other.intersects(control) ||
        !Overlaps(top, bottom, other.top(), other.top() + other.height())) {
      continue;
    }
    if (other.left() >= control.left() + control.width()) {
      end = std::min(end, other.left());
    } else {
      left = std::max(left, other.left() + other.width());
    }
  }
  int free_bottom = client.top() + client.height();
  for (const QRect& other : others) {
    if (other.isEmpty() || other.intersects(control) || other.top() < bottom ||
        !Overlaps(left, end, other.left(), other.left() + other.width())) {
      continue;
    }
    free_bottom = std::min(free_bottom, other.top());
  }
  QRect free(left, top, end - left, std::max(free_bottom, bottom) - top);
  return free.united(control);
}

TextPlace PlaceStaticText(const QString& text, int flags, const QFont& font, const QRect& control,
                          const QRect& free, const QPaintDevice* device) {
  TextPlace place{control, {}, font, nullptr};
  // The ink's overhang does not depend on where the text goes: measured once
  // for each font.
  const QFontMetrics metrics(font);
  const QMargins overhang = Overhang(metrics, text);
  if (Fits(font, overhang, control, free, flags, text, device, place.extent, place.text)) {
    return place;
  }
  place.layout = LayoutArea(flags, control, free);
  if (Fits(font, overhang, place.layout, free, flags, text, device, place.extent, place.text)) {
    return place;
  }
  QFont smaller = font;
  for (int size = QFontInfo(font).pixelSize() - 1; size >= kSmallestPixelSize; --size) {
    smaller.setPixelSize(size);
    place.font = smaller;
    if (Fits(smaller, Overhang(QFontMetrics(smaller), text), place.layout, free, flags, text,
             device, place.extent, place.text)) {
      break;
    }
  }
  place.extent = place.extent.intersected(free);
  return place;
}

}  // namespace platform::qt::detail
