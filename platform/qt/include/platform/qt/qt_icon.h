// The model's icons (palette and rows of keys) as Qt images.
#pragma once

#include <QIcon>
#include <QImage>
#include <QPixmap>

#include "platform/resources.h"
#include "platform/types.h"

namespace platform::qt {

// The icon's picture, ARGB with its transparency; a null image for an
// invalid icon.
QImage IconImage(const Icon& icon);
// The same as a pixmap. Made afresh each time: a handle lives only as long as
// the model state that loaded it, so a cache by handle could outlive it.
QPixmap IconPixmap(HICON icon);
// A window icon from a dialog's big and small icons (either may be null):
// their pictures, and those of the application's window icon of sizes they
// lack (pictures drawn for the desktop's small icon), each also at twice its
// size, pixel for pixel, for a screen at a scale of 2. Null without either
// icon.
QIcon WindowIcon(HICON big, HICON small);
// The icon's picture for a screen of this device pixel ratio: at its own
// size in device-independent pixels, drawn from the largest picture of the
// window icon's that the ratio needs.
QPixmap IconPixmapFor(HICON icon, double device_pixel_ratio);

}  // namespace platform::qt
