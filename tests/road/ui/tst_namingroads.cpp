// What names a record kept whole through the program's windows on the demo
// bath house, on both engines: a technician re-coded on 技师设置 takes his
// running service along; a vendor owed money and a member holding stored
// value are not deleted from under their rows by 删除 or 删空; 导入商品库 keeps a goods
// bought after the export; a receipt generated from 应收管理 names the
// customer as he is now; a vendor or customer copied from another account
// set keeps what he is owed in a bill; the catalogue's stock tab writes
// nothing. The books checker runs after each.

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPointer>
#include <QTemporaryDir>
#include <QToolBar>
#include <QtTest>

#include "catalogue/ui/frmGoods.h"
#include "core/ShippedData.h"
#include "core/db/DbTool.h"
#include "core/mdlFile.h"
#include "core/ui/ModalDialog.h"
#include "dictionaries/ui/dlgTypeSetEx.h"
#include "doclist/ui/frmDocument.h"
#include "finder/ui/dlgFindOrder.h"
#include "frontdesk/BoardTiles.h"
#include "frontdesk/ui/frmHotel.h"
#include "grid/ui/FlexGrid.h"
#include "modules/ui/helpers/ModuleRoad.h"
#include "road/ui/helpers/CodeRoad.h"
#include "road/ui/helpers/DeskWindows.h"
#include "shell/mdlNav.h"
#include "shell/ui/frmMain.h"
#include "shell/ui/helpers/ShellFixture.h"
#include "support/FakeClock.h"
#include "support/ScriptedPrompter.h"
#include "support/ShippedDb.h"
#include "support/TestDatabases.h"
#include "support/TestRegistry.h"
#include "support/ui/GridTyping.h"

using shelltest::ShellFixture;

namespace namingroad {

// The visible list window of that table.
doclist::frmDocument* listOn(const QString& table) {
  doclist::frmDocument* found = nullptr;
  for (QWidget* w : QApplication::allWidgets())
    if (auto* l = qobject_cast<doclist::frmDocument*>(w);
        l && l->isVisible() && l->GetTableName().compare(table, Qt::CaseInsensitive) == 0)
      found = l;
  return found;
}

// 工具 › 物资管理 and the page's icon `key` (供应商管理 1243K, 客户管理 1242K).
doclist::frmDocument* partnerList(const QString& key, const QString& table) {
  QWidget* page = modroad::OpenPage(1826, QStringLiteral("物资管理"));
  if (!page || !modroad::ClickIcon(page, key, true)) return nullptr;
  return listOn(table);
}

// The button `key` of the list's toolbar pressed.
bool listButton(doclist::frmDocument& list, const QString& key) {
  if (modroad::ClickListButton(list, key)) return true;
  // A narrow list keeps the button in its toolbar's overflow menu.
  QToolBar* bar = list.TopToolbar(1);
  QAction* a = bar ? bar->findChild<QAction*>(key) : nullptr;
  if (!a || !a->isVisible() || !a->isEnabled()) return false;
  a->trigger();
  QApplication::processEvents();
  return true;
}

// 删除 on the list's toolbar with the record of that code selected, the
// question answered 是.
bool deleteRecord(doclist::frmDocument& list, const QString& code, testsupport::ScriptedPrompter& prompter) {
  if (!modroad::ClickRecord(list, code)) return false;
  grid::FlexGrid* g = list.GetActiveGrid();
  g->setIsSelected(g->Row(), true);
  prompter.clear();
  prompter.answerMessage(platform::Yes);
  return listButton(list, QStringLiteral("Delete"));
}

QAction* menuAction(QWidget& window, const QString& caption) {
  for (QAction* a : window.findChildren<QAction*>())
    if (a->text() == caption) return a;
  return nullptr;
}

}  // namespace namingroad

