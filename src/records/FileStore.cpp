/*
 * Copies record files into the picture folder, keeps their path and content in table rows, and
 * finds them again for the shell to open. Path checks come first: names and relative folders are
 * tested part by part, and finished paths are compared with the allowed folders after cleaning.
 * Storing goes from the copy on disk to the database row, and the copy is removed when the row
 * fails. Opening goes the other way, from the row to a file on disk, with the content in the
 * database as the second source. No state is kept between calls; the folders and switches come in
 * as FileFolders.
 */
#include "records/FileStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include "core/Globals.h"
#include "core/ModuleLog.h"
#include "core/db/DbTool.h"
#include "core/db/IdCounter.h"
#include "core/db/Recordset.h"
#include "core/db/ScopedTransaction.h"
#include "params/AccountSession.h"
#include "platform/ShellService.h"

namespace records {

namespace {

const core::ModuleLog kFileStoreLog(QStringLiteral("mdlDraw"));

// Folds "." and ".." by text alone, so "/pics/../x" becomes "/x". The prefix test in IsInside only
// holds on paths in this form.
QString Clean(const QString& path) { return QDir::cleanPath(QFileInfo(path).absoluteFilePath()); }

// Both kinds of slash separate, and empty parts vanish: "a\b//c" gives a, b, c.
QStringList RelParts(const QString& relPath) {
  return QString(relPath).replace(QLatin1Char('\\'), QLatin1Char('/')).split(QLatin1Char('/'), Qt::SkipEmptyParts);
}

}  // namespace

FileFolders FoldersOf(const params::AccountSession& session) {
  const params::SystemParams& p = session.params();
  return FileFolders{core::gDftPathPhoto, p.ServerSharePath, p.UseServerShare.trimmed() == QLatin1String("1"),
                     p.FileSaveToDB == 1};
}

bool IsSafeNamePart(const QString& part) {
  if (part.isEmpty() || part == QLatin1String(".") || part == QLatin1String("..")) return false;
  // Control characters are refused as well, besides separators and the colon.
  for (QChar c : part)
    if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':') || c.unicode() < 32) return false;
  return true;
}

bool IsSafeRelPath(const QString& relPath) {
  const QString t = QString(relPath).replace(QLatin1Char('\\'), QLatin1Char('/'));
  // Must be tested on the whole text: RelParts drops the empty first part, so "/x" would otherwise
  // pass as "x".
  if (t.startsWith(QLatin1Char('/'))) return false;
  for (const QString& part : RelParts(relPath))
    if (!IsSafeNamePart(part)) return false;
  return true;
}

bool IsInside(const QString& path, const QString& folder) {
  if (folder.trimmed().isEmpty()) return false;
  const QString f = Clean(folder);
  const QString p = Clean(path);
  // The added slash keeps out neighbours that share a prefix: "/pics2/a.jpg" is not inside
  // "/pics". The folder itself does not count as inside either.
  return p.startsWith(f + QLatin1Char('/'));
}

bool IsAllowedPath(const FileFolders& folders, const QString& path) {
  return IsInside(path, folders.picture) || IsInside(path, folders.shared);
}

QString CreateFreeFile(const QString& folder, const QString& fileName) {
  if (!IsSafeNamePart(fileName) || !QDir().mkpath(folder)) return {};
  const QFileInfo info(fileName);
  const QString base = info.completeBaseName();
  const QString ext = info.suffix();
  for (int n = 0; n < 100000; ++n) {
    // Only the last suffix is split off: a second "a.tar.gz" becomes "a.tar_1.gz".
    const QString name = n == 0 ? fileName : base + QStringLiteral("_%1.").arg(n) + ext;
    QFile file(QDir(folder).filePath(name));
    // NewOnly fails on an existing file, so the test for a free name and its creation are one
    // step. The empty file stays behind as the claim on the name.
    if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) return Clean(file.fileName());
    if (!file.exists()) return {};  // not a name clash: the folder refuses
  }
  return {};
}

