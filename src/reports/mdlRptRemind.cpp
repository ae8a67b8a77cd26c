/*
 * Walks the AnlyList tree, runs the stored query of each reminder row it reads and marks the
 * reports whose query returns rows. Rows come from the system database, while their queries run on
 * the account set. The marks live in one set shared by the whole program, which MarkedText() reads
 * to add "[*]" to a caption.
 */
#include "reports/mdlRptRemind.h"

#include "core/Decimal.h"
#include "core/db/Recordset.h"
#include "reports/ReportConditions.h"

namespace reports::mdlRpt {

namespace {

QSet<QString>& marks() {
  static QSet<QString> m;
  return m;
}

// Whether the stored query returns a row: first asked for one row only,
// then (a query that does not take that form) run as it stands.
bool ReturnsRows(core::DbTool& account, const QString& sql) {
  if (sql.trimmed().isEmpty()) return false;
  // An opened result settles it, even when empty; only a null one leads to the plain run. SQL
  // Server, for one, refuses a bare Order By inside a derived table.
  if (auto rs = OpenReportQuery(account, {QStringLiteral("Select Top 1 * From (") + sql + QStringLiteral(") tvRemind"), {}, {}}))
    return rs->RecordCount() > 0;
  if (auto rs = OpenReportQuery(account, {sql, {}, {}})) return rs->RecordCount() > 0;
  return false;
}

void Check(core::DbTool& sys, core::DbTool& account, int parentID, const QString& idList, QSet<int>& visited) {
  QString sql = QStringLiteral("Select * From AnlyList Where ParentID = ?");
  QVariantList params{parentID};
  // The id list narrows the top level only; the levels below are read in full.
  if (parentID == 0 && !idList.trimmed().isEmpty()) {
    QStringList ids;
    for (const QString& part : idList.split(',', Qt::SkipEmptyParts)) {
      bool ok = false;
      const int id = part.trimmed().toInt(&ok);
      // Parts that are not numbers are dropped: "12, x, 15" binds 12 and 15. If none is left, no
      // filter is added.
      if (!ok) continue;
      ids << QStringLiteral("?");
      params << id;
    }
    if (!ids.isEmpty()) sql += QStringLiteral(" And ID In (") + ids.join(',') + ')';
  }
  const core::RecordsetPtr rs = sys.OpenRecordset(sql + QStringLiteral(" Order By OrderNo"), params);
  for (; rs && !rs->Eof(); rs->MoveNext()) {
    const int id = int(rs->Int(QStringLiteral("ID")));
    const QString key = QString::number(id) + 'K';
    if (core::Decimal::LeadingNumber(rs->Text(QStringLiteral("IsTip"))).toInt64() == 1) {
      // Cleared before the query runs, so a failed or empty query leaves no old mark.
      marks().remove(key);
      if (ReturnsRows(account, rs->Text(QStringLiteral("SqlQuery")))) marks().insert(key);
    }
    // A row that lists itself (or an ancestor) as its parent is checked once.
    if (!visited.contains(id)) {
      visited.insert(id);
      Check(sys, account, id, idList, visited);
    }
  }
}

}  // namespace

void CheckRemindCounts(core::DbTool& sys, core::DbTool& account, int parentID, const QString& idList) {
  // Starting with parentID keeps a row that names it as its own child from being descended into
  // again.
  QSet<int> visited{parentID};
  Check(sys, account, parentID, idList, visited);
}

// Refers to the live set, which changes with the next check or clearing.
const QSet<QString>& RemindMarks() { return marks(); }

void ClearRemindMarks() { marks().clear(); }

QString MarkedText(const QString& key, const QString& text) {
  // Keys are the report id followed by "K", such as "12K"; a bare "12" finds no mark.
  return marks().contains(key) ? text + QStringLiteral("[*]") : text;
}

QString ShowRemindSetting(int softID) { return QStringLiteral("ShowRemind") + QString::number(softID); }

}  // namespace reports::mdlRpt
