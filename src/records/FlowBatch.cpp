/*
 * Turns the tick boxes of a list grid into approval actions, one row at a time. ResetGridAuthCols
 * prepares the grid after a load and SaveAuthInfoAll later reads the same columns back, so both
 * must agree on the column keys and on the extra row below the fixed ones. RunBatchApproval sits
 * in front and, in mode 0, needs the chooser installed through SetBatchFlowChooser before it can
 * get a flow. Rows are saved separately through SaveAuthInfoOne, and the counts gathered on the
 * way become the message shown at the end.
 */
#include "records/FlowBatch.h"

#include "bills/mdlJxcOrderInfo.h"
#include "core/DbGlobals.h"
#include "core/ModuleLog.h"
#include "core/SeamRegistry.h"
#include "core/db/DbTool.h"
#include "core/db/Recordset.h"
#include "grid/FlexGridModel.h"
#include "params/AccountSession.h"
#include "platform/PromptService.h"
#include "records/FlowAction.h"
#include "records/FlowSteps.h"
#include "records/GridRows.h"

namespace records {

namespace {

const core::ModuleLog kFlowBatchLog(QStringLiteral("mdlDoc"));
core::Seam<BatchFlowChooser> gBatchFlowChooser("records", "SetBatchFlowChooser");
const QString kTrue = QStringLiteral("True");
const QString kFalse = QStringLiteral("False");

// Accepts "True" in any case or a number other than 0: "true", "1" and "-1" count as ticked, while
// "", "0" and "False" do not. A grid without the column reads as not ticked.
bool Ticked(const grid::FlexGridModel& grid, int row, const QString& key) {
  const int col = grid.ColIndex(key);
  if (col < 0) return false;
  const QString t = grid.TextMatrix(row, col).trimmed();
  if (t.compare(kTrue, Qt::CaseInsensitive) == 0) return true;
  bool isNumber = false;
  const double n = t.toDouble(&isNumber);
  return isNumber && n != 0;
}

}  // namespace

bool ResetGridAuthCols(int mode, grid::FlexGridModel& grid, const QString& nodeCaption) {
  const int submitCol = grid.ColIndex(QStringLiteral("@AuthSubmit"));
  const bool switchRow = mode == 1 || nodeCaption == flowword::kBackAtMaker;
  if (!switchRow) {
    if (submitCol > 0) grid.setColHidden(submitCol, true);
  } else {
    // Inserted before the clearing loop below, so the new row's own tick boxes start as "False"
    // too. SaveAuthInfoAll begins one row further down.
    grid.InsertRow(grid.FixedRows());
    if (submitCol > 0) grid.setColHidden(submitCol, false);
  }
  for (const QString& key : {QStringLiteral("@AuthSubmit"), QStringLiteral("@AuthPass"), QStringLiteral("@AuthNoPass")}) {
    const int col = grid.ColIndex(key);
    if (col <= 0) continue;
    for (int r = grid.FixedRows(); r < grid.Rows(); ++r) grid.setTextMatrix(r, col, kFalse);
  }
  return switchRow;
}

void SetBatchFlowChooser(BatchFlowChooser chooser) { gBatchFlowChooser.Install(std::move(chooser)); }

bool RunBatchApproval(QWidget* owner, params::AccountSession& session, int mode, const QString& caption,
                      grid::FlexGridModel& grid, int gridType, const QString& table) {
  qint64 flow = 0;
  if (mode == 0) {
    // With no chooser installed the batch ends here without a message.
    const BatchFlowChooser* choose = gBatchFlowChooser.Use();
    if (!choose) return false;
    const std::optional<qint64> chosen = (*choose)(owner, gridType);
    if (!chosen) return false;
    if (*chosen < 1) {
      platform::Warn(QStringLiteral("还未选定审核流程!"));
      return false;
    }
    flow = *chosen;
  }
  // In modes other than 0 the flow is still 0, which leaves the choice to each row. The result is
  // dropped, so true means that the batch ran, not that its rows were saved.
  SaveAuthInfoAll(session, mode, caption, grid, gridType, table, flow);
  return true;
}

QString TableOfRecordKind(int dbid) {
  if (!core::gDbSys || dbid == 0) return {};
  core::DbTool& sys = *core::gDbSys;
  if (const core::RecordsetPtr rs = sys.OpenRecordset(QStringLiteral("Select tblName From DBTblList Where ID=?"), {dbid});
      rs && !rs->Eof() && !rs->Text(QStringLiteral("tblName")).trimmed().isEmpty())
    return rs->Text(QStringLiteral("tblName")).trimmed();
  // If several bill kinds share the grid type, the order by ID makes the lowest one win.
  const core::RecordsetPtr bill =
      sys.OpenRecordset(QStringLiteral("Select ID, OrderType From OrderList Where GridType=? Order By ID"), {dbid});
  if (!bill || bill->Eof()) return {};
  bool numeric = false;
  const int orderType = bill->Text(QStringLiteral("OrderType")).trimmed().toInt(&numeric);
  // An OrderType that is no whole number, blank included, falls back to the row's ID: "7" asks for
  // the table of type 7, a blank in row 12 for that of type 12.
  return bills::mdlJxc::GetTableName(numeric ? orderType : int(bill->Int(QStringLiteral("ID"))));
}

// Ticks are counted before the save, so a row whose save fails shows up in both lines: 3 passed, 1
// rejected and 1 failed save read as [4] submitted and [1] incomplete. If the only ticked rows are
// ticked both ways, the refusal comes first and the failed count follows it.
QString BatchSummary(const BatchResult& r) {
  QString text = r.passed + r.rejected > 0
                     ? QStringLiteral("已经提交[%1]条记录").arg(r.passed + r.rejected)
                     : QStringLiteral("没有明确审核意见，不能批量提交,请至少选定一条记录进行审核!");
  if (r.failed > 0) text += QStringLiteral("\n[%1]条记录信息不全不能通过审批!").arg(r.failed);
  return text;
}

BatchResult SaveAuthInfoAll(params::AccountSession& session, int mode, const QString& caption, grid::FlexGridModel& grid,
                            int gridType, const QString& table, qint64 chosenFlow) {
  BatchResult out;
  const int flowCol = grid.ColIndex(QStringLiteral("FLowID"));
  const int lockCol = grid.ColIndex(QStringLiteral("@IsLock"));
  const bool hasKind = grid.ColIndex(QStringLiteral("DBID")) > 0;
  const bool hasCaption = grid.ColIndex(QStringLiteral("OrderCaption")) > 0;
  if (grid.ColIndex(QStringLiteral("BillMan")) < 1)
    kFlowBatchLog.Error(QStringLiteral("SaveAuthInfoAll"), QStringLiteral("缺少BillMan字段"));
  for (int r = grid.FixedRows() + 1; r < grid.Rows(); ++r) {
    ApprovalAction a;
    a.caption = hasCaption ? CellText(grid, r, QStringLiteral("OrderCaption")) : caption;
    a.dbid = hasKind ? int(CellId(grid, r, QStringLiteral("DBID"))) : gridType;
    a.record = CellId(grid, r, hasKind ? QStringLiteral("ObjID") : QStringLiteral("ID"));
    // A work-list row is not the record: the record lives in its kind's table.
    a.table = hasKind ? TableOfRecordKind(a.dbid) : table;
    const QString maker = CellText(grid, r, QStringLiteral("BillMan"));
    if (mode == 1) {
      const bool pass = Ticked(grid, r, QStringLiteral("@AuthPass"));
      const bool reject = Ticked(grid, r, QStringLiteral("@AuthNoPass"));
      if (!pass && !reject) continue;
      if (pass && reject) {
        // Ticked both ways says nothing: it is not acted on.
        ++out.failed;
        continue;
      }
      a.choice = pass ? flowword::kPass : flowword::kReject;
      ++(pass ? out.passed : out.rejected);
      a.opinion = CellText(grid, r, QStringLiteral("@AuthNote"));
    } else {
      if (!Ticked(grid, r, QStringLiteral("@AuthSubmit"))) continue;
      ++out.passed;
    }
    // Tested only at the first row to be acted on, so nothing has been saved when the run stops
    // here. A batch without ticks gets the ordinary summary even if the column is missing.
    if (flowCol < 0) {
      out.stopped = true;
      out.message = QStringLiteral("缺少流程ID 【FlowID】字段将无法正确保存,请在显示隐藏列操作中增加FlowID字段！ ");
      platform::Info(out.message);
      return out;
    }
    if (chosenFlow > 0) {
      a.flow = chosenFlow;
      grid.setTextMatrix(r, flowCol, QString::number(chosenFlow));
    } else {
      a.flow = CellId(grid, r, QStringLiteral("FLowID"));
      // The row's own flow wins; a 0 there is looked up by maker and kind. The lookup can answer 0
      // as well, and that 0 is passed on to the save.
      if (a.flow == 0) a.flow = GetUserFlowID(session.db(), maker, a.dbid);
    }
    if (SaveAuthInfoOne(session, a).ok) {
      if (lockCol >= 0) grid.setTextMatrix(r, lockCol, kTrue);
    } else {
      ++out.failed;
    }
  }
  out.message = BatchSummary(out);
  platform::Info(out.message);
  return out;
}

}  // namespace records
