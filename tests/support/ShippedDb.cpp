#include "support/ShippedDb.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QTemporaryDir>

#include <memory>

#include "core/ShippedData.h"
#include "support/TestDatabases.h"

namespace testsupport {

namespace {

// Building a shipped database from its text sources runs hundreds of
// statements; a test process opens the same one many times. The first open
// of each (engine, name) builds a master copy; later opens copy it: a file
// copy on SQLite, a database made from it as a template on PostgreSQL.
struct ShippedMasters {
  std::unique_ptr<QTemporaryDir> folder;  // SQLite masters
  QHash<QString, QString> built;          // "<engine>/<name>" -> file or database name
};

ShippedMasters& masters() {
  static ShippedMasters m;
  return m;
}

QString buildMaster(int engine, const QString& shippedName, QString* error) {
  ShippedMasters& m = masters();
  const QString key = QString::number(engine) + '/' + shippedName;
  const auto have = m.built.constFind(key);
  if (have != m.built.constEnd()) return have.value();
  core::DbTool db;
  QString where;
  if (engine == 0) {
    if (!m.folder) m.folder = std::make_unique<QTemporaryDir>();
    if (!m.folder->isValid()) return {};
    where = m.folder->filePath(shippedName + QStringLiteral(".master.sys"));
    db.SetDbType(0);
    db.SetFileName(where);
    if (!db.CreateNew()) {
      if (error) *error = db.LastError();
      return {};
    }
  } else {
    // On the run's shared server the first process builds it for all.
    auto& pg = PgCluster::instance();
    where = pg.buildOnce(QStringLiteral("shipped_") + shippedName.toLower(),
                         [&](const QString& dbName, QString* why) {
                           pg.configure(db, dbName);
                           if (!db.Open()) {
                             if (why) *why = db.LastError();
                             return false;
                           }
                           const bool built = core::ShippedData::Build(db, shippedName, why);
                           db.Close();  // a template must have no connection left
                           return built;
                         },
                         error);
    if (where.isEmpty()) return {};
    m.built.insert(key, where);
    return where;
  }
  const bool ok = core::ShippedData::Build(db, shippedName, error);
  db.Close();
  if (!ok) return {};
  m.built.insert(key, where);
  return where;
}

}  // namespace

bool OpenFreshDb(core::DbTool& db, int engine, const QString& folder, const QString& name) {
  return OpenFreshDatabase(db, engine, folder + '/' + name + QStringLiteral(".sys"));
}

bool OpenShippedDb(core::DbTool& db, int engine, const QString& folder, const QString& shippedName, QString* error) {
  core::ShippedData::SetSourceRoot(QStringLiteral(TV_SUPPORT_SOURCE_DIR "/data"));
  const QString master = buildMaster(engine, shippedName, error);
  if (master.isEmpty()) return false;
  if (engine == 0) {
    const QString path = folder + '/' + shippedName + QStringLiteral(".sys");
    QDir().mkpath(folder);
    if (QFile::exists(path) || !QFile::copy(master, path)) {
      if (error) *error = QStringLiteral("cannot copy the shipped database to ") + path;
      return false;
    }
    QFile(path).setPermissions(QFile::ReadOwner | QFile::WriteOwner);  // as a new account set file
    db.SetDbType(0);
    db.SetFileName(path);
  } else {
    auto& pg = PgCluster::instance();
    const QString name = pg.createDatabaseFrom(master);
    if (name.isEmpty()) {
      if (error) *error = pg.error();
      return false;
    }
    pg.configure(db, name);
  }
  if (!db.Open()) {
    if (error) *error = db.LastError();
    return false;
  }
  return true;
}

}  // namespace testsupport
