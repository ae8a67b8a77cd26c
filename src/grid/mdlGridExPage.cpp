/*
 * Fills a grid from a recordset in one forward pass, writing rows and adding up numeric columns as
 * it goes. Two sets of running sums travel with the pass: the group sums are written out and
 * cleared whenever the grouping value changes, the total sums run to the end. Paging happens
 * either by skipping records in an open recordset or by letting the database cut the page with
 * LIMIT and OFFSET. LoadGridPageBySQL joins the two halves.
 */
#include "grid/mdlGridExPage.h"

#include <optional>

#include "core/db/Recordset.h"
#include "core/mdlFile.h"
#include "grid/CellText.h"
#include "grid/FlexGridModel.h"
#include "grid/GridUtil.h"
#include "grid/mdlGridExSetup.h"

namespace grid::mdlGridEx {

namespace {

const QString kSubtotal = QStringLiteral("小计：");
const QString kTotal = QStringLiteral("合计：");

// The numeric loaded columns and their running sums.
struct Sums {
  // Grid column indexes in ascending order; LoadGridByRsSum walks them in step with the columns
  // and relies on that order. group[i] and total[i] belong to cols[i].
  std::vector<int> cols;
  std::vector<core::Decimal> group, total;

  // Clears the group sums only; the total has to survive the change of group.
  void reset() { std::fill(group.begin(), group.end(), core::Decimal()); }
};

// A row of sums: the texts of the numeric columns, the rest empty.
QStringList SumTexts(const FlexGridModel& g, const Sums& s, const std::vector<core::Decimal>& values) {
  QStringList t;
  t.reserve(g.Cols());
  for (int c = 0; c < g.Cols(); ++c) t << QString();
  for (size_t i = 0; i < s.cols.size(); ++i) t[s.cols[i]] = TotalText(values[i], g.ColFormat(s.cols[i]));
  return t;
}

void AppendSubtotal(FlexGridModel& g, const Sums& s, int labelCol, bool numbered) {
  QStringList t = SumTexts(g, s, s.group);
  const int row = g.Rows();
  // Rows() before the append is the index the new row will get.
  if (numbered) t[0] = QString::number(row);
  // Written after the sums, so the label replaces a sum that falls in the same column.
  t[labelCol] = kSubtotal;
  g.AppendRow(t, 1);
}

// A per-cent column of the total row from two of its sums: 100 x a / b.
// `whenZero` is the text for b = 0 ("" leaves the plain sum).
void Derive(FlexGridModel& g, int row, const QString& result, const QString& a, const QString& b,
            const QString& whenZero) {
  // The operands are read back from the cells of the total row, so that row must be appended with
  // its sums first. Sums of 30 and 120 give 100 x 30 / 120 = 25. Nothing happens when the result
  // or divisor column is absent or is column 0.
  const int cr = g.ColIndex(result), ca = g.ColIndex(a), cb = g.ColIndex(b);
  if (cr <= 0 || cb <= 0) return;
  const core::Decimal divisor = g.DecimalMatrix(row, cb);
  // Tested before the dividend column is looked at, so whenZero is written even if the grid lacks
  // that column.
  if (divisor.isZero()) {
    if (!whenZero.isEmpty()) g.setTextMatrix(row, cr, whenZero);
    return;
  }
  if (ca <= 0) return;
  g.setTextMatrix(row, cr, TotalText(core::Decimal(100) * g.DecimalMatrix(row, ca) / divisor, g.ColFormat(cr)));
}

void AppendTotal(FlexGridModel& g, const Sums& s, int labelCol) {
  QStringList t;
  for (int c = 0; c < g.Cols(); ++c) t << QString();
  t[labelCol] = kTotal;
  // Sums go in after the label: a numeric first visible column shows its sum.
  const QStringList sums = SumTexts(g, s, s.total);
  for (int c : s.cols) t[c] = sums[c];
  const int row = g.Rows();
  g.AppendRow(t);
  // A zero SumRealPrice leaves the plain sum: the load goes on.
  Derive(g, row, QStringLiteral("PerSumLR"), QStringLiteral("SumLR"), QStringLiteral("SumRealPrice"), QString());
  Derive(g, row, QStringLiteral("PerAmount"), QStringLiteral("IncAmount"), QStringLiteral("PreAmount"),
         QStringLiteral("100"));
  Derive(g, row, QStringLiteral("PerSumPrice"), QStringLiteral("IncSumPrice"), QStringLiteral("PreSumPrice"),
         QStringLiteral("100"));
}

QString PageSql(QString sql) {
  sql = sql.trimmed();
  while (sql.endsWith(QLatin1Char(';'))) sql.chop(1);
  // Without the trailing semicolons the callers can append LIMIT or wrap the query in parentheses.
  return sql;
}

}  // namespace

bool LoadGridByRsSum(FlexGridModel& g, core::Recordset& rs, bool group, bool total, bool clear, int mergeMode, int pageNo,
                     int pageSize) {
  g.setMergeCells(mergeMode == 1 ? MergeRestrictColumns : MergeFixedOnly);
  // Stays -1 when the key of column 1 is no field of the recordset; all records then share the
  // empty key and form one group.
  const int groupField = g.Cols() > 1 ? rs.FieldIndex(g.ColKey(1)) : -1;
  if (clear) g.setRows(g.FixedRows());
  const int labelCol = FirstVisibleCol(g);
  const std::vector<int> map = FieldMap(g, rs);
  Sums s;
  for (int c = g.FixedCols(); c < g.Cols(); ++c)
    if (map[size_t(c)] >= 0 && IsNumericCol(g, c)) s.cols.push_back(c);
  s.group.assign(s.cols.size(), core::Decimal());
  s.total.assign(s.cols.size(), core::Decimal());
  // Rows already in the grid belong to the first group and to the total.
  for (int r = g.FixedRows(); r < g.Rows(); ++r)
    for (size_t i = 0; i < s.cols.size(); ++i) {
      const core::Decimal v = g.DecimalMatrix(r, s.cols[i]);
      s.group[i] += v;
      // When grouping, only rows with row data 1 count toward the total, as a subtotal already
      // contains its data rows: 10, 20 and their subtotal 30 add 30, not 60.
      if (!group || g.RowData(r).toInt() == 1) s.total[i] += v;
    }
  // With clear set the grid has been emptied by now, so an empty recordset leaves just the header
  // rows.
  if (rs.RecordCount() < 1) return false;
  rs.MoveFirst();
  // Page 3 of 20 records skips (3 - 1) x 20 = 40, counted from the first record, hence the
  // MoveFirst.
  if (pageSize != 0 && pageNo > 1) rs.Move((pageNo - 1) * pageSize);

  std::optional<BulkChange> quiet(std::in_place, g);
  QString prevKey;
  bool hasPrev = false;
  int loaded = 0;
  while (!rs.Eof()) {
    const QString key = group && groupField >= 0 ? CellTextOf(rs.Field(groupField)) : QString();
    // Compares with the preceding record only, so the records must come sorted by the group field:
    // keys A A B A give three groups. hasPrev keeps the first record from closing a group that has
    // not begun.
    if (group && hasPrev && key != prevKey) {
      AppendSubtotal(g, s, labelCol, true);
      s.reset();
    }
    // Each field is read once: its text for the cell, its value for the sums.
    std::vector<QString> t(size_t(g.Cols()));
    // i advances only when c reaches the next summed column. This holds because cols is ascending
    // and contains mapped columns only, so the skip of unmapped columns cannot pass one over.
    for (size_t c = 0, i = 0; c < t.size(); ++c) {
      if (map[c] < 0) continue;
      const QVariant v = rs.Field(map[c]);
      t[c] = CellTextOf(v);
      if (i < s.cols.size() && s.cols[i] == int(c)) {
        const core::Decimal d = CellDecimalOf(v);
        s.group[i] += d;
        s.total[i] += d;
        ++i;
      }
    }
    t[0] = QString::number(g.Rows());
    g.AppendRowTexts(std::move(t), 0);
    prevKey = key;
    hasPrev = true;
    ++loaded;
    rs.MoveNext();
    if (pageSize > 0 && loaded >= pageSize) break;
  }
  const bool any = HasDataRows(g);
  // No key change follows the last group, so it is closed here, without a row number.
  if (any && group) AppendSubtotal(g, s, labelCol, false);
  if (any && total) AppendTotal(g, s, labelCol);
  quiet.reset();
  if (!any) return false;
  SetRowNoColWidth(g);
  return true;
}

core::RecordsetPtr OpenPageBySQL(core::DbTool& db, const QString& sql, const QVariantList& params, int pageNo,
                                 int pageSize) {
  // Page 3 of 50 becomes LIMIT 50 OFFSET 100; a page or size below 1 counts as 1. Both values go
  // after the caller's parameters because their placeholders stand last in the SQL.
  const int size = std::max(pageSize, 1);
  const qint64 offset = qint64(std::max(pageNo, 1) - 1) * size;
  return db.OpenRecordset(PageSql(sql) + QStringLiteral(" LIMIT ? OFFSET ?"), QVariantList(params) << size << offset);
}

qint64 CountBySQL(core::DbTool& db, const QString& sql, const QVariantList& params) {
  const QVariant n =
      db.Scalar(QStringLiteral("Select Count(*) From (") + PageSql(sql) + QStringLiteral(") tvCount"), params);
  // An invalid result means the query failed; -1 keeps that apart from a count of 0.
  return n.isValid() ? n.toLongLong() : -1;
}

bool LoadGridPageBySQL(FlexGridModel& g, core::DbTool& db, const QString& sql, const QVariantList& params, int pageNo,
                       int pageSize, bool group, bool total, int mergeMode) {
  const core::RecordsetPtr rs = OpenPageBySQL(db, sql, params, pageNo, pageSize);
  if (!rs) {
    GridLog().Error(QStringLiteral("LoadGridByRsSum"), sql, db.LastError());
    return false;
  }
  // The recordset already holds just the wanted page, so it is loaded whole (page 1, size 0);
  // passing pageNo on would skip records a second time.
  return LoadGridByRsSum(g, *rs, group, total, true, mergeMode, 1, 0);
}

}  // namespace grid::mdlGridEx
