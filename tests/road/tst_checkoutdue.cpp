// The amount a checkout asks for is that of the tile's own group, also when
// the tile's record and its bill row carry different IDs (as they do once a
// set has seen a few bills): the demo evening's room 201 is tile 1 with bill
// row 4, and card A002 is tile 2 attached to A001, with bill row 2.

#include <QtTest>

#include "billwindow/ConsumptionDesk.h"
#include "bills/helpers/BillsTestDb.h"
#include "core/ShippedData.h"
#include "core/db/Recordset.h"
#include "road/helpers/RoadTiles.h"
#include "support/TestDatabases.h"
#include "support/TestRegistry.h"

namespace {

const QDateTime kDueNow(QDate(2026, 12, 14), QTime(20, 0));

}  // namespace

class TestCheckoutDue : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void checkoutAsksForTheTilesOwnGroup_data();
  void checkoutAsksForTheTilesOwnGroup();
};

void TestCheckoutDue::checkoutAsksForTheTilesOwnGroup_data() {
  QTest::addColumn<int>("engine");
  QTest::addColumn<int>("kind");
  QTest::addColumn<QString>("table");
  QTest::addColumn<QString>("code");
  QTest::addColumn<QStringList>("group");  // the bills settled together
  for (int engine : {0, 1}) {
    const QString e = QString::fromLatin1(engine == 0 ? "sqlite " : "pg ");
    QTest::newRow(qPrintable(e + QStringLiteral("room whose bill row has another id")))
        << engine << 2105 << QStringLiteral("Hotel") << QStringLiteral("201") << QStringList{QStringLiteral("201")};
    QTest::newRow(qPrintable(e + QStringLiteral("card attached to another")))
        << engine << 2605 << QStringLiteral("YL_SP") << QStringLiteral("A002")
        << QStringList{QStringLiteral("A001"), QStringLiteral("A002")};
  }
}

void TestCheckoutDue::checkoutAsksForTheTilesOwnGroup() {
  QFETCH(int, kind);
  QFETCH(QString, table);
  QFETCH(QString, code);
  QFETCH(QStringList, group);
  BILLS_OPEN(b);
  b.clock().set(kDueNow);
  QString error;
  QVERIFY2(core::ShippedData::LoadDemoRows(b.db(), &error), qPrintable(error));
  // Bills opened and settled earlier moved the bill rows' ids away from the tiles'.
  QVERIFY(b.exec(QStringLiteral("Update Hotel_BKKD Set ID=ID+100")));
  if (group.size() > 1)
    QVERIFY(b.exec(QStringLiteral("Update YL_SP Set ParentID=1, ParentCode='A001' Where Code=?"), {group.last()}));
  billwindow::desk::DeskBill bill;
  QVERIFY(billwindow::desk::PrepareDeskBill(b.session(), b.sys(), kind, 1166, roadtest::TileByCode(b.db(), table, code), bill));
  // The group's bills were recharged by the preparation: their totals stand in the bill rows.
  QStringList marks;
  QVariantList codes;
  for (const QString& c : group) {
    marks << QStringLiteral("?");
    codes << c;
  }
  const QString in = marks.join(u',');
  const double total =
      b.scalar(QStringLiteral("Select Sum(TotalPrice) From Hotel_BKKD Where RZState='正在消费' And Code In (%1)").arg(in), codes)
          .toDouble();
  const double deposit =
      b.scalar(QStringLiteral("Select Sum(YJMoney) From Hotel_BKKD Where RZState='正在消费' And Code In (%1)").arg(in), codes)
          .toDouble();
  QVERIFY(total > 0);
  QCOMPARE(bill.work.TotalPrice.toString().toDouble(), total);
  QCOMPARE(bill.work.YJMoney.toString().toDouble(), deposit);
  QCOMPARE(int(bill.tiles.size()), int(group.size()));
}

TV_TEST_GUILESS_MAIN(TestCheckoutDue)
#include "tst_checkoutdue.moc"
