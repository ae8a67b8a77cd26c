// Codes that other rows name, changed through the program's windows on the
// demo bath house, on both engines: a vendor re-coded in 供应商管理, and
// given a new 编码 and 名称 in his editor, keeps what he is owed; a goods
// re-coded (重编) or changed (修改货品) in 商品管理 takes its bought and
// desk-sold stock along; a member's card number changed
// on the member list's 会员资料 tab keeps his card payments, and a number
// another member holds is refused; 批量修改 offers no key, card number or
// balance, and a vendor's new name written by it reaches his bills; a
// member copied from another account set keeps his balance. The books
// checker runs after each.

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QInputMethodEvent>
#include <QPointer>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QToolBar>
#include <QTreeWidget>
#include <QtTest>

#include "app/InstallServices.h"
#include "billwindow/ui/dlgOrder.h"
#include "bills/HeaderControls.h"
#include "catalogue/GoodsMenus.h"
#include "catalogue/ui/frmGoods.h"
#include "core/ShippedData.h"
#include "core/card/SimCardReader.h"
#include "core/db/DbTool.h"
#include "core/card/mdlICCard.h"
#include "doclist/ui/frmDocument.h"
#include "finder/ui/dlgInput.h"
#include "frontdesk/ui/frmHotel.h"
#include "goods/ModelLineGrid.h"
#include "grid/ui/FlexGrid.h"
#include "modules/ui/helpers/ModuleRoad.h"
#include "params/ParamGlobals.h"
#include "params/mdlSysSetting.h"
#include "recordeditor/ui/dlgInputEx.h"
#include "road/ui/helpers/CodeRoad.h"
#include "road/ui/helpers/DeskWindows.h"
#include "road/ui/helpers/OfficeRoads.h"
#include "shell/ui/frmMain.h"
#include "shell/ui/helpers/ShellFixture.h"
#include "support/FakeClock.h"
#include "support/ScriptedPrompter.h"
#include "support/TestDatabases.h"
#include "support/TestRegistry.h"
#include "support/ui/DialogDriver.h"
#include "support/ui/GridTyping.h"

using billwindow::ui::dlgOrder;
using recordeditor::ui::dlgInputEx;
using shelltest::ShellFixture;

namespace coderoad {

// A box of the bill's header by its field code.
template <class W>
W* headerBox(dlgOrder& w, const QString& field) {
  for (W* c : w.findChildren<W*>())
    if (c->objectName().endsWith(field)) return c;
  return nullptr;
}

void typeInto(dlgOrder& w, const QString& field, const QString& value) {
  auto* box = headerBox<QLineEdit>(w, field);
  QVERIFY2(box, qPrintable(field));
  box->setFocus();
  box->selectAll();
  // Chinese comes in through the input method, as a committed string.
  QInputMethodEvent typed;
  typed.setCommitString(value);
  QCoreApplication::sendEvent(box, &typed);
  QCOMPARE(box->text(), value);
}

// Double-clicks the pick-tree item beginning with `name` under `group`.
void pick(dlgOrder& w, const QString& group, const QString& name) {
  QVERIFY2(roadtest::Pick(w, group, name), qPrintable(group + QLatin1Char('/') + name));
}

// Whether any movement or stock row still names the code.
int rowsNaming(const QString& code) {
  return count(QStringLiteral("Select Count(*) From v_cjkcYL Where CLCode=?"), {code}) +
         count(QStringLiteral("Select Count(*) From JXC_CKCJB Where CLCode=?"), {code}) +
         count(QStringLiteral("Select Count(*) From Hotel_XFMX Where CLCode=?"), {code});
}

}  // namespace coderoad

class TestCodeRoads : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void vendorRecodeLostWhatHeWasOwed_data() { testsupport::AddEngineRows(); }
  void vendorRecodeLostWhatHeWasOwed();
  void goodsRecodeLeftItsStockBehind_data() { testsupport::AddEngineRows(); }
  void goodsRecodeLeftItsStockBehind();
  void cardChangedOnTheTabLeftHisPayments_data() { testsupport::AddEngineRows(); }
  void cardChangedOnTheTabLeftHisPayments();
  void batchEditOfferedKeysAndCards_data() { testsupport::AddEngineRows(); }
  void batchEditOfferedKeysAndCards();
  void copiedMemberLostHisCardPayments_data() { testsupport::AddEngineRows(); }
  void copiedMemberLostHisCardPayments();
  void cardChangeCarriedIntoAVendorsBill_data() { testsupport::AddEngineRows(); }
  void cardChangeCarriedIntoAVendorsBill();
  void cleanup() {
    core::mdlICCard::CloseCardReader();
    core::mdlICCard::UseCardReader(nullptr);
    qunsetenv("TVBATH_DEMO");
  }
};

