/*
 * Splits an account-book cell into equal digit places and draws the lines and characters in them.
 * PaintLedgerCell takes the number of places from the width and passes it to the name or digit
 * function, so texts and lines share one grid. Places are counted from the right, while the lists
 * run from the left.
 */
#include "reports/templates/LedgerCell.h"

#include <algorithm>
#include <cmath>

#include <QPen>

namespace reports {

namespace {
constexpr double kLedgerPlaceWidth = 13;  // sheet pixels of one place at least
const char* const kLedgerNames[] = {"分", "角", "元", "十", "百", "千", "万", "十", "百", "千", "亿", "十", "百", "千"};
}  // namespace

// A width of 100 gives 7 places. The upper limit of 14 matches the length of kLedgerNames, which
// LedgerPlaceNames indexes unchecked.
int LedgerPlaces(double width) { return std::clamp(int(width / kLedgerPlaceWidth), 3, 14); }

QStringList LedgerPlaceNames(int places) {
  QStringList names;
  for (int i = places - 1; i >= 0; --i) names << QString::fromUtf8(kLedgerNames[i]);
  return names;
}

// Works in whole cents: -12.5 in 6 places becomes -1250 and fills the last five, leaving the first
// empty. The sign needs a place of its own.
QStringList LedgerDigits(double amount, int places) {
  QStringList out(places);
  const long long cents = std::llround(std::fabs(amount) * 100);
  if (cents == 0) return out;
  QString digits = QString::number(cents);
  if (digits.size() < 3) digits = QString(3 - digits.size(), QLatin1Char('0')) + digits;  // 0.05 shows 0 元 0 角 5 分
  if (amount < 0) digits.prepend(QLatin1Char('-'));
  if (digits.size() > places) return QStringList(places, QStringLiteral("#"));
  for (qsizetype i = 0; i < digits.size(); ++i) out[places - digits.size() + i] = digits.at(i);
  return out;
}

void PaintLedgerCell(QPainter& p, const QRectF& rect, CellKind kind, const QFont& font, const QColor& color,
                     std::optional<double> amount) {
  if (kind == CellKind::Normal) return;
  const int places = LedgerPlaces(rect.width());
  const double w = rect.width() / places;
  p.save();
  for (int k = 1; k < places; ++k) {  // k places to the right of the line
    const double x = rect.right() - w * k;
    QColor line(192, 192, 192);
    if (k == 2) line = QColor(220, 0, 0);
    else if (k > 2 && (k - 2) % 3 == 0) line = QColor(0, 70, 200);
    // Width 0 is a cosmetic pen, one device pixel wide at any scale.
    p.setPen(QPen(line, 0));
    p.drawLine(QPointF(x, rect.top()), QPointF(x, rect.bottom()));
  }
  QStringList texts;
  if (kind == CellKind::FinanceHead) texts = LedgerPlaceNames(places);
  else if (amount) texts = LedgerDigits(*amount, places);
  p.setFont(font);
  p.setPen(color);
  for (int i = 0; i < int(texts.size()); ++i)
    if (!texts[i].isEmpty())
      p.drawText(QRectF(rect.left() + w * i, rect.top(), w, rect.height()), Qt::AlignCenter, texts[i]);
  p.restore();
}

}  // namespace reports
