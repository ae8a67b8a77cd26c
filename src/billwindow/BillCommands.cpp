/*
 * Turns what the user pressed or opened in a bill window into plain values: a command with its
 * argument, a refusal text, a request for the related-bill picker or a list of menu items. Nothing
 * is executed here; the caller acts on the returned value. The functions keep no state between
 * calls apart from constant lookup tables, so they need no set order. The numbers do chain,
 * though: a source kind looked up from a menu key is the sort of value the related-bill check
 * takes, and the menu kind chosen from operation and layout selects the branch that builds the
 * items.
 */
#include "billwindow/BillCommands.h"

#include <QHash>

#include "bills/mdlJxcNextOrder.h"
#include "goods/clsMtl.h"

namespace billwindow {

namespace {

constexpr int kSettingsRight = 1246;
constexpr int kAdminRight = 1249;
constexpr int kAdminRight2 = 1073;

PopupItem Item(int id, const char* caption, bool group = false) {
  return PopupItem{id, QString::fromUtf8(caption), group, true};
}

}  // namespace

// Three keys change meaning with the caption the button currently shows, so they are tested by
// hand; every other key comes from the fixed table. A caption changed elsewhere must be changed
// here too, or the button silently takes its other meaning.
MainCommand MainButtonCommand(const QString& key, const QString& caption, const QString& auditWord) {
  using A = MainAction;
  static const QHash<QString, MainCommand> plain = {
      {QStringLiteral("Add"), {A::NewBill, 2}},      {QStringLiteral("Edit"), {A::Modify, 3}},
      {QStringLiteral("First"), {A::Move, 0}},       {QStringLiteral("Pre"), {A::Move, 1}},
      {QStringLiteral("Next"), {A::Move, 2}},        {QStringLiteral("Last"), {A::Move, 3}},
      {QStringLiteral("Save"), {A::Save, 0}},        {QStringLiteral("SaveAdd"), {A::SaveAdd, 0}},
      {QStringLiteral("OK"), {A::OK, 0}},            {QStringLiteral("JZ"), {A::Checkout, 0}},
      {QStringLiteral("Set"), {A::Settings, 0}},     {QStringLiteral("PrintPreview"), {A::Print, 0}},
      {QStringLiteral("Excel"), {A::Export, 0}},     {QStringLiteral("Export"), {A::Export, 0}},
      {QStringLiteral("Auth"), {A::Approval, 0}},    {QStringLiteral("Exit"), {A::Exit, 0}},
      {QStringLiteral("Design"), {A::Design, 0}},
  };
  if (key == QLatin1String("Delete"))
    return caption == QStringLiteral("作废") ? MainCommand{A::Void, 9} : MainCommand{A::Delete, 4};
  // Any caption other than auditWord counts as unaudit, so an empty or restyled caption gives 0.
  if (key == QLatin1String("Audit")) return {A::Audit, caption == auditWord ? 1 : 0};
  if (key == QLatin1String("Oper")) return {A::Execute, caption == QStringLiteral("执行") ? 1 : 0};
  // A key absent from the table yields a default MainCommand, that is action None with arg 0.
  return plain.value(key);
}

MainCommand MainMenuCommand(const QString& key) {
  using A = MainAction;
  // The table keys are all lower case, so the lookup has to use the lowered key.
  const QString k = key.toLower();
  static const QHash<QString, MainCommand> items = {
      {QStringLiteral("printset"), {A::DesignTemplate, 0}}, {QStringLiteral("printdirect"), {A::PrintDirect, 0}},
      {QStringLiteral("styleimp"), {A::StyleImport, 1}},    {QStringLiteral("styleexp"), {A::StyleExport, -1}},
      {QStringLiteral("exec"), {A::Execute, 1}},            {QStringLiteral("unexec"), {A::Execute, 0}},
      {QStringLiteral("execf"), {A::Reference, 1}},         {QStringLiteral("unexecf"), {A::Reference, 0}},
      {QStringLiteral("auth"), {A::Opinion, 2}},
  };
  if (items.contains(k)) return items.value(k);
  // Only a key the table lacks is tried as a bill to generate, and only a positive type counts.
  // Anything else ends as None.
  if (const int next = bills::mdlJxc::NextOrderTypeOfKey(k); next > 0) return {A::BuildNext, next};
  return {};
}

QString SettingsRefusal(const std::function<bool(int, int)>& denied, const QString& userName) {
  const QString refusal = QStringLiteral("用户") + userName +
                          QStringLiteral("没有对该操作的权限，请联系管理员为您开通权限！") + QStringLiteral("\n\n") +
                          QStringLiteral("您也可以 单击 【文件】再选择【用户设置】或者【操作员管理】进行操作授权！");
  // Both tests give the same text; the early return means the two administrator rights are not
  // queried once the settings right is denied.
  if (denied(kSettingsRight, 1)) return refusal;
  if (denied(kAdminRight, 1) || denied(kAdminRight2, 1)) return refusal;
  return {};
}

// For 1162 and 1164 the two flags pass straight through. For 1166 the print follows the chain
// flag, printAfterConfirm is ignored and no next operation opens. Other operations get neither.
AfterConfirm AfterConsumptionOK(int msgID, bool printAfterConfirm, bool chain) {
  switch (msgID) {
    case 1162:
    case 1164:
      return {printAfterConfirm, chain};
    case 1166:
      return {chain, false};
    default:
      return {};
  }
}

bool IsExistRelOrder(int orderType) {
  static const QList<int> kinds = {1, 2, 4, 5, 7, 9, 31, 33, 41, 42, 45, 48, 51, 71, 81, 101, 4702, 4703, 4704};
  return kinds.contains(orderType);
}

// Walks the header fields in their given order and stops at the first refusal, so that order
// decides which message the user sees. Callers must test ok: a refused request may already hold a
// vendor or customer accepted earlier in the walk.
RelOrderRequest CheckRelOrder(int orderType, int sourceType, const QList<RelHeaderField>& header,
                              const QString& buttonCaption) {
  RelOrderRequest r;
  if (!IsExistRelOrder(orderType)) {
    r.message = QStringLiteral("该类型单据无相关单据信息");
    return r;
  }
  // Starts as the caller's source kind and may be replaced twice, first by a sccj field, then by
  // the button caption. The vendor and customer tests keep using the original sourceType.
  int s = sourceType;
  const auto refuse = [&r](const QString& message, const QString& field) {
    r.message = message;
    r.focusField = field;
    return r;
  };
  for (const RelHeaderField& f : header) {
    if (f.controlType == -1 || f.controlType == 4) continue;
    const QString name = f.field.toLower();
    if (name == QLatin1String("vender")) {
      // The vendor matters only when no source kind was given and the bill is not of type 1 or 5.
      // Type 71 may leave it empty; the others are refused.
      if (sourceType != 0 || orderType == 1 || orderType == 5) continue;
      if (orderType != 71 && f.text.isEmpty()) return refuse(QStringLiteral("请选择供应商！"), f.field);
      r.vendor = f.text;
    } else if (name == QLatin1String("customer")) {
      if (sourceType == 2) continue;
      if (f.text.isEmpty()) return refuse(QStringLiteral("请选择客户！"), f.field);
      r.customer = f.text;
    } else if (name == QLatin1String("sccj")) {
      if ((orderType == 4703 || orderType == 4704) && f.text.isEmpty())
        return refuse(QStringLiteral("请选择生产车间！"), f.field);
      // The workshop travels in the customer member, replacing a customer read earlier. Type 4703
      // with sccj "A" gives customer "A" and source 4701.
      if (orderType == 4703 || orderType == 4704) r.customer = f.text;
      s = 4701;
    }
  }
  // The caption has the last word: with the 4703 bill above, 引用生产订单 turns source 4701 into 6.
  if (buttonCaption == QStringLiteral("引用生产订单")) s = 6;
  else if (buttonCaption == QStringLiteral("引用采购申请单")) s = 9;
  else if (buttonCaption == QStringLiteral("引用领料申请单")) s = 11;
  r.ok = true;
  r.sourceType = s;
  return r;
}

// The operation is tested before the layout, so 1163 with layout 28 gives menu 7, not 9. Unlisted
// layouts get the general menu 0.
int LinePopupKind(int msgID, int lineLayout) {
  if (msgID == 1162 || msgID == 1163 || msgID == 1167 || msgID == 1168) return 7;
  switch (lineLayout) {
    case 7: case 8: case 157: case 158:
      return 1;
    case 10: case 11: case 170: case 193:
      return 2;
    case 28:
      return 9;
    case 2105: case 2205:
      return 6;
    case 2107: case 2207:
      return 5;
    case 2113:
      return 7;
    default:
      return 0;
  }
}

QList<PopupItem> PopupItems(const PopupContext& ctx) {
  QList<PopupItem> items;
  const goods::clsMtl* l = ctx.line;
  switch (ctx.kind) {
    case 0:
      items << Item(cmd::kAddLine, "增加") << Item(cmd::kDeleteLines, "删除") << Item(cmd::kBatchEdit, "批量修改")
            << Item(cmd::kFindGoods, "查找", true) << Item(cmd::kGridSettings, "显示隐藏列");
      if (ctx.goodsLines) {
        if (ctx.bomOffered) items << Item(14, "展开物料清单(BOM)");
        items << Item(cmd::kMoveUp, "上移", true) << Item(cmd::kMoveDown, "下移");
      }
      items << Item(cmd::kSortByCode, "按照编码重新排序");
      if (ctx.orderType == 31) items << Item(15, "自动生成唯一码");
      break;
    case 1:
    case 2:
      // The fee menus' "增加" adds a fee line under its own id: the refund id
      // has no goods line to work on in a fee bill.
      items << Item(cmd::kAddFee, "增加") << Item(cmd::kDeleteFees, "删除") << Item(cmd::kPickSources, "查找", true)
            << Item(cmd::kGridSettings, "显示隐藏列");
      break;
    case 3:
      items << Item(10, "显示隐藏列");
      break;
    case 5:
      items << Item(cmd::kAgioSelected, "打折");
      break;
    case 6: {
      // Without a data row the result is empty, which means no menu is shown at all.
      if (!ctx.hasDataRow) return {};
      items << Item(cmd::kAddLine, "增加消费") << Item(cmd::kRefund, "消费退单") << Item(cmd::kGift, "消费赠单")
            << Item(cmd::kDeleteLines, "删除消费");
      PopupItem timing = Item(cmd::kStopTiming, "停止计时", true);
      if (l) {
        // Timing applies to MtlType 1, 2 and 6 only. Such a line with StopJS 1 offers to restart
        // instead; with no current line the item stays enabled under its first caption.
        if (l->MtlType != 1 && l->MtlType != 2 && l->MtlType != 6) timing.enabled = false;
        else if (l->StopJS == 1) timing.caption = QStringLiteral("重新计时");
      }
      items << timing << Item(cmd::kMoveUp, "上移", true) << Item(cmd::kMoveDown, "下移");
      if (l && l->MtlType == 2) items << Item(cmd::kEditAmount, "修改数量");
      items << Item(cmd::kGridSettings, "显示隐藏列");
      break;
    }
    case 7:
      items << Item(cmd::kGridSettings, "显示隐藏列");
      break;
    case 8:
      items << Item(1126, "删除") << Item(1127, "显示隐藏列");
      break;
    case 9:
      items << Item(cmd::kAddLine, "增加") << Item(cmd::kDeleteLines, "删除") << Item(cmd::kBatchEdit, "批量修改")
            << Item(cmd::kFindGoods, "查找", true) << Item(cmd::kGridSettings, "显示隐藏列");
      if (ctx.goodsLines && ctx.orderType == 56) items << Item(cmd::kStockTakeBook, "自动盘点", true) << Item(cmd::kCurrentStock, "计算当前库存");
      items << Item(cmd::kMoveUp, "上移", true) << Item(cmd::kMoveDown, "下移");
      break;
    case 10:
      items << Item(1125, "修改") << Item(1127, "显示隐藏列");
      break;
    default:
      break;
  }
  // The two items whose state follows the current line while the menu shows.
  for (PopupItem& it : items) {
    // Off a goods data row both items keep the enabled state they were built with. On one, a
    // missing line disables the refund but leaves deletion enabled, since only a saved line blocks
    // it.
    if (!ctx.goodsLines || !ctx.hasDataRow) continue;
    if (it.id == cmd::kRefund && ctx.kind != 1 && ctx.kind != 2)
      it.enabled = l && l->Amount() > core::Decimal(0) && l->TDFlag == 0 && l->IsSaved;
    else if (it.id == cmd::kDeleteLines && ctx.consumption)
      it.enabled = !(l && l->IsSaved);
  }
  return items;
}

int RelMenuSourceType(const QString& key) {
  const QString k = key.toLower();
  if (k == QLatin1String("relcgjh")) return 4;
  if (k == QLatin1String("relcgsq")) return 9;
  if (k == QLatin1String("relxsdd")) return 2;
  if (k == QLatin1String("relfksq")) return 101;
  return 0;
}

bool RelMenuItemShown(const QString& key, int orderType) {
  const QString k = key.toLower();
  // Each key is offered on a single bill type; the other keys RelMenuSourceType knows fall through
  // to false.
  if (k == QLatin1String("relxsdd")) return orderType == 1;
  if (k == QLatin1String("relcgjh")) return orderType == 31;
  return false;
}

}  // namespace billwindow
