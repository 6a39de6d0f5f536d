// A static text's layout kept from when the text was placed: measured and
// drawn pixel for pixel as QPainter::drawText measures and draws the same
// text, without laying it out again.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QString>

#include "static_layout.h"

namespace view_test {
namespace {

using platform::qt::detail::TextLayout;

// Big enough for the rectangles below, which reach x = 204 and y = 74 at most.
constexpr QSize kCanvas(240, 80);

// A new QImage holds uninitialised pixels, so the fill is needed before whole images can be
// compared.
QImage Blank() {
  QImage image(kCanvas, QImage::Format_ARGB32_Premultiplied);
  image.fill(QColor(236, 233, 216));
  return image;
}

// `text` drawn by drawText, and from a TextLayout of it (`kept`: whether
// the layout drew it itself).
QImage ByDrawText(const QString& text, int flags, const QFont& font, const QRect& rect) {
  QImage image = Blank();
  QPainter painter(&image);
  painter.setFont(font);
  painter.setPen(Qt::black);
  painter.drawText(rect, flags, text);
  return image;
}

// The layout is made for `rect` moved back by `offset` and then drawn at `offset`, so the two
// cancel and the text must land where ByDrawText puts it. With a rectangle at (10, 10) and offset
// (7, 3), it is laid out at (3, 7) and drawn at (10, 10). Font and pen must stay the same as in
// ByDrawText.
QImage ByLayout(const QString& text, int flags, const QFont& font, const QRect& rect, QPoint offset,
                bool& kept) {
  QImage image = Blank();
  QPainter painter(&image);
  painter.setFont(font);
  painter.setPen(Qt::black);
  const TextLayout layout(text, flags, font, rect.translated(-offset), &image);
  kept = layout.Draw(painter, offset);
  return image;
}

// Runs 20 cases in three fonts at two offsets, with QFontMetrics and drawText themselves as the
// reference, so no expected pixel or size is written down here.
TEST(TextLayoutTest, MeasuresAndDrawsAsDrawText) {
  const QFont dialog = QApplication::font();
  QFont large = dialog;
  large.setPixelSize(17);
  QFont small = dialog;
  small.setPixelSize(9);
  const int wrap = Qt::AlignTop | Qt::TextWordWrap | Qt::TextShowMnemonic;
  // Without Qt::TextWordWrap a text wider than its rectangle stays on one line and is cut off at
  // the side.
  const int no_wrap = Qt::AlignTop | Qt::AlignLeft | Qt::TextShowMnemonic;
  struct Case {
    const char* text;
    int flags;
    QRect rect;
    bool kept;  // drawn from the layout, not by drawText
  };
  // "R&D" is kept because its flags lack Qt::TextShowMnemonic, which makes '&' an ordinary
  // character; the two '&' cases before it have the flag.
  const Case cases[] = {
      {"540", wrap | Qt::AlignLeft, {10, 10, 60, 14}, true},
      {"540", wrap | Qt::AlignRight, {10, 10, 60, 14}, true},
      {"540", wrap | Qt::AlignHCenter, {10, 10, 61, 14}, true},
      {"9時間0分0秒", wrap | Qt::AlignLeft, {10, 10, 90, 14}, true},
      {"9時間0分0秒", wrap | Qt::AlignHCenter, {3, 5, 33, 50}, true},
      {"ビットレート（kbps）", no_wrap, {0, 0, 40, 12}, true},
      // Wrapped over lines, and cut off at the rectangle's bottom.
      {"The encode is larger than the disc, take a lower rate",
       wrap | Qt::AlignLeft,
       {4, 4, 120, 70},
       true},
      {"The encode is larger than the disc, take a lower rate",
       wrap | Qt::AlignRight,
       {4, 4, 120, 20},
       true},
      {"The encode is larger than the disc, take a lower rate",
       wrap | Qt::AlignHCenter,
       {4, 4, 97, 31},
       true},
      {"The encode is larger than the disc", no_wrap, {4, 4, 100, 14}, true},
      {"first line\nsecond line", wrap | Qt::AlignLeft, {4, 4, 200, 60}, true},
      {"  spaced  out  ", no_wrap, {4, 4, 200, 20}, true},
      {"  spaced  out  ", wrap | Qt::AlignRight, {4, 4, 200, 20}, true},
      {"", wrap | Qt::AlignLeft, {4, 4, 100, 20}, true},
      {"100%", wrap | Qt::AlignLeft, {4, 4, 0, 0}, true},
      // An access key's underline, a literal '&', a tab: left to drawText.
      {"&Time", wrap | Qt::AlignLeft, {4, 4, 100, 20}, false},
      {"R&&D", wrap | Qt::AlignRight, {4, 4, 100, 20}, false},
      {"R&D", Qt::AlignTop | Qt::AlignLeft | Qt::TextWordWrap, {4, 4, 100, 20}, true},
      {"a\tb", no_wrap, {4, 4, 100, 20}, false},
      // Right to left: laid out in the painter's direction, by drawText.
      {"שלום 540", wrap | Qt::AlignRight, {4, 4, 100, 20}, false},
  };
  for (const QFont& font : {dialog, large, small}) {
    for (const Case& c : cases) {
      const QString text = QString::fromUtf8(c.text);
      SCOPED_TRACE(testing::Message() << '"' << c.text << "\" flags " << c.flags << " at "
                                      << font.pixelSize() << " px");
      // Measuring needs no paint device: null here matches the QFontMetrics below, which is made
      // from the font alone.
      const TextLayout measured(text, c.flags, font, c.rect, nullptr);
      EXPECT_EQ(measured.BoundingRect(), QFontMetrics(font).boundingRect(c.rect, c.flags, text));
      const QImage expected = ByDrawText(text, c.flags, font, c.rect);
      // Keeps the comparison below from passing on two blank images: only an empty text or an
      // empty rectangle, such as the 0 by 0 one of "100%", may leave the canvas untouched.
      EXPECT_EQ(expected == Blank(), text.isEmpty() || c.rect.isEmpty());
      // The second offset also gives layouts a negative origin: the rectangle at (0, 0) is laid
      // out at (-7, -3).
      for (const QPoint offset : {QPoint(0, 0), QPoint(7, 3)}) {
        bool kept = false;
        EXPECT_TRUE(ByLayout(text, c.flags, font, c.rect, offset, kept) == expected)
            << "offset " << offset.x() << "," << offset.y();
        // The pixels match whichever way the text was drawn, so only this check tells the layout's
        // own drawing from the fallback to drawText.
        EXPECT_EQ(kept, c.kept);
      }
    }
  }
}

TEST(TextLayoutTest, APainterOfAnotherFontGetsDrawText) {
  const QFont font = QApplication::font();
  QFont other = font;
  // pixelSize() is -1 for a font set in points, hence the fixed 20; otherwise 12 becomes 16, for
  // example.
  other.setPixelSize(font.pixelSize() > 0 ? font.pixelSize() + 4 : 20);
  const QRect rect(4, 4, 200, 40);
  const QString text = QStringLiteral("2時間30分");
  QImage image = Blank();
  QPainter painter(&image);
  painter.setFont(other);
  const TextLayout layout(text, Qt::AlignTop | Qt::AlignLeft, font, rect, &image);
  // False means the layout was not used, yet the text is still drawn, in the painter's font, as
  // the comparison with `other` shows.
  EXPECT_FALSE(layout.Draw(painter, {}));
  painter.end();
  EXPECT_TRUE(image == ByDrawText(text, Qt::AlignTop | Qt::AlignLeft, other, rect));
}

}  // namespace
}  // namespace view_test