// 供应商管理 › 重新编码 of V01 used to write G001 into the vendor only: his
// unpaid receipt of 1000 kept V01, and the next receipt of 500 left his
// totals at 500.
void TestCodeRoads::vendorRecodeLostWhatHeWasOwed() {
  QFETCH(int, engine);
  if (engine == 1) TV_REQUIRE_PG();
  testsupport::FakeClock clock(QDateTime(QDate(2026, 12, 14), QTime(10, 0)));
  testsupport::ScriptedPrompter prompter;
  ShellFixture f;
  QVERIFY(coderoad::program(f, engine));
  QVERIFY(ShellFixture::exec(QStringLiteral("Insert Into Pub_Vender (ID, Code, Name) Values (71, 'V01', '东方饮料')")));
  QPointer<doclist::frmDocument> vendors = coderoad::vendorList(QStringLiteral("V01"));
  QVERIFY2(vendors, qPrintable(prompter.lastMessage()));

  const QString first = coderoad::receipt(*vendors, QStringLiteral("V01"), QStringLiteral("250"), prompter);
  QVERIFY2(!first.isEmpty(), qPrintable(prompter.lastMessage()));
  QCOMPARE(coderoad::number(QStringLiteral("Select TotalWSFMoney From Pub_Vender Where ID=71")), 1000.0);

  QVERIFY(modroad::ClickRecord(*vendors, QStringLiteral("V01")));
  QVERIFY2(coderoad::recode(*vendors, QStringLiteral("G"), QStringLiteral("3")), qPrintable(prompter.lastMessage()));
  QCOMPARE(coderoad::text(QStringLiteral("Select Code From Pub_Vender Where ID=71")), QStringLiteral("G001"));
  QCOMPARE(coderoad::text(QStringLiteral("Select CustomerCode From JXC_IOCK Where Code=?"), {first}), QStringLiteral("G001"));
  QCOMPARE(coderoad::text(QStringLiteral("Select Vender From JXC_IOCK Where Code=?"), {first}), QStringLiteral("东方饮料"));
  QCOMPARE(coderoad::count(QStringLiteral("Select Count(*) From JXC_IOCK Where CustomerCode='V01'")), 0);

  const QString second = coderoad::receipt(*vendors, QStringLiteral("G001"), QStringLiteral("125"), prompter);
  QVERIFY2(!second.isEmpty(), qPrintable(prompter.lastMessage()));
  QCOMPARE(coderoad::number(QStringLiteral("Select TotalJE From Pub_Vender Where ID=71")), 1500.0);
  QCOMPARE(coderoad::number(QStringLiteral("Select TotalWSFMoney From Pub_Vender Where ID=71")), 1500.0);
  QVERIFY(modroad::Shot(*shell::frmMain::Instance(), QStringLiteral("coderoads-vendor.png"), engine));

  // His record opened from the list (a double click): 编码 G002 and 名称
  // 东方饮业 typed into his editor used to leave both receipts on G001 东方饮料.
  {
    modroad::EditorAnswers editors;
    editors.then([](dlgInputEx& e) {
      QVERIFY(modroad::TypeField(e, QStringLiteral("Code"), QStringLiteral("G002")));
      QVERIFY(modroad::TypeField(e, QStringLiteral("Name"), QStringLiteral("东方饮业")));
      QVERIFY(modroad::PressOK(e));
    });
    prompter.clear();
    QVERIFY(modroad::DoubleClickRecord(*vendors, QStringLiteral("G001")));
    QVERIFY2(editors.allUsed(), qPrintable(prompter.lastMessage()));
  }
  QCOMPARE(coderoad::text(QStringLiteral("Select Code From Pub_Vender Where ID=71")), QStringLiteral("G002"));
  for (const QString& bill : {first, second}) {
    QCOMPARE(coderoad::text(QStringLiteral("Select CustomerCode From JXC_IOCK Where Code=?"), {bill}), QStringLiteral("G002"));
    QCOMPARE(coderoad::text(QStringLiteral("Select Vender From JXC_IOCK Where Code=?"), {bill}), QStringLiteral("东方饮业"));
  }
  QCOMPARE(coderoad::number(QStringLiteral("Select TotalWSFMoney From Pub_Vender Where ID=71")), 1500.0);
  modroad::CloseList(vendors);
}

