// The window the view builds for a template: its size from the dialog units,
// each control of the right kind at its converted place, with its text and
// the look its styles ask for.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <cstdlib>
#include <memory>

#include "platform/qt/dialog_units.h"
#include "platform/qt/qt_icon.h"
#include "view_fixture.h"

namespace view_test {
namespace {

using platform::qt::BaseUnits;
using platform::qt::IconImage;
using platform::qt::IconPixmapFor;

int Round(int du, int base, int divisor) {
  // The Windows rule, written out: du * base / divisor, halves up.
  return (2 * du * base + divisor) / (2 * divisor);
}

TEST_F(ViewTest, TheWindowIsTheTemplateSizeInTheFontsBaseUnits) {
  const auto dialog = Open();
  QDialog* window = Window(*dialog);
  ASSERT_NE(window, nullptr);
  const BaseUnits base = view_.DialogBaseUnits(dialog->m_hWnd);
  EXPECT_EQ(window->size(), QSize(Round(183, base.x, 4), Round(129, base.y, 8)));
  // The model's client rectangle is the window's.
  RECT client{};
  GetClientRect(dialog->m_hWnd, &client);
  EXPECT_EQ(client.right, window->width());
  EXPECT_EQ(client.bottom, window->height());
  if (base == BaseUnits{7, 13}) {
    EXPECT_EQ(window->size(), QSize(320, 210));
  }
}

TEST_F(ViewTest, ControlsSitAtTheirTemplateRectanglesConverted) {
  const auto dialog = Open();
  const BaseUnits base = view_.DialogBaseUnits(dialog->m_hWnd);
  struct Case {
    int id, x, y, cx, cy;
  };
  for (const Case c : {Case{IDC_SIZE, 44, 11, 34, 14}, Case{IDC_CLEAR, 31, 10, 10, 27},
                       Case{IDC_FLAG, 107, 23, 64, 18}, Case{IDC_LABEL, 141, 46, 15, 8}}) {
    const QWidget* widget = view_.ControlWidget(dialog->Item(c.id));
    ASSERT_NE(widget, nullptr) << c.id;
    EXPECT_EQ(widget->geometry(), QRect(Round(c.x, base.x, 4), Round(c.y, base.y, 8),
                                        Round(c.cx, base.x, 4), Round(c.cy, base.y, 8)))
        << "control " << c.id;
  }
  if (base == BaseUnits{7, 13}) {
    EXPECT_EQ(view_.ControlWidget(dialog->Item(IDC_SIZE))->geometry(), QRect(77, 18, 60, 23));
  }
  // A drop-down combo box: the field at the template's place and width, the
  // list reaching down to the template's height.
  auto* combo = Widget<QComboBox>(*dialog, IDC_MB);
  ASSERT_NE(combo, nullptr);
  EXPECT_EQ(combo->pos(), QPoint(Round(44, base.x, 4), Round(25, base.y, 8)));
  EXPECT_EQ(combo->width(), Round(34, base.x, 4));
  EXPECT_LT(combo->height(), Round(67, base.y, 8));
  // An icon static takes its icon's own size.
  EXPECT_EQ(view_.ControlWidget(dialog->Item(IDC_PICTURE))->geometry(),
            QRect(Round(11, base.x, 4), Round(23, base.y, 8), 4, 2));
}

TEST_F(ViewTest, EachControlIsTheWidgetOfItsKindWithItsTemplateText) {
  const auto dialog = Open();
  QDialog* window = Window(*dialog);
  EXPECT_EQ(window->windowTitle(), Q("テスト用ダイアログ"));
  EXPECT_EQ(window->font().family(), QStringLiteral("IPAPGothic"));
  // No minimize or maximize box: the template has none.
  EXPECT_FALSE(window->windowFlags() & Qt::WindowMinimizeButtonHint);
  EXPECT_FALSE(window->windowFlags() & Qt::WindowMaximizeButtonHint);
  EXPECT_TRUE(window->windowFlags() & Qt::WindowCloseButtonHint);
  EXPECT_EQ(window->minimumSize(), window->maximumSize());

  auto* ok = Widget<QPushButton>(*dialog, IDOK);
  ASSERT_NE(ok, nullptr);
  EXPECT_EQ(ok->text(), Q("閉じる"));
  EXPECT_FALSE(ok->isVisible());
  EXPECT_FALSE(ok->autoDefault());
  EXPECT_FALSE(ok->isDefault());
  EXPECT_EQ(Widget<QPushButton>(*dialog, IDCANCEL)->text(), Q("ｷｬﾝｾﾙ"));
  EXPECT_TRUE(Widget<QPushButton>(*dialog, IDC_GO)->isVisible());

  auto* flag = Widget<QCheckBox>(*dialog, IDC_FLAG);
  ASSERT_NE(flag, nullptr);
  EXPECT_EQ(flag->text(), Q("オーサリング後の容量増を見込む"));
  EXPECT_FALSE(flag->isChecked());

  auto* label = Widget<QLabel>(*dialog, IDC_LABEL);
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->text(), Q("％増"));
  EXPECT_NE(Widget<QLabel>(*dialog, IDC_PICTURE), nullptr);

