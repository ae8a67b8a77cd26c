/*
 * Copies one head row and its detail rows between two databases inside a single transaction on the
 * target. The direction picks which database is source and which is target; copyHead,
 * replaceDetails and the commit then run as one short-circuited chain, so a failing step skips the
 * rest and nothing is committed. Both steps read full records from the source but write only
 * columns the target table also has, so the two schemas may differ. Table and link names become
 * part of the SQL text and must pass the identifier check first, while the values are bound.
 */
#include "grid/mdlGridExImpExp.h"

#include <QStringList>

#include "core/db/DbTool.h"
#include "core/db/IdCounter.h"
#include "core/db/Recordset.h"
#include "core/db/ScopedTransaction.h"
#include "core/mdlFile.h"
#include "core/mdlSystemSysDb.h"
#include "grid/GridUtil.h"

namespace grid::mdlGridEx {

namespace {
const QString kProc = QStringLiteral("GridDispImpExpSingle");

// The source's fields that the target table has, in the source's order,
// spelled as the target spells them.
QStringList sharedColumns(const core::Recordset& source, const QStringList& targetColumns, const QString& leaveOut) {
  QStringList out;
  for (const QString& f : source.FieldNames()) {
    // An empty leaveOut equals no named field, so nothing is left out then.
    if (f.compare(leaveOut, Qt::CaseInsensitive) == 0) continue;
    for (const QString& t : targetColumns) {
      if (t.compare(f, Qt::CaseInsensitive) == 0) {
        out << t;
        break;
      }
    }
  }
  return out;
}

QString quoted(const QString& name) { return core::DbTool::QuoteIdentifier(name); }

// The values must match the columns in number and order, since each column adds one "?": two
// columns give "Values (?,?)".
bool insertRow(core::DbTool& db, const QString& table, const QStringList& columns, const QVariantList& values) {
  QStringList names, marks;
  for (const QString& c : columns) {
    names << quoted(c);
    marks << QStringLiteral("?");
  }
  return db.Execute(QStringLiteral("Insert Into ") + table + QStringLiteral(" (") + names.join(',') +
                        QStringLiteral(") Values (") + marks.join(',') + ')',
                    values);
}

// The result follows the order of the columns, so the list can be bound directly to a statement
// built from the same columns.
QVariantList valuesOf(const core::Recordset& rs, const QStringList& columns) {
  QVariantList values;
  for (const QString& c : columns) values << rs.Field(c);
  return values;
}

// The head row: updated by its selection (never by ID, which the grid list
// does not keep unique), or added.
bool copyHead(core::DbTool& src, core::DbTool& dst, const QString& table, const QString& keyField,
              const QVariant& key, QString& why) {
  // The same text is run on both databases: on the source to fetch the row, on the target to learn
  // whether it has to be updated or added.
  const QString select = QStringLiteral("Select * From ") + table + QStringLiteral(" Where ") + keyField +
                         QStringLiteral("=?");
  const core::RecordsetPtr from = src.OpenRecordset(select, {key});
  if (!from) return false;
  // Without its head row the source has no such layout: nothing is written.
  if (from->RecordCount() <= 0) {
    why = QStringLiteral("没有该样式 ") + table + QLatin1Char(':') + key.toString();
    return false;
  }
  from->MoveFirst();
  const core::RecordsetPtr to = dst.OpenRecordset(select, {key});
  if (!to) return false;
  const QStringList columns = sharedColumns(*from, dst.TableColumns(table), QString());
  // Tables without a common column count as success, so the detail rows are still replaced.
  if (columns.isEmpty()) return true;
  const QVariantList values = valuesOf(*from, columns);
  if (to->RecordCount() <= 0) return insertRow(dst, table, columns, values);
  QStringList sets;
  for (const QString& c : columns) sets << quoted(c) + QStringLiteral("=?");
  // The key is bound after the column values because its "?" stands last, in the Where part.
  return dst.Execute(QStringLiteral("Update ") + table + QStringLiteral(" Set ") + sets.join(',') +
                         QStringLiteral(" Where ") + keyField + QStringLiteral("=?"),
                     QVariantList(values) << key);
}

// Imported rows are numbered anew after the target's rows; exported rows
// keep their ids.
bool replaceDetails(core::DbTool& src, core::DbTool& dst, const QString& table, const QString& link,
                    const QVariant& key, bool keepIds) {
  const QString where = QStringLiteral(" Where ") + link + QStringLiteral("=?");
  const core::RecordsetPtr from = src.OpenRecordset(QStringLiteral("Select * From ") + table + where, {key});
  if (!from) return false;
  // The old rows go even when the source has no detail rows, which leaves the target without any
  // for this key. The source is opened first, so an unreadable source returns before the delete.
  if (!dst.Execute(QStringLiteral("Delete From ") + table + where, {key})) return false;
  const int n = from->RecordCount();
  if (n <= 0) return true;
  const QStringList target = dst.TableColumns(table);
  // True only on import into a table with an ID column. On export ID is copied like the other
  // shared columns.
  const bool hasId = !keepIds && target.contains(QStringLiteral("ID"), Qt::CaseInsensitive);
  QStringList columns = sharedColumns(*from, target, keepIds ? QString() : QStringLiteral("ID"));
  qint64 nextId = 0;
  if (hasId) {
    // Draws n numbers at once and hands them out in source order: a first number of 501 with three
    // rows gives 501, 502 and 503.
    const std::optional<qint64> first = core::DrawIds(dst, table, QStringLiteral("ID"), n);
    if (!first) return false;
    nextId = *first;
    // ID is appended last, which is why the loop cuts the last column off when reading the source
    // and then adds the new number at the end of the values.
    columns << QStringLiteral("ID");
  }
  for (from->MoveFirst(); !from->Eof(); from->MoveNext()) {
    QVariantList values = valuesOf(*from, hasId ? columns.mid(0, columns.size() - 1) : columns);
    if (hasId) values << nextId++;
    if (!insertRow(dst, table, columns, values)) return false;
  }
  return true;
}
}  // namespace

bool GridDispImpExpSingle(int direction, const QVariant& key, const QString& headTable, const QString& detailTable,
                          const QString& linkField, core::DbTool& file) {
  const QString extra = headTable + ':' + key.toString();
  // Text that is not a number also converts to 0 and so returns true without any work.
  if (key.toLongLong() == 0) return true;
  if (!core::gDbSys || (direction != 1 && direction != -1)) {
    GridLog().Error(kProc, extra, QStringLiteral("gDbSys 未打开"));
    return false;
  }
  for (const QString& name : {headTable, detailTable, linkField}) {
    if (!core::DbTool::IsValidIdentifier(name)) {
      GridLog().Error(kProc, extra, QStringLiteral("无效的名称 ") + name);
      return false;
    }
  }
  core::DbTool& src = direction == 1 ? file : *core::gDbSys;
  core::DbTool& dst = direction == 1 ? *core::gDbSys : file;
  // Detail rows linked by ObjID point at the head's ID; with another link field, head and details
  // carry a column of the same name.
  const QString headKey =
      linkField.compare(QStringLiteral("ObjID"), Qt::CaseInsensitive) == 0 ? QStringLiteral("ID") : linkField;

  core::ScopedTransaction tx(dst);
  QString why;
  const bool ok = tx.ok() && copyHead(src, dst, headTable, headKey, key, why) &&
                  replaceDetails(src, dst, detailTable, linkField, key, direction == -1) && tx.Commit();
  if (!ok) {
    // The reason set by copyHead wins. Otherwise the source's last error is logged, and the
    // target's when the source has none.
    if (why.isEmpty()) why = !src.LastError().isEmpty() ? src.LastError() : dst.LastError();
    GridLog().Error(kProc, extra, why);
  }
  return ok;
}

}  // namespace grid::mdlGridEx
