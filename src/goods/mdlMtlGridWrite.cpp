// Goods lines into goods grids.

#include <QDate>

#include "core/db/DbTool.h"
#include "core/mdlFile.h"
#include "goods/GoodsContext.h"
#include "goods/GoodsValues.h"
#include "goods/mdlMtlGrid.h"

namespace goods::mdlMtl {

using core::Decimal;

namespace {

// Writes one value under a key when the grid has the key (after column 0);
// the value is computed only then.
class RowWriter {
 public:
  RowWriter(GoodsGridAccess& grid, int row) : grid_(grid), row_(row) {}
  template <class F>
  void integer(const char* key, F value) {
    if (const int c = grid_.BoundCol(QLatin1String(key)); c > 0) grid_.setValueMatrix(row_, c, int(value()));
  }
  template <class F>
  void number(const char* key, F value) {
    if (const int c = grid_.BoundCol(QLatin1String(key)); c > 0)
      grid_.setValueMatrix(row_, c, QVariant::fromValue(Decimal(value())));
  }
  template <class F>
  void rounded(const char* key, int decimals, F value) {
    if (const int c = grid_.BoundCol(QLatin1String(key)); c > 0)
      grid_.setValueMatrix(row_, c, QVariant::fromValue(Decimal(value()).round(decimals, Decimal::Rounding::HalfEven)));
  }
  template <class F>
  void text(const char* key, F value) {
    if (const int c = grid_.BoundCol(QLatin1String(key)); c > 0) grid_.setTextMatrix(row_, c, value());
  }
  template <class F>
  void date(const char* key, F value) {
    if (const int c = grid_.BoundCol(QLatin1String(key)); c > 0) grid_.setTextMatrix(row_, c, values::DateText(value()));
  }

