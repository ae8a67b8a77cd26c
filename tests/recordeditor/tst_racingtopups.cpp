// Two workstations saving top-ups of one member at the same moment, on both
// engines, each with its own connection, session and record editor on a
// thread of its own, as 充值记录's 增加, 修改 and 删除 save them. On
// PostgreSQL the desks meet at the step that matters: a third connection
// holds the member's row, the first desk's save starts and waits for it,
// the second desk's save starts while the first is still open, then the row
// is let go. SQLite lets one writer in at a time: there the desks start
// together and the engine orders them. After every round the member's
// totals equal his rows, and the books balance.

#include <QtTest>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

#include "core/db/DbSession.h"
#include "core/db/DbTool.h"
#include "core/db/Recordset.h"
#include "core/db/RowSet.h"
#include "core/db/ScopedTransaction.h"
#include "fieldrules/AfterSave.h"
#include "fieldrules/helpers/SharedRuleDb.h"
#include "grid/FlexGridModel.h"
#include "params/AccountSession.h"
#include "recordeditor/RecordEditor.h"
#include "recordeditor/RecordWriter.h"
#include "recordeditor/RecordType.h"
#include "recordeditor/helpers/EditorDb.h"
#include "records/RecordDelete.h"
#include "support/BooksCheck.h"
#include "support/TestDatabases.h"
#include "support/TestRegistry.h"
#include "support/ThreadSafePrompter.h"

using editortest::MapForm;
using recordeditor::RecordEditor;
using testsupport::D;

namespace {

constexpr qint64 kRaceMember = 5;
constexpr int kTopUpType = 3002;  // the record type of 充值记录

// Rounds of each race (TV_RACE_TOPUPS for a longer run).
int raceRounds() {
  const int asked = qEnvironmentVariableIntValue("TV_RACE_TOPUPS");
  return asked > 0 ? asked : 6;
}

// A workstation on a thread of its own: its connections to the account set
// and the system database, its session, and one save.
using RaceSave = std::function<bool(params::AccountSession& session, core::DbTool& sys, QString& error)>;
class RaceDesk {
 public:
  RaceDesk(editortest::EditorDb& b, QString user, RaceSave save) : b_(b), user_(std::move(user)), save_(std::move(save)) {}
  ~RaceDesk() { join(); }
  void start() {
    thread_ = std::thread([this] { run(); });
  }
  void join() {
    if (thread_.joinable()) thread_.join();
  }
  // The desk's server process (PostgreSQL), once its connection is open.
  int pid() const { return pid_; }
  bool done() const { return done_; }
  bool ok = false;
  QString error;

