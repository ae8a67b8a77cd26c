/*
 * Reads and edits the value lists that dictionaries are built from, and places the report
 * templates that belong to a value. A caller first loads a ValueList with ReadValueList, then
 * passes it to WriteValueCell, which uses its table, ID and layout to decide what may be written
 * before handing the edit to WriteCell. The query builders only return SQL and bound values; the
 * caller runs them. Table names cannot be bound, so they are checked with IsValidIdentifier and
 * quoted before they enter a statement. Writes that touch several rows run in one
 * ScopedTransaction.
 */
#include "dictionaries/DictionaryLists.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "core/ModuleLog.h"
#include "core/mdlReg.h"
#include "core/db/DbTool.h"
#include "core/db/ScopedTransaction.h"
#include "core/mdlString.h"

namespace dictionaries {

namespace {

const core::ModuleLog kDictionaryListsLog(QStringLiteral("dlgTypeSet"));

QString quoted(const QString& name) { return core::DbTool::QuoteIdentifier(name); }

}  // namespace

// A failed query and a missing row give the same empty result, so the caller cannot tell them
// apart here.
std::optional<ValueList> ReadValueList(core::DbTool& db, qint64 id) {
  const auto rs = db.OpenRecordset(QStringLiteral("Select * From Pub_TypeList Where ID= ?"), {id});
  if (!rs || rs->RecordCount() <= 0) return std::nullopt;
  rs->MoveFirst();
  ValueList l;
  l.id = id;
  l.name = rs->Text(QStringLiteral("Name"));
  const QString table = rs->Text(QStringLiteral("TblName")).trimmed();
  // The three-letter prefix decides: "htb_x" becomes "HTB", while "MyTable" stays as it is. An
  // empty name leaves the default Pub_TypeDetail in place.
  if (table.left(3).compare(QLatin1String("HTB"), Qt::CaseInsensitive) == 0) l.table = QStringLiteral("HTB");
  else if (!table.isEmpty()) l.table = table;
  l.gridType = int(rs->Int(QStringLiteral("GridType")));
  if (l.gridType == 0) l.gridType = kValueLayout;
  return l;
}

std::optional<int> ReadShowTree(core::DbTool& db, qint64 id) {
  const auto rs = db.OpenRecordset(QStringLiteral("Select IsTree From Pub_TypeList Where ID =?"), {id});
  // A failed read counts as a grid. That covers a Pub_TypeList without the IsTree column, which
  // ProcSetTree adds later.
  if (!rs) return 0;
  if (rs->RecordCount() <= 0) return std::nullopt;
  rs->MoveFirst();
  return int(rs->Int(QStringLiteral("IsTree")));
}

Query ValuesQuery(const QString& table, qint64 listId) {
  // The empty Query tells the caller that the name was refused; there is no SQL to run.
  if (!core::DbTool::IsValidIdentifier(table)) return {};
  // Pub_TypeDetail holds the values of many lists, so its rows are filtered by ObjID. Another
  // table is read whole and listId is not used.
  if (table.compare(QLatin1String("Pub_TypeDetail"), Qt::CaseInsensitive) == 0)
    return {QStringLiteral("Select * From Pub_TypeDetail Where ObjID=? Order By OrderNo"), {listId}};
  return {QStringLiteral("Select * From %1  Order By OrderNo").arg(quoted(table)), {}};
}

Query GroupRowsQuery(const QString& table, qint64 groupId) {
  if (!core::DbTool::IsValidIdentifier(table)) return {};
  return {QStringLiteral("Select * From %1  Where ObjID=? Order By OrderNo").arg(quoted(table)), {groupId}};
}

std::optional<QString> KeeperRefusal(core::DbTool& db, qint64 listId, const QString& name) {
  if (listId != kKeeperList || !db.TableExists(QStringLiteral("EquipMent"))) return std::nullopt;
  const QVariant n = db.Scalar(QStringLiteral("Select Count(*) From EquipMent Where BGMan =?"), {name});
  if (n.toLongLong() <= 0) return std::nullopt;
  return QStringLiteral("保管员【") + name +
         QStringLiteral("】还有在保管的资产，请先把该保管员名下的资产转移给别人保管，再删除该保管员");
}

// Checks run from cheap to costly, and the first that objects ends the edit. An empty result means
// nothing was written and there is nothing to tell: unchanged text, a protected column or a row of
// another list. A refusal from inUse carries a message.
CellResult WriteValueCell(core::DbTool& db, const ValueList& list, CellEdit edit, const QString& oldText,
                          QString* sname, const ValueInUse& inUse) {
  if (list.table.isEmpty() || edit.text == oldText) return {};
  if (edit.column.compare(QLatin1String("ID"), Qt::CaseInsensitive) == 0 ||
      edit.column.compare(QLatin1String("IsSys"), Qt::CaseInsensitive) == 0)
    return {};
  edit.table = list.table;
  const bool withinList = edit.column.compare(QLatin1String("ChangeType"), Qt::CaseInsensitive) == 0 ||
                          edit.column.compare(QLatin1String("InOutType"), Qt::CaseInsensitive) == 0;
  // An item number survives only for these two columns and for number cells. Elsewhere it is
  // dropped, because CellValue would otherwise write the item's number in place of the typed text.
  if (!withinList && edit.kind != CellKind::Number) edit.item.reset();
  QList<QPair<QString, QVariant>> extra;
  if (edit.column.compare(QLatin1String("Name"), Qt::CaseInsensitive) == 0 && list.gridType == kValueLayout &&
      TableHasColumn(db, list.table, QStringLiteral("SName"))) {
    // The initials go into the same write as the name, so the two cannot drift apart. sname is
    // filled before the write is tried, so the caller should look at CellResult::written before
    // showing it.
    const QString initials = core::mdlString::GetPinyinInitials(edit.text);
    extra << qMakePair(QStringLiteral("SName"), QVariant(initials));
    if (sname) *sname = initials;
  }
  // A value that rows name by this column (a warehouse by its name) keeps it
  // while they do.
  if (inUse)
    if (const auto refusal = inUse(db, list.table, edit.id, edit.column)) {
      CellResult r;
      r.message = *refusal;
      return r;
    }
  if (withinList && list.IsDetailTable()) {
    // A value of another list with this ID is never touched.
    const QVariant owner =
        db.Scalar(QStringLiteral("Select ObjID From %1 Where ID=?").arg(quoted(list.table)), {edit.id});
    // A row that is gone yields an invalid value and is treated like a row of another list.
    if (!owner.isValid() || owner.toLongLong() != list.id) return {};
  }
  return WriteCell(db, edit, extra);
}

CellResult WriteColorCell(core::DbTool& db, const QString& table, qint64 id, const QString& column, qint64 color) {
  CellEdit e;
  e.table = table;
  e.id = id;
  e.column = column;
  e.kind = CellKind::Number;
  e.item = color;
  // A real colour takes the ordinary path through WriteCell with the colour as the item's number.
  // Only 0 goes on to the statement below, since CellValue has no way to express Null.
  if (color != 0) return WriteCell(db, e);
  CellResult r;
  // The Null update is built here and does not pass through WriteCell, so the names have to be
  // checked here before they are quoted into the SQL.
  if (!core::DbTool::IsValidIdentifier(table) || !core::DbTool::IsValidIdentifier(column) ||
      !TableHasColumn(db, table, column)) {
    r.message = QStringLiteral("[") + column + QStringLiteral("]不是表[") + table + QStringLiteral("]的字段，无法保存！");
    return r;
  }
  if (!db.Execute(QStringLiteral("Update %1 Set %2 = Null Where ID=?").arg(quoted(table), quoted(column)), {id})) {
    r.message = QStringLiteral("保存失败：") + db.LastError();
    return r;
  }
  r.written = true;
  return r;
}

// The name is tested trimmed, so " .. " is refused as well. PlaceReportTemplate trims in the same
// way before it builds the path, which keeps the tested name and the used name equal.
bool IsFolderName(const QString& name) {
  const QString n = name.trimmed();
  if (n.isEmpty() || n == QLatin1String(".") || n == QLatin1String("..")) return false;
  return !n.contains(QLatin1Char('/')) && !n.contains(QLatin1Char('\\')) && !n.contains(QChar(0));
}

std::optional<QString> PlaceReportTemplate(const QString& reportRoot, const QString& folder, const QString& chosen,
                                           bool* replaced, QString* error) {
  if (replaced) *replaced = false;
  if (!IsFolderName(folder)) {
    if (error) *error = QStringLiteral("[") + folder + QStringLiteral("]不是有效的文件夹名称！");
    return std::nullopt;
  }
  const QString dir = QDir(reportRoot).filePath(folder.trimmed());
  if (!QDir().mkpath(dir)) {
    if (error) *error = QStringLiteral("无法创建文件夹[") + dir + QStringLiteral("]");
    return std::nullopt;
  }
  // Only the last suffix is cut: "sales.2.tab" gives "sales.2", and the target gets ".tab"
  // whatever suffix the chosen file had.
  const QString base = QFileInfo(chosen).completeBaseName();
  const QString target = QDir(dir).filePath(base + QStringLiteral(".tab"));
  // When the chosen file already is the target, nothing is copied. Without this test the remove
  // below would delete the very file that is to be copied.
  if (QFileInfo(chosen).absoluteFilePath() != QFileInfo(target).absoluteFilePath()) {
    if (QFile::exists(target)) {
      if (replaced) *replaced = true;
      // QFile::copy does not overwrite, so an existing target has to go first.
      QFile::remove(target);
    }
    if (!QFile::copy(chosen, target)) {
      if (error) *error = QStringLiteral("无法复制文件[") + chosen + QStringLiteral("]");
      return std::nullopt;
    }
  }
  return base;
}

// Any n other than 1 is stored as 0. A failed update is taken as a sign that columns may be
// missing; they are added, but the update is not repeated, so the caller has to call again to
// store the choice.
bool ProcSetTree(core::DbTool& db, qint64 listId, int n) {
  if (db.Execute(QStringLiteral("Update Pub_typelist set IsTree=? Where ID=?"), {n == 1 ? 1 : 0, listId})) return true;
  kDictionaryListsLog.Error(QStringLiteral("ProcSetTree"), QString::number(listId), db.LastError());
  // An older account set: the columns come now, the choice the next time.
  if (!TableHasColumn(db, QStringLiteral("Pub_TypeList"), QStringLiteral("IsTree")))
    db.Execute(QStringLiteral("alter table Pub_TypeList add IsTree int default 0 "));
  // Rows that existed before the column get 0, the parent ID that TieTreeValue treats as the top
  // level.
  if (!TableHasColumn(db, QStringLiteral("Pub_TypeDetail"), QStringLiteral("ParentID"))) {
    db.Execute(QStringLiteral("alter table Pub_TypeDetail add ParentID int default 0 "));
    db.Execute(QStringLiteral("Update Pub_TypeDetail set ParentID=0"));
  }
  return false;
}

bool HoldsListAdminRights(const std::function<bool(int command, int oper)>& operDenied) {
  // Without a function to ask, the answer is no. One denied right of the two is enough to refuse.
  return operDenied && !operDenied(1073, 1) && !operDenied(1249, 1);
}

// Copies just the columns both databases have, so the two tables may differ in structure. The
// source is opened and the column list settled before the delete, so a source that cannot be read
// leaves the target untouched.
bool CopyListsFromSystem(core::DbTool& ado, core::DbTool& sys, QString* error) {
  auto fail = [&](const QString& why) {
    kDictionaryListsLog.Error(QStringLiteral("CopyTypeList"), QString(), why);
    if (error) *error = why;
    return false;
  };
  const auto rs = sys.OpenRecordset(QStringLiteral("Select * From Pub_TypeList Order By ID"));
  if (!rs) return fail(sys.LastError());
  const QStringList target = ado.TableColumns(QStringLiteral("Pub_TypeList"));
  QStringList columns;
  for (const QString& c : rs->FieldNames())
    if (target.contains(c, Qt::CaseInsensitive) && core::DbTool::IsValidIdentifier(c)) columns << c;
  // Values refer to their list by its ID, so lists copied without it would lose their values.
  if (!columns.contains(QStringLiteral("ID"), Qt::CaseInsensitive)) return fail(QStringLiteral("Pub_TypeList has no ID"));
  QStringList names, marks;
  for (const QString& c : columns) {
    names << quoted(c);
    marks << QStringLiteral("?");
  }
  const QString insert = QStringLiteral("Insert Into Pub_TypeList (%1) Values (%2)")
                             .arg(names.join(QLatin1Char(',')), marks.join(QLatin1Char(',')));
  core::ScopedTransaction tx(ado);
  // From here on every failure returns without Commit; the all-or-nothing promise rests on that.
  if (!tx.ok() || !ado.Execute(QStringLiteral("Delete From Pub_TypeList"))) return fail(ado.LastError());
  for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext()) {
    QVariantList values;
    // Values are collected in the order of columns, the same order that names and marks were built
    // in. The positions must match.
    for (const QString& c : columns) values << rs->Field(c);
    if (!ado.Execute(insert, values)) return fail(ado.LastError());
  }
  if (!tx.Commit()) return fail(ado.LastError());
  return true;
}

