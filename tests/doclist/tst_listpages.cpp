// Pages of a loaded list: counted once, the caption, the refused moves at
// either end, the minimum page size, the layout's order with ties by ID,
// newest first, and a failed load that is not taken for an empty list.

#include <QtTest>

#include "core/db/Recordset.h"
#include "doclist/ListConfig.h"
#include "doclist/ListPages.h"
#include "doclist/ListQuery.h"
#include "doclist/helpers/DocListDb.h"
#include "support/TestDatabases.h"
#include "support/TestRegistry.h"

using doclist::ListPages;

namespace {

// The common starting point of these tests: a list read from v_member and grouped by GroupID. Two
// tests change their copy: newestFirst clears the view name to get the join,
// failedLoadIsNoEmptyList puts in a name that does not exist.
doclist::ListConfig Members() {
  doclist::ListConfig c;
  c.tableName = QStringLiteral("Member");
  c.viewName = QStringLiteral("v_member");
  c.tableGroup = QStringLiteral("Mem_Group");
  c.parentKey = QStringLiteral("GroupID");
  c.tgField = QStringLiteral("GroupID");
  return c;
}

// Rewinds first, so a page can be read whatever row it stands on. A null page, as a refused move
// returns, gives an empty list; calling first() on that would assert, so the tests do so only
// where rows are expected.
QList<qint64> PageIds(const core::RecordsetPtr& rs) {
  QList<qint64> ids;
  if (!rs) return ids;
  for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext()) ids << rs->Int(QStringLiteral("ID"));
  return ids;
}

}  // namespace

// Qt Test pairs a slot with the one of the same name ending in _data and runs it once per row. The
// tests that open a database take their rows from AddEngineRows; the page size test needs no
// database and brings its own.
class TestListPages : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void pageMovesAndCaption_data() { testsupport::AddEngineRows(); }
  void pageMovesAndCaption();
  void pageSizeMinimum_data();
  void pageSizeMinimum();
  void layoutOrderTiesById_data() { testsupport::AddEngineRows(); }
  void layoutOrderTiesById();
  void newestFirst_data() { testsupport::AddEngineRows(); }
  void newestFirst();
  void failedLoadIsNoEmptyList_data() { testsupport::AddEngineRows(); }
  void failedLoadIsNoEmptyList();
};

void TestListPages::pageMovesAndCaption() {
  DOCLIST_OPEN(b);
  // 250 members at 60 a page make four full pages and one of 10, hence the 5 pages in the caption.
  QVERIFY2(b.addMembers(250, 5), qPrintable(b.error()));
  ListPages pages;
  const doclist::LoadStatement st = doclist::BuildLoadStatement(Members(), {}, {}, 0, {});
  QVERIFY(pages.Load(b.db(), st, 60));
  QCOMPARE(pages.Caption(), QStringLiteral("当前页[1]共[5]页：共[250]条记录"));
  QCOMPARE(PageIds(pages.CurrentPage()).size(), 60);

  // A refused move has three effects to keep together: a message, a null page and an unchanged
  // page number. The caller can tell by the null page that there is nothing new to show.
  ListPages::Moved m = pages.MoveTo(ListPages::Move::Pre);
  QCOMPARE(m.message, QStringLiteral("已经是最前页了"));
  QVERIFY(!m.page);
  QCOMPARE(pages.CurPage(), 1);

  m = pages.MoveTo(ListPages::Move::Next);
  QVERIFY(m.message.isEmpty());
  QCOMPARE(PageIds(m.page).first(), 61);
  m = pages.MoveTo(ListPages::Move::Last);
  QCOMPARE(pages.CurPage(), 5);
  // The four pages before hold 4 * 60 = 240 rows, so the last one starts at 241 and is short.
  QCOMPARE(PageIds(m.page), (QList<qint64>{241, 242, 243, 244, 245, 246, 247, 248, 249, 250}));
  QCOMPARE(pages.Caption(), QStringLiteral("当前页[5]共[5]页：共[250]条记录"));

  m = pages.MoveTo(ListPages::Move::Next);
  QCOMPARE(m.message, QStringLiteral("已经是最末页了"));
  QCOMPARE(pages.CurPage(), 5);

  // The refused move left page 5 current, so one step back is page 4, which starts at 3 * 60 + 1 =
  // 181.
  m = pages.MoveTo(ListPages::Move::Pre);
  QCOMPARE(PageIds(m.page).first(), 181);
  m = pages.MoveTo(ListPages::Move::First);
  QCOMPARE(PageIds(m.page).first(), 1);
  m = pages.MoveTo(ListPages::Move::Refresh);
  QCOMPARE(PageIds(m.page).size(), 60);

  // A group's list is counted afresh by the next load.
  const doclist::LoadStatement group = doclist::BuildLoadStatement(Members(), {}, {2}, 0, {});
  // The same object is loaded again on purpose: count and page number must come from the new
  // statement. 250 members over 5 groups leave 50, which fit on one page.
  QVERIFY(pages.Load(b.db(), group, 60));
  QCOMPARE(pages.Caption(), QStringLiteral("当前页[1]共[1]页：共[50]条记录"));
}

