#pragma once
// Review opinions of a stored bill: free-text opinions reviewers attach to
// it (table JXC_OrderAuth), each reviewer changing only his own. The detail
// grid of the bill window shows them by the column keys ID, AuthMan,
// AuthDate and AuthCont, below the approval steps of the bill's flow; the
// number an opinion's row shows is the stored row's ID (a step shows none).

#include <functional>
#include <optional>

#include <QDateTime>
#include <QString>

namespace core {
class DbTool;
}
namespace goods {
class LineGrid;
}

namespace billwindow {

struct Opinion {
  qint64 id = 0;
  QString authMan;
  QDateTime authDate;
  QString text;
};

// The opinions of a bill, oldest first (nullopt when the query failed).
std::optional<QList<Opinion>> LoadOpinions(core::DbTool& db, const QString& billCode);
// Appends the opinions' rows below the rows the detail grid holds.
void ShowOpinions(goods::LineGrid& grid, const QList<Opinion>& opinions);

// Asks the opinion (caption and prompt "请输入评审意见"); nullopt when cancelled.
using AskOpinionFn = std::function<std::optional<QString>()>;

struct OpinionContext {
  core::DbTool* db = nullptr;
  QString billCode;      // the bill reviewed
  bool billStored = false;
  QString userName;
  QDateTime now;
  // denied(oper): the review right (operation 5 of the window) is refused;
  // the callee has shown why.
  std::function<bool(int oper)> denied;
  AskOpinionFn ask;
};

// Adds an opinion (the number from the next-id service) and appends its row
// to the grid. False (nothing written) when refused or cancelled.
bool AddOpinion(goods::LineGrid& detail, const OpinionContext& ctx);
// Changes the opinion of the grid's row: only the reviewer's own. False
// (nothing written) when refused, cancelled, or the row is no opinion.
bool ChangeOpinion(goods::LineGrid& detail, int row, const OpinionContext& ctx);

}  // namespace billwindow
