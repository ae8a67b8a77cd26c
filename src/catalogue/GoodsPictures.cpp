/*
 * Keeps each picture as a row in Pub_CJImg paired with a copied file. AddPicture makes the copy
 * first and then writes the row in a transaction, removing the copy if that fails. PictureFile
 * goes the other way, from the row to the file, and can rebuild a missing file from the content in
 * ContB. Listing, renaming and deleting work on rows alone.
 */
#include "catalogue/GoodsPictures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "core/ModuleLog.h"
#include "core/db/IdCounter.h"
#include "core/db/Recordset.h"
#include "core/db/ScopedTransaction.h"

namespace catalogue {

namespace {

const core::ModuleLog kGoodsPicturesLog("mdlDraw");
const QString kPictureTable = QStringLiteral("Pub_CJImg");

}  // namespace

std::optional<QList<GoodsPicture>> LoadPictures(core::DbTool& db, qint64 goodsId) {
  const core::RecordsetPtr rs =
      db.OpenRecordset(QStringLiteral("Select ID, FileName, FilePath From Pub_CJImg Where ObjID = ? Order By ID"), {goodsId});
  if (!rs) {
    kGoodsPicturesLog.Error(QStringLiteral("LoadListViewPic"), db.LastError());
    return std::nullopt;
  }
  // An empty list means the goods has no pictures, unlike nullopt.
  QList<GoodsPicture> out;
  for (; !rs->Eof(); rs->MoveNext())
    out << GoodsPicture{rs->Int(QStringLiteral("ID")), rs->Text(QStringLiteral("FileName")),
                        rs->Text(QStringLiteral("FilePath"))};
  return out;
}

QString NoPictureOwnerMessage() { return QStringLiteral("无主项目或者主属性，无法增加图片"); }
QString PictureNamePrompt() { return QStringLiteral("请输入图片名称"); }

goods::Outcome AddPicture(core::DbTool& db, const records::FileFolders& folders, qint64 goodsId, const QString& source,
                          const QString& name, GoodsPicture* added) {
  if (goodsId <= 0) return goods::Outcome::Failed(NoPictureOwnerMessage());
  QFile in(source);
  if (!in.open(QIODevice::ReadOnly)) return goods::Outcome::Failed(QStringLiteral("文件不能读取: ") + source);
  // Read before anything is copied, so an unreadable source leaves nothing behind. The bytes also
  // give FileLength and, where wanted, the stored content.
  const QByteArray bytes = in.readAll();
  in.close();
  const QString copy = records::CopyIntoFolder(source, folders.picture);
  if (copy.isEmpty())
    return goods::Outcome::Failed(QStringLiteral("图片不能复制到图片文件夹: ") + folders.picture);
  const QFileInfo info(source);
  // With a blank name, "front.view.png" is shown as "front.view", and its FileExt is "png".
  const QString shown = name.trimmed().isEmpty() ? info.completeBaseName() : name.trimmed();
  QStringList cols{QStringLiteral("ID"),      QStringLiteral("ObjID"),   QStringLiteral("FileName"),
                   QStringLiteral("FilePath"), QStringLiteral("FileExt"), QStringLiteral("FileLength")};
  // The leading 0 holds the place of the ID until one is drawn, so ID must stay the first column.
  // Names and values must keep the same order.
  QVariantList values{0, goodsId, shown, copy, info.suffix(), qint64(bytes.size())};
  if (db.DbType() == 1 || folders.saveToDb) {
    cols << QStringLiteral("ContB");
    values << bytes;
  }
  core::ScopedTransaction tx(db);
  // The ID is drawn inside the transaction of the insert. A transaction that did not start gives
  // no ID and so takes the failure path below.
  const std::optional<qint64> id = tx.ok() ? core::DrawIds(db, kPictureTable, QStringLiteral("ID")) : std::nullopt;
  bool ok = id.has_value();
  if (ok) {
    values[0] = *id;
    QStringList marks;
    for (int i = 0; i < cols.size(); ++i) marks << QStringLiteral("?");
    // Commit runs only after a successful insert, and a failed commit counts as a failure too.
    ok = db.Execute(QStringLiteral("Insert Into Pub_CJImg (%1) Values (%2)").arg(cols.join(", "), marks.join(", ")), values) &&
         tx.Commit();
  }
  if (!ok) {
    // Taken before the rollback, since a further database call could replace the error text.
    const QString error = db.LastError();
    tx.Rollback();
    // Without its row nothing would refer to the copy any more.
    QFile::remove(copy);
    kGoodsPicturesLog.Error(QStringLiteral("AddPic"), source, error);
    return goods::Outcome::Failed(QStringLiteral("图片保存失败：") + error);
  }
  if (added) *added = GoodsPicture{*id, shown, copy};
  return goods::Outcome::Done();
}

goods::Outcome RenamePicture(core::DbTool& db, qint64 pictureId, const QString& name) {
  // This refusal carries no text, so the caller has no message to show.
  if (name.trimmed().isEmpty()) return goods::Outcome::Failed(QString());
  if (!db.Execute(QStringLiteral("Update Pub_CJImg Set FileName = ? Where ID = ?"), {name.trimmed(), pictureId})) {
    kGoodsPicturesLog.Error(QStringLiteral("ListViewRenamePic"), db.LastError());
    return goods::Outcome::Failed(QStringLiteral("图片更名失败：") + db.LastError());
  }
  return goods::Outcome::Done();
}

goods::Outcome DeletePicture(core::DbTool& db, qint64 pictureId) {
  // Content stored in ContB goes with the row, so PictureFile can no longer restore the picture.
  if (!db.Execute(QStringLiteral("Delete From Pub_CJImg Where ID = ?"), {pictureId})) {
    kGoodsPicturesLog.Error(QStringLiteral("ListViewDelPic"), db.LastError());
    return goods::Outcome::Failed(QStringLiteral("图片删除失败：") + db.LastError());
  }
  return goods::Outcome::Done();
}

std::optional<QString> PictureFile(core::DbTool& db, const records::FileFolders& folders, qint64 pictureId) {
  // All columns are selected because naming ContB would fail on a table without it; HasField tests
  // for it below.
  const core::RecordsetPtr rs = db.OpenRecordset(QStringLiteral("Select * From Pub_CJImg Where ID = ?"), {pictureId});
  if (!rs || rs->Eof()) return std::nullopt;
  // Must precede any opening or writing, as it refuses paths by returning nullopt.
  const std::optional<QString> file = records::LocateFile(folders, rs->Text(QStringLiteral("FilePath")), QString());
  if (!file) return std::nullopt;
  if (QFileInfo::exists(*file)) return file;
  // Another computer added it: the stored content makes the copy here.
  const QByteArray content = rs->HasField(QStringLiteral("ContB")) ? rs->Field(QStringLiteral("ContB")).toByteArray()
                                                                    : QByteArray();
  if (content.isEmpty()) return std::nullopt;
  QDir().mkpath(QFileInfo(*file).absolutePath());
  QFile out(*file);
  if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly) || out.write(content) != content.size()) {
    // A partly written file must not stay: the next call would find it and return it as the whole
    // picture.
    out.remove();
    return std::nullopt;
  }
  return file;
}

}  // namespace catalogue
