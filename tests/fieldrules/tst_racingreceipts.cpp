// Two workstations saving receipts of one contract at the same moment, on
// both engines: each desk has its own connection and thread and saves its
// receipts one unit of work at a time (the row, then the after-save rule
// under the contract row's lock, then the commit), every save overlapping
// one of the other desk's. At the end the contract's totals, its plan
// instalments, its copy of the newest receipt and its project's totals
// count every receipt of both desks. On PostgreSQL the rule's row lock
// orders the two; SQLite lets one writer in at a time and the other waits
// out the busy time.

#include <QtTest>

#include <QHash>

#include <barrier>
#include <functional>
#include <mutex>
#include <thread>

#include "core/db/DbTool.h"
#include "core/db/Recordset.h"
#include "core/db/ScopedTransaction.h"
#include "fieldrules/AfterSave.h"
#include "fieldrules/helpers/SharedRuleDb.h"
#include "params/AccountSession.h"
#include "recordeditor/helpers/EditorDb.h"
#include "support/FakeClock.h"
#include "support/TestDatabases.h"
#include "support/TestRegistry.h"

using testsupport::D;
using testsupport::V;

namespace {

constexpr int kRaceDesks = 2;
constexpr qint64 kRaceContract = 1;
constexpr qint64 kRaceProject = 9;

// Receipts each desk saves (TV_RACE_RECEIPTS for a longer run).
int receiptsPerDesk() {
  const int asked = qEnvironmentVariableIntValue("TV_RACE_RECEIPTS");
  return asked > 0 ? asked : 40;
}

struct RacedReceipt {
  qint64 id = 0;
  QVariantList values;  // bound to the desks' insert statement
};

struct RaceOutcome {
  int saved = 0;
  QStringList failures;
};

// What the stored rows say against what the contract holds, read between
// two rounds of saves; empty when they agree.
using RaceCheck = std::function<QString(core::DbTool& db)>;

// Every desk saves its receipts into `table` through `insertSql`, each one
// with the after-save rule in its own unit of work, in rounds: in each round
// every desk saves one receipt, the saves overlapping, and once all are
// committed the first desk checks the contract with `check`. The desks meet
// on PostgreSQL once both rows are written and neither is committed (each
// desk's rule then runs while the other's row is still open), on SQLite
// before the unit of work begins (the engine lets one writer in and the
// other waits for it, so meeting inside would only wait out the busy time).
RaceOutcome RunRace(const core::DbTool& like, const QString& table, const QString& insertSql,
                    const std::vector<std::vector<RacedReceipt>>& desks, const RaceCheck& check) {
  RaceOutcome out;
  std::mutex guard;
  const bool meetInside = like.DbType() == 1;
  std::barrier meet(std::ptrdiff_t(desks.size()));
  const auto desk = [&](size_t d) {
    int saved = 0;
    QStringList failures;
    {
      // The connection belongs to the desk's thread from open to close.
      const auto connection = std::make_shared<core::DbTool>();
      core::DbTool& db = *connection;
      if (!fieldrulestest::OpenTwin(db, like)) {
        failures << QStringLiteral("desk %1 open: %2").arg(d).arg(db.LastError());
        meet.arrive_and_drop();
      } else {
        params::AccountSession session(connection, params::AccountSession::Parts{});
        for (const RacedReceipt& r : desks[d]) {
          if (!meetInside) meet.arrive_and_wait();
          {
            core::ScopedTransaction tx(db);
            const bool written = tx.ok() && db.Execute(insertSql, r.values);
            if (meetInside) meet.arrive_and_wait();
            const bool ok = written &&
                            fieldrules::UpdateTableAfterSave(session, {table, QStringLiteral("HTB"), kRaceContract, r.id}) &&
                            tx.Commit();
            if (ok) ++saved;
            else failures << QStringLiteral("desk %1 receipt %2: %3").arg(d).arg(r.id).arg(db.LastError());
          }
          // The round is committed; nobody commits again before the next one meets.
          meet.arrive_and_wait();
          if (d == 0) {
            const QString wrong = check(db);
            if (!wrong.isEmpty()) failures << QStringLiteral("after receipt %1: %2").arg(r.id).arg(wrong);
          }
        }
        meet.arrive_and_drop();
      }
    }
    const std::lock_guard<std::mutex> lock(guard);
    out.saved += saved;
    out.failures << failures;
  };
  std::vector<std::thread> threads;
  for (size_t d = 1; d < desks.size(); ++d) threads.emplace_back(desk, d);
  desk(0);
  for (std::thread& t : threads) t.join();
  return out;
}

// The first column of `heldSql` (what the contract holds) against that of
// `rowsSql` (what its rows add up to), both of the race's contract.
QString SumAgrees(core::DbTool& db, const QString& what, const QString& heldSql, const QString& rowsSql) {
  const core::RecordsetPtr held = db.OpenRecordset(heldSql, {kRaceContract});
  const core::RecordsetPtr rows = db.OpenRecordset(rowsSql, {kRaceContract});
  if (!held || held->Eof() || !rows || rows->Eof()) return what + QStringLiteral(" unreadable: ") + db.LastError();
  const core::Decimal a = core::Decimal::FromVariant(held->Field(0)), b = core::Decimal::FromVariant(rows->Field(0));
  return a == b ? QString() : QStringLiteral("%1 %2, rows %3").arg(what, a.toString(), b.toString());
}

QDateTime RaceAt(int y, int m, int d, int h = 0, int min = 0, int s = 0) { return QDateTime(QDate(y, m, d), QTime(h, min, s)); }

// An amount that differs by desk and receipt, with cents.
core::Decimal RaceAmount(int desk, int i) {
  return D(QStringLiteral("%1.%2").arg((i % 9 + 1) * 100 + desk * 7).arg(10 + i % 80).toLatin1().constData());
}

}  // namespace

