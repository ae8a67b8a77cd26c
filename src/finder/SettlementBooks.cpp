/*
 * Supplies the callbacks through which a settlement run writes its bills. addBill clones a source
 * bill's header, turns it into a bill of the requested kind and stores it under a fresh code;
 * updateSettled and updatePartner pass the posting of amounts on to the bills module. The
 * callbacks keep plain pointers to both databases, so these must outlive the returned object.
 */
#include "finder/SettlementBooks.h"

#include <map>
#include <memory>

#include "bills/clsOrder.h"
#include "bills/mdlJxcFee.h"
#include "bills/mdlJxcOrder.h"
#include "bills/mdlJxcOrderInfo.h"
#include "params/OrderCode.h"

namespace finder {

SettlementBooks SettlementBooksOfBills(core::DbTool& db, core::DbTool& sysDb) {
  SettlementBooks books;
  core::DbTool* ado = &db;
  core::DbTool* sys = &sysDb;
  // The kind's list settings, read once for the generation's bills.
  auto kinds = std::make_shared<std::map<int, bills::OrderListInfo>>();
  books.addBill = [ado, sys, kinds](const NewBillRequest& req, QString* why) -> std::optional<NewBill> {
    bills::clsOrder source;
    source.Code = req.sourceCode;
    if (!bills::mdlJxc::GetOrderInfo(source, req.sourceType)) {
      if (why) *why = QStringLiteral("单据[") + req.sourceCode + QStringLiteral("]无法读取");
      return std::nullopt;
    }
    bills::clsOrder o = source.Clone();
    auto known = kinds->find(req.billType);
    if (known == kinds->end()) {
      bills::OrderListInfo read;
      bills::mdlJxc::InitOrderInfo(*sys, req.billType, read);
      known = kinds->emplace(req.billType, read).first;
    }
    const bills::OrderListInfo& info = known->second;
    // The clone still carries the source's row id, which must not go along into a bill of its own.
    o.ID = 0;
    o.SetOrderType(req.billType);
    o.BillDate = req.billDate;
    o.BillMan = req.billMan;
    (req.receipts ? o.InAccount : o.OutAccount) = QStringLiteral("现金");
    o.CustomerCode = req.customerCode;
    o.SKType = 0;
    o.OrderCaption = info.Caption;
    // OldCode and Remark keep the way back to the source once Code is replaced below.
    o.OldCode = source.Code;
    o.Remark = QStringLiteral("直接生成[") + source.Code + QLatin1Char(']');
    o.TotalPrice = req.total;
    o.RealSFMoney = req.total;
    // A new bill: unaudited, valid, outside any approval flow, nothing paid.
    o.CheckFlag = 0;
    o.CheckCode.clear();
    o.FlagE = 0;
    o.FlagF = 0;
    o.FlowID = 0;
    o.AuthStatus.clear();
    o.AuthMan.clear();
    o.AuthDate = QDateTime();
    o.YSFMoney = core::Decimal();
    o.YTMoney = core::Decimal();
    o.YUSFK = core::Decimal();
    QString dateText = req.billDate.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    // Prefix, format and bill date all go into the code, so it is asked for once these are
    // settled. An empty code fails the bill before AddOrder is tried.
    o.Code = params::mdlSystem::GetOrderCode(*ado, req.billType, info.PreCode, info.Format, dateText);
    if (o.Code.isEmpty() || !bills::mdlJxc::AddOrder(o)) {
      if (why) *why = QStringLiteral("生成的单据无法保存：") + ado->LastError();
      return std::nullopt;
    }
    return NewBill{o.Code, o.ID};
  };
  books.updateSettled = [](const QStringList& sourceCodes, int billType, int sourceType) {
    return bills::mdlJxc::UpdateRelOrdersByFee(sourceCodes, billType, sourceType, QString());
  };
  // The new bill adds its own share: its partner's other bills are not summed again.
  books.updatePartner = [ado](int billType, const QString& code) {
    return bills::mdlJxc::AddStoredPartnerShare(*ado, billType, code);
  };
  return books;
}

}  // namespace finder
