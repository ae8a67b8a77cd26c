// Lists of people in one text: a name counts only when it stands whole.

#include <QtTest>

#include "records/NameList.h"
#include "support/TestRegistry.h"

// Keeps two questions about a list apart: NameListHas asks whether the name is an entry, while
// NameListAdmits also accepts the everybody token. Each row gives both answers for one list and
// user, so a change that mixes them up shows at once.
class TestNameList : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void admits_data();
  void admits();
  void split();
};

void TestNameList::admits_data() {
  QTest::addColumn<QString>("list");
  QTest::addColumn<QString>("user");
  QTest::addColumn<bool>("has");
  QTest::addColumn<bool>("admitted");
  QTest::newRow("whole name") << "李四,王五" << "李四" << true << true;
  QTest::newRow("part of a name is no name") << "李四,王五" << "李" << false << false;
  QTest::newRow("blanks around names") << " 李四 , 王五 " << "王五" << true << true;
  QTest::newRow("everybody token") << "[所有人]" << "赵六" << false << true;
  QTest::newRow("token among names") << "李四,[所有人]" << "李" << false << true;
  // The token counts only with its brackets and as a whole entry.
  QTest::newRow("letters of the token are no token") << "所有人员" << "人" << false << false;
  // The gap between two commas is no entry, so an empty user matches nothing.
  QTest::newRow("empty name") << "李四,,王五" << "" << false << false;
  QTest::newRow("empty list") << "" << "李四" << false << false;
}

void TestNameList::admits() {
  QFETCH(QString, list);
  QFETCH(QString, user);
  QFETCH(bool, has);
  QFETCH(bool, admitted);
  QCOMPARE(records::NameListHas(list, user), has);
  QCOMPARE(records::NameListAdmits(list, user), admitted);
}

void TestNameList::split() {
  // Four pieces come from the three commas; the two empty ones are dropped and the others trimmed.
  QCOMPARE(records::SplitNameList(QStringLiteral(" 张三,, 李四 ,")), (QStringList{"张三", "李四"}));
}

TV_TEST_GUILESS_MAIN(TestNameList)
#include "tst_namelist.moc"
