#include "platform/qt/qt_icon.h"

#include <QGuiApplication>
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace platform::qt {

namespace {

// Each picture is also given at twice its size, pixel for pixel, so that a
// screen at a scale of 2 shows it sharp instead of interpolated.
constexpr int kScaleTwo = 2;

bool HasSize(const QIcon& icon, QSize size) {
  const QList<QSize> sizes = icon.availableSizes();
  return std::find(sizes.begin(), sizes.end(), size) != sizes.end();
}

void AddPicture(QIcon& icon, const QImage& image) {
  if (!image.isNull() && !HasSize(icon, image.size())) {
    icon.addPixmap(QPixmap::fromImage(image));
  }
}

// Each picture of `from` at twice its size, where `icon` has none of it.
void AddDoubled(QIcon& icon, const QIcon& from) {
  for (const QSize& size : from.availableSizes()) {
    AddPicture(icon, from.pixmap(size, 1.0).toImage().scaled(
                         size * kScaleTwo, Qt::IgnoreAspectRatio, Qt::FastTransformation));
  }
}

}  // namespace

QImage IconImage(const Icon& icon) {
  const std::vector<std::uint32_t> pixels = icon.Pixels();
  if (pixels.empty()) {
    return {};
  }
  QImage image(icon.width, icon.height, QImage::Format_ARGB32);
  const auto width = static_cast<std::size_t>(icon.width);
  for (int y = 0; y < icon.height; ++y) {
    // 0xAARRGGBB, as QRgb
    std::memcpy(image.scanLine(y), &pixels[static_cast<std::size_t>(y) * width],
                width * sizeof(std::uint32_t));
  }
  return image;
}

QPixmap IconPixmap(HICON icon) {
  if (icon == nullptr) {
    return {};
  }
  return QPixmap::fromImage(IconImage(*icon));
}

QIcon WindowIcon(HICON big, HICON small) {
  QIcon own;
  for (HICON icon : {big, small}) {
    if (icon != nullptr) {
      AddPicture(own, IconImage(*icon));
    }
  }
  if (own.isNull()) {
    return own;
  }
  QIcon result = own;
  AddDoubled(result, own);
  // The pictures the application drew for other sizes (the desktop's small
  // icon), where the dialog's icon has none of that size, and those doubled.
  QIcon drawn;
  for (const QSize& size : QGuiApplication::windowIcon().availableSizes()) {
    if (!HasSize(result, size)) {
      AddPicture(drawn, QGuiApplication::windowIcon().pixmap(size, 1.0).toImage());
    }
  }
  for (const QSize& size : drawn.availableSizes()) {
    AddPicture(result, drawn.pixmap(size, 1.0).toImage());
  }
  AddDoubled(result, drawn);
  return result;
}

QPixmap IconPixmapFor(HICON icon, double device_pixel_ratio) {
  QPixmap base = IconPixmap(icon);
  if (base.isNull() || device_pixel_ratio <= 1.0) {
    return base;
  }
  QPixmap picture = WindowIcon(icon, nullptr).pixmap(base.size(), device_pixel_ratio);
  picture.setDevicePixelRatio(static_cast<qreal>(picture.width()) / base.width());
  return picture;
}

}  // namespace platform::qt
