// The grid settings dialog's save and apply steps, and its operations on
// the columns of the grid's table. Typed texts go in as bound values.

#include <cmath>

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSet>

#include "core/DbGlobals.h"
#include "core/db/DbTool.h"
#include "core/db/Recordset.h"
#include "core/db/ScopedTransaction.h"
#include "core/mdlFile.h"
#include "grid/CellText.h"
#include "grid/FlexGrid.h"
#include "grid/GridUtil.h"
#include "grid/dlgGridSet.h"
#include "grid/mdlGridExCache.h"
#include "grid/mdlGridExSetup.h"
#include "platform/PromptService.h"

namespace grid {

namespace {

// Keys of computed columns: never reported as missing from the table.
bool IsComputedKey(const QString& key) {
  // Entries are lower case because the lookup lowers the key first. SaveGridSetting() still marks
  // such a column as absent from the table; only the closing message leaves it out.
  static const QSet<QString> keys{"groupname", "sumcost", "sumhk",   "fzunit",    "uamount1", "uamount2",
                                  "ubamount",  "uprice1", "uprice2", "pihao",     "sumlr",    "sumlrrate",
                                  "pwdex",     "age",     "objcode", "objname",   "perjs"};
  return keys.contains(key.toLower());
}

// The whole number a box or cell starts with (0 when none).
int NumberOf(const QString& text) { return int(std::lround(TextNumber(text))); }

}  // namespace

// Nothing is reloaded and ModalResult stays as it was unless the save succeeds. The cached layout
// gets its FuncList from the text box after the reload, and the sum grid, when there is one, is
// set up last.
void dlgGridSet::ApplySetting() {
  if (!SaveGridSetting()) return;
  mdlGridEx::ReloadGridDisp(grid_, givenType_, msgID_);
  if (const clsGridDispPtr disp = mdlGridEx::CachedGridDisp(givenType_)) disp->SetFuncList(txtFuncList->toPlainText());
  if (gridSum_) mdlGridEx::InitGrid(*gridSum_, givenType_, false, 0);
  ModalResult = 1;
}

// Writes the grid-wide settings and, if the column list was changed, one GridDisp row per listed
// column, all in one transaction. The caller's grid is touched only after the commit. A refused
// statement ends the loop through ok.
bool dlgGridSet::SaveGridSetting() {
  if (!core::gDbSys) return false;
  core::DbTool& db = *core::gDbSys;
  // The box itself is corrected, because ApplyToCallerGrid() reads it again later and must see the
  // same number.
  if (NumberOf(txtFixRows->text()) < 1) txtFixRows->setText(QStringLiteral("1"));
  const int rowHeight = NumberOf(txtRowHeigh->text());
  const int fixRows = NumberOf(txtFixRows->text());
  const int wordWrap = chkWordWrap->isChecked() ? 1 : 0;

  core::ScopedTransaction tx(db);
  // The chain stops at the first failure, so no statement is sent when the transaction could not
  // begin.
  bool ok = tx.ok() &&
            db.Execute(QStringLiteral("Update GridList Set RowHeight =?,FixRows=?, WordWrap=? Where GridType=?"),
                       {rowHeight, fixRows, wordWrap, currentType_}) &&
            db.Execute(QStringLiteral("Update GridList Set FuncList =? Where GridType=?"),
                       {txtFuncList->toPlainText(), currentType_});
  QStringList missing;
  if (ok && IsChangeGrid) {
    FlexGrid& g = *grdCols;
    QSet<QString> keys;
    auto cell = [&g](int r, const char* key) { return g.TextMatrix(r, g.ColIndex(QString::fromLatin1(key))); };
    for (int r = g.FixedRows(); ok && r < g.Rows(); ++r) {
      const QString key = cell(r, "Key");
      // A repeated key is not a failure: the first row is saved, the later one keeps its stored
      // record, and the user is warned.
      if (keys.contains(key)) {
        platform::Warn(QStringLiteral("编码【") + key +
                       QStringLiteral("】已经存在！重复编码将不能保持，请更改重复的编码使其唯一"));
        continue;
      }
      keys.insert(key);
      const int id = NumberOf(cell(r, "ID"));
      if (!IsExistField(key, fields_.get())) {
        // The result goes into ok, so a refused mark also prevents the update below.
        ok = db.Execute(QStringLiteral("Update GridDisp Set DBNotExist=1 Where ID= ?"), {id});
        if (!tableName_.isEmpty() && !IsComputedKey(key)) missing << key;
      }
      // The list shows "visible" while the table stores "hidden", so the flag is turned round. A
      // text that is no Boolean counts as not shown and stores 1.
      const int hidden = TextBool(cell(r, "IsShow")).value_or(false) ? 0 : 1;
      const int sqlFlag = TextBool(cell(r, "SQLFlag")).value_or(false) ? 1 : 0;
      // The row is found by ID because the key itself may have been edited. OrderNo comes from the
      // grid row: with one header row, rows 1 and 3 store 1 and 3, and a skipped duplicate in row
      // 2 leaves a gap.
      ok = ok && db.Execute(QStringLiteral("Update GridDisp Set [Key]=?, IsHidden = ? , Caption = ?,Format=?, OrderNo = ?, "
                                           "Width =? ,Alignment=?,DataType =? ,SqlNo=? ,SQLFlag=?, SortMode = ?, "
                                           "EditType=? Where ID= ?"),
                            {key, hidden, cell(r, "Caption"), cell(r, "Format"), r - g.FixedRows() + 1,
                             NumberOf(cell(r, "Width")), NumberOf(cell(r, "Alignment")), NumberOf(cell(r, "DataType")),
                             NumberOf(cell(r, "SqlNo")), sqlFlag, cell(r, "SortMode"), cell(r, "EditType"), id});
    }
  }
  // Read before Commit(), which is a further database call. If it is empty and the commit is
  // refused, the reason is read again below.
  const QString why = db.LastError();
  if (!ok || !tx.Commit()) {
    const QString reason = why.isEmpty() ? db.LastError() : why;
    core::mdlFile::WriteErrorLog(this, QStringLiteral("SaveGridSetting"), QString::number(currentType_), reason);
    platform::Warn(QStringLiteral("表格设置没有保存，数据库拒绝了修改：\r") + reason);
    return false;
  }
  ApplyToCallerGrid();
  if (!missing.isEmpty())
    platform::Info(QLatin1Char('[') + missing.join(',') +
                   QStringLiteral("]等字段在数据库中不存在,可能无法起作用，该提示对系统正常使用毫无影响！"));
  return true;
}

void dlgGridSet::ApplyToCallerGrid() {
  if (!grid_) return;
  const int rowHeight = NumberOf(txtRowHeigh->text());
  const int fixRows = NumberOf(txtFixRows->text());
  // Uses the same limit as clsGridDisp::GetRowHeightMin(): 269 gives 300, 270 stays.
  grid_->setRowHeightMin(rowHeight >= 270 ? rowHeight : 300);
  grid_->setWordWrap(chkWordWrap->isChecked());
  if (fixRows > grid_->Rows()) grid_->setRows(grid_->Rows() + 1);
  grid_->setFixedRows(fixRows);
}

bool dlgGridSet::IsExistField(const QString& sField, const core::Recordset* rs) const {
  // Without a recordset to compare with, every field counts as present, so no column is marked as
  // absent.
  if (!rs) return true;
  if (sField.compare(QLatin1String("groupname"), Qt::CaseInsensitive) == 0) return true;
  return rs->HasField(sField);
}

bool dlgGridSet::RsFieldAdd(const QString& sField, int aType, const QString& strTable) {
  static const QSet<QString> billTables{"jxc_iock",    "jxc_order",   "jxc_ordercjb", "jxc_iockcjb",
                                        "jxc_sfb",     "jxc_sfdetail", "hotel_bkkd",  "hotel_order"};
  // The listed tables take no new columns, and neither does the key groupname, which
  // IsExistField() treats as present in any table.
  if (tableName_.isEmpty() || billTables.contains(tableName_.toLower()) ||
      sField.compare(QLatin1String("groupname"), Qt::CaseInsensitive) == 0 || !core::gDbAdo)
    return false;
  QString type;
  switch (aType) {
    case 3: type = QStringLiteral(" int Default(0)"); break;
    case 7:
    case 133:
    case 134: type = QStringLiteral(" datetime DEFAULT (date())"); break;
    case 14: type = QStringLiteral(" float Default(0)"); break;
    case 200: type = QStringLiteral(" varchar(100)"); break;
    // A type without a mapping is turned away before any statement is built.
    default: return false;
  }
  // Table and column names cannot be bound as values, so they must pass SqlName() before they join
  // the statement; an empty result ends the call.
  const QString table = SqlName(strTable), field = SqlName(sField);
  if (table.isEmpty() || field.isEmpty()) return false;
  core::gDbAdo->Execute(QStringLiteral("alter table ") + table + QStringLiteral(" add ") + field + type);
  return false;
}

bool dlgGridSet::RsFeildDelete(const QString& sField, const QString& strTable) {
  if (tableName_.isEmpty() || !core::gDbAdo) return false;
  const QString table = SqlName(strTable), field = SqlName(sField);
  if (table.isEmpty() || field.isEmpty()) return false;
  // Dropping the column also deletes its values in every row of the table.
  core::gDbAdo->Execute(QStringLiteral("alter table ") + table + QStringLiteral(" drop column  ") + field +
                        QLatin1Char(' '));
  return false;
}

}  // namespace grid
