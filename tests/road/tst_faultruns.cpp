// The desk's units of work broken at every statement, on both engines: the
// opening of a bill, adding consumption, the checkout, a merge, a split and
// the shift handover each run with the N-th statement of their transaction
// failing, N = 1, 2, ... until they succeed. After every failure the tables
// they touch hold exactly what they held before, and the cashier was told.

#include <QtTest>

#include <functional>

#include "billwindow/BillEditor.h"
#include "billwindow/ConsumptionDesk.h"
#include "bills/helpers/BillsTestDb.h"
#include "core/PasswordHash.h"
#include "core/SessionServices.h"
#include "core/ShippedData.h"
#include "core/db/Recordset.h"
#include "core/db/ScopedTransaction.h"
#include "core/db/StatementFault.h"
#include "frontdesk/Handover.h"
#include "goods/mdlMtlLookup.h"
#include "road/helpers/RoadTiles.h"
#include "support/ScriptedPrompter.h"
#include "support/TestDatabases.h"
#include "support/TestRegistry.h"

namespace {

const QDateTime kFaultNow(QDate(2026, 12, 14), QTime(20, 0));

// Every table a desk operation writes.
const char* const kFaultTables[] = {"Hotel_BKKD", "Hotel_XFMX", "Hotel_SFB", "Hotel_YJGL", "Hotel_Order", "YL_SP",
                                    "Hotel",      "YL_JS",      "Member",    "Mem_Pay",    "Hotel_JBGL", "Sys_Log"};

// The rows of the tables as text, to compare, and as values, to put back.
struct FaultTables {
  QStringList text;
  QList<QPair<QString, QList<QVariantList>>> rows;  // table, rows
  QHash<QString, QStringList> columns;
};

FaultTables faultSnapshot(core::DbTool& db) {
  FaultTables out;
  for (const char* t : kFaultTables) {
    const QString table = QLatin1String(t);
    core::RecordsetPtr rs = db.OpenRecordset(QStringLiteral("Select * From %1 Order By ID").arg(table));
    if (!rs) {
      out.text << QStringLiteral("unreadable ") + table;
      continue;
    }
    QStringList names;
    for (int c = 0; c < rs->FieldCount(); ++c) names << rs->FieldName(c);
    out.columns.insert(table, names);
    QList<QVariantList> rows;
    for (; !rs->Eof(); rs->MoveNext()) {
      QVariantList values;
      QStringList cells;
      for (int c = 0; c < rs->FieldCount(); ++c) {
        values << rs->Field(c);
        cells << rs->Field(c).toString();
      }
      rows << values;
      out.text << table + QLatin1Char(':') + cells.join(u'|');
    }
    out.rows.append({table, rows});
  }
  return out;
}

// Puts the tables back as the snapshot holds them (after a run that
// completed around its failed statement), in one transaction.
bool restoreFaultTables(core::DbTool& db, const FaultTables& t) {
  core::ScopedTransaction tx(db);
  // The guest bills go back last: their lines put back raise their versions.
  QList<QPair<QString, QList<QVariantList>>> ordered;
  for (const auto& entry : t.rows)
    if (entry.first == QLatin1String("Hotel_BKKD")) ordered.append(entry);
    else ordered.prepend(entry);
  for (const auto& [table, rows] : ordered) {
    if (!db.Execute(QStringLiteral("Delete From %1").arg(table))) return false;
    const QStringList names = t.columns.value(table);
    QStringList marks;
    for (int i = 0; i < names.size(); ++i) marks << QStringLiteral("?");
    const QString insert = QStringLiteral("Insert Into %1 (%2) Values (%3)")
                               .arg(table, names.join(u','), marks.join(u','));
    for (const QVariantList& r : rows)
      if (!db.Execute(insert, r)) return false;
  }
  return tx.Commit();
}

// Fails the n-th statement sent inside a transaction while it lives.
class FailNthStatement {
 public:
  explicit FailNthStatement(int n) : n_(n) {
    core::StatementFault::Install([this](const QString&) { return ++seen_ == n_; });
  }
  ~FailNthStatement() { core::StatementFault::Install({}); }
  bool fired() const { return seen_ >= n_; }

