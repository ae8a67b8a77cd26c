#pragma once
// Drawing the account-book cells (CellKind::FinanceHead and Finance): the
// cell is cut into digit places from the right, 分, 角, 元, 十, 百 … up to
// 千亿; the header writes the place names, the amount cell one digit per
// place. The lines between the places are light, red between 元 and 角 and
// blue above every third whole place. The preview, the printer, the PDF and
// the designer draw them alike.

#include <optional>

#include <QColor>
#include <QFont>
#include <QPainter>
#include <QRectF>
#include <QStringList>

#include "reports/templates/CellStyle.h"

namespace reports {

// How many places a cell of that width holds (3 to 14).
int LedgerPlaces(double width);
// The places' names from the left, for a cell of n places ("千", "百", "十", "元", "角", "分").
QStringList LedgerPlaceNames(int places);
// The digit of each place from the left ("" for a leading place, "-" for the
// sign); every place "#" when the amount does not fit; all empty for zero.
QStringList LedgerDigits(double amount, int places);

// The place lines and, for a header, the place names; for an amount cell the
// digits of `amount` (nothing when it has none).
void PaintLedgerCell(QPainter& painter, const QRectF& rect, CellKind kind, const QFont& font, const QColor& color,
                     std::optional<double> amount);

}  // namespace reports
