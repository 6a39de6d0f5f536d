#include "platform/qt/qt_icon.h"

namespace platform::qt {

QImage IconImage(const Icon& icon) {
  if (!icon.IsValid() || icon.width <= 0 || icon.height <= 0) {
    return {};
  }
  QImage image(icon.width, icon.height, QImage::Format_ARGB32);
  for (int y = 0; y < icon.height; ++y) {
    for (int x = 0; x < icon.width; ++x) {
      image.setPixel(x, y, icon.PixelAt(x, y));  // 0xAARRGGBB, as QRgb
    }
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
  QIcon result;
  if (big != nullptr) {
    result.addPixmap(IconPixmap(big));
  }
  if (small != nullptr && small != big) {
    result.addPixmap(IconPixmap(small));
  }
  return result;
}

}  // namespace platform::qt