class TestNamingRoads : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void technicianRecodeLeftHisServiceBehind_data() { testsupport::AddEngineRows(); }
  void technicianRecodeLeftHisServiceBehind();
  void deleteTookRecordsRowsName_data();
  void deleteTookRecordsRowsName();
  void deleteBlankTookRecordsRowsName_data() { testsupport::AddEngineRows(); }
  void deleteBlankTookRecordsRowsName();
  void goodsImportDroppedUsedGoods_data() { testsupport::AddEngineRows(); }
  void goodsImportDroppedUsedGoods();
  void receiptTookTheListsOldCode_data() { testsupport::AddEngineRows(); }
  void receiptTookTheListsOldCode();
  void copiedPartnerOwedWithoutBills_data();
  void copiedPartnerOwedWithoutBills();
  void stockTabWroteRowsOfNoGoods_data();
  void stockTabWroteRowsOfNoGoods();
  void tileItsPastBillNamesWasDeleted_data() { testsupport::AddEngineRows(); }
  void tileItsPastBillNamesWasDeleted();
  void cleanup() { qunsetenv("TVBATH_DEMO"); }
};

// 重新编码 on 技师设置 gave J01 (serving in room 201) the code T001 while
// his service line still named J01: when the room checked out and the
// service ended the desk freed nobody, and T001 stayed 忙 for good.
void TestNamingRoads::technicianRecodeLeftHisServiceBehind() {
  QFETCH(int, engine);
  if (engine == 1) TV_REQUIRE_PG();
  testsupport::FakeClock clock(QDateTime(QDate(2026, 12, 14), QTime(19, 0)));
  testsupport::ScriptedPrompter prompter;
  ShellFixture f;
  QVERIFY(coderoad::program(f, engine));
  shell::frmMain* main = shell::frmMain::Instance();
  QCOMPARE(coderoad::text(QStringLiteral("Select JSState From YL_JS Where Code='J01'")), QStringLiteral("忙"));

  main->Execute(1198, QStringLiteral("技师设置"));
  QPointer<doclist::frmDocument> technicians = namingroad::listOn(QStringLiteral("YL_JS"));
  QVERIFY(technicians);
  QVERIFY(modroad::ClickRecord(*technicians, QStringLiteral("J01")));
  QVERIFY2(coderoad::recode(*technicians, QStringLiteral("T"), QStringLiteral("3")), qPrintable(prompter.lastMessage()));
  QCOMPARE(coderoad::text(QStringLiteral("Select Code From YL_JS Where Name='王芳'")), QStringLiteral("T001"));
  QCOMPARE(coderoad::count(QStringLiteral("Select Count(*) From Hotel_XFMX Where CodeEx='T001' And StopJS<>1")), 1);
  QVERIFY(modroad::Shot(*main, QStringLiteral("namingroads-technicians.png"), engine));
  modroad::CloseList(technicians);

  // His running service went with him: no line names J01 (the books
  // checker holds every service line to a technician on file).
  QCOMPARE(coderoad::count(QStringLiteral("Select Count(*) From Hotel_XFMX Where CodeEx='J01'")), 0);
  QCOMPARE(coderoad::text(QStringLiteral("Select JSState From YL_JS Where Code='T001'")), QStringLiteral("忙"));

  // Room 201 checks out (F7 on its tile, 结账 F8 in cash): his service ends
  // and he is free; 李娜 (J02), still serving hand card A001, stays busy.
  auto* board = qobject_cast<frontdesk::frmHotel*>(main->GetActiveFormByName(QStringLiteral("frmHotel")));
  QVERIFY(board);
  board->SetCurrentPage(frontdesk::kRoomPage);
  QVERIFY(roadtest::SelectTile(*board, QStringLiteral("201")));
  QVERIFY(roadtest::PressOn(*main, Qt::Key_F7));
  QPointer<billwindow::ui::dlgOrder> bill = roadtest::OpenBillWindow();
  QVERIFY(bill);
  prompter.clear();
  QVERIFY(roadtest::PressOn(*bill, Qt::Key_F8));
  QVERIFY2(QTest::qWaitFor([&bill] { return !bill; }), qPrintable(prompter.messageTexts().join('|')));
  QCOMPARE(coderoad::count(QStringLiteral("Select Count(*) From Hotel_XFMX Where CodeEx='T001' And StopJS<>1")), 0);
  QCOMPARE(coderoad::text(QStringLiteral("Select JSState From YL_JS Where Code='T001'")), QStringLiteral("闲"));
  QCOMPARE(coderoad::text(QStringLiteral("Select JSState From YL_JS Where Code='J02'")), QStringLiteral("忙"));
}

