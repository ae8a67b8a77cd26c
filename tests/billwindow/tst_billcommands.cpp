// The bill window's commands without widgets: toolbar keys and captions, the
// settings rights, what follows a confirmed front-desk bill, the checks
// before the related-bill picker, and the line pop-up menus.

#include <QtTest>

#include "billwindow/BillCommands.h"
#include "goods/clsMtl.h"
#include "support/TestRegistry.h"

using billwindow::MainAction;
using billwindow::MainCommand;
using billwindow::PopupItem;

// Lets QVariant carry the enum, which the MainAction columns of the data tables and QFETCH rely
// on. The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(billwindow::MainAction)

namespace {

// Keeps the menu order, so a test can compare a whole menu or just its last entry.
QStringList Captions(const QList<PopupItem>& items) {
  QStringList out;
  for (const PopupItem& i : items) out << i.caption;
  return out;
}

// The result points into the given list, or is null when no item has the id. With a temporary
// list, as in the goods menu test, it may be used only within the same expression.
const PopupItem* FindItem(const QList<PopupItem>& items, int id) {
  for (const PopupItem& i : items)
    if (i.id == id) return &i;
  return nullptr;
}

}  // namespace

class TestBillCommands : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  // Qt Test pairs a slot with its _data slot by name and runs it once for each row, so the two
  // have to be renamed together.
  void mainButtons_data();
  void mainButtons();
  void dropDownItems_data();
  void dropDownItems();
  void settingsRefusedOnceAtFirstRight();
  void afterConfirm_data();
  void afterConfirm();
  void relatedBillChecks_data();
  void relatedBillChecks();
  void frontDeskOperationsOfferGridSettingsOnly_data();
  void frontDeskOperationsOfferGridSettingsOnly();
  void goodsMenuFollowsKindAndEdition();
  void consumptionMenuStates_data();
  void consumptionMenuStates();
  void feeMenuAddHasItsOwnId();
};

// The key alone does not settle the command: Delete turns into Void with argument 9 when the
// caption reads 作废, and Oper gives 1 for 执行 but 0 for the designed caption 操作. Keys are matched
// with their case, so "ok" yields no command.
void TestBillCommands::mainButtons_data() {
  QTest::addColumn<QString>("key");
  QTest::addColumn<QString>("caption");
  QTest::addColumn<MainAction>("action");
  QTest::addColumn<int>("arg");
  QTest::newRow("delete") << "Delete" << "删除" << MainAction::Delete << 4;
  QTest::newRow("void by caption") << "Delete" << "作废" << MainAction::Void << 9;
  QTest::newRow("audit word") << "Audit" << "审核" << MainAction::Audit << 1;
  QTest::newRow("unaudit") << "Audit" << "反审核" << MainAction::Audit << 0;
  QTest::newRow("designed oper unexecutes") << "Oper" << "操作" << MainAction::Execute << 0;
  QTest::newRow("oper executes") << "Oper" << "执行" << MainAction::Execute << 1;
  QTest::newRow("previous") << "Pre" << "前项" << MainAction::Move << 1;
  QTest::newRow("checkout") << "JZ" << "结账" << MainAction::Checkout << 0;
  QTest::newRow("export") << "Export" << "导出" << MainAction::Export << 0;
  QTest::newRow("keys are exact") << "ok" << "确定" << MainAction::None << 0;
  QTest::newRow("card has none") << "Card" << "房卡" << MainAction::None << 0;
}

void TestBillCommands::mainButtons() {
  QFETCH(QString, key);
  QFETCH(QString, caption);
  QFETCH(MainAction, action);
  QFETCH(int, arg);
  // The last argument is the word that means approve. The caption 反审核 contains that word yet must
  // give 0, so finding the word somewhere in the caption is not enough to tell the two directions
  // apart.
  const MainCommand c = billwindow::MainButtonCommand(key, caption, QStringLiteral("审核"));
  QCOMPARE(c.action, action);
  QCOMPARE(c.arg, arg);
}