void TestListPages::pageSizeMinimum_data() {
  QTest::addColumn<QString>("typed");
  QTest::addColumn<int>("size");
  QTest::newRow("default") << "600" << 600;
  // Zero, small, negative and unreadable entries all end at the minimum of 10; "ten" checks the
  // border value itself.
  QTest::newRow("zero") << "0" << 10;
  QTest::newRow("five") << "5" << 10;
  QTest::newRow("text") << "abc" << 10;
  QTest::newRow("negative") << "-20" << 10;
  QTest::newRow("ten") << "10" << 10;
}

void TestListPages::pageSizeMinimum() {
  QFETCH(QString, typed);
  QTEST(doclist::PageSizeOf(typed), "size");
}

void TestListPages::layoutOrderTiesById() {
  DOCLIST_OPEN(b);
  // Names in reverse of the ids, and a run of equal names (card numbers
  // stay one a member).
  for (int i = 1; i <= 25; ++i) {
    // Member 1 becomes C99 and member 20 becomes C80, while 21 to 25 are all A. The numbers keep
    // two digits, so text order equals number order.
    const QString name = i > 20 ? QStringLiteral("A") : QStringLiteral("C%1").arg(100 - i);
    QVERIFY2(b.insert(QStringLiteral("Member"), {{"ID", i}, {"Code", QStringLiteral("M%1").arg(i)}, {"Name", name}}),
             qPrintable(b.error()));
  }
  doclist::LoadStatement st = doclist::BuildLoadStatement(Members(), {}, {}, 0, {});
  // Only Name is given as the order. That 21 to 25 still come out ascending shows the tie being
  // settled by ID.
  st.pageOrder = QStringLiteral("Name Asc");
  ListPages pages;
  QVERIFY(pages.Load(b.db(), st, 10));
  QCOMPARE(PageIds(pages.CurrentPage()), (QList<qint64>{21, 22, 23, 24, 25, 20, 19, 18, 17, 16}));
  QCOMPARE(PageIds(pages.MoveTo(ListPages::Move::Next).page), (QList<qint64>{15, 14, 13, 12, 11, 10, 9, 8, 7, 6}));
  QCOMPARE(PageIds(pages.MoveTo(ListPages::Move::Last).page), (QList<qint64>{5, 4, 3, 2, 1}));
}

void TestListPages::newestFirst() {
  DOCLIST_OPEN(b);
  QVERIFY2(b.addMembers(120, 4), qPrintable(b.error()));
  ListPages pages;
  // Without a join the newest 50 rows only, newest first.
  QVERIFY(pages.Load(b.db(), doclist::BuildLoadStatement(Members(), {}, {}, 50, {}), 20));
  // The limit applies to the whole list, not to a page: the newest 50 of 120 are 120 down to 71,
  // shown as pages of 20, 20 and 10.
  QCOMPARE(pages.RecordCount(), 50);
  QCOMPARE(PageIds(pages.CurrentPage()).first(), 120);
  QCOMPARE(PageIds(pages.MoveTo(ListPages::Move::Next).page).first(), 100);
  QCOMPARE(PageIds(pages.MoveTo(ListPages::Move::Last).page), (QList<qint64>{80, 79, 78, 77, 76, 75, 74, 73, 72, 71}));
  // A join takes every row, newest first.
  doclist::ListConfig joined = Members();
  // With no view but a group table the list is read through the join. The 50 passed below then
  // only turns the order round.
  joined.viewName.clear();
  QVERIFY(pages.Load(b.db(), doclist::BuildLoadStatement(joined, {}, {}, 50, {}), 20));
  QCOMPARE(pages.RecordCount(), 120);
  QCOMPARE(PageIds(pages.CurrentPage()).first(), 120);
  QCOMPARE(PageIds(pages.MoveTo(ListPages::Move::Next).page).first(), 100);
}

void TestListPages::failedLoadIsNoEmptyList() {
  DOCLIST_OPEN(b);
  doclist::ListConfig c = Members();
  c.viewName = QStringLiteral("v_no_such_view");
  ListPages pages;
  QVERIFY(!pages.Load(b.db(), doclist::BuildLoadStatement(c, {}, {}, 0, {}), 60));
  // A failed load must stay distinguishable from an empty list, so the flag and the error text are
  // both checked.
  QVERIFY(!pages.Loaded());
  QVERIFY(!pages.LastError().isEmpty());
  // A list that loads but holds nothing is a success.
  QVERIFY(pages.Load(b.db(), doclist::BuildLoadStatement(Members(), {}, {}, 0, {}), 60));
  QCOMPARE(pages.RecordCount(), 0);
  // An empty list stands on page 1 of 0. Next is refused there with the same message as on a last
  // page.
  QCOMPARE(pages.Caption(), QStringLiteral("当前页[1]共[0]页：共[0]条记录"));
  QCOMPARE(pages.MoveTo(ListPages::Move::Next).message, QStringLiteral("已经是最末页了"));
}

TV_TEST_GUILESS_MAIN(TestListPages)
#include "tst_listpages.moc"
