// Two desks on one PostgreSQL account set, each on its own connection and
// with its own cashier, walking at once: every round each desk prepares its
// step (the window opened and filled in on what it reads then), the two
// press OK together on two threads (bill windows), or one after the other,
// the first desk first in odd rounds and the second in even ones (the
// office's lists and bills, the clock), and the server decides who wins
// where they meet. The desks take every operation the one-desk walk takes
// (re-codes, card changes and batch edits among them), the look-only
// clerk's aside: one login per program. After each round the books are
// checked. The suite walks a few seeds; TV_WALK_SEEDS ("11" or "11-40")
// chooses others, TV_WALK_ROUNDS the rounds (scripts/soak.sh walks a range).

#include <QtTest>

#include <cstdio>
#include <latch>
#include <thread>

#include "bills/helpers/BillsTestDb.h"
#include "core/db/DbTool.h"
#include "goods/GoodsContext.h"
#include "params/AccountSession.h"
#include "support/PgCluster.h"
#include "support/TestRegistry.h"
#include "walk/helpers/WalkDesk.h"
#include "walk/helpers/WalkRun.h"
#include "walk/helpers/WalkSteps.h"

namespace {

constexpr int kDeskRounds = 120;
// The suite's seeds of the first desk (the second walks seed + 1000).
const QList<quint64> kDeskSeeds{11, 12, 13};

QList<quint64> deskSeeds() { return walktest::SeedsOf(qEnvironmentVariable("TV_WALK_SEEDS"), kDeskSeeds); }

// OK on a desk's thread, in its own session (as its own program would).
bool pressOk(walktest::Pending& p, params::AccountSession& session) {
  const goods::SessionScope scope(session);
  return p.ok();
}

}  // namespace

class TestWalkDesks : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void twoDesksWalkOneSet_data();
  void twoDesksWalkOneSet();
};

void TestWalkDesks::twoDesksWalkOneSet_data() {
  QTest::addColumn<quint64>("seed");
  for (quint64 seed : deskSeeds()) QTest::newRow(qPrintable(QStringLiteral("seed %1").arg(seed))) << seed;
}

void TestWalkDesks::twoDesksWalkOneSet() {
  QFETCH(quint64, seed);
  TV_REQUIRE_PG();
  bool ok = false;
  const int rounds = qEnvironmentVariableIntValue("TV_WALK_ROUNDS", &ok);
  walktest::WalkSet set;
  QString error;
  QVERIFY2(set.open(1, &error), qPrintable(error));
  billstest::Books& b = set.books();
  // The second desk: its own connection to the same database, its own cashier.
  const auto otherConnection = std::make_shared<core::DbTool>();
  core::DbTool& otherDb = *otherConnection;
  testsupport::PgCluster::instance().configure(otherDb, b.db().DBName());
  QVERIFY2(otherDb.Open(), qPrintable(otherDb.LastError()));
  params::AccountSession::Parts parts{b.session().user(), b.session().params(), b.session().softID(), {}};
  parts.user.name = set.staff().cashiers.value(1).first;
  params::AccountSession other(otherConnection, parts);
  walktest::WalkDesk second(other, b.sys(), b.clock(), set.prompter(), set.staff());
  // One login per program: the two desks share this one, so neither takes
  // steps as the clerk.
  set.desk().setClerkSteps(false);
  second.setClerkSteps(false);

  const walktest::WalkPlan plan = walktest::WalkPlan::Default();
  const int n = ok && rounds > 0 ? rounds : kDeskRounds;
  const auto stepsA = walktest::MakeSteps(seed, n, plan);
  const auto stepsB = walktest::MakeSteps(seed + 1000, n, plan);
  walktest::WalkDesk* desks[2] = {&set.desk(), &second};
  params::AccountSession* sessions[2] = {&b.session(), &other};
  QStringList log;
  int written = 0, raced = 0;
  for (int r = 0; r < n; ++r) {
    std::optional<walktest::Pending> pending[2];
    QString texts[2];
    const walktest::WalkStep steps[2] = {stepsA[size_t(r)], stepsB[size_t(r)]};
    for (int d = 0; d < 2; ++d) {
      const goods::SessionScope scope(*sessions[d]);
      pending[d] = desks[d]->prepare(steps[d], texts[d]);
    }
    bool wrote[2] = {false, false};
    if (pending[0] && pending[1] && pending[0]->window && pending[1]->window) {
      // Both cashiers press OK at once.
      ++raced;
      std::latch start(2);
      std::thread other([&] {
        start.arrive_and_wait();
        wrote[1] = pressOk(*pending[1], *sessions[1]);
      });
      start.arrive_and_wait();
      wrote[0] = pressOk(*pending[0], *sessions[0]);
      other.join();
    } else {
      // One after the other: each desk's change lands under the other's
      // window as often as the other way round.
      for (int k = 0; k < 2; ++k) {
        const int d = (r % 2 == 0) ? k : 1 - k;
        if (pending[d]) wrote[d] = pressOk(*pending[d], *sessions[d]);
      }
    }
    for (int d = 0; d < 2; ++d) {
      written += wrote[d] ? 1 : 0;
      log << QStringLiteral("%1%2. %3 [%4] %5")
                 .arg(QLatin1Char(d ? 'B' : 'A'))
                 .arg(r + 1)
                 .arg(walktest::OpName(steps[d].op),
                      !pending[d] ? QStringLiteral("ended") : wrote[d] ? QStringLiteral("written") : QStringLiteral("refused"),
                      texts[d]);
    }
    if (const auto broken = walktest::CheckWalkBooks(b.db(), r)) {
      std::fprintf(stderr, "two desks, seed %llu: the books broke in round %d [%s]\n%s\n%s\n",
                   static_cast<unsigned long long>(seed), r + 1, qPrintable(broken->kind), qPrintable(log.join('\n')),
                   qPrintable(broken->what));
      QFAIL(qPrintable(QStringLiteral("the books broke in round %1 (%2)").arg(r + 1).arg(broken->kind)));
    }
  }
  qInfo().noquote() << QStringLiteral("two desks, seed %1: %2 rounds, %3 pressed together, %4 written")
                           .arg(seed)
                           .arg(n)
                           .arg(raced)
                           .arg(written);
  QVERIFY(written > 0);
}

TV_TEST_GUILESS_MAIN(TestWalkDesks)
#include "tst_walkdesks.moc"
