/*
 * Turns a dialog's font and template units into pixels. A font is chosen first, its letters are
 * measured into base units, and positions and sizes are then scaled by those units through one
 * rounding division. No step keeps state apart from the record of fonts already reported.
 */
#include "platform/qt/dialog_units.h"

#include <QApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <QSet>
#include <cstdint>
#include <cstdio>

#include "platform/codepage.h"

namespace platform::qt {

// Multiplies in 64 bits so the product cannot overflow, then rounds halves away from zero by
// working on magnitudes: 7 * 6 / 4 is (42 + 2) / 4 = 11, and -7 gives -11. A zero divisor yields
// -1.
int MulDiv(int a, int b, int c) {
  if (c == 0) {
    return -1;
  }
  const std::int64_t product = static_cast<std::int64_t>(a) * b;
  const std::int64_t divisor = c;
  const bool negative = (product < 0) != (divisor < 0);
  const std::int64_t magnitude_p = product < 0 ? -product : product;
  const std::int64_t magnitude_d = divisor < 0 ? -divisor : divisor;
  const std::int64_t rounded = (magnitude_p + magnitude_d / 2) / magnitude_d;
  return static_cast<int>(negative ? -rounded : rounded);
}

BaseUnits MeasureBaseUnits(const QFont& font) {
  const QFontMetrics metrics(font);
  int sum = 0;
  for (char16_t c = u'A'; c <= u'Z'; ++c) {
    sum += metrics.horizontalAdvance(QChar(c));
  }
  for (char16_t c = u'a'; c <= u'z'; ++c) {
    sum += metrics.horizontalAdvance(QChar(c));
  }
  // Averages 52 letters with rounding, in integers: a sum of 340 gives 13, then (13 + 1) / 2 = 7.
  return {(sum / 26 + 1) / 2, metrics.height()};
}

QString SubstituteFace(const QString& face) {
  // "ＭＳ Ｐゴシック", "ＭＳ ゴシック" and their Latin spellings.
  static const QString kPGothic = QStringLiteral(u"\uFF2D\uFF33 \uFF30\u30B4\u30B7\u30C3\u30AF");
  static const QString kGothic = QStringLiteral(u"\uFF2D\uFF33 \u30B4\u30B7\u30C3\u30AF");
  // The Japanese spelling must match exactly, full-width letters included; only the Latin one
  // ignores case.
  if (face == kPGothic || face.compare(QLatin1String("MS PGothic"), Qt::CaseInsensitive) == 0) {
    return QStringLiteral("IPAPGothic");
  }
  if (face == kGothic || face.compare(QLatin1String("MS Gothic"), Qt::CaseInsensitive) == 0) {
    return QStringLiteral("IPAGothic");
  }
  return face;
}

QFont DialogFontFor(const DialogFont& font) {
  if (font.face.empty() || font.point_size <= 0) {
    return QApplication::font();
  }
  const QString face = QString::fromStdString(Cp932ToUtf8(font.face));
  const QString family = SubstituteFace(face);
  QFont result(family);
  result.setPointSize(font.point_size);
  if (font.weight > 0) {
    result.setWeight(static_cast<QFont::Weight>(font.weight));
  }
  result.setItalic(font.italic);
  const QFontInfo info(result);
  // Qt silently picks another font when the family is absent, so the resolved name is compared;
  // each family is reported once per process.
  if (info.family().compare(family, Qt::CaseInsensitive) != 0) {
    static QSet<QString> reported;
    if (!reported.contains(family)) {
      reported.insert(family);
      std::fprintf(stderr,
                   "vellumbrix: the font \"%s\" (for \"%s\") is not installed; using \"%s\" "
                   "instead, so dialogs will not have their intended size\n",
                   qPrintable(family), qPrintable(face), qPrintable(info.family()));
    }
  }
  return result;
}

int ToPixelsX(const BaseUnits& base, int du) { return MulDiv(du, base.x, 4); }

int ToPixelsY(const BaseUnits& base, int du) { return MulDiv(du, base.y, 8); }

QRect ToPixels(const BaseUnits& base, int x, int y, int cx, int cy) {
  // Width is scaled separately from the left edge, so edges may round differently: with base.x 7,
  // x = 3 and cx = 3 give 5 + 5, while 6 units give 11.
  return {ToPixelsX(base, x), ToPixelsY(base, y), ToPixelsX(base, cx), ToPixelsY(base, cy)};
}

}  // namespace platform::qt