void TestNamingRoads::deleteTookRecordsRowsName_data() {
  QTest::addColumn<int>("engine");
  QTest::addColumn<QString>("record");
  QTest::addColumn<bool>("kept");
  for (int e : {0, 1}) {
    const QString n = testsupport::EngineName(e);
    QTest::newRow(qPrintable(n + "-vendor owed 1000")) << e << "vendor" << true;
    QTest::newRow(qPrintable(n + "-member with stored value")) << e << "member" << true;
    // A record nothing names still goes, with its own parts.
    QTest::newRow(qPrintable(n + "-member nothing names")) << e << "new member" << false;
  }
}

// 删除 on 供应商管理 took a vendor still owed 1000 (his receipt named a
// vendor nobody was); on 会员管理 it took member 8001 with his top-ups
// (the shipped relation Member → Mem_Pay), and the money he paid in with him.
void TestNamingRoads::deleteTookRecordsRowsName() {
  QFETCH(int, engine);
  QFETCH(QString, record);
  QFETCH(bool, kept);
  if (engine == 1) TV_REQUIRE_PG();
  testsupport::FakeClock clock(QDateTime(QDate(2026, 12, 14), QTime(10, 0)));
  testsupport::ScriptedPrompter prompter;
  ShellFixture f;
  QVERIFY(coderoad::program(f, engine));
  QPointer<doclist::frmDocument> list;
  QString code, table, rows;
  if (record == QLatin1String("vendor")) {
    QVERIFY(ShellFixture::exec(QStringLiteral("Insert Into Pub_Vender (ID, Code, Name) Values (71, 'V01', '东方饮料')")));
    list = coderoad::vendorList(QStringLiteral("V01"));
    QVERIFY(list);
    QVERIFY2(!coderoad::receipt(*list, QStringLiteral("V01"), QStringLiteral("250"), prompter).isEmpty(),
             qPrintable(prompter.lastMessage()));
    code = QStringLiteral("V01");
    table = QStringLiteral("Pub_Vender");
    rows = QStringLiteral("Select Count(*) From JXC_IOCK Where CustomerCode='V01'");
  } else {
    code = record == QLatin1String("member") ? QStringLiteral("8001") : QStringLiteral("8077");
    if (code == QLatin1String("8077")) {
      QVERIFY(ShellFixture::exec(QStringLiteral("Insert Into Member (ID, Code, Name, UseFlag) Values (77, '8077', '周先生', '可用')")));
      QVERIFY(ShellFixture::exec(QStringLiteral("Insert Into Mem_Rel (ID, ObjID, Name) Values (1, 77, '周太太')")));
    }
    shell::frmMain::Instance()->Execute(1189, QStringLiteral("会员管理"));
    list = modroad::ListOf(3);
    QVERIFY(list);
    table = QStringLiteral("Member");
    rows = QStringLiteral("Select Count(*) From Mem_Pay Where ObjID=(Select ID From Member Where Code='%1')").arg(code);
  }
  const int named = coderoad::count(rows);
  QVERIFY(!kept || named > 0);
  QVERIFY(namingroad::deleteRecord(*list, code, prompter));
  QCOMPARE(coderoad::count(QStringLiteral("Select Count(*) From %1 Where Code=?").arg(table), {code}), kept ? 1 : 0);
  if (kept) {
    QCOMPARE(coderoad::count(rows), named);
    QVERIFY2(prompter.lastMessage().contains(QStringLiteral("已被")) &&
                 prompter.lastMessage().contains(QStringLiteral("不能删除")),
             qPrintable(prompter.messageTexts().join('|')));
  } else {
    QCOMPARE(coderoad::count(QStringLiteral("Select Count(*) From Mem_Rel Where ObjID=77")), 0);
  }
  QVERIFY(modroad::Shot(*shell::frmMain::Instance(), QStringLiteral("namingroads-delete-%1.png").arg(record), engine));
  modroad::CloseList(list);
}