 private:
  void run() {
    {
      const auto connection = std::make_shared<core::DbTool>();
      core::DbTool sys;
      if (!fieldrulestest::OpenTwin(*connection, b_.db()) || !fieldrulestest::OpenTwin(sys, b_.sys())) {
        error = QStringLiteral("open: ") + connection->LastError() + sys.LastError();
      } else {
        if (connection->DbType() == 1) {
          core::RowSet r;
          if (connection->session()->runNative(QStringLiteral("Select pg_backend_pid()"), {}, &r) && r.rows() == 1)
            pid_ = r.at(0, 0).toInt();
        }
        params::AccountSession::Parts parts;
        parts.user.name = user_;
        params::AccountSession session(connection, parts);
        ok = save_(session, sys, error);
        if (!ok && error.isEmpty()) error = connection->LastError();
      }
    }
    done_ = true;
  }
  editortest::EditorDb& b_;
  QString user_;
  RaceSave save_;
  std::thread thread_;
  std::atomic<int> pid_{0};
  std::atomic<bool> done_{false};
};

recordeditor::EditorServices raceRights(core::DbTool& sys) {
  recordeditor::EditorServices s = editortest::AllRights();
  s.systemDb = &sys;
  return s;
}

const QStringList kRaceTopUpFields{"BillCode", "BillDate", "JFValue", "JF", "SKMode"};

// 充值记录 › 增加: a new top-up of the member in cash.
RaceSave AddTopUp(const recordeditor::RecordType& type, const QString& code, const QString& amount) {
  return [type, code, amount](params::AccountSession& session, core::DbTool& sys, QString& error) {
    RecordEditor editor(session, type, recordeditor::kModeAdd, kRaceMember, 0, raceRights(sys));
    MapForm form(kRaceTopUpFields);
    if (!editor.Load(form)) return false;
    form.SetText("BillCode", code);
    form.SetText("JFValue", amount);
    form.SetText("SKMode", "现金");
    if (!editor.SaveData(form, true)) error = QStringLiteral("增加 %1 not saved").arg(code);
    return error.isEmpty();
  };
}

// 充值记录 › 修改 of a stored top-up: its amount typed anew.
RaceSave EditTopUp(const recordeditor::RecordType& type, qint64 id, const QString& amount) {
  return [type, id, amount](params::AccountSession& session, core::DbTool& sys, QString& error) {
    RecordEditor editor(session, type, recordeditor::kModeModify, kRaceMember, id, raceRights(sys));
    MapForm form(kRaceTopUpFields);
    if (!editor.Load(form)) return false;
    form.SetText("JFValue", amount);
    if (!editor.SaveData(form, true)) error = QStringLiteral("修改 %1 not saved").arg(id);
    return error.isEmpty();
  };
}

// 充值记录 › 删除 of a stored top-up: the tab's delete, with the member's
// totals recomputed in its transaction.
RaceSave DeleteTopUp(qint64 id) {
  return [id](params::AccountSession& session, core::DbTool& sys, QString& error) {
    grid::FlexGridModel grid;
    grid.setCols(2);
    grid.setFixedCols(1);
    grid.setRows(1);
    grid.setFixedRows(1);
    grid.setColKey(1, QStringLiteral("ID"));
    grid.setIsSelected(grid.AppendRow({QStringLiteral("1"), QString::number(id)}), true);
    records::DeleteRequest q;
    q.gridType = kTopUpType;
    q.table = QStringLiteral("Mem_Pay");
    q.sysDb = &sys;
    q.afterDelete = [&session] {
      return fieldrules::UpdateTableAfterSave(session, {QStringLiteral("Mem_Pay"), QStringLiteral("Member"), kRaceMember, 0});
    };
    const records::DeleteResult d = records::ObjectDel(session, q, grid);
    if (!d.ok) error = QStringLiteral("删除 %1: %2").arg(id).arg(d.reason);
    return d.ok;
  };
}

// Whether the desk's server process waits for a lock now.
bool raceWaitsForALock(core::DbTool& db, int pid) {
  core::RowSet r;
  return pid > 0 &&
         db.session()->runNative(QStringLiteral("Select Count(*) From pg_locks Where pid=%1 And Not granted").arg(pid), {}, &r) &&
         r.rows() == 1 && r.at(0, 0).toInt() > 0;
}

// Until the desk waits for a lock or has finished; false after a minute.
bool raceWaitForDesk(core::DbTool& db, const RaceDesk& desk) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(1);
  while (std::chrono::steady_clock::now() < until) {
    if (desk.done() || raceWaitsForALock(db, desk.pid())) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return false;
}

// The first desk's save starts and (on a server) waits for the member's
// row, which a third connection holds; the second starts while the first is
// open; then the row goes free and both finish.
QString Race(editortest::EditorDb& b, const RaceSave& first, const RaceSave& second) {
  const bool server = b.db().DbType() == 1;
  std::optional<core::ScopedTransaction> hold;
  if (server) {
    hold.emplace(b.db());
    if (!b.db().OpenRecordset(QStringLiteral("Select ID From Member Where ID=? For Update"), {kRaceMember}))
      return QStringLiteral("hold: ") + b.db().LastError();
  }
  RaceDesk a(b, QStringLiteral("甲"), first), c(b, QStringLiteral("乙"), second);
  a.start();
  if (server && !raceWaitForDesk(b.db(), a)) return QStringLiteral("the first desk never waited");
  c.start();
  if (server && !raceWaitForDesk(b.db(), c)) return QStringLiteral("the second desk never waited");
  if (hold) hold->Rollback();
  a.join();
  c.join();
  QStringList failed;
  if (!a.ok) failed << QStringLiteral("first: ") + a.error;
  if (!c.ok) failed << QStringLiteral("second: ") + c.error;
  return failed.join(QLatin1Char('\n'));
}

// The member's balance against his top-ups; empty when they agree.
QString TotalsAgree(editortest::EditorDb& b) {
  const core::Decimal held = b.db().OpenRecordset(QStringLiteral("Select TotalJE From Member Where ID=?"), {kRaceMember})->Dec(
      QStringLiteral("TotalJE"));
  const core::Decimal rows = b.dec("Select Sum(JFValue) From Mem_Pay Where ObjID=?", {kRaceMember});
  return held == rows ? QString() : QStringLiteral("balance %1, top-ups %2").arg(held.toString(), rows.toString());
}

}  // namespace

class TestRacingTopUps : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void topUpChangedAtTwoDesksCountedTwice_data() { testsupport::AddEngineRows(); }
  void topUpChangedAtTwoDesksCountedTwice();
  void topUpDeletedWhileAnotherWasAddedLostIt_data() { testsupport::AddEngineRows(); }
  void topUpDeletedWhileAnotherWasAddedLostIt();
};

