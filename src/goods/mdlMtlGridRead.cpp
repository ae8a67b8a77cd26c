// Grid rows back into goods lines.

#include "goods/GoodsLogs.h"
#include "goods/GoodsValues.h"
#include "goods/mdlMtlGrid.h"

namespace goods::mdlMtl {

using core::Decimal;

namespace {

// Reads one cell by key when the grid has the key (after column 0).
class RowReader {
 public:
  RowReader(LineGrid& grid, int row) : grid_(grid), row_(row) {}
  template <class F>
  void text(const QString& key, F set) {
    // A key without a column never calls the setter, so the line keeps its former value instead of
    // being blanked. Column 0 is excluded because it holds the row number. The setter runs at
    // once, which is why callers can pass lambdas that capture by reference.
    if (const int c = grid_.BoundCol(key); c > 0) set(grid_.TextMatrix(row_, c));
  }
  template <class F>
  void date(const QString& key, F set) {
    text(key, [&](const QString& t) { set(values::DateOf(t)); });
  }
  template <class F>
  void number(const QString& key, F set) {
    // Takes the cell as a Decimal rather than through its text, so the price and quantity fields
    // get a number without parsing here.
    if (const int c = grid_.BoundCol(key); c > 0) set(grid_.DecimalMatrix(row_, c));
  }
  template <class F>
  void integer(const QString& key, F set) {
    number(key, [&](Decimal d) { set(values::WholeOr0(d)); });
  }
 private:
  LineGrid& grid_;
  int row_;
};

}  // namespace

// Updates an existing line in place: fields whose columns the grid lacks stay as they were. The
// order of the reads matters where two keys feed one field or where a setter affects another
// value, so keep it when adding columns.
void UpdateGridRowToMtl(LineGrid& grid, int row, clsMtl& m) {
  if (row < 0 || row >= grid.Rows())
    return kMtlLog.Error(QStringLiteral("UpdateGridRowToMtl"), QString::number(row), QStringLiteral("无效的行"));
  RowReader r(grid, row);
  // A cell with 0 or a negative number leaves the line's ID alone; a cell with 15 sets it to 15.
  r.integer(QStringLiteral("ID"), [&](int v) {
    if (v > 0) m.ID = v;
  });
  // Code and CLCode both fill the code, and CLCode is read later, so it wins in a grid with both.
  // For the name it is the other way round: CLName is read here and Name further down, so Name
  // wins.
  r.text(QStringLiteral("Code"), [&](const QString& v) { m.Code = v; });
  r.text(QStringLiteral("CLName"), [&](const QString& v) { m.name = v; });
  r.text(QStringLiteral("CLCode"), [&](const QString& v) { m.Code = v; });
  r.text(QStringLiteral("CodeEx"), [&](const QString& v) { m.CodeEx = v; });
  r.text(QStringLiteral("BarCode"), [&](const QString& v) { m.BarCode = v; });
  r.text(QStringLiteral("Color"), [&](const QString& v) { m.Color = v; });
  r.text(QStringLiteral("SizeEx"), [&](const QString& v) { m.SizeEx = v; });
  r.text(QStringLiteral("PinPai"), [&](const QString& v) { m.PinPai = v; });
  r.text(QStringLiteral("PiHao"), [&](const QString& v) { m.PiHao = v; });
  r.date(QStringLiteral("ExpDate"), [&](const QDateTime& v) { m.ExpDate = v; });
  r.text(QStringLiteral("FCode"), [&](const QString& v) { m.FCode = v; });
  r.text(QStringLiteral("PosCode"), [&](const QString& v) { m.PosCode = v; });
  r.text(QStringLiteral("EmpMan"), [&](const QString& v) { m.EmpMan = v; });
  r.text(QStringLiteral("MoneyType"), [&](const QString& v) { m.MoneyType = v; });
  r.text(QStringLiteral("SName"), [&](const QString& v) { m.sName = v; });
  r.text(QStringLiteral("Name"), [&](const QString& v) { m.name = v; });
  // Taken from the row's position, not from a cell. With one fixed row, the first data row gives
  // 1; with two, it gives 2.
  m.OrderNo = row;
  r.number(QStringLiteral("CostPrice"), [&](Decimal v) { m.CostPrice = v; });
  r.number(QStringLiteral("Price1"), [&](Decimal v) { m.Price1 = v; });
  r.number(QStringLiteral("Price2"), [&](Decimal v) { m.Price2 = v; });
  // The Price cell shows the taxed price; it is read as the sales price, the
  // taxed price itself follows from the deal price and the tax rate.
  r.number(QStringLiteral("Price"), [&](Decimal v) { m.SalePrice = v; });
  r.number(QStringLiteral("OriginPrice"), [&](Decimal v) { m.SetOriginPrice(v); });
  r.number(QStringLiteral("CJPrice"), [&](Decimal v) { m.SetCJPrice(v); });
  r.number(QStringLiteral("Cess"), [&](Decimal v) { m.Cess = v; });
  r.number(QStringLiteral("Amount"), [&](Decimal v) { m.SetAmount(v); });
  r.number(QStringLiteral("JS"), [&](Decimal v) { m.JS = v; });
  // Has to stay behind OriginPrice and CJPrice: when the cells disagree, the setter called last
  // settles the deal price.
  r.number(QStringLiteral("Agio"), [&](Decimal v) { m.SetAgio(v); });
  r.integer(QStringLiteral("AgioFlag"), [&](int v) { m.AgioFlag = v; });
  r.number(QStringLiteral("JF"), [&](Decimal v) { m.JF = v; });
  r.text(QStringLiteral("XHType"), [&](const QString& v) { m.XHType = v; });
  r.text(QStringLiteral("Unit"), [&](const QString& v) { m.Unit = v; });
  r.text(QStringLiteral("ProductArea"), [&](const QString& v) { m.ProductArea = v; });
  r.text(QStringLiteral("Remark"), [&](const QString& v) { m.Remark = v; });
  r.text(QStringLiteral("Memos"), [&](const QString& v) { m.Memos = v; });
  r.integer(QStringLiteral("UseDate"), [&](int v) { m.UseDate = v; });
  r.number(QStringLiteral("CusVal1"), [&](Decimal v) { m.CusVal1 = v; });
  r.number(QStringLiteral("CusVal2"), [&](Decimal v) { m.CusVal2 = v; });
  r.number(QStringLiteral("CusVal3"), [&](Decimal v) { m.CusVal3 = v; });
  r.text(QStringLiteral("CusText1"), [&](const QString& v) { m.CusText1 = v; });
  r.text(QStringLiteral("CusText2"), [&](const QString& v) { m.CusText2 = v; });
  r.text(QStringLiteral("CusText3"), [&](const QString& v) { m.CusText3 = v; });
  r.text(QStringLiteral("CusText4"), [&](const QString& v) { m.CusText4 = v; });
  r.text(QStringLiteral("CusText5"), [&](const QString& v) { m.CusText5 = v; });
  r.date(QStringLiteral("SJJHDate"), [&](const QDateTime& v) { m.SJJHDate = v; });
  r.date(QStringLiteral("XQDate"), [&](const QDateTime& v) { m.XQDate = v; });
}

// The required columns are tested one by one between the reads, not all at the start. A missing
// column therefore leaves a partly updated line: without Amount, the code, name, order number and
// prices are already taken over, while quantity, discount and the later fields keep their old
// values. The line's ID is not touched.
void UpdateGridRowToMtlEx(LineGrid& grid, int row, clsMtl& m) {
  const QString proc = QStringLiteral("UpdateGridRowToMtlEx");
  if (row < 0 || row >= grid.Rows()) return kMtlLog.Error(proc, QString::number(row), QStringLiteral("无效的行"));
  RowReader r(grid, row);
  // The pick list always has these columns; without one the read ends here.
  auto need = [&](const char* key) {
    // Uses the same limit as RowReader: a key bound to column 0 counts as missing, because
    // RowReader would skip it without a word.
    if (grid.BoundCol(QLatin1String(key)) > 0) return true;
    kMtlLog.Error(proc, QString::number(row), QStringLiteral("网格没有列 ") + QLatin1String(key));
    return false;
  };
  if (!need("Code")) return;
  r.text(QStringLiteral("Code"), [&](const QString& v) { m.Code = v; });
  if (!need("Name")) return;
  r.text(QStringLiteral("Name"), [&](const QString& v) { m.name = v; });
  m.OrderNo = row;
  // The price columns and Cess are optional here; a grid without them leaves those fields
  // unchanged and the read goes on.
  r.number(QStringLiteral("CostPrice"), [&](Decimal v) { m.CostPrice = v; });
  r.number(QStringLiteral("OriginPrice"), [&](Decimal v) { m.SetOriginPrice(v); });
  r.number(QStringLiteral("CJPrice"), [&](Decimal v) { m.SetCJPrice(v); });
  r.number(QStringLiteral("Cess"), [&](Decimal v) { m.Cess = v; });
  if (!need("Amount")) return;
  r.number(QStringLiteral("Amount"), [&](Decimal v) { m.SetAmount(v); });
  r.number(QStringLiteral("Agio"), [&](Decimal v) { m.SetAgio(v); });
  r.number(QStringLiteral("JF"), [&](Decimal v) { m.JF = v; });
  if (!need("XHType")) return;
  r.text(QStringLiteral("XHType"), [&](const QString& v) { m.XHType = v; });
  if (!need("Unit")) return;
  r.text(QStringLiteral("Unit"), [&](const QString& v) { m.Unit = v; });
  if (!need("ProductArea")) return;
  r.text(QStringLiteral("ProductArea"), [&](const QString& v) { m.ProductArea = v; });
  // Optional itself, but reached only when all six required columns were found.
  r.integer(QStringLiteral("UseDate"), [&](int v) { m.UseDate = v; });
}

}  // namespace goods::mdlMtl
