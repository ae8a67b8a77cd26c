#include "records/ReCode.h"

#include <cmath>

#include <QSet>

#include "bills/CodeCarry.h"
#include "core/ModuleLog.h"
#include "core/db/DbTool.h"
#include "core/db/Recordset.h"
#include "core/db/ScopedTransaction.h"
#include "grid/FlexGridModel.h"
#include "records/GridRows.h"

namespace records {

namespace {

const core::ModuleLog kLog(QStringLiteral("mdlDoc"));

// The whole number a text starts with, as a typed number reads ("4x" is 4,
// "abc" 0).
int LeadingNumber(const QString& text) {
  const QString t = text.trimmed();
  int n = 0;
  while (n < t.size() && t[n].isDigit() && t[n].unicode() < 128) ++n;
  return n == 0 ? 0 : t.left(n).toInt();
}

// Why the new codes would not be unique: two of them alike, or one that
// another record (not re-coded now) already carries.
QString ReCodeClash(core::DbTool& db, const QString& table, const QString& column, const QList<ReCodeChange>& changes) {
  QSet<QString> seen;
  QSet<qint64> recoded;
  for (const ReCodeChange& c : changes) recoded.insert(c.id);
  const QString sql = QStringLiteral("Select ID From %1 Where %2 = ?")
                          .arg(core::DbTool::QuoteIdentifier(table), core::DbTool::QuoteIdentifier(column));
  for (const ReCodeChange& c : changes) {
    if (seen.contains(c.newCode))
      return QStringLiteral("编码[") + c.newCode + QStringLiteral("]重复，没有记录被重新编码！");
    seen.insert(c.newCode);
    const core::RecordsetPtr rs = db.OpenRecordset(sql, {c.newCode});
    if (!rs) return db.LastError();
    for (; !rs->Eof(); rs->MoveNext())
      if (!recoded.contains(rs->Int(QStringLiteral("ID"))))
        return QStringLiteral("编码[") + c.newCode + QStringLiteral("]已被其他记录使用，没有记录被重新编码！");
  }
  return {};
}

}  // namespace

QString ReCodeColumn(const ReCodeOptions& o) {
  if (o.reCodeType == 1) return QStringLiteral("Code");
  if (o.reCodeType == 2) return QStringLiteral("CodeEx");
  return o.type == 0 ? QStringLiteral("Code") : QStringLiteral("BarCode");
}

QString ReCodeSourceColumn(const ReCodeOptions& o) {
  if (o.reCodeType == 1) return QStringLiteral("CodeEx");
  if (o.reCodeType == 2) return QStringLiteral("Code");
  return {};
}

QString ReCodeRefusal(const grid::FlexGridModel& grid, const ReCodeOptions& o) {
  const QString source = ReCodeSourceColumn(o);
  // A column the list does not show reads as empty: copying it would blank
  // every code of the list.
  if (!source.isEmpty() && grid.ColIndex(source) < 1)
    return QStringLiteral("列表中没有[") + source + QStringLiteral("]列，无法按该规则重新编码，没有记录被重新编码！");
  return {};
}

QList<ReCodeChange> PlanReCode(const QList<ReCodeRow>& rows, const ReCodeOptions& o) {
  QList<ReCodeChange> out;
  // Halves round to even, as the number box's value always has.
  qint64 number = o.useStartNo ? qint64(std::nearbyint(o.startNo)) : 1;
  const int length = LeadingNumber(o.lengthText);
  for (const ReCodeRow& row : rows) {
    const QString current = o.reCodeType == 0 && o.type != 0 ? row.barCode : row.code;
    if (o.onlyBlank && !current.trimmed().isEmpty()) continue;
    ReCodeChange c{row.gridRow, row.id, row.code, {}};
    switch (o.reCodeType) {
      case 1:
        // Nothing to copy: the record keeps its code.
        if (row.codeEx.trimmed().isEmpty()) continue;
        c.newCode = o.addIdRule1 ? row.codeEx + QLatin1Char('_') + QString::number(row.id) : row.codeEx;
        break;
      case 2:
        if (row.code.trimmed().isEmpty()) continue;
        c.newCode = o.addIdRule2 ? row.code + QLatin1Char('_') + QString::number(row.id) : row.code;
        break;
      default:
        c.newCode = o.prefix + QStringLiteral("%1").arg(number, length, 10, QLatin1Char('0'));
        break;
    }
    out << c;
    ++number;
  }
  return out;
}

ReCodeResult ReCode(core::DbTool& db, const QString& table, const QList<ReCodeRow>& rows, const ReCodeOptions& o) {
  ReCodeResult out;
  out.column = ReCodeColumn(o);
  if (!core::DbTool::IsValidIdentifier(table)) {
    out.reason = QStringLiteral("表名无效: ") + table;
    return out;
  }
  const QList<ReCodeChange> changes = PlanReCode(rows, o);
  const QString sql = QStringLiteral("Update %1 Set %2 = ? Where ID = ?")
                          .arg(core::DbTool::QuoteIdentifier(table), core::DbTool::QuoteIdentifier(out.column));
  core::ScopedTransaction tx(db);
  if (!tx.ok()) {
    out.reason = db.LastError();
    return out;
  }
  if (const QString clash = ReCodeClash(db, table, out.column, changes); !clash.isEmpty()) {
    out.reason = clash;
    tx.Rollback();
    return out;
  }
  // Goods, partners and members are named by their codes in other rows:
  // their codes change with those rows, through the one routine that
  // carries them.
  const std::optional<bills::CodeOwner> owner = bills::CodeOwnerOfTable(table);
  if (owner && out.column == QLatin1String("Code")) {
    QList<bills::CodeChange> carried;
    for (const ReCodeChange& c : changes) carried << bills::CodeChange{c.id, c.oldCode, c.newCode, {}, {}};
    const bills::CodeCarryResult r = bills::ChangeCodes(db, *owner, carried);
    if (!r.ok) {
      out.reason = r.reason;
      tx.Rollback();
      kLog.Error(QStringLiteral("ObjectReCode"), table, out.reason);
      return out;
    }
  } else {
    for (const ReCodeChange& c : changes) {
      if (!db.Execute(sql, {c.newCode, c.id})) {
        out.reason = QStringLiteral("编码[") + c.newCode + QStringLiteral("]保存失败，没有记录被重新编码：") + db.LastError();
        tx.Rollback();
        kLog.Error(QStringLiteral("ObjectReCode"), table, out.reason);
        return out;
      }
    }
  }
  if (!tx.Commit()) {
    out.reason = db.LastError();
    kLog.Error(QStringLiteral("ObjectReCode"), table, out.reason);
    return out;
  }
  out.ok = true;
  out.changes = changes;
  return out;
}

QList<ReCodeRow> ReCodeRows(const grid::FlexGridModel& grid, int range) {
  QList<ReCodeRow> rows;
  for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
    if (range == 1 && !grid.IsSelected(r)) continue;
    rows << ReCodeRow{r, CellId(grid, r, QStringLiteral("ID")), CellText(grid, r, QStringLiteral("Code")),
                      CellText(grid, r, QStringLiteral("BarCode")), CellText(grid, r, QStringLiteral("CodeEx"))};
  }
  return rows;
}

ReCodeResult ObjectReCode(core::DbTool& db, grid::FlexGridModel& grid, const QString& table, const ReCodeOptions& o) {
  if (const QString refusal = ReCodeRefusal(grid, o); !refusal.isEmpty()) {
    ReCodeResult out;
    out.column = ReCodeColumn(o);
    out.reason = refusal;
    return out;
  }
  ReCodeResult out = ReCode(db, table, ReCodeRows(grid, o.range), o);
  if (!out.ok) return out;
  const int col = grid.ColIndex(out.column);
  if (col >= 1)
    for (const ReCodeChange& c : out.changes) grid.setTextMatrix(c.gridRow, col, c.newCode);
  return out;
}

}  // namespace records
