// Review opinions of a stored bill on both engines: added with a number the
// grid shows and the stored row carries, changed only by their reviewer,
// nothing written when refused or cancelled.

#include <QtTest>

#include "billwindow/ReviewOpinions.h"
#include "bills/helpers/BillsTestDb.h"
#include "core/db/Recordset.h"
#include "goods/LineTable.h"
#include "support/ScriptedPrompter.h"
#include "support/ShippedDb.h"
#include "support/TestDatabases.h"
#include "support/TestRegistry.h"

namespace {

// Gives each test a fresh grid that holds just its fixed heading row, so Rows() starts at 1 and
// the first opinion lands in row 1. The names passed here are the keys that the tests later look
// up through ColIndex.
std::unique_ptr<goods::LineTable> OpinionGrid() {
  return std::make_unique<goods::LineTable>(QStringList{"ID", "AuthMan", "AuthDate", "AuthCont"});
}

// Counts the whole table, not one bill's rows, so an opinion written under a wrong bill code would
// show too. A failed query or an empty result gives -1, which can't be mistaken for the 0 that the
// refusal test expects.
int OpinionRows(billstest::Books& b) {
  auto rs = b.db().OpenRecordset(QStringLiteral("Select Count(*) As N From JXC_OrderAuth"));
  return rs && !rs->Eof() ? rs->Text(QStringLiteral("N")).toInt() : -1;
}

// Builds a context in which nothing stands in the way: the bill is stored and no operation is
// denied. Tests then spoil one condition at a time. An answer of std::nullopt plays a cancelled
// box. The context keeps a pointer to the database of b, so b must outlive it. The clock is fixed
// so that stored and shown dates can be compared exactly.
billwindow::OpinionContext Reviewer(billstest::Books& b, const QString& user, std::optional<QString> answer) {
  billwindow::OpinionContext c;
  c.db = &b.db();
  c.billCode = QStringLiteral("CG9");
  c.billStored = true;
  c.userName = user;
  c.now = QDateTime(QDate(2026, 2, 1), QTime(10, 0));
  c.denied = [](int) { return false; };
  c.ask = [answer] { return answer; };
  return c;
}

}  // namespace

class TestReviewOpinions : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void addedOpinionCarriesTheShownNumber_data() { testsupport::AddEngineRows(); }
  void addedOpinionCarriesTheShownNumber();
  void refusalsWriteNothing_data();
  void refusalsWriteNothing();
  void onlyTheReviewerChangesHisOpinion_data() { testsupport::AddEngineRows(); }
  void onlyTheReviewerChangesHisOpinion();
};

void TestReviewOpinions::addedOpinionCarriesTheShownNumber() {
  BILLS_OPEN(b);
  testsupport::ScriptedPrompter prompter;
  auto grid = OpinionGrid();
  // The quotes, the semicolon and the comment dashes would break the statement if the text were
  // pasted into the SQL. The Chinese characters check that the text also survives the trip through
  // each engine.
  const QString text = QStringLiteral("O'Brien: 价格偏高'); Drop Table JXC_OrderAuth; --");
  QVERIFY(billwindow::AddOpinion(*grid, Reviewer(b, QStringLiteral("O'Brien"), text)));
  QVERIFY(billwindow::AddOpinion(*grid, Reviewer(b, QStringLiteral("张三"), QStringLiteral("同意"))));
  // One heading row plus the two opinions.
  QCOMPARE(grid->Rows(), 3);
  // Read back from the table, so the comparisons below test what was stored and not only what the
  // grid was given.
  auto stored = billwindow::LoadOpinions(b.db(), QStringLiteral("CG9"));
  QVERIFY(stored);
  QCOMPARE(stored->size(), 2);
  QCOMPARE(stored->at(0).text, text);
  QCOMPARE(stored->at(0).authMan, QStringLiteral("O'Brien"));
  QVERIFY(stored->at(0).id != stored->at(1).id);
  // The stored list counts from 0 and the grid's opinions from 1, hence i + 1. Equal IDs show that
  // the number in the grid is the one the row was stored under; ChangeOpinion is later given just
  // a grid row.
  for (int i = 0; i < 2; ++i) {
    QCOMPARE(grid->TextMatrix(i + 1, grid->ColIndex("ID")).toLongLong(), stored->at(i).id);
    QCOMPARE(grid->TextMatrix(i + 1, grid->ColIndex("AuthCont")), stored->at(i).text);
  }
  // Shown again from the table: the same rows.
  auto again = OpinionGrid();
  billwindow::ShowOpinions(*again, *stored);
  QCOMPARE(again->TextMatrix(2, again->ColIndex("AuthMan")), QStringLiteral("张三"));
  QCOMPARE(again->TextMatrix(1, again->ColIndex("AuthDate")), QStringLiteral("2026-02-01 10:00:00"));
}

void TestReviewOpinions::refusalsWriteNothing_data() {
  QTest::addColumn<int>("engine");
  QTest::addColumn<QString>("what");
  QTest::addColumn<QString>("message");
  // Three refusals for each of the two engines make six rows. An empty message means that the
  // refusal must stay silent.
  for (int e : {0, 1}) {
    const QString n = testsupport::EngineName(e) + QLatin1Char('-');
    QTest::newRow(qPrintable(n + "cancelled")) << e << "cancel" << "";
    QTest::newRow(qPrintable(n + "not stored")) << e << "unsaved" << "还未选择单据，不能评审！";
    QTest::newRow(qPrintable(n + "denied")) << e << "denied" << "";
  }
}

