// The window the view builds for a template: its size from the dialog units,
// each control of the right kind at its converted place, with its text and
// the look its styles ask for.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "platform/qt/dialog_units.h"
#include "view_fixture.h"

namespace view_test {
namespace {

using platform::qt::BaseUnits;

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

}  // namespace
}  // namespace view_test
