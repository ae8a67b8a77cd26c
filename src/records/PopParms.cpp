/*
 * Supplies the data behind a pop-up editor: list items cut from a text, the value a chosen item
 * gives back, a goods query and the stock per warehouse. PopListItems and PopListResult must be
 * called with the same mode, since the number filled in by one is what the other returns.
 * PopGoodsQuery only builds SQL and its values, while LoadPopStock runs its queries and may also
 * insert rows.
 */
#include "records/PopParms.h"

#include "core/ModuleLog.h"
#include "core/db/DbTool.h"
#include "core/db/IdCounter.h"
#include "core/db/Recordset.h"

namespace records {

namespace {

const core::ModuleLog kPopParmsLog(QStringLiteral("popParms"));

// One "?" per value, joined by commas: 3 gives "?,?,?".
QString Marks(int n) {
  QStringList m;
  for (int i = 0; i < n; ++i) m << QStringLiteral("?");
  return m.join(QLatin1Char(','));
}

}  // namespace

QList<PopListItem> PopListItems(const QString& result, PopMode mode) {
  QList<PopListItem> out;
  if (result.isEmpty()) return out;
  // Empty pieces are kept: "a,,b" gives three items, the middle one with an empty text.
  for (const QString& piece : result.split(QLatin1Char(','))) {
    PopListItem item;
    item.text = piece;
    if (mode == PopMode::NumberedList) {
      const int blank = piece.indexOf(QLatin1Char(' '));
      if (blank >= 0) {
        bool ok = false;
        const qint64 n = piece.left(blank).trimmed().toLongLong(&ok);
        item.number = ok ? n : 0;
        // Only the first blank separates, so "12 red paint" carries 12 and shows "red paint".
        item.text = piece.mid(blank + 1);
      }
    }
    out << item;
  }
  return out;
}

QString PopListResult(const PopListItem& item, PopMode mode) {
  if (mode == PopMode::NumberedList) return item.number == 0 ? QString() : QString::number(item.number);
  return item.text;
}

PopQuery PopGoodsQuery(qint64 group, bool stockOnly, const QStringList& userWarehouses) {
  PopQuery q;
  const bool all = group == 0 || group == 1;
  if (!stockOnly) {
    q.sql = all ? QStringLiteral("Select * From Pub_CJB") : QStringLiteral("Select * From Pub_CJB Where GroupID = ?");
    if (!all) q.params << group;
    q.sql += QStringLiteral(" Order By Code");
    return q;
  }
  QString stock = QStringLiteral("(DownAmount <> 0 Or UpAmount <> 0)");
  if (!userWarehouses.isEmpty()) {
    stock += QStringLiteral(" And CKName In (") + Marks(int(userWarehouses.size())) + QLatin1Char(')');
    // The warehouse marks stand before the group mark in the finished SQL, so these values must go
    // in before the group is appended below.
    for (const QString& ck : userWarehouses) q.params << ck;
  }
  // Grouping by CLCode makes goods stocked in several warehouses appear once in the join.
  q.sql = QStringLiteral("Select C.*, J.CLCode From v_PubCJB C Inner Join (Select CLCode From JXC_CKCJB Where ") + stock +
          QStringLiteral(" Group By CLCode) J On C.Code = J.CLCode Where ") +
          (all ? QStringLiteral("1=1") : QStringLiteral("C.GroupID = ?")) + QStringLiteral(" Order By C.Code");
  if (!all) q.params << group;
  return q;
}

QList<PopStockRow> LoadPopStock(core::DbTool& db, const QString& code, const QString& scopeWhere) {
  QList<PopStockRow> out;
  const core::RecordsetPtr cks = db.OpenRecordset(
      QStringLiteral("Select * From JXC_CK") + (scopeWhere.isEmpty() ? QString() : QStringLiteral(" Where ") + scopeWhere) +
      QStringLiteral(" Order By OrderNo"));
  if (!cks) {
    kPopParmsLog.Error(QStringLiteral("LoadProp"), code, db.LastError());
    return out;
  }
  for (; !cks->Eof(); cks->MoveNext()) {
    PopStockRow row;
    row.ckName = cks->Text(QStringLiteral("Name"));
    const core::RecordsetPtr rs = db.OpenRecordset(
        QStringLiteral("Select Amount, UpAmount, DownAmount From JXC_CKCJB Where CKName = ? And CLCode = ?"),
        {row.ckName, code});
    // Only a query that succeeded and found nothing leads to an insert; after a failed read the
    // warehouse is listed without touching the table.
    if (rs && !rs->Eof()) {
      row.amount = rs->Dec(QStringLiteral("Amount"));
      row.upAmount = rs->Dec(QStringLiteral("UpAmount"));
      row.downAmount = rs->Dec(QStringLiteral("DownAmount"));
    } else if (rs) {
      // The warehouse gets its row of the goods once, with zero amounts.
      const auto id = core::DrawIds(db, QStringLiteral("JXC_CKCJB"), QStringLiteral("ID"));
      // Without an ID the insert is not tried. Either failure is logged, and the warehouse still
      // appears in the result.
      if (!id || !db.Execute(QStringLiteral("Insert Into JXC_CKCJB (ID, CKName, CLCode, Amount, UpAmount, DownAmount) "
                                            "Values (?, ?, ?, 0, 0, 0)"),
                             {*id, row.ckName, code}))
        kPopParmsLog.Error(QStringLiteral("LoadProp"), code, db.LastError());
    }
    out << row;
  }
  return out;
}

}  // namespace records
