#include "static_layout.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QMargins>
#include <algorithm>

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
// is what it covers, ink included.
bool Fits(const QFontMetrics& metrics, const QMargins& overhang, const QRect& area,
          const QRect& free, int flags, const QString& text, QRect& extent) {
  const QRect lines = metrics.boundingRect(area, flags, text);
  extent = lines.marginsAdded(overhang);
  return area.contains(lines) && free.contains(extent);
}

}  // namespace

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
                          const QRect& free) {
  TextPlace place{control, {}, font};
  // The ink's overhang does not depend on where the text goes: measured once
  // for each font.
  const QFontMetrics metrics(font);
  const QMargins overhang = Overhang(metrics, text);
  if (Fits(metrics, overhang, control, free, flags, text, place.extent)) {
    return place;
  }
  place.layout = LayoutArea(flags, control, free);
  if (Fits(metrics, overhang, place.layout, free, flags, text, place.extent)) {
    return place;
  }
  QFont smaller = font;
  for (int size = QFontInfo(font).pixelSize() - 1; size >= kSmallestPixelSize; --size) {
    smaller.setPixelSize(size);
    place.font = smaller;
    const QFontMetrics smaller_metrics(smaller);
    if (Fits(smaller_metrics, Overhang(smaller_metrics, text), place.layout, free, flags, text,
             place.extent)) {
      break;
    }
  }
  place.extent = place.extent.intersected(free);
  return place;
}

}  // namespace platform::qt::detail
