// The navigation tree's lists: chosen by id, in ParentID, OrderNo order,
// with their values in OrderNo order, a list's own table named only by a
// valid name; on both engines.

#include <QtTest>

#include "doclist/NavTree.h"
#include "doclist/helpers/DocListDb.h"
#include "support/TestDatabases.h"
#include "support/TestRegistry.h"

namespace {

// Each list becomes "code=v1,v2", so one comparison checks the order of the lists, the order of
// the values in each and a list left without values, which shows as "Bad=" with nothing after the
// sign.
QStringList NavNames(const QList<doclist::NavList>& lists) {
  QStringList out;
  for (const doclist::NavList& l : lists) {
    QStringList values;
    for (const doclist::NavValue& v : l.values) values << v.name;
    out << l.code + QLatin1Char('=') + values.join(QLatin1Char(','));
  }
  return out;
}

}  // namespace

class TestNavLists : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void listsAndValues_data() { testsupport::AddEngineRows(); }
  void listsAndValues();
  // Qt Test pairs a slot with its rows by name alone, name plus "_data", so a slot and its data
  // slot have to be renamed together.
  void choiceStoredWhereTheVersionSays_data();
  void choiceStoredWhereTheVersionSays();
};

void TestNavLists::listsAndValues() {
  DOCLIST_OPEN(b);
  // Neither insert order nor ID agrees with OrderNo: 912 goes in first with OrderNo 2, while 905
  // has OrderNo 1. Only a sort by OrderNo puts Sex before Department. ParentID is 0 throughout, so
  // it does not influence the expected order.
  const QList<QVariantMap> lists = {
      {{"ID", 912}, {"ParentID", 0}, {"OrderNo", 2}, {"Code", "Department"}, {"Name", "部门"}, {"TblName", ""}},
      {{"ID", 905}, {"ParentID", 0}, {"OrderNo", 1}, {"Code", "Sex"}, {"Name", "性别"}, {"TblName", ""}},
      {{"ID", 907}, {"ParentID", 0}, {"OrderNo", 3}, {"Code", "Bad"}, {"Name", "坏"}, {"TblName", "Mem_Group; Delete From Member"}},
      {{"ID", 908}, {"ParentID", 0}, {"OrderNo", 4}, {"Code", "GroupName"}, {"Name", "分组"}, {"TblName", "Mem_Group"}},
  };
  for (const QVariantMap& l : lists) QVERIFY2(b.insert(QStringLiteral("Pub_TypeList"), l), qPrintable(b.error()));
  // The value with the higher ID, 9122, has the lower OrderNo, so 前厅部 has to come before 客房部. List
  // 908 gets no row here, because its value is expected from Mem_Group.
  const QList<QVariantMap> values = {
      {{"ObjID", 912}, {"ID", 9121}, {"Name", "客房部"}, {"OrderNo", 2}},
      {{"ObjID", 912}, {"ID", 9122}, {"Name", "前厅部"}, {"OrderNo", 1}},
      {{"ObjID", 905}, {"ID", 9051}, {"Name", "男"}, {"OrderNo", 1}},
  };
  for (const QVariantMap& v : values) QVERIFY2(b.insert(QStringLiteral("Pub_TypeDetail"), v), qPrintable(b.error()));
  QVERIFY(b.insert(QStringLiteral("Mem_Group"), {{"ID", 1}, {"Code", "G1"}, {"Name", "金卡组"}}));
  QVERIFY(b.insert(QStringLiteral("Member"), {{"ID", 1}, {"Code", "M1"}}));

  bool ok = false;
  // The id text names 912 first and holds a blank and an entry that is no number. The result still
  // follows OrderNo 1 to 4 and "x" is dropped. List 907 stays in the result without values instead
  // of vanishing.
  QCOMPARE(NavNames(doclist::LoadNavigationLists(b.db(), QStringLiteral("912, 905,x,907,908"), &ok)),
           (QStringList{"Sex=男", "Department=前厅部,客房部", "Bad=", "GroupName=金卡组"}));
  // A list whose table name is refused does not make the load as a whole fail.
  QVERIFY(ok);
  // The refused table name ran nothing.
  QCOMPARE(b.count(QStringLiteral("Select Count(*) From Member")), 1);
  // With no usable id left the result is empty but ok holds true, so a caller can tell "nothing
  // chosen" from a failed read.
  QVERIFY(doclist::LoadNavigationLists(b.db(), QStringLiteral("x"), &ok).isEmpty());
  QVERIFY(ok);
}

// Two engines, two versions and a bill list or not give eight rows, so each storage place is seen
// both written and left alone.
void TestNavLists::choiceStoredWhereTheVersionSays_data() {
  QTest::addColumn<int>("engine");
  QTest::addColumn<int>("sysVer");
  QTest::addColumn<bool>("billList");
  for (int engine : {0, 1})
    for (int ver : {1, 2})
      for (bool bills : {false, true})
        QTest::newRow(QStringLiteral("%1 version %2%3")
                          .arg(engine == 0 ? "sqlite" : "pg")
                          .arg(ver)
                          .arg(bills ? " bill list" : "")
                          .toUtf8().constData())
            << engine << ver << bills;
}

void TestNavLists::choiceStoredWhereTheVersionSays() {
  QFETCH(int, sysVer);
  QFETCH(bool, billList);
  DOCLIST_OPEN(b);
  // The three places are blanked first, so whatever is found later came from SaveNavIndex. These
  // are updates, not inserts: the rows for 7, 7001 and 2 have to exist already.
  QVERIFY(b.sysExec(QStringLiteral("Update SoftParm Set StrNavIndex='' Where SoftID=7")));
  QVERIFY(b.sysExec(QStringLiteral("Update DBTblList Set StrNavIndex='' Where GridType=7001")));
  QVERIFY(b.sysExec(QStringLiteral("Update OrderList Set StrNavIndex='' Where OrderType=2")));
  // The choice is reduced to its numbers before it is stored: "51, 12,x'--" becomes "51,12", with
  // the blank gone and the last entry dropped.
  QVERIFY(doclist::SaveNavIndex(b.sys(), sysVer, 7, 7001, billList, 2, QStringLiteral("51, 12,x'--")));
  const auto stored = [&](const char* sql) { return b.sys().Scalar(QString::fromLatin1(sql)).toString(); };
  // Version 1 keeps the choice in SoftParm and version 2 in DBTblList, while a bill list also
  // writes OrderList in both. Version 2 with bills thus leaves SoftParm blank and fills the other
  // two. QString compares null and empty as equal, so QString() matches a blanked column.
  QCOMPARE(stored("Select StrNavIndex From SoftParm Where SoftID=7"), sysVer > 1 ? QString() : QStringLiteral("51,12"));
  QCOMPARE(stored("Select StrNavIndex From DBTblList Where GridType=7001"), sysVer > 1 ? QStringLiteral("51,12") : QString());
  QCOMPARE(stored("Select StrNavIndex From OrderList Where OrderType=2"), billList ? QStringLiteral("51,12") : QString());
}

TV_TEST_GUILESS_MAIN(TestNavLists)
#include "tst_navlists.moc"
