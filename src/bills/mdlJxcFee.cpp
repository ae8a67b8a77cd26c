/*
 * Stores the lines of a bill by deleting the old ones and inserting the new ones in one unit, and
 * keeps the settled amount of related stock bills in step. SaveFee and SaveCWDetail share
 * saveGridLines and differ in two callbacks: one completes a row before it is stored, the other
 * runs once it is. For fee rows the second callback leads to UpdateRelOrdersByFee, which joins the
 * running unit, so a failure there undoes the line changes as well. AddFee writes its line from a
 * clsFee instead of a grid and recomputes no settled amount.
 */
#include "bills/mdlJxcFee.h"

#include "bills/BillsContext.h"
#include "bills/OrderTypes.h"
#include "bills/mdlJxcOrderInfo.h"
#include "core/db/Recordset.h"
#include "core/db/UnitOfWork.h"
#include "dictionaries/mdlIndex.h"
#include "goods/GoodsLogs.h"
#include "goods/GoodsValues.h"
#include "params/mdlSysSetting.h"
#include "platform/Clock.h"

namespace bills::mdlJxc {

namespace {

// The grid row's cells into the new row by column key, typed by the column.
void writeCells(const goods::LineGrid& grid, int r, core::Recordset& rs) {
  for (int c = grid.FixedCols(); c < grid.Cols(); ++c) {
    const int f = rs.FieldIndex(grid.ColKey(c));
    // The table decides what is stored: a grid column whose key is no field of the table is passed
    // over, so a grid may carry columns that are only shown.
    if (f < 0) continue;
    switch (rs.FieldKind(f)) {
      case core::dbvalue::Kind::Integer:
        rs.SetField(f, goods::values::WholeOr0(grid.DecimalMatrix(r, c)));
        break;
      case core::dbvalue::Kind::Decimal:
      case core::dbvalue::Kind::Double: rs.SetField(f, QVariant::fromValue(grid.DecimalMatrix(r, c))); break;
      case core::dbvalue::Kind::DateTime: {
        const QDateTime d = goods::values::DateOf(grid.TextMatrix(r, c));
        // The fallback is today at midnight, so the stored value carries no time of day.
        rs.SetField(f, d.isValid() ? d : QDateTime(platform::Today(), QTime(0, 0)));
        break;
      }
      default: rs.SetField(f, goods::values::Text(grid.TextMatrix(r, c))); break;
    }
  }
}

bool deleteLines(core::DbTool& db, const QString& lineTable, const QString& billCode) {
  // A table name cannot be a bound value, so it is put into the text; callers must have passed it
  // through IsValidIdentifier first.
  return db.Execute(QStringLiteral("Delete From %1 Where BillCode = ? ").arg(lineTable), {billCode});
}

// Shared by fee and voucher lines: `eachRow` adds what the row data gives.
bool saveGridLines(const QString& procedure, const QString& billCode, const goods::LineGrid& grid,
                   const QString& lineTable, const std::function<bool(int, core::Recordset&)>& eachRow,
                   const std::function<bool(int)>& afterRow) {
  core::DbTool* db = AccountDb();
  if (!db || !core::DbTool::IsValidIdentifier(lineTable)) return false;
  // Filled inside the unit and read after it. It stays empty where only the database knows the
  // cause, and the log line then takes LastError.
  QString error;
  const bool ok = RunUnit(*db, [&] {
    if (!deleteLines(*db, lineTable, billCode)) return false;
    // The condition matches no row: the recordset brings the table's columns for AddNew without
    // reading any stored line.
    core::RecordsetPtr rs = db->OpenRecordset(QStringLiteral("Select * From %1 Where 1=2").arg(lineTable));
    if (!rs) return false;
    for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
      if (!rs->AddNew()) return false;
      writeCells(grid, r, *rs);
      // Runs after writeCells, so what the row data gives replaces a cell of the same column.
      // BillCode and ID come later still, so grid columns with those keys cannot decide them.
      if (!eachRow(r, *rs)) {
        // The number is the grid's row index: with one fixed row the first data row is reported as
        // 1. The text fits fee lines only, as the voucher callback does not return false.
        error = QStringLiteral("第%1行没有费用明细").arg(r);
        return false;
      }
      rs->SetField(QStringLiteral("BillCode"), billCode);
      const qint32 id = dictionaries::mdlIndex::GetNextID(db, lineTable);
      // An ID of 0 counts as a failure and undoes the unit, including the delete above.
      if (id == 0) return false;
      rs->SetField(QStringLiteral("ID"), id);
      if (!rs->Update()) {
        error = rs->LastError();
        return false;
      }
      // Must follow Update, because the fee callback sums the stored lines and has to find this
      // one among them. Two rows of 100 and 50 for the same related bill set it to 100 after the
      // first and to 150 after the second.
      if (!afterRow(r)) return false;
    }
    return true;
  });
  if (!ok) goods::kJxcLog.Error(procedure, QStringLiteral("cOrder"), error.isEmpty() ? db->LastError() : error);
  return ok;
}

}  // namespace

