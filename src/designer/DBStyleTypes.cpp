// Type properties and report templates, type derivation and deletion,
// layout rows and the automatic layout of the designer.

#include <algorithm>
#include <filesystem>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include "admin/AdminRights.h"
#include "core/ModuleLog.h"
#include "core/db/DbTool.h"
#include "core/db/IdCounter.h"
#include "core/db/Recordset.h"
#include "core/db/ScopedTransaction.h"
#include "designer/DBStyle.h"
#include "grid/FlexGridModel.h"
#include "grid/GridTypes.h"
#include "grid/mdlGridExLoad.h"
#include "params/Permissions.h"
#include "params/ValueDicts.h"
#include "platform/PromptService.h"

namespace designer {

namespace {

// Writes the designer's edits to the system database first and lets the grid models follow, so a
// grid changes after its statement or commit has succeeded. Edits needing several statements run
// in one ScopedTransaction with a running ok flag that skips the rest after the first failure. The
// type grid's RowData carries the type number that the property edits and the deletion write to,
// while template copying, layout rows and the automatic layout work on the current type,
// spec_.mlngObjID. The small helpers ahead of the class methods check rights, sort columns into
// text and numbers, copy records and vet folder names.
const core::ModuleLog kDBStyleTypesLog(QStringLiteral("dlgDBStyle"));

// Both rights must be open: one denied command is enough to refuse. The warning is shown here, so
// callers just return without a message of their own.
bool TypeAdminAllowed() {
  if (params::mdlSystem::IsOperDenied(admin::kOperatorsRightCommand, 1) ||
      params::mdlSystem::IsOperDenied(admin::kUserRightsCommand, 1)) {
    platform::Warn(admin::AdminOnlyMessage());
    return false;
  }
  return true;
}

// Decides how EditTypeProperty stores a value: columns listed here take the text as typed, the
// others must parse as a number. The key is lowered before the lookup, so an entry added to the
// set has to be lower case or it will not match.
bool IsTextTypeKey(const QString& key) {
  static const QSet<QString> keys{QStringLiteral("tblname"),      QStringLiteral("caption"),    QStringLiteral("precode"),
                                  QStringLiteral("datefield"),    QStringLiteral("format"),     QStringLiteral("parentpath"),
                                  QStringLiteral("rptfilename"),  QStringLiteral("tablesub"),   QStringLiteral("tablesubview"),
                                  QStringLiteral("relfield"),     QStringLiteral("tablerel"),   QStringLiteral("datecode"),
                                  QStringLiteral("tablegroup"),   QStringLiteral("tableview"),  QStringLiteral("tgfield")};
  return keys.contains(key.toLower());
}

// Adds a copy of the recordset's current row to `table` with some columns
// replaced and some left out (numbered by the database).
bool InsertCopy(core::DbTool& db, const QString& table, const core::Recordset& rs,
                const QList<QPair<QString, QVariant>>& overrides, const QStringList& skip = {}) {
  // The three lists grow in step, one entry per kept column, so the n-th mark binds the n-th
  // value. An override replaces a value when its name matches a column of the recordset; a name
  // the recordset lacks has no effect. The recordset is not moved, which lets GenNewType call this
  // once per row of its own loop.
  QStringList cols, marks;
  QVariantList values;
  for (int i = 0; i < rs.FieldCount(); ++i) {
    const QString name = rs.FieldName(i);
    if (skip.contains(name, Qt::CaseInsensitive)) continue;
    QVariant v = rs.Field(i);
    for (const auto& o : overrides)
      if (o.first.compare(name, Qt::CaseInsensitive) == 0) v = o.second;
    cols << core::DbTool::QuoteIdentifier(name);
    marks << QStringLiteral("?");
    values << v;
  }
  return db.Execute(QStringLiteral("Insert Into ") + core::DbTool::QuoteIdentifier(table) + QStringLiteral(" (") +
                        cols.join(QStringLiteral(", ")) + QStringLiteral(") Values (") +
                        marks.join(QStringLiteral(", ")) + QStringLiteral(")"),
                    values);
}

// The report sub-folder of a type as plain folder names; nullopt when it
// would leave the report folder (a root, a drive, "." or "..").
std::optional<QStringList> PlainFolders(const QString& parentPath) {
  // Both separators are accepted: "A\B/C" gives A, B, C. An empty path gives an empty list, which
  // CopyTemplate takes as the report folder itself. "/A", "\\host\A" and "C:A" are refused before
  // the split, because SkipEmptyParts would drop the leading slashes and make a root look like a
  // plain folder.
  QString p = parentPath.trimmed();
  p.replace(QLatin1Char('\\'), QLatin1Char('/'));
  if (p.startsWith(QLatin1Char('/')) || (p.size() >= 2 && p[1] == QLatin1Char(':'))) return std::nullopt;
  QStringList parts;
  for (const QString& part : p.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
    const QString t = part.trimmed();
    // One bad part refuses the whole path instead of being dropped. "A//B" passes as A, B since
    // the empty part is skipped by the split, but "A/ /B" is refused because its middle part is
    // blank only after trimming.
    if (t.isEmpty() || t == QStringLiteral(".") || t == QStringLiteral("..")) return std::nullopt;
    parts << t;
  }
  return parts;
}

}  // namespace

// ---- type properties ----------------------------------------------------------

bool DBStyle::TypeColumnEditable(const QString& key) {
  // The ID stays locked because the updates and deletions here find a type by it. An empty key,
  // from a grid column without one, is refused too.
  const QString k = key.toLower();
  return !k.isEmpty() && k != QStringLiteral("name") && k != QStringLiteral("id");
}

// The key becomes part of the statement as a quoted identifier, as a column name cannot be bound.
// It must therefore name a real column: RestoreTypeCell checks that first, and CopyTemplate passes
// a fixed name.
QVariant DBStyle::StoredTypeValue(int typeID, const QString& key) {
  return db_.Scalar(QStringLiteral("Select ") + core::DbTool::QuoteIdentifier(key) + QStringLiteral(" From ") +
                        ListTableQuoted() + QStringLiteral(" Where ID=?"),
                    {typeID});
}

// Reads the value back from the database instead of remembering the old text, so the same call
// serves a refused edit and a stored one. A grid column that has no counterpart in the list table
// is left as it is, since there is nothing to read.
void DBStyle::RestoreTypeCell(int row, int col) {
  if (!g_.page) return;
  const QString key = g_.page->ColKey(col);
  if (!db_.TableColumns(spec_.mstrListTable).contains(key, Qt::CaseInsensitive)) return;
  const QVariant v = StoredTypeValue(g_.page->RowData(row).toInt(), key);
  g_.page->setTextMatrix(row, col, v.isNull() ? QString() : v.toString());
}

// The cell ends up showing what the table holds on each path past the row check: refused column,
// text that is not a number, failed update and success alike. A failed update is logged without a
// message; the caller learns of it from the result.
bool DBStyle::EditTypeProperty(int row, int col, const QString& text) {
  if (!g_.page || row < g_.page->FixedRows() || row >= g_.page->Rows()) return false;
  const QString key = g_.page->ColKey(col);
  // The edited row's own type is written; the current type stays current.
  const int typeID = g_.page->RowData(row).toInt();
  // Takes the table's own spelling of the column, matched without regard to case. It stays empty
  // when the grid column is not a column of the table, and the edit is then refused.
  QString column;
  for (const QString& c : db_.TableColumns(spec_.mstrListTable))
    if (c.compare(key, Qt::CaseInsensitive) == 0) column = c;
  if (!TypeColumnEditable(key) || column.isEmpty()) {
    RestoreTypeCell(row, col);
    return false;
  }
  QVariant value;
  if (IsTextTypeKey(key)) {
    value = text;
  } else {
    bool ok = false;
    const QString t = text.trimmed();
    // A whole number is tried first so that large integers do not pass through a double: "12" is
    // stored as the integer 12, "1.5" as a real. Empty text fails both attempts, so a number
    // column cannot be blanked from the grid.
    const qlonglong whole = t.toLongLong(&ok);
    double real = 0;
    if (!ok) real = t.toDouble(&ok);
    if (!ok) {
      platform::Warn(QStringLiteral("[") + key + QStringLiteral("]必须输入数字，输入的[") + text +
                     QStringLiteral("]没有保存！"));
      RestoreTypeCell(row, col);
      return false;
    }
    // AutoCode is a flag and is reduced to 1 or 0: "1" and "1.0" store 1, while other numbers such
    // as "5" store 0.
    if (key.compare(QStringLiteral("AutoCode"), Qt::CaseInsensitive) == 0)
      value = (t.toDouble() == 1) ? 1 : 0;
    else
      value = t.contains(QLatin1Char('.')) ? QVariant(real) : QVariant(whole);
  }
  const bool ok = db_.Execute(QStringLiteral("Update ") + ListTableQuoted() + QStringLiteral(" Set ") +
                                  core::DbTool::QuoteIdentifier(column) + QStringLiteral("=? Where ID=?"),
                              {value, typeID});
  if (!ok) kDBStyleTypesLog.Error(QStringLiteral("grdPage_ValidateEdit"), db_.LastError());
  RestoreTypeCell(row, col);
  return ok;
}

// Stores the bare file name without folder and last extension, so "D:/rpt/Order.v2.tab" becomes
// "Order.v2". No file is copied here. The type written is that of the given row, which need not be
// the current one.
bool DBStyle::SetDefaultTemplate(int row, const QString& chosenPath) {
  if (!g_.page || row < g_.page->FixedRows() || row >= g_.page->Rows()) return false;
  const QString name = QFileInfo(chosenPath).completeBaseName();
  if (name.isEmpty()) return false;
  const int col = g_.page->ColIndex(QStringLiteral("RptFileName"));
  if (!db_.Execute(QStringLiteral("Update ") + ListTableQuoted() + QStringLiteral(" Set RptFileName=? Where ID=?"),
                   {name, g_.page->RowData(row).toInt()}))
    return kDBStyleTypesLog.Fail(QStringLiteral("grdPage_CellButtonClick"), db_.LastError());
  // The update does not depend on the grid showing this column; a missing column just leaves
  // nothing to refresh.
  if (col >= 0) g_.page->setTextMatrix(row, col, name);
  return true;
}

// Selecting all columns brings ID and FileName into the grid, and CopyTemplate looks both up by
// name to find its record and show the new file.
void DBStyle::LoadDftRptList(int typeID) {
  if (!g_.prop) return;
  grid::mdlGridEx::LoadGridBySQL(*g_.prop, db_,
                                 QStringLiteral("Select * From ") + core::DbTool::QuoteIdentifier(spec_.mstrDftRptTable) +
                                     QStringLiteral(" Where ObjID=? Order By OrderNo"),
                                 true, 0, false, {typeID});
}

// Works in the order check, copy, store: the record takes the new name only once the file stands
// in the report folder. An early return before the update leaves the record with its former name.
bool DBStyle::CopyTemplate(int propRow, const QString& chosenPath) {
  if (!g_.prop || propRow < g_.prop->FixedRows() || propRow >= g_.prop->Rows()) return false;
  const QString name = QFileInfo(chosenPath).completeBaseName();
  if (name.isEmpty()) return false;
  const int idCol = g_.prop->ColIndex(QStringLiteral("ID"));
  const int fileCol = g_.prop->ColIndex(QStringLiteral("FileName"));
  // The record is found by the text of the ID cell, not by RowData. A missing ID column, an empty
  // cell or text that is no number gives 0, and the row is refused before a file is touched.
  const int rowID = idCol >= 0 ? g_.prop->TextMatrix(propRow, idCol).toInt() : 0;
  if (rowID <= 0) return false;
  // The folder comes from the stored ParentPath of the current type, not from the grid, whose cell
  // may hold something else.
  const QVariant stored = StoredTypeValue(spec_.mlngObjID, QStringLiteral("ParentPath"));
  const QString parentPath = stored.isNull() ? QString() : stored.toString();
  const std::optional<QStringList> folders = PlainFolders(parentPath);
  if (!folders) {
    platform::Warn(QStringLiteral("报表路径[") + parentPath +
                   QStringLiteral("]无效：只能是报表目录下的文件夹名，报表文件没有复制！"));
    return false;
  }
  // With ParentPath "A\B" the target folder is the report folder plus "/A/B"; with an empty path
  // it is the report folder itself, without a trailing slash.
  const QString folder = folders->isEmpty() ? reportFolder_ : reportFolder_ + QLatin1Char('/') + folders->join(QLatin1Char('/'));
  if (!QDir().mkpath(folder)) {
    platform::Warn(QStringLiteral("无法创建目录[") + folder + QStringLiteral("]，报表文件没有复制！"));
    return kDBStyleTypesLog.Fail(QStringLiteral("grdProp_CellButtonClick"), folder, QStringLiteral("mkpath"));
  }
  const QString target = folder + QLatin1Char('/') + name + QStringLiteral(".tab");
  const QFileInfo chosen(chosenPath);
  const QFileInfo targetInfo(target);
  // Canonical paths resolve links and "..", so the same file is recognised under two spellings.
  // Both exists() tests are needed because canonicalFilePath() is empty for a missing file, and
  // two missing files would compare equal. When the user picks the template already in place, the
  // copy is skipped and the name is still stored.
  const bool same = targetInfo.exists() && chosen.exists() && targetInfo.canonicalFilePath() == chosen.canonicalFilePath();
  if (!same) {
    if (targetInfo.exists())
      platform::MsgBox(QStringLiteral("[") + folder + QStringLiteral("]路径下已经存在文件[") + name +
                           QStringLiteral("],新的文件将会替换原来的文件"),
                       platform::Buttons::Ok, platform::Icon::Information);
    // The copy goes to a temporary name first: a failed copy leaves the old
    // template in place.
    const QString temp = folder + QStringLiteral("/.") + name + QStringLiteral(".tab.part");
    // QFile::copy does not overwrite, so a part file left by an interrupted run would make this
    // copy fail.
    QFile::remove(temp);
    if (!QFile::copy(chosenPath, temp)) {
      QFile::remove(temp);
      platform::Warn(QStringLiteral("报表文件[") + chosenPath + QStringLiteral("]复制失败！"));
      return kDBStyleTypesLog.Fail(QStringLiteral("grdProp_CellButtonClick"), chosenPath, QStringLiteral("copy"));
    }
    std::error_code ec;
    // std::filesystem::rename replaces an existing target, which QFile::rename refuses to do. The
    // part file lies in the target's own folder, so the exchange is a rename within one directory
    // and not a second copy.
    std::filesystem::rename(std::filesystem::path(temp.toStdString()), std::filesystem::path(target.toStdString()), ec);
    if (ec) {
      QFile::remove(temp);
      platform::Warn(QStringLiteral("报表文件[") + target + QStringLiteral("]替换失败！"));
      return kDBStyleTypesLog.Fail(QStringLiteral("grdProp_CellButtonClick"), target, QString::fromStdString(ec.message()));
    }
  }
  if (!db_.Execute(QStringLiteral("Update ") + core::DbTool::QuoteIdentifier(spec_.mstrDftRptTable) +
                       QStringLiteral(" Set FileName=? Where ID=?"),
                   {name, rowID}))
    return kDBStyleTypesLog.Fail(QStringLiteral("grdProp_CellButtonClick"), db_.LastError());
  if (fileCol >= 0) g_.prop->setTextMatrix(propRow, fileCol, name);
  return true;
}

// ---- type management ----------------------------------------------------------

qint64 DBStyle::DerivedNumber(qint64 parent, int counter) {
  // The parent is padded with zeros on the right to four digits and the counter follows with at
  // least two: parent 12 and counter 3 give 120003, parent 7001 and counter 12 give 700112.
  // Counter 100 is not cut and gives 7001100. Parents 12 and 1200 lead to the same numbers, so a
  // result is a candidate until GenNewType has looked it up.
  const QString p = QString::number(parent);
  if (parent <= 0 || p.size() > 4 || counter <= 0) return 0;
  return (p + QString(4 - p.size(), QLatin1Char('0')) + QStringLiteral("%1").arg(counter, 2, 10, QLatin1Char('0')))
      .toLongLong();
}

// Copies the parent's GridList row, its type row and its GridDisp columns under a new number.
// Returns 0 on failure, with the reason in the log and in *why; no message is shown here, so the
// transaction has gone out of scope before the caller warns the user.
qint64 DBStyle::GenNewType(const QString& table, qint64 parent, QString* why) {
  auto fail = [&](const QString& reason) -> qint64 {
    if (why) *why = reason;
    kDBStyleTypesLog.Error(QStringLiteral("GenNewType"), QString::number(parent), reason);
    return 0;
  };
  if (parent <= 0 || QString::number(parent).size() > 4)
    return fail(QStringLiteral("基础样式编号[") + QString::number(parent) +
                QStringLiteral("]超过四位，不能增加录入界面样式！"));
  const QString list = core::DbTool::QuoteIdentifier(table);
  // Counting the existing children gives a starting point near the first free number. With 01 and
  // 03 in use the count is 2, so 03 is tried first, found taken, and 04 follows; the gap at 02 is
  // not filled.
  int n = db_.Scalar(QStringLiteral("Select Count(*) From ") + list + QStringLiteral(" Where ParentID=?"), {parent}).toInt();
  qint64 candidate = 0;
  // A number is free only when neither the type list nor the grid layouts hold it.
  for (int guard = 0; guard < 10000; ++guard) {
    candidate = DerivedNumber(parent, ++n);
    if (candidate == 0) return fail(QStringLiteral("没有可用的录入界面样式编号！"));
    const int inList = db_.Scalar(QStringLiteral("Select Count(*) From ") + list + QStringLiteral(" Where ID=?"), {candidate}).toInt();
    const int inGrid = db_.Scalar(QStringLiteral("Select Count(*) From GridList Where GridType=?"), {candidate}).toInt();
    if (inList == 0 && inGrid == 0) break;
    // Reset so that running out of attempts leaves 0 behind, which the test after the loop turns
    // into a failure instead of using the last occupied number.
    candidate = 0;
  }
  if (candidate == 0) return fail(QStringLiteral("没有可用的录入界面样式编号！"));

  core::ScopedTransaction tx(db_, core::ScopedTransaction::Nesting::Whole);
  if (!tx.ok()) return fail(db_.LastError());
  // The GridList row and the type row must exist, otherwise the copy is given up. A parent without
  // GridDisp columns is accepted and yields a type without columns.
  const core::RecordsetPtr gridList =
      db_.OpenRecordset(QStringLiteral("Select * From GridList Where GridType=?"), {parent});
  if (!gridList || gridList->Eof())
    return fail(QStringLiteral("基础样式[") + QString::number(parent) +
                QStringLiteral("]没有表格设置(GridList)，不能增加录入界面样式！"));
  const core::RecordsetPtr base =
      db_.OpenRecordset(QStringLiteral("Select * From ") + list + QStringLiteral(" Where GridType=?"), {parent});
  if (!base || base->Eof())
    return fail(QStringLiteral("没有找到基础样式[") + QString::number(parent) + QStringLiteral("]！"));
  const core::RecordsetPtr columns =
      db_.OpenRecordset(QStringLiteral("Select * From GridDisp Where GridType=? Order By OrderNo"), {parent});
  if (!columns) return fail(db_.LastError());
  if (!InsertCopy(db_, QStringLiteral("GridList"), *gridList, {{QStringLiteral("GridType"), candidate}}))
    return fail(db_.LastError());
  // ID and GridType both take the new number, since the type is looked up by ID in some statements
  // and by GridType in others. ParentID ties it to the parent and is what the count above relies
  // on for the next derivation.
  if (!InsertCopy(db_, table, *base,
                  {{QStringLiteral("GridType"), candidate}, {QStringLiteral("ID"), candidate},
                   {QStringLiteral("ParentID"), parent}}))
    return fail(db_.LastError());
  // ID is left out because each copied column needs a number of its own; copying it would repeat
  // the parent's key.
  for (; !columns->Eof(); columns->MoveNext())
    if (!InsertCopy(db_, QStringLiteral("GridDisp"), *columns, {{QStringLiteral("GridType"), candidate}},
                    {QStringLiteral("ID")}))
      return fail(db_.LastError());
  if (!tx.Commit()) return fail(db_.LastError());
  return candidate;
}

int DBStyle::AddDerivedType() {
  if (!TypeAdminAllowed() || !g_.page) return -1;
  grid::FlexGridModel& g = *g_.page;
  // The first row below the fixed ones is the base type, and new types derive from it whichever
  // row is selected.
  const int base = g.FixedRows();
  if (base >= g.Rows()) return -1;
  const int idCol = g.ColIndex(QStringLiteral("ID"));
  const qint64 parent = idCol >= 0 ? g.TextMatrix(base, idCol).toLongLong() : g.RowData(base).toLongLong();
  QString why;
  const qint64 number = GenNewType(spec_.mstrListTable, parent, &why);
  if (number == 0) {
    platform::Warn(why);
    return -1;
  }
  // Goes behind the last row of the base's outline group, so a new type is listed after its
  // siblings.
  const int r = g.InsertRow(g.NodeLastRow(base) + 1);
  // The database record is a copy of the base, so its texts are copied too and just the three
  // columns that differ are replaced; the list need not be loaded again.
  for (int c = g.FixedCols(); c < g.Cols(); ++c) g.setTextMatrix(r, c, g.TextMatrix(base, c));
  auto set = [&](const char* key, const QString& v) {
    const int c = g.ColIndex(QString::fromLatin1(key));
    if (c >= 0) g.setTextMatrix(r, c, v);
  };
  set("ParentID", QString::number(parent));
  set("ID", QString::number(number));
  set("GridType", QString::number(number));
  g.setIsSubtotal(r, true);
  g.setRowOutlineLevel(r, 1);
  // Later edits and deletions read the type number from RowData, not from the ID cell, so the row
  // would address no type without this.
  g.setRowData(r, int(number));
  return r;
}

bool DBStyle::DeleteTypes(QVector<int> rows) {
  if (!g_.page) return false;
  grid::FlexGridModel& g = *g_.page;
  const int base = g.FixedRows();
  // Drops the base row along with fixed and out-of-range rows. The selection is filtered before
  // the rights check, so a selection with nothing to delete ends without a warning.
  rows.erase(std::remove_if(rows.begin(), rows.end(), [&](int r) { return r <= base || r >= g.Rows(); }), rows.end());
  if (rows.isEmpty() || !TypeAdminAllowed()) return false;
  // Descending order matters for the RemoveItem loop at the end: removing row 7 before row 4
  // leaves number 4 valid. Sorting also brings duplicates together, which std::unique needs.
  std::sort(rows.begin(), rows.end(), std::greater<int>());
  rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
  const QString cells = CellTableQuoted();
  const QString list = ListTableQuoted();
  const QString templates = core::DbTool::QuoteIdentifier(spec_.mstrDftRptTable);
  core::ScopedTransaction tx(db_, core::ScopedTransaction::Nesting::Whole);
  bool ok = tx.ok();
  for (int r : rows) {
    const int number = g.RowData(r).toInt();
    ok = ok && db_.Execute(QStringLiteral("Delete From ") + cells + QStringLiteral(" Where ObjID=?"), {number});
    ok = ok && db_.Execute(QStringLiteral("Delete From ") + list + QStringLiteral(" Where ID=?"), {number});
    ok = ok && db_.Execute(QStringLiteral("Delete From GridDisp Where GridType=?"), {number});
    ok = ok && db_.Execute(QStringLiteral("Delete From GridList Where GridType=?"), {number});
    // A number handed out again must not inherit the old templates.
    ok = ok && db_.Execute(QStringLiteral("Delete From ") + templates + QStringLiteral(" Where ObjID=?"), {number});
  }
  if (!ok || !tx.Commit()) {
    // Taken before Rollback so that the message and the log carry the error of the failed
    // statement.
    const QString why = db_.LastError();
    tx.Rollback();  // the write lock goes before the message waits on the user
    platform::Warn(QStringLiteral("删除录入界面样式失败：") + why);
    return kDBStyleTypesLog.Fail(QStringLiteral("ProcAddDelGridType"), why);
  }
  for (int r : rows) g.RemoveItem(r);
  return true;
}

// ---- layout rows ----------------------------------------------------------------

bool DBStyle::InsertLayoutRow(int row) {
  // A grid row's number is also the [Row] value of its cells. Inserting at 3 first moves the
  // stored rows 3, 4 and 5 to 4, 5 and 6 and then adds the empty grid row; the two would disagree
  // if the grid changed while the update failed. The new row has no records until a field is
  // placed in it.
  if (!g_.field || row < g_.field->FixedRows() || row >= g_.field->Rows()) return false;
  if (!db_.Execute(QStringLiteral("Update ") + CellTableQuoted() +
                       QStringLiteral(" Set [Row]=[Row]+1 Where [Row]>=? And ObjID=?"),
                   {row, spec_.mlngObjID}))
    return kDBStyleTypesLog.Fail(QStringLiteral("ProcAdd"), db_.LastError());
  g_.field->InsertRow(row);
  return true;
}

bool DBStyle::DeleteLayoutRows(QVector<int> rows) {
  if (!g_.field) return false;
  grid::FlexGridModel& g = *g_.field;
  rows.erase(std::remove_if(rows.begin(), rows.end(), [&](int r) { return r < g.FixedRows() || r >= g.Rows(); }),
             rows.end());
  if (rows.isEmpty()) return false;
  // Bottom first, by row number: the rows above keep their numbers while
  // each deletion shifts the rows below it.
  std::sort(rows.begin(), rows.end(), std::greater<int>());
  rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
  QStringList listed;
  // Prepending turns the descending order round, so the user reads the rows from top to bottom.
  for (int r : rows) listed.prepend(QStringLiteral("第") + QString::number(r) + QStringLiteral("行"));
  // The question comes before the transaction opens, so no lock is held while the user decides.
  if (!platform::AskYesNo(QStringLiteral("是否删除下列行？删除后数据将不可恢复：\n") + listed.join(QLatin1Char('\n'))))
    return false;
  const QString table = CellTableQuoted();
  core::ScopedTransaction tx(db_, core::ScopedTransaction::Nesting::Whole);
  bool ok = tx.ok();
  for (int r : rows) {
    // Deleting 5 and then 3: after the first pass old row 6 is 5, after the second old row 4 is 3
    // and old row 6 is 4. Each pass empties its row before moving the rest up, so the shifted
    // cells do not land on cells still there.
    ok = ok && db_.Execute(QStringLiteral("Delete From ") + table + QStringLiteral(" Where [Row]=? And ObjID=?"),
                           {r, spec_.mlngObjID});
    ok = ok && db_.Execute(QStringLiteral("Update ") + table + QStringLiteral(" Set [Row]=[Row]-1 Where [Row]>=? And ObjID=?"),
                           {r, spec_.mlngObjID});
  }
  if (!ok || !tx.Commit()) return kDBStyleTypesLog.Fail(QStringLiteral("ProcDelRow"), db_.LastError());
  for (int r : rows) g.RemoveItem(r);
  return true;
}

bool DBStyle::ClearFieldCell(int row, int col) {
  if (!g_.field || row < g_.field->FixedRows() || row >= g_.field->Rows()) return false;
  // Title columns are odd and each belongs to the content column on its right, under whose number
  // the record is stored. Clearing from title column 3 therefore deletes the record of column 4.
  if (col % 2 == 1) ++col;
  if (col >= g_.field->Cols()) return false;
  if (!db_.Execute(QStringLiteral("Delete From ") + CellTableQuoted() + QStringLiteral(" Where [Row]=? And Col=? And ObjID=?"),
                   {row, col, spec_.mlngObjID}))
    return kDBStyleTypesLog.Fail(QStringLiteral("ProcDelRow"), db_.LastError());
  // Title and content come from one record, so both texts go, and the data attached to the content
  // cell with them; otherwise the cell would still refer to the deleted record.
  g_.field->setTextMatrix(row, col, QString());
  g_.field->setTextMatrix(row, col - 1, QString());
  g_.field->setCell(grid::CellData, row, col, row, col, QVariant());
  return true;
}

// ---- automatic layout -----------------------------------------------------------

bool DBStyle::AutoFillLayout() {
  if (platform::MsgBox(QStringLiteral("自动填充功能是根据当前列设置自动填充，生成录入界面，将会删除以前的录入样式!\r"
                                      "请慎重使用此功能，单击确定自动填充！"),
                       platform::Buttons::OkCancel, platform::Icon::Question) != platform::Ok)
    return false;
  const core::RecordsetPtr type =
      db_.OpenRecordset(QStringLiteral("Select * From ") + ListTableQuoted() + QStringLiteral(" Where ID=?"), {spec_.mlngObjID});
  if (!type || type->Eof())
    return kDBStyleTypesLog.Fail(QStringLiteral("AutoFillLayout"), QString::number(spec_.mlngObjID),
                                 QStringLiteral("no type row"));
  const int cols = int(type->Int(QStringLiteral("Cols")));
  // A field takes a title column and a content column, so fewer than two columns leave no place
  // for even one.
  if (cols < 2) {
    platform::Warn(QStringLiteral("录入界面的列数[Cols]为") + QString::number(cols) +
                   QStringLiteral("，至少要2列才能自动填充！"));
    return false;
  }
  // GroupID is taken even when it is hidden or has no caption; other columns need to be visible
  // and captioned.
  const core::RecordsetPtr source = db_.OpenRecordset(
      QStringLiteral("Select * From GridDisp Where GridType=? And ((IsHidden=0 And Caption<>'') Or [Key]='GroupID') "
                     "Order By OrderNo"),
      {mlngFieldGridType_});
  if (!source) return kDBStyleTypesLog.Fail(QStringLiteral("AutoFillLayout"), db_.LastError());
  // A style or button of -1 means not set: the column is then left out of the insert and keeps the
  // table's own default.
  struct NewCell {
    QString code, caption;
    int row = 0, col = 0, style = -1, button = -1;
  };
  QList<NewCell> cells;
  // Positions start at row 1, content column 2, which leaves column 1 for the first title.
  int r = 1, c = 2;
  for (; !source->Eof(); source->MoveNext()) {
    const QString key = source->Text(QStringLiteral("Key"));
    // Skipped before a position is used, so these keys leave no gap in the layout.
    if (key.trimmed() == QStringLiteral("ID") || key.trimmed() == QStringLiteral("ObjID")) continue;
    NewCell cell{key, source->Text(QStringLiteral("Caption")), r, c};
    const QString lower = key.toLower();
    const bool combo = params::mdlSystem::gComboDict.Exists(lower);
    // The order of the two style tests counts: a key with "Date" in it that also has an entry in
    // the combo dictionary is first given 2 and ends with 1. The "Date" test is case-sensitive,
    // while the dictionary lookup uses the lowered key.
    if (key.contains(QStringLiteral("Date")) || source->Int(QStringLiteral("DataType")) == 7) cell.style = 2;
    if (combo || lower == QStringLiteral("groupid")) cell.style = 1;
    if (combo) cell.button = 1;
    cells << cell;
    // The next content column that fits the raster, else the next row.
    if (c + 2 > cols) {
      // With Cols = 6 the fields land in columns 2, 4 and 6, and the fourth starts row 2. With
      // Cols = 5 they land in 2 and 4, as column 6 would lie outside the raster.
      ++r;
      c = 2;
    } else {
      c += 2;
    }
  }
  const bool recordTypes = spec_.mstrFieldTable == QStringLiteral("DBTblField");
  const QString table = CellTableQuoted();
  core::ScopedTransaction tx(db_, core::ScopedTransaction::Nesting::Whole);
  bool ok = tx.ok();
  std::optional<qint64> first;
  if (ok && !cells.isEmpty()) {
    // Draws one block of numbers for all cells; cell i then takes first + i. With no cells nothing
    // is drawn and first stays empty, which is fine because the insert loop does not run: the old
    // layout is deleted and the new one is empty.
    first = core::DrawIds(db_, spec_.mstrFieldTable, QStringLiteral("ID"), int(cells.size()));
    ok = first.has_value();
  }
  ok = ok && db_.Execute(QStringLiteral("Delete From ") + table + QStringLiteral(" Where ObjID=?"), {spec_.mlngObjID});
  for (int i = 0; ok && i < cells.size(); ++i) {
    const NewCell& n = cells[i];
    QStringList names{QStringLiteral("ID"), QStringLiteral("ObjID"), QStringLiteral("Code"), QStringLiteral("Field"),
                      QStringLiteral("Title"), QStringLiteral("[Row]"), QStringLiteral("Col")};
    // The names and values must stay in the same order, and each optional column below is added to
    // both lists, since the marks are counted from the names.
    QVariantList values{*first + i, spec_.mlngObjID, n.code, QStringLiteral("@") + n.caption, n.caption, n.row, n.col};
    if (recordTypes) {
      names << QStringLiteral("GridType");
      values << spec_.mlngObjID;
    }
    if (n.style >= 0) {
      names << QStringLiteral("Style");
      values << n.style;
    }
    if (n.button >= 0) {
      names << QStringLiteral("HasButton");
      values << n.button;
    }
    ok = db_.Execute(QStringLiteral("Insert Into ") + table + QStringLiteral(" (") + names.join(QStringLiteral(", ")) +
                         QStringLiteral(") Values (") + QStringList(names.size(), QStringLiteral("?")).join(QStringLiteral(", ")) +
                         QStringLiteral(")"),
                     values);
  }
  if (!ok || !tx.Commit()) {
    const QString why = db_.LastError();
    tx.Rollback();  // the write lock goes before the message waits on the user
    platform::Warn(QStringLiteral("自动填充失败，原来的录入样式没有改变：") + why);
    return kDBStyleTypesLog.Fail(QStringLiteral("AutoFillLayout"), why);
  }
  // Reloaded from the database after the commit, so the raster shows the new records with their
  // numbers.
  LoadTableField(spec_.mlngObjID);
  return true;
}

}  // namespace designer
