// Draws the program's icon into PNG files for the desktop's icon theme, with the same painter
// code that draws the window's own icon, so the two never drift apart.
#include "window/app/icon_shapes.h"

#include <QDir>
#include <QImage>
#include <QPainter>

#include <cstdio>
#include <cstdlib>

int main(int argc, char* argv[]) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s OUTPUT-FOLDER SIZE...\n", argv[0]);
    return 2;
  }
  const QString root = QString::fromLocal8Bit(argv[1]);
  for (int i = 2; i < argc; ++i) {
    const int px = std::atoi(argv[i]);
    if (px <= 0) {
      std::fprintf(stderr, "not a size: %s\n", argv[i]);
      return 2;
    }
    QImage image(px, px, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(px / 16.0, px / 16.0);
    lantavue::shapes::framedPicture(p);
    p.end();
    const QString folder = QStringLiteral("%1/%2x%2/apps").arg(root).arg(px);
    if (!QDir().mkpath(folder) || !image.save(folder + QStringLiteral("/lantavue.png"))) {
      std::fprintf(stderr, "cannot write the %d px icon into %s\n", px, qPrintable(folder));
      return 1;
    }
  }
  return 0;
}
