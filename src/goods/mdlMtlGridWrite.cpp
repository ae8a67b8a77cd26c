// Goods lines into goods grids.

#include <QDate>

#include "core/db/DbTool.h"
#include "core/mdlFile.h"
#include "goods/GoodsContext.h"
#include "goods/GoodsLogs.h"
#include "goods/GoodsValues.h"
#include "goods/mdlMtlGrid.h"

namespace goods::mdlMtl {

using core::Decimal;

namespace {

// Writes one value under a key when the grid has the key (after column 0);
// the value is computed only then.
class RowWriter {
 public:
  RowWriter(LineGrid& grid, int row) : grid_(grid), row_(row) {}
  template <class F>
  void integer(const QString& key, F value) {
    if (const int c = grid_.BoundCol(key); c > 0) grid_.setValueMatrix(row_, c, int(value()));
  }
  template <class F>
  void number(const QString& key, F value) {
    // The explicit Decimal gives the cell the same value type whatever the callable returns, which
    // suits the DecimalMatrix call that reads numbers back.
    if (const int c = grid_.BoundCol(key); c > 0)
      grid_.setValueMatrix(row_, c, QVariant::fromValue(Decimal(value())));
  }
  template <class F>
  void rounded(const QString& key, int decimals, F value) {
    // Half to even sends a tie to the even neighbour: at two decimals 2.345 becomes 2.34 and 2.355
    // becomes 2.36. Only the cell is rounded; the line keeps its full value.
    if (const int c = grid_.BoundCol(key); c > 0)
      grid_.setValueMatrix(row_, c, QVariant::fromValue(Decimal(value()).round(decimals, Decimal::Rounding::HalfEven)));
  }
  template <class F>
  void text(const QString& key, F value) {
    if (const int c = grid_.BoundCol(key); c > 0) grid_.setTextMatrix(row_, c, value());
  }
  template <class F>
  void date(const QString& key, F value) {
    if (const int c = grid_.BoundCol(key); c > 0) grid_.setTextMatrix(row_, c, values::DateText(value()));
  }