bool SaveFee(const QString& billCode, const goods::LineGrid& grid, int orderType, const QString& lineTable,
             QString* reason) {
  return saveGridLines(
      QStringLiteral("SaveFee"), billCode, grid, lineTable,
      [&](int r, core::Recordset& rs) {
        const FeePtr fee = RowFee(grid, r);
        // One row without a fee line fails the whole save, not just that row.
        if (!fee) return false;
        rs.SetField(QStringLiteral("FeeType"), goods::values::Text(fee->FeeType));
        rs.SetField(QStringLiteral("FeeName"), goods::values::Text(fee->FeeName));
        rs.SetField(QStringLiteral("RelOrderType"), fee->RelOrderType);
        return true;
      },
      [&](int r) {
        // Not null here: the callback before Update has already refused a row without a fee line.
        const FeePtr fee = RowFee(grid, r);
        if (fee->RelBillCode.isEmpty()) return true;
        // The sum reads the table that GetTableProp gives for orderType, not lineTable; the two
        // must be the same table for the new line to count.
        return UpdateRelOrderByFee(fee->RelBillCode, orderType, fee->RelOrderType, fee->Remark, reason);
      });
}

bool SaveCWDetail(const QString& billCode, const goods::LineGrid& grid, int, const QString& lineTable) {
  core::DbTool* db = AccountDb();
  const int code = grid.ColIndex(QStringLiteral("SubCode"));
  return saveGridLines(
      QStringLiteral("SaveCWDetail"), billCode, grid, lineTable,
      [&](int r, core::Recordset& rs) {
        // The account's name goes with its code, typed, picked or imported.
        if (!db || code < 0 || !rs.HasField(QStringLiteral("SubName"))) return true;
        // A code that is empty or not in the chart leaves SubName as writeCells stored it from the
        // grid.
        if (const std::optional<QString> name = AccountName(*db, grid.TextMatrix(r, code).trimmed()))
          rs.SetField(QStringLiteral("SubName"), *name);
        return true;
      },
      [](int) { return true; });
}

std::optional<QString> AccountName(core::DbTool& db, const QString& code) {
  if (code.isEmpty()) return std::nullopt;
  // If several accounts share the code, the one with the lowest ID gives the name.
  const core::RecordsetPtr rs =
      db.OpenRecordset(QStringLiteral("Select Name From CW_SubjectNew Where Code=? Order By ID"), {code});
  if (!rs || rs->Eof()) return std::nullopt;
  return rs->Text(QStringLiteral("Name"));
}

bool AddFee(const QString& billCode, clsFee& fee, int, const QString& lineTable) {
  core::DbTool* db = AccountDb();
  if (!db || !core::DbTool::IsValidIdentifier(lineTable)) return false;
  const bool ok = RunUnit(*db, [&] {
    if (!deleteLines(*db, lineTable, billCode)) return false;
    core::RecordsetPtr rs = db->OpenRecordset(QStringLiteral("Select * From %1 Where 1=2").arg(lineTable));
    if (!rs || !rs->AddNew()) return false;
    // BillCode and ID are set on the caller's object before Serial carries it into the row, and
    // they stay set there if a later step fails.
    fee.BillCode = billCode;
    fee.ID = dictionaries::mdlIndex::GetNextID(db, lineTable);
    if (fee.ID == 0) return false;
    fee.Serial(false, *rs);
    return rs->Update();
  });
  if (!ok) goods::kJxcLog.Error(QStringLiteral("AddFee"), QStringLiteral("cOrder"), db->LastError());
  return ok;
}

bool UpdateRelOrderByFee(const QString& relBillCode, int orderType, int relOrderType, const QString& remark,
                         QString* reason) {
  return UpdateRelOrdersByFee({relBillCode}, orderType, relOrderType, remark, reason);
}

