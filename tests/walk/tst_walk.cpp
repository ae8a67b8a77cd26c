// Random roads through the desk, the office and the assets, on both engines:
// from each seed a walk of steps (opening, lines with technicians, deposits,
// every kind of checkout and its credits, merges and splits, refunds and
// gifts, the clock and the board's upkeep, handovers, top-ups, settlements
// made later or again, deletions, the office's bills audited and edited,
// payments generated, the lists' re-codes and batch edits, assets entered
// and approved) through the program's own entry points, now and then taken
// by the look-only clerk or by the cashier whose rights the manager draws.
// After every step the books are checked, a refused OK is shown to have
// written nothing, the step to have written only what the rights it held
// own (nothing when its user lacked the right that starts it), and an
// approved record to have changed only through an approval. A break prints
// the seed, the steps, the break with its rows and the shortest sequence
// that still breaks.
//
// TV_WALK_SEEDS ("7" or "1-50") and TV_WALK_STEPS (a count) choose other
// walks; TV_WALK_SEQUENCE replays a printed sequence; TV_WALK_SHRINK caps
// the replays of the shrinker (0: none); TV_WALK_ENGINE (sqlite, pg) walks
// one engine; TV_WALK_LOG prints every walk's steps (the sequence that
// replays it, and what each step did).

#include <QtTest>

#include <cstdio>

#include "bills/helpers/BillsTestDb.h"
#include "core/db/DbTool.h"
#include "support/PgCluster.h"
#include "support/ShippedDb.h"
#include "support/TestDatabases.h"
#include "support/TestRegistry.h"
#include "walk/helpers/WalkApproved.h"
#include "walk/helpers/WalkRights.h"
#include "walk/helpers/WalkRun.h"
#include "walk/helpers/WalkSteps.h"

Q_DECLARE_METATYPE(walktest::Need)

namespace {

// The suite's walks: a few seeds of 150 steps each engine.
const QList<quint64> kSuiteSeeds{1, 2, 3, 4};
constexpr int kSuiteSteps = 150;
constexpr int kSuiteShrinkRuns = 150;

QList<quint64> walkSeeds() { return walktest::SeedsOf(qEnvironmentVariable("TV_WALK_SEEDS"), kSuiteSeeds); }

int envNumber(const char* name, int fallback) {
  bool ok = false;
  const int n = qEnvironmentVariableIntValue(name, &ok);
  return ok ? n : fallback;
}

// Takes the walk; on a break prints it with its shortest sequence and fails.
void walkAndReport(int engine, quint64 seed, const std::vector<walktest::WalkStep>& steps) {
  const walktest::WalkResult result = walktest::RunWalk(engine, steps);
  QVERIFY2(result.error.isEmpty(), qPrintable(result.error));
  if (qEnvironmentVariableIsSet("TV_WALK_LOG"))
    std::fprintf(stderr, "%s\n%s\n", qPrintable(walktest::StepsText(steps)), qPrintable(result.log.join(QLatin1Char('\n'))));
  if (!result.broken) {
    qInfo().noquote() << QStringLiteral("seed %1: %2 steps, %3 written, %4 refused, %5 ended before OK; "
                                        "the look-only clerk took %6, refused %7 for want of a right; "
                                        "the cashier with some rights took %8, refused %9")
                             .arg(seed)
                             .arg(steps.size())
                             .arg(result.written)
                             .arg(result.refused)
                             .arg(result.ended)
                             .arg(result.clerk)
                             .arg(result.denied)
                             .arg(result.cashier)
                             .arg(result.cashierDenied);
    return;
  }
  const std::vector<walktest::WalkStep> shortest =
      walktest::ShrinkWalk(engine, steps, result.broken->kind, envNumber("TV_WALK_SHRINK", kSuiteShrinkRuns));
  const walktest::WalkResult again = walktest::RunWalk(engine, shortest);
  const QString report = walktest::WalkReport(engine, seed, steps, result, shortest, again);
  std::fprintf(stderr, "%s\n", qPrintable(report));
  QFAIL(qPrintable(QStringLiteral("seed %1 broke the books (%2) after step %3; shortest: %4")
                       .arg(seed)
                       .arg(result.broken->kind)
                       .arg(result.broken->step + 1)
                       .arg(walktest::StepsText(shortest))));
}

}  // namespace

class TestWalk : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void seededWalksKeepTheBooks_data();
  void seededWalksKeepTheBooks();
  void sameSeedTakesTheSameSteps();
  void printedSequenceReplays_data() { testsupport::AddEngineRows(); }
  void printedSequenceReplays();
  void cashierKeepsToHisRights_data();
  void cashierKeepsToHisRights();
  void stepWritesOnlyWhatItsRightsOwn_data();
  void stepWritesOnlyWhatItsRightsOwn();
  void approvedBillChangesOnlyThroughItsApproval_data();
  void approvedBillChangesOnlyThroughItsApproval();
};

