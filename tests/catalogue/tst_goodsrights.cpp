// The catalogue's rights: a window without a rights id of its own checks the
// goods command's, cost prices need its audit right, and the dictionary
// settings need the two administration rights.

#include <QtTest>

#include "catalogue/GoodsRights.h"
#include "catalogue/helpers/CatalogueRows.h"
#include "params/ParamGlobals.h"
#include "params/Permissions.h"
#include "support/TestDatabases.h"
#include "support/TestRegistry.h"

using catalogue::GoodsOper;

class TestGoodsRights : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void cleanup() { cataloguetest::LoginAdmin(); }
  void rightsOfWindowsWithAndWithoutId_data();
  void rightsOfWindowsWithAndWithoutId();
  void administratorHoldsEveryRight_data() { testsupport::AddEngineRows(); }
  void administratorHoldsEveryRight();
};

void TestGoodsRights::rightsOfWindowsWithAndWithoutId_data() {
  QTest::addColumn<int>("engine");
  QTest::addColumn<int>("msgID");
  QTest::addColumn<int>("oper");
  QTest::addColumn<bool>("denied");
  for (int engine : {0, 1}) {
    const QByteArray e = engine ? " pg" : " sqlite";
    QTest::newRow("no id: view" + e) << engine << 0 << int(GoodsOper::View) << false;
    QTest::newRow("no id: add" + e) << engine << 0 << int(GoodsOper::Add) << true;
    QTest::newRow("no id: delete" + e) << engine << 0 << int(GoodsOper::Delete) << true;
    QTest::newRow("goods command: edit" + e) << engine << 1245 << int(GoodsOper::Edit) << true;
    // A rights id without a record in the function tree is open.
    QTest::newRow("unlisted id: delete" + e) << engine << 987654 << int(GoodsOper::Delete) << false;
  }
}

void TestGoodsRights::rightsOfWindowsWithAndWithoutId() {
  FINDER_OPEN(b);
  QFETCH(int, msgID);
  QFETCH(int, oper);
  QFETCH(bool, denied);
  QVERIFY2(cataloguetest::LoginCashier(b), qPrintable(b.error()));
  QCOMPARE(catalogue::Denied(msgID, GoodsOper(oper)), denied);
  QVERIFY(!catalogue::CostPriceVisible());
  QVERIFY(!catalogue::DictionarySettingsAllowed());
  QVERIFY(catalogue::DictionarySettingsRefusal().startsWith(QStringLiteral("用户张三没有对该操作的权限")));
}

void TestGoodsRights::administratorHoldsEveryRight() {
  FINDER_OPEN(b);
  params::gLoginID = 2;  // Admin of the shipped users
  params::mdlSystem::InitUserPermAll(0);
  QVERIFY(!catalogue::Denied(0, GoodsOper::Delete));
  QVERIFY(!catalogue::Denied(1245, GoodsOper::Audit));
  QVERIFY(catalogue::CostPriceVisible());
  QVERIFY(catalogue::DictionarySettingsAllowed());
}

TV_TEST_GUILESS_MAIN(TestGoodsRights)
#include "tst_goodsrights.moc"
