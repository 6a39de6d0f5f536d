// Every static text of the calculator's two windows shows whole in the Qt
// view (offscreen): the pixels it really paints, in the font its widget
// really uses, at one and two device pixels per pixel, cover the whole text
// on one line, inside the client area and clear of every other control. The time text for each of
// its forms.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QStyle>
#include <QTest>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/main_app.h"
#include "calc/conversions.h"
#include "platform/codepage.h"
#include "platform/qt/dialog_units.h"
#include "platform/qt/qt_view.h"
#include "platform/view.h"
#include "platform/window.h"
#include "ui/resource.h"
#include "ui/resources.h"
#include "ui/saved_values.h"

namespace {

// The box of the pixels an image has painted; empty when none.
QRect InkOf(const QImage& image) {
  QRect box;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if (qAlpha(image.pixel(x, y)) != 0) {
        box |= QRect(x, y, 1, 1);
      }
    }
  }
  return box;
}

// What `widget` paints of its own (no background) at `scale` device pixels
// per pixel, as a box of device pixels in its parent's coordinates.
QRect InkOf(QWidget& widget, int scale) {
  QImage image(widget.size() * scale, QImage::Format_ARGB32_Premultiplied);
  image.setDevicePixelRatio(scale);
  image.fill(Qt::transparent);
  widget.render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
  return InkOf(image).translated(widget.pos() * scale);
}

// What `text` paints in `font` on one line with nothing in the way, placed
// as a static control at `control` places it (from its left edge, up to its
// right edge, or about its centre), in device pixels as InkOf gives them.
QRect WholeInk(const QFont& font, const QString& text, const QRect& control, Qt::Alignment align,
               int scale) {
  const QFontMetrics metrics(font);
  const int margin = metrics.horizontalAdvance(text) + 2 * metrics.height();
  QImage image(QSize(control.right() + 2 * margin, control.bottom() + 2 * margin) * scale,
               QImage::Format_ARGB32_Premultiplied);
  image.setDevicePixelRatio(scale);
  image.fill(Qt::transparent);
  QRect area = control.translated(margin, margin);
  if (align & Qt::AlignRight) {
    area.setLeft(0);
  } else if (align & Qt::AlignHCenter) {
    area.adjust(-margin, 0, margin, 0);
  } else {
    area.setRight(control.right() + 2 * margin - 1);
  }
  QPainter painter(&image);
  painter.setFont(font);
  QApplication::style()->drawItemText(&painter, area, static_cast<int>(align | Qt::AlignTop),
                                      QApplication::palette(), true, text);
  painter.end();
  return InkOf(image).translated(-margin * scale, -margin * scale);
}

Qt::Alignment AlignmentOf(platform::HWND label) {
  const platform::DWORD type = label->Style() & platform::SS_TYPEMASK;
  if (type == platform::SS_CENTER) {
    return Qt::AlignHCenter;
  }
  if (type == platform::SS_RIGHT ||
      (type == platform::SS_LEFT && (label->ExStyle() & platform::WS_EX_RIGHT) != 0)) {
    return Qt::AlignRight;
  }
  return Qt::AlignLeft;
}

QString TimeText(std::int32_t seconds) {
  return QString::fromStdString(platform::Cp932ToUtf8(calc::FormatTime(seconds)));
}

class TextsShowWhole : public ::testing::Test {
 protected:
  TextsShowWhole() {
    ui::InstallCalculatorResources();
    platform::AfxWinInit("/opt/Vellumbrix/Vellumbrix.EXE");
  }

  // Runs the main window with `steps` once its event loop runs.
  void Run(const std::function<void()>& steps) {
    ui::CopySavedValues(ui::DefaultSavedValues(), dlg_);
    app_.m_pMainWnd = &dlg_;
    QTimer::singleShot(0, [&] {
      steps();
      if (dlg_.ContinueModal()) {
        QTest::keyClick(view_.DialogWidget(dlg_.m_hWnd), Qt::Key_Escape);
      }
    });
    dlg_.DoModal();
  }