bool UpdateRelOrdersByFee(const QStringList& relBillCodes, int orderType, int relOrderType, const QString& remark,
                          QString* reason) {
  core::DbTool* db = AccountDb();
  const QString lines = GetTableProp(orderType);
  // Checked before the empty list, so an order type without a line table gives false even when
  // there is no bill to update.
  if (!db || lines.isEmpty()) return false;
  if (relBillCodes.isEmpty()) return true;
  // This form has no table alias and is appended as it stands in the SQLite branch; the server
  // branch only tests it for being empty and writes its own form with the alias f.
  const QString live = SumsLeaveOutVoid() ? QStringLiteral(" And EditFlag>-1") : QString();
  QString marks;
  QVariantList codes;
  // One mark per code, in the order of the values: three codes give "?,?,?".
  for (const QString& c : relBillCodes) {
    marks += marks.isEmpty() ? QStringLiteral("?") : QStringLiteral(",?");
    codes << c;
  }
  bool oldDatabase = false;
  // Part of the caller's unit, with no savepoint of its own: a failure here
  // fails the caller's save, which is undone.
  const bool ok = core::RunJoined(*db, true, [&] {
    // The amount is summed anew rather than adjusted, so a repeated call gives the same result:
    // live lines of 300 and 200 give 500, and 300 once the second is void and left out. Related
    // bills kept in another table than JXC_IOCK skip both branches and go on to the remark.
    if (GetTableName(relOrderType) == QLatin1String("JXC_IOCK") && db->DbType() != 0) {
      // A server sums and stores in one round trip; its amounts are exact
      // decimals, so the stored sum is the one a read would hand back.
      if (!db->Execute(QStringLiteral("Update JXC_IOCK Set YSFMoney = (Select Coalesce(Sum(f.BCSFMoney), 0) From %1 f "
                                      "Where f.RelBillCode = JXC_IOCK.Code%2) Where Code In (%3)")
                           .arg(lines, live.isEmpty() ? QString() : QStringLiteral(" And f.EditFlag>-1"), marks),
                       codes)) {
        oldDatabase = true;
        return false;
      }
    } else if (GetTableName(relOrderType) == QLatin1String("JXC_IOCK")) {
      // SQLite keeps amounts as binary fractions: the sum is read as a
      // decimal and stored as one, as every other writer stores amounts.
      for (const QString& relBillCode : relBillCodes) {
        const core::RecordsetPtr sum =
            db->OpenRecordset(QStringLiteral("Select Sum(BCSFMoney) From %1  Where RelBillCode = ?").arg(lines) + live,
                              {relBillCode});
        if (!sum) {
          oldDatabase = true;
          return false;
        }
        const core::Decimal settled = sum->Eof() ? core::Decimal() : core::Decimal::FromVariant(sum->Field(0));
        if (!db->Execute(QStringLiteral("Update JXC_IOCK Set YSFMoney =? Where Code = ?"),
                         {QVariant::fromValue(settled), relBillCode})) {
          oldDatabase = true;
          return false;
        }
      }
    }
    if (orderType == OrderType::Receipt && params::gAutoCalcCMtlAmount != 0) {
      const QString relLines = GetTableProp(relOrderType);
      if (relLines.isEmpty()) return true;
      // The remark comes first because its mark stands in the Set part, before those of the codes.
      // Both updates below take the same list.
      QVariantList params{remark};
      params += codes;
      if (!db->Execute(QStringLiteral("Update %1 Set Remark=? Where BillCode In (%2)").arg(relLines, marks), params))
        return false;
      if (!db->Execute(QStringLiteral("Update %1 Set Memos=? Where BillCode In (%2)").arg(relLines, marks), params))
        return false;
    }
    return true;
  });
  // A failed remark update is logged too but leaves `reason` untouched; only a failed sum or store
  // of YSFMoney sets the flag for it.
  if (!ok) {
    goods::kJxcLog.Error(QStringLiteral("UpdateRelOrderByFee"), QStringLiteral("cOrder"), db->LastError());
    // The settled amount cannot be kept on this account set: the window says
    // why instead of leaving it silently wrong (the save that called this is undone).
    if (oldDatabase && reason) *reason = kOldDatabase;
  }
  return ok;
}

}  // namespace bills::mdlJxc
