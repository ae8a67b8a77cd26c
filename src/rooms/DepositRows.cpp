/*
 * Adds and sums the deposit rows of a guest bill. A deposit is handed back by adding negative
 * rows, not by deleting the old ones, so the bill's sum returns to zero and the history stays.
 * HandBackDepositRows reads the total, then the card shares, and writes each returned part through
 * AddDepositRow.
 */
#include "rooms/DepositRows.h"

#include "bills/OrderTypes.h"
#include "bills/mdlJxcOrderInfo.h"
#include "core/db/DbTool.h"
#include "core/db/Recordset.h"
#include "dictionaries/mdlIndex.h"
#include "params/OrderCode.h"
#include "params/SettleWords.h"
#include "rooms/mdlHotelOps.h"

namespace rooms::mdlHotel {

bool AddDepositRow(core::DbTool& db, const DepositRow& row) {
  bills::OrderListInfo kind;
  bills::mdlJxc::InitOrderInfo(GetOrderTypeByCmd(int(bills::DeskCommand::Deposit), row.guestRoom ? 1 : 0), kind);
  QString date = row.date.toString(QStringLiteral("yyyy-MM-dd"));
  const QString code = params::mdlSystem::GetOrderCodeEx(db, 0, QStringLiteral("Hotel_YJGL"), QStringLiteral("BillCode"),
                                                         kind.PreCode, kind.Format, date, QStringLiteral("BillDate"));
  const qint32 id = dictionaries::mdlIndex::GetNextID(&db, QStringLiteral("Hotel_YJGL"));
  // Both the code and the ID are needed before anything is inserted.
  if (code.isEmpty() || id == 0) return false;
  // A null QString would be bound as SQL NULL, so a missing department or customer is stored as an
  // empty string instead.
  return db.Execute(QStringLiteral("Insert Into Hotel_YJGL (ID, BillCode, RelBillCode, Code, Name, BillDate, BillMan, "
                                   "TotalPrice, SKMode, Remark, OutDepartMent, CustomerCode) Values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                    {id, code, row.bill, row.code, row.name, row.date, row.man, QVariant::fromValue(row.amount), row.mode,
                     row.remark, row.dept.isNull() ? QStringLiteral("") : row.dept,
                     row.customer.isNull() ? QStringLiteral("") : row.customer});
}

std::optional<core::Decimal> DepositRowsOf(core::DbTool& db, const QString& bill) {
  core::RecordsetPtr rs =
      db.OpenRecordset(QStringLiteral("Select Sum(TotalPrice) From Hotel_YJGL Where RelBillCode=?"), {bill});
  // A failed read must stay distinct from a zero deposit, or a hand-back would report success
  // without returning the money.
  if (!rs) return std::nullopt;
  return rs->Eof() ? core::Decimal() : core::Decimal::FromVariant(rs->Field(0));
}

std::optional<QList<std::pair<QString, core::Decimal>>> CardPartsOf(core::DbTool& db, const QString& bill) {
  core::RecordsetPtr rs = db.OpenRecordset(
      QStringLiteral("Select CustomerCode, Sum(TotalPrice) As Paid From Hotel_YJGL Where RelBillCode=? And SKMode=? "
                     "Group By CustomerCode"),
      {bill, params::Word(params::PayMode::StoredValueCard)});
  if (!rs) return std::nullopt;
  QList<std::pair<QString, core::Decimal>> parts;
  for (; !rs->Eof(); rs->MoveNext()) {
    const QString member = rs->Text(QStringLiteral("CustomerCode")).trimmed();
    const core::Decimal paid = rs->Dec(QStringLiteral("Paid"));
    // Hand-back rows carry the same mode and member, so 200 paid and -200 returned net to 0 and
    // the member is left out. Card rows without a member code are skipped as well; their amount
    // ends up in the cash part.
    if (!member.isEmpty() && paid.round(2) > core::Decimal()) parts.append({member, paid});
  }
  return parts;
}

bool HandBackDepositRows(core::DbTool& db, DepositRow back, QStringList& cardMembers) {
  if (back.bill.isEmpty()) return true;
  const std::optional<core::Decimal> deposit = DepositRowsOf(db, back.bill);
  if (!deposit) return false;
  // Calling this again after a full hand-back finds a zero sum and writes nothing.
  if (deposit->round(2).isZero()) return true;
  const std::optional<QList<std::pair<QString, core::Decimal>>> cards = CardPartsOf(db, back.bill);
  if (!cards) return false;
  // Starts as the whole deposit and shrinks by each card share. With 300 deposited, 200 of it from
  // one card, the loop writes -200 to that card and the cash row below gets -100.
  core::Decimal inCash = *deposit;
  for (const auto& [member, paid] : *cards) {
    back.amount = -paid;
    back.mode = params::Word(params::PayMode::StoredValueCard);
    back.customer = member;
    inCash -= paid;
    if (!AddDepositRow(db, back)) return false;
    // The list may already hold members from earlier calls, so each is added once.
    if (!cardMembers.contains(member)) cardMembers << member;
  }
  if (inCash.round(2).isZero()) return true;
  back.amount = -inCash;
  back.mode = params::Word(params::PayMode::Cash);
  // The same row object is reused, so without this the cash row would still name the last card's
  // member.
  back.customer.clear();
  return AddDepositRow(db, back);
}

}  // namespace rooms::mdlHotel