  auto* locked = Widget<QLineEdit>(*dialog, IDC_LOCKED);
  ASSERT_NE(locked, nullptr);
  EXPECT_FALSE(locked->isEnabled());
  EXPECT_FALSE(Widget<QLineEdit>(*dialog, IDC_HIDDEN)->isVisible());
}

TEST_F(ViewTest, TextsAlignRightWhereTheStylesSaySo) {
  const auto dialog = Open();
  EXPECT_TRUE(Widget<QLineEdit>(*dialog, IDC_SIZE)->alignment() & Qt::AlignRight);  // WS_EX_RIGHT
  EXPECT_TRUE(Widget<QLineEdit>(*dialog, IDC_PER)->alignment() & Qt::AlignRight);   // ES_RIGHT
  EXPECT_TRUE(Widget<QLineEdit>(*dialog, IDC_LOCKED)->alignment() & Qt::AlignLeft);
  EXPECT_TRUE(Widget<QComboBox>(*dialog, IDC_MB)->lineEdit()->alignment() & Qt::AlignRight);
}

TEST_F(ViewTest, TheComboListKeepsTheStoredOrderAndOffersNoCompletion) {
  const auto dialog = Open();
  auto* combo = Widget<QComboBox>(*dialog, IDC_MB);
  ASSERT_NE(combo, nullptr);
  EXPECT_TRUE(combo->isEditable());
  QStringList items;
  for (int i = 0; i < combo->count(); ++i) {
    items << combo->itemText(i);
  }
  EXPECT_EQ(items, QStringList({"8400", "4700", "2800", "700", "650"}));
  // No item chosen and the field empty, as in the model after filling.
  EXPECT_EQ(combo->currentIndex(), -1);
  EXPECT_EQ(combo->lineEdit()->text(), QString());
  EXPECT_EQ(combo->completer(), nullptr);
  EXPECT_EQ(combo->lineEdit()->completer(), nullptr);
}

TEST_F(ViewTest, TheWindowIconIsTheDialogsIcon) {
  const auto dialog = Open();
  const QIcon icon = Window(*dialog)->windowIcon();
  ASSERT_FALSE(icon.isNull());
  const QImage image = icon.pixmap(QSize(4, 2)).toImage().convertToFormat(QImage::Format_ARGB32);
  ASSERT_EQ(image.size(), QSize(4, 2));
  EXPECT_EQ(image.pixel(0, 0), 0xFFFF0000U);
  EXPECT_EQ(qAlpha(image.pixel(3, 0)), 0);
  EXPECT_EQ(image.pixel(2, 1), 0xFF0000FFU);
}

// A dialog's icons become its window's icon once it shows; an icon set
// while it is hidden is the icon when it shows again, and one set while it
// shows is the icon at once.
TEST_F(ViewTest, TheWindowIconFollowsTheDialogsIconHiddenOrShown) {
  const auto dialog = Open();
  const auto top_left = [&] {
    return Window(*dialog)
        ->windowIcon()
        .pixmap(QSize(4, 2))
        .toImage()
        .convertToFormat(QImage::Format_ARGB32)
        .pixel(0, 0);
  };
  Icon blue_top = TestIcon();
  blue_top.rows = {"bbbb", "rr.."};
  Icon green = TestIcon();
  green.palette.emplace_back("g", 0xFF00FF00U);
  green.rows = {"gggg", "gggg"};

  dialog->ShowWindow(SW_HIDE);
  QApplication::processEvents();
  dialog->SetIcon(&blue_top, TRUE);
  dialog->SetIcon(&blue_top, FALSE);
  dialog->ShowWindow(SW_SHOW);
  QApplication::processEvents();
  ASSERT_TRUE(Window(*dialog)->isVisible());
  EXPECT_EQ(top_left(), 0xFF0000FFU);

  dialog->SetIcon(&green, TRUE);
  dialog->SetIcon(&green, FALSE);
  EXPECT_EQ(top_left(), 0xFF00FF00U);
  dialog->SetIcon(nullptr, TRUE);  // these icons go before the dialog
  dialog->SetIcon(nullptr, FALSE);
}

// Every picture at twice its size is the picture pixel for pixel (a screen
// at a scale of 2 gets no interpolated icon), and the application's own
// pictures fill in the sizes the dialog's icon lacks, doubled too, but never
// replace its picture.
TEST_F(ViewTest, TheWindowIconHoldsWholeMultiplesAndTheApplicationsOtherSizes) {
  QImage drawn(3, 3, QImage::Format_ARGB32);
  drawn.fill(0xFF00FF00U);
  QImage same_size(4, 2, QImage::Format_ARGB32);
  same_size.fill(0xFF123456U);
  QIcon application;
  application.addPixmap(QPixmap::fromImage(drawn));
  application.addPixmap(QPixmap::fromImage(same_size));
  const QIcon previous = QGuiApplication::windowIcon();
  QGuiApplication::setWindowIcon(application);
  const auto dialog = Open();
  const QIcon icon = Window(*dialog)->windowIcon();
  QGuiApplication::setWindowIcon(previous);
  const QList<QSize> sizes = icon.availableSizes();
  for (const QSize size : {QSize(4, 2), QSize(8, 4), QSize(3, 3), QSize(6, 6)}) {
    EXPECT_TRUE(sizes.contains(size)) << size.width() << "x" << size.height();
  }
  for (const int factor : {1, 2}) {
    SCOPED_TRACE(factor);
    const QImage image =
        icon.pixmap(QSize(4, 2) * factor, 1.0).toImage().convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(image.size(), QSize(4, 2) * factor);
    const QImage source = IconImage(TestIcon());
    for (int y = 0; y < image.height(); ++y) {
      for (int x = 0; x < image.width(); ++x) {
        ASSERT_EQ(image.pixel(x, y), source.pixel(x / factor, y / factor)) << x << "," << y;
      }
    }
  }
  EXPECT_EQ(icon.pixmap(QSize(3, 3), 1.0).toImage().pixel(1, 1), 0xFF00FF00U);
  EXPECT_EQ(icon.pixmap(QSize(6, 6), 1.0).toImage().pixel(5, 5), 0xFF00FF00U);
}

// The about box's icon static on a screen at a scale of 2: the picture at
// its own size in device-independent pixels, drawn pixel for pixel at twice
// the resolution.
TEST(IconPixmapFor, AScaleOfTwoGetsThePictureDoubledPixelForPixel) {
  const Icon source = TestIcon();
  const QPixmap plain = IconPixmapFor(&source, 1.0);
  EXPECT_EQ(plain.size(), QSize(4, 2));
  const QPixmap sharp = IconPixmapFor(&source, 2.0);
  EXPECT_EQ(sharp.deviceIndependentSize().toSize(), QSize(4, 2));
  EXPECT_DOUBLE_EQ(sharp.devicePixelRatio(), 2.0);
  const QImage image = sharp.toImage().convertToFormat(QImage::Format_ARGB32);
  ASSERT_EQ(image.size(), QSize(8, 4));
  const QImage picture = IconImage(source);
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 8; ++x) {
      ASSERT_EQ(image.pixel(x, y), picture.pixel(x / 2, y / 2)) << x << "," << y;
    }
  }
}

}  // namespace
}  // namespace view_test

