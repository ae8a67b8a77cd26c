// Writing a group's entry-form type without a window, on both engines: what
// the command cannot write is reported, not taken for success, and names
// never reach the statement unchecked.

#include <QtTest>

#include "doclist/GroupEntryType.h"
#include "doclist/helpers/DocListDb.h"
#include "support/TestDatabases.h"
#include "support/TestRegistry.h"

class TestGroupEntryType : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void writesAndRefusals_data();
  void writesAndRefusals();
};

// The ok and rows columns are separate results: a write that matches no group still succeeds with
// 0 rows, while a table that cannot be written gives ok false.
void TestGroupEntryType::writesAndRefusals_data() {
  QTest::addColumn<int>("engine");
  QTest::addColumn<QString>("table");
  QTest::addColumn<bool>("selected");
  QTest::addColumn<qint64>("group");
  QTest::addColumn<QList<qint64>>("subtree");
  QTest::addColumn<bool>("ok");
  QTest::addColumn<int>("rows");
  for (int engine : {0, 1}) {
    const QByteArray e = engine == 0 ? "sqlite " : "pg ";
    QTest::newRow(e + "a group") << engine << "Mem_Group" << true << qint64(2) << QList<qint64>{2, 3} << true << 2;
    // The subtree lists only group 3, yet two rows are expected, so the write has to include the
    // target group 2 itself.
    QTest::newRow(e + "a subtree without its own group") << engine << "Mem_Group" << true << qint64(2)
                                                         << QList<qint64>{3} << true << 2;
    QTest::newRow(e + "no current node") << engine << "Mem_Group" << false << qint64(0) << QList<qint64>{} << true << 0;
    QTest::newRow(e + "a group that is gone") << engine << "Mem_Group" << true << qint64(99) << QList<qint64>{99}
                                              << true << 0;
    QTest::newRow(e + "no group table") << engine << "" << true << qint64(2) << QList<qint64>{2} << false << 0;
    // Put into a statement as it stands, this text would set GridType to 1 in every group and
    // comment out the rest, so it must be refused before it is run.
    QTest::newRow(e + "a name that is no table") << engine << "Mem_Group Set GridType=1 --" << true << qint64(2)
                                                 << QList<qint64>{2} << false << 0;
    QTest::newRow(e + "a table without the column") << engine << "Mem_Grade" << true << qint64(2) << QList<qint64>{2}
                                                    << false << 0;
  }
}

void TestGroupEntryType::writesAndRefusals() {
  QFETCH(QString, table);
  QFETCH(bool, selected);
  QFETCH(qint64, group);
  QFETCH(QList<qint64>, subtree);
  QFETCH(bool, ok);
  QFETCH(int, rows);
  DOCLIST_OPEN(b);
  // Makes groups 1 to 3 and no members. None is given a GridType, so any 3005 found later comes
  // from the write under test.
  QVERIFY(b.addMembers(0, 3));
  doclist::GroupEntryTarget t;
  t.table = table;
  t.selected = selected;
  t.group = group;
  t.subtree = subtree;
  const doclist::GroupEntryWrite w = doclist::WriteGroupEntryType(b.db(), t, true, 3005);
  QCOMPARE(w.ok, ok);
  // An error text must be present exactly when the write failed, so success never carries one.
  QCOMPARE(w.error.isEmpty(), ok);
  QCOMPARE(w.rows, rows);
  QCOMPARE(b.count(QStringLiteral("Select Count(*) From Mem_Group Where GridType=3005")), rows);
  // Group 2 belongs to every target that writes rows, so it reads back 3005 then and 0 otherwise.
  // This also catches a stray value such as 1, which the count of 3005 above would miss.
  QCOMPARE(doclist::GroupEntryType(b.db(), QStringLiteral("Mem_Group"), 2), rows > 0 ? 3005 : 0);
}

TV_TEST_GUILESS_MAIN(TestGroupEntryType)
#include "tst_groupentrytype.moc"
