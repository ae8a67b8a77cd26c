#pragma once
// The pictures and attachments of one record as a list of thumbnails
// (mdlDraw's picture lists): the rows of the record, adding picture files
// (each copied into the picture folder under a free name and named by the
// user), renaming, deleting, the record's default picture and opening one
// with the shell. The window shows the items; everything that reads or
// writes lives here, with bound values and only checked paths.

#include <optional>

#include <QList>
#include <QString>

#include "records/FileStore.h"

namespace core {
class DbTool;
}

namespace records {

// One picture of the list.
struct PicItem {
  qint64 id = 0;
  QString name;  // FileName, else the base name of the path
  QString path;  // the picture file
  QString key;   // the thumbnail key: ID, "K", the list's tag

  bool operator==(const PicItem&) const = default;
};

// Where a list's pictures are kept: the attachment table, its owner column
// and the owning record, the picture group (0: none) and the list's tag
// (the thumbnail keys of lists with one tag are shared).
struct PicListTarget {
  QString table;
  qint64 objId = 0;
  qint64 groupId = 0;
  QString tag;
  QString objIdField = QStringLiteral("ObjID");
  QString contentField = QStringLiteral("ContB");
};

QString ThumbnailKey(qint64 id, const QString& tag);
// The row id at the front of a key (the number stops at "K").
qint64 IdOfThumbnailKey(const QString& key);

// The rows of the record (and of its picture group when one is given), in
// id order. Empty when the table cannot be read (logged).
QList<PicItem> LoadPictures(core::DbTool& db, const PicListTarget& target);

// Adds one file: copied into the picture folder (unless it lies there under
// its own name already), named by the user (an empty answer or a cancel
// takes the file's base name), one row written. nullopt when it could not
// be added (logged).
std::optional<PicItem> AddPicture(core::DbTool& db, const FileFolders& folders, const PicListTarget& target,
                                  const QString& source);
// Asks for picture files and adds each in the dialog's order; without an
// owning record the user is told and nothing is asked.
QList<PicItem> AddPictures(core::DbTool& db, const FileFolders& folders, const PicListTarget& target);
// After "确实要删除选定的图片信息？" is answered Yes: the row goes (its file
// stays). True when deleted.
bool DeletePicture(core::DbTool& db, const QString& table, const PicItem& item);
// Asks for the new name; an empty answer changes nothing. The new name when
// renamed.
std::optional<QString> RenamePicture(core::DbTool& db, const QString& table, const PicItem& item);
// The picture becomes the default picture (ImgUrl) of record `recordId` of
// `masterTable`.
bool SetDefaultPicture(core::DbTool& db, const QString& table, const PicItem& item, const QString& masterTable,
                       qint64 recordId);
// The file to open for the picture: its own path, else the row's FilePath;
// on the network edition a missing file is written from the row's content
// into the picture folder first. nullopt when there is none to open or the
// path is refused.
std::optional<QString> PictureFileToOpen(core::DbTool& db, const FileFolders& folders, const QString& table,
                                         const PicItem& item);
// Opens it with the shell; false when there was nothing to open.
bool OpenPicture(core::DbTool& db, const FileFolders& folders, const QString& table, const PicItem& item);

// Forgets the thumbnail keys handed out (tests).
void ResetThumbnailKeys();

}  // namespace records
