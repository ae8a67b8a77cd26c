/*
 * Turns one saved bill into the next one in the chain, such as a receipt from a purchase order, a
 * return from a delivery or an issue from a production order. A menu key maps to a target type,
 * kindOf sorts the source and target pair into a kind, and that kind steers the warehouses,
 * direction, remark and cleanup. The header is a copy of the source's and the lines are copies of
 * the grid's. Both are stored in one database unit, and the bill's window opens only after that
 * unit succeeds. A second path builds a usage issue straight from a report grid, with no source
 * bill.
 */
#include "bills/mdlJxcNextOrder.h"

#include "bills/BillsContext.h"
#include "bills/OrderTypes.h"
#include "bills/mdlJxcBillSave.h"
#include "bills/mdlJxcOrder.h"
#include "bills/mdlJxcOrderInfo.h"
#include "bills/mdlJxcSaveMtls.h"
#include "core/SeamRegistry.h"
#include "core/db/Recordset.h"
#include "goods/GoodsLogs.h"
#include "goods/GoodsValues.h"
#include "goods/mdlMtlGrid.h"
#include "params/OrderCode.h"
#include "params/ParamGlobals.h"
#include "platform/Clock.h"

namespace bills {

namespace {
core::Seam<BillWindowOpener> gOpener("bills", "SetBillWindowOpener");
}  // namespace

void SetBillWindowOpener(BillWindowOpener f) { gOpener.Install(std::move(f)); }

// Passes the request to whatever opener was installed through SetBillWindowOpener. When Use gives
// null nothing opens and the caller isn't told, so a bill that was just built stays saved without
// a window.
void OpenBillWindow(const clsOrder& order, int orderListID, bool modal, int msgID, SeeMode seeMode) {
  if (const BillWindowOpener* open = gOpener.Use()) (*open)(order, orderListID, modal, msgID, seeMode);
}

namespace mdlJxc {

// Adds the entries that suit the bill type; a type with no case hides the menu instead. Key case
// is mixed here, which is harmless for NextOrderTypeOfKey because it lowers the key before its
// lookup.
void InitOperMenu(OperMenu& menu, int orderType) {
  auto add = [&](const char* key, const char16_t* caption) { menu.AddItem(QLatin1String(key), QString::fromUtf16(caption)); };
  switch (OrderType(orderType)) {
    case OrderType::PurchaseOrder: add("buildcgrkd", u"生成采购收货单"); break;
    case OrderType::SalesOrder: add("buildxsckd", u"生成销售出库单"); break;
    case OrderType::ProductionOrder:
      add("buildcklld", u"生成领料出库单");
      add("buildscddtocgdd", u"生成采购订单");
      break;
    case OrderType::PurchaseReceipt: add("buildcgthd", u"生成采购退货单"); break;
    case OrderType::SalesDelivery: add("buildxsthd", u"生成销售退货单"); break;
    case OrderType::Acceptance:
    case OrderType::ProductionCost: add("SelYSD", u"选择验收单"); break;
    case OrderType::ProductionPlan:
      // Unlike the other cases, this one drops the items already in the menu, leaving just the two
      // finish entries.
      menu.ClearItems();
      add("FinishWork", u"完工处理");
      add("UnFinishWork", u"反完工处理");
      break;
    case OrderType::ProcessingOrder:
      add("SelJHD", u"选择计划单");
      add("BuildLLD", u"生产领料单");
      add("BuildTLD", u"生成退料单");
      add("BuildYSD", u"生成验收单");
      add("FinishWork", u"完工处理");
      add("UnFinishWork", u"反完工处理");
      add("CheckBom", u"检查加工单");
      break;
    case OrderType::ProductionAcceptance:
      add("SelJGD", u"选择加工单");
      add("CheckBom", u"检查验收单");
      break;
    default: menu.SetVisible(false); break;
  }
}

void UpdateOperMenu(OperMenu& menu, int orderType, const clsOrder& order) {
  menu.SetVisible(true);
  if (!IsProductionKind(orderType)) menu.SetVisible(false);
  if (orderType != OrderType::ProcessingOrder) return;
  // A bill without mcSCD counts as unfinished. The flag flips the two groups against each other:
  // at 1 the build and finish entries go grey and UnFinishWork is enabled, otherwise the reverse.
  const bool finished = order.mcSCD && order.mcSCD->FlagFinish() == 1;
  for (const char* key : {"BuildLLD", "BuildTLD", "BuildYSD", "FinishWork"}) menu.SetItemEnabled(QLatin1String(key), !finished);
  menu.SetItemEnabled(QStringLiteral("UnFinishWork"), finished);
}

int NextOrderTypeOfKey(const QString& key) {
  static const QHash<QString, int> map = {{"buildcgrkd", 31},     {"buildxsckd", 41},      {"buildcklld", 51},
                                          {"buildscddtocgdd", 1}, {"buildcgthd", 33},      {"buildxsthd", 42},
                                          {"buildcgdd", 1},       {"buildxsddtoscdd", 6},  {"buildsczld", 10}};
  // Keys in the map must be lower case, or this lookup can't find them: "BuildCgrkd" gives 31. A
  // key outside the map, such as "SelYSD", gives 0.
  return map.value(key.toLower(), 0);
}

namespace {

// How a new bill derives from its source: A is an order becoming a receipt or delivery, B an order
// becoming another order, C a return, D a usage issue, E a purchase order from the second group of
// sources. None means the pair is not supported.
enum class Kind { None, A, B, C, D, E };

Kind kindOf(int src, int dst) {
  if (src == OrderType::PurchaseOrder || src == OrderType::SalesOrder) {
    if (dst == OrderType::PurchaseReceipt || dst == OrderType::SalesDelivery) return Kind::A;
    if (dst == OrderType::PurchaseOrder || dst == OrderType::ProductionOrder || dst == OrderType::ProductionCommand) return Kind::B;
    return Kind::None;
  }
  if (src == OrderType::ProductionOrder || src == OrderType::PurchaseReceipt || src == OrderType::SalesDelivery || src == OrderType::Acceptance || src == OrderType::RepairRecord) {
    if (dst == OrderType::PurchaseReturn || dst == OrderType::SalesReturn) return Kind::C;
    if (dst == OrderType::UsageIssue) return Kind::D;
    if (dst == OrderType::PurchaseOrder) return Kind::E;
  }
  return Kind::None;
}

// Removes the earlier bills of this kind built from the source, except those
// audited or executed, with their postings.
bool removeEarlier(core::DbTool& db, const clsOrder& source, int newType) {
  core::RecordsetPtr rs = db.OpenRecordset(
      QStringLiteral("Select * From JXC_IOCK Where OldCode=? And OrderType=? And CheckFlag=0 And FlagE=0 Order By ID"),
      {source.Code, newType});
  if (!rs) return false;
  // All headers are read out before the first delete, so no rows are removed while the recordset
  // is still being walked.
  std::vector<clsOrder> earlier;
  for (; !rs->Eof(); rs->MoveNext()) {
    clsOrder prev;
    prev.Serial(true, *rs);
    earlier.push_back(prev);
  }
  for (clsOrder& prev : earlier)
    if (!DeleteOrderPosted(prev)) return false;
  return true;
}

QString buildFailed(const QString& caption) {
  return QStringLiteral("生成[") + caption + QStringLiteral("]失败，没有保存任何数据！");
}

// Copies of the grid's lines that hold goods and a quantity.
std::vector<goods::MtlPtr> copiedLines(goods::LineGrid& grid) {
  // Without an Amount column a zero quantity says nothing about the row, so such lines are kept as
  // long as they have a code or a name.
  const bool amountColumn = grid.ColIndex(QStringLiteral("Amount")) > 0;
  std::vector<goods::MtlPtr> out;
  for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
    goods::MtlPtr m = grid.RowMtl(r);
    // Cloning matters because the caller rewrites the link fields on these lines; on the shared
    // object that would change the source window's rows.
    if (m) m = m->Clone();
    else {
      m = std::make_shared<goods::clsMtl>();
      goods::mdlMtl::UpdateGridRowToMtl(grid, r, *m);
    }
    if ((m->Amount().isZero() && amountColumn) || (m->Code.isEmpty() && m->name.isEmpty())) continue;
    out.push_back(m);
  }
  return out;
}

}  // namespace

goods::Outcome BuildNextOrder(const clsOrder& source, int newType, goods::LineGrid& grid, const QDate& codeDate) {
  const Kind kind = kindOf(source.OrderType(), newType);
  if (kind == Kind::None) return goods::Outcome::Failed({});
  core::DbTool* db = AccountDb();
  if (!db) return goods::Outcome::Failed(QStringLiteral("没有打开的帐套"));
  // A source whose FlagF is 1 is refused before anything is written, but only for usage issues.
  if (kind == Kind::D && source.FlagF == 1)
    return goods::Outcome::Failed(QStringLiteral("已经引用完毕，不能再生成领料出库单！"));
  clsOrder n = source.Clone();
  n.ID = 0;
  const QString sourceDate = goods::values::DateText(source.BillDate);
  // Goods go back the way they came: a purchase return leaves from the warehouse the source
  // received into, a sales return enters the one it left. The direction is negated to match, so 1
  // becomes -1.
  if (kind == Kind::C) {
    if (newType == OrderType::PurchaseReturn) {
      n.OutCK = source.InCK;
      n.InCK.clear();
    } else {
      n.InCK = source.OutCK;
      n.OutCK.clear();
    }
    n.InOutType = -source.InOutType;
  } else if (kind == Kind::D || kind == Kind::E) {
    n.OutCK = source.InCK;
    n.InCK.clear();
    n.InOutType = kind == Kind::D ? -1 : 1;
  }
  OrderListInfo info;
  InitOrderInfo(newType, info);
  n.SetOrderType(newType);
  n.OrderCaption = info.Caption;
  // This link is what removeEarlier searches on when the same target is built again from this
  // source.
  n.OldCode = source.Code;
  n.BillMan = UserName();
  if (kind == Kind::A || kind == Kind::B || kind == Kind::E) n.EmpMan = UserName();
  if (kind != Kind::C) n.CheckFlag = 0;
  switch (kind) {
    case Kind::A:
    case Kind::B:
      n.Remark = source.OrderCaption + QLatin1Char('[') + source.Code + QStringLiteral("在") + sourceDate + QStringLiteral("]产生");
      break;
    case Kind::C: n.Remark = source.OrderCaption + QLatin1Char('[') + sourceDate + QStringLiteral("]产生"); break;
    case Kind::D:
      n.Remark = source.OrderType() == OrderType::RepairRecord ? QStringLiteral("由维修单[") + source.Code + QStringLiteral("]产生")
                                            : QStringLiteral("直拨领用单由采购入库单[") + source.Code + QStringLiteral("]产生");
      break;
    case Kind::E: n.Remark = QStringLiteral("生产订单[") + source.Code + QStringLiteral("]采购订单"); break;
    case Kind::None: break;
  }
  QString date = codeDate.isValid() ? codeDate.toString(QStringLiteral("yyyy-MM-dd")) : QString();
  n.Code = params::mdlSystem::GetOrderCode(*db, newType, info.PreCode, info.Format, date);

  // The lines link back to the source (returns and purchase orders too, so
  // that the source's execution is tracked); the source window keeps its own.
  std::vector<goods::MtlPtr> lines = copiedLines(grid);
  for (const goods::MtlPtr& m : lines) {
    m->RelBillCode = source.Code;
    m->RelOrderType = source.OrderType();
    // Purchase orders from this route get today at midnight as XQDate on each line.
    if (kind == Kind::E) m->XQDate = QDateTime(platform::Today(), QTime(0, 0));
  }
  int ioType = n.InOutType;
  QString ck;
  // Kinds A and B leave ck empty; a return takes the warehouse swapped in above.
  if (kind == Kind::C) ck = newType == OrderType::PurchaseReturn ? n.OutCK : n.InCK;
  if (kind == Kind::D || kind == Kind::E) {
    ioType = -1;
    ck = n.OutCK;
  }

  // Any step returning false fails the whole unit. The cleanup has to precede AddOrder: the new
  // bill carries the same OldCode and type, so a later search could pick it up and delete it.
  // Kinds B and E skip the cleanup, so building twice leaves two bills.
  const bool ok = RunUnit(*db, [&] {
    if ((kind == Kind::A || kind == Kind::C || kind == Kind::D) && !removeEarlier(*db, source, newType)) return false;
    if (!AddOrder(n)) return false;
    int newIDs = 1;
    if (!SaveMtlLines(n, lines, ioType, ck, newIDs)) return false;
    return AddStoredPartnerShare(*db, n.OrderType(), n.Code);
  });
  if (!ok) {
    goods::kJxcLog.Error(QStringLiteral("BuildRelOrder"), QString(), db->LastError());
    return goods::Outcome::Failed(buildFailed(info.Caption));
  }
  const bool fromProduction = source.OrderType() == OrderType::ProductionOrder || source.OrderType() == OrderType::RepairRecord;
  goods::Outcome done;
  switch (kind) {
    case Kind::A:
    case Kind::B:
      done.notes << QStringLiteral("已经成功生成[") + info.Caption + QStringLiteral("]，还有部分信息未完善，请继续完善并保存");
      OpenBillWindow(n, newType, false, 0);
      break;
    case Kind::C: OpenBillWindow(n, newType, false, 0); break;
    case Kind::D:
      // An issue built from a receipt, for example, ends here with an empty outcome and no window;
      // only production orders and repair records ask the user to complete it.
      if (fromProduction) {
        done.notes << QStringLiteral("已经成功生成领料单，还有领料仓，领料部门，领料人等信息还未完善，请继续完善");
        OpenBillWindow(n, newType, true, 0);
      }
      break;
    case Kind::E:
      done.notes << QStringLiteral("已经成功生成采购订单，还有供应商信息未完善，请继续完善");
      OpenBillWindow(n, newType, true, 0);
      break;
    case Kind::None: break;
  }
  return done;
}

// Every grid row below the fixed ones becomes a line, with no filter on quantity or goods as in
// copiedLines. No OldCode or line links are set, and no earlier bills are removed.
goods::Outcome BuildUsageOrder(goods::LineGrid& reportGrid) {
  core::DbTool* db = AccountDb();
  if (!db) return goods::Outcome::Failed(QStringLiteral("没有打开的帐套"));
  clsOrder n;
  n.InOutType = -1;
  OrderListInfo info;
  InitOrderInfo(Code(OrderType::UsageIssue), info);
  n.SetOrderType(Code(OrderType::UsageIssue));
  n.OrderCaption = info.Caption;
  n.Remark = QStringLiteral("由货品领用产生");
  QString date;
  n.Code = params::mdlSystem::GetOrderCode(*db, Code(OrderType::UsageIssue), info.PreCode, info.Format, date);
  std::vector<goods::MtlPtr> lines;
  const int amountCol = reportGrid.ColIndex(QStringLiteral("SumAmount"));
  const int priceCol = reportGrid.ColIndex(QStringLiteral("AvgPrice"));
  for (int r = reportGrid.FixedRows(); r < reportGrid.Rows(); ++r) {
    auto m = std::make_shared<goods::clsMtl>();
    goods::mdlMtl::UpdateGridRowToMtl(reportGrid, r, *m);
    // The report's SumAmount and AvgPrice replace whatever the generic row read put in the line,
    // so this must follow UpdateGridRowToMtl.
    m->SetAmount(reportGrid.DecimalMatrix(r, amountCol));
    m->CostPrice = reportGrid.DecimalMatrix(r, priceCol);
    m->UpdatePrice(m->CostPrice);
    // The grid row and the saved list share this object, so later changes to the line show on both
    // sides.
    reportGrid.setRowMtl(r, m);
    lines.push_back(m);
  }
  const bool ok = RunUnit(*db, [&] {
    if (!AddOrder(n)) return false;
    int newIDs = 1;
    return SaveMtlLines(n, lines, -1, n.OutCK, newIDs);
  });
  if (!ok) {
    goods::kJxcLog.Error(QStringLiteral("BuildRelOrder"), QString(), db->LastError());
    return goods::Outcome::Failed(buildFailed(info.Caption));
  }
  // The stored bill is a UsageIssue, yet the window is opened with the GoodsUsage code as both
  // list ID and message ID.
  OpenBillWindow(n, Code(OrderType::GoodsUsage), false, Code(OrderType::GoodsUsage));
  return goods::Outcome::Done();
}

}  // namespace mdlJxc
}  // namespace bills