// ---- Static texts wider than their rectangles ------------------------------

namespace view_test {
namespace {

constexpr UINT IDD_TEXTS = 510;
constexpr int IDC_LEFT = 1100;     // grows right, up to the button in its row
constexpr int IDC_RIGHT = 1101;    // WS_EX_RIGHT: grows left, up to the button in its row
constexpr int IDC_CENTRE = 1102;   // SS_CENTER: grows both ways
constexpr int IDC_SQUEEZE = 1103;  // wider than all its free space
constexpr int IDC_FITS = 1104;     // fits its rectangle
constexpr int IDC_WALL_A = 1110;
constexpr int IDC_WALL_B = 1111;
constexpr int IDC_WALL_C = 1112;

DialogTemplate TextsTemplate() {
  DialogTemplate t;
  t.id = IDD_TEXTS;
  t.caption = "Texts";
  t.style = WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
  t.cx = 183;
  t.cy = 90;
  t.font = {9, J("ＭＳ Ｐゴシック"), 0, false, 1};
  const auto kPush = ControlKind::kPushButton;
  const auto kStatic = ControlKind::kStaticText;
  t.controls = {
      Control(IDC_WALL_A, kPush, "A", 100, 8, 20, 14, BS_PUSHBUTTON | WS_TABSTOP),
      Control(IDC_WALL_B, kPush, "B", 5, 28, 20, 14, BS_PUSHBUTTON | WS_TABSTOP),
      Control(IDC_WALL_C, kPush, "C", 57, 48, 20, 14, BS_PUSHBUTTON | WS_TABSTOP),
      Control(IDC_LEFT, kStatic, "Left text that runs on", 10, 10, 20, 8, SS_LEFT),
      Control(IDC_RIGHT, kStatic, "Right side", 60, 30, 15, 8, SS_LEFT, WS_EX_RIGHT),
      Control(IDC_SQUEEZE, kStatic, "1K=1000(Size)", 10, 50, 20, 8, SS_LEFT),
      Control(IDC_CENTRE, kStatic, "Centred text", 100, 70, 10, 8, SS_CENTER),
      Control(IDC_FITS, kStatic, "Fits", 140, 30, 30, 8, SS_LEFT),
  };
  return t;
}

// The box of what `widget` paints of its own (no background), in its
// parent's coordinates.
QRect InkOf(QWidget& widget) {
  QImage image(widget.size(), QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  widget.render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
  QRect box;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if (qAlpha(image.pixel(x, y)) != 0) {
        box |= QRect(x, y, 1, 1);
      }
    }
  }
  return box.translated(widget.pos());
}

class StaticTextTest : public ViewTest {
 protected:
  void SetUp() override {
    auto set = std::make_shared<ResourceSet>();
    set->AddDialog(TextsTemplate());
    set->AddIcon(TestIcon());
    InstallResources(set);
    dialog_ = std::make_unique<TestDlg>(IDD_TEXTS);
    ASSERT_TRUE(dialog_->Create());
    QApplication::processEvents();
    base_ = view_.DialogBaseUnits(dialog_->m_hWnd);
  }
  void TearDown() override {
    dialog_.reset();
    ViewTest::TearDown();
  }