void TestReviewOpinions::refusalsWriteNothing() {
  BILLS_OPEN(b);
  QFETCH(QString, what);
  QFETCH(QString, message);
  testsupport::ScriptedPrompter prompter;
  auto grid = OpinionGrid();
  bool asked = false;
  auto ctx = Reviewer(b, QStringLiteral("张三"), QStringLiteral("同意"));
  // Replaces the canned answer with one that notes whether the box was opened. It answers even in
  // the cases that should never get this far, so a missing check would write a row and fail the
  // test.
  ctx.ask = [&]() -> std::optional<QString> {
    asked = true;
    return what == "cancel" ? std::nullopt : std::optional<QString>(QStringLiteral("同意"));
  };
  if (what == "unsaved") ctx.billStored = false;
  // Denies operation 5 alone, so the row passes only if AddOpinion asks for exactly that
  // permission.
  if (what == "denied") ctx.denied = [](int oper) { return oper == 5; };
  QVERIFY(!billwindow::AddOpinion(*grid, ctx));
  // Only the cancelled case gets as far as the box; an unsaved bill and a denied user are turned
  // away before it.
  QCOMPARE(asked, what == "cancel");
  QCOMPARE(prompter.lastMessage(), message);
  QCOMPARE(grid->Rows(), 1);
  QCOMPARE(OpinionRows(b), 0);
}

void TestReviewOpinions::onlyTheReviewerChangesHisOpinion() {
  BILLS_OPEN(b);
  testsupport::ScriptedPrompter prompter;
  auto grid = OpinionGrid();
  QVERIFY(billwindow::AddOpinion(*grid, Reviewer(b, QStringLiteral("张三"), QStringLiteral("同意"))));
  QVERIFY(billwindow::AddOpinion(*grid, Reviewer(b, QStringLiteral("李四"), QStringLiteral("再议"))));
  // Another reviewer's row: refused before anything is asked.
  auto other = Reviewer(b, QStringLiteral("李四"), QStringLiteral("改了"));
  // Row 1 was written by 张三, so 李四 is refused although he has an answer ready.
  QVERIFY(!billwindow::ChangeOpinion(*grid, 1, other));
  QCOMPARE(prompter.lastMessage(), QStringLiteral("系统评审只能修改自己的评审意见，不能修改其他人评审意见！"));
  // A grid row edited to name him does not reach the stored row.
  grid->setTextMatrix(1, grid->ColIndex("AuthMan"), QStringLiteral("李四"));
  QVERIFY(!billwindow::ChangeOpinion(*grid, 1, other));
  grid->setTextMatrix(1, grid->ColIndex("AuthMan"), QStringLiteral("张三"));
  // An approval step shown below them (no number) is no opinion: nothing is
  // asked (the box used to open, and its answer went nowhere).
  const int step = grid->Rows();
  grid->setRows(step + 1);
  grid->setTextMatrix(step, grid->ColIndex("AuthMan"), QStringLiteral("李四"));
  bool asked = false;
  auto stepEdit = Reviewer(b, QStringLiteral("李四"), QStringLiteral("改了"));
  stepEdit.ask = [&]() -> std::optional<QString> {
    asked = true;
    return QStringLiteral("改了");
  };
  QVERIFY(!billwindow::ChangeOpinion(*grid, step, stepEdit));
  QVERIFY(!asked);
  // Drops the step row again, leaving the opinions of 张三 in row 1 and 李四 in row 2 for the calls
  // below.
  grid->setRows(step);
  // The fixed row and a cancelled box change nothing.
  prompter.clear();
  QVERIFY(!billwindow::ChangeOpinion(*grid, 0, other));
  QVERIFY(!billwindow::ChangeOpinion(*grid, 2, Reviewer(b, QStringLiteral("李四"), std::nullopt)));
  // The prompter was cleared just before, so an empty list proves that neither call showed a
  // message.
  QVERIFY(prompter.messageTexts().isEmpty());
  auto own = Reviewer(b, QStringLiteral("李四"), QStringLiteral("同意了"));
  // A clock later than the one used for adding: the stored date must move from 1 February 10:00 to
  // 2 February 8:00, so a change stamps the opinion anew.
  own.now = QDateTime(QDate(2026, 2, 2), QTime(8, 0));
  QVERIFY(billwindow::ChangeOpinion(*grid, 2, own));
  auto stored = billwindow::LoadOpinions(b.db(), QStringLiteral("CG9"));
  QVERIFY(stored);
  QCOMPARE(stored->at(0).text, QStringLiteral("同意"));
  QCOMPARE(stored->at(1).text, QStringLiteral("同意了"));
  QCOMPARE(stored->at(1).authDate, own.now);
  QCOMPARE(grid->TextMatrix(2, grid->ColIndex("AuthCont")), QStringLiteral("同意了"));
}

TV_TEST_GUILESS_MAIN(TestReviewOpinions)
#include "tst_reviewopinions.moc"