QString CopyIntoFolder(const QString& source, const QString& folder) {
  QFile in(source);
  if (!in.open(QIODevice::ReadOnly)) return {};
  const QString dest = CreateFreeFile(folder, QFileInfo(source).fileName());
  if (dest.isEmpty()) return {};
  // Opened without NewOnly, because CreateFreeFile has already put an empty file there. On failure
  // that file has to go again, or the name would stay taken by it.
  QFile out(dest);
  if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(in.readAll()) < 0) {
    out.remove();
    return {};
  }
  return dest;
}

// The file copy is not covered by the transaction, so it is made first and removed by hand when
// the database part fails. Until the end out.ok stays false, and each early return carries its
// reason.
PicResult SetRecordPic(core::DbTool& db, const FileFolders& folders, const QString& table, PicTarget target,
                       qint64 objId, const QString& source, const QString& contentField) {
  PicResult out;
  if (!core::DbTool::IsValidIdentifier(table) || !core::DbTool::IsValidIdentifier(contentField)) {
    out.reason = QStringLiteral("表名无效: ") + table;
    return out;
  }
  QFile in(source);
  if (!in.open(QIODevice::ReadOnly)) {
    out.reason = QStringLiteral("文件不能读取: ") + source;
    return out;
  }
  const QByteArray bytes = in.readAll();
  out.copy = CopyIntoFolder(source, folders.picture);
  if (out.copy.isEmpty()) {
    out.reason = QStringLiteral("图片不能复制到图片文件夹: ") + folders.picture;
    return out;
  }
  const QFileInfo copy(out.copy);
  QSet<QString> have;
  // Lower case on both sides makes the column lookup ignore case. Columns the table lacks are left
  // out of the statement rather than making it fail.
  for (const QString& c : db.TableColumns(table)) have.insert(c.toLower());
  QStringList names{"FilePath", "FileName", "FileExt", "FileLength"};
  // FileName comes from the copy, so it follows a renaming: "a.jpg" stored as "a_1.jpg" gives
  // "a_1". names and values are parallel lists and must grow together.
  QVariantList values{out.copy, copy.completeBaseName(), QFileInfo(source).suffix(), qint64(bytes.size())};
  if (db.DbType() == 1 || folders.saveToDb) {
    names << contentField;
    values << bytes;
  }
  core::ScopedTransaction tx(db);
  bool ok = tx.ok();
  const QString t = core::DbTool::QuoteIdentifier(table);
  if (ok && target == PicTarget::OwnRow) {
    QStringList sets;
    QVariantList params;
    for (int i = 0; i < names.size(); ++i) {
      if (!have.contains(names[i].toLower())) continue;
      sets << core::DbTool::QuoteIdentifier(names[i]) + QStringLiteral(" = ?");
      params << values[i];
    }
    // Placeholders are filled by position, so the ID of the Where clause has to come last.
    params << objId;
    // With none of the columns present the Set list would be empty; that counts as a failure and
    // no statement is sent.
    ok = !sets.isEmpty() && db.Execute(QStringLiteral("Update %1 Set %2 Where ID = ?").arg(t, sets.join(", ")), params);
  } else if (ok) {
    ok = db.Execute(QStringLiteral("Delete From %1 Where ObjID = ?").arg(t), {objId});
    const auto id = ok ? core::DrawIds(db, table, QStringLiteral("ID")) : std::nullopt;
    ok = id.has_value();
    if (ok) {
      QStringList cols{"ID", "ObjID"}, marks{"?", "?"};
      QVariantList params{*id, objId};
      for (int i = 0; i < names.size(); ++i) {
        if (!have.contains(names[i].toLower())) continue;
        cols << names[i];
        marks << QStringLiteral("?");
        params << values[i];
      }
      for (QString& c : cols) c = core::DbTool::QuoteIdentifier(c);
      ok = db.Execute(QStringLiteral("Insert Into %1 (%2) Values (%3)").arg(t, cols.join(", "), marks.join(", ")), params);
    }
  }
  // Commit is only tried when every statement succeeded. The error text is taken before Rollback,
  // and the copy is deleted because no row refers to it.
  if (!ok || !tx.Commit()) {
    out.reason = QStringLiteral("图片保存失败：") + db.LastError();
    tx.Rollback();
    QFile::remove(out.copy);
    kFileStoreLog.Error(QStringLiteral("SetRecordPic"), table, out.reason);
    return out;
  }
  out.ok = true;
  return out;
}