// 删空 on 会员管理 deleted every member without a name: member 8001, whose
// name had been cleared, went while his top-ups still named him, and the
// money he paid in stood under a member nobody was.
void TestNamingRoads::deleteBlankTookRecordsRowsName() {
  QFETCH(int, engine);
  if (engine == 1) TV_REQUIRE_PG();
  testsupport::FakeClock clock(QDateTime(QDate(2026, 12, 14), QTime(10, 0)));
  testsupport::ScriptedPrompter prompter;
  ShellFixture f;
  QVERIFY(coderoad::program(f, engine));
  // 8001 holds stored value; 8077 is named by nothing but his own contact row.
  QVERIFY(ShellFixture::exec(QStringLiteral("Update Member Set Name='' Where Code='8001'")));
  QVERIFY(ShellFixture::exec(QStringLiteral("Insert Into Member (ID, Code, Name, UseFlag) Values (77, '8077', '', '可用')")));
  QVERIFY(ShellFixture::exec(QStringLiteral("Insert Into Mem_Rel (ID, ObjID, Name) Values (1, 77, '周太太')")));
  const QString topUps = QStringLiteral("Select Count(*) From Mem_Pay Where ObjID=(Select ID From Member Where Code='8001')");
  const int paid = coderoad::count(topUps);
  QVERIFY(paid > 0);
  const QString blank = QStringLiteral("Select Count(*) From Member Where Name Is Null Or Name=''");
  const int blanks = coderoad::count(blank);

  shell::frmMain::Instance()->Execute(1189, QStringLiteral("会员管理"));
  QPointer<doclist::frmDocument> list = modroad::ListOf(3);
  QVERIFY(list);
  list->LoadMainGrid({});
  prompter.clear();
  prompter.answerMessage(platform::Yes);
  QVERIFY(namingroad::listButton(*list, QStringLiteral("DelNull")));
  QCOMPARE(prompter.messageTexts().value(0), QStringLiteral("是否删除名称为空的[%1]条记录？删除后数据将不可恢复！").arg(blanks));
  // 8001 stays with his top-ups, and the user is told he was left.
  QCOMPARE(coderoad::count(QStringLiteral("Select Count(*) From Member Where Code='8001'")), 1);
  QCOMPARE(coderoad::count(topUps), paid);
  QVERIFY2(prompter.lastMessage().contains(QStringLiteral("已被使用，已经跳过")), qPrintable(prompter.messageTexts().join('|')));
  // 8077 went, with his own contact row.
  QCOMPARE(coderoad::count(QStringLiteral("Select Count(*) From Member Where Code='8077'")), 0);
  QCOMPARE(coderoad::count(QStringLiteral("Select Count(*) From Mem_Rel Where ObjID=77")), 0);
  QCOMPARE(coderoad::count(blank), 1);
  QVERIFY(modroad::Shot(*shell::frmMain::Instance(), QStringLiteral("namingroads-delete-blank.png"), engine));
  modroad::CloseList(list);
}