// 10 of 椰汁 (0511) bought into the bar and 2 sold at the desk. 重编 in 商品管理
// used to move the goods record only: the ledger showed the new code at 0
// and 0511 at 8. 修改货品 of 苏打水 (sold only at the desk) asked nothing and
// left the desk's line on the old code.
void TestCodeRoads::goodsRecodeLeftItsStockBehind() {
  QFETCH(int, engine);
  if (engine == 1) TV_REQUIRE_PG();
  testsupport::FakeClock clock(QDateTime(QDate(2026, 12, 14), QTime(14, 0)));
  testsupport::ScriptedPrompter prompter;
  ShellFixture f;
  QVERIFY(coderoad::program(f, engine));
  shell::frmMain* main = shell::frmMain::Instance();
  const double before = coderoad::barStock(QStringLiteral("0511"));

  // The bar buys 10: a purchase receipt of 供应商管理's vendor.
  QVERIFY(ShellFixture::exec(QStringLiteral("Insert Into Pub_Vender (ID, Code, Name) Values (71, 'V01', '东方饮料')")));
  QPointer<doclist::frmDocument> vendors = coderoad::vendorList(QStringLiteral("V01"));
  QVERIFY(vendors);
  QVERIFY(modroad::ClickTab(*vendors, QStringLiteral("采购入库单")));
  QVERIFY(modroad::ClickPropButton(*vendors, QStringLiteral("Add")));
  QPointer<dlgOrder> bill = roadtest::OpenBillWindow();
  QVERIFY(bill);
  bill->Header()->GetItem(QStringLiteral("inck"))->SetText(QStringLiteral("吧台"));
  coderoad::typeLine(*bill, QStringLiteral("0511"), QStringLiteral("10"));
  QTest::keyClick(bill.data(), Qt::Key_F9);
  QCOMPARE(prompter.lastMessage(), coderoad::kSaved);
  bill->close();
  QTRY_VERIFY(!bill);
  modroad::CloseList(vendors);

  // Hand card A010 opened (F4) and two 椰汁 added (F5).
  auto* board = qobject_cast<frontdesk::frmHotel*>(main->GetActiveFormByName(QStringLiteral("frmHotel")));
  QVERIFY(board);
  QVERIFY(roadtest::SelectTile(*board, QStringLiteral("A010")));
  QVERIFY(roadtest::PressOn(*main, Qt::Key_F4));
  bill = roadtest::OpenBillWindow();
  QVERIFY(bill);
  coderoad::typeInto(*bill, QStringLiteral("customer"), QStringLiteral("赵先生"));
  QVERIFY(roadtest::PressOn(*bill, Qt::Key_F8));
  QTRY_VERIFY(!bill);
  QVERIFY(roadtest::SelectTile(*board, QStringLiteral("A010")));
  QVERIFY(roadtest::PressOn(*main, Qt::Key_F5));
  bill = roadtest::OpenBillWindow();
  QVERIFY(bill);
  bill->resize(1100, 640);
  QVERIFY(QTest::qWaitForWindowExposed(bill.data()));
  coderoad::pick(*bill, QStringLiteral("酒水饮料"), QStringLiteral("椰汁"));
  coderoad::pick(*bill, QStringLiteral("酒水饮料"), QStringLiteral("椰汁"));
  QVERIFY(roadtest::PressOn(*bill, Qt::Key_F8));
  QTRY_VERIFY(!bill);
  QCOMPARE(coderoad::barStock(QStringLiteral("0511")), before + 8);

  // 商品管理 › 重编 of 椰汁, 选定行: Y01.
  catalogue::ui::frmGoods* goods = coderoad::catalogueOn(QStringLiteral("0511"));
  QVERIFY2(goods, qPrintable(prompter.lastMessage()));
  {
    bool confirmed = false;
    testsupport::DialogScript script;
    script.on(QStringLiteral("dlgReCode"), [&](QDialog& d) {
      d.findChild<QRadioButton*>(QStringLiteral("optRange1"))->setChecked(true);
      confirmed = testsupport::SetText(d, "txtPreCode", "Y") && testsupport::SetText(d, "txtCodeLen", "2") &&
                  testsupport::SetChecked(d, "chkStartNo", true) && testsupport::SetText(d, "txtStartNo", "1") &&
                  testsupport::Click(d, "cmdOk");
    });
    QAction* recode = goods->findChild<QToolBar*>(QStringLiteral("tbrTop(0)"))->findChild<QAction*>(QStringLiteral("ReCode"));
    QVERIFY(recode);
    recode->trigger();
    QVERIFY2(confirmed, qPrintable(prompter.lastMessage()));
  }
  QCOMPARE(coderoad::text(QStringLiteral("Select Code From Pub_CJB Where Name='椰汁'")), QStringLiteral("Y01"));
  QCOMPARE(coderoad::barStock(QStringLiteral("Y01")), before + 8);
  QCOMPARE(coderoad::number(QStringLiteral("Select Amount From JXC_CKCJB Where CKName='吧台' And CLCode='Y01'")), before + 8);
  QCOMPARE(coderoad::rowsNaming(QStringLiteral("0511")), 0);

  // 修改货品 of 苏打水 (0513), sold at the desk only: the question comes,
  // and the new code reaches the desk's line.
  goods->close();
  goods = coderoad::catalogueOn(QStringLiteral("0513"));
  QVERIFY(goods);
  QVERIFY(coderoad::count(QStringLiteral("Select Count(*) From Hotel_XFMX Where CLCode='0513'")) > 0);
  {
    modroad::EditorAnswers editors;
    editors.then([](dlgInputEx& e) {
      QVERIFY(modroad::TypeField(e, QStringLiteral("Code"), QStringLiteral("0513A")));
      QVERIFY(modroad::PressOK(e));
    });
    prompter.clear();
    prompter.answerMessage(platform::Ok);
    goods->ProcPopupCmd(catalogue::cmd::kEditGoods, catalogue::MenuKind::List);
    QVERIFY2(editors.allUsed(), qPrintable(prompter.lastMessage()));
    QVERIFY2(prompter.messageTexts().value(0).startsWith(QStringLiteral("该商品已经有出入库记录")),
             qPrintable(prompter.messageTexts().join('|')));
  }
  QCOMPARE(coderoad::count(QStringLiteral("Select Count(*) From Hotel_XFMX Where CLCode='0513'")), 0);
  QVERIFY(coderoad::count(QStringLiteral("Select Count(*) From Hotel_XFMX Where CLCode='0513A'")) > 0);
  QVERIFY(modroad::Shot(*goods, QStringLiteral("coderoads-goods.png"), engine));
  goods->close();
}

