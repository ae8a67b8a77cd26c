/*
 * Drives a manager window that lists bills or bookings, with their lines below, from a TypeList
 * row. ManagerOpeningFor turns a command into a type id, LoadManagerConfig reads that row, and
 * ModeOf derives the mode on which toolbar, list menu and double click depend. DetailLines builds
 * the query for the lines, and WriteLineCell stores an edited cell through LineCellStatement.
 * PlanRowOpening and SettlementToReopen return the bill to open and share TakeOwedOnly for bills
 * on account. Statements assembled here bind their values, while configured table and column names
 * are spliced in and must first pass IsValidIdentifier.
 */
#include "frontdesk/OrderMng.h"

#include "frontdesk/BoardOps.h"

#include "core/ModuleLog.h"
#include "params/SettleWords.h"
#include "core/db/DbTool.h"
#include "core/db/Recordset.h"
#include "core/db/Dialect.h"
#include "core/db/ScopedTransaction.h"
#include "params/AccountSession.h"
#include "params/Permissions.h"
#include "platform/PromptService.h"
#include "rooms/LineWriter.h"
#include "rooms/mdlHotelCalc.h"
#include "rooms/mdlHotelOps.h"

namespace frontdesk {

namespace {

const core::ModuleLog kOrderMngLog(QStringLiteral("dlgOrderMng"));

// Leaves `ok` false and `sql` empty, so a caller has to test `ok` before using the statement.
LineCellWrite refused(const QString& error) {
  LineCellWrite w;
  w.error = error;
  return w;
}

}  // namespace

std::optional<ManagerConfig> LoadManagerConfig(core::DbTool& sys, int typeId) {
  core::RecordsetPtr rs = sys.OpenRecordset(QStringLiteral("Select * From TypeList Where ID=?"), {typeId});
  if (!rs) {
    kOrderMngLog.Error(QStringLiteral("Init"), QString::number(typeId), sys.LastError());
    return std::nullopt;
  }
  // A missing row gives the same nullopt as a failed query, but only the failure is logged.
  if (rs->Eof()) return std::nullopt;
  ManagerConfig c;
  c.typeId = typeId;
  c.name = rs->Text(QStringLiteral("Name"));
  // Names used in comparisons and statements are trimmed, so padding in the stored row cannot
  // defeat a match such as the one on v_HotelSFB in DetailLines. The display name is kept as
  // stored.
  c.tableName = rs->Text(QStringLiteral("TableName")).trimmed();
  c.tableGroup = rs->Text(QStringLiteral("TableGroup")).trimmed();
  c.parentKey = rs->Text(QStringLiteral("ParentKey")).trimmed();
  c.childKey = rs->Text(QStringLiteral("ChildKey")).trimmed();
  c.gridType = int(rs->Int(QStringLiteral("GridType")));
  c.gridTypeG = int(rs->Int(QStringLiteral("GridTypeG")));
  c.gridTypeCmb = int(rs->Int(QStringLiteral("GridTypeCmb")));
  c.viewName = rs->Text(QStringLiteral("ViewName")).trimmed();
  return c;
}

std::optional<DetailStatement> DetailLines(core::DbTool& db, const ManagerConfig& config, const QString& rowKey,
                                           const QString& settlement) {
  if (config.tableName.isEmpty() || !core::IsValidIdentifier(config.tableName) ||
      !core::IsValidIdentifier(config.childKey))
    return std::nullopt;
  DetailStatement st;
  QStringList bills;
  // Only a settlement list can stand for several bills. Its bills keep the order SettledBills
  // gives, with empty and repeated codes dropped; any other list goes on with the row's key alone.
  if (config.viewName.compare(QLatin1String("v_HotelSFB"), Qt::CaseInsensitive) == 0 && !settlement.isEmpty()) {
    const auto settled = rooms::mdlHotel::SettledBills(db, settlement);
    if (!settled) return std::nullopt;
    for (const rooms::mdlHotel::GroupBill& b : *settled)
      if (!b.billCode.isEmpty() && !bills.contains(b.billCode)) bills << b.billCode;
  }
  // The row's own bill, also when the settlement names none (an older row).
  if (!rowKey.isEmpty() && !bills.contains(rowKey)) bills.prepend(rowKey);
  // The list is empty only if the row key is empty too, and then that empty key is bound.
  if (bills.size() <= 1) {
    st.sql = QStringLiteral("Select * From %1 Where %2=? Order By OrderNo").arg(config.tableName, config.childKey);
    st.params << (bills.isEmpty() ? rowKey : bills.front());
    return st;
  }
  // For two bills the text becomes In (?,?) Order By Case key When ? Then 0 When ? Then 1 End,
  // OrderNo. The Case keeps the lines in the order of the list, which In alone does not promise.
  QStringList marks, order;
  for (int i = 0; i < bills.size(); ++i) {
    marks << QStringLiteral("?");
    order << QStringLiteral(" When ? Then %1").arg(i);
  }
  st.sql = QStringLiteral("Select * From %1 Where %2 In (%3) Order By Case %2%4 End, OrderNo")
               .arg(config.tableName, config.childKey, marks.join(QLatin1Char(',')), order.join(QString()));
  // Each bill is bound twice, first for the In list and then for the Case: B1, B2, B1, B2. The two
  // loops must not be merged, as the placeholders are filled by position.
  for (const QString& b : bills) st.params << b;
  for (const QString& b : bills) st.params << b;
  return st;
}

ManagerMode ModeOf(const ManagerConfig& config) {
  // These types are tested before the line layout; otherwise one with gridType 0 would be taken
  // for bookings.
  if (config.typeId == 36 || config.typeId == 46) return ManagerMode::Settled;
  return config.gridType == 0 ? ManagerMode::Bookings : ManagerMode::BillsWithLines;
}

std::optional<ManagerOpening> ManagerOpeningFor(int command, int softID) {
  switch (command) {
    case 1178:
      if (softID == 22) return ManagerOpening{44, 0, command};
      // The conditional covers the whole Or: 27 and 29 give the flag 1, any other softID 0. So
      // 1178 with softID 29 opens type 34 with flag 1, and with softID 22 it has already left with
      // type 44.
      return ManagerOpening{34, softID == 27 || softID == 29 ? 1 : 0, command};
    case 1179: return ManagerOpening{softID == 21 ? 33 : 43, 0, command};
    case 1195: return ManagerOpening{36, 0, command};
    default: return std::nullopt;
  }
}

// Fixed to type 33, whereas command 1179 through ManagerOpeningFor gives 33 only for softID 21 and
// otherwise 43.
ManagerOpening ToolbarOnAccountOpening() { return {33, 0, 1179}; }

QString ManagerItemTable(int softID, int isHotel) {
  switch (softID) {
    // The flag matters for this softID alone; the other cases ignore it.
    case 22: return QStringLiteral("CY_Table");
    case 24: return QStringLiteral("YL_Hotel");
    case 29: return isHotel == 1 ? QStringLiteral("Hotel") : QStringLiteral("YL_SP");
    default: return QStringLiteral("Hotel");
  }
}

QStringList ManagerToolbarKeys(ManagerMode mode) {
  switch (mode) {
    case ManagerMode::Bookings:
      return {QStringLiteral("Add"), QStringLiteral("Find"), QStringLiteral("Edit"), QStringLiteral("Delete"),
              QStringLiteral("bkkd"), QStringLiteral("Exit")};
    case ManagerMode::BillsWithLines:
      return {QStringLiteral("Find"), QStringLiteral("bkjz"), QStringLiteral("Exit")};
    case ManagerMode::Settled:
      return {QStringLiteral("Find"), QStringLiteral("orderedit"), QStringLiteral("Exit")};
  }
  // Reached only by a value outside the enumerators, since every mode returns above.
  return {};
}

// The ids are the commands the entries run. Kind 1 has its own id 5 for the same caption, so the
// line grid's column choice is told apart from the list's id 14. An unknown kind gives an empty
// menu.
std::vector<ManagerMenuEntry> ManagerMenu(int kind) {
  const ManagerMenuEntry columns{QStringLiteral("显示隐藏列"), 14, true};
  switch (kind) {
    case 0:
      return {{QStringLiteral("宾客开单"), 1162, false},
              {QStringLiteral("增加订单"), 11, false},
              {QStringLiteral("删除预订"), 12, false},
              columns};
    case 1: return {{QStringLiteral("显示隐藏列"), 5, true}};
    case 2: return {columns};
    case 3: return {columns, {QStringLiteral("删除账单"), 15, true}, {QStringLiteral("修改结账单"), 16, false}};
    default: return {};
  }
}

// Kind 1 is never returned, because it belongs to the line grid and not to the list.
int ListMenuKind(ManagerMode mode) {
  switch (mode) {
    case ManagerMode::Settled: return 3;
    case ManagerMode::Bookings: return 0;
    case ManagerMode::BillsWithLines: return 2;
  }
  return 0;
}

int DoubleClickCommand(ManagerMode mode) {
  switch (mode) {
    case ManagerMode::Settled: return 0;
    case ManagerMode::Bookings: return 1163;
    case ManagerMode::BillsWithLines: return 1166;
  }
  return 0;
}

LineCellWrite LineCellStatement(const LineCellEdit& edit, const QHash<QString, QString>& codeNames) {
  if (edit.table.isEmpty()) return refused(QStringLiteral("no line table"));
  // Table and column come from the configuration and the layout; neither is
  // ever typed, and anything that is no plain name stays out of the text.
  if (!core::IsValidIdentifier(edit.table) || !core::IsValidIdentifier(edit.key))
    return refused(QStringLiteral("bad line column: %1.%2").arg(edit.table, edit.key));
  // Compared without regard to case, so "id" is turned away as well. ID finds the line in the
  // Where clause and OrderNo sorts the lines in DetailLines.
  if (edit.key.compare(QLatin1String("ID"), Qt::CaseInsensitive) == 0 ||
      edit.key.compare(QLatin1String("OrderNo"), Qt::CaseInsensitive) == 0)
    return refused(QStringLiteral("%1 is not edited").arg(edit.key));
  LineCellWrite w;
  QVariant value;
  if (edit.dataType == 3 || edit.dataType == 5) {
    const std::optional<core::Decimal> d = core::Decimal::Parse(edit.text.trimmed());
    if (!d) return refused(QStringLiteral("not a number: %1").arg(edit.text));
    value = QVariant::fromValue(*d);
  } else if (edit.dataType == 11) {
    // Unlike a number cell, a yes/no cell is never refused: "1" is stored as 1, while "0", an
    // empty text or a word is stored as 0.
    const std::optional<core::Decimal> d = core::Decimal::Parse(edit.text.trimmed());
    value = d && *d == core::Decimal(1) ? 1 : 0;
  } else {
    value = edit.text;
  }
  w.sql = QStringLiteral("Update ") + edit.table + QStringLiteral(" Set ") + edit.key + QStringLiteral("=?");
  w.params << value;
  // Choosing code A01 with the offered name Tea gives Set Code=?, Name=? Where ID=? with A01, Tea
  // and the line's ID. A code that is not offered is still written, and the line's Name stays as
  // it was. The cell's value must remain the first parameter, because WriteLineCell passes that
  // one to the LineWriter.
  if (edit.key == QLatin1String("Code") && codeNames.contains(edit.text)) {
    w.name = codeNames.value(edit.text);
    w.sql += QStringLiteral(", Name=?");
    w.params << w.name;
  }
  w.sql += QStringLiteral(" Where ID=?");
  w.params << edit.id;
  w.ok = true;
  return w;
}

bool WriteLineCell(params::AccountSession& session, int openingCommand, const LineCellEdit& edit,
                   const QHash<QString, QString>& codeNames, QString* name) {
  // The right is checked against the command that opened the manager, before a statement is built
  // or the database touched.
  if (params::mdlSystem::IsOperDeniedMsg(openingCommand, 3)) {
    kOrderMngLog.Error(QStringLiteral("grdPage_ValidateEdit"), edit.table + QLatin1Char('.') + edit.key,
               QStringLiteral("refused: operation 3 of %1").arg(openingCommand));
    return false;
  }
  const LineCellWrite w = LineCellStatement(edit, codeNames);
  if (!w.ok) {
    kOrderMngLog.Error(QStringLiteral("grdPage_ValidateEdit"), edit.table + QLatin1Char('.') + edit.key, w.error);
    return false;
  }
  core::DbTool& db = session.db();
  // The desk's consumption lines change through their one writer.
  if (edit.table.compare(QLatin1String("Hotel_XFMX"), Qt::CaseInsensitive) == 0) {
    core::ScopedTransaction tx(db);
    rooms::mdlHotel::LineWriter writer(session, rooms::mdlHotel::LineRoad::SettledBill);
    // The chain stops at the first failing step, so the commit is reached only after the cell is
    // set and the writer has finished.
    if (tx.ok() && writer.SetCell(edit.id, edit.key, w.params.first()) && writer.Finish() && tx.Commit()) {
      if (name) *name = w.name;
      return true;
    }
    // A refusal is a rule the user is told about; other failures go to the log. When the writer
    // has no error of its own, as when the transaction did not start, the database's is logged.
    if (!writer.Refusal().isEmpty()) {
      platform::Warn(writer.Refusal());
      return false;
    }
    kOrderMngLog.Error(QStringLiteral("grdPage_ValidateEdit"), w.sql,
                       writer.Error().isEmpty() ? db.LastError() : writer.Error());
    return false;
  }
  if (!db.Execute(w.sql, w.params)) {
    kOrderMngLog.Error(QStringLiteral("grdPage_ValidateEdit"), w.sql, db.LastError());
    return false;
  }
  // A statement that ran but met no line counts as a failure, so the cell goes back to its old
  // text. `name` is filled only on success.
  if (db.RowsAffected() == 0) {
    kOrderMngLog.Error(QStringLiteral("grdPage_ValidateEdit"), w.sql, QStringLiteral("line %1 not found").arg(edit.id));
    return false;
  }
  if (name) *name = w.name;
  return true;
}

// With a total of 500, 120 owed, 50 signed and 30 in vouchers, YJMoney becomes 300. Its old value
// plays no part, so a second call with the same amount owed changes nothing.
void TakeOwedOnly(rooms::clsHotel& bill, core::Decimal owed) {
  // What was paid before is what the total leaves once the owed, signed and
  // voucher amounts are taken out.
  bill.YJMoney = bill.TotalPrice - owed - bill.QDMoney - bill.DJQMoney;
}

rooms::HotelPtr SettlementToReopen(core::DbTool& db, const QString& settlement) {
  const QString view = QStringLiteral("v_HotelSFB");
  rooms::HotelPtr s = rooms::mdlHotel::GetHotelByCode(settlement, view, QStringLiteral("BillCode"));
  if (!s) {
    kOrderMngLog.Error(QStringLiteral("ProcOrderEx"), settlement, QStringLiteral("settlement not found"));
    return nullptr;
  }
  if (params::SettleWordOf(s->JSState) != params::SettleWord::OnAccount) {
    s->FlagF = 3;
    return s;
  }
  // Without the amount owed the deposit cannot be worked out, so the bill is not opened at all.
  core::RecordsetPtr owed = db.OpenRecordset(QStringLiteral("Select GZMoney From v_HotelSFB Where BillCode=?"), {settlement});
  if (!owed || owed->Eof()) {
    kOrderMngLog.Error(QStringLiteral("ProcOrderEx"), settlement, db.LastError());
    return nullptr;
  }
  TakeOwedOnly(*s, owed->Dec(QStringLiteral("GZMoney")));
  return s;
}

RowOpening PlanRowOpening(const ManagerConfig& config, const QString& itemTable, int isHotel, int command,
                          const QString& code, const QString& billCode, const std::optional<core::Decimal>& onAccount) {
  RowOpening r;
  // Only 1162 needs the item itself, as it starts a guest bill on it; for other commands a null
  // item is normal.
  const rooms::HotelPtr item =
      command == 1162 ? rooms::mdlHotel::GetHotelByCode(code, itemTable, QStringLiteral("Code")) : nullptr;
  // Filled in before the gate, which receives it together with the command. A missing item leaves
  // the refusal empty and is dealt with after the gate, so someone turned away there gets no log
  // entry about it.
  if (item && item->State == 1) r.refusal = code + QStringLiteral("已经开单,不能重复开单！");
  // The board's gate: the right to the operation, then the refusal of its
  // tile, each told to the user.
  if (!DeskOperationAllowed(command, r.refusal)) return r;
  if (command == 1162 && !item) {
    kOrderMngLog.Error(QStringLiteral("ProcOrder"), code, QStringLiteral("no item %1 in %2").arg(code, itemTable));
    return r;
  }
  rooms::HotelPtr h = rooms::mdlHotel::GetHotelByCode(billCode, config.tableGroup, QStringLiteral("BillCode"));
  if (!h) {
    kOrderMngLog.Error(QStringLiteral("ProcOrder"), billCode, QStringLiteral("no row %1 in %2").arg(billCode, config.tableGroup));
    return r;
  }
  // Holds a value only if the list has the GZMoney column; without one the record's money stays as
  // loaded.
  if (onAccount) TakeOwedOnly(*h, *onAccount);
  // A bill settled on account is settled again as the kind it is (a guest
  // room's as a room's, 客房结账), as 修改账单 reopens it; the list's own
  // flag speaks for the bookings it opens.
  if (command != 1166) h->IsHotel = isHotel;
  h->OrderCaption = QStringLiteral("预定入住");
  if (command == 1163) h->FlagF = 3;
  // The order type depends on IsHotel, so it has to be worked out after the flag is settled above.
  r.orderType = rooms::mdlHotel::GetOrderTypeByCmd(command, h->IsHotel);
  // Set last: each earlier return leaves the record null, which is how the caller knows that
  // nothing may open.
  r.record = h;
  return r;
}

}  // namespace frontdesk