// 导入商品库 of a catalogue exported before the house filed and bought
// 0599 emptied the goods table and filled it from the file: 0599 was gone,
// its receipt and stock named a code no goods had, and the program said
// "导入成功".
void TestNamingRoads::goodsImportDroppedUsedGoods() {
  QFETCH(int, engine);
  if (engine == 1) TV_REQUIRE_PG();
  testsupport::FakeClock clock(QDateTime(QDate(2026, 12, 14), QTime(10, 0)));
  testsupport::ScriptedPrompter prompter;
  ShellFixture f;
  QVERIFY(coderoad::program(f, engine));
  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("商品库.mtl"));
  const int before = coderoad::count(QStringLiteral("Select Count(*) From Pub_CJB"));

  // 商品管理 › 打开 › 另存为商品库.
  catalogue::ui::frmGoods* goods = coderoad::catalogueOn(QStringLiteral("0511"));
  QVERIFY(goods);
  QAction* exporting = namingroad::menuAction(*goods, QStringLiteral("另存为商品库"));
  QVERIFY(exporting);
  prompter.answerFiles({file});
  exporting->trigger();
  QVERIFY2(QFile::exists(file), qPrintable(prompter.lastMessage()));

  // Afterwards 0599 is filed and 10 are bought into the bar; 0598 is filed
  // and never used.
  QVERIFY(ShellFixture::fileGoods(QStringLiteral("0599"), QStringLiteral("新饮料")));
  QVERIFY(ShellFixture::fileGoods(QStringLiteral("0598"), QStringLiteral("样品")));
  QVERIFY(ShellFixture::exec(QStringLiteral("Insert Into Pub_Vender (ID, Code, Name) Values (71, 'V01', '东方饮料')")));
  QPointer<doclist::frmDocument> vendors = coderoad::vendorList(QStringLiteral("V01"));
  QVERIFY(vendors);
  QVERIFY2(!coderoad::receipt(*vendors, QStringLiteral("V01"), QStringLiteral("10"), prompter, QStringLiteral("0599"), {})
                .isEmpty(),
           qPrintable(prompter.lastMessage()));
  modroad::CloseList(vendors);
  QCOMPARE(coderoad::barStock(QStringLiteral("0599")), 10.0);

  // 商品管理 (still open) › 打开 › 导入商品库 of the file.
  QAction* importing = namingroad::menuAction(*goods, QStringLiteral("导入商品库"));
  QVERIFY(importing);
  prompter.clear();
  prompter.answerFiles({file});
  importing->trigger();
  QCOMPARE(coderoad::text(QStringLiteral("Select Name From Pub_CJB Where Code='0599'")), QStringLiteral("新饮料"));
  QCOMPARE(coderoad::count(QStringLiteral("Select Count(*) From Pub_CJB Where Code='0598'")), 0);
  QCOMPARE(coderoad::count(QStringLiteral("Select Count(*) From Pub_CJB")), before + 1);
  QCOMPARE(coderoad::barStock(QStringLiteral("0599")), 10.0);
  // The program says which goods it kept.
  const QStringList told = prompter.messageTexts();
  QVERIFY2(told.size() == 2 && told[0].contains(QStringLiteral("0599")) && told[1].startsWith(QStringLiteral("导入成功")),
           qPrintable(told.join('|')));
  goods->close();
}

