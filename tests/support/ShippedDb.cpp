#include "support/ShippedDb.h"

#include "core/ShippedData.h"
#include "support/TestDatabases.h"

namespace testsupport {

bool OpenFreshDb(core::DbTool& db, int engine, const QString& folder, const QString& name) {
  return OpenFreshDatabase(db, engine, folder + '/' + name + QStringLiteral(".sys"));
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
