// Random roads through the desk and the office, on both engines: from each
// seed a walk of steps (opening, lines with technicians, deposits, every
// kind of checkout, merges and splits, refunds and gifts, the clock and the
// board's upkeep, handovers, top-ups, settlements made later or again,
// deletions) through the program's own entry points, the books checked
// after every step and a refused OK shown to write nothing. A break prints
// the seed, the steps, the broken identity with its rows and the shortest
// sequence that still breaks.
//
// TV_WALK_SEEDS ("7" or "1-50") and TV_WALK_STEPS (a count) choose other
// walks; TV_WALK_SEQUENCE replays a printed sequence; TV_WALK_SHRINK caps
// the replays of the shrinker (0: none); TV_WALK_ENGINE (sqlite, pg) walks
// one engine; TV_WALK_LOG prints every walk's steps.

#include <QtTest>

#include <cstdio>

#include "support/PgCluster.h"
#include "support/ShippedDb.h"
#include "support/TestDatabases.h"
#include "support/TestRegistry.h"
#include "walk/helpers/WalkRun.h"
#include "walk/helpers/WalkSteps.h"

namespace {

// The suite's walks: a few seeds of 150 steps each engine.
const QList<quint64> kSuiteSeeds{1, 2, 3, 4};
constexpr int kSuiteSteps = 150;
constexpr int kSuiteShrinkRuns = 150;

QList<quint64> walkSeeds() {
  const QString asked = qEnvironmentVariable("TV_WALK_SEEDS").trimmed();
  if (asked.isEmpty()) return kSuiteSeeds;
  QList<quint64> seeds;
  for (const QString& part : asked.split(u',', Qt::SkipEmptyParts)) {
    const QStringList range = part.split(u'-');
    const quint64 from = range.value(0).toULongLong();
    const quint64 to = range.size() > 1 ? range.value(1).toULongLong() : from;
    for (quint64 s = from; s <= to; ++s) seeds << s;
  }
  return seeds;
}

int envNumber(const char* name, int fallback) {
  bool ok = false;
  const int n = qEnvironmentVariableIntValue(name, &ok);
  return ok ? n : fallback;
}

// Takes the walk; on a break prints it with its shortest sequence and fails.
void walkAndReport(int engine, quint64 seed, const std::vector<walktest::WalkStep>& steps) {
  const walktest::WalkResult result = walktest::RunWalk(engine, steps);
  QVERIFY2(result.error.isEmpty(), qPrintable(result.error));
  if (qEnvironmentVariableIsSet("TV_WALK_LOG")) std::fprintf(stderr, "%s\n", qPrintable(result.log.join(QLatin1Char('\n'))));
  if (!result.broken) {
    qInfo().noquote() << QStringLiteral("seed %1: %2 steps, %3 written, %4 refused, %5 ended before OK; "
                                        "the look-only clerk took %6, refused %7 for want of a right")
                             .arg(seed)
                             .arg(steps.size())
                             .arg(result.written)
                             .arg(result.refused)
                             .arg(result.ended)
                             .arg(result.clerk)
                             .arg(result.denied);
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

TV_TEST_GUILESS_MAIN(TestWalk)
#include "tst_walk.moc"