bool TieTreeValue(core::DbTool& db, const QString& table, qint64 newId, qint64 parentId, qint64 listId,
                  const QList<qint64>& siblingsInOrder) {
  if (!core::DbTool::IsValidIdentifier(table)) return false;
  // Tables differ in their columns: without ObjID only the parent is set, and without OrderNo the
  // renumbering is skipped.
  const bool hasObj = TableHasColumn(db, table, QStringLiteral("ObjID"));
  const bool hasOrder = TableHasColumn(db, table, QStringLiteral("OrderNo"));
  core::ScopedTransaction tx(db);
  if (!tx.ok()) return false;
  bool ok = hasObj ? db.Execute(QStringLiteral("Update %1 set ParentID=?, ObjID=? Where ID=?").arg(quoted(table)),
                                {parentId, listId, newId})
                   : db.Execute(QStringLiteral("Update %1 set ParentID=? Where ID=?").arg(quoted(table)), {parentId, newId});
  // Top-level values count from 1, values below a parent from 0. Siblings 5, 9, 7 get 1, 2, 3
  // under parent 0, but 0, 1, 2 under parent 12. The new value is numbered only if the caller put
  // it in the list.
  int k = parentId == 0 ? 1 : 0;
  for (int i = 0; ok && hasOrder && i < siblingsInOrder.size(); ++i)
    ok = db.Execute(QStringLiteral("Update %1 Set OrderNo =? Where ID =?").arg(quoted(table)), {k++, siblingsInOrder[i]});
  if (!ok || !tx.Commit()) {
    kDictionaryListsLog.Error(QStringLiteral("IndexAddDlg"), table, db.LastError());
    return false;
  }
  return true;
}

}  // namespace dictionaries
