/*
 * Copies the rows of a table group between databases, either by refilling emptied tables or by
 * adding rows under new IDs. Both ways check the table names first, take the columns the two sides
 * share, and build SELECT and INSERT from one column list, so values travel by position. The
 * append also hands ID maps forward, from the group table to the main table and from there to the
 * property tables, so that order must hold. Errors travel as text through an optional out
 * parameter. The file export runs the refill on a temporary file that takes the final name after
 * success.
 */
#include "transfer/TableCopy.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include "core/ShippedData.h"
#include "core/db/DbFileTool.h"
#include "core/db/DbTool.h"
#include "core/db/IdCounter.h"
#include "core/db/ScopedTransaction.h"
#include "core/mdlFile.h"
#include "transfer/RecordImport.h"
#include "transfer/XlsxWriter.h"

namespace transfer {

namespace {

// Returns false in every case, so a bool function can report and leave in one statement; functions
// that return an optional ignore the result and return nullopt themselves. A null `error` drops
// the text.
bool CopyFailed(QString* error, const QString& text) {
  if (error) *error = text;
  return false;
}

QString Q(const QString& name) { return core::DbTool::QuoteIdentifier(name); }

// Gives "?,?,?" for 3 and an empty string for 0, so a caller must not use the result for an IN
// list without values.
QString Placeholders(int n) {
  QStringList p;
  for (int i = 0; i < n; ++i) p << QStringLiteral("?");
  return p.join(QLatin1Char(','));
}

QVariantList ScopeParams(const QList<int>& ids) {
  QVariantList v;
  for (int id : ids) v << id;
  return v;
}

bool HasColumn(const QStringList& columns, const QString& name) { return columns.contains(name, Qt::CaseInsensitive); }

// The tables of the group in copy order, each checked as a name.
bool GroupTables(const TableGroup& g, QStringList* tables, QString* error) {
  // `tables` is assigned after the last check, so a failed call leaves the caller's list as it
  // was.
  if (g.mainTable.isEmpty()) return CopyFailed(error, QStringLiteral("没有指定要复制的表"));
  QStringList all;
  if (!g.groupTable.isEmpty()) all << g.groupTable;
  all << g.mainTable;
  // Blank property entries are skipped and the others trimmed. AppendTableGroup walks the property
  // list itself and has to apply the same two rules, or it would use a name that was not checked
  // here.
  for (const QString& t : g.propTables)
    if (!t.trimmed().isEmpty()) all << t.trimmed();
  for (const QString& t : all)
    if (!core::DbTool::IsValidIdentifier(t)) return CopyFailed(error, QStringLiteral("表名无效：") + t);
  *tables = all;
  return true;
}

struct RowCopy {
  QString table;
  // The order matters: SELECT, INSERT and the bound values all follow it, so field i of a source
  // row belongs to placeholder i.
  QStringList columns;  // target columns filled from the source
};

// The target's columns that the source has too, less the protected ones.
std::optional<RowCopy> ColumnsToCopy(core::DbTool& source, core::DbTool& target, const QString& table,
                                     const QStringList& protectedColumns, QString* error) {
  if (!source.TableExists(table)) {
    CopyFailed(error, QStringLiteral("源数据库中没有表 ") + table);
    return std::nullopt;
  }
  if (!target.TableExists(table)) {
    CopyFailed(error, QStringLiteral("目标数据库中没有表 ") + table);
    return std::nullopt;
  }
  const QStringList from = source.TableColumns(table);
  RowCopy c{table, {}};
  // Names match without regard to case and keep the target's spelling and order. With target
  // columns ID, Code, Price, source columns id, code, Note and Price protected, the result is ID,
  // Code. A column left out here is missing from the INSERT too, so the target fills it with its
  // default.
  for (const QString& col : target.TableColumns(table))
    if (HasColumn(from, col) && !HasColumn(protectedColumns, col)) c.columns << col;
  if (c.columns.isEmpty()) {
    CopyFailed(error, QStringLiteral("表 ") + table + QStringLiteral(" 没有可复制的列"));
    return std::nullopt;
  }
  return c;
}

QString InsertSql(const RowCopy& c) {
  QStringList cols;
  for (const QString& col : c.columns) cols << Q(col);
  return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(Q(c.table), cols.join(QLatin1Char(',')),
                                                              Placeholders(int(c.columns.size())));
}

QString SelectSql(const RowCopy& c) {
  QStringList cols;
  for (const QString& col : c.columns) cols << Q(col);
  return QStringLiteral("SELECT %1 FROM %2").arg(cols.join(QLatin1Char(',')), Q(c.table));
}

// `db` must be the database whose call just failed, since its last error is appended to `what`; a
// further call on it in between could replace that text.
bool Failed(QString* error, const QString& what, core::DbTool& db) {
  return CopyFailed(error, what + QStringLiteral("：") + db.LastError());
}

}  // namespace

// Source and target must be different databases: a table is cleared on the target before its rows
// are read from the source, so a shared database would have nothing left to copy. An error return
// comes before Commit and leaves the work uncommitted.
bool ReplaceTableGroup(core::DbTool& source, core::DbTool& target, const TableGroup& group, const CopyScope& scope,
                       QString* error) {
  QStringList tables;
  if (!GroupTables(group, &tables, error)) return false;
  const bool scoped = !scope.groups.isEmpty();
  const QVariantList scopeParams = ScopeParams(scope.groups);
  // Without a scope this is " IN ()", which is not valid in every SQL dialect; it is appended in
  // the scoped branches alone.
  const QString in = QStringLiteral(" IN (%1)").arg(Placeholders(int(scope.groups.size())));
  // Checked before the transaction starts, because the main table's filter and the property
  // tables' subquery both rely on GroupID in the source.
  if (scoped && !HasColumn(source.TableColumns(group.mainTable), QStringLiteral("GroupID")))
    return CopyFailed(error, QStringLiteral("表 ") + group.mainTable + QStringLiteral(" 没有分组列，无法按分组范围导出"));
  core::ScopedTransaction tx(target, core::ScopedTransaction::Nesting::Whole);
  if (!tx.ok()) return Failed(error, QStringLiteral("无法开始事务"), target);
  for (const QString& table : tables) {
    const auto copy = ColumnsToCopy(source, target, table, scope.protectedColumns, error);
    if (!copy) return false;
    QString sql = SelectSql(*copy);
    QVariantList params;
    if (scoped) {
      if (table == group.groupTable) {
        sql += QStringLiteral(" WHERE ID") + in;
      } else if (table == group.mainTable) {
        sql += QStringLiteral(" WHERE GroupID") + in;
      } else {
        if (!HasColumn(source.TableColumns(table), QStringLiteral("ObjID")))
          return CopyFailed(error, QStringLiteral("表 ") + table + QStringLiteral(" 没有ObjID列"));
        // Property rows have no group of their own, so they are chosen through their owner in the
        // source's main table. For groups 3 and 7 the filter ends in GroupID IN (?,?) and binds 3
        // and 7. Each of the three filters holds the list exactly once, which is why the same
        // parameters fit them all.
        sql += QStringLiteral(" WHERE ObjID IN (SELECT ID FROM %1 WHERE GroupID%2)").arg(Q(group.mainTable), in);
      }
      params = scopeParams;
    }
    // Runs after the column checks but inside the transaction, so a later failure in this or
    // another table does not make the emptying permanent.
    if (!target.ClearTable(table)) return Failed(error, QStringLiteral("无法清空表 ") + table, target);
    const core::RecordsetPtr rs = source.OpenRecordset(sql, params);
    if (!rs) return Failed(error, QStringLiteral("无法读取表 ") + table, source);
    const QString insert = InsertSql(*copy);
    for (; !rs->Eof(); rs->MoveNext()) {
      QVariantList values;
      values.reserve(copy->columns.size());
      for (int i = 0; i < copy->columns.size(); ++i) values << rs->Field(i);
      if (!target.Execute(insert, values)) return Failed(error, QStringLiteral("无法写入表 ") + table, target);
    }
  }
  if (!tx.Commit()) return Failed(error, QStringLiteral("无法提交"), target);
  return true;
}

namespace {

// A text column whose copied values must not repeat one the target holds:
// the values taken so far.
struct CodeColumn {
  // Position in RowCopy::columns, and therefore also the field position in the source row.
  int index = -1;
  QString label;
  // Starts with the target's values and grows with each row written, so two source rows with the
  // same code are kept apart as well.
  QSet<QString> taken;
};

// The main table's Code (as the record import treats it) and every column a
// unique index keeps free of repeats, with the target's values.
std::optional<QList<CodeColumn>> CodeColumns(core::DbTool& target, const RowCopy& copy, bool mainTable,
                                             QString* error) {
  // Code is added for the main table even when no index covers it. If it is in both lists it still
  // gives one entry, because the loop below runs over the copied columns rather than over the
  // names.
  QStringList names = target.UniqueColumns(copy.table);
  if (mainTable) names << QStringLiteral("Code");
  QList<CodeColumn> out;
  for (int c = 0; c < copy.columns.size(); ++c) {
    const QString& col = copy.columns[c];
    // ID is left out although it is normally unique: it gets a freshly drawn number and must never
    // receive a text suffix.
    if (!HasColumn(names, col) || col.compare(QLatin1String("ID"), Qt::CaseInsensitive) == 0) continue;
    CodeColumn k;
    k.index = c;
    k.label = col.compare(QLatin1String("Code"), Qt::CaseInsensitive) == 0       ? QStringLiteral("编号")
              : col.compare(QLatin1String("BillCode"), Qt::CaseInsensitive) == 0 ? QStringLiteral("单号")
                                                                                 : col;
    const core::RecordsetPtr rs = target.OpenRecordset(QStringLiteral("SELECT %1 FROM %2").arg(Q(col), Q(copy.table)));
    if (!rs) {
      Failed(error, QStringLiteral("无法读取表 ") + copy.table, target);
      return std::nullopt;
    }
    for (; !rs->Eof(); rs->MoveNext())
      if (!core::dbvalue::IsNullValue(rs->Field(0))) k.taken.insert(rs->Field(0).toString());
    out << k;
  }
  return out;
}

// Reads the rows of one table of the source (all, or those whose ObjID is
// among `parents`), draws a block of new IDs on the target and writes them
// with the ID-bearing columns mapped and taken codes suffixed. Fills `idMap`
// (old ID → new).
bool AppendTable(core::DbTool& source, core::DbTool& target, const QString& table,
                 const QHash<qint64, qint64>* parents, const QHash<qint64, qint64>* groups, QHash<qint64, qint64>& idMap,
                 QList<qint64>* written, int* count, bool mainTable, QStringList* renamed, QString* error) {
  // No column is protected in an append, so everything the two tables share is carried over.
  auto copy = ColumnsToCopy(source, target, table, {}, error);
  if (!copy) return false;
  auto codes = CodeColumns(target, *copy, mainTable, error);
  if (!codes) return false;
  if (!HasColumn(copy->columns, QStringLiteral("ID")))
    return CopyFailed(error, QStringLiteral("表 ") + table + QStringLiteral(" 没有ID列"));
  // The same recordset is walked three times: to choose rows, to map their IDs and to write them.
  // The row positions kept in `rows` are valid for this one result and its order.
  const core::RecordsetPtr rs = source.OpenRecordset(SelectSql(*copy) + QStringLiteral(" ORDER BY ID"));
  if (!rs) return Failed(error, QStringLiteral("无法读取表 ") + table, source);
  const int idCol = rs->FieldIndex(QStringLiteral("ID"));
  const int objCol = rs->FieldIndex(QStringLiteral("ObjID"));
  const int groupCol = rs->FieldIndex(QStringLiteral("GroupID"));
  const int parentCol = rs->FieldIndex(QStringLiteral("ParentID"));
  // The field is looked up among the shared columns, so an ObjID missing on either side ends the
  // copy here.
  if (parents && objCol < 0) return CopyFailed(error, QStringLiteral("表 ") + table + QStringLiteral(" 没有ObjID列"));
  // The rows to write: a property row only when its owner comes too.
  QList<int> rows;
  for (int i = 0; !rs->Eof(); rs->MoveNext(), ++i)
    if (!parents || parents->contains(rs->Field(objCol).toLongLong())) rows << i;
  *count = int(rows.size());
  // Leaves before any ID is drawn; a table without matching rows counts as success with a count of
  // 0.
  if (rows.isEmpty()) return true;
  const auto first = core::DrawIds(target, table, QStringLiteral("ID"), int(rows.size()));
  if (!first) return Failed(error, QStringLiteral("无法取得新编号 ") + table, target);
  rs->MoveFirst();
  // The map is completed before the first row is written, because a ParentID may point to a row
  // that comes later in ID order. If source IDs 4, 9 and 12 are chosen and the block starts at
  // 101, they become 101, 102 and 103.
  for (int i = 0, k = 0; !rs->Eof(); rs->MoveNext(), ++i) {
    if (k < rows.size() && rows[k] == i) idMap.insert(rs->Field(idCol).toLongLong(), *first + k++);
  }
  const QString insert = InsertSql(*copy);
  rs->MoveFirst();
  for (int i = 0, k = 0; !rs->Eof(); rs->MoveNext(), ++i) {
    // `rows` is ascending, so comparing with its next entry is enough to tell whether this row was
    // chosen.
    if (k >= rows.size() || rows[k] != i) continue;
    ++k;
    QVariantList values;
    values.reserve(copy->columns.size());
    for (int c = 0; c < copy->columns.size(); ++c) {
      QVariant v = rs->Field(c);
      if (c == idCol) {
        v = idMap.value(v.toLongLong());
        if (written) written->append(v.toLongLong());
      } else if (c == objCol && parents) {
        // A mapping exists for certain, since rows whose owner is not in `parents` were filtered
        // out in the first pass.
        v = parents->value(v.toLongLong());
      } else if (c == groupCol && groups && groups->contains(v.toLongLong())) {
        // A group ID without a mapping keeps its old value, as does every GroupID when the caller
        // passes no map.
        v = groups->value(v.toLongLong());
      } else if (c == parentCol && !v.isNull() && idMap.contains(v.toLongLong())) {
        // References within the same table. A null is kept as null, since it would otherwise read
        // as 0 in the lookup; a parent that is not among the copied rows also keeps its value.
        v = idMap.value(v.toLongLong());
      }
      // Runs after the ID mapping, so a unique column that holds a mapped reference is compared by
      // its new value, the one that will be written.
      for (CodeColumn& k : *codes) {
        // A blank code names nothing: it neither clashes nor takes a suffix.
        if (k.index != c || core::dbvalue::IsNullValue(v) || v.toString().trimmed().isEmpty()) continue;
        const QString code = v.toString();
        if (k.taken.contains(code)) {
          v = SuffixedFreeCode(code, k.taken);
          if (renamed) renamed->append(QStringLiteral("%1 %2 → %3").arg(k.label, code, v.toString()));
        }
        // Records the final text, suffixed or not. If the target holds S1 and S1 becomes S1_B,
        // both are taken for the rows that follow.
        k.taken.insert(v.toString());
      }
      values << v;
    }
    if (!target.Execute(insert, values)) return Failed(error, QStringLiteral("无法写入表 ") + table, target);
  }
  return true;
}

}  // namespace

std::optional<AppendResult> AppendTableGroup(core::DbTool& source, core::DbTool& target, const TableGroup& group,
                                             QString* error, const AppendedRows& appended) {
  QStringList tables;
  if (!GroupTables(group, &tables, error)) return std::nullopt;
  AppendResult result;
  core::ScopedTransaction tx(target, core::ScopedTransaction::Nesting::Whole);
  if (!tx.ok()) {
    Failed(error, QStringLiteral("无法开始事务"), target);
    return std::nullopt;
  }
  // These maps link the calls below: groupMap must be full before the main table is written, and
  // mainMap before the property tables.
  QHash<qint64, qint64> groupMap, mainMap;
  if (!group.groupTable.isEmpty() &&
      !AppendTable(source, target, group.groupTable, nullptr, nullptr, groupMap, &result.groupIds, &result.groups,
                   false, &result.renamed, error))
    return std::nullopt;
  // Without a group table there is nothing to map to, so a null map makes the rows keep their
  // GroupID.
  if (!AppendTable(source, target, group.mainTable, nullptr, group.groupTable.isEmpty() ? nullptr : &groupMap,
                   mainMap, &result.rowIds, &result.rows, true, &result.renamed, error))
    return std::nullopt;
  for (const QString& t : group.propTables) {
    if (t.trimmed().isEmpty()) continue;
    // Filled because AppendTable needs it for ParentID, then dropped: no later table refers to
    // property rows.
    QHash<qint64, qint64> propMap;
    int n = 0;
    if (!AppendTable(source, target, t.trimmed(), &mainMap, nullptr, propMap, nullptr, &n, false, &result.renamed, error))
      return std::nullopt;
    result.propRows += n;
  }
  // The callback sees the new rows while they can still be undone. When it refuses, the message
  // takes its detail from the target's last error.
  if (appended && !appended(target, result.rowIds)) {
    Failed(error, QStringLiteral("导入后的数据无法更新"), target);
    return std::nullopt;
  }
  if (!tx.Commit()) {
    Failed(error, QStringLiteral("无法提交"), target);
    return std::nullopt;
  }
  return result;
}

bool ExportTableGroupFile(core::DbTool& accountSet, const QString& path, const TableGroup& group,
                          const CopyScope& scope, QString* error) {
  if (path.isEmpty()) return CopyFailed(error, QStringLiteral("没有指定文件"));
  // The work goes to a neighbouring file, so an existing file at `path` is untouched until the
  // copy has succeeded. A leftover from an earlier run is removed first.
  const QString part = path + QStringLiteral(".part");
  QFile::remove(part);
  QString why;
  // A fresh template: never a copy of a file that may hold the account set.
  if (!core::ShippedData::CreateSqliteFile(part, core::ShippedData::kTemplate, &why)) {
    QFile::remove(part);
    return CopyFailed(error, QStringLiteral("无法创建文件 ") + path + QStringLiteral("：") + why);
  }
  bool ok = false;
  {
    // The inner scope closes and destroys the connection before the file is removed or renamed,
    // which Windows may deny while it is open. `why` holds the reason until that cleanup is done.
    core::DbTool copy;
    copy.SetDbType(0);
    copy.SetFileName(part);
    ok = copy.Open() ? ReplaceTableGroup(accountSet, copy, group, scope, &why) : Failed(&why, QString(), copy);
    copy.Close();
  }
  if (!ok) {
    QFile::remove(part);
    return CopyFailed(error, why);
  }
  return ReplaceWithPart(part, path, error);
}

// Names are compared exactly, including case, and a listed window still needs a main table.
QString DatabaseExportRefusal(const QString& formName, const TableGroup& group) {
  if ((formName != QLatin1String("frmDocument") && formName != QLatin1String("dlgCustomer")) ||
      group.mainTable.isEmpty())
    return QStringLiteral("当前窗体的内容不支持导出到Access 操作！");
  return {};
}

bool OpenDatabaseFileCopy(const QString& path, const QString& folder, core::DbTool& db, QString* error) {
  // The name is fixed, so one folder serves one open copy at a time. The copy is not deleted here;
  // `folder` has to last as long as `db` is in use.
  const QString copy = core::mdlFile::JoinPath(folder, QStringLiteral("source.db"));
  QFile::remove(copy);
  // SQLite reads the file and writes the copy: the file may be a database
  // this program holds open (the account set itself), whose locks a plain
  // open and close of the file would drop.
  core::DbFileTool files;
  if (!files.CopyDatabase(path, copy)) return CopyFailed(error, QStringLiteral("不是有效的数据库文件，无法导入！"));
  db.SetDbType(0);
  db.SetFileName(copy);
  if (!db.Open()) return CopyFailed(error, QStringLiteral("不是有效的数据库文件，无法导入！"));
  return true;
}

}  // namespace transfer