// 应收管理 listed customer C01's delivery of 100; he was re-coded G001 in
// 客户管理 while the list stayed open, and the receipt of 60 generated from
// the list was written under C01: G001 still owed 100 after paying 60.
void TestNamingRoads::receiptTookTheListsOldCode() {
  QFETCH(int, engine);
  if (engine == 1) TV_REQUIRE_PG();
  testsupport::FakeClock clock(QDateTime(QDate(2026, 12, 14), QTime(10, 0)));
  testsupport::ScriptedPrompter prompter;
  ShellFixture f;
  QVERIFY(coderoad::program(f, engine));
  QVERIFY(ShellFixture::exec(QStringLiteral("Insert Into Pub_Customer (ID, Code, Name) Values (61, 'C01', '甲公司')")));
  QVERIFY(coderoad::delivery(QStringLiteral("C01"), QStringLiteral("甲公司"), QStringLiteral("XS-1"), 100));

  shell::mdlNav::WinCmdMsg(1404, QString(), QString());
  QPointer<finder::dlgFindOrder> finder = coderoad::finder();
  QVERIFY(finder);
  QCOMPARE(finder->windowTitle(), QStringLiteral("应收管理"));
  finder->SetPeriod(QDate(2026, 12, 1), QDate(2026, 12, 31));
  auto* bar = finder->findChild<QToolBar*>(QStringLiteral("tbrTop"));
  QVERIFY(bar);
  QTest::mouseClick(bar->widgetForAction(bar->findChild<QAction*>(QStringLiteral("FindOrder"))), Qt::LeftButton);
  grid::FlexGrid& g = finder->List();
  QCOMPARE(g.Rows() - g.FixedRows(), 1);

  // 客户管理 › 重新编码 of C01, the list still open.
  QPointer<doclist::frmDocument> customers = namingroad::partnerList(QStringLiteral("1242K"), QStringLiteral("Pub_Customer"));
  QVERIFY(customers);
  QVERIFY(modroad::ClickRecord(*customers, QStringLiteral("C01")));
  QVERIFY2(coderoad::recode(*customers, QStringLiteral("G"), QStringLiteral("3")), qPrintable(prompter.lastMessage()));
  QCOMPARE(coderoad::text(QStringLiteral("Select CustomerCode From JXC_IOCK Where Code='XS-1'")), QStringLiteral("G001"));
  modroad::CloseList(customers);

  // 60 typed into 本次收付款金额, 生成.
  QVERIFY(testsupport::TypeIntoCell(g, g.FixedRows(), g.ColIndex(QStringLiteral("BCSFMoney")), QStringLiteral("60")));
  prompter.clear();
  prompter.answerMessage(platform::Ok);
  prompter.answerMessage(platform::No);
  QTest::mouseClick(bar->widgetForAction(bar->findChild<QAction*>(QStringLiteral("Build"))), Qt::LeftButton);
  QCOMPARE(prompter.messageTexts().value(1), QStringLiteral("已经成功生成收款单，是否查看生成的收款单"));
  QCOMPARE(coderoad::text(QStringLiteral("Select CustomerCode From JXC_SFB Where OrderType=81")), QStringLiteral("G001"));
  QCOMPARE(coderoad::number(QStringLiteral("Select TotalWSFMoney From Pub_Customer Where ID=61")), 40.0);
  finder->close();
}

void TestNamingRoads::copiedPartnerOwedWithoutBills_data() {
  QTest::addColumn<int>("engine");
  QTest::addColumn<QString>("table");
  QTest::addColumn<QString>("icon");
  for (int e : {0, 1}) {
    const QString n = testsupport::EngineName(e);
    QTest::newRow(qPrintable(n + "-vendor")) << e << "Pub_Vender" << "1243K";
    QTest::newRow(qPrintable(n + "-customer")) << e << "Pub_Customer" << "1242K";
  }
}