// Member 8001 (2000 on his card) pays a room by card; his 卡号 changed on the
// F3 list's 会员资料 tab and saved with the tab's 修改 used to leave that
// payment on 8001 (a top-up of 100 then gave back what the card had paid),
// and a number another member held was taken (two members on one card).
void TestCodeRoads::cardChangedOnTheTabLeftHisPayments() {
  QFETCH(int, engine);
  if (engine == 1) TV_REQUIRE_PG();
  testsupport::FakeClock clock(QDateTime(QDate(2026, 12, 14), QTime(20, 0)));
  testsupport::ScriptedPrompter prompter;
  ShellFixture f;
  QVERIFY(coderoad::program(f, engine));
  shell::frmMain* main = shell::frmMain::Instance();
  QVERIFY(ShellFixture::exec(QStringLiteral("Insert Into Member (ID, Code, Name, UseFlag) Values (9, '8002', '李女士', '可用')")));

  // Room 201 checks out with the card of 8001 on the reader.
  auto* reader = dynamic_cast<core::SimCardReader*>(core::mdlICCard::Reader());
  QVERIFY(reader);
  auto* board = qobject_cast<frontdesk::frmHotel*>(main->GetActiveFormByName(QStringLiteral("frmHotel")));
  QVERIFY(board);
  const core::CardKey transport{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
  reader->PutCard(0x8001, transport, {{4, QByteArray::fromHex("00000000000000000000000000008001")}});
  board->SetCurrentPage(frontdesk::kRoomPage);
  QVERIFY(roadtest::SelectTile(*board, QStringLiteral("201")));
  QVERIFY(roadtest::PressOn(*main, Qt::Key_F7));
  QPointer<dlgOrder> bill = roadtest::OpenBillWindow();
  QVERIFY(bill);
  QTRY_COMPARE(bill->editor().Room()->CustomerCode, QStringLiteral("8001"));
  QComboBox* mode = coderoad::headerBox<QComboBox>(*bill, QStringLiteral("skmode"));
  QVERIFY(mode);
  mode->setCurrentIndex(mode->findText(QStringLiteral("储值卡扣除")));
  QVERIFY(roadtest::PressOn(*bill, Qt::Key_F8));
  QTRY_VERIFY(!bill);
  reader->TakeCard();
  const double paid = coderoad::number(QStringLiteral("Select Sum(SSMoney) From Hotel_SFB Where CustomerCode='8001'"));
  QVERIFY2(paid > 0, qPrintable(prompter.lastMessage()));
  QCOMPARE(coderoad::number(QStringLiteral("Select TotalJE From Member Where ID=1")), 2000.0 - paid);

  // F3, the member 8001, tab 会员资料: 卡号 8002 is refused by its holder's name.
  doclist::frmDocument* members = roadtest::MemberLookup(QStringLiteral("8001"));
  QVERIFY(members);
  QVERIFY(modroad::ClickTab(*members, QStringLiteral("会员资料")));
  QVERIFY(modroad::TypeFormField(*members, QStringLiteral("Code"), QStringLiteral("8002")));
  prompter.clear();
  QVERIFY(modroad::ClickPropButton(*members, QStringLiteral("Edit")));
  QCOMPARE(prompter.lastMessage(), QStringLiteral("卡号[8002]已被会员[李女士]使用，不能保存！"));
  QCOMPARE(coderoad::text(QStringLiteral("Select Code From Member Where ID=1")), QStringLiteral("8001"));

  // 8009 is his: the payment goes with him.
  QVERIFY(modroad::TypeFormField(*members, QStringLiteral("Code"), QStringLiteral("8009")));
  prompter.clear();
  QVERIFY(modroad::ClickPropButton(*members, QStringLiteral("Edit")));
  QVERIFY2(prompter.messageTexts().isEmpty(), qPrintable(prompter.lastMessage()));
  QCOMPARE(coderoad::text(QStringLiteral("Select Code From Member Where ID=1")), QStringLiteral("8009"));
  QCOMPARE(coderoad::count(QStringLiteral("Select Count(*) From Hotel_SFB Where CustomerCode='8001'")), 0);

  QVERIFY(modroad::Shot(*shell::frmMain::Instance(), QStringLiteral("coderoads-member-tab.png"), engine));
  modroad::CloseList(members);

  // 充值记录 › 增加: 100 in cash.
  QVERIFY2(roadtest::TopUp(QStringLiteral("8009"), QStringLiteral("100")), qPrintable(prompter.lastMessage()));
  QCOMPARE(coderoad::number(QStringLiteral("Select TotalJE From Member Where ID=1")), 2100.0 - paid);
  QCOMPARE(coderoad::number(QStringLiteral("Select TotalXFCZK From Member Where ID=1")), paid);
}

// 批量修改 on the member list offered ID and 会员卡号: ID 99 orphaned the
// member's top-ups, one number went on two members. Now neither they nor
// the balance are offered; on the vendor list 名称 is, and the new name
// reaches the vendor's bills.
void TestCodeRoads::batchEditOfferedKeysAndCards() {
  QFETCH(int, engine);
  if (engine == 1) TV_REQUIRE_PG();
  testsupport::FakeClock clock(QDateTime(QDate(2026, 12, 14), QTime(10, 0)));
  testsupport::ScriptedPrompter prompter;
  ShellFixture f;
  QVERIFY(coderoad::program(f, engine));
  shell::frmMain* main = shell::frmMain::Instance();
  main->Execute(1189, QStringLiteral("会员管理"));
  QPointer<doclist::frmDocument> members = modroad::ListOf(3);
  QVERIFY(members);
  QVERIFY(modroad::ClickRecord(*members, QStringLiteral("8001")));
  QStringList offered;
  {
    testsupport::DialogScript script;
    script.on(QStringLiteral("dlgInput"), [&](QDialog& d) {
      auto& in = static_cast<finder::dlgInput&>(d);
      for (int i = 0; i < in.cmbField()->count(); ++i) offered << in.cmbField()->itemText(i).section(QLatin1Char('|'), 0, 0);
      testsupport::Click(d, "cmdCancel");
    });
    QVERIFY(modroad::ClickRecordMenu(*members, QStringLiteral("批量修改")));
  }
  QVERIFY2(offered.contains(QStringLiteral("Name")), qPrintable(offered.join(',')));
  for (const char* key : {"ID", "Code", "TotalJE", "TotalJF", "TotalXF"})
    QVERIFY2(!offered.contains(QLatin1String(key), Qt::CaseInsensitive), key);
  modroad::CloseList(members);

  // 供应商管理: V01's receipt names him; 批量修改 of 名称 to 东方饮业.
  QVERIFY(ShellFixture::exec(QStringLiteral("Insert Into Pub_Vender (ID, Code, Name) Values (71, 'V01', '东方饮料')")));
  QPointer<doclist::frmDocument> vendors = coderoad::vendorList(QStringLiteral("V01"));
  QVERIFY(vendors);
  const QString bill = coderoad::receipt(*vendors, QStringLiteral("V01"), QStringLiteral("25"), prompter);
  QVERIFY2(!bill.isEmpty(), qPrintable(prompter.lastMessage()));
  QVERIFY(modroad::ClickRecord(*vendors, QStringLiteral("V01")));
  offered.clear();
  {
    testsupport::DialogScript script;
    script.on(QStringLiteral("dlgInput"), [&](QDialog& d) {
      auto& in = static_cast<finder::dlgInput&>(d);
      for (int i = 0; i < in.cmbField()->count(); ++i) offered << in.cmbField()->itemText(i).section(QLatin1Char('|'), 0, 0);
      const int name = offered.indexOf(QStringLiteral("Name"));
      QVERIFY(name >= 0);
      in.cmbField()->setCurrentIndex(name);
      in.cmbField_Click();
      // The value typed through the input method into the value box.
      in.cmbEdit()->setFocus();
      QInputMethodEvent typed;
      typed.setCommitString(QStringLiteral("东方饮业"));
      QCoreApplication::sendEvent(in.cmbEdit()->lineEdit(), &typed);
      testsupport::Click(d, "cmdOK");
    });
    QVERIFY(modroad::ClickRecordMenu(*vendors, QStringLiteral("批量修改")));
  }
  QVERIFY(!offered.contains(QStringLiteral("Code")));
  QCOMPARE(coderoad::text(QStringLiteral("Select Name From Pub_Vender Where ID=71")), QStringLiteral("东方饮业"));
  QCOMPARE(coderoad::text(QStringLiteral("Select Vender From JXC_IOCK Where Code=?"), {bill}), QStringLiteral("东方饮业"));
  QCOMPARE(coderoad::number(QStringLiteral("Select TotalWSFMoney From Pub_Vender Where ID=71")), 100.0);
  modroad::CloseList(vendors);
}

// A member copied from another account set (会员管理 › 高级 › 导入主表信息)
// who topped up 500 and paid 200 by card there came with 300 and his
// top-ups but without the card payments: the next top-up of 100 gave him 600.
void TestCodeRoads::copiedMemberLostHisCardPayments() {
  QFETCH(int, engine);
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
    QVERIFY(other.Execute(QStringLiteral("Insert Into Member (ID, Code, Name, UseFlag, TotalJE, TotalXF, TotalXFCZK) "
                                         "Values (1, 'S1', '甲', '可用', 300, 200, 200)")));
    QVERIFY(other.Execute(QStringLiteral("Insert Into Mem_Pay (ID, ObjID, BillCode, JFValue, SKMode) Values (1, 1, 'P1', 500, '现金')")));
    other.Close();
  }
  shell::frmMain::Instance()->Execute(1189, QStringLiteral("会员管理"));
  QPointer<doclist::frmDocument> members = modroad::ListOf(3);
  QVERIFY(members);
  QAction* copy = members->TopToolbar(2)->findChild<QAction*>(QStringLiteral("ImpGroup"));
  QVERIFY(copy);
  prompter.answerFiles({source});
  prompter.answerMessage(platform::Ok);
  copy->trigger();
  const qint64 copied = ShellFixture::scalar(QStringLiteral("Select ID From Member Where Code='S1'")).toLongLong();
  QVERIFY2(copied > 0, qPrintable(prompter.lastMessage()));
  QCOMPARE(coderoad::number(QStringLiteral("Select TotalJE From Member Where ID=?"), {copied}), 300.0);
  // What his card paid there is an opening row beside his top-ups.
  QCOMPARE(coderoad::number(QStringLiteral("Select Sum(JFValue) From Mem_Pay Where ObjID=?"), {copied}), 300.0);

  modroad::CloseList(members);
  QVERIFY2(roadtest::TopUp(QStringLiteral("S1"), QStringLiteral("100")), qPrintable(prompter.lastMessage()));
  QCOMPARE(coderoad::number(QStringLiteral("Select TotalJE From Member Where ID=?"), {copied}), 400.0);
}

