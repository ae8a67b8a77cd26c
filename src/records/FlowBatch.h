#pragma once
// Approval of many records from the tick boxes of a list grid (mdlDoc's
// ResetGridAuthCols and SaveAuthInfoAll): an approval list passes or rejects
// each ticked row, another list submits each ticked row into a flow. Every
// row is one approval action with its own rights check.

#include <QString>

namespace grid {
class FlexGridModel;
}
namespace params {
class AccountSession;
}

namespace records {

// After each load: a blank first row (approval lists and the view of
// records not submitted or rejected), the submit column shown or hidden, and
// every tick box cleared.
void ResetGridAuthCols(int mode, grid::FlexGridModel& grid, const QString& nodeCaption);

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
// "True" in @IsLock.
BatchResult SaveAuthInfoAll(params::AccountSession& session, int mode, const QString& caption,
                            grid::FlexGridModel& grid, int gridType, const QString& table, qint64 chosenFlow = 0);

// "已经提交[n]条记录" and the failed count, or the refusal of an empty batch.
QString BatchSummary(const BatchResult& result);

}  // namespace records