std::optional<QString> LocateFile(const FileFolders& folders, const QString& filePath, const QString& relPath) {
  // Backslashes are turned first, so that "D:\pics\a.jpg" yields "a.jpg" on a platform where they
  // do not separate folders.
  const QString name = QFileInfo(QString(filePath).replace(QLatin1Char('\\'), QLatin1Char('/'))).fileName();
  if (!IsSafeRelPath(relPath) || !IsSafeNamePart(name)) return std::nullopt;
  if (folders.useShare) {
    QDir dir(QDir(folders.shared).filePath(RelParts(relPath).join(QLatin1Char('/'))));
    // Locating has a side effect here: the folder below the share is created. Whether the file
    // itself exists is left to the caller.
    if (folders.shared.trimmed().isEmpty() || !QDir().mkpath(dir.path())) return std::nullopt;
    return Clean(dir.filePath(name));
  }
  const QString stored = QString(filePath).replace(QLatin1Char('\\'), QLatin1Char('/'));
  if (IsAllowedPath(folders, stored)) return Clean(stored);
  // A path stored elsewhere (another machine's drive) is looked for in the
  // picture folder under its file name.
  if (folders.picture.trimmed().isEmpty()) return std::nullopt;
  return Clean(QDir(folders.picture).filePath(name));
}

bool OpenAttachment(const FileFolders& folders, const QString& filePath, const QString& relPath) {
  const auto path = LocateFile(folders, filePath, relPath);
  // LocateFile only computes a path, so existence is tested here, and the finished path is checked
  // against the folders once more before the shell gets it.
  if (!path || !QFileInfo::exists(*path) || !IsAllowedPath(folders, *path)) return false;
  return platform::ShellService::instance().openPath(*path);
}

bool OpenRecordFile(core::DbTool& db, const FileFolders& folders, const QString& table, qint64 recordId) {
  if (!core::DbTool::IsValidIdentifier(table)) return false;
  const core::RecordsetPtr rs = db.OpenRecordset(
      QStringLiteral("Select * From %1 Where ID = ?").arg(core::DbTool::QuoteIdentifier(table)), {recordId});
  if (!rs || rs->Eof()) return false;
  // A column the table lacks reads as empty. An empty FilePath has no file name, so LocateFile
  // refuses it and the stored content gets its turn.
  const auto text = [&](const char* field) {
    const QString f = QString::fromLatin1(field);
    return rs->HasField(f) ? rs->Text(f) : QString();
  };
  if (OpenAttachment(folders, text("FilePath"), text("RelPath"))) return true;
  if (!folders.saveToDb || !rs->HasField(QStringLiteral("ContB"))) return false;
  // The local copy of the stored content, inside the picture folder only.
  const QString relPath = text("RelPath");
  const QString name = text("FileName") + QLatin1Char('.') + text("FileExt");
  // Tested after joining: when both FileName and FileExt are empty the name is ".", which is
  // refused.
  if ((!relPath.isEmpty() && !IsSafeRelPath(relPath)) || !IsSafeNamePart(name)) return false;
  const QString folder = QDir(folders.picture).filePath(relPath);
  const QString copy = Clean(QDir(folder).filePath(name));
  // An empty picture folder ends here too, before any folder or file is created.
  if (!IsInside(copy, folders.picture)) return false;
  if (!QFileInfo::exists(copy)) {
    const QByteArray bytes = rs->Field(QStringLiteral("ContB")).toByteArray();
    QDir().mkpath(folder);
    QFile out(copy);
    // Empty content is tested before the open, so no empty file is created that a later call would
    // take for an existing copy.
    if (bytes.isEmpty() || !out.open(QIODevice::WriteOnly | QIODevice::NewOnly) || out.write(bytes) != bytes.size()) {
      kFileStoreLog.Error(QStringLiteral("OpenDbFile"), copy, QStringLiteral("no stored content"));
      return false;
    }
  }
  return platform::ShellService::instance().openPath(copy);
}

}  // namespace records