class TestRacingReceipts : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void init() { clock_.set(RaceAt(2026, 3, 15, 10)); }
  void cleanupTestCase() { shared_.reset(); }
  void instalmentReceiptsOfBothDesksCount_data() { testsupport::AddEngineRows(); }
  void instalmentReceiptsOfBothDesksCount();
  void plainReceiptsOfBothDesksCount_data() { testsupport::AddEngineRows(); }
  void plainReceiptsOfBothDesksCount();

 private:
  testsupport::FakeClock clock_;
  fieldrulestest::SharedRuleDb shared_{{"HTB", "HT_XMB", "HT_SFB", "HT_SFJH", "HT_SKB", "HT_FPGL", "HT_JDGL"}};
};

void TestRacingReceipts::instalmentReceiptsOfBothDesksCount() {
  RULES_OPEN(shared_, b);
  QVERIFY(b.insert("HT_XMB", {{"ID", kRaceProject}, {"Name", "一期"}}));
  QVERIFY(b.insert("HTB", {{"ID", kRaceContract}, {"XMID", kRaceProject}, {"TotalPrice", V("1000000")}}));
  const QStringList names{QStringLiteral("首付"), QStringLiteral("进度款"), QStringLiteral("尾款")};
  for (int n = 0; n < names.size(); ++n)
    QVERIFY(b.insert("HT_SFJH", {{"ID", n + 1}, {"ObjID", kRaceContract}, {"SFKName", names[n]}, {"YSMoney", V("200000")}}));
  // This month, this year from its first second, last year's last second,
  // and after the clock's moment.
  const QList<QDateTime> dates{RaceAt(2026, 3, 15, 9), RaceAt(2026, 1, 1), RaceAt(2025, 12, 31, 23, 59, 59), RaceAt(2026, 3, 16)};

  core::Decimal all, year, month;
  QHash<QString, core::Decimal> byName;
  qint64 newestId = 0;
  QDateTime newestDate;
  std::vector<std::vector<RacedReceipt>> desks(kRaceDesks);
  for (int d = 0; d < kRaceDesks; ++d)
    for (int i = 0; i < receiptsPerDesk(); ++i) {
      const qint64 id = (d + 1) * 1000 + i;
      // Receipts after the clock's moment are the newest, a later one newer.
      QDateTime when = dates[(i + d) % dates.size()];
      if (when > clock_.now()) when = when.addSecs(60 * i);
      const QString name = names[i % names.size()];
      const core::Decimal amount = RaceAmount(d, i);
      desks[size_t(d)].push_back({id, {id, kRaceContract, name, QVariant::fromValue(amount), when,
                                       QStringLiteral("第%1台第%2笔").arg(d).arg(i)}});
      all += amount;
      if (when >= RaceAt(2026, 1, 1) && when < clock_.now()) year += amount;
      if (when >= RaceAt(2026, 3, 1) && when < clock_.now()) month += amount;
      byName[name] += amount;
      // The newest by date, ties by ID.
      if (when > newestDate || (when == newestDate && id > newestId)) {
        newestDate = when;
        newestId = id;
      }
    }

  const RaceOutcome race =
      RunRace(b.db(), QStringLiteral("HT_SFB"),
              QStringLiteral("Insert Into HT_SFB (ID, ObjID, SFKName, SSMoney, SSDate, GCJSState) Values (?, ?, ?, ?, ?, ?)"),
              desks, [](core::DbTool& db) {
                QString wrong = SumAgrees(db, QStringLiteral("SumYSFMoney"),
                                          QStringLiteral("Select SumYSFMoney From HTB Where ID=?"),
                                          QStringLiteral("Select Sum(SSMoney) From HT_SFB Where ObjID=?"));
                if (wrong.isEmpty())
                  wrong = SumAgrees(db, QStringLiteral("YiShouMoney"),
                                    QStringLiteral("Select Sum(YiShouMoney) From HT_SFJH Where ObjID=?"),
                                    QStringLiteral("Select Sum(SSMoney) From HT_SFB Where ObjID=?"));
                if (!wrong.isEmpty()) return wrong;
                const core::RecordsetPtr held =
                    db.OpenRecordset(QStringLiteral("Select GCJSState From HTB Where ID=?"), {kRaceContract});
                const core::RecordsetPtr newest = db.OpenRecordset(
                    QStringLiteral("Select Top 1 GCJSState From HT_SFB Where ObjID=? Order By SSDate Desc, ID Desc"),
                    {kRaceContract});
                if (!held || held->Eof() || !newest || newest->Eof()) return QStringLiteral("state unreadable");
                const QString a = held->Text(QStringLiteral("GCJSState")), n = newest->Text(QStringLiteral("GCJSState"));
                return a == n ? QString() : QStringLiteral("GCJSState %1, newest %2").arg(a, n);
              });
  QVERIFY2(race.failures.isEmpty(), qPrintable(race.failures.join(u'\n')));
  QCOMPARE(race.saved, kRaceDesks * receiptsPerDesk());
  QCOMPARE(b.count("Select Count(*) From HT_SFB Where ObjID=?", {kRaceContract}), kRaceDesks * receiptsPerDesk());

  // The totals equal the sum of every stored receipt.
  QCOMPARE(b.dec("Select Sum(SSMoney) From HT_SFB"), all);
  QCOMPARE(fieldrulestest::RowDec(b, "HTB", kRaceContract, "SumYSFMoney"), all);
  QCOMPARE(fieldrulestest::RowDec(b, "HTB", kRaceContract, "SumWSFMoney"), D("1000000") - all);
  QCOMPARE(fieldrulestest::RowDec(b, "HTB", kRaceContract, "CurYearYSF"), year);
  QCOMPARE(fieldrulestest::RowDec(b, "HTB", kRaceContract, "CurMonYSF"), month);
  QCOMPARE(fieldrulestest::RowDec(b, "HTB", kRaceContract, "SumKPWSFMoney"), core::Decimal() - all);
  QCOMPARE(fieldrulestest::RowText(b, "HTB", kRaceContract, "GCJSState"),
           fieldrulestest::RowText(b, "HT_SFB", newestId, "GCJSState"));
  for (int n = 0; n < names.size(); ++n) {
    QCOMPARE(fieldrulestest::RowDec(b, "HT_SFJH", n + 1, "YiShouMoney"), byName.value(names[n]));
    QCOMPARE(fieldrulestest::RowDec(b, "HT_SFJH", n + 1, "WSFMoney"), D("200000") - byName.value(names[n]));
  }
  QCOMPARE(fieldrulestest::RowDec(b, "HT_XMB", kRaceProject, "SumYSF"), all / core::Decimal(10000));
  QCOMPARE(fieldrulestest::RowDec(b, "HT_XMB", kRaceProject, "YearSJTZ"), year / core::Decimal(10000));
}