// Unlike the main buttons, these keys match in any case. For BuildNext the argument is the type of
// the bill to be made, 31 for a receipt and 1 for a purchase order.
void TestBillCommands::dropDownItems_data() {
  QTest::addColumn<QString>("key");
  QTest::addColumn<MainAction>("action");
  QTest::addColumn<int>("arg");
  QTest::newRow("any case") << "PrintDirect" << MainAction::PrintDirect << 0;
  QTest::newRow("export style") << "styleexp" << MainAction::StyleExport << -1;
  QTest::newRow("clear reference") << "UnExecF" << MainAction::Reference << 0;
  QTest::newRow("receipt from order") << "buildcgrkd" << MainAction::BuildNext << 31;
  QTest::newRow("purchase order from production") << "buildscddtocgdd" << MainAction::BuildNext << 1;
  QTest::newRow("production items have none") << "FinishWork" << MainAction::None << 0;
}

void TestBillCommands::dropDownItems() {
  QFETCH(QString, key);
  QFETCH(MainAction, action);
  QFETCH(int, arg);
  const MainCommand c = billwindow::MainMenuCommand(key);
  QCOMPARE(c.action, action);
  QCOMPARE(c.arg, arg);
}

void TestBillCommands::settingsRefusedOnceAtFirstRight() {
  QList<int> asked;
  // Records each right asked for. The callback answers true when the right is denied, not when it
  // is granted.
  const auto deniedFirst = [&asked](int id, int) {
    asked << id;
    return id == 1246;
  };
  const QString refusal = billwindow::SettingsRefusal(deniedFirst, QStringLiteral("小王"));
  QVERIFY(refusal.startsWith(QStringLiteral("用户小王没有对该操作的权限")));
  // A single entry proves that 1246 is asked first and that the check stops at the first denial,
  // so the user gets one refusal.
  QCOMPARE(asked, QList<int>{1246});
  // Here 1246 is granted and 1073 denied, which still refuses: both rights are needed. An empty
  // text means the settings may be opened.
  const auto adminMissing = [](int id, int) { return id == 1073; };
  QVERIFY(!billwindow::SettingsRefusal(adminMissing, QStringLiteral("小王")).isEmpty());
  QVERIFY(billwindow::SettingsRefusal([](int, int) { return false; }, QStringLiteral("小王")).isEmpty());
}

// For 1162 and 1164 the print flag decides printing and the chain flag decides whether the next
// window opens. For 1166 printing follows the chain flag instead: print off with chain on prints,
// print on with chain off does not. 1165 does neither, even with both flags set.
void TestBillCommands::afterConfirm_data() {
  QTest::addColumn<int>("msgID");
  QTest::addColumn<bool>("printFlag");
  QTest::addColumn<bool>("chain");
  QTest::addColumn<bool>("print");
  QTest::addColumn<bool>("next");
  QTest::newRow("open, chained") << 1162 << false << true << false << true;
  QTest::newRow("open, print on") << 1162 << true << false << true << false;
  QTest::newRow("add consumption chained") << 1164 << true << true << true << true;
  QTest::newRow("checkout prints when chained") << 1166 << false << true << true << false;
  QTest::newRow("checkout without chain") << 1166 << true << false << false << false;
  QTest::newRow("deposit") << 1165 << true << true << false << false;
}

void TestBillCommands::afterConfirm() {
  QFETCH(int, msgID);
  QFETCH(bool, printFlag);
  QFETCH(bool, chain);
  QFETCH(bool, print);
  QFETCH(bool, next);
  const auto a = billwindow::AfterConsumptionOK(msgID, printFlag, chain);
  QCOMPARE(a.print, print);
  QCOMPARE(a.openNext, next);
}

