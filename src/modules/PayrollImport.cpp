/*
 * Reads a sheet's header row into a key column and a list of amount columns, then updates one
 * payroll row per employee line inside one transaction. Headers match only payroll items that the
 * set defines and that PayrollAmountNames confirms as amounts, so the file can't reach other
 * columns. Refusals before the transaction touch nothing; inside it, leaving without Commit keeps
 * the old rows. Lines whose employee is not found or not unique are collected instead of stopping
 * the import, and PayrollImportMessage turns the outcome into text.
 */
#include "modules/PayrollImport.h"

#include <algorithm>

#include <QHash>

#include "core/Decimal.h"
#include "core/ModuleLog.h"
#include "core/db/DbTool.h"
#include "core/db/Recordset.h"
#include "core/db/ScopedTransaction.h"
#include "modules/Payroll.h"
#include "transfer/Workbook.h"

namespace modules {

namespace {

const core::ModuleLog kPayrollImportLog(QStringLiteral("dlgWzdGZ"));

bool HeaderIs(const QString& header, std::initializer_list<const char*> names) {
  for (const char* n : names)
    if (header.compare(QString::fromUtf8(n), Qt::CaseInsensitive) == 0) return true;
  return false;
}

// The result holds only the reason: ok stays false, and counts or names gathered before the
// refusal are dropped with the caller's own result.
PayrollImport Refused(const QString& why) {
  PayrollImport r;
  r.error = why;
  return r;
}

// A cell's amount: a number, or a text that is one; nullopt for an empty
// cell or any other text (the amount is then left as it was).
std::optional<core::Decimal> Amount(const QVariant& cell) {
  if (!cell.isValid() || cell.isNull()) return std::nullopt;
  if (cell.typeId() == QMetaType::Double) return core::Decimal::FromDouble(cell.toDouble());
  const QString text = cell.toString().trimmed();
  if (text.isEmpty()) return std::nullopt;
  return core::Decimal::Parse(text);
}

}  // namespace

PayrollImport ImportPayrollRows(core::DbTool& db, qint64 setId, qint64 periodId, const transfer::Sheet& rows) {
  const core::RecordsetPtr period =
      db.OpenRecordset(QStringLiteral("Select IsJZ From GZ_GZZT Where ID = ? And ZTID = ?"), {periodId, setId});
  if (!period) return Refused(db.LastError());
  if (period->Eof()) return Refused(QStringLiteral("请选定要导入的工资月份！"));
  if (period->Int(QStringLiteral("IsJZ")) == 1) return Refused(QStringLiteral("该月已经结账，不能导入！"));
  if (rows.RowCount() < 2) return Refused(QStringLiteral("文件中没有可导入的数据！"));

  // The items of the set, by their name and their field name, that are
  // payroll amounts of the rows (a working column never takes a value).
  const std::optional<QStringList> amounts = PayrollAmountNames(db);
  const core::RecordsetPtr items =
      db.OpenRecordset(QStringLiteral("Select Name, FieldName From GZ_ZTDetail Where ObjID = ? And TypeF = 0"), {setId});
  if (!amounts || !items) return Refused(db.LastError());
  QHash<QString, QString> columnOf;  // upper-case header → column of GZ_GZDetail
  for (; !items->Eof(); items->MoveNext()) {
    const QString field = items->Text(QStringLiteral("FieldName")).trimmed();
    const auto column = std::find_if(amounts->cbegin(), amounts->cend(),
                                     [&](const QString& c) { return c.compare(field, Qt::CaseInsensitive) == 0; });
    // An item without a matching amount column gets no entry, so its header is later passed over
    // like an unknown one.
    if (column == amounts->cend()) continue;
    // Both keys lead to the table's own spelling of the column, which is what the Update is built
    // from; when two items give the same key, the later one replaces the earlier.
    columnOf.insert(field.toUpper(), *column);
    const QString name = items->Text(QStringLiteral("Name")).trimmed();
    if (!name.isEmpty()) columnOf.insert(name.toUpper(), *column);
  }

  int byCode = -1, byName = -1;
  QList<std::pair<int, QString>> taken;  // file column, table column
  PayrollImport out;
  for (int c = 0; c < rows.ColCount(); ++c) {
    const QString header = rows.Text(0, c).trimmed();
    // Code and name headers are tested before the items, so an item named 姓名 would never be taken
    // as an amount. When several columns match, the last one is kept.
    if (HeaderIs(header, {"工号", "员工编号", "编码", "Code", "EmpCode"})) byCode = c;
    else if (HeaderIs(header, {"姓名", "员工", "Name"})) byName = c;
    else if (const auto it = columnOf.constFind(header.toUpper()); it != columnOf.constEnd()) {
      taken.append({c, *it});
      out.items << header;
    }
  }
  // Code wins over name: with 工号 in column 0 and 姓名 in column 1, key is 0 and the name column is
  // not read.
  const int key = byCode >= 0 ? byCode : byName;
  if (key < 0) return Refused(QStringLiteral("文件中找不到工号或姓名列！"));
  if (taken.isEmpty()) return Refused(QStringLiteral("文件中没有本工资帐套的工资项目列！"));

  core::ScopedTransaction tx(db);
  if (!tx.ok()) return Refused(db.LastError());
  // The inner join leaves out rows whose employee no longer exists, so such a person ends up in
  // notInPeriod.
  const QString find = byCode >= 0 ? QStringLiteral("Select D.ID From GZ_GZDetail As D Inner Join RS_Employee As E "
                                                    "On D.EmpID = E.ID Where D.ObjID = ? And E.Code = ?")
                                   : QStringLiteral("Select D.ID From GZ_GZDetail As D Inner Join RS_Employee As E "
                                                    "On D.EmpID = E.ID Where D.ObjID = ? And E.Name = ?");
  for (int r = 1; r < rows.RowCount(); ++r) {
    const QString who = rows.Text(r, key).trimmed();
    if (who.isEmpty()) continue;
    const core::RecordsetPtr row = db.OpenRecordset(find, {periodId, who});
    if (!row) return Refused(db.LastError());
    if (row->Eof()) {
      out.notInPeriod << who;
      continue;
    }
    // The ID must be read before MoveNext, which leaves the row.
    const qint64 rowId = row->Int(QStringLiteral("ID"));
    // A name two employees share cannot say whose amounts these are.
    row->MoveNext();
    if (!row->Eof()) {
      if (!out.ambiguous.contains(who)) out.ambiguous << who;
      continue;
    }
    QStringList sets;
    QVariantList values;
    for (const auto& [fileColumn, column] : taken)
      if (const std::optional<core::Decimal> v = Amount(rows.Value(r, fileColumn))) {
        sets << core::DbTool::QuoteIdentifier(column) + QStringLiteral(" = ?");
        values << QVariant::fromValue(*v);
      }
    // A line with no usable amount changes nothing and is neither counted nor listed.
    if (sets.isEmpty()) continue;
    // The row ID goes last because its placeholder follows those of Set: two amounts bind as
    // amount, amount, ID.
    values << rowId;
    if (!db.Execute(QStringLiteral("Update GZ_GZDetail Set %1 Where ID = ?").arg(sets.join(QStringLiteral(", "))), values)) {
      kPayrollImportLog.Error(QStringLiteral("ProcImport"), db.LastSql(), db.LastError());
      return Refused(QStringLiteral("导入失败：") + db.LastError());
    }
    ++out.imported;
  }
  if (!tx.Commit()) return Refused(QStringLiteral("导入失败：") + db.LastError());
  out.ok = true;
  return out;
}

QString PayrollImportMessage(const PayrollImport& r) {
  if (!r.ok) return r.error;
  QString text = QStringLiteral("成功导入") + QString::number(r.imported) + QStringLiteral("条记录！");
  if (!r.notInPeriod.isEmpty())
    text += QStringLiteral("\n以下员工不在本月工资中，没有导入：") + r.notInPeriod.join(QStringLiteral("，"));
  if (!r.ambiguous.isEmpty())
    text += QStringLiteral("\n以下姓名有重名员工，请按工号导入，没有导入：") + r.ambiguous.join(QStringLiteral("，"));
  return text;
}

}  // namespace modules
