/*
 * Reads a record's detail rows into the grid and writes the grid back as the record's complete set
 * of rows. A save collects the IDs stored for the record, matches grid columns to table columns
 * once, then updates, takes over or inserts row by row, and at the end deletes the stored IDs that
 * no grid row kept. Table and field names become part of the SQL text and so must pass ValidNames
 * first, while cell values and IDs are bound. A save that fails midway has already run its earlier
 * statements, so the caller has to roll back.
 */
#include "recordeditor/DetailRows.h"

#include <QDateTime>
#include <QSet>

#include "core/Decimal.h"
#include "core/ModuleLog.h"
#include "core/db/DbTool.h"
#include "core/db/IdCounter.h"
#include "core/db/Recordset.h"
#include "grid/FlexGridModel.h"
#include "grid/mdlGridExLoad.h"

namespace recordeditor {

namespace {

const core::ModuleLog kDetailRowsLog("dlgInputEx");

// An empty view passes because LoadProp then reads the table itself.
bool ValidNames(const DetailTable& d) {
  return core::DbTool::IsValidIdentifier(d.table) && core::DbTool::IsValidIdentifier(d.relField) &&
         (d.view.isEmpty() || core::DbTool::IsValidIdentifier(d.view));
}

// A cell text as the value its column takes.
QVariant CellValue(core::dbvalue::Kind kind, const QString& text) {
  using core::dbvalue::Kind;
  // A blank number becomes a null value and not 0, so an unfilled cell stays distinct from a typed
  // zero. Kinds without a case of their own keep the text as it is, blank included.
  switch (kind) {
    case Kind::Integer:
      if (text.trimmed().isEmpty()) return {};
      return qint64(core::Decimal::LeadingNumber(text).toInt64());
    case Kind::Decimal:
    case Kind::Double:
      if (text.trimmed().isEmpty()) return {};
      return QVariant::fromValue(core::Decimal::LeadingNumber(text));
    case Kind::DateTime: {
      // Each format has to match the whole text: "2024-03-05 08:30" fails the first and is taken
      // by the second, and "2024-03-05" becomes midnight of that day.
      for (const char* format : {"yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd HH:mm", "yyyy-MM-dd"}) {
        const QDateTime t = QDateTime::fromString(text.trimmed(), QString::fromLatin1(format));
        if (t.isValid()) return t;
      }
      return {};
    }
    default: return text;
  }
}

}  // namespace

bool LoadProp(core::DbTool& db, const DetailTable& detail, qint64 recordId, grid::FlexGridModel& grid) {
  // An ID of 0 or less, or a bad name, returns before the grid is touched and without a log entry.
  if (recordId <= 0 || !ValidNames(detail)) return false;
  const QString from = detail.view.isEmpty() ? detail.table : detail.view;
  const QString sql = QStringLiteral("Select * From ") + from + QStringLiteral(" Where ") + detail.relField +
                      QStringLiteral("=? Order By ID");
  const core::RecordsetPtr rs = db.OpenRecordset(sql, {recordId});
  if (!rs) {
    kDetailRowsLog.Error(QStringLiteral("LoadProp"), sql, db.LastError());
    return false;
  }
  grid::mdlGridEx::LoadGridByRs(grid, *rs, true);
  return true;
}

bool SaveProp(core::DbTool& db, const DetailTable& detail, qint64 recordId, grid::FlexGridModel& grid,
              QString* error) {
  // Logs the reason, hands it to the caller if asked for, and returns false, so that each failing
  // step can leave with a single return.
  const auto fail = [&](const QString& why) {
    kDetailRowsLog.Error(QStringLiteral("SaveProp"), detail.table, why);
    if (error) *error = why;
    return false;
  };
  // A record without an ID can own no rows yet, which counts as success.
  if (recordId < 1) return true;
  if (!ValidNames(detail)) return fail(QStringLiteral("无效的表名: ") + detail.table);
  const core::RecordsetPtr rs = db.OpenRecordset(
      QStringLiteral("Select * From ") + detail.table + QStringLiteral(" Where ") + detail.relField + QStringLiteral("=?"),
      {recordId});
  if (!rs) return fail(db.LastError());
  QSet<qint64> stored;
  for (; !rs->Eof(); rs->MoveNext()) stored.insert(rs->Int(QStringLiteral("ID")));

  // Grid columns that name a column of the table (any case), ID and the
  // relation column aside: those the save sets itself.
  struct Column {
    int gridCol;
    QString name;
    core::dbvalue::Kind kind;
  };
  QList<Column> columns;
  int idCol = -1;
  for (int c = grid.FixedCols(); c < grid.Cols(); ++c) {
    const QString key = grid.ColKey(c);
    if (key.compare(QLatin1String("ID"), Qt::CaseInsensitive) == 0) {
      idCol = c;
      continue;
    }
    if (key.compare(detail.relField, Qt::CaseInsensitive) == 0) continue;
    for (const QString& name : rs->FieldNames())
      if (name.compare(key, Qt::CaseInsensitive) == 0 && core::DbTool::IsValidIdentifier(name)) {
        // The table's own spelling of the name is kept, since it goes into the SQL text, and the
        // field kind decides how CellValue reads the cell.
        columns.append({c, name, rs->FieldKind(rs->FieldIndex(name))});
        break;
      }
  }

  // IDs that must survive the final delete. A branch that keeps a stored row has to add its ID
  // here before it moves on, or the row is deleted below.
  QSet<qint64> kept;
  for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
    QVariantList values;
    QStringList names;
    for (const Column& col : columns) {
      names << col.name;
      values << CellValue(col.kind, grid.TextMatrix(r, col.gridCol));
    }
    // A blank or non-numeric ID reads as 0 and makes the row a new one. The same holds for every
    // row when the grid has no ID column.
    const qint64 id = idCol >= 0 ? grid.TextMatrix(r, idCol).trimmed().toLongLong() : 0;
    if (id > 0 && stored.contains(id)) {
      kept.insert(id);
      // Without matching columns the Set list would be empty and the statement invalid; the row is
      // still kept.
      if (names.isEmpty()) continue;
      QStringList sets;
      for (const QString& n : names) sets << n + QStringLiteral("=?");
      // The bound values follow the order of the marks: the columns, then ID, then the relation
      // field.
      values << id << recordId;
      if (!db.Execute(QStringLiteral("Update ") + detail.table + QStringLiteral(" Set ") + sets.join(QLatin1Char(',')) +
                          QStringLiteral(" Where ID=? And ") + detail.relField + QStringLiteral("=?"),
                      values))
        return fail(db.LastError());
      continue;
    }
    // A row the nested editor saved before this record: it belongs to no
    // record yet, so it is taken over (not copied) under its own ID.
    if (id > 0) {
      const core::RecordsetPtr loose = db.OpenRecordset(
          QStringLiteral("Select ID From ") + detail.table + QStringLiteral(" Where ID=? And (") + detail.relField +
              QStringLiteral(" Is Null Or ") + detail.relField + QStringLiteral("=0)"),
          {id});
      if (!loose) return fail(db.LastError());
      if (!loose->Eof()) {
        QStringList sets;
        for (const QString& n : names) sets << n + QStringLiteral("=?");
        sets << detail.relField + QStringLiteral("=?");
        // The relation field closes the Set list, so its value comes before the ID of the Where
        // clause. It also means the list is not empty here, even without matching columns.
        values << recordId << id;
        if (!db.Execute(QStringLiteral("Update ") + detail.table + QStringLiteral(" Set ") + sets.join(QLatin1Char(',')) +
                            QStringLiteral(" Where ID=?"),
                        values))
          return fail(db.LastError());
        kept.insert(id);
        continue;
      }
    }
    // A new row (or one whose ID belongs to another record).
    const std::optional<qint64> next = core::DrawIds(db, detail.table, QStringLiteral("ID"));
    if (!next) return fail(db.LastError());
    // Names and values are prepended in pairs to stay aligned. For columns A and B the order ends
    // as ID, relation field, A, B with four marks.
    names.prepend(detail.relField);
    values.prepend(recordId);
    names.prepend(QStringLiteral("ID"));
    values.prepend(*next);
    QStringList marks;
    for (int i = 0; i < names.size(); ++i) marks << QStringLiteral("?");
    if (!db.Execute(QStringLiteral("Insert Into ") + detail.table + QStringLiteral(" (") + names.join(QLatin1Char(',')) +
                        QStringLiteral(") Values (") + marks.join(QLatin1Char(',')) + QLatin1Char(')'),
                    values))
      return fail(db.LastError());
    kept.insert(*next);
    // With the ID in the grid, a later save finds the row among the stored ones and updates it
    // instead of inserting it again.
    if (idCol >= 0) grid.setTextMatrix(r, idCol, QString::number(*next));
  }
  // With 5, 6 and 7 stored and 5 and 7 kept, only 6 is deleted. The relation field in the
  // condition confines the delete to this record.
  for (const qint64 id : stored)
    if (!kept.contains(id) &&
        !db.Execute(QStringLiteral("Delete From ") + detail.table + QStringLiteral(" Where ID=? And ") + detail.relField +
                        QStringLiteral("=?"),
                    {id, recordId}))
      return fail(db.LastError());
  return true;
}

}  // namespace recordeditor