void TestWalk::seededWalksKeepTheBooks_data() {
  QTest::addColumn<int>("engine");
  QTest::addColumn<quint64>("seed");
  // TV_WALK_ENGINE=sqlite or pg walks one engine only.
  const QString only = qEnvironmentVariable("TV_WALK_ENGINE");
  for (int engine : {0, 1})
    if (only.isEmpty() || only == testsupport::EngineName(engine))
      for (quint64 seed : walkSeeds())
      QTest::newRow(qPrintable(QStringLiteral("%1 seed %2").arg(testsupport::EngineName(engine)).arg(seed)))
          << engine << seed;
}

void TestWalk::seededWalksKeepTheBooks() {
  QFETCH(int, engine);
  QFETCH(quint64, seed);
  if (engine == 1) TV_REQUIRE_PG();
  const auto steps = walktest::MakeSteps(seed, envNumber("TV_WALK_STEPS", kSuiteSteps), walktest::WalkPlan::Default());
  walkAndReport(engine, seed, steps);
}

// A seed is its walk: the steps, and what they do on a fresh set.
void TestWalk::sameSeedTakesTheSameSteps() {
  const walktest::WalkPlan plan = walktest::WalkPlan::Default();
  const auto a = walktest::MakeSteps(42, 60, plan);
  const auto b = walktest::MakeSteps(42, 60, plan);
  QCOMPARE(walktest::StepsText(a), walktest::StepsText(b));
  QVERIFY(walktest::StepsText(a) != walktest::StepsText(walktest::MakeSteps(43, 60, plan)));
  QCOMPARE(walktest::StepsText(walktest::StepsFromText(walktest::StepsText(a))), walktest::StepsText(a));
  for (const walktest::WalkStep& s : a) QVERIFY2(plan.takes(s.op), qPrintable(walktest::OpName(s.op)));
  const walktest::WalkResult first = walktest::RunWalk(0, a);
  const walktest::WalkResult second = walktest::RunWalk(0, a);
  QVERIFY2(first.error.isEmpty(), qPrintable(first.error));
  QCOMPARE(first.log, second.log);
  QVERIFY(first.written > 0);
}

// TV_WALK_SEQUENCE replays a printed sequence (by default a short one).
void TestWalk::printedSequenceReplays() {
  QFETCH(int, engine);
  if (engine == 1) TV_REQUIRE_PG();
  QString text = qEnvironmentVariable("TV_WALK_SEQUENCE");
  if (text.isEmpty()) text = QStringLiteral("Open#11, AddLines#12, Deposit#13, ClockOn#14, Checkout#15");
  walkAndReport(engine, 0, walktest::StepsFromText(text));
}

void TestWalk::cashierKeepsToHisRights_data() {
  QTest::addColumn<int>("engine");
  QTest::addColumn<QString>("sequence");
  QTest::addColumn<int>("written");
  QTest::addColumn<int>("denied");
  for (int engine : {0, 1}) {
    const QByteArray e = engine ? "pg " : "sqlite ";
    // The manager left him without 拆分账单: the board refuses him.
    QTest::newRow(e + "denied a desk command") << engine << QStringLiteral("Rights#3800048296, Split#291420973") << 1 << 1;
    // He may add to the member list: his top-up is written.
    QTest::newRow(e + "holds the member list's top-up") << engine << QStringLiteral("Rights#853323747, TopUp#1826378212")
                                                        << 2 << 0;
  }
}

// The cashier with some rights takes a step: refused where he lacks the
// right that starts it, written where he holds it, and the walk holds
// both to what the step may write.
void TestWalk::cashierKeepsToHisRights() {
  QFETCH(int, engine);
  QFETCH(QString, sequence);
  QFETCH(int, written);
  QFETCH(int, denied);
  if (engine == 1) TV_REQUIRE_PG();
  const walktest::WalkResult result = walktest::RunWalk(engine, walktest::StepsFromText(sequence));
  QVERIFY2(result.error.isEmpty(), qPrintable(result.error));
  QVERIFY2(!result.broken, qPrintable(result.log.join(u'\n') + u'\n' + (result.broken ? result.broken->what : QString())));
  QCOMPARE(result.cashier, 1);
  QCOMPARE(result.cashierDenied, denied);
  QCOMPARE(result.written, written);
}

