/*
 * Keeps a record's picture rows and the files they point to in step with what the user asks for.
 * AddPictures asks for files and sends each through AddPicture, which copies the file, draws an
 * ID, asks for a name and writes the row, in that order; OpenPicture relies on PictureFileToOpen
 * to settle the path. Table names cannot be bound, so each public function that builds SQL checks
 * them as identifiers before they are quoted into it. The set of handed-out thumbnail keys is the
 * only state shared between calls.
 */
#include "records/PictureList.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include "core/ModuleLog.h"
#include "core/db/DbTool.h"
#include "core/db/IdCounter.h"
#include "core/db/Recordset.h"
#include "platform/PromptService.h"
#include "platform/ShellService.h"

namespace records {

namespace {

const core::ModuleLog kPictureListLog(QStringLiteral("mdlDraw"));

// The thumbnail keys handed out while the program runs: a new row never
// takes the key of a thumbnail drawn for a row deleted since.
QSet<QString>& HandedKeys() {
  // Filled by AddPicture alone; the keys of rows that LoadPictures reads are not entered.
  static QSet<QString> keys;
  return keys;
}

bool ValidPicTable(const QString& table) { return core::DbTool::IsValidIdentifier(table); }

// Makes two spellings of one path comparable: a relative path becomes absolute, and "." and ".."
// parts are resolved in the text, without following links.
QString PicCleanPath(const QString& path) { return QDir::cleanPath(QFileInfo(path).absoluteFilePath()); }

// Gives an empty text both when the query fails and when the row is gone. The table name is not
// checked here, so callers must have done it.
QString StoredFilePath(core::DbTool& db, const QString& table, qint64 id) {
  const core::RecordsetPtr rs = db.OpenRecordset(
      QStringLiteral("Select FilePath From %1 Where ID = ?").arg(core::DbTool::QuoteIdentifier(table)), {id});
  return rs && !rs->Eof() ? rs->Text(QStringLiteral("FilePath")) : QString();
}

}  // namespace

QString ThumbnailKey(qint64 id, const QString& tag) { return QString::number(id) + QLatin1Char('K') + tag; }

qint64 IdOfThumbnailKey(const QString& key) {
  // The first "K" ends the number, so a tag may itself contain one: "15KMK" gives 15. A key
  // without "K" is read as a number whole, and text that is no number gives 0.
  const int k = key.indexOf(QLatin1Char('K'));
  return (k < 0 ? key : key.left(k)).toLongLong();
}

void ResetThumbnailKeys() { HandedKeys().clear(); }

QList<PicItem> LoadPictures(core::DbTool& db, const PicListTarget& target) {
  QList<PicItem> out;
  if (!ValidPicTable(target.table) || !core::DbTool::IsValidIdentifier(target.objIdField)) {
    kPictureListLog.Error(QStringLiteral("LoadListViewPic"), target.table, QStringLiteral("invalid table"));
    return out;
  }
  QString sql = QStringLiteral("Select * From %1 Where %2 = ?")
                    .arg(core::DbTool::QuoteIdentifier(target.table), core::DbTool::QuoteIdentifier(target.objIdField));
  QVariantList params{target.objId};
  // The condition and its value are added together, so the bound values stay in the order of the
  // "?" marks. A group of 0 or less leaves the record's pictures unfiltered.
  if (target.groupId > 0) {
    sql += QStringLiteral(" And GroupID = ?");
    params << target.groupId;
  }
  const core::RecordsetPtr rs = db.OpenRecordset(sql + QStringLiteral(" Order By ID"), params);
  if (!rs) {
    kPictureListLog.Error(QStringLiteral("LoadListViewPic"), target.table, db.LastError());
    return out;
  }
  for (; !rs->Eof(); rs->MoveNext()) {
    PicItem item;
    item.id = rs->Int(QStringLiteral("ID"));
    item.path = rs->Text(QStringLiteral("FilePath"));
    item.name = rs->Text(QStringLiteral("FileName"));
    // Backslashes are turned in a copy, because outside Windows QFileInfo does not split at them;
    // item.path keeps its stored form. "C:\pics\a.b.jpg" gives "a.b", as only the last suffix is
    // dropped.
    if (item.name.isEmpty())
      item.name = QFileInfo(QString(item.path).replace(QLatin1Char('\\'), QLatin1Char('/'))).completeBaseName();
    item.key = ThumbnailKey(item.id, target.tag);
    out << item;
  }
  return out;
}

std::optional<PicItem> AddPicture(core::DbTool& db, const FileFolders& folders, const PicListTarget& target,
                                  const QString& source) {
  const QString proc = QStringLiteral("AddPic");
  if (!ValidPicTable(target.table) || !core::DbTool::IsValidIdentifier(target.objIdField) ||
      !core::DbTool::IsValidIdentifier(target.contentField)) {
    kPictureListLog.Error(proc, target.table, QStringLiteral("invalid table"));
    return std::nullopt;
  }
  // Reading comes first, so an unreadable source ends the call before a file is copied or an ID
  // drawn. The bytes also supply FileLength and, where content is stored, the content column.
  QFile in(source);
  if (!in.open(QIODevice::ReadOnly)) {
    kPictureListLog.Error(proc, source, QStringLiteral("cannot read"));
    return std::nullopt;
  }
  const QByteArray bytes = in.readAll();
  in.close();
  const QFileInfo src(source);
  // A file that lies in the picture folder under its own name is kept where
  // it is; any other is copied in under a free name.
  QString dest = PicCleanPath(QDir(folders.picture).filePath(src.fileName()));
  // With a blank folder the path above would be resolved against the current directory and could
  // equal the source by chance, so that case goes to CopyIntoFolder regardless.
  if (folders.picture.trimmed().isEmpty() || dest != PicCleanPath(source)) {
    dest = CopyIntoFolder(source, folders.picture);
    if (dest.isEmpty()) {
      kPictureListLog.Error(proc, source, QStringLiteral("cannot copy into ") + folders.picture);
      return std::nullopt;
    }
  }
  const auto drawn = core::DrawIds(db, target.table, QStringLiteral("ID"));
  if (!drawn) {
    kPictureListLog.Error(proc, target.table, db.LastError());
    return std::nullopt;
  }
  qint64 id = *drawn;
  // The ID may repeat one handed out earlier under this tag, so IDs are drawn until the key is
  // new. With "7Kpic" in the set and 7 drawn, the next ID is tried.
  while (HandedKeys().contains(ThumbnailKey(id, target.tag))) {
    const auto next = core::DrawIds(db, target.table, QStringLiteral("ID"));
    if (!next) {
      kPictureListLog.Error(proc, target.table, db.LastError());
      return std::nullopt;
    }
    id = *next;
  }
  // Entered before the row is written, so the key stays taken even if the insert fails or the row
  // is deleted later.
  HandedKeys().insert(ThumbnailKey(id, target.tag));

  const std::optional<QString> typed = platform::InputBox(QStringLiteral("请输入图片名称"), {}, src.completeBaseName());
  const QString name = typed && !typed->isEmpty() ? *typed : src.completeBaseName();

  QSet<QString> have;
  // Column names are compared in lower case, since the table may spell them differently from the
  // names used here.
  for (const QString& c : db.TableColumns(target.table)) have.insert(c.toLower());
  QStringList cols{QStringLiteral("ID"), QStringLiteral("FileName"), QStringLiteral("FilePath"),
                   QStringLiteral("FileExt"), QStringLiteral("FileLength")};
  // Must stay parallel to cols: the value at index i belongs to the column at index i, and each
  // later addition appends to both.
  QVariantList values{id, name, dest, src.suffix(), qint64(bytes.size())};
  if (!target.objIdField.isEmpty()) {
    cols << target.objIdField;
    values << target.objId;
  }
  if (target.groupId > 0) {
    cols << QStringLiteral("GroupID");
    values << target.groupId;
  }
  if (db.DbType() == 1 || folders.saveToDb) {
    cols << target.contentField;
    values << bytes;
  }
  QStringList names, marks;
  QVariantList params;
  for (int i = 0; i < cols.size(); ++i) {
    // A column the table lacks is left out together with its mark and value, so attachment tables
    // without, say, GroupID or FileExt can still take the row.
    if (!have.contains(cols[i].toLower())) continue;
    names << core::DbTool::QuoteIdentifier(cols[i]);
    marks << QStringLiteral("?");
    params << values[i];
  }
  if (!db.Execute(QStringLiteral("Insert Into %1 (%2) Values (%3)")
                      .arg(core::DbTool::QuoteIdentifier(target.table), names.join(QStringLiteral(", ")),
                           marks.join(QStringLiteral(", "))),
                  params)) {
    kPictureListLog.Error(proc, target.table, db.LastError());
    return std::nullopt;
  }
  // The key is built as in LoadPictures, so the new item matches the same row after a reload.
  return PicItem{id, name, dest, ThumbnailKey(id, target.tag)};
}

QList<PicItem> AddPictures(core::DbTool& db, const FileFolders& folders, const PicListTarget& target) {
  QList<PicItem> out;
  if (target.objId <= 0) {
    platform::MsgBox(QStringLiteral("无主项目或者主属性，无法增加图片"));
    return out;
  }
  platform::FileRequest request;
  request.title = QStringLiteral("选用图片文件");
  request.filter = QStringLiteral("所有图片文件|*.jpg;*.bmp;*.png;*.ico;*.jpeg;*.gif;|所有文件(*.*)|*.*");
  request.initialFolder = folders.picture;
  request.multiple = true;
  // A file that cannot be added is skipped and the remaining ones are still tried; the result
  // holds just the added ones.
  for (const QString& path : platform::PromptService::instance().files(request))
    if (const std::optional<PicItem> item = AddPicture(db, folders, target, path)) out << *item;
  return out;
}

bool DeletePicture(core::DbTool& db, const QString& table, const PicItem& item) {
  // An id of 0 is PicItem's default and stands for no row, so the user is not even asked. False
  // therefore covers a refused question as well as a failed delete.
  if (item.id == 0 || !ValidPicTable(table)) return false;
  if (platform::MsgBox(QStringLiteral("确实要删除选定的图片信息？"), platform::Buttons::YesNo, platform::Icon::Question) !=
      platform::Yes)
    return false;
  if (!db.Execute(QStringLiteral("Delete From %1 Where ID = ?").arg(core::DbTool::QuoteIdentifier(table)), {item.id})) {
    kPictureListLog.Error(QStringLiteral("ListViewDelPic"), table, db.LastError());
    return false;
  }
  return true;
}

std::optional<QString> RenamePicture(core::DbTool& db, const QString& table, const PicItem& item) {
  if (item.id == 0 || !ValidPicTable(table)) return std::nullopt;
  const std::optional<QString> name = platform::InputBox(QStringLiteral("请输入图片名称"), {}, item.name);
  // Cancelling and an empty answer end alike here, whereas AddPicture falls back to the file's
  // base name.
  if (!name || name->isEmpty()) return std::nullopt;
  if (!db.Execute(QStringLiteral("Update %1 Set FileName = ? Where ID = ?").arg(core::DbTool::QuoteIdentifier(table)),
                  {*name, item.id})) {
    kPictureListLog.Error(QStringLiteral("ListViewRenamePic"), table, db.LastError());
    return std::nullopt;
  }
  return name;
}

bool SetDefaultPicture(core::DbTool& db, const QString& table, const PicItem& item, const QString& masterTable,
                       qint64 recordId) {
  if (item.id == 0 || !ValidPicTable(table) || !ValidPicTable(masterTable)) return false;
  // The item's own path wins; the row is read only when the item carries none.
  const QString path = item.path.isEmpty() ? StoredFilePath(db, table, item.id) : item.path;
  if (path.isEmpty()) return false;
  if (!db.Execute(QStringLiteral("Update %1 Set ImgUrl = ? Where ID = ?").arg(core::DbTool::QuoteIdentifier(masterTable)),
                  {path, recordId})) {
    kPictureListLog.Error(QStringLiteral("ListViewSetDftPic"), masterTable, db.LastError());
    return false;
  }
  return true;
}

std::optional<QString> PictureFileToOpen(core::DbTool& db, const FileFolders& folders, const QString& table,
                                         const PicItem& item) {
  if (item.id == 0 || !ValidPicTable(table)) return std::nullopt;
  const QString stored = item.path.isEmpty() ? StoredFilePath(db, table, item.id) : item.path;
  if (stored.isEmpty()) return std::nullopt;
  // Only a file inside the picture or shared folder is handed to the shell;
  // a path stored elsewhere is looked for in the picture folder by its name.
  const std::optional<QString> path = LocateFile(FileFolders{folders.picture, folders.shared, false, folders.saveToDb},
                                                 stored, QString());
  // The path is checked before the block below can create folders or write a file there.
  if (!path || !IsAllowedPath(folders, *path)) return std::nullopt;
  // An existing file is never overwritten from the row. Without stored content, a missing file's
  // path is still returned, so callers must test that it exists.
  if (!QFileInfo::exists(*path) && (db.DbType() == 1 || folders.saveToDb)) {
    const core::RecordsetPtr rs = db.OpenRecordset(
        QStringLiteral("Select ContB From %1 Where ID = ?").arg(core::DbTool::QuoteIdentifier(table)), {item.id});
    const QByteArray bytes = rs && !rs->Eof() ? rs->Field(QStringLiteral("ContB")).toByteArray() : QByteArray();
    QDir().mkpath(QFileInfo(*path).path());
    QFile out(*path);
    // The order matters: with no bytes the file is not created at all. NewOnly makes the open fail
    // if a file has appeared at the path since the check above.
    if (bytes.isEmpty() || !out.open(QIODevice::WriteOnly | QIODevice::NewOnly) || out.write(bytes) != bytes.size()) {
      kPictureListLog.Error(QStringLiteral("ListViewOpenPic"), *path, QStringLiteral("no stored content"));
      return std::nullopt;
    }
  }
  return path;
}

bool OpenPicture(core::DbTool& db, const FileFolders& folders, const QString& table, const PicItem& item) {
  const std::optional<QString> path = PictureFileToOpen(db, folders, table, item);
  // Tested again because PictureFileToOpen can return the path of a file that does not exist.
  if (!path || !QFileInfo::exists(*path)) return false;
  return platform::ShellService::instance().openPath(*path);
}

}  // namespace records
