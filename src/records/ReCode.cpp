#include "records/ReCode.h"

#include <cmath>

#include <QHash>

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
  // Goods, partners, members, technicians, tiles… are named by their codes
  // in other rows (the registry of bills/Namings.h): their codes change with
  // those rows, through the one routine that carries them and checks the
  // clash. A column no row names is checked by the same clash check alone.
  const std::optional<bills::CodeOwner> owner = bills::CodeOwnerOfTable(table);
  // Each record's value of the column written, as the grid showed it.
  QHash<qint64, QString> before;
  for (const ReCodeRow& r : rows)
    before.insert(r.id, out.column == QLatin1String("BarCode") ? r.barCode
                        : out.column == QLatin1String("CodeEx") ? r.codeEx
                                                                : r.code);
  QList<bills::CodeChange> asked;
  for (const ReCodeChange& c : changes) asked << bills::CodeChange{c.id, before.value(c.id), c.newCode, {}, {}};
  if (owner && bills::NamedColumnOf(table, out.column) == bills::NamedColumn::Key) {
    const bills::CodeCarryResult r = bills::ChangeCodes(db, *owner, asked);
    if (!r.ok) {
      out.reason = r.reason;
      tx.Rollback();
      kLog.Error(QStringLiteral("ObjectReCode"), table, out.reason);
      return out;
    }
  } else {
    if (const QString clash = bills::NewCodeClash(db, table, out.column, asked); !clash.isEmpty()) {
      out.reason = clash;
      tx.Rollback();
      return out;
    }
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
