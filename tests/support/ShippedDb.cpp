#include "support/ShippedDb.h"

#include "core/ShippedData.h"
#include "support/PgCluster.h"

namespace testsupport {

bool OpenFreshDb(core::DbTool& db, int engine, const QString& folder, const QString& name) {
  if (engine == 0) {
    db.SetDbType(0);
    db.SetFileName(folder + '/' + name + QStringLiteral(".sys"));
    return db.CreateNew();
  }
  auto& pg = PgCluster::instance();
  const QString dbName = pg.createDatabase();
  if (dbName.isEmpty()) return false;
  pg.configure(db, dbName);
  return db.Open();
}

bool OpenShippedDb(core::DbTool& db, int engine, const QString& folder, const QString& shippedName, QString* error) {
  core::ShippedData::SetSourceRoot(QStringLiteral(TV_SUPPORT_SOURCE_DIR "/data"));
  if (!OpenFreshDb(db, engine, folder, shippedName)) {
    if (error) *error = db.LastError();
    return false;
  }
  return core::ShippedData::Build(db, shippedName, error);
}

}  // namespace testsupport
