// A batch approval of 1,000 ticked rows of an approval list: 1,000 stock
// bills submitted into a two-step flow by their maker, then passed in one
// batch by the approver of the first step (each row one checked action: the
// rights check, the recheck under the record's lock, the action row, the
// record's state, the work list). Against it the raw writes of the same
// actions: per row one transaction with the action row, the record's state
// and the work list, bound values.
// Usage: bench_approve [sqlite|pg] [rows]

#include <cstdio>
#include <vector>

#include <QCoreApplication>
#include <QElapsedTimer>

#include "core/db/DbTool.h"
#include "grid/FlexGridModel.h"
#include "params/AccountSession.h"
#include "params/ParamGlobals.h"
#include "params/Permissions.h"
#include "records/FlowAction.h"
#include "records/FlowBatch.h"
#include "BenchBooks.h"
#include "BenchMedian.h"

namespace {

constexpr int kRuns = 3;
constexpr int kKind = 7401;

bool Exec(core::DbTool& db, const QString& sql, const QVariantList& params = {}) {
  if (db.Execute(sql, params)) return true;
  std::fprintf(stderr, "%s: %s\n", qPrintable(sql), qPrintable(db.LastError()));
  return false;
}

std::unique_ptr<params::AccountSession> Login(const core::DbToolPtr& db, int id, const QString& name) {
  params::gLoginID = id;
  params::gUserName = name;
  params::mdlSystem::InitUserPermAll(0);
  params::AccountSession::Parts parts;
  parts.user.name = name;
  parts.user.loginID = id;
  parts.softID = 27;
  return std::make_unique<params::AccountSession>(db, parts);
}

bool MakeFlow(core::DbTool& db) {
  return Exec(db, QStringLiteral("Insert Into Sys_Users (ID, Code, Name, ParentID, GroupID, AuthGrade) "
                                 "Values (11, 'U11', '张三', 1, 0, 0), (12, 'U12', '李四', 1, 0, 0)")) &&
         Exec(db, QStringLiteral("Insert Into OA_FlowList (ID, Name, DBID, UserListPerm, StepS) Values (1, 'F', ?, '张三', 1)"),
              {kKind}) &&
         Exec(db, QStringLiteral("Insert Into OA_FlowStep (ID, ObjID, StepNo, Name, AuthManList) "
                                 "Values (1, 1, 1, '审核', '李四'), (2, 1, 2, '复核', '李四')"));
}

bool Bills(core::DbTool& db, int rows) {
  if (!Exec(db, QStringLiteral("Delete From JXC_IOCK")) || !Exec(db, QStringLiteral("Delete From OA_AuthStep")) ||
      !Exec(db, QStringLiteral("Delete From OA_FlowAuthList")) || !Exec(db, QStringLiteral("Delete From HT_Auth")) ||
      !db.BeginTrans())
    return false;
  for (int id = 1; id <= rows; ++id)
    if (!Exec(db, QStringLiteral("Insert Into JXC_IOCK (ID, Code, OrderType, BillMan) Values (?, ?, 31, '张三')"),
              {id, QStringLiteral("RK%1").arg(id)}))
      return false;
  return db.CommitTrans();
}

// The setting up: every submission in one transaction (each action then a
// savepoint), so the rounds do not wait for a thousand durable commits.
bool SubmitAll(params::AccountSession& maker, int rows) {
  core::DbTool& db = maker.db();
  if (!db.BeginTrans()) return false;
  for (int id = 1; id <= rows; ++id) {
    records::ApprovalAction a;
    a.flow = 1;
    a.dbid = kKind;
    a.table = QStringLiteral("JXC_IOCK");
    a.record = id;
    const records::ApprovalResult r = records::SaveAuthInfoOne(maker, a);
    if (!r.ok) {
      std::fprintf(stderr, "submit %d: %s\n", id, qPrintable(r.reason));
      db.RollbackTrans();
      return false;
    }
  }
  return db.CommitTrans();
}

// The approval list: a blank first row, then every bill ticked to pass.
void TickAll(grid::FlexGridModel& grid, int rows) {
  const QStringList keys{"", "ID", "BillMan", "FLowID", "@AuthPass", "@AuthNoPass", "@AuthNote", "@IsLock"};
  grid.setCols(int(keys.size()));
  grid.setRows(1);
  grid.setFixedRows(1);
  for (int c = 0; c < keys.size(); ++c) grid.setColKey(c, keys[c]);
  for (int id = 1; id <= rows; ++id) grid.AppendRow({"", QString::number(id), "张三", "1", "", "", "", ""});
  records::ResetGridAuthCols(1, grid, {});
  for (int r = 2; r < grid.Rows(); ++r) grid.setTextMatrix(r, 4, QStringLiteral("True"));
}

bool RawPasses(core::DbTool& db, int rows) {
  const QDateTime now = QDateTime::currentDateTime();
  for (int id = 1; id <= rows; ++id) {
    if (!db.BeginTrans()) return false;
    if (!Exec(db, QStringLiteral("Insert Into OA_AuthStep (ID, DBID, ObjID, FlowID, StepNo, StepName, AuthMan, AuthResult, "
                                 "AuthTime) Values (?, ?, ?, 1, 1, '审核', '李四', '通过', ?)"),
              {100000 + id, kKind, id, now}) ||
        !Exec(db, QStringLiteral("Update JXC_IOCK Set AuthMan = '李四', AuthStatus = '等待办理' Where ID = ?"), {id}) ||
        !Exec(db, QStringLiteral("Update OA_FlowAuthList Set AuthStepNo = 2, AuthMan = '李四' Where ObjID = ? And DBID = ? And FlowID = 1"),
              {id, kKind}) ||
        !db.CommitTrans())
      return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const bool pg = argc > 1 && QByteArray(argv[1]) == "pg";
  const int rows = argc > 2 ? QByteArray(argv[2]).toInt() : 1000;
  bench::Books books;
  if (!books.Open(pg) || !MakeFlow(books.db())) return 1;
  core::DbTool* const db = &books.db();

  std::vector<double> batchMs, rawMs;
  for (int round = 0; round <= kRuns; ++round) {
    if (!Bills(*db, rows)) return 1;
    if (!SubmitAll(*Login(books.dbPtr(), 11, QStringLiteral("张三")), rows)) return 1;
    const auto approver = Login(books.dbPtr(), 12, QStringLiteral("李四"));
    grid::FlexGridModel grid;
    TickAll(grid, rows);
    QElapsedTimer t;
    t.start();
    const records::BatchResult r = records::SaveAuthInfoAll(*approver, 1, QStringLiteral("入库单"), grid, kKind,
                                                            QStringLiteral("JXC_IOCK"));
    const double batch = t.nsecsElapsed() / 1e6;
    if (r.passed != rows || r.failed != 0) {
      std::fprintf(stderr, "batch: %s\n", qPrintable(r.message));
      return 1;
    }
    if (!Bills(*db, rows)) return 1;
    if (!SubmitAll(*Login(books.dbPtr(), 11, QStringLiteral("张三")), rows)) return 1;
    t.restart();
    if (!RawPasses(*db, rows)) return 1;
    const double raw = t.nsecsElapsed() / 1e6;
    if (round == 0) continue;  // warm-up
    batchMs.push_back(batch);
    rawMs.push_back(raw);
  }
  const double batch = bench::Median(batchMs), raw = bench::Median(rawMs);
  std::printf("| engine | rows | batch approval | per row | raw writes | ÷ raw |\n|---|---|---|---|---|---|\n");
  std::printf("| %s | %d | %.0f ms | %.2f ms | %.0f ms | %.2f |\n", pg ? "PostgreSQL" : "SQLite", rows, batch,
              batch / rows, raw, batch / raw);
  return 0;
}