// A member whose card number is a vendor's code, and whose ID is the
// vendor's too: his card changed on his 会员资料 tab carried the new number
// into the receipt made on the vendor's tab (it names the vendor by code and
// ID as well), and the vendor's totals no longer matched his bills.
void TestCodeRoads::cardChangeCarriedIntoAVendorsBill() {
  QFETCH(int, engine);
  if (engine == 1) TV_REQUIRE_PG();
  testsupport::FakeClock clock(QDateTime(QDate(2026, 12, 14), QTime(10, 0)));
  testsupport::ScriptedPrompter prompter;
  ShellFixture f;
  QVERIFY(coderoad::program(f, engine));
  QCOMPARE(coderoad::text(QStringLiteral("Select Code From Member Where ID=1")), QStringLiteral("8001"));
  QVERIFY(ShellFixture::exec(QStringLiteral("Insert Into Pub_Vender (ID, Code, Name) Values (1, 'V01', '东方饮料')")));
  QPointer<doclist::frmDocument> vendors = coderoad::vendorList(QStringLiteral("V01"));
  QVERIFY2(vendors, qPrintable(prompter.lastMessage()));
  const QString receipt = coderoad::receipt(*vendors, QStringLiteral("V01"), QStringLiteral("250"), prompter);
  QVERIFY2(!receipt.isEmpty(), qPrintable(prompter.lastMessage()));
  modroad::CloseList(vendors);
  QCOMPARE(coderoad::number(QStringLiteral("Select ObjID From JXC_IOCK Where Code=?"), {receipt}), 1.0);
  const double owed = coderoad::number(QStringLiteral("Select TotalWSFMoney From Pub_Vender Where ID=1"));
  QVERIFY(owed > 0);

  // F3, the member 8001, tab 会员资料: his card V01, then 8009.
  doclist::frmDocument* members = roadtest::MemberLookup(QStringLiteral("8001"));
  QVERIFY(members);
  QVERIFY(modroad::ClickTab(*members, QStringLiteral("会员资料")));
  for (const QString& card : {QStringLiteral("V01"), QStringLiteral("8009")}) {
    QVERIFY(modroad::TypeFormField(*members, QStringLiteral("Code"), card));
    prompter.clear();
    QVERIFY(modroad::ClickPropButton(*members, QStringLiteral("Edit")));
    QVERIFY2(prompter.messageTexts().isEmpty(), qPrintable(prompter.lastMessage()));
    QCOMPARE(coderoad::text(QStringLiteral("Select Code From Member Where ID=1")), card);
  }
  modroad::CloseList(members);
  // The vendor's receipt still names him, and he is owed what he was.
  QCOMPARE(coderoad::text(QStringLiteral("Select CustomerCode From JXC_IOCK Where Code=?"), {receipt}), QStringLiteral("V01"));
  QCOMPARE(coderoad::number(QStringLiteral("Select TotalWSFMoney From Pub_Vender Where ID=1")), owed);
}

TV_TEST_MAIN(TestCodeRoads)
#include "tst_coderoads.moc"