void TestRacingReceipts::plainReceiptsOfBothDesksCount() {
  RULES_OPEN(shared_, b);
  QVERIFY(b.insert("HTB", {{"ID", kRaceContract}, {"TotalPrice", V("500000")}}));
  core::Decimal all;
  std::vector<std::vector<RacedReceipt>> desks(kRaceDesks);
  for (int d = 0; d < kRaceDesks; ++d)
    for (int i = 0; i < receiptsPerDesk(); ++i) {
      const qint64 id = (d + 1) * 1000 + i;
      const core::Decimal amount = RaceAmount(d, i);
      desks[size_t(d)].push_back({id, {id, kRaceContract, QVariant::fromValue(amount)}});
      all += amount;
    }
  const RaceOutcome race = RunRace(b.db(), QStringLiteral("HT_SKB"),
                                   QStringLiteral("Insert Into HT_SKB (ID, ObjID, SSMoney) Values (?, ?, ?)"), desks,
                                   [](core::DbTool& db) {
                                     return SumAgrees(db, QStringLiteral("SumYSMoney"),
                                                      QStringLiteral("Select SumYSMoney From HTB Where ID=?"),
                                                      QStringLiteral("Select Sum(SSMoney) From HT_SKB Where ObjID=?"));
                                   });
  QVERIFY2(race.failures.isEmpty(), qPrintable(race.failures.join(u'\n')));
  QCOMPARE(race.saved, kRaceDesks * receiptsPerDesk());
  QCOMPARE(b.dec("Select Sum(SSMoney) From HT_SKB"), all);
  QCOMPARE(fieldrulestest::RowDec(b, "HTB", kRaceContract, "SumYSMoney"), all);
  QCOMPARE(fieldrulestest::RowDec(b, "HTB", kRaceContract, "SumWSMoney"), D("500000") - all);
}

TV_TEST_GUILESS_MAIN(TestRacingReceipts)
#include "tst_racingreceipts.moc"
