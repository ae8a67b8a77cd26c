/*
 * Stores an edited grid layout in GridList and GridDisp inside one transaction. SaveGridSettings
 * writes the grid-wide values first, then walks the columns in dialog order, collecting repeated
 * and missing keys as it goes. The first statement that fails stops all later ones through the ok
 * flag, and the result then carries only the reason.
 */
#include "grid/GridSettingsSave.h"

#include <QSet>

#include "core/db/DbTool.h"
#include "core/db/Recordset.h"
#include "core/db/ScopedTransaction.h"

namespace grid {

namespace {

// Keys of computed columns: never reported as missing from the table.
bool IsComputedKey(const QString& key) {
  // Entries must be lower case, because the key is lowered before the lookup.
  static const QSet<QString> keys{"groupname", "sumcost", "sumhk",   "fzunit",    "uamount1", "uamount2",
                                  "ubamount",  "uprice1", "uprice2", "pihao",     "sumlr",    "sumlrrate",
                                  "pwdex",     "age",     "objcode", "objname",   "perjs"};
  return keys.contains(key.toLower());
}

}  // namespace

bool IsExistGridField(const QString& field, const core::Recordset* tableFields) {
  if (!tableFields) return true;
  if (field.compare(QLatin1String("groupname"), Qt::CaseInsensitive) == 0) return true;
  return tableFields->HasField(field);
}

GridSettingsSaved SaveGridSettings(core::DbTool& db, int gridType, const GridListSettings& s,
                                   const std::vector<GridColumnSetting>* columns, const core::Recordset* tableFields,
                                   const QString& tableName) {
  GridSettingsSaved out;
  core::ScopedTransaction tx(db);
  // Without an open transaction none of the statements is sent.
  bool ok = tx.ok() &&
            db.Execute(QStringLiteral("Update GridList Set RowHeight =?,FixRows=?, WordWrap=? Where GridType=?"),
                       {s.rowHeight, s.fixRows, s.wordWrap, gridType}) &&
            db.Execute(QStringLiteral("Update GridList Set FuncList =? Where GridType=?"), {s.funcList, gridType});
  QSet<QString> keys;
  for (size_t i = 0; ok && columns && i < columns->size(); ++i) {
    const GridColumnSetting& c = (*columns)[i];
    // The first row with a key wins. The comparison is case-sensitive, unlike the field check
    // below.
    if (keys.contains(c.key)) {
      out.duplicateKeys << c.key;
      continue;
    }
    keys.insert(c.key);
    if (!IsExistGridField(c.key, tableFields)) {
      ok = db.Execute(QStringLiteral("Update GridDisp Set DBNotExist=1 Where ID= ?"), {c.id});
      if (!tableName.isEmpty() && !IsComputedKey(c.key)) out.missingKeys << c.key;
    }
    // OrderNo is the place in the dialog, counting skipped duplicates: for keys A, B, A, C, the
    // last gets 4. IsHidden is the reverse of shown.
    ok = ok && db.Execute(QStringLiteral("Update GridDisp Set [Key]=?, IsHidden = ? , Caption = ?,Format=?, OrderNo = ?, "
                                         "Width =? ,Alignment=?,DataType =? ,SqlNo=? ,SQLFlag=?, SortMode = ?, "
                                         "EditType=? Where ID= ?"),
                          {c.key, c.shown ? 0 : 1, c.caption, c.format, int(i) + 1, c.width, c.alignment, c.dataType,
                           c.sqlNo, c.searchField ? 1 : 0, c.sortMode, c.editType, c.id});
  }
  // Taken before Commit, so that the text of a failed statement is kept; if only Commit fails, the
  // error is read afterwards.
  const QString why = db.LastError();
  if (!ok || !tx.Commit()) {
    out.reason = why.isEmpty() ? db.LastError() : why;
    // Nothing was stored, so findings about individual rows would mislead the caller.
    out.duplicateKeys.clear();
    out.missingKeys.clear();
    return out;
  }
  out.ok = true;
  return out;
}

}  // namespace grid