// Used to go wrong on a server: two desks changing the same top-up both
// read its old amount before either saved, so the second moved the balance
// by its change from that old amount (100 → 150 and 100 → 300 left 350
// against a top-up of 300).
void TestRacingTopUps::topUpChangedAtTwoDesksCountedTwice() {
  EDITOR_OPEN(b);
  testsupport::ThreadSafePrompter prompter;
  QVERIFY(b.insert("Member", {{"ID", kRaceMember}, {"Code", "880017"}, {"Name", "王五"}}));
  const auto type = recordeditor::LoadRecordType(b.sys(), kTopUpType);
  QVERIFY(type);
  QVERIFY(b.insert("Mem_Pay", {{"ID", 1}, {"ObjID", kRaceMember}, {"BillCode", "CZ0001"}, {"JFValue", QVariant::fromValue(D("100"))},
                               {"JF", 0}, {"SKMode", "现金"}}));
  QVERIFY(fieldrules::UpdateTableAfterSave(b.session(), {QStringLiteral("Mem_Pay"), QStringLiteral("Member"), kRaceMember, 0}));
  for (int round = 0; round < raceRounds(); ++round) {
    const QString mine = QString::number(150 + round * 10), theirs = QString::number(300 + round * 10);
    const int overtakenBefore = prompter.messages().count(recordeditor::OvertakenMessage());
    const QString failed = Race(b, EditTopUp(*type, 1, mine), EditTopUp(*type, 1, theirs));
    // A desk that read the top-up before the other saved it is refused as
    // overtaken; one that read it after the other's save writes its amount.
    const bool overtaken = prompter.messages().count(recordeditor::OvertakenMessage()) == overtakenBefore + 1;
    QVERIFY2(failed.isEmpty() || (overtaken && (failed == QStringLiteral("first: 修改 1 not saved") ||
                                                failed == QStringLiteral("second: 修改 1 not saved"))),
             qPrintable(QStringLiteral("round %1: %2").arg(round).arg(failed)));
    const QString wrong = TotalsAgree(b);
    QVERIFY2(wrong.isEmpty(), qPrintable(QStringLiteral("round %1: %2").arg(round).arg(wrong)));
  }
  const testsupport::BooksReport books = testsupport::CheckBooks(b.db());
  QVERIFY2(books.read && books.breaks.empty(), qPrintable(books.text()));
}

// Used to go wrong on a server: 删除 of one top-up summed the member's rows
// while another desk's new top-up was saved but not yet committed, and wrote
// that sum over the new top-up's move: the new top-up was lost from the
// balance.
void TestRacingTopUps::topUpDeletedWhileAnotherWasAddedLostIt() {
  EDITOR_OPEN(b);
  testsupport::ThreadSafePrompter prompter;
  prompter.answerQuestions(platform::Yes);
  QVERIFY(b.insert("Member", {{"ID", kRaceMember}, {"Code", "880017"}, {"Name", "王五"}}));
  const auto type = recordeditor::LoadRecordType(b.sys(), kTopUpType);
  QVERIFY(type);
  for (int round = 0; round < raceRounds(); ++round) {
    const qint64 doomed = 9000 - round;  // below the numbers the editor draws
    QVERIFY2(b.insert("Mem_Pay", {{"ID", doomed}, {"ObjID", kRaceMember}, {"BillCode", QStringLiteral("CZX%1").arg(round)},
                                  {"JFValue", QVariant::fromValue(D("40"))}, {"JF", 0}, {"SKMode", "现金"}}),
             qPrintable(b.error()));
    QVERIFY(fieldrules::UpdateTableAfterSave(b.session(), {QStringLiteral("Mem_Pay"), QStringLiteral("Member"), kRaceMember, 0}));
    const QString failed =
        Race(b, AddTopUp(*type, QStringLiteral("CZR%1").arg(round), QString::number(100 + round)), DeleteTopUp(doomed));
    QVERIFY2(failed.isEmpty(), qPrintable(QStringLiteral("round %1: %2").arg(round).arg(failed)));
    QCOMPARE(b.count("Select Count(*) From Mem_Pay Where ID=?", {doomed}), 0);
    const QString wrong = TotalsAgree(b);
    QVERIFY2(wrong.isEmpty(), qPrintable(QStringLiteral("round %1: %2").arg(round).arg(wrong)));
  }
  QCOMPARE(b.count("Select Count(*) From Mem_Pay Where ObjID=?", {kRaceMember}), raceRounds());
  const testsupport::BooksReport books = testsupport::CheckBooks(b.db());
  QVERIFY2(books.read && books.breaks.empty(), qPrintable(books.text()));
}

TV_TEST_GUILESS_MAIN(TestRacingTopUps)
#include "tst_racingtopups.moc"
