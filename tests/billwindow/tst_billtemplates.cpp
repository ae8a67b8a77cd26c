// The template lists of the shipped bill kinds: every OrderDftRpt row names
// a template shipped in its kind's report folder, and the kinds that print
// from the front desk list theirs.

#include <QFileInfo>
#include <QtTest>

#include "bills/helpers/BillsTestDb.h"
#include "core/db/Recordset.h"
#include "support/TestRegistry.h"

// Each test opens its own books on engine 0, so neither relies on rows the other left behind. One
// walks the whole OrderDftRpt table, the other looks up the leading template of four kinds.
class TestBillTemplates : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void everyListedTemplateIsShipped();
  void frontDeskKindsListTheirTemplates_data();
  void frontDeskKindsListTheirTemplates();
};

void TestBillTemplates::everyListedTemplateIsShipped() {
  billstest::Books b;
  QVERIFY2(b.open(0), qPrintable(b.error()));
  // The left join keeps a row whose ObjID has no OrderList entry, so it is still checked instead
  // of dropping out unseen.
  const core::RecordsetPtr rs = b.sys().OpenRecordset(
      QStringLiteral("Select r.ObjID, r.FileName, l.ParentPath From OrderDftRpt r Left Join OrderList l On l.ID = r.ObjID"));
  QVERIFY(rs);
  int rows = 0;
  for (; !rs->Eof(); rs->MoveNext(), ++rows) {
    // FileName is stored without its extension, and the files are looked up in the source tree.
    const QString path = QStringLiteral(TV_SOURCE_DIR) + QStringLiteral("/data/reports/") +
                         rs->Text(QStringLiteral("ParentPath")) + QLatin1Char('/') + rs->Text(QStringLiteral("FileName")) +
                         QStringLiteral(".tab");
    QVERIFY2(QFileInfo::exists(path), qPrintable(rs->Text(QStringLiteral("ObjID")) + QStringLiteral(": ") + path));
  }
  // With an empty table the loop would check nothing and the test would pass.
  QVERIFY(rows > 0);
}

void TestBillTemplates::frontDeskKindsListTheirTemplates_data() {
  QTest::addColumn<int>("kind");
  QTest::addColumn<QString>("first");
  QTest::newRow("room consumption") << 2103 << "客房增加消费";
  QTest::newRow("room checkout") << 2105 << "客房结账";
  QTest::newRow("hand-card consumption") << 2603 << "手牌增加消费";
  QTest::newRow("hand-card checkout") << 2605 << "手牌结账";
}

void TestBillTemplates::frontDeskKindsListTheirTemplates() {
  QFETCH(int, kind);
  QFETCH(QString, first);
  billstest::Books b;
  QVERIFY2(b.open(0), qPrintable(b.error()));
  // OrderNo decides which template leads; just that first row is compared, so later ones can
  // change freely.
  const core::RecordsetPtr rs = b.sys().OpenRecordset(
      QStringLiteral("Select FileName From OrderDftRpt Where ObjID=? Order By OrderNo"), {kind});
  QVERIFY(rs && !rs->Eof());
  QCOMPARE(rs->Text(QStringLiteral("FileName")), first);
}

TV_TEST_GUILESS_MAIN(TestBillTemplates)
#include "tst_billtemplates.moc"
