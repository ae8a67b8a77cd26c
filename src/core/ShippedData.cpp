/*
 * Builds databases from a tree of text sources, where <root>/<name>/schema holds SQL scripts and
 * <root>/<name>/rows holds CSV files. Build runs the scripts and then loads the rows inside one
 * transaction, and CreateSqliteFile wraps it with the making of a new file. The root is shared by
 * the whole process and looked up on each call, so SetSourceRoot has to come before the calls it
 * is meant for.
 */
#include "core/ShippedData.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "core/db/DbTool.h"
#include "core/db/RowAsRead.h"
#include "core/db/ScopedTransaction.h"

namespace core::ShippedData {

namespace {
QString& rootOverride() {
  static QString root;
  return root;
}

// An unreadable file and an empty one both give an empty string; only *ok tells them apart.
QString readText(const QString& path, bool* ok) {
  QFile f(path);
  *ok = f.open(QIODevice::ReadOnly);
  return *ok ? QString::fromUtf8(f.readAll()) : QString();
}

bool fail(QString* error, const QString& text) {
  if (error) *error = text;
  return false;
}
}  // namespace

QStringList Names() { return {kSystem, kTemplate, kLanguage, kManagement, kGoods, kExchange}; }

// A name without a file of its own, such as kDemo, gives an empty string, so test the result
// before joining it to a folder.
QString FileName(const QString& name) {
  if (name == kSystem) return QStringLiteral("tvcfg.sys");
  if (name == kTemplate) return QStringLiteral("tmptv.sys");
  if (name == kLanguage) return QStringLiteral("tvLan.sys");
  if (name == kManagement) return QStringLiteral("dbmng.sys");
  if (name == kGoods) return QStringLiteral("tvDftMtl.sys");
  if (name == kExchange) return QStringLiteral("tvMtl.mtl");
  return {};
}

// Setting an empty root goes back to the embedded sources.
QString SourceRoot() { return rootOverride().isEmpty() ? QStringLiteral(":/data") : rootOverride(); }
void SetSourceRoot(const QString& folder) { rootOverride() = folder; }

QStringList SchemaFiles(const QString& name) {
  QDir d(SourceRoot() + '/' + name + QStringLiteral("/schema"));
  QStringList out;
  // Name order is the order the scripts run in, and it compares text: "10-" sorts before "9-", so
  // number prefixes need equal width.
  for (const QString& f : d.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name)) out << d.filePath(f);
  return out;
}

QStringList RowFiles(const QString& name) {
  QDir d(SourceRoot() + '/' + name + QStringLiteral("/rows"));
  QStringList out;
  for (const QString& f : d.entryList({QStringLiteral("*.csv")}, QDir::Files, QDir::Name)) out << d.filePath(f);
  return out;
}

bool Build(DbTool& db, const QString& name, QString* error) {
  const QStringList schema = SchemaFiles(name);
  // A wrong name or root ends here, because a missing folder simply lists no files. A missing rows
  // folder is no error.
  if (schema.isEmpty()) return fail(error, QStringLiteral("no schema sources for ") + name);
  // Must live until the end of the function: the early returns below rely on it to take back what
  // was done before the failure.
  ScopedTransaction tx(db);
  if (!tx.ok()) return fail(error, db.LastError());
  for (const QString& f : schema) {
    bool ok = false;
    const QString script = readText(f, &ok);
    if (!ok) return fail(error, QStringLiteral("cannot read ") + f);
    if (!db.ExecuteScript(script)) return fail(error, QFileInfo(f).fileName() + QStringLiteral(": ") + db.LastError());
  }
  for (const QString& f : RowFiles(name)) {
    // "GridDisp.csv" and "GridDisp.rooms.csv" both hold rows of GridDisp: each
    // module adds its rows in a file of its own.
    if (!db.LoadCsvRows(QFileInfo(f).baseName(), f))
      return fail(error, QFileInfo(f).fileName() + QStringLiteral(": ") + db.LastError());
  }
  if (!tx.Commit()) return fail(error, db.LastError());
  return true;
}

bool CreateSqliteFile(const QString& path, const QString& name, QString* error) {
  // Checked before anything is made, so the removal below can only hit a file this call created.
  if (QFileInfo::exists(path)) return fail(error, path + QStringLiteral(" exists"));
  DbTool db;
  db.SetDbType(0);
  db.SetFileName(path);
  if (!db.CreateNew()) return fail(error, db.LastError());
  const bool ok = Build(db, name, error);
  // Closed before the removal, since Windows does not delete a file that SQLite still has open.
  // Build has already set the error text by then.
  db.Close();
  if (!ok) QFile::remove(path);
  return ok;
}

bool EnsureRowVersions(DbTool& db, QString* error) {
  // The guest bills are the first table the script gives a version.
  const QStringList columns = db.TableColumns(QStringLiteral("Hotel_BKKD"));
  // No columns is taken to mean that the table is not there, which leaves nothing to upgrade. The
  // name is compared without case, as SQL column names are.
  if (columns.isEmpty() || columns.contains(kRowVersion, Qt::CaseInsensitive)) return true;
  // The same script lies in the template's schema folder, so Build runs it for new databases too.
  // If the file is renamed, this path must follow.
  const QString file = SourceRoot() + QLatin1Char('/') + kTemplate + QStringLiteral("/schema/90-row-versions.sql");
  bool ok = false;
  const QString script = readText(file, &ok);
  if (!ok) return fail(error, QStringLiteral("cannot read ") + file);
  if (!db.ExecuteScript(script)) return fail(error, db.LastError());
  return true;
}

// Gives the raw bytes, leaving the decoding to the caller; an unreadable file gives an empty
// array, the same as an empty file.
QByteArray SysInfoIni() {
  QFile f(SourceRoot() + QStringLiteral("/SysInfo.ini"));
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace core::ShippedData
