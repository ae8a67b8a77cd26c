#pragma once
// The attachments of one record as the attachment window shows them: the
// rows of its attachment table (a bill kind's header table followed by "FJ",
// a list's picture tab table) in the attachment layout's order, and the
// same rows as the files of the gallery page.

#include <optional>

#include <QList>
#include <QString>
#include <QVariantList>

#include "records/GalleryPage.h"

namespace core {
class DbTool;
}

namespace records {

// The attachment layout of every attachment grid.
inline constexpr int kAttachmentLayout = 1002;

struct AttachmentOwner {
  QString table;     // the attachment table
  qint64 objId = 0;  // the owning record
  QString caption;   // the window's title
};

// The statement of the owner's rows in the layout's order, by the sort
// columns the table has (ties by ID); nullopt when the table name is not a
// plain name or the table cannot be read.
struct AttachmentQuery {
  QString sql;
  QVariantList params;
};
std::optional<AttachmentQuery> AttachmentRowsQuery(core::DbTool& db, const AttachmentOwner& owner);

// The owner's rows as gallery files (RelPath, FileName, FileExt); nullopt
// when they cannot be read (logged).
std::optional<QList<GalleryFile>> GalleryFilesOf(core::DbTool& db, const AttachmentOwner& owner);

// The attachment table of a bill kind's header table ("JXC_IOCK" → "JXC_IOCKFJ").
QString AttachmentTableOf(const QString& headerTable);

}  // namespace records
