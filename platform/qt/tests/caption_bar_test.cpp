// The caption the view draws where the window system draws none: the whole
// title, a close box and the icon, which open what the window asks for.
#include "caption_bar.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QPixmap>
#include <QTest>
#include <QWidget>
#include <optional>

#include "platform/types.h"

namespace view_test {
namespace {

using platform::qt::detail::CaptionBar;

constexpr platform::DWORD kDialogStyle =
    platform::WS_POPUP | platform::WS_CAPTION | platform::WS_SYSMENU | platform::DS_MODALFRAME;

struct Caption {
  QWidget window;
  std::optional<QPoint> menu_at;
  int closes = 0;
  CaptionBar* bar = nullptr;

  explicit Caption(platform::DWORD style, const QString& title, int width) {
    window.resize(width, 200);
    window.setWindowTitle(title);
    QPixmap icon(16, 16);
    icon.fill(Qt::red);
    window.setWindowIcon(QIcon(icon));
    bar = new CaptionBar(
        style, [this](QPoint at) { menu_at = at; }, [this] { ++closes; }, window);
  }
};

// The columns that differ from the caption's background within `area`.
std::pair<int, int> InkColumns(const QImage& image, const QRect& area) {
  const QRgb background = image.pixel(area.left(), 1);
  int first = -1;
  int last = -1;
  for (int x = area.left(); x <= area.right(); ++x) {
    for (int y = area.top(); y <= area.bottom(); ++y) {
      if (image.pixel(x, y) != background) {
        first = first < 0 ? x : first;
        last = x;
        break;
      }
    }
  }
  return {first, last};
}

TEST(CaptionBar, ShowsTheWholeTitleBetweenTheIconAndTheCloseBox) {
  const QString title = QStringLiteral("Vellumbrix for making DVD");
  Caption caption(kDialogStyle, title, 320);
  CaptionBar& bar = *caption.bar;
  EXPECT_TRUE(caption.window.windowFlags().testFlag(Qt::FramelessWindowHint));
  EXPECT_EQ(bar.width(), 320);
  ASSERT_FALSE(bar.CloseBox().isNull());
  ASSERT_FALSE(bar.IconArea().isNull());
  EXPECT_GT(bar.TitleArea().left(), bar.IconArea().right());
  EXPECT_LT(bar.TitleArea().right(), bar.CloseBox().left());
  const QImage image = bar.grab().toImage().convertToFormat(QImage::Format_ARGB32);
  const auto [first, last] = InkColumns(image, bar.TitleArea());
  ASSERT_GE(first, 0) << "no title drawn";
  // As wide as the title set in the caption's font: not cut, not elided.
  EXPECT_GE(last - first + 2, QFontMetrics(bar.font()).horizontalAdvance(title) - 2);
  // The caption follows the window's width (a message box lays itself out
  // as it shows).
  caption.window.show();
  caption.window.resize(400, 200);
  EXPECT_EQ(bar.width(), 400);
}

TEST(CaptionBar, TheCloseBoxClosesTheIconOpensTheMenuADragElsewhereDoesNeither) {
  Caption caption(kDialogStyle, QStringLiteral("Title"), 320);
  CaptionBar& bar = *caption.bar;
  QTest::mouseClick(&bar, Qt::LeftButton, {}, bar.CloseBox().center());
  EXPECT_EQ(caption.closes, 1);
  EXPECT_FALSE(caption.menu_at.has_value());
  QTest::mouseClick(&bar, Qt::LeftButton, {}, bar.IconArea().center());
  ASSERT_TRUE(caption.menu_at.has_value());
  EXPECT_EQ(*caption.menu_at, bar.mapToGlobal(bar.IconArea().bottomLeft() + QPoint(0, 1)));
  caption.menu_at.reset();
  // Pressed on the close box and released away from it: no close.
  QTest::mousePress(&bar, Qt::LeftButton, {}, bar.CloseBox().center());
  QTest::mouseRelease(&bar, Qt::LeftButton, {}, bar.TitleArea().center());
  QTest::mouseClick(&bar, Qt::LeftButton, {}, bar.TitleArea().center());
  EXPECT_EQ(caption.closes, 1);
  EXPECT_FALSE(caption.menu_at.has_value());
}

TEST(CaptionBar, WithoutASystemMenuNoCloseBoxAndNoIcon) {
  Caption caption(platform::WS_POPUP | platform::WS_CAPTION, QStringLiteral("Title"), 320);
  EXPECT_TRUE(caption.bar->CloseBox().isNull());
  EXPECT_TRUE(caption.bar->IconArea().isNull());
  EXPECT_EQ(caption.bar->TitleArea().right(), caption.bar->width() - 5);
}

// A message box's caption: a close box, and no icon, as it has no menu for
// the icon to open; the title starts at the left.
TEST(CaptionBar, WithoutAMenuToOpenNoIcon) {
  QWidget window;
  window.resize(240, 120);
  window.setWindowTitle(QStringLiteral("Vellumbrix"));
  QPixmap icon(16, 16);
  icon.fill(Qt::red);
  window.setWindowIcon(QIcon(icon));
  int closes = 0;
  auto* bar = new CaptionBar(
      kDialogStyle, {}, [&closes] { ++closes; }, window);
  EXPECT_TRUE(bar->IconArea().isNull());
  EXPECT_EQ(bar->TitleArea().left(), 4);
  const QImage image = bar->grab().toImage().convertToFormat(QImage::Format_ARGB32);
  EXPECT_NE(image.pixel(4 + 8, image.height() / 2), qRgb(255, 0, 0)) << "an icon drawn";
  QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(12, bar->height() / 2));
  EXPECT_EQ(closes, 0);
  QTest::mouseClick(bar, Qt::LeftButton, {}, bar->CloseBox().center());
  EXPECT_EQ(closes, 1);
}

}  // namespace
}  // namespace view_test
