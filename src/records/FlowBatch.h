#pragma once
// Approval of many records from the tick boxes of a list grid (mdlDoc's
// ResetGridAuthCols and SaveAuthInfoAll): an approval list passes or rejects
// each ticked row, another list submits each ticked row into a flow. Every
// row is one approval action with its own rights check.

#include <functional>
#include <optional>

#include <QString>

class QWidget;

namespace grid {
class FlexGridModel;
}
namespace params {
class AccountSession;
}

namespace records {

// After each load: a blank first row (approval lists and the view of
// records not submitted or rejected), the submit column shown or hidden, and
// every tick box cleared. True when the blank row (the switch of every row's
// ticks) was put in.
bool ResetGridAuthCols(int mode, grid::FlexGridModel& grid, const QString& nodeCaption);

struct BatchResult {
  int passed = 0;    // ticked to pass, or to submit
  int rejected = 0;  // ticked to reject
  int failed = 0;    // actions that wrote nothing (a row ticked both ways too)
  bool stopped = false;  // the grid lacks the flow column
  QString message;   // the summary shown
};

// Mode 1: approval list; mode 0: ordinary list, every row into `chosenFlow`
// (the flow the user chose for the batch); other modes: each row into its
// own flow, or the maker's first flow. The summary is shown; locked rows get
// "True" in @IsLock. A grid with a "DBID" column (the work list) names each
// row's record kind, and the record lives in that kind's table, not in
// `table`.
BatchResult SaveAuthInfoAll(params::AccountSession& session, int mode, const QString& caption,
                            grid::FlexGridModel& grid, int gridType, const QString& table, qint64 chosenFlow = 0);

// The table of the records of a record kind: the record type's table
// (DBTblList), else the header table of the bill kind whose grid type it is
// (OrderList); empty when the system database names none.
QString TableOfRecordKind(int dbid);

// Asks the user which flow a batch of record kind `gridType` goes into:
// nullopt when cancelled, 0 when none was chosen. Installed at start-up.
using BatchFlowChooser = std::function<std::optional<qint64>(QWidget* owner, int gridType)>;
void SetBatchFlowChooser(BatchFlowChooser chooser);

// The list's batch button: an ordinary list (mode 0) first asks for the
// flow of the whole batch ("还未选定审核流程!" when none is chosen, nothing
// when cancelled); then SaveAuthInfoAll. False when nothing was run.
bool RunBatchApproval(QWidget* owner, params::AccountSession& session, int mode, const QString& caption,
                      grid::FlexGridModel& grid, int gridType, const QString& table);

// "已经提交[n]条记录" and the failed count, or the refusal of an empty batch.
QString BatchSummary(const BatchResult& result);

}  // namespace records