// 高级 › 导入主表信息 on 供应商管理 (客户管理) copied S1, who was owed 1000
// in the other set, with his totals and no bill behind them: the books
// were off at once, and a later 重新编码 recomputed him to 0.
void TestNamingRoads::copiedPartnerOwedWithoutBills() {
  QFETCH(int, engine);
  QFETCH(QString, table);
  QFETCH(QString, icon);
  if (engine == 1) TV_REQUIRE_PG();
  testsupport::FakeClock clock(QDateTime(QDate(2026, 12, 14), QTime(10, 0)));
  testsupport::ScriptedPrompter prompter;
  ShellFixture f;
  QVERIFY(coderoad::program(f, engine));
  QTemporaryDir dir;
  const QString source = dir.filePath(QStringLiteral("other.sys"));
  QVERIFY(core::ShippedData::CreateSqliteFile(source, core::ShippedData::kTemplate));
  {
    core::DbTool other;
    other.SetDbType(0);
    other.SetFileName(source);
    QVERIFY(other.Open());
    QVERIFY(other.Execute(QStringLiteral("Insert Into %1 (ID, Code, Name, TotalJE, TotalYSFMoney, TotalWSFMoney) "
                                         "Values (1, 'S1', '远方商行', 1500, 500, 1000)")
                              .arg(table)));
    other.Close();
  }
  QPointer<doclist::frmDocument> list = namingroad::partnerList(icon, table);
  QVERIFY(list);
  QAction* copy = list->TopToolbar(2)->findChild<QAction*>(QStringLiteral("ImpGroup"));
  QVERIFY(copy);
  prompter.answerFiles({source});
  prompter.answerMessage(platform::Ok);
  copy->trigger();
  const QString owed = QStringLiteral("Select TotalWSFMoney From %1 Where Code=?").arg(table);
  QCOMPARE(coderoad::number(owed, {QStringLiteral("S1")}), 1000.0);
  // What he is owed stands in a bill of his, which the books count.
  QCOMPARE(coderoad::number(QStringLiteral("Select Sum(TotalPrice) From JXC_IOCK Where CustomerCode='S1'")), 1000.0);

  QVERIFY(modroad::ClickRecord(*list, QStringLiteral("S1")));
  QVERIFY2(coderoad::recode(*list, QStringLiteral("G"), QStringLiteral("3")), qPrintable(prompter.lastMessage()));
  QCOMPARE(coderoad::number(owed, {QStringLiteral("G001")}), 1000.0);
  modroad::CloseList(list);
}

void TestNamingRoads::stockTabWroteRowsOfNoGoods_data() {
  QTest::addColumn<int>("engine");
  QTest::addColumn<bool>("deletedMeanwhile");
  for (int e : {0, 1}) {
    const QString n = testsupport::EngineName(e);
    QTest::newRow(qPrintable(n + "-goods on file")) << e << false;
    QTest::newRow(qPrintable(n + "-goods deleted at another desk")) << e << true;
  }
}

// The catalogue's stock tab (库存信息) wrote a stock row per warehouse for
// the goods it showed, and for a goods another desk had deleted meanwhile
// too: rows naming a goods that no longer existed.
void TestNamingRoads::stockTabWroteRowsOfNoGoods() {
  QFETCH(int, engine);
  QFETCH(bool, deletedMeanwhile);
  if (engine == 1) TV_REQUIRE_PG();
  testsupport::FakeClock clock(QDateTime(QDate(2026, 12, 14), QTime(10, 0)));
  testsupport::ScriptedPrompter prompter;
  ShellFixture f;
  QVERIFY(coderoad::program(f, engine));
  QVERIFY(ShellFixture::fileGoods(QStringLiteral("0598"), QStringLiteral("样品")));
  const QString rows = QStringLiteral("Select Count(*) From JXC_CKCJB Where CLCode='0598'");
  catalogue::ui::frmGoods* goods = coderoad::catalogueOn(QStringLiteral("0598"));
  QVERIFY(goods);
  grid::FlexGrid* list = goods->List();
  const int row = list->Row();
  if (deletedMeanwhile) QVERIFY(ShellFixture::exec(QStringLiteral("Delete From Pub_CJB Where Code='0598'")));
  // The row clicked again: its stock tab is read afresh.
  QVERIFY(testsupport::ClickCell(*list, row, list->ColIndex(QStringLiteral("Name"))));
  QCOMPARE(coderoad::count(rows), 0);
  if (deletedMeanwhile) {
    // A limit typed for it is refused: no stock row of a goods that is gone.
    grid::FlexGrid* stock = goods->findChild<grid::FlexGrid*>(QStringLiteral("grdProp(0)"));
    QVERIFY(stock && stock->Rows() > stock->FixedRows());
    prompter.clear();
    testsupport::TypeIntoCell(*stock, stock->FixedRows(), stock->ColIndex(QStringLiteral("UpAmount")), QStringLiteral("5"));
    QVERIFY2(prompter.lastMessage().contains(QStringLiteral("已经不存在")), qPrintable(prompter.lastMessage()));
    QCOMPARE(coderoad::count(rows), 0);
  }
  QVERIFY(modroad::Shot(*goods, QStringLiteral("namingroads-stock.png"), engine));
  goods->close();
}

