// Writes an icon picture as a PNG file for the desktop: the XPM source
// scaled by a whole factor, pixel for pixel; any other size is refused, so
// that no size is sampled unevenly from another.
// Usage: icon_png <icon.xpm> <out.png> <size>
#include <QImage>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: %s <icon.xpm> <out.png> <size>\n", argv[0]);
    return 2;
  }
  const QImage source(QString::fromLocal8Bit(argv[1]));
  const int size = std::atoi(argv[3]);
  if (source.isNull() || size <= 0) {
    std::fprintf(stderr, "%s: cannot read %s\n", argv[0], argv[1]);
    return 1;
  }
  if (source.width() != source.height() || size % source.width() != 0) {
    std::fprintf(stderr, "%s: %d is no whole multiple of the %dx%d picture %s\n", argv[0], size,
                 source.width(), source.height(), argv[1]);
    return 1;
  }
  const QImage scaled = source.convertToFormat(QImage::Format_ARGB32)
                            .scaled(size, size, Qt::IgnoreAspectRatio, Qt::FastTransformation);
  return scaled.save(QString::fromLocal8Bit(argv[2]), "PNG") ? 0 : 1;
}
