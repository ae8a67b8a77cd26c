#pragma once
// Reminder reports (report rows with IsTip 1): the check that runs their
// queries and remembers which ones return rows, and the marks it puts on a
// report tree. The marks live for the whole run of the program.

#include <QSet>
#include <QString>

#include "core/db/DbTool.h"

namespace reports::mdlRpt {

// Refreshes the marks of the reminder reports below the parent (with the
// parent 0, only the roots of the ID list, "38" for example), checking child
// rows whatever their own kind. Report rows from `sys`, queries on `account`.
void CheckRemindCounts(core::DbTool& sys, core::DbTool& account, int parentID, const QString& idList);

// The tree-node keys ("<ID>K") of the reminder reports whose query returned
// rows at their last check.
const QSet<QString>& RemindMarks();
void ClearRemindMarks();
// The node's text with its mark: "X" becomes "X[*]" for a marked key.
QString MarkedText(const QString& key, const QString& text);

// Setting names of the reminder window.
QString ShowRemindSetting(int softID);  // "ShowRemind27"
inline const QString kTipAnlyTypeSetting = QStringLiteral("TipAnlyType");

}  // namespace reports::mdlRpt
