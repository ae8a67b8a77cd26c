#pragma once
// Bill kinds by their stored number (OrderList.ID, the OrderType column of
// every header table), and the front desk's kinds and commands.
//
// The original names abbreviate Chinese words by their pinyin initials: CG
// purchase (采购), XS sales (销售), RK into stock (入库), CK out of stock
// (出库, also a warehouse, 仓库), TH return (退货), DD order (订单), LY usage
// (领用), PD stock-take (盘点), DB transfer (调拨), ZZCX assembly or
// disassembly (组装拆卸), FK payment (付款), SK receipt (收款), JF points
// (积分), SC production (生产), JHD plan (计划单), JGD processing order
// (加工单), YSD acceptance (验收单), CW accounting (财务), SQD application
// (申请单), SF receipts and payments (收付). At the front desk: KD opening a
// bill (开单), XF consumption (消费), YJ deposit (押金), JZ checkout (结账),
// YD booking (预订), BKKD the guest bill (宾客开单), SFB its payments
// (收付表), JS technician (技师) or settlement (结算) by context
// (docs/glossary.md lists them all).

namespace bills {

enum class OrderType : int {
  PurchaseOrder = 1,          // 采购订单 CGDD
  SalesOrder = 2,             // 销售订单 XSDD
  MaterialNeed = 4,           // 物资需求单
  PurchaseNeed = 5,           // the material requirement a purchase order refers to
  ProductionOrder = 6,        // 生产订单 SCDD
  PastMaterialNeed = 7,       // 以往物资需求单 (allocated: DDState 已分)
  ApprovalBill = 9,           // approval bill (审批单)
  ProductionCommand = 10,     // 生产指令单 SCZL
  PurchaseReceipt = 31,       // 采购入库单 CGRK
  PurchaseReturn = 33,        // 采购退货单 CGTH
  OtherReceipt = 35,          // 其他入库单 QTRK
  CashPurchase = 36,          // 现款采购单 XKCG
  SalesDelivery = 41,         // 销售出库单 XSCK
  SalesReturn = 42,           // 销售退货单 XSTH
  OtherIssue = 43,            // 其他出库单 QTCK
  CashSale = 44,              // 现款销售单 XKXS
  Consignment = 45,           // 代销单
  PointsAward = 46,           // 会员积分赠送单 JFZS
  PointsRedeem = 47,          // 会员积分兑换单 JFDH
  CustomerSale = 48,          // 客户销售单 KHXS
  UsageIssue = 51,            // 领用出库单 LYCK
  Overage = 52,               // 报溢入库单 BYRK
  Acceptance = 53,            // 验收单
  PriceChange = 54,           // 商品调价单 SPTJ
  StockChange = 55,           // 库存变动单 KCBD
  StockTake = 56,             // 库存盘点单 KCPD
  Transfer = 57,              // 仓库调拨单 CKDB
  AssemblyDisassembly = 58,   // 组装拆卸单 ZZCX
  AccountTransfer = 62,       // between two money accounts
  Payment = 71,               // 采购付款单 CGFK
  Receipt = 81,               // 销售收款单 XSSK
  Application = 101,          // 申请单 (JXC_SQD)
  GoodsUsage = 2451,          // 货品领用单: the OrderList row that opens a usage issue (51)
  ProductionPlan = 4701,      // SC_JHD
  ProcessingOrder = 4702,     // SC_JGD
  ProductionCost = 4703,      // SC_FYD
  ProductionAcceptance = 4704,  // SC_YSD
  Voucher = 5101,             // CW_Cert
  RepairRecord = 6003,        // equipment repair record (a record type that derives usage issues)
};

constexpr int Code(OrderType t) { return int(t); }
// A stored number against a kind: `order.OrderType() == OrderType::PurchaseReceipt`.
constexpr bool operator==(int orderType, OrderType t) { return orderType == int(t); }

// Ranges of kinds: orders lie below 20 (JXC_Order), stock bills between 20
// and 60 (JXC_IOCK); 20 and 60 themselves are no kind and have no lines.
// Kinds above 10 move stock (their lines carry a direction and warehouse).
constexpr bool IsOrderKind(int orderType) { return orderType < 20; }
constexpr bool IsStockKind(int orderType) { return orderType > 20 && orderType < 60; }
constexpr bool IsNoKind(int orderType) { return orderType == 20 || orderType == 60; }
constexpr bool MovesStock(int orderType) { return orderType > 10; }
// The member bills: a member's own kinds, whose ObjID is the member's ID
// (every other kind's ObjID is the record of its partner, a vendor or a
// customer), counted in his totals.
constexpr bool IsMemberKind(int orderType) {
  return orderType == int(OrderType::PointsAward) || orderType == int(OrderType::PointsRedeem);
}
// The production bills: plan, processing order, cost bill, acceptance.
constexpr bool IsProductionKind(int orderType) {
  return orderType >= int(OrderType::ProductionPlan) && orderType <= int(OrderType::ProductionAcceptance);
}

// The lines a bill kind holds, decided here for the bill window and the
// save alike: goods below 60 and for the production range (4701 to 5099),
// fee lines against other bills from 61 to 4699 (applications, 101,
// included), voucher lines above 5100; none for 60, 4700 and 5100.
enum class BillLines : int { None = 0, Goods = 1, Fees = 2, Voucher = 4 };
constexpr BillLines LinesOfKind(int orderType) {
  if (orderType < 60 || (orderType >= 4701 && orderType <= 5099)) return BillLines::Goods;
  if (orderType >= 61 && orderType <= 4699) return BillLines::Fees;
  if (orderType > 5100) return BillLines::Voucher;
  return BillLines::None;
}

// The front desk: a bill kind is family x 100 + step (2102 opens a guest
// room's bill, 2603 adds consumption to a hand card's).
enum class DeskFamily : int { GuestRoom = 21, Table = 22, LeisureRoom = 24, HandCard = 26 };
enum class DeskStep : int {
  Reserve = 1, OpenBill = 2, AddConsume = 3, Deposit = 4, Checkout = 5, MergeBills = 6, SplitBill = 7,
  ChangeGuest = 8, TakeAway = 9, ChangeRoom = 10, Expense = 13
};
constexpr int DeskOrderType(DeskFamily family, DeskStep step) { return int(family) * 100 + int(step); }

// The front desk's command ids (the main window's command table).
enum class DeskCommand : int {
  OpenBill = 1162,     // 宾客开单
  Reserve = 1163,      // 宾客预定
  AddConsume = 1164,   // 增加消费
  Deposit = 1165,      // 续退押金
  Checkout = 1166,     // 宾客结账
  MergeBills = 1167,   // 合并账单
  SplitBill = 1168,    // 拆分账单
  ChangeRoom = 1171,   // 更换房间
  ChangeGuest = 1173,  // 更改宾客登记信息
  TakeAway = 1180,     // 快餐外卖
  Expense = 1194       // 费用开支
};
constexpr bool operator==(int command, DeskCommand c) { return command == int(c); }

}  // namespace bills
