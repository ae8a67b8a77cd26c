/*
 * Paints lettered, coloured tiles in memory and bundles four sizes of them into one icon, so no
 * image files are needed.
 */
#include "core/ui/CommandIcons.h"

#include <QPainter>
#include <QPixmap>

namespace core {

namespace {
QPixmap tile(const QColor& colour, const QString& text, int size) {
  QPixmap pm(size, size);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(colour);
  // The one-pixel inset leaves room for the smoothed edge; at size 24 the corner radius is 4.
  p.drawRoundedRect(QRectF(1, 1, size - 2, size - 2), size / 6.0, size / 6.0);
  QFont f = p.font();
  f.setBold(true);
  f.setPixelSize(int(size * 0.58));
  p.setFont(f);
  p.setPen(Qt::white);
  p.drawText(QRect(0, 0, size, size), Qt::AlignCenter, text);
  return pm;
}
}  // namespace

QIcon CommandIcon(int id, const QString& caption) {
  static const QColor colours[] = {QColor(0x2e, 0x6d, 0xb4), QColor(0x3a, 0x9d, 0x5d), QColor(0xc2, 0x5b, 0x2a),
                                   QColor(0x7b, 0x4f, 0xa8), QColor(0xb0, 0x36, 0x4a), QColor(0x1f, 0x8a, 0x8a),
                                   QColor(0x8a, 0x6d, 0x1f), QColor(0x4a, 0x5a, 0x70)};
  QString text = caption;
  text.remove(QLatin1Char('&'));
  text = text.left(1);
  // The cast keeps the index in range for a negative id: -1 becomes 4294967295, which modulo 8
  // gives 7.
  const QColor colour = colours[unsigned(id) % (sizeof colours / sizeof colours[0])];
  QIcon icon;
  // Each size is painted on its own, so the letter stays sharp instead of being scaled.
  for (int size : {16, 24, 32, 48}) icon.addPixmap(tile(colour, text, size));
  return icon;
}

}  // namespace core