// The required field depends on both the bill type and the source: type 31 asks for a vendor with
// source 0 but not with source 4. For 4702 the source 0 is replaced by 4701. The sourceOut of a
// refused row is a filler, since it is compared only when the check passes.
void TestBillCommands::relatedBillChecks_data() {
  QTest::addColumn<int>("orderType");
  QTest::addColumn<int>("source");
  QTest::addColumn<QString>("vendor");
  QTest::addColumn<QString>("customer");
  QTest::addColumn<bool>("withWorkshop");
  QTest::addColumn<QString>("message");
  QTest::addColumn<int>("sourceOut");
  QTest::newRow("no references") << 3 << 0 << "甲" << "乙" << false << "该类型单据无相关单据信息" << 0;
  QTest::newRow("receipt without vendor") << 31 << 0 << "" << "" << false << "请选择供应商！" << 0;
  QTest::newRow("receipt from plan needs none") << 31 << 4 << "" << "" << false << "" << 4;
  QTest::newRow("delivery without customer") << 41 << 0 << "甲" << "" << false << "请选择客户！" << 0;
  QTest::newRow("order from sales orders") << 1 << 2 << "" << "" << false << "" << 2;
  QTest::newRow("payment opens without vendor") << 71 << 0 << "" << "" << false << "" << 0;
  QTest::newRow("workshop asks production plans") << 4702 << 0 << "甲" << "乙" << true << "" << 4701;
  QTest::newRow("workshop required") << 4703 << 0 << "甲" << "乙" << true << "请选择生产车间！" << 0;
}

void TestBillCommands::relatedBillChecks() {
  QFETCH(int, orderType);
  QFETCH(int, source);
  QFETCH(QString, vendor);
  QFETCH(QString, customer);
  QFETCH(bool, withWorkshop);
  QFETCH(QString, message);
  QFETCH(int, sourceOut);
  // The label entry comes first and has an empty text, so a check that took it for the vendor
  // field would refuse even the rows that have a vendor.
  QList<billwindow::RelHeaderField> header = {{QStringLiteral("lblVender"), QString(), -1},
                                              {QStringLiteral("Vender"), vendor, 0}};
  if (orderType != 31 && orderType != 71) header << billwindow::RelHeaderField{QStringLiteral("Customer"), customer, 0};
  // The workshop field is present but left empty: 4702 passes with it and 4703 is refused because
  // of it.
  if (withWorkshop) header << billwindow::RelHeaderField{QStringLiteral("sccj"), QString(), 0};
  const auto r = billwindow::CheckRelOrder(orderType, source, header, QStringLiteral("引用订单  "));
  QCOMPARE(r.message, message);
  QCOMPARE(r.ok, message.isEmpty());
  if (r.ok) QCOMPARE(r.sourceType, sourceOut);
  // A field to focus may be named only along with a message that asks the user to choose
  // something.
  if (!r.focusField.isEmpty()) QVERIFY(r.message.contains(QStringLiteral("请选择")));
}

void TestBillCommands::frontDeskOperationsOfferGridSettingsOnly_data() {
  QTest::addColumn<int>("msgID");
  for (int id : {1162, 1163, 1167, 1168}) QTest::newRow(qPrintable(QString::number(id))) << id;
}

void TestBillCommands::frontDeskOperationsOfferGridSettingsOnly() {
  QFETCH(int, msgID);
  billwindow::PopupContext ctx;
  // The message id outranks the second argument: 2105 also goes with 1164, which gets the full
  // consumption menu. A data row is set so that the short menu cannot be put down to a missing
  // line.
  ctx.kind = billwindow::LinePopupKind(msgID, 2105);
  ctx.hasDataRow = true;
  QCOMPARE(Captions(billwindow::PopupItems(ctx)), QStringList{QStringLiteral("显示隐藏列")});
}

// One context is reused throughout, so a value set early, such as bomOffered, still holds in the
// later checks. The message id 0 leaves the choice of menu to the second argument.
void TestBillCommands::goodsMenuFollowsKindAndEdition() {
  billwindow::PopupContext ctx;
  ctx.kind = billwindow::LinePopupKind(0, 5);
  ctx.goodsLines = true;
  ctx.orderType = 31;
  ctx.bomOffered = false;
  const auto items = billwindow::PopupItems(ctx);
  QVERIFY(!FindItem(items, 14));
  QCOMPARE(items.last().caption, QStringLiteral("自动生成唯一码"));
  QVERIFY(FindItem(items, billwindow::cmd::kMoveUp)->beginGroup);
  // The kind stays the same; dropping goodsLines takes the move commands away, and the menu of
  // type 41 ends with the sort by code instead of the unique code entry.
  ctx.goodsLines = false;
  ctx.orderType = 41;
  QCOMPARE(Captions(billwindow::PopupItems(ctx)).last(), QStringLiteral("按照编码重新排序"));
  QVERIFY(!FindItem(billwindow::PopupItems(ctx), billwindow::cmd::kMoveUp));
  ctx.kind = billwindow::LinePopupKind(0, 28);
  ctx.goodsLines = true;
  ctx.orderType = 56;
  QVERIFY(FindItem(billwindow::PopupItems(ctx), 33)->beginGroup);
}