void TestWalk::stepWritesOnlyWhatItsRightsOwn_data() {
  using walktest::Need;
  QTest::addColumn<QStringList>("changed");
  QTest::addColumn<QList<walktest::Need>>("needs");
  QTest::addColumn<QStringList>("unowned");
  const QStringList settled{QStringLiteral("Hotel_SFB 0 -> 1 rows")};
  QTest::newRow("增加消费 settles") << settled << QList<Need>{Need{1164, 2}} << settled;
  QTest::newRow("宾客结账 settles") << settled << QList<Need>{Need{1166, 2}} << QStringList();
  // 增加消费 going on to 结账, which the user may not take.
  Need checkout{1166, 2};
  checkout.held = false;
  checkout.start = false;
  QTest::newRow("its follow-on denied") << settled << QList<Need>{Need{1164, 2}, checkout} << settled;
  // A deletion a manager allowed owns what his right owns.
  Need deletion{1162, 4, true};
  deletion.held = false;
  QTest::newRow("a deletion allowed") << QStringList{QStringLiteral("Hotel_XFMX 3 -> 1 rows")} << QList<Need>{deletion}
                                      << QStringList();
}

// What a step wrote against the rights it held (the walk's rule).
void TestWalk::stepWritesOnlyWhatItsRightsOwn() {
  QFETCH(QStringList, changed);
  QFETCH(QList<walktest::Need>, needs);
  QFETCH(QStringList, unowned);
  QCOMPARE(walktest::UnownedWrites(changed, needs), unowned);
}

void TestWalk::approvedBillChangesOnlyThroughItsApproval_data() {
  QTest::addColumn<int>("engine");
  QTest::addColumn<QString>("change");
  QTest::addColumn<bool>("seen");
  for (int engine : {0, 1}) {
    const QByteArray e = engine ? "pg " : "sqlite ";
    QTest::newRow(e + "a line's quantity") << engine << QStringLiteral("Update JXC_IOCKCJB Set Amount=Amount+1 Where BillCode=?") << true;
    QTest::newRow(e + "its total") << engine << QStringLiteral("Update JXC_IOCK Set TotalPrice=TotalPrice+1 Where Code=?") << true;
    QTest::newRow(e + "its audit taken back") << engine << QStringLiteral("Update JXC_IOCK Set CheckFlag=0 Where Code=?") << true;
    QTest::newRow(e + "a line added") << engine
                                      << QStringLiteral("Insert Into JXC_IOCKCJB (ID, BillCode, CLCode, Amount) Values (9999, ?, '0510', 1)")
                                      << true;
    // What other roads move on it, and leave what was approved alone.
    QTest::newRow(e + "its vendor re-coded") << engine << QStringLiteral("Update JXC_IOCK Set CustomerCode='X01' Where Code=?") << false;
    QTest::newRow(e + "a payment settling it") << engine << QStringLiteral("Update JXC_IOCK Set YSFMoney=10 Where Code=?") << false;
    QTest::newRow(e + "another bill") << engine << QStringLiteral("Update JXC_IOCK Set TotalPrice=1 Where Code<>?") << false;
  }
}

// The digest of approved records the walk compares around every step but
// an approval: a purchase receipt entered and audited in its window, then
// its rows changed as another road would change them.
void TestWalk::approvedBillChangesOnlyThroughItsApproval() {
  QFETCH(int, engine);
  QFETCH(QString, change);
  QFETCH(bool, seen);
  if (engine == 1) TV_REQUIRE_PG();
  walktest::WalkSet set;
  QString error;
  QVERIFY2(set.open(engine, &error), qPrintable(error));
  set.prompter().setYesChance(100);
  set.desk().setClerkSteps(false);
  core::DbTool& db = set.books().db();
  // Two bills, the first audited.
  for (const walktest::WalkStep& step : walktest::StepsFromText(QStringLiteral("Purchase#2551953883, Purchase#2363371323"))) {
    QString text;
    std::optional<walktest::Pending> bill = set.desk().prepare(step, text);
    QVERIFY2(bill && bill->ok(), qPrintable(text + set.prompter().lastMessage()));
  }
  const walktest::ApprovedDigest approvals(db);
  const walktest::ApprovedDigest::Rows none = approvals.take();
  QString text;
  std::optional<walktest::Pending> audit = set.desk().prepare({walktest::WalkOp::AuditBill, 1}, text);
  QVERIFY2(audit && audit->ok(), qPrintable(text + set.prompter().lastMessage()));
  const walktest::ApprovedDigest::Rows audited = approvals.take();
  QVERIFY(!walktest::ApprovedDigest::differences(none, audited).isEmpty());
  const QString code = db.Scalar(QStringLiteral("Select Code From JXC_IOCK Where CheckFlag=1")).toString();
  QVERIFY(!code.isEmpty());

  QVERIFY2(db.Execute(change, {code}), qPrintable(db.LastError()));
  const QStringList moved = walktest::ApprovedDigest::differences(audited, approvals.take());
  QVERIFY2(moved.isEmpty() != seen, qPrintable(moved.join(u'\n')));
}

TV_TEST_GUILESS_MAIN(TestWalk)
#include "tst_walk.moc"