// A hand card checked out and free went with 手牌设置's 删除 while its
// settled bill still named it: the bill then named a card no one had.
void TestNamingRoads::tileItsPastBillNamesWasDeleted() {
  QFETCH(int, engine);
  if (engine == 1) TV_REQUIRE_PG();
  testsupport::FakeClock clock(QDateTime(QDate(2026, 12, 14), QTime(19, 0)));
  testsupport::ScriptedPrompter prompter;
  ShellFixture f;
  QVERIFY(coderoad::program(f, engine));
  shell::frmMain* main = shell::frmMain::Instance();
  // Hand card A001 checks out (F7 on its tile, 结账 F8 in cash).
  auto* board = qobject_cast<frontdesk::frmHotel*>(main->GetActiveFormByName(QStringLiteral("frmHotel")));
  QVERIFY(board);
  board->SetCurrentPage(frontdesk::kOwnPage);
  QVERIFY(roadtest::SelectTile(*board, QStringLiteral("A001")));
  QVERIFY(roadtest::PressOn(*main, Qt::Key_F7));
  QPointer<billwindow::ui::dlgOrder> bill = roadtest::OpenBillWindow();
  QVERIFY(bill);
  QVERIFY(roadtest::PressOn(*bill, Qt::Key_F8));
  QVERIFY2(QTest::qWaitFor([&bill] { return !bill; }), qPrintable(prompter.messageTexts().join('|')));
  QCOMPARE(coderoad::count(QStringLiteral("Select Count(*) From YL_SP Where Code='A001' And (State Is Null Or State<=0)")), 1);
  QCOMPARE(coderoad::count(QStringLiteral("Select Count(*) From Hotel_BKKD Where Code='A001'")), 1);

  // 手牌设置: the card chosen in 男宾, 删除 answered 是.
  bool shown = false;
  QStringList said;
  core::Modal::ScopedHandler handler([&](QDialog& d) {
    auto* w = qobject_cast<dictionaries::ui::dlgTypeSetEx*>(&d);
    if (!w) return;
    w->resize(760, 460);
    w->show();
    if (!QTest::qWaitForWindowActive(w)) return;
    grid::FlexGrid& groups = *w->grdLeft();
    const int group = testsupport::RowWithText(groups, QStringLiteral("Name"), QStringLiteral("男宾"));
    grid::FlexGrid& cards = *w->grdPage();
    if (group > 0 && testsupport::ClickCell(groups, group, groups.ColIndex(QStringLiteral("Name")))) {
      const int row = testsupport::RowWithText(cards, QStringLiteral("Code"), QStringLiteral("A001"));
      shown = row > 0 && testsupport::ClickCell(cards, row, cards.ColIndex(QStringLiteral("Name")));
      prompter.clear();
      prompter.answerMessage(platform::Yes);
      if (shown) shown = testsupport::ClickToolKey(d, QStringLiteral("tbrTop"), QStringLiteral("Delete"));
      said = prompter.messageTexts();
    }
    d.reject();
  });
  main->Execute(1199, QStringLiteral("手牌设置"));
  QVERIFY(shown);
  QVERIFY2(!said.isEmpty() && said.last().contains(QStringLiteral("A001")) && said.last().contains(QStringLiteral("不能删除")),
           qPrintable(said.join(QLatin1Char('|'))));
  QCOMPARE(coderoad::count(QStringLiteral("Select Count(*) From YL_SP Where Code='A001'")), 1);
}

TV_TEST_MAIN(TestNamingRoads)
#include "tst_namingroads.moc"
