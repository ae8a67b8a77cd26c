/*
 * Decides what a grid cell offers from its column key, geometry or text, and turns a picked goods
 * code or subject node into data for the line. The cell decisions are pure functions that keep no
 * state. Only the goods lookup and the search for a subject by its name go beyond their arguments,
 * and both give an empty result when nothing is found.
 */
#include "billwindow/LineGridAids.h"

#include <QDateTime>

#include "core/db/DbTool.h"
#include "core/db/Recordset.h"
#include "goods/mdlMtlLookup.h"

namespace billwindow {

namespace {

QDate CellDateOf(const QString& text) {
  const QString t = text.trimmed();
  // fromString must match the whole text, so a cell that also holds a time fails the date-only
  // formats and is caught by a later one; the time is then dropped.
  for (const char* f : {"yyyy-MM-dd", "yyyy-M-d", "yyyy/M/d", "yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd HH:mm", "yyyy/M/d H:mm:ss"}) {
    const QDateTime dt = QDateTime::fromString(t, QLatin1String(f));
    if (dt.isValid()) return dt.date();
  }
  return {};
}

}  // namespace

CellButton CellButtonOf(const QString& colKey) {
  if (colKey.compare(QLatin1String("Price"), Qt::CaseInsensitive) == 0 ||
      colKey.compare(QLatin1String("CJPrice"), Qt::CaseInsensitive) == 0)
    return CellButton::Price;
  if (colKey.compare(QLatin1String("CLCode"), Qt::CaseInsensitive) == 0) return CellButton::GoodsCode;
  return CellButton::None;
}

// With cellLeft 100, cellWidth 80 and buttonWidth 20, x from 160 to 180 is on the button, both
// ends included.
bool PressOnCellButton(int cellLeft, int cellWidth, int x, int buttonWidth) {
  return x <= cellLeft + cellWidth && (cellLeft + cellWidth) - x <= buttonWidth;
}

// The limits themselves pick no goods: 59 and 2101 do, 60 and 2100 do not.
bool CellPicksGoods(int orderType) { return orderType < 60 || orderType > 2100; }

goods::MtlPtr PickedCodeLine(const QString& code, int businessType, const QString& customer,
                             const core::Decimal& billAgio) {
  if (code.isEmpty()) return nullptr;
  goods::MtlPtr line = goods::mdlMtl::GetMtlFromDBByCode(code, businessType, customer, QStringLiteral("Code"));
  // A line without a code counts as not found, so callers need to test only for null.
  if (!line || line->Code.isEmpty()) return nullptr;
  line->SetAgio(billAgio.isZero() ? core::Decimal(1) : billAgio);
  line->SetAmount(core::Decimal(1));
  return line;
}

CellTip CellTipOf(const QString& colKey, bool consumption) {
  if (colKey.compare(QLatin1String("Remark"), Qt::CaseInsensitive) == 0) return CellTip::Remark;
  if (colKey.compare(QLatin1String("CLName"), Qt::CaseInsensitive) == 0)
    return consumption ? CellTip::Hide : CellTip::Stock;
  return CellTip::Hide;
}

// For a cell at 300 of height 20 and a tip of height 100, a grid height of 400 and gridTop 0 leave
// no room below (420 > 400), so the top becomes 220 and the tip ends at the cell's bottom edge,
// over the cell itself.
int CellTipTop(int cellTop, int cellHeight, int tipHeight, int gridHeight, int gridTop) {
  if (cellTop + cellHeight + tipHeight <= gridHeight - gridTop) return cellTop + cellHeight;
  return cellTop + cellHeight - tipHeight;
}

QDate DatePickStart(const QString& cellText, const QDate& today) {
  QDate d = CellDateOf(cellText);
  if (!d.isValid()) d = today.addDays(-1);
  if (d == QDate(1901, 1, 1)) d = today;
  return d;
}

VoucherPick VoucherPickOf(const QString& colKey) {
  const QString k = colKey.toLower();
  if (k == QLatin1String("subcode") || k == QLatin1String("subname")) return VoucherPick::Subject;
  if (k == QLatin1String("certmemo")) return VoucherPick::Memo;
  return VoucherPick::None;
}

// Later bars stay in the name: "10|A|B" gives "10" and "A|B".
std::optional<std::pair<QString, QString>> SplitSubjectNode(const QString& nodeText) {
  const int bar = nodeText.indexOf(QLatin1Char('|'));
  if (bar < 0) return std::nullopt;
  return std::make_pair(nodeText.left(bar), nodeText.mid(bar + 1));
}

// A node with a bar is answered without a query. Otherwise the trimmed name is looked up, and
// where several subjects share it the lowest ID wins. A failed query, no row and a row with an
// empty code all give none.
std::optional<std::pair<QString, QString>> SubjectOfChoice(core::DbTool& db, const QString& nodeText) {
  if (auto split = SplitSubjectNode(nodeText)) return split;
  const QString name = nodeText.trimmed();
  if (name.isEmpty()) return std::nullopt;
  const core::RecordsetPtr rs =
      db.OpenRecordset(QStringLiteral("Select Code, Name From CW_SubjectNew Where Name=? Order By ID"), {name});
  if (!rs || rs->Eof() || rs->Text(QStringLiteral("Code")).isEmpty()) return std::nullopt;
  return std::make_pair(rs->Text(QStringLiteral("Code")), rs->Text(QStringLiteral("Name")));
}

}  // namespace billwindow
