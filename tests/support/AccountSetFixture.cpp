/*
 * Points the core globals at a fresh program folder for one test and clears them when the fixture
 * ends. setUp() prepares the folders and the template file, then the connection settings, and
 * opens the management database last, because OpenShippedDb() works on the gDbMng made just
 * before.
 */
#include "support/AccountSetFixture.h"

#include <QDir>

#include "core/Globals.h"
#include "core/ShippedData.h"
#include "core/mdlSoftParm.h"
#include "core/db/DbTool.h"
#include "support/PgCluster.h"
#include "support/ShippedDb.h"

namespace testsupport {

AccountSetFixture::~AccountSetFixture() {
  // This body runs before tmp_ is destroyed, so the fixture lets go of both databases while the
  // folder is still there.
  core::gDbAdo.reset();
  core::gDbMng.reset();
  core::gDBType = 0;
  core::gDBSource.clear();
  core::gDBName.clear();
  core::gDBPwd.clear();
  core::gDBCaption.clear();
  core::gDftPathWork.clear();
}

QString AccountSetFixture::workFolder() const { return tmp_.path() + QStringLiteral("/work"); }

QString AccountSetFixture::uniqueCode(const QString& stem) {
  // One counter serves all stems: "A" and then "B" give A_1 and B_2.
  static int n = 0;
  return stem + QStringLiteral("_") + QString::number(++n);
}

bool AccountSetFixture::setUp(int engine, QString* error) {
  engine_ = engine;
  core::mdlSoftParm::InitSoftInfo();
  core::ShippedData::SetSourceRoot(QStringLiteral(TV_SUPPORT_SOURCE_DIR "/data"));
  core::gRunInfo = 0;
  core::gDftPathWork = workFolder();
  QDir().mkpath(workFolder());
  QDir().mkpath(tmp_.path() + QStringLiteral("/Data"));
  // A false here returns before gDbMng is made, so mng() may be used only after setUp() has
  // returned true.
  if (!core::ShippedData::CreateSqliteFile(tmp_.path() + QStringLiteral("/Data/tmptv.sys"), core::ShippedData::kTemplate,
                                           error))
    return false;
  core::gDbMng = std::make_shared<core::DbTool>();
  core::gDBType = engine;
  if (engine == 1) {
    auto& pg = PgCluster::instance();
    core::gDBSource = pg.address();
    core::gDBUser = pg.user();
    core::gDBPwd = pg.password();
  } else {
    core::gDBUser = QStringLiteral("sa");
    core::gDBPwd.clear();
  }
  return OpenShippedDb(*core::gDbMng, engine, tmp_.path(), core::ShippedData::kManagement, error);
}

}  // namespace testsupport