 private:
  GoodsGridAccess& grid_;
  int row_;
};

void writeLine(RowWriter& w, clsMtl& m) {
  w.integer("ID", [&] { return m.ID; });
  w.integer("OrderNo", [&] { return m.OrderNo; });
  w.integer("MtlType", [&] { return m.MtlType; });
  w.text("Code", [&] { return m.Code; });
  w.text("CodeEx", [&] { return m.CodeEx; });
  w.text("BarCode", [&] { return m.BarCode; });
  w.text("Color", [&] { return m.Color; });
  w.text("SizeEx", [&] { return m.SizeEx; });
  w.text("PinPai", [&] { return m.PinPai; });
  w.text("PiHao", [&] { return m.PiHao; });
  w.text("FCode", [&] { return m.FCode; });
  w.text("PosCode", [&] { return m.PosCode; });
  w.text("EmpMan", [&] { return m.EmpMan; });
  w.text("MoneyType", [&] { return m.MoneyType; });
  w.text("SName", [&] { return m.sName; });
  w.text("Name", [&] { return m.name; });
  w.text("CLCode", [&] { return m.Code; });
  w.text("CLName", [&] { return m.name; });
  w.text("GroupName", [&] { return m.GroupName; });
  w.text("ProductArea", [&] { return m.ProductArea; });
  w.text("Unit", [&] { return m.Unit; });
  w.text("XHType", [&] { return m.XHType; });
  w.number("Amount", [&] { return m.Amount(); });
  w.number("AmountExec", [&] { return m.AmountExec; });
  w.number("PDAmount", [&] { return m.PDAmount; });
  // The book quantity of a stock-take line: counted quantity less the difference.
  w.number("QMAmount", [&] { return m.PDAmount - m.Amount(); });
  w.number("OriginPrice", [&] { return m.OriginPrice(); });
  w.number("CJPrice", [&] { return m.CJPrice(); });
  w.integer("RateType", [&] { return m.RateType; });
  w.number("Price", [&] { return m.Price(); });
  w.number("Price1", [&] { return m.Price1; });
  w.number("Price2", [&] { return m.Price2; });
  w.number("Agio", [&] { return m.Agio(); });
  w.integer("AgioFlag", [&] { return m.AgioFlag; });
  w.number("CostPrice", [&] { return m.CostPrice; });
  w.number("BuyPrice", [&] { return m.BuyPrice; });
  w.number("SalePrice", [&] { return m.SalePrice; });
  w.number("JF", [&] { return m.JF; });
  w.text("Remark", [&] { return m.Remark; });
  w.text("Memos", [&] { return m.Memos; });
  w.integer("UseDate", [&] { return m.UseDate; });
  w.date("XFDate", [&] { return m.XFDate; });
  w.integer("ColorGroupID", [&] { return m.ColorGroupID; });
  w.integer("SizeGroupID", [&] { return m.SizeGroupID; });
  w.number("JS", [&] { return m.JS; });
  w.number("PerJS", [&] { return m.PerJS(); });
  w.text("FZUnit", [&] { return m.FZUnit(); });
  w.number("UBAmount", [&] { return m.UBAmount(); });
  w.number("UAmount1", [&] { return m.UAmount1(); });
  w.number("UAmount2", [&] { return m.UAmount2(); });
  w.number("CusVal1", [&] { return m.CusVal1; });
  w.number("CusVal2", [&] { return m.CusVal2; });
  w.number("CusVal3", [&] { return m.CusVal3; });
  w.text("CusText1", [&] { return m.CusText1; });
  w.text("CusText2", [&] { return m.CusText2; });
  w.text("CusText3", [&] { return m.CusText3; });
  w.text("CusText4", [&] { return m.CusText4; });
  w.text("CusText5", [&] { return m.CusText5; });
  w.date("XQDate", [&] { return m.XQDate; });
  w.date("SJJHDate", [&] { return m.SJJHDate; });
  w.text("RelBillCode", [&] { return m.RelBillCode; });
  w.date("RelBillDate", [&] { return m.RelBillDate; });
  w.integer("RelOrderType", [&] { return m.RelOrderType; });
}

// A batch number that begins with a date (yyyymmdd) dates the goods: the
// expiry is that date plus the shelf life in months; one before 1901 is none.
void applyExpiry(clsMtl& m) {
  if (m.PiHao.size() < 8) return;
  const QDate made = QDate::fromString(m.PiHao.left(8), QStringLiteral("yyyyMMdd"));
  if (!made.isValid()) return;
  const QDate expiry = made.addMonths(m.UseDate);
  m.ExpDate = expiry < QDate(1901, 1, 1) ? QDateTime() : QDateTime(expiry, QTime(0, 0));
}

}  // namespace

bool UpdateMtlToGrid(GoodsGridAccess& grid, const MtlPtr& line, int row, bool updateTail) {
  if (!line) return false;
  if (row < 0 || row >= grid.Rows()) return true;
  grid.setRowMtl(row, line);
  grid.setValueMatrix(row, 0, row - grid.FixedRows() + 1);
  RowWriter w(grid, row);
  writeLine(w, *line);
  const int lastCol = grid.Cols() - 1;
  if (!line->IsSaved) grid.setCellBackColor(row, 0, row, std::min(3, lastCol), kNewLineColour);
  if (line->Amount().isNegative() || line->TDFlag != 0)
    grid.setCellBackColor(row, 0, row, std::min(3, lastCol), kReturnedLineColour);
  if (line->EditFlag == 1) grid.setCellBackColor(row, 0, row, lastCol, kNewLineColour);
  if (updateTail) UpdateTailGridByRow(grid, row);
  return true;
}

void UpdateTailGridByRow(GoodsGridAccess& grid, int row) {
  const MtlPtr line = grid.RowMtl(row);
  if (!line) {
    core::mdlFile::WriteErrorLog(QStringLiteral("mdlMtl"), QStringLiteral("UpdateTailGridByRow"), QString::number(row),
                                 QStringLiteral("网格行没有商品行对象"));
    return;
  }
  clsMtl& m = *line;
  const int moneyLen = Parms().MoneyLen;
  RowWriter w(grid, row);
  w.number("Amount", [&] { return m.Amount(); });
  w.number("UBAmount", [&] {
    m.CalcFJAmount();
    return m.UBAmount();
  });
  w.number("UAmount1", [&] { return m.UAmount1(); });
  w.number("UAmount2", [&] { return m.UAmount2(); });
  w.number("UPrice1", [&] { return m.UPrice1(); });
  w.number("Agio", [&] { return m.Agio(); });
  w.number("Cess", [&] { return m.Cess; });
  w.number("OriginPrice", [&] { return m.OriginPrice(); });
  w.number("CostPrice", [&] { return m.CostPrice; });
  w.number("CJPrice", [&] { return m.CJPrice(); });
  w.rounded("Price", 4, [&] { return m.Price(); });
  w.rounded("SumCess", moneyLen, [&] { return m.SumCess(); });
  w.rounded("SumP", moneyLen, [&] { return m.SumP(); });
  w.number("SumJF", [&] { return m.SumJF(); });
  w.number("SumYH", [&] { return m.SumYH(); });
  w.number("SumHK", [&] { return m.SumHK(); });
  w.number("SumPEx", [&] { return m.SumPEx(); });
  w.number("SumLR", [&] { return m.SumLR(); });
  w.number("SumLRRate", [&] { return m.SumLRRate(); });
  w.number("SumCost", [&] { return m.SumCost(); });
  applyExpiry(m);
  w.date("ExpDate", [&] { return m.ExpDate; });
}

bool LoadMtlRsToGrid(GoodsGridAccess& grid, core::DbTool& db, const QString& sql, const QVariantList& params) {
  ProgressOn(QStringLiteral("正在加载分部分项数据到网格"));
  const int fixed = grid.FixedRows();
  grid.setRows(fixed);
  grid.setRedraw(false);
  bool loaded = false;
  core::RecordsetPtr rs = db.OpenRecordset(sql, params);
  if (rs && rs->RecordCount() >= 1) {
    const int n = rs->RecordCount();
    grid.setRows(fixed + n);
    int r = fixed, shown = -1;
    for (; !rs->Eof() && r < fixed + n; rs->MoveNext(), ++r) {
      auto line = std::make_shared<clsMtl>();
      line->Serial(true, *rs);
      line->IsSaved = true;
      UpdateMtlToGrid(grid, line, r, false);
      const int percent = int((qint64(r) * 100 + n / 2) / n);
      if (percent != shown) ProgressValue(shown = percent);
    }
    grid.setRows(r);
    if (grid.Rows() > fixed) grid.ShowRow(fixed);
    loaded = true;
  }
  grid.setRedraw(true);
  ProgressOff(QString());
  return loaded;
}

}  // namespace goods::mdlMtl