  // Checks that `label` of `dialog` shows `text` whole.
  void ExpectWhole(platform::HWND dialog, platform::HWND label, const QString& text) {
    auto* widget = qobject_cast<QLabel*>(view_.ControlWidget(label));
    ASSERT_NE(widget, nullptr);
    ASSERT_EQ(widget->text(), text);
    const QRect ink = InkOf(*widget, 1);
    SCOPED_TRACE(text.toStdString() + " in " +
                 std::to_string(QFontInfo(widget->font()).pixelSize()) + " px");
    const platform::qt::BaseUnits base = view_.DialogBaseUnits(dialog);
    const QDialog* window = view_.DialogWidget(dialog);
    // The client area is the window's lower part: above it, where the
    // window system draws no caption (Wayland), is the view's own.
    const QRect client(0, window->height() - platform::qt::ToPixelsY(base, dialog->Height()),
                       window->width(), platform::qt::ToPixelsY(base, dialog->Height()));
    const QRect control =
        platform::qt::ToPixels(base, label->X(), label->Y(), label->Width(), label->Height())
            .translated(client.topLeft());
    // At one and two device pixels per pixel.
    for (const int scale : {1, 2}) {
      EXPECT_EQ(InkOf(*widget, scale),
                WholeInk(widget->font(), text, control, AlignmentOf(label), scale))
          << "not drawn whole on one line from its rectangle, at scale " << scale;
    }
    EXPECT_TRUE(client.contains(ink)) << "outside the client area";
    for (platform::HWND other : dialog->Children()) {
      const QWidget* other_widget = view_.ControlWidget(other);
      if (other != label && other_widget != nullptr) {
        EXPECT_FALSE(ink.intersects(other_widget->geometry()))
            << "over the control " << other->Id() << " (" << platform::Cp932ToUtf8(other->Text())
            << ")";
      }
    }
  }

  // Every static text of `dialog` as it is now.
  void ExpectAllWhole(platform::HWND dialog) {
    int texts = 0;
    for (platform::HWND control : dialog->Children()) {
      if (control->Kind() == platform::WindowKind::kStaticText) {
        ExpectWhole(dialog, control,
                    QString::fromStdString(platform::Cp932ToUtf8(control->Text())));
        ++texts;
      }
    }
    EXPECT_GT(texts, 0);
  }

  platform::AfxState state_;
  CMainApp app_;
  platform::qt::QtView view_;
  ui::CMainDlg dlg_;
};

TEST_F(TextsShowWhole, InTheMainWindow) {
  Run([&] { ExpectAllWhole(dlg_.m_hWnd); });
}

TEST_F(TextsShowWhole, InTheAboutBox) {
  bool checked = false;
  Run([&] {
    QTimer::singleShot(0, [&] {
      const platform::HWND about = platform::GetLastActivePopup(dlg_.m_hWnd);
      ASSERT_NE(about, dlg_.m_hWnd);
      ExpectAllWhole(about);
      checked = true;
      QTest::keyClick(view_.DialogWidget(about), Qt::Key_Escape);
    });
    platform::UserSystemCommand(dlg_.m_hWnd, ui::IDM_ABOUT);
  });
  EXPECT_TRUE(checked);
}

TEST_F(TextsShowWhole, TheTimeTextInEachOfItsForms) {
  Run([&] {
    const platform::HWND label = platform::GetDlgItem(dlg_.m_hWnd, ui::IDC_TIME_TEXT);
    // The widest form in the window's font, whatever its digits' widths.
    const QFontMetrics metrics(view_.DialogWidget(dlg_.m_hWnd)->font());
    std::int32_t widest = 0;
    int widest_width = 0;
    for (std::int32_t seconds = -86399; seconds <= 86399; ++seconds) {
      const int width = metrics.horizontalAdvance(TimeText(seconds));
      if (width > widest_width) {
        widest = seconds;
        widest_width = width;
      }
    }
    for (const std::int32_t seconds : {0, 59, 3599, 6800, 43199, 86399, 86400, -1, -59, -60, -3599,
                                       -6800, -43199, -86399, widest}) {
      platform::UserReplaceText(platform::GetDlgItem(dlg_.m_hWnd, ui::IDC_SECONDS),
                                std::to_string(seconds));
      ExpectWhole(dlg_.m_hWnd, label, TimeText(seconds));
    }
  });
}

}  // namespace
