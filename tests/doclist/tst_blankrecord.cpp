// A blank record from the grid keyboard: only in a plain list with the add
// right, outside every group, under a new id of the next-id service, on
// both engines.

#include <QtTest>

#include "doclist/BlankRecord.h"
#include "doclist/ListConfig.h"
#include "doclist/helpers/DocListDb.h"
#include "support/TestDatabases.h"
#include "support/TestRegistry.h"

class TestBlankRecord : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void insertGate_data();
  void insertGate();
};

// Each refused row differs from the plain list in one setting only, so a failure points at the
// condition that caused it.
void TestBlankRecord::insertGate_data() {
  QTest::addColumn<int>("engine");
  QTest::addColumn<bool>("picker");
  QTest::addColumn<int>("browState");
  QTest::addColumn<int>("authState");
  QTest::addColumn<bool>("mayAdd");
  QTest::addColumn<bool>("added");
  QTest::addColumn<QString>("refusal");
  const QString denied = QStringLiteral("没有对该操作的权限，请联系管理员为您开通权限！");
  for (int engine : {0, 1}) {
    const QByteArray e = engine == 0 ? "sqlite " : "pg ";
    QTest::newRow(e + "plain list") << engine << false << 0 << 0 << true << true << "";
    QTest::newRow(e + "no add right") << engine << false << 0 << 0 << false << false << denied;
    // Only the missing right carries a message. A picker, a view-only list and an approval list
    // add nothing and leave the refusal empty.
    QTest::newRow(e + "picker") << engine << true << 0 << 0 << true << false << "";
    QTest::newRow(e + "view only") << engine << false << 1 << 0 << true << false << "";
    QTest::newRow(e + "approval list") << engine << false << 0 << 1 << true << false << "";
  }
}

void TestBlankRecord::insertGate() {
  QFETCH(bool, picker);
  QFETCH(int, browState);
  QFETCH(int, authState);
  QFETCH(bool, mayAdd);
  QFETCH(bool, added);
  QFETCH(QString, refusal);
  DOCLIST_OPEN(b);
  // The members take IDs 1 to 5, which is why an added record must have an id above 5 and bring
  // the count to 6.
  QVERIFY(b.addMembers(5, 2));
  doclist::ListConfig c;
  c.tableName = QStringLiteral("Member");
  c.tableGroup = QStringLiteral("Mem_Group");
  c.hasParent = picker;
  c.browState = browState;
  c.authState = authState;
  const doclist::BlankRecord r = doclist::AddBlankRecord(b.db(), c, mayAdd);
  QCOMPARE(r.added, added);
  QCOMPARE(r.refusal, refusal);
  QCOMPARE(b.count(QStringLiteral("Select Count(*) From Member")), added ? 6 : 5);
  if (added) {
    QVERIFY(r.id > 5);
    // Groups 1 and 2 exist, so GroupID 0 shows that the record was placed outside them rather than
    // in the first one.
    QCOMPARE(b.count(QStringLiteral("Select Count(*) From Member Where ID=? And GroupID=0"), {r.id}), 1);
    // A second call must get a higher id, not the same one again. It comes last because it adds
    // another row, which would upset the count of 6 above.
    QVERIFY(doclist::AddBlankRecord(b.db(), c, mayAdd).id > r.id);
  }
}

TV_TEST_GUILESS_MAIN(TestBlankRecord)
#include "tst_blankrecord.moc"
