#pragma once
// The pictures of a goods: rows of Pub_CJImg (ObjID = the goods' ID), each
// naming a copy of the picture file in the picture folder. Adding copies the
// file under a free name first; the copy's bytes also go into the row on a
// server account set (or when the settings keep pictures in the database).
// Renaming and deleting touch only the row: the copied file stays. Every
// value is bound; a stored path is only opened inside the picture folders.

#include <optional>

#include <QList>
#include <QString>

#include "core/db/DbTool.h"
#include "goods/Outcome.h"
#include "records/FileStore.h"

namespace catalogue {

struct GoodsPicture {
  qint64 id = 0;
  QString name;  // FileName
  QString path;  // FilePath: the copy in the picture folder
};

// The pictures of goods `goodsId` in ID order; nullopt when they cannot be read.
std::optional<QList<GoodsPicture>> LoadPictures(core::DbTool& db, qint64 goodsId);

// The refusal of a picture for no goods (an ID of 0 or less).
QString NoPictureOwnerMessage();
// The prompt of the picture's name.
QString PictureNamePrompt();

// Copies `source` into the picture folder and adds its row under `name`
// (the file's base name when empty). The row and the copy both or neither.
goods::Outcome AddPicture(core::DbTool& db, const records::FileFolders& folders, qint64 goodsId, const QString& source,
                          const QString& name, GoodsPicture* added = nullptr);
// A new display name (empty names are refused).
goods::Outcome RenamePicture(core::DbTool& db, qint64 pictureId, const QString& name);
// The row only; the file stays in the picture folder.
goods::Outcome DeletePicture(core::DbTool& db, qint64 pictureId);

// The file to open for picture `pictureId`: its copy inside the picture
// folders; a copy missing on this computer is written back from the stored
// content when the row has one. nullopt when refused or not there.
std::optional<QString> PictureFile(core::DbTool& db, const records::FileFolders& folders, qint64 pictureId);

}  // namespace catalogue