 private:
  LineGrid& grid_;
  int row_;
};

// Copies the line as it stands and recalculates no stored field. Code and name each go out under
// two keys, so grids may use either. QMAmount is worked out on the way: a count of 8 with an
// Amount of -2 shows 10.
void writeLine(RowWriter& w, clsMtl& m) {
  w.integer(QStringLiteral("ID"), [&] { return m.ID; });
  w.integer(QStringLiteral("OrderNo"), [&] { return m.OrderNo; });
  w.integer(QStringLiteral("MtlType"), [&] { return m.MtlType; });
  w.text(QStringLiteral("Code"), [&] { return m.Code; });
  w.text(QStringLiteral("CodeEx"), [&] { return m.CodeEx; });
  w.text(QStringLiteral("BarCode"), [&] { return m.BarCode; });
  w.text(QStringLiteral("Color"), [&] { return m.Color; });
  w.text(QStringLiteral("SizeEx"), [&] { return m.SizeEx; });
  w.text(QStringLiteral("PinPai"), [&] { return m.PinPai; });
  w.text(QStringLiteral("PiHao"), [&] { return m.PiHao; });
  w.text(QStringLiteral("FCode"), [&] { return m.FCode; });
  w.text(QStringLiteral("PosCode"), [&] { return m.PosCode; });
  w.text(QStringLiteral("EmpMan"), [&] { return m.EmpMan; });
  w.text(QStringLiteral("MoneyType"), [&] { return m.MoneyType; });
  w.text(QStringLiteral("SName"), [&] { return m.sName; });
  w.text(QStringLiteral("Name"), [&] { return m.name; });
  w.text(QStringLiteral("CLCode"), [&] { return m.Code; });
  w.text(QStringLiteral("CLName"), [&] { return m.name; });
  w.text(QStringLiteral("GroupName"), [&] { return m.GroupName; });
  w.text(QStringLiteral("ProductArea"), [&] { return m.ProductArea; });
  w.text(QStringLiteral("Unit"), [&] { return m.Unit; });
  w.text(QStringLiteral("XHType"), [&] { return m.XHType; });
  w.number(QStringLiteral("Amount"), [&] { return m.Amount(); });
  w.number(QStringLiteral("AmountExec"), [&] { return m.AmountExec; });
  w.number(QStringLiteral("PDAmount"), [&] { return m.PDAmount; });
  // The book quantity of a stock-take line: counted quantity less the difference.
  w.number(QStringLiteral("QMAmount"), [&] { return m.PDAmount - m.Amount(); });
  w.number(QStringLiteral("OriginPrice"), [&] { return m.OriginPrice(); });
  w.number(QStringLiteral("CJPrice"), [&] { return m.CJPrice(); });
  w.integer(QStringLiteral("RateType"), [&] { return m.RateType; });
  // Written unrounded here; UpdateTailGridByRow writes the same column again at 4 decimals when
  // the derived columns are asked for.
  w.number(QStringLiteral("Price"), [&] { return m.Price(); });
  w.number(QStringLiteral("Price1"), [&] { return m.Price1; });
  w.number(QStringLiteral("Price2"), [&] { return m.Price2; });
  w.number(QStringLiteral("Agio"), [&] { return m.Agio(); });
  w.integer(QStringLiteral("AgioFlag"), [&] { return m.AgioFlag; });
  w.number(QStringLiteral("CostPrice"), [&] { return m.CostPrice; });
  w.number(QStringLiteral("BuyPrice"), [&] { return m.BuyPrice; });
  w.number(QStringLiteral("SalePrice"), [&] { return m.SalePrice; });
  w.number(QStringLiteral("JF"), [&] { return m.JF; });
  w.text(QStringLiteral("Remark"), [&] { return m.Remark; });
  w.text(QStringLiteral("Memos"), [&] { return m.Memos; });
  w.integer(QStringLiteral("UseDate"), [&] { return m.UseDate; });
  w.date(QStringLiteral("XFDate"), [&] { return m.XFDate; });
  w.integer(QStringLiteral("ColorGroupID"), [&] { return m.ColorGroupID; });
  w.integer(QStringLiteral("SizeGroupID"), [&] { return m.SizeGroupID; });
  w.number(QStringLiteral("JS"), [&] { return m.JS; });
  w.number(QStringLiteral("PerJS"), [&] { return m.PerJS(); });
  w.text(QStringLiteral("FZUnit"), [&] { return m.FZUnit(); });
  // These show the unit split as last calculated. The new split is made in UpdateTailGridByRow.
  w.number(QStringLiteral("UBAmount"), [&] { return m.UBAmount(); });
  w.number(QStringLiteral("UAmount1"), [&] { return m.UAmount1(); });
  w.number(QStringLiteral("UAmount2"), [&] { return m.UAmount2(); });
  w.number(QStringLiteral("CusVal1"), [&] { return m.CusVal1; });
  w.number(QStringLiteral("CusVal2"), [&] { return m.CusVal2; });
  w.number(QStringLiteral("CusVal3"), [&] { return m.CusVal3; });
  w.text(QStringLiteral("CusText1"), [&] { return m.CusText1; });
  w.text(QStringLiteral("CusText2"), [&] { return m.CusText2; });
  w.text(QStringLiteral("CusText3"), [&] { return m.CusText3; });
  w.text(QStringLiteral("CusText4"), [&] { return m.CusText4; });
  w.text(QStringLiteral("CusText5"), [&] { return m.CusText5; });
  w.date(QStringLiteral("XQDate"), [&] { return m.XQDate; });
  w.date(QStringLiteral("SJJHDate"), [&] { return m.SJJHDate; });
  w.text(QStringLiteral("RelBillCode"), [&] { return m.RelBillCode; });
  w.date(QStringLiteral("RelBillDate"), [&] { return m.RelBillDate; });
  w.integer(QStringLiteral("RelOrderType"), [&] { return m.RelOrderType; });
}

// A batch number that begins with a date (yyyymmdd) dates the goods: the
// expiry is that date plus the shelf life in months; one before 1901 is none.
void applyExpiry(clsMtl& m) {
  // A batch number that is too short, or whose first eight characters are no real date, such as
  // "20241301", leaves the expiry date unchanged, so a date entered by hand survives.
  if (m.PiHao.size() < 8) return;
  const QDate made = QDate::fromString(m.PiHao.left(8), QStringLiteral("yyyyMMdd"));
  if (!made.isValid()) return;
  // addMonths falls back to the last day of a shorter month: "20240131" with a shelf life of 1
  // gives 29 February 2024. Text after the eighth character plays no part.
  const QDate expiry = made.addMonths(m.UseDate);
  // This case clears the field, unlike the early returns above: "19000115" with 3 months ends in
  // April 1900, so the expiry becomes a null date.
  m.ExpDate = expiry < QDate(1901, 1, 1) ? QDateTime() : QDateTime(expiry, QTime(0, 0));
}

}  // namespace

bool UpdateMtlToGrid(LineGrid& grid, const MtlPtr& line, int row, bool updateTail) {
  if (!line) return false;
  // True only says that there was a line; it does not prove that a row was written.
  if (row < 0 || row >= grid.Rows()) return true;
  // Comes before the cells because UpdateTailGridByRow fetches its line from the row data. As the
  // object is shared, later changes to the line are seen through the grid as well.
  grid.setRowMtl(row, line);
  // Numbers start at 1 below the fixed rows: with two fixed rows, row 5 shows 4.
  grid.setValueMatrix(row, 0, row - grid.FixedRows() + 1);
  RowWriter w(grid, row);
  writeLine(w, *line);
  // Limits the colour range in narrow grids: with three columns the last index is 2, so columns 0
  // to 2 are painted instead of 0 to 3.
  const int lastCol = grid.Cols() - 1;
  if (!line->IsSaved) grid.setCellBackColor(row, 0, row, std::min(3, lastCol), kNewLineColour);
  // The order of the colour steps sets their priority, each painting over the one before. An
  // unsaved line with a negative quantity ends up grey in its first columns, and an edited line
  // ends up green across the row.
  if (line->Amount().isNegative() || line->TDFlag != 0)
    grid.setCellBackColor(row, 0, row, std::min(3, lastCol), kReturnedLineColour);
  if (line->EditFlag == 1) grid.setCellBackColor(row, 0, row, lastCol, kNewLineColour);
  if (updateTail) UpdateTailGridByRow(grid, row);
  return true;
}

// Calculates from the line object and does not read the cells. A value typed into a cell must
// first reach the line, for instance through UpdateGridRowToMtl, or this call writes the old
// figure back.
void UpdateTailGridByRow(LineGrid& grid, int row) {
  const MtlPtr line = grid.RowMtl(row);
  if (!line) {
    kMtlLog.Error(QStringLiteral("UpdateTailGridByRow"), QString::number(row),
                                 QStringLiteral("网格行没有商品行对象"));
    return;
  }
  clsMtl& m = *line;
  const int moneyLen = Parms().MoneyLen;
  RowWriter w(grid, row);
  w.number(QStringLiteral("Amount"), [&] { return m.Amount(); });
  w.number(QStringLiteral("UBAmount"), [&] {
    // Runs before the split is read, here and for the UAmount columns below, so this entry must
    // stay ahead of them. Being inside the callable, it runs only in a grid that has a UBAmount
    // column.
    m.CalcFJAmount();
    return m.UBAmount();
  });
  w.number(QStringLiteral("UAmount1"), [&] { return m.UAmount1(); });
  w.number(QStringLiteral("UAmount2"), [&] { return m.UAmount2(); });
  w.number(QStringLiteral("UPrice1"), [&] { return m.UPrice1(); });
  w.number(QStringLiteral("Agio"), [&] { return m.Agio(); });
  w.number(QStringLiteral("Cess"), [&] { return m.Cess; });
  w.number(QStringLiteral("OriginPrice"), [&] { return m.OriginPrice(); });
  w.number(QStringLiteral("CostPrice"), [&] { return m.CostPrice; });
  w.number(QStringLiteral("CJPrice"), [&] { return m.CJPrice(); });
  w.rounded(QStringLiteral("Price"), 4, [&] { return m.Price(); });
  // MoneyLen comes from the settings. With 2, a tax of 10.125 shows as 10.12. Tax and amount are
  // rounded separately, each from its own full value, and the sums from SumJF on are written
  // unrounded.
  w.rounded(QStringLiteral("SumCess"), moneyLen, [&] { return m.SumCess(); });
  w.rounded(QStringLiteral("SumP"), moneyLen, [&] { return m.SumP(); });
  w.number(QStringLiteral("SumJF"), [&] { return m.SumJF(); });
  w.number(QStringLiteral("SumYH"), [&] { return m.SumYH(); });
  w.number(QStringLiteral("SumHK"), [&] { return m.SumHK(); });
  w.number(QStringLiteral("SumPEx"), [&] { return m.SumPEx(); });
  w.number(QStringLiteral("SumLR"), [&] { return m.SumLR(); });
  w.number(QStringLiteral("SumLRRate"), [&] { return m.SumLRRate(); });
  w.number(QStringLiteral("SumCost"), [&] { return m.SumCost(); });
  // Called outside the writer, so the line's expiry date is updated even when the grid has no
  // ExpDate column. It must precede the write below, which shows the result.
  applyExpiry(m);
  w.date(QStringLiteral("ExpDate"), [&] { return m.ExpDate; });
}

// The old rows go before the query runs, so a failed or empty query leaves just the fixed rows and
// returns false. There is a single exit: redraw and progress are switched on and off in pairs, and
// an early return added in between would leave the grid frozen and the progress showing.
bool LoadMtlRsToGrid(LineGrid& grid, core::DbTool& db, const QString& sql, const QVariantList& params) {
  ProgressOn(QStringLiteral("正在加载分部分项数据到网格"));
  const int fixed = grid.FixedRows();
  grid.setRows(fixed);
  grid.setRedraw(false);
  bool loaded = false;
  core::RecordsetPtr rs = db.OpenRecordset(sql, params);
  if (rs && rs->RecordCount() >= 1) {
    const int n = rs->RecordCount();
    // Sized once for the whole result instead of row by row. The loop also stops at this size, so
    // a recordset that yields more rows than it counted cannot write past the end.
    grid.setRows(fixed + n);
    int r = fixed, shown = -1;
    for (; !rs->Eof() && r < fixed + n; rs->MoveNext(), ++r) {
      auto line = std::make_shared<clsMtl>();
      line->Serial(true, *rs);
      // Set before the row is written, otherwise UpdateMtlToGrid would colour the loaded line as
      // new.
      line->IsSaved = true;
      UpdateMtlToGrid(grid, line, r, false);
      // Rounds to the nearest whole percent by adding half of n: with n = 200 and r = 3, (300 +
      // 100) / 200 gives 2. The 64-bit product keeps r * 100 from overflowing in long lists.
      const int percent = int((qint64(r) * 100 + n / 2) / n);
      // Reports only a changed figure, at most about a hundred calls however long the list.
      // Starting from -1 makes the first row report even at 0.
      if (percent != shown) ProgressValue(shown = percent);
    }
    // Cuts off rows left unfilled when the recordset ended before its count. The test after it
    // avoids scrolling to a data row that does not exist.
    grid.setRows(r);
    if (grid.Rows() > fixed) grid.ShowRow(fixed);
    loaded = true;
  }
  grid.setRedraw(true);
  ProgressOff(QString());
  return loaded;
}

}  // namespace goods::mdlMtl