 private:
  int n_;
  int seen_ = 0;
};

// The program's user switch after a handover, answered without a program.
class FaultUserSwitch final : public core::SessionServices {
 public:
  FaultUserSwitch() { core::SetSessionServices(this); }
  ~FaultUserSwitch() override { core::SetSessionServices(nullptr); }
  void SetCurrentUser(const core::LoginUser&) override {}
};

billwindow::desk::TileLine faultRow(const QString& code) { return {code, code, {}, {}, {}, {}, {}, {}, {}, {}}; }

// One desk operation on the demo evening, prepared and saved as the window does.
bool runDeskOperation(billstest::Books& b, testsupport::ScriptedPrompter& prompter, const QString& op) {
  core::DbTool& db = b.db();
  billwindow::BillEditor e(b.session(), b.sys());
  if (op == QLatin1String("open")) {
    e.InitEx(roadtest::TileByCode(db, QStringLiteral("YL_SP"), QStringLiteral("A010")), 2602, 0, 0, {});
    e.SetMsgID(1162);
  } else if (op == QLatin1String("add")) {
    e.InitEx(roadtest::TileByCode(db, QStringLiteral("YL_SP"), QStringLiteral("A001")), 2603, 0, 0, {});
    e.SetMsgID(1164);
  } else if (op == QLatin1String("checkout")) {
    e.InitEx(roadtest::TileByCode(db, QStringLiteral("Hotel"), QStringLiteral("201")), 2105, 0, 0, {});
    e.SetMsgID(1166);
  } else if (op == QLatin1String("merge")) {
    e.InitEx(roadtest::TileByCode(db, QStringLiteral("YL_SP"), QStringLiteral("A001")), 2606, 0, 0, {});
    e.SetMsgID(1167);
  } else if (op == QLatin1String("split")) {
    e.InitEx(roadtest::TileByCode(db, QStringLiteral("YL_SP"), QStringLiteral("A002")), 2607, 0, 0, {});
    e.SetMsgID(1168);
  } else {
    return false;
  }
  if (!e.LoadOrderEx() || !e.Desk()) return false;
  billwindow::desk::DeskBill& bill = *e.Desk();
  if (op == QLatin1String("add")) {
    goods::MtlPtr drink = goods::mdlMtl::GetMtlFromDBByCode(QStringLiteral("0512"), 2, QString(), QStringLiteral("Code"));
    if (!drink) return false;
    drink->SetAmount(2);
    bill.lines.push_back(drink);
  } else if (op == QLatin1String("checkout")) {
    e.Room()->BKZFMoney = e.Room()->SSMoney();
  } else if (op == QLatin1String("merge")) {
    bill.tiles = {faultRow(QStringLiteral("A001")), faultRow(QStringLiteral("A002")), faultRow(QStringLiteral("B003"))};
    prompter.answerMessage(platform::Yes);
  } else if (op == QLatin1String("split")) {
    bill.tiles = {faultRow(QStringLiteral("A002"))};
  }
  e.SetChanged();
  return e.ProcSaveOrder();
}

bool runHandover(billstest::Books& b) {
  FaultUserSwitch switcher;
  const std::optional<frontdesk::ShiftFigures> shift = frontdesk::LoadShift(b.db(), {}, kFaultNow);
  if (!shift) return false;
  return frontdesk::SaveHandover(b.session(), *shift, {}, {QStringLiteral("夜班"), QStringLiteral("night"), {}, {}}) ==
         frontdesk::HandoverResult::Done;
}

}  // namespace

class TestFaultRuns : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void initTestCase() { billwindow::desk::InstallDeskMode(); }
  void failedStatementLeavesTheTablesAsBefore_data();
  void failedStatementLeavesTheTablesAsBefore();
  void cleanup() { core::StatementFault::Install({}); }
};

void TestFaultRuns::failedStatementLeavesTheTablesAsBefore_data() {
  QTest::addColumn<int>("engine");
  QTest::addColumn<QString>("op");
  for (int engine : {0, 1})
    for (const char* op : {"open", "add", "checkout", "merge", "split", "handover"})
      QTest::newRow(qPrintable(QString::fromLatin1(engine == 0 ? "sqlite " : "pg ") + QLatin1String(op)))
          << engine << QString::fromLatin1(op);
}

void TestFaultRuns::failedStatementLeavesTheTablesAsBefore() {
  QFETCH(QString, op);
  BILLS_OPEN(b);
  b.clock().set(kFaultNow);
  QString error;
  QVERIFY2(core::ShippedData::LoadDemoRows(b.db(), &error), qPrintable(error));
  QVERIFY(b.insert(QStringLiteral("Sys_Users"), {{"ID", 90}, {"Code", "90"}, {"Name", "夜班"}, {"ParentID", 1},
                                                 {"Pwd", core::PasswordHash::Make(QStringLiteral("night"), 1000)}}));
  // A split takes a card off the group it was attached to.
  if (op == QLatin1String("split"))
    QVERIFY(b.exec(QStringLiteral("Update YL_SP Set ParentID=1, ParentCode='A001' Where Code='A002'")));
  const FaultTables before = faultSnapshot(b.db());
  QVERIFY(!before.text.isEmpty());
  int failures = 0;
  for (int n = 1; n <= 200; ++n) {
    testsupport::ScriptedPrompter prompter;
    bool ok;
    bool fired;
    {
      FailNthStatement fault(n);
      ok = op == QLatin1String("handover") ? runHandover(b) : runDeskOperation(b, prompter, op);
      fired = fault.fired();
    }
    const QStringList after = faultSnapshot(b.db()).text;
    if (!fired) {
      QVERIFY2(ok, qPrintable(QStringLiteral("undisturbed run failed: ") + prompter.lastMessage()));
      QVERIFY(after != before.text);
      break;
    }
    if (ok) {
      // The unit went round the failed statement (a code drawn again, say)
      // and completed: its work is there; start the next run from before it.
      QVERIFY2(after != before.text, qPrintable(QStringLiteral("statement %1 failed, the run said done, nothing written").arg(n)));
      QVERIFY2(restoreFaultTables(b.db(), before), qPrintable(b.db().LastError()));
      QCOMPARE(faultSnapshot(b.db()).text, before.text);
      continue;
    }
    ++failures;
    QCOMPARE(after, before.text);
    QVERIFY2(!prompter.messageTexts().isEmpty(), qPrintable(QStringLiteral("statement %1 failed silently").arg(n)));
  }
  QVERIFY(failures >= 1);
}

TV_TEST_GUILESS_MAIN(TestFaultRuns)
#include "tst_faultruns.moc"
