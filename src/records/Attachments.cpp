/*
 * Builds the sorted query for one record's attachment rows and turns those rows into gallery
 * files. AttachmentRowsQuery first learns which columns the table has, then keeps the layout's
 * sort columns that exist there; GalleryFilesOf runs the finished query.
 */
#include "records/Attachments.h"

#include "core/ModuleLog.h"
#include "core/db/DbTool.h"
#include "core/db/Recordset.h"
#include "grid/mdlGridExCache.h"

namespace records {

namespace {

const core::ModuleLog kAttachmentsLog(QStringLiteral("mdlDraw"));

}  // namespace

std::optional<AttachmentQuery> AttachmentRowsQuery(core::DbTool& db, const AttachmentOwner& owner) {
  if (!core::DbTool::IsValidIdentifier(owner.table)) return std::nullopt;
  const QString table = core::DbTool::QuoteIdentifier(owner.table);
  // The condition 1=0 matches no row, so this fetches the column names alone.
  const core::RecordsetPtr shape = db.OpenRecordset(QStringLiteral("Select * From ") + table + QStringLiteral(" Where 1=0"));
  if (!shape) {
    kAttachmentsLog.Error(QStringLiteral("AttachmentRowsQuery"), owner.table, db.LastError());
    return std::nullopt;
  }
  // The layout's sort columns this table has (a goods picture table has no
  // OrderNo); ID breaks ties.
  QStringList order;
  QString layout = grid::mdlGridEx::GetGridOrderBy(kAttachmentLayout, false).trimmed();
  // Cuts everything through "By ", so "Order By OrderNo Desc,ID" leaves "OrderNo Desc,ID".
  layout.remove(0, layout.indexOf(QLatin1String("By "), 0, Qt::CaseInsensitive) + 3);
  for (const QString& part : layout.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
    const QString column = part.trimmed().section(QLatin1Char(' '), 0, 0);
    // The column name alone is tested, but the whole part is kept so that a direction such as Desc
    // survives. ID is skipped because it is added once at the end.
    if (shape->HasField(column) && column.compare(QLatin1String("ID"), Qt::CaseInsensitive) != 0) order << part.trimmed();
  }
  order << QStringLiteral("ID");
  return AttachmentQuery{QStringLiteral("Select * From ") + table + QStringLiteral(" Where ObjID=? Order By ") +
                             order.join(QLatin1Char(',')),
                         {owner.objId}};
}

std::optional<QList<GalleryFile>> GalleryFilesOf(core::DbTool& db, const AttachmentOwner& owner) {
  const std::optional<AttachmentQuery> q = AttachmentRowsQuery(db, owner);
  if (!q) return std::nullopt;
  const core::RecordsetPtr rs = db.OpenRecordset(q->sql, q->params);
  if (!rs) {
    kAttachmentsLog.Error(QStringLiteral("LoadHttpPic"), owner.table, db.LastError());
    return std::nullopt;
  }
  QList<GalleryFile> files;
  // Reads from the row the recordset stands on, and gives an empty text for a column this table
  // lacks.
  const auto text = [&](const char* f) {
    const QString name = QString::fromLatin1(f);
    return rs->HasField(name) ? rs->Text(name) : QString();
  };
  for (; !rs->Eof(); rs->MoveNext()) files << GalleryFile{text("RelPath"), text("FileName"), text("FileExt")};
  return files;
}

// The name is not checked here; AttachmentRowsQuery does that before using it in SQL.
QString AttachmentTableOf(const QString& headerTable) { return headerTable + QStringLiteral("FJ"); }

}  // namespace records
