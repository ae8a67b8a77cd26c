// The command pages' icon places in the system database: the edition's
// pages ship with their icons, and writing a page's places is one unit.

#include <QtTest>

#include "core/ShippedData.h"
#include "core/db/DbTool.h"
#include "shell/CommandPagePlaces.h"
#include "support/PgCluster.h"
#include "support/ShippedDb.h"
#include "support/TempProgramFolder.h"
#include "support/TestDatabases.h"
#include "support/TestRegistry.h"

using namespace shell;

namespace {

// The keys of a page's rows, in key order (rows come in the table's order).
QString Keys(const QList<IconPlace>& places) {
  QStringList keys;
  for (const IconPlace& p : places) keys << p.key;
  keys.sort();
  return keys.join(',');
}

}  // namespace

class TestCommandPages : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void goodsPageShipsWithItsIcons_data() { testsupport::AddEngineRows(); }
  void goodsPageShipsWithItsIcons();
  void refusedPlacesKeepThePage_data() { testsupport::AddEngineRows(); }
  void refusedPlacesKeepThePage();
  void commandIdOfAKey();
};

void TestCommandPages::goodsPageShipsWithItsIcons() {
  // No place rows shipped, so every command page opened empty.
  QFETCH(int, engine);
  if (engine == 1) TV_REQUIRE_PG();
  testsupport::TempProgramFolder folder;
  core::DbTool sys;
  QString error;
  QVERIFY2(testsupport::OpenShippedDb(sys, engine, folder.path(), core::ShippedData::kSystem, &error), qPrintable(error));
  const auto board = LoadIconPlaces(sys, QStringLiteral("ListViewPos"), 16);
  QVERIFY(board);
  QCOMPARE(board->size(), 21);
  QCOMPARE(Keys(*board), QStringLiteral("1047K,1049K,1051K,1080K,1082K,1087K,1090K,1094K,1221K,1245K,1381K,1382K,"
                                        "1404K,1405K,1473K,1606K,1607K,1608K,1609K,1611K,1614K"));
  for (const IconPlace& p : *board) {
    QVERIFY(CommandIdOfKey(p.key) > 1000);
    QVERIFY(!p.name.isEmpty());
    QVERIFY(p.left >= 120 && p.top >= 120);
  }
  const auto related = LoadIconPlaces(sys, QStringLiteral("ListRelViewPos"), 16);
  QVERIFY(related);
  QCOMPARE(Keys(*related), QStringLiteral("1186K,1187K,1246K"));
  sys.Close();
}

void TestCommandPages::refusedPlacesKeepThePage() {
  // The page's rows were deleted and written again outside a transaction: a
  // refused row left the page with fewer icons, or none.
  QFETCH(int, engine);
  if (engine == 1) TV_REQUIRE_PG();
  testsupport::TempProgramFolder folder;
  core::DbTool sys;
  QString error;
  QVERIFY2(testsupport::OpenShippedDb(sys, engine, folder.path(), core::ShippedData::kSystem, &error), qPrintable(error));
  const QList<IconPlace> twice{{QStringLiteral("1245K"), QStringLiteral("商品资料"), 500, 600},
                               {QStringLiteral("1245K"), QStringLiteral("商品资料"), 700, 800}};
  QVERIFY(!SaveIconPlaces(sys, QStringLiteral("ListViewPos"), 16, twice));
  QCOMPARE(LoadIconPlaces(sys, QStringLiteral("ListViewPos"), 16)->size(), 21);
  // A page the user arranged: exactly its icons, at their places.
  const QList<IconPlace> moved{{QStringLiteral("1382K"), QStringLiteral("库存盘点单"), 240, 360},
                               {QStringLiteral("1245K"), QStringLiteral("商品资料"), 1440, 120}};
  QVERIFY(SaveIconPlaces(sys, QStringLiteral("ListViewPos"), 16, moved));
  const auto now = LoadIconPlaces(sys, QStringLiteral("ListViewPos"), 16);
  QCOMPARE(Keys(*now).split(',').size(), 2);
  for (const IconPlace& p : *now)
    if (p.key == QLatin1String("1382K")) QCOMPARE(std::make_pair(p.left, p.top), std::make_pair(240, 360));
  // The related list of the page is another table and stays.
  QCOMPARE(LoadIconPlaces(sys, QStringLiteral("ListRelViewPos"), 16)->size(), 3);
  QVERIFY(!SaveIconPlaces(sys, QStringLiteral("ListViewPos; Drop Table X"), 16, moved));
  sys.Close();
}

void TestCommandPages::commandIdOfAKey() {
  QCOMPARE(CommandIdOfKey(QStringLiteral("1221K")), 1221);
  QCOMPARE(CommandIdOfKey(QStringLiteral("K")), 0);
}

TV_TEST_GUILESS_MAIN(TestCommandPages)
#include "tst_commandpages.moc"