// In these rows a saved line can be refunded but not deleted, and an unsaved one the reverse.
// Timing is enabled for types 6 and 2 and disabled for type 0, and a stopped line offers 重新计时 in
// place of 停止计时.
void TestBillCommands::consumptionMenuStates_data() {
  QTest::addColumn<int>("mtlType");
  QTest::addColumn<int>("stopJS");
  QTest::addColumn<bool>("saved");
  QTest::addColumn<QString>("timing");
  QTest::addColumn<bool>("timingOn");
  QTest::addColumn<bool>("refundOn");
  QTest::addColumn<bool>("deleteOn");
  QTest::addColumn<bool>("amountItem");
  QTest::newRow("room line stopped") << 6 << 1 << true << "重新计时" << true << true << false << false;
  QTest::newRow("plain goods") << 0 << 0 << false << "停止计时" << false << false << true << false;
  QTest::newRow("room item") << 2 << 0 << true << "停止计时" << true << true << false << true;
}

void TestBillCommands::consumptionMenuStates() {
  QFETCH(int, mtlType);
  QFETCH(int, stopJS);
  QFETCH(bool, saved);
  QFETCH(QString, timing);
  QFETCH(bool, timingOn);
  QFETCH(bool, refundOn);
  QFETCH(bool, deleteOn);
  QFETCH(bool, amountItem);
  goods::clsMtl line;
  line.MtlType = mtlType;
  line.StopJS = stopJS;
  line.IsSaved = saved;
  // The quantity is the same in each row, so the states differ only through the type, the stop
  // flag and the saved flag.
  line.SetAmount(2);
  billwindow::PopupContext ctx;
  ctx.kind = billwindow::LinePopupKind(1164, 2105);
  ctx.goodsLines = true;
  ctx.consumption = true;
  ctx.hasDataRow = true;
  // The context holds only a pointer, so the line has to outlive the calls that build the menu.
  ctx.line = &line;
  const auto items = billwindow::PopupItems(ctx);
  QCOMPARE(FindItem(items, billwindow::cmd::kStopTiming)->caption, timing);
  QCOMPARE(FindItem(items, billwindow::cmd::kStopTiming)->enabled, timingOn);
  QCOMPARE(FindItem(items, billwindow::cmd::kRefund)->enabled, refundOn);
  QCOMPARE(FindItem(items, billwindow::cmd::kDeleteLines)->enabled, deleteOn);
  // The amount entry is left out of the menu when it does not apply, whereas the entries above
  // stay in it and are disabled.
  QCOMPARE(FindItem(items, billwindow::cmd::kEditAmount) != nullptr, amountItem);
  // Without a data row the menu is empty, even though the context still points at a line.
  ctx.hasDataRow = false;
  QVERIFY(billwindow::PopupItems(ctx).isEmpty());
}

// Commands are told apart by id, so an id shared by the add entry and the refund would make one
// run as the other.
void TestBillCommands::feeMenuAddHasItsOwnId() {
  billwindow::PopupContext ctx;
  ctx.kind = billwindow::LinePopupKind(0, 7);
  const auto items = billwindow::PopupItems(ctx);
  QCOMPARE(items.first().caption, QStringLiteral("增加"));
  QCOMPARE(items.first().id, billwindow::cmd::kAddFee);
  QVERIFY(billwindow::cmd::kAddFee != billwindow::cmd::kRefund);
  QVERIFY(!FindItem(items, billwindow::cmd::kRefund));
}

TV_TEST_GUILESS_MAIN(TestBillCommands)
#include "tst_billcommands.moc"
