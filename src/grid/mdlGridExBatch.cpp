/*
 * Sets one column to one value in the selected rows, after asking the user for both.
 * GridBatchEdit() writes to the database in a single transaction and updates the cells only once
 * that is committed. GridBatchEditMtl() writes no table itself: it changes the cells and passes
 * each row's line object on to GoodsLines(). Both get their answer through Ask(), whose empty
 * result means there is nothing to do.
 */
#include "grid/mdlGridExBatch.h"

#include <cmath>

#include <QVector>

#include "core/db/DbTool.h"
#include "core/db/Recordset.h"
#include "core/db/ScopedTransaction.h"
#include "core/mdlFile.h"
#include "grid/CellText.h"
#include "grid/FlexGridModel.h"
#include "grid/GridHooks.h"
#include "grid/GridUtil.h"
#include "platform/PromptService.h"

namespace grid::mdlGridEx {

namespace {

bool IsCodedField(const QString& field) {
  static const QStringList coded{"htsftype", "groupid", "objid", "mtltype", "colorgroupid", "sizegroupid", "permid",
                                 "zjtype"};
  return coded.contains(field.toLower());
}

// Decides how the value is bound: type 3 takes a number, type 200 the text as typed.
bool IsNumericAdoType(int t) { return (t >= 2 && t <= 6) || t == 14 || (t >= 16 && t <= 21) || t == 131; }

// The row numbers are copied, so the loops do not depend on the selection staying the same while
// cells change.
QVector<int> Selected(const FlexGridModel& g) {
  QVector<int> rows;
  for (int n = 0; n < g.SelectedRows(); ++n) rows << g.SelectedRow(n);
  return rows;
}

std::optional<BatchEditAnswer> Ask(const FlexGridModel& g, int gridType, const QString& groupTable, const QString& proc,
                                   const std::function<bool(const QString&)>& computed = {}) {
  const BatchEditPrompt prompt = BatchEditPromptHook();
  if (!prompt) return std::nullopt;  // reported by the seam
  BatchEditRequest req{gridType, groupTable, {}};
  // Captions come from the lowest header row: with 2 fixed rows that is row 1, with none it is row
  // 0.
  const int header = std::max(g.FixedRows() - 1, 0);
  for (int c = g.FixedCols(); c < g.Cols(); ++c)
    if (!computed || !computed(g.ColKey(c))) req.fields << g.ColKey(c) + QLatin1Char('|') + g.TextMatrix(header, c);
  return prompt(req);
}

}  // namespace

void GridBatchEdit(FlexGridModel& g, core::DbTool& db, const QString& table, const QString& groupTable,
                   const BatchEditRules& rules) {
  const QString proc = QStringLiteral("GridBatchEdit");
  const std::optional<BatchEditAnswer> a = Ask(g, g.Tag().toInt(), groupTable, proc, rules.locked);
  if (!a) return;
  const QString field = a->fieldEntry.section(QLatin1Char('|'), 0, 0);
  // Ask() already leaves locked columns out, but the answer is free text and is checked again.
  if (rules.locked && rules.locked(field)) return GridLog().Error(proc, QStringLiteral("该列不能批量修改: ") + field);
  const QString t = SqlName(table);
  if (t.isEmpty()) return GridLog().Error(proc, QStringLiteral("无效的表名 ") + table);
  // The condition is never true, so no rows come back, only the fields with their types.
  const core::RecordsetPtr types = db.OpenRecordset(QStringLiteral("Select * From ") + t + QStringLiteral(" Where 1=-1"));
  if (!types) return GridLog().Error(proc, db.LastError());
  const int fieldIndex = types->FieldIndex(field);
  const int idCol = g.ColIndex(QStringLiteral("ID"));
  const int cellCol = g.ColIndex(field);
  if (fieldIndex < 0 || SqlName(field).isEmpty() || idCol < 0 || cellCol < 0)
    return GridLog().Error(proc, QStringLiteral("Item not found: ") + field);
  QVariant value;
  if (IsNumericAdoType(types->FieldAdoType(fieldIndex))) {
    // For a coded field the list entry's data is stored instead of its text. Index 0 and below
    // fall back to the text.
    const bool useData = IsCodedField(field) && a->listIndex > 0 && a->itemData.isValid();
    // Only the leading number counts, so "12 pcs" stores 12.
    value = QVariant::fromValue(core::Decimal::LeadingNumber(useData ? CellTextOf(a->itemData) : a->text));
  } else {
    value = a->text;
  }
  const QVector<int> rows = Selected(g);
  const QString sql = QStringLiteral("Update ") + t + QStringLiteral(" Set ") + SqlName(field) +
                      QStringLiteral(" = ? Where ID=?");
  const bool owned = bool(rules.writeRecord);
  // writeRecord takes over every column. Otherwise write serves just the columns carries accepts,
  // and the rest use the plain update.
  const bool carried = owned || (rules.carries && rules.write && rules.carries(field));
  core::ScopedTransaction tx(db);
  bool ok = tx.ok();
  QString why;
  for (int r : rows) {
    // One refused row ends the loop, and the commit below is then skipped for all rows.
    if (!ok) break;
    const qint64 id = qint64(std::llround(TextNumber(g.TextMatrix(r, idCol))));
    if (owned) {
      // The rule functions report through their text: empty means success, anything else is the
      // reason for the refusal.
      why = rules.writeRecord(db, id, {{field, value}});
      ok = why.isEmpty();
    } else if (carried) {
      why = rules.write(db, id, field, value);
      ok = why.isEmpty();
    } else {
      ok = db.Execute(sql, {value, id});
    }
  }
  // A carried column's (or the owner's) refusal says its own reason.
  const bool refused = carried && !why.isEmpty();
  if (why.isEmpty()) why = db.LastError();
  if (!ok || !tx.Commit()) {
    GridLog().Error(proc, why.isEmpty() ? db.LastError() : why);
    platform::Warn((refused ? QStringLiteral("批量修改失败：\n") : QStringLiteral("批量修改失败，数据库拒绝了修改：\n")) +
                   (why.isEmpty() ? db.LastError() : why));
    return;
  }
  // The cells show the answer's text even where a code was stored, and change only after the
  // commit.
  for (int r : rows) g.setTextMatrix(r, cellCol, a->text);
}

void GridBatchEditMtl(FlexGridModel& g, int gridType) {
  const QString proc = QStringLiteral("GridBatchEditMtl");
  if (!RequireGoodsLines()) return;
  const std::optional<BatchEditAnswer> a = Ask(g, gridType, QString(), proc);
  if (!a) return;
  const int c = g.ColIndex(a->fieldEntry.section(QLatin1Char('|'), 0, 0));
  if (c < 0) return GridLog().Error(proc, QStringLiteral("Item not found: ") + a->fieldEntry);
  for (int r : Selected(g)) {
    const GridRowObjectPtr line = RowObjectOf(g.RowData(r));
    // Rows handled before this one keep their new text, because no transaction covers the loop.
    if (!line) return GridLog().Error(proc, QStringLiteral("第") + QString::number(r) + QStringLiteral("行没有商品"));
    g.setTextMatrix(r, c, a->text);
    // Called after the cell is set, so the row already holds the new text when it is passed on.
    GoodsLines().UpdateGridRowToMtl(g, r, *line);
  }
}

}  // namespace grid::mdlGridEx
