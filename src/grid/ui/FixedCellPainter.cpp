/*
 * Draws one fixed cell in layers: background, edge lines, picture, then text in the space the
 * picture leaves. Colours, picture and bold come from the model's cell properties, with the
 * palette as fallback, while text, alignment and wrapping come from the caller. The painter's
 * state is saved and restored, so the caller's pen, font and clip survive.
 */
#include "grid/ui/FixedCellPainter.h"

#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QPixmap>

#include "grid/ColorCode.h"
#include "grid/FlexGridModel.h"

namespace grid {

void PaintFixedCell(QPainter& p, const QRect& rect, const FlexGridModel& model, int r, int c,
                    const FixedCellLook& look, const QPalette& palette, const QFont& font) {
  if (rect.isEmpty()) return;
  p.save();
  const QVariant back = model.Cell(CellBackColor, r, c, r, c);
  const QColor bg = back.isValid() ? ColorFromCode(back.toUInt(), palette) : palette.color(QPalette::Button);
  p.fillRect(rect, bg);
  p.setPen(palette.color(QPalette::Mid));
  p.drawLine(rect.topRight(), rect.bottomRight());
  p.drawLine(rect.bottomLeft(), rect.bottomRight());

  QRect inner = rect.adjusted(3, 1, -3, -1);
  const QVariant pic = model.Cell(CellPicture, r, c, r, c);
  if (pic.isValid()) {
    QPixmap pm;
    if (pic.canConvert<QPixmap>()) pm = pic.value<QPixmap>();
    // The picture may be stored as a pixmap, an icon or an image; an icon is rendered at 16 x 16.
    if (pm.isNull() && pic.canConvert<QIcon>()) pm = pic.value<QIcon>().pixmap(16, 16);
    if (pm.isNull() && pic.canConvert<QImage>()) pm = QPixmap::fromImage(pic.value<QImage>());
    if (!pm.isNull()) {
      // Width and height are capped separately, so a 40 x 16 picture in a space of 20 x 16 is
      // squeezed to fit, not cropped.
      const QSize s = pm.deviceIndependentSize().toSize().boundedTo(inner.size());
      const QRect pr(inner.left(), inner.top() + (inner.height() - s.height()) / 2, s.width(), s.height());
      p.drawPixmap(pr, pm);
      if (!look.text.isEmpty()) inner.setLeft(pr.right() + 3);
    }
  }
  if (!look.text.isEmpty()) {
    const QVariant fore = model.Cell(CellForeColor, r, c, r, c);
    p.setPen(fore.isValid() ? ColorFromCode(fore.toUInt(), palette) : palette.color(QPalette::ButtonText));
    QFont f = font;
    if (model.Cell(CellFontBold, r, c, r, c).toBool()) f.setBold(true);
    p.setFont(f);
    int flags = int(AlignmentFlags(look.alignment));
    if (look.wordWrap || look.text.contains(QLatin1Char('\n'))) flags |= Qt::TextWordWrap;
    // Leaves out the last pixel column and row, so long text cannot cover the edge lines.
    p.setClipRect(rect.adjusted(0, 0, -1, -1));
    p.drawText(inner, flags, look.text);
  }
  p.restore();
}

}  // namespace grid
