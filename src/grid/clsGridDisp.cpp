/*
 * Reads a grid type's layout rows into an ordered column list with a lookup by key. CreatePage()
 * and CreatePageEx() both go through ReadColumns(), which hands each row to ReadColumn() and so to
 * AddCol(). The list and the index must change together, because the index stores positions in the
 * list. Neither load clears the layout first, so a caller who wants a fresh one calls Clear()
 * before it.
 */
#include "grid/clsGridDisp.h"

#include <cmath>

#include "core/DbGlobals.h"
#include "core/ModuleLog.h"
#include "core/db/DbTool.h"
#include "core/db/Recordset.h"
#include "core/mdlFile.h"
#include "grid/CellText.h"

namespace grid {

QHash<QString, clsGridDispPtr> gGridDispDict;

namespace {

const core::ModuleLog kSourceLog(QStringLiteral("clsGridDisp."));

// Skipped lets the load go on with the next row; Failed ends it.
enum class RowResult { Added, Skipped, Failed };

// Rounds to the nearest whole number, halves away from zero, so a value of 2.5 gives 3.
int WholeOfText(const QString& text) { return int(std::lround(TextNumber(text))); }

// One GridDisp row into the layout. A missing field or a key already present
// skips the row; a hidden flag that is no Boolean text fails the load.
RowResult ReadColumn(clsGridDisp& disp, const core::Recordset& rs, const QString& proc) {
  static const QStringList fields{"Key", "Caption", "Format", "Width", "DataType", "Alignment",
                                  "SqlNo", "SQLFlag", "IsHidden"};
  // All fields are checked before the first is read, so a row is never added half filled. The
  // fields are the same for every row of a recordset, so one missing field skips them all, with an
  // error logged for each.
  for (const QString& f : fields) {
    if (!rs.HasField(f)) {
      kSourceLog.Error(proc, QString(), QStringLiteral("Item not found: ") + f,
                                   {3265, QString()});
      return RowResult::Skipped;
    }
  }
  const std::optional<bool> hidden = TextBool(rs.Text(QStringLiteral("IsHidden")));
  if (!hidden) {
    kSourceLog.Error(proc, QString(),
                                 QStringLiteral("Type mismatch: IsHidden of ") + rs.Text(QStringLiteral("Key")),
                                 {13, QString()});
    return RowResult::Failed;
  }
  const QString key = rs.Text(QStringLiteral("Key"));
  const bool added = disp.AddCol(key, rs.Text(QStringLiteral("Caption")), WholeOfText(rs.Text(QStringLiteral("Width"))),
                                 WholeOfText(rs.Text(QStringLiteral("DataType"))),
                                 WholeOfText(rs.Text(QStringLiteral("Alignment"))), rs.Text(QStringLiteral("Format")),
                                 *hidden, WholeOfText(rs.Text(QStringLiteral("SqlNo"))),
                                 WholeOfText(rs.Text(QStringLiteral("SQLFlag"))));
  if (!added) {
    kSourceLog.Error(proc, QString(), QStringLiteral("Key is already associated: ") + key,
                                 {457, QString()});
    return RowResult::Skipped;
  }
  return RowResult::Added;
}

// OrderNo decides the position of each column. No rows counts as failure, and a Failed row ends
// the load with the columns before it still in place.
bool ReadColumns(clsGridDisp& disp, core::DbTool& db, int gridType, const QString& proc) {
  const core::RecordsetPtr rs =
      db.OpenRecordset(QStringLiteral("Select * From GridDisp Where GridType=? Order By OrderNo"), {gridType});
  if (!rs) {
    kSourceLog.Error(proc, QString(), db.LastError());
    return false;
  }
  if (rs->RecordCount() <= 0) return false;
  for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext())
    if (ReadColumn(disp, *rs, proc) == RowResult::Failed) return false;
  return true;
}

}  // namespace

bool clsGridDisp::CreatePage(int gridType) {
  if (!core::gDbSys) return false;
  core::DbTool& db = *core::gDbSys;
  const core::RecordsetPtr head = db.OpenRecordset(QStringLiteral("Select * From GridList Where GridType=?"), {gridType});
  if (!head) {
    kSourceLog.Error(QStringLiteral("CreatePage"), QString(), db.LastError());
    return false;
  }
  if (head->RecordCount() <= 0) return false;
  head->MoveFirst();
  // FuncList is replaced before the columns are read, so it keeps the new text even when
  // ReadColumns() then fails.
  funcList_ = head->Text(QStringLiteral("FuncList"));
  return ReadColumns(*this, db, gridType, QStringLiteral("CreatePage"));
}

bool clsGridDisp::CreatePageEx(core::DbTool& db, int gridType) {
  return ReadColumns(*this, db, gridType, QStringLiteral("CreatePageEx"));
}

int clsGridDisp::GetRowHeightMin() {
  // The getter changes the stored value: 269 becomes 300, while 270 stays.
  if (rowHeightMin_ < 270) rowHeightMin_ = 300;
  return rowHeightMin_;
}

bool clsGridDisp::AddCol(const QString& key, const QString& caption, int width, int dataType, int alignment,
                         const QString& format, bool hidden, int sqlNo, int sqlFlag) {
  const QString lower = key.toLower();
  // Refusing the key here keeps each lower-case key tied to one position; "Price" and "price"
  // count as the same key.
  if (index_.contains(lower)) return false;
  auto c = std::make_shared<clsGridCol>();
  c->Key = key;
  c->Caption = caption;
  c->Width = width;
  c->DataType = dataType;
  c->Alignment = alignment;
  c->Format = format;
  c->Hidden = hidden;
  c->SqlNo = sqlNo;
  c->SQLFlag = sqlFlag;
  // The size is read before the append, so it is the new column's 0-based position. With two
  // columns present the index stores 2, and Item(3) returns the new one.
  index_.insert(lower, int(cols_.size()));
  cols_.append(std::move(c));
  return true;
}

clsGridColPtr clsGridDisp::Item(int position) const {
  // Positions start at 1 to match the grid, whose column 0 holds row numbers; position 0 gives
  // nullptr.
  return position >= 1 && position <= cols_.size() ? cols_[position - 1] : nullptr;
}

clsGridColPtr clsGridDisp::Item(const QString& key) const {
  const auto it = index_.constFind(key.toLower());
  return it == index_.constEnd() ? nullptr : cols_[*it];
}

// Only the columns go. The ORDER BY lists and the grid-wide settings stay until they are set or
// cleared on their own.
void clsGridDisp::Clear() {
  cols_.clear();
  index_.clear();
}

void clsGridDisp::SetSearchSqlString(const QString& text, const QString& prefix) {
  // An empty text removes the entry, since readers take an empty list as not built.
  if (text.isEmpty()) orderBy_.remove(prefix);
  else orderBy_.insert(prefix, text);
}

}  // namespace grid
