#pragma once
// The steps of a random walk over the account set: each step is one thing a
// cashier or an owner does, and a number from which it draws its arguments
// when it runs (which tile, which line, how much), from the set as it stands
// then. A walk is its seed: the same seed makes the same steps, and the
// same steps on a fresh set do the same things.

#include <set>
#include <vector>

#include <QList>
#include <QString>
#include <QStringList>

namespace walktest {

enum class WalkOp : int {
  // the front desk
  Open,             // 宾客开单 (F4), also on a reserved tile
  Book,             // 宾客预订 (F2)
  AddLines,         // 增加消费 (F5): goods, services with a technician
  Deposit,          // 续退押金 in cash
  DepositByCard,    // 续退押金 by the member's card
  Checkout,         // 宾客结账 (F7): cash, card, on account, part-paid, free, 退单, signed
  RetypeLine,       // 宾客结账 with a stored line's quantity or price retyped in its grid
  Merge,            // 合并账单
  Split,            // 拆分账单
  ChangeTile,       // 更换房间 / 手牌
  Registration,     // 更改宾客登记信息
  DeleteOpenBill,   // 删除当前开单
  RefundLine,       // 消费退单
  GiftLine,         // 消费赠单
  StopTiming,       // 停止计时 / 重新计时 of a running line
  ClockOn,          // the clock moves on and the board's upkeep runs
  Handover,         // 交班管理
  TopUp,            // 会员充值 from the member list
  SettleOnAccount,  // 挂帐管理: a bill left on account settled later
  SettleAgain,      // 历史明细 修改账单: a settlement made again
  HistoryLines,     // 历史明细: a cell of a settled bill's line typed in the list's line grid
  DeleteSettled,    // the bill manager deletes a settled bill
  QuickBill,        // 快餐外卖: a bill without a tile, settled at once
  DeleteBooking,    // 预订管理 删除: the bill manager deletes a booking
  // behind the desk
  Purchase,         // 采购入库单
  SalesBill,        // 销售出库单
  PriceChange,      // 调价单
  StockTake,        // 盘点单
  AuditBill,        // 审核 / 反审核 of a stored bill in its window
  EditBill,         // a stored bill's line typed and saved (修改), or the bill deleted (删除)
  ReCodeGoods,      // 商品管理 重编
  ReCodePartner,    // 供应商 / 客户 重新编码
  ReCodeMember,     // 会员 重新编码
  BatchEdit,        // 批量修改 on the members', vendors' or customers' list
  CopyMembers,      // 导入主表信息 from another account set
  ChangeCard,       // 会员卡换卡: a member's card number changed in its form
  TabBill,          // 会员单据 › 增加 on a member, 采购入库单 › 增加 on a vendor's tab
  CopyPartners,     // 导入主表信息 of vendors or customers from another account set
  DeleteRecords,    // 删除 of vendors, customers, members, technicians or goods
  ReCodeTechnician, // 技师设置 重新编码
  CatalogueFile,    // 导出商品库, or 导入商品库 over the catalogue in use
  GenerateSettlements,  // 应付管理 生成付款单 of marked rows
  GenerateReceipts,     // 应收管理 生成收款单 of marked rows (of the sales bills)
  // the assets
  AddAsset,         // 资产登记入库 增加
  AssetPieces,      // 自动生成资产明细
  SubmitAsset,      // 提交 of a registration into its approval flow
  DecideAsset,      // Admin's 通过 / 未通过 of a registration waiting for him
  // upkeep
  ClearData,        // 清空数据 of a shipped group
  TypeSettings,     // 手牌设置 / 客房设置 typed
  // the users
  Rights,           // 操作员管理: the manager draws the rights of the cashier who has some
  // Ways of a step, switched like the steps but never a step of their own.
  DepositBack,      // 退押金 ticked at a free, cancelled or on-account checkout
  AgainCancelled,   // 修改账单 on a settlement that cancelled its bills (退单)
  CreditAbove,      // a credit of the checkout (挂账, 签单) typed or pasted above what is owed
  FollowOn,         // an opening's or 增加消费's follow-on window taken after its OK
  HugeAmounts,      // an asset's quantity too large to count
  BatchEditRecords, // 批量修改 on the technicians' and the assets' lists too
  Count
};

QString OpName(WalkOp op);
// All operations, in their order.
std::vector<WalkOp> AllOps();

struct WalkStep {
  WalkOp op = WalkOp::ClockOn;
  quint32 seed = 0;  // the step's own draws
};

// Operations a walk leaves out, each with the reason; by default those not
// built yet or whose road is being rebuilt elsewhere.
struct WalkPlan {
  std::set<WalkOp> off;
  // The default plan, less what TV_WALK_OFF names and plus what TV_WALK_ON
  // names (comma-separated operation names).
  static WalkPlan Default();
  bool takes(WalkOp op) const { return !off.count(op); }
};
// Why an operation is off by default (empty: it is on).
QString OffReason(WalkOp op);

// Whether a step of the operation is a user's command that the walk takes
// through the check of its right, which the walk then now and then takes as
// its look-only clerk.
bool ClerkMayTake(WalkOp op);

// Whether a step of the operation is an approval (审核, 反审核, a flow's
// decision): the only steps that may change an approved record.
bool Approves(WalkOp op);

// The steps of a seed.
std::vector<WalkStep> MakeSteps(quint64 seed, int count, const WalkPlan& plan);

// The seeds a text names ("7", "1-50", "3,9-12"); `fallback` when it
// names none.
QList<quint64> SeedsOf(const QString& text, const QList<quint64>& fallback);

// "Open#1234, AddLines#98, ..." and back: a printed sequence replays.
QString StepsText(const std::vector<WalkStep>& steps);
std::vector<WalkStep> StepsFromText(const QString& text);

}  // namespace walktest