  QRect Rect(int id) const {
    const HWND control = dialog_->Item(id);
    return platform::qt::ToPixels(base_, control->X(), control->Y(), control->Width(),
                                  control->Height());
  }
  QLabel* Label(int id) const { return Widget<QLabel>(*dialog_, id); }

  std::unique_ptr<TestDlg> dialog_;
  BaseUnits base_;
};

TEST_F(StaticTextTest, ATextThatDoesNotFitTakesTheFreeSpaceUpToTheNextControl) {
  const QRect client = Window(*dialog_)->rect();
  const int full_size = QFontInfo(Window(*dialog_)->font()).pixelSize();
  struct Case {
    int id;
    QRect free;  // where its ink may go
    bool smaller;
  };
  const Case cases[] = {
      // Across to the button in its row.
      {IDC_LEFT,
       QRect(Rect(IDC_LEFT).topLeft(), QPoint(Rect(IDC_WALL_A).left() - 1, client.bottom())),
       false},
      // To the left, to the button's right edge; not past its own right edge.
      {IDC_RIGHT,
       QRect(QPoint(Rect(IDC_WALL_B).right() + 1, Rect(IDC_RIGHT).top()),
             QPoint(Rect(IDC_RIGHT).right() + 1, client.bottom())),
       false},
      // About its centre, inside the client area.
      {IDC_CENTRE, QRect(QPoint(0, Rect(IDC_CENTRE).top()), client.bottomRight()), false},
      // Wider than the room before the button even there: a smaller size.
      {IDC_SQUEEZE,
       QRect(Rect(IDC_SQUEEZE).topLeft(), QPoint(Rect(IDC_WALL_C).left() - 1, client.bottom())),
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    QLabel* label = Label(c.id);
    ASSERT_NE(label, nullptr);
    const QRect ink = InkOf(*label);
    const QFontMetrics metrics = label->fontMetrics();
    EXPECT_TRUE(c.free.contains(ink))
        << "ink " << ink.x() << "," << ink.y() << " " << ink.width() << "x" << ink.height();
    // Whole and on one line.
    EXPECT_GE(ink.width(), metrics.tightBoundingRect(label->text()).width() - 1);
    EXPECT_LE(ink.height(), metrics.height() + 1);
    const int size = QFontInfo(label->font()).pixelSize();
    EXPECT_EQ(size < full_size, c.smaller) << size << " px";
    for (const int other : {IDC_WALL_A, IDC_WALL_B, IDC_WALL_C, IDC_LEFT, IDC_RIGHT, IDC_CENTRE,
                            IDC_SQUEEZE, IDC_FITS}) {
      if (other != c.id) {
        EXPECT_FALSE(ink.intersects(Rect(other))) << "over control " << other;
      }
    }
  }
  // The centred text keeps its centre.
  const QRect centred = InkOf(*Label(IDC_CENTRE));
  EXPECT_LE(std::abs((centred.left() + centred.right()) -
                     (Rect(IDC_CENTRE).left() + Rect(IDC_CENTRE).right())),
            2);
}

TEST_F(StaticTextTest, ATextThatFitsStaysInItsRectangleAndAChangedTextIsPlacedAgain) {
  QLabel* fits = Label(IDC_FITS);
  EXPECT_EQ(fits->geometry(), Rect(IDC_FITS));
  EXPECT_EQ(fits->font(), Window(*dialog_)->font());

  // Short: back in its rectangle, in the dialog's font; long again: across.
  SetWindowText(dialog_->Item(IDC_SQUEEZE), "1K");
  QLabel* squeeze = Label(IDC_SQUEEZE);
  EXPECT_EQ(squeeze->text(), "1K");
  EXPECT_TRUE(Rect(IDC_SQUEEZE).contains(InkOf(*squeeze)));
  EXPECT_EQ(QFontInfo(squeeze->font()).pixelSize(),
            QFontInfo(Window(*dialog_)->font()).pixelSize());
  SetWindowText(dialog_->Item(IDC_FITS), "Fits no longer, it runs on");
  EXPECT_GT(InkOf(*fits).right(), Rect(IDC_FITS).right());
  EXPECT_LE(InkOf(*fits).right(), Window(*dialog_)->rect().right());
}

}  // namespace
}  // namespace view_test
