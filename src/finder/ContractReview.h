#pragma once
// The contract review list without its window: the review items of a
// project beside its review records, the review of one item, and the
// release of a project for settlement once every required item is approved.

#include <optional>

#include <QDateTime>
#include <QList>
#include <QString>

#include "finder/SqlText.h"

namespace core {
class DbTool;
}

namespace finder {

// The items of the review template beside the project's review records
// (by project id or code); items without a record have empty record columns.
SqlPiece ReviewListQuery(qint64 projectId, const QString& projectCode);

// One row of the review list as the window read it.
struct ReviewItem {
  QString caption;     // OrderCaption
  QString needAuth;    // NeedAuth cell
  QString result;      // AuthResult cell
};

struct SettleCheck {
  bool ok = false;
  QString warning;     // told to the user
  QString error;       // a NeedAuth that is no number (logged)
};
// A pipeline project ("管线") needs no "罐清洗", every other kind no "管线表".
// The first required item not approved ("同意") in list order is named.
SettleCheck CheckProjectSettlement(const QString& projectName, const QString& projectKind,
                                   const QList<ReviewItem>& items);
QString SettleQuestion(const QString& projectName);
// The project's work state becomes "完工".
bool SettleProject(core::DbTool& db, const QString& projectCode);

// The reviewed record (its table and id) and its review record take the
// opinion, the user and the time in one transaction. The table must be a
// record or bill table of the configuration (`sysDb`); a row without a
// review record is refused. The reason of a refusal, or nullopt when saved.
std::optional<QString> SaveReview(core::DbTool& db, core::DbTool& sysDb, const QString& reviewedTable,
                                  qint64 reviewedId, qint64 reviewId, const QString& opinion,
                                  const QString& userName, const QDateTime& now);

}  // namespace finder
