// The approval flows of the asset records as the shipped edition runs them,
// on the single-user set and on a network set of the PostgreSQL server: the
// maker enters a record from 工具 › 物资管理 (the page icon 资产登记入库, or
// the asset list's tabs 明细出库 / 明细调拨, or the asset list itself) and
// presses 提交 on the editor's approval page; the department's leader and
// then Admin pass the two steps of the shipped flow from their own 待我审批.
// The submission checks refuse what does not add up, the final pass checks
// the required fields, and once the flow is finished the single pieces
// named by the record change, the others stay as they were. The page icon
// 附属资产 enters a main asset whose detail page names the assets attached to
// it; saving it recounts each of them, and its flow asks for the
// acceptance at the final pass before the attached assets are valued again.

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QToolBar>
#include <QtTest>

#include "app/AccountSessions.h"
#include "core/DbGlobals.h"
#include "core/Decimal.h"
#include "core/db/DbTool.h"
#include "core/db/Recordset.h"
#include "core/ui/ModalDialog.h"
#include "doclist/ListModuleHooks.h"
#include "doclist/ui/frmDocument.h"
#include "grid/ui/FlexGrid.h"
#include "grid/ui/dlgGridSet.h"
#include "grid/FlexGridModel.h"
#include "modules/ui/helpers/ModuleRoad.h"
#include "params/ParamGlobals.h"
#include "platform/PromptService.h"
#include "recordeditor/ui/dlgInputEx.h"
#include "shell/ui/frmMain.h"
#include "shell/ui/helpers/ShellFixture.h"
#include "support/BooksCheck.h"
#include "support/FakeClock.h"
#include "support/ScriptedPrompter.h"
#include "support/TestDatabases.h"
#include "support/TestRegistry.h"
#include "support/ui/DialogDriver.h"
#include "support/ui/GridTyping.h"

using recordeditor::ui::dlgInputEx;
using shelltest::ShellFixture;

namespace {

const QString kLeader = QStringLiteral("李四");
const QString kMaker = QStringLiteral("张三");
const QString kAdmin = QStringLiteral("Admin");

QString Text(const QString& sql, const QVariantList& params = {}) {
  return ShellFixture::scalar(sql, params).toString();
}

// An asset's quantities as "Amount/AmountHB/SumP".
QString Counted(qint64 asset) {
  const core::RecordsetPtr rs = core::gDbAdo->OpenRecordset(
      QStringLiteral("Select Amount, AmountHB, SumP From EquipMent Where ID=?"), {asset});
  if (!rs || rs->Eof()) return {};
  return QStringLiteral("%1/%2/%3").arg(rs->Dec(QStringLiteral("Amount")).toString(),
                                        rs->Dec(QStringLiteral("AmountHB")).toString(),
                                        rs->Dec(QStringLiteral("SumP")).toString());
}

// The program of the engine with the bath house's people as the
// administrator set them up: 张三 and 李四 of 前厅部, 李四 its head (the
// first step's approvers are the maker's department heads and Admin; the
// second step is Admin's), both with Admin's rights.
bool ProgramWithStaff(ShellFixture& f, int engine) {
  if (!f.start(engine) || !f.loginAs(kAdmin)) return false;
  shell::frmMain::Instance()->resize(1280, 800);
  for (int id : {41, 42})
    if (!ShellFixture::exec(
            QStringLiteral("Insert Into Sys_Permission (UserID, RoleID, PermString, IsRpt, PermID) "
                           "Select ?, RoleID, PermString, IsRpt, PermID From Sys_Permission Where UserID = 2"),
            {id}))
      return false;
  return ShellFixture::addUser(41, kMaker, QStringLiteral("1")) &&
         ShellFixture::addUser(42, kLeader, QStringLiteral("1")) &&
         ShellFixture::exec(QStringLiteral("Update Sys_Users Set GroupID = 1 Where ID In (41, 42)")) &&
         ShellFixture::exec(QStringLiteral("Update Sys_Users Set AuthGrade = 1 Where ID = 42"));
}

void CloseWindows() { ShellFixture::closeWindows(); }

// Another user takes over the workstation (切换用户).
bool SwitchUser(const QString& user) {
  return ShellFixture::switchUser(user, user == kAdmin ? QString() : QStringLiteral("1"));
}

// 工具 › 物资管理, then one of its icons.
doclist::frmDocument* OpenFromPage(const QString& icon, int listOf) {
  QWidget* page = modroad::OpenPage(1826, QStringLiteral("物资管理"));
  if (!page || !modroad::ClickIcon(page, icon)) return nullptr;
  return modroad::ListOf(listOf);
}

// The editor's 提交 (审核 at the last step) pressed; true when the editor
// closed on it.
bool PressSubmit(dlgInputEx& e) {
  auto* submit = e.findChild<QPushButton*>(QStringLiteral("BatchSubmit"));
  if (!submit || !submit->isVisible() || !submit->isEnabled()) return false;
  QTest::mouseClick(submit, Qt::LeftButton);
  QApplication::processEvents();
  return e.result() == QDialog::Accepted && !e.isVisible();
}

// A record entered and submitted: `open` shows its editor (a button, a
// pop-up item, a double click), `fill` answers it, and 提交 is pressed when
// the editor is still open after it. True when the editor closed submitted.
bool EnterAndSubmit(const std::function<bool()>& open, const std::function<void(dlgInputEx&)>& fill) {
  modroad::EditorAnswers editors;
  bool submitted = false;
  editors.then([&](dlgInputEx& e) {
    fill(e);
    if (e.isVisible()) submitted = PressSubmit(e);
  });
  return open() && editors.allUsed() && submitted;
}

// The approver opens his 待我审批 (the page icon) and double-clicks the
// row of the record: `work` answers the approving editor, which is closed
// after it if still open. False when the row is not in his list.
bool OpenToApprove(const QString& user, const QString& code, const std::function<void(dlgInputEx&)>& work) {
  if (!SwitchUser(user)) return false;
  QWidget* page = modroad::OpenPage(1826, QStringLiteral("物资管理"));
  if (!page || !modroad::ClickIcon(page, QStringLiteral("1431K"))) return false;
  doclist::frmDocument* list = nullptr;
  for (QWidget* w : QApplication::allWidgets())
    if (auto* l = qobject_cast<doclist::frmDocument*>(w);
        l && l->isVisible() && l->GetTableName().compare(QStringLiteral("OA_FlowAuthList"), Qt::CaseInsensitive) == 0)
      list = l;
  if (!list) return false;
  grid::FlexGrid& g = *list->GetActiveGrid();
  const int codeCol = g.ColIndex(QStringLiteral("Code"));
  const int row = testsupport::RowWithText(g, QStringLiteral("Code"), code);
  if (row < 0) return false;
  {
    core::Modal::ScopedHandler answer([&](QDialog& d) {
      auto* editor = qobject_cast<dlgInputEx*>(&d);
      if (!editor) return;
      work(*editor);
      if (editor->isVisible()) editor->reject();
    });
    testsupport::DoubleClickCell(g, row, codeCol);
    QApplication::processEvents();
  }
  CloseWindows();
  return true;
}

// The approver passes the record from his 待我审批: `fill` may first
// complete the record (and returns false to stop); false when the row is
// not in his list or the pass was refused (the editor is then closed).
bool PassAs(const QString& user, const QString& code, const std::function<bool(dlgInputEx&)>& fill = {}) {
  bool passed = false;
  const bool listed = OpenToApprove(user, code, [&](dlgInputEx& editor) {
    auto* decision = editor.findChild<QComboBox*>(QStringLiteral("cmbAuthResult"));
    const int pass = decision ? decision->findText(QStringLiteral("通过")) : -1;
    if (pass >= 0 && (!fill || fill(editor))) {
      decision->setCurrentIndex(pass);
      passed = PressSubmit(editor);
    }
  });
  return listed && passed;
}

// Both steps of the shipped flow: the department head, then Admin.
bool PassBothSteps(const QString& code, const QString& table) {
  if (!PassAs(kLeader, code)) return false;
  if (Text(QStringLiteral("Select NextAuthMan From %1 Where Code=?").arg(table), {code}) != QStringLiteral("Admin,"))
    return false;
  return PassAs(kAdmin, code);
}

// Admin's final pass of an asset record whose acceptance is not yet
// written: refused naming 验收意见 and 验收人, the record still waiting;
// with both typed in his editor it passes and the flow is finished.
void FinalPassNeedsTheAcceptance(const testsupport::ScriptedPrompter& prompter, const QString& code,
                                 const QString& name, const QString& remark) {
  const QString state = QStringLiteral("Select AuthStatus From EquipMent Where Code=?");
  QVERIFY(!PassAs(kAdmin, code));
  QCOMPARE(prompter.lastMessage(),
           QStringLiteral("资产编码[%1]名称[%2]  \n验收意见,\n验收人,\n").arg(code, name) +
               QStringLiteral("等字段不能为空，不能通过终审，请完善这些字段信息，再重新审批通过！"));
  QCOMPARE(Text(state, {code}), QStringLiteral("等待办理"));
  QVERIFY2(PassAs(kAdmin, code,
                  [&](dlgInputEx& e) {
                    return modroad::TypeField(e, "Remark2", remark) && modroad::TypeField(e, "EmCust1", kLeader);
                  }),
           qPrintable(prompter.lastMessage()));
  QCOMPARE(Text(state, {code}), QStringLiteral("办理审结"));
  QCOMPARE(Text(QStringLiteral("Select Remark2 From EquipMent Where Code=?"), {code}), remark);
  QCOMPARE(Text(QStringLiteral("Select EmCust1 From EquipMent Where Code=?"), {code}), kLeader);
}

// An asset of the register taken for direct use and finished: its
// quantity is what is left after the disposed ones, its amount quantity
// × price.
bool RegisteredAsset(qint64 id, const QString& code, const QString& name, int registered, int disposed, int price) {
  const int left = registered - disposed;
  return ShellFixture::exec(
      QStringLiteral("Insert Into EquipMent (ID, Code, Name, ZCIOType, Amount, AmountDJ, AmountCZ, AmountBG, AmountHB, "
                     "Price, SumP, UseState, AuthStatus) "
                     "Values (?, ?, ?, '直接领用', ?, ?, ?, 0, 0, ?, ?, '完好', '办理审结')"),
      {id, code, name, left, registered, disposed, price, left * price});
}

// The detail page's 引用 of a main asset's editor: the asset list opens as
// the picker, a double click there takes the asset asked for, and its row
// gets the quantity typed.
struct AttachedAssetPicker {
  QString pick;
  int opened = 0;
  void answer(QDialog& d) {
    ++opened;
    auto* assets = d.findChild<doclist::frmDocument*>();
    QVERIFY(assets);
    QVERIFY(modroad::DoubleClickRecord(*assets, pick));
  }
  void attach(dlgInputEx& e, const QString& code, const QString& amount) {
    pick = code;
    QVERIFY(modroad::ClickDetailButton(e, QStringLiteral("Sel")));
    grid::FlexGrid& rows = *e.DetailGrid();
    const int row = testsupport::RowWithText(rows, QStringLiteral("Code"), code);
    QVERIFY2(row >= rows.FixedRows(), qPrintable(code));
    QVERIFY(testsupport::TypeIntoCell(rows, row, rows.ColIndex(QStringLiteral("AmountEx")), amount));
    QCOMPARE(rows.TextMatrix(row, rows.ColIndex(QStringLiteral("AmountEx"))), amount);
  }
};

// The pieces of an asset as "ID:warehouse/place/kind/state", in ID order.
QStringList Pieces(qint64 asset) {
  QStringList out;
  const core::RecordsetPtr rs = core::gDbAdo->OpenRecordset(
      QStringLiteral("Select ID, CKName, Address, LYType, DBState From Equip_MX Where ObjID=? Order By ID"), {asset});
  for (; rs && !rs->Eof(); rs->MoveNext())
    out << QStringLiteral("%1:%2/%3/%4/%5")
               .arg(rs->Int(QStringLiteral("ID")))
               .arg(rs->Text(QStringLiteral("CKName")), rs->Text(QStringLiteral("Address")),
                    rs->Text(QStringLiteral("LYType")), rs->Text(QStringLiteral("DBState")));
  return out;
}

}  // namespace

class TestAssetFlows : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void registrationOfPiecesThroughItsFlow_data() { testsupport::AddEngineRows(); }
  void registrationOfPiecesThroughItsFlow();
  void piecesIssuedAndMovedThroughTheirFlows_data() { testsupport::AddEngineRows(); }
  void piecesIssuedAndMovedThroughTheirFlows();
  void assetConfirmedAtSubmitAndCompletedAtTheFinalPass_data() { testsupport::AddEngineRows(); }
  void assetConfirmedAtSubmitAndCompletedAtTheFinalPass();
  void disposalFinishedRecountsTheAssetsAmount_data() { testsupport::AddEngineRows(); }
  void disposalFinishedRecountsTheAssetsAmount();
  void attachedAssetsCountIntoTheirAssets_data() { testsupport::AddEngineRows(); }
  void attachedAssetsCountIntoTheirAssets();
  void attachedAssetsCompletedAtTheFinalPass_data() { testsupport::AddEngineRows(); }
  void attachedAssetsCompletedAtTheFinalPass();
  void approverColumnAddedToTheStepGridPicksStaff_data() { testsupport::AddEngineRows(); }
  void approverColumnAddedToTheStepGridPicksStaff();
  void typedAmountsBeyondWhatCanBeMadeAreRefused_data();
  void typedAmountsBeyondWhatCanBeMadeAreRefused();
};

// 资产登记入库: a registration of three massage chairs is refused at 提交
// while it has no single pieces; 自动生成资产明细 on the list makes them,
// the submission passes, and the finished flow puts the three pieces (and
// no piece of another asset) in stock.
void TestAssetFlows::registrationOfPiecesThroughItsFlow() {
  QFETCH(int, engine);
  if (engine == 1) TV_REQUIRE_PG();
  testsupport::ScriptedPrompter prompter;
  ShellFixture f;
  QVERIFY(ProgramWithStaff(f, engine));
  // A piece of another asset, moved about long ago.
  QVERIFY(
      ShellFixture::exec("Insert Into Equip_MX (ID, ObjID, Code, CKName, Address, LYType, DBState) Values (900, 9900, "
                         "'X1', '旧库', '一楼', "
                         "'调拨出库', '调拨中')"));
  QVERIFY(SwitchUser(kMaker));
  doclist::frmDocument* list = OpenFromPage(QStringLiteral("5301K"), 5301);
  QVERIFY2(list, qPrintable(prompter.lastMessage()));
  const QString mismatch =
      QStringLiteral("登记入库数量跟资产明细数量不一致，请检查确保生产的资产明细数量跟登记数量一致！");
  {
    modroad::EditorAnswers editors;
    editors.then([&](dlgInputEx& e) {
      QCOMPARE(e.findChild<QComboBox*>(QStringLiteral("cmbFlow"))->currentText(), QStringLiteral("资产登记入库审批"));
      QVERIFY(modroad::TypeField(e, "Code", QStringLiteral("R100")));
      QVERIFY(modroad::TypeField(e, "Name", QStringLiteral("按摩椅")));
      QVERIFY(modroad::TypeField(e, "Amount", QStringLiteral("3")));
      QVERIFY(modroad::TypeField(e, "Price", QStringLiteral("2000")));
      QVERIFY(modroad::TypeField(e, "CKName", QStringLiteral("一号库")));
      QVERIFY(modroad::TypeField(e, "Address", QStringLiteral("二楼")));
      QVERIFY(!PressSubmit(e));
      QCOMPARE(prompter.lastMessage(), mismatch);
      e.reject();
    });
    QVERIFY(modroad::ClickRecordMenu(*list, QStringLiteral("增加")));
    QVERIFY(editors.allUsed());
  }
  const qint64 asset = ShellFixture::scalar("Select ID From EquipMent Where Code='R100'").toLongLong();
  QVERIFY(asset > 0);
  QCOMPARE(Text("Select AuthStatus From EquipMent Where ID=?", {asset}), QStringLiteral("未提交/未通过"));
  QCOMPARE(ShellFixture::scalar("Select AmountDJ From EquipMent Where ID=?", {asset}).toDouble(), 3.0);
  QCOMPARE(ShellFixture::scalar("Select Count(*) From OA_AuthStep Where ObjID=? And DBID=5301", {asset}).toInt(), 0);

  // The list's pop-up makes the pieces; once the registration is chosen
  // again its tab 资产明细 shows them.
  QVERIFY(modroad::ClickRecord(*list, QStringLiteral("R100")));
  QVERIFY(modroad::ClickRecordMenu(*list, QStringLiteral("自动生成资产明细")));
  QCOMPARE(prompter.lastMessage(), QStringLiteral("自动生成，共有 3个资产！\n"));
  QVERIFY(modroad::ClickTab(*list, QStringLiteral("资产明细")));
  QVERIFY(modroad::ClickRecord(*list, QStringLiteral("R100")));
  for (const char* bar : {"R100001", "R100002", "R100003"})
    QVERIFY2(modroad::PropRow(*list, QStringLiteral("BarCode"), QString::fromLatin1(bar)) > 0, bar);
  QVERIFY(modroad::Shot(*shell::frmMain::Instance(), QStringLiteral("70-asset-pieces.png"), engine));

  // Submitted again from the record itself, it goes to the leader and Admin.
  QVERIFY2(
      EnterAndSubmit([&] { return modroad::DoubleClickRecord(*list, QStringLiteral("R100")); }, [](dlgInputEx&) {}),
      qPrintable(prompter.lastMessage()));
  QCOMPARE(Text("Select AuthStatus From EquipMent Where ID=?", {asset}), QStringLiteral("等待办理"));
  QCOMPARE(Text("Select NextAuthMan From EquipMent Where ID=?", {asset}), QStringLiteral("李四,Admin,"));
  // Before the flow ends the pieces wait.
  QCOMPARE(ShellFixture::scalar("Select Count(*) From Equip_MX Where ObjID=? And DBState='调拨中'", {asset}).toInt(),
           3);
  QVERIFY2(PassBothSteps(QStringLiteral("R100"), QStringLiteral("EquipMent")), qPrintable(prompter.lastMessage()));
  QCOMPARE(Text("Select AuthStatus From EquipMent Where ID=?", {asset}), QStringLiteral("办理审结"));
  const QStringList pieces = Pieces(asset);
  QCOMPARE(pieces.size(), 3);
  for (const QString& p : pieces) QVERIFY2(p.endsWith(QStringLiteral(":一号库/二楼/入库/完成")), qPrintable(p));
  QCOMPARE(Pieces(9900), QStringList{QStringLiteral("900:旧库/一楼/调拨出库/调拨中")});
}

// The asset list's tab 明细出库: a transfer of two of the boiler's three
// pieces is refused while its quantity is below one and its destination is
// empty, then while it goes to the warehouse it comes from; corrected, it
// passes, and the finished flow moves only the two pieces. The tab 明细调拨
// then moves the third piece to another place (the place's text holding a
// quote).
void TestAssetFlows::piecesIssuedAndMovedThroughTheirFlows() {
  QFETCH(int, engine);
  if (engine == 1) TV_REQUIRE_PG();
  testsupport::ScriptedPrompter prompter;
  ShellFixture f;
  QVERIFY(ProgramWithStaff(f, engine));
  QVERIFY(
      ShellFixture::exec("Insert Into EquipMent (ID, Code, Name, Amount, AmountDJ, Price, UseState, AuthStatus) "
                         "Values (9102, 'B300', '锅炉', 3, 3, 5000, '完好', '办理审结')"));
  for (int id : {12, 13, 14})
    QVERIFY(
        ShellFixture::exec("Insert Into Equip_MX (ID, ObjID, Code, CKName, Address, LYType, DBState) "
                           "Values (?, 9102, 'B300', '一号库', '锅炉房', '入库', '完成')",
                           {id}));
  QVERIFY(SwitchUser(kMaker));
  doclist::frmDocument* assets = OpenFromPage(QStringLiteral("1714K"), 5);
  QVERIFY2(assets, qPrintable(prompter.lastMessage()));
  QVERIFY(modroad::ClickRecord(*assets, QStringLiteral("B300")));
  QVERIFY(modroad::ClickTab(*assets, QStringLiteral("明细出库")));
  const QString closing = QStringLiteral("不能提交审核，请完善这些字段信息，再重新提交审批！");
  QVERIFY2(EnterAndSubmit([&] { return modroad::ClickPropButton(*assets, QStringLiteral("Add")); },
                          [&](dlgInputEx& e) {
                            QCOMPARE(e.findChild<QComboBox*>(QStringLiteral("cmbFlow"))->currentText(),
                                     QStringLiteral("资产明细出库审批"));
                            QVERIFY(modroad::TypeField(e, "Code", QStringLiteral("MC-01")));
                            QVERIFY(modroad::TypeField(e, "LYType", QStringLiteral("调拨出库")));
                            QVERIFY(modroad::TypeField(e, "AmountEx", QStringLiteral("0.5")));
                            QVERIFY(modroad::TypeField(e, "MXList", QStringLiteral("12,13")));
                            QVERIFY(modroad::TypeField(e, "OutCK", QStringLiteral("一号库")));
                            QVERIFY(!PressSubmit(e));
                            QCOMPARE(prompter.lastMessage(),
                                     QStringLiteral("出库数量必须大于0！ \n") + closing +
                                         QStringLiteral("做出库时候，转入仓库等字段不能为空！ \n") + closing);
                            // The quantity right, but into the warehouse it leaves.
                            QVERIFY(modroad::TypeField(e, "AmountEx", QStringLiteral("2")));
                            QVERIFY(modroad::TypeField(e, "InCK", QStringLiteral("一号库")));
                            QVERIFY(!PressSubmit(e));
                            QCOMPARE(prompter.lastMessage(),
                                     QStringLiteral("转入仓库不能跟转出仓库是同一个仓库，请重新选择转入仓库！"));
                            QVERIFY(modroad::TypeField(e, "InCK", QStringLiteral("二号库")));
                            QVERIFY(modroad::TypeField(e, "Address", QStringLiteral("洗浴区")));
                          }),
           qPrintable(prompter.lastMessage()));
  QCOMPARE(ShellFixture::scalar("Select ObjID From Equip_MXCK Where Code='MC-01'").toInt(), 9102);
  QCOMPARE(Text("Select NextAuthMan From Equip_MXCK Where Code='MC-01'"), QStringLiteral("李四,Admin,"));
  QVERIFY2(PassBothSteps(QStringLiteral("MC-01"), QStringLiteral("Equip_MXCK")), qPrintable(prompter.lastMessage()));
  QCOMPARE(Text("Select AuthStatus From Equip_MXCK Where Code='MC-01'"), QStringLiteral("办理审结"));
  QCOMPARE(Pieces(9102), (QStringList{QStringLiteral("12:二号库/洗浴区/调拨出库/完成"),
                                      QStringLiteral("13:二号库/洗浴区/调拨出库/完成"),
                                      QStringLiteral("14:一号库/锅炉房/入库/完成")}));

  // The third piece moves to another place.
  QVERIFY(SwitchUser(kMaker));
  assets = OpenFromPage(QStringLiteral("1714K"), 5);
  QVERIFY(assets);
  QVERIFY(modroad::ClickRecord(*assets, QStringLiteral("B300")));
  QVERIFY(modroad::ClickTab(*assets, QStringLiteral("明细调拨")));
  QVERIFY2(EnterAndSubmit([&] { return modroad::ClickPropButton(*assets, QStringLiteral("Add")); },
                          [&](dlgInputEx& e) {
                            QVERIFY(modroad::TypeField(e, "Code", QStringLiteral("MD-01")));
                            QVERIFY(modroad::TypeField(e, "MXList", QStringLiteral("14")));
                            QVERIFY(modroad::TypeField(e, "OutCK", QStringLiteral("一号库")));
                            QVERIFY(modroad::TypeField(e, "InCK", QStringLiteral("三号库")));
                            QVERIFY(modroad::TypeField(e, "Address", QStringLiteral("B'座")));
                          }),
           qPrintable(prompter.lastMessage()));
  QVERIFY(modroad::PropRow(*assets, QStringLiteral("Code"), QStringLiteral("MD-01")) > 0);
  QVERIFY(modroad::Shot(*shell::frmMain::Instance(), QStringLiteral("71-piece-moves.png"), engine));
  QVERIFY2(PassBothSteps(QStringLiteral("MD-01"), QStringLiteral("Equip_MXDB")), qPrintable(prompter.lastMessage()));
  QCOMPARE(Pieces(9102),
           (QStringList{QStringLiteral("12:二号库/洗浴区/调拨出库/完成"),
                        QStringLiteral("13:二号库/洗浴区/调拨出库/完成"), QStringLiteral("14:三号库/B'座/入库/完成")}));
}

// The asset list's 新增资产: 提交 asks to confirm quantity, price and
// amount (warning first when they disagree); Cancel leaves the asset out
// of the flow, OK submits it. Admin's final pass is refused while 验收意见
// and 验收人 are empty; filled in his editor, it passes and the registered
// quantity is the approved one.
void TestAssetFlows::assetConfirmedAtSubmitAndCompletedAtTheFinalPass() {
  QFETCH(int, engine);
  if (engine == 1) TV_REQUIRE_PG();
  testsupport::ScriptedPrompter prompter;
  ShellFixture f;
  QVERIFY(ProgramWithStaff(f, engine));
  QVERIFY(SwitchUser(kMaker));
  doclist::frmDocument* assets = OpenFromPage(QStringLiteral("1714K"), 5);
  QVERIFY2(assets, qPrintable(prompter.lastMessage()));
  const QString confirm = QStringLiteral("请确认提交审核部门是否正确，数量 单价 金额 是否吻合，单击确定继续提交！");
  QVERIFY2(EnterAndSubmit([&] { return modroad::ClickRecordMenu(*assets, QStringLiteral("新增资产")); },
                          [&](dlgInputEx& e) {
                            QVERIFY(modroad::TypeField(e, "Code", QStringLiteral("A500")));
                            QVERIFY(modroad::TypeField(e, "Name", QStringLiteral("蒸汽发生器")));
                            QVERIFY(modroad::TypeField(e, "Amount", QStringLiteral("2")));
                            QVERIFY(modroad::TypeField(e, "Price", QStringLiteral("100")));
                            QVERIFY(modroad::TypeField(e, "SumP", QStringLiteral("210")));
                            prompter.answerMessage(platform::Cancel);
                            QVERIFY(!PressSubmit(e));
                            QCOMPARE(prompter.asked().last().buttons, platform::Buttons::OkCancel);
                            QCOMPARE(prompter.asked().last().icon, platform::Icon::Question);
                            QCOMPARE(prompter.lastMessage(), QStringLiteral("数量 * 单价 <> 金额 ,相差太大") + confirm);
                            QVERIFY(modroad::TypeField(e, "SumP", QStringLiteral("200")));
                            prompter.answerMessage(platform::Ok);
                          }),
           qPrintable(prompter.lastMessage()));
  // Quantity × price and amount agree: the confirmation alone.
  QCOMPARE(prompter.lastMessage(), confirm);
  QCOMPARE(Text("Select AuthStatus From EquipMent Where Code='A500'"), QStringLiteral("等待办理"));
  QVERIFY2(PassAs(kLeader, QStringLiteral("A500")), qPrintable(prompter.lastMessage()));
  // The final pass needs what the acceptance adds.
  FinalPassNeedsTheAcceptance(prompter, QStringLiteral("A500"), QStringLiteral("蒸汽发生器"),
                              QStringLiteral("外观完好，试机正常"));
  if (QTest::currentTestFailed()) return;
  QCOMPARE(ShellFixture::scalar("Select AmountDJ From EquipMent Where Code='A500'").toDouble(), 2.0);
}

// The asset list's tab 资产处置: a disposal of one of three lockers goes
// through its flow; once it is finished the asset's amount is its quantity
// times its price again (it had been left at nothing), and another asset's
// amount stays as it was.
void TestAssetFlows::disposalFinishedRecountsTheAssetsAmount() {
  QFETCH(int, engine);
  if (engine == 1) TV_REQUIRE_PG();
  testsupport::ScriptedPrompter prompter;
  ShellFixture f;
  QVERIFY(ProgramWithStaff(f, engine));
  QVERIFY(
      ShellFixture::exec("Insert Into EquipMent (ID, Code, Name, Amount, AmountDJ, Price, SumP, UseState, AuthStatus) "
                         "Values (9103, 'G100', '更衣柜', 3, 3, 1000, 0, '完好', '办理审结')"));
  QVERIFY(
      ShellFixture::exec("Insert Into EquipMent (ID, Code, Name, Amount, AmountDJ, Price, SumP, UseState, AuthStatus) "
                         "Values (9104, 'G200', '鞋柜', 2, 2, 500, 0, '完好', '办理审结')"));
  QVERIFY(SwitchUser(kMaker));
  doclist::frmDocument* assets = OpenFromPage(QStringLiteral("1714K"), 5);
  QVERIFY2(assets, qPrintable(prompter.lastMessage()));
  QVERIFY(modroad::ClickRecord(*assets, QStringLiteral("G100")));
  QVERIFY(modroad::ClickTab(*assets, QStringLiteral("资产处置")));
  QVERIFY2(EnterAndSubmit([&] { return modroad::ClickPropButton(*assets, QStringLiteral("Add")); },
                          [&](dlgInputEx& e) {
                            QCOMPARE(e.findChild<QComboBox*>(QStringLiteral("cmbFlow"))->currentText(),
                                     QStringLiteral("资产处置审批"));
                            QVERIFY(modroad::TypeField(e, "Code", QStringLiteral("CZ-01")));
                            QVERIFY(modroad::TypeField(e, "AmountEx", QStringLiteral("1")));
                            QVERIFY(modroad::TypeField(e, "Price", QStringLiteral("1000")));
                          }),
           qPrintable(prompter.lastMessage()));
  QCOMPARE(ShellFixture::scalar("Select ObjID From Equip_ZCCZ Where Code='CZ-01'").toInt(), 9103);
  QVERIFY2(PassAs(kLeader, QStringLiteral("CZ-01")), qPrintable(prompter.lastMessage()));
  // Not before the flow ends.
  QCOMPARE(ShellFixture::scalar("Select SumP From EquipMent Where ID=9103").toDouble(), 0.0);
  QVERIFY2(PassAs(kAdmin, QStringLiteral("CZ-01")), qPrintable(prompter.lastMessage()));
  QCOMPARE(Text("Select AuthStatus From Equip_ZCCZ Where Code='CZ-01'"), QStringLiteral("办理审结"));
  QCOMPARE(ShellFixture::scalar("Select SumP From EquipMent Where ID=9103").toDouble(),
           ShellFixture::scalar("Select Amount * Price From EquipMent Where ID=9103").toDouble());
  QVERIFY(ShellFixture::scalar("Select SumP From EquipMent Where ID=9103").toDouble() > 0);
  QCOMPARE(ShellFixture::scalar("Select SumP From EquipMent Where ID=9104").toDouble(), 0.0);
}


// 工具 › 物资管理 › 附属资产: a sauna room is entered as a main asset and its
// detail page takes two cupboards from the asset list with the quantities
// that go with the room; saved, each cupboard counts them as attached
// (登记 − attached − disposed − changed remains, and its amount follows).
// The room opened again, one cupboard taken off its page and saved: that
// cupboard has its quantity back, the other keeps what it gave.
void TestAssetFlows::attachedAssetsCountIntoTheirAssets() {
  QFETCH(int, engine);
  if (engine == 1) TV_REQUIRE_PG();
  testsupport::ScriptedPrompter prompter;
  ShellFixture f;
  QVERIFY(ProgramWithStaff(f, engine));
  QVERIFY(RegisteredAsset(9105, QStringLiteral("F100"), QStringLiteral("更衣柜"), 6, 1, 100));
  QVERIFY(RegisteredAsset(9106, QStringLiteral("F200"), QStringLiteral("鞋柜"), 10, 0, 20));
  QVERIFY(RegisteredAsset(9107, QStringLiteral("F300"), QStringLiteral("储物柜"), 4, 0, 50));
  // One 更衣柜 disposed of earlier.
  QVERIFY(ShellFixture::exec("Insert Into Equip_ZCCZ (ID, ObjID, AmountEx) Values (901, 9105, 1)"));
  QVERIFY(SwitchUser(kMaker));
  doclist::frmDocument* list = OpenFromPage(QStringLiteral("5106K"), 5106);
  QVERIFY2(list, qPrintable(prompter.lastMessage()));

  // The asset list opens as the picker; a double click takes the asset.
  AttachedAssetPicker picker;
  {
    modroad::EditorAnswers editors;
    editors.others([&](QDialog& d) { picker.answer(d); });
    editors.then([&](dlgInputEx& e) {
      QVERIFY(modroad::TypeField(e, "Code", QStringLiteral("M100")));
      QVERIFY(modroad::TypeField(e, "Name", QStringLiteral("桑拿房")));
      QVERIFY(modroad::TypeField(e, "Amount", QStringLiteral("1")));
      QVERIFY(modroad::TypeField(e, "Price", QStringLiteral("8000")));
      QVERIFY(e.DetailGrid());
      picker.attach(e, QStringLiteral("F100"), QStringLiteral("2"));
      picker.attach(e, QStringLiteral("F200"), QStringLiteral("3"));
      QVERIFY(modroad::Shot(e, QStringLiteral("72-attached-assets.png"), engine));
      QVERIFY(modroad::PressOK(e));
    });
    QVERIFY(modroad::ClickRecordMenu(*list, QStringLiteral("增加")));
    QVERIFY2(editors.allUsed(), qPrintable(prompter.lastMessage()));
  }
  QCOMPARE(picker.opened, 2);
  const qint64 room = ShellFixture::scalar("Select ID From EquipMent Where Code='M100'").toLongLong();
  QVERIFY(room > 0);
  // The room is a main asset, registered as entered.
  QCOMPARE(Text("Select IsMain From EquipMent Where ID=?", {room}).toInt(), 1);
  QCOMPARE(ShellFixture::scalar("Select AmountDJ From EquipMent Where ID=?", {room}).toDouble(), 1.0);
  QCOMPARE(Text("Select Count(*) From Equip_FS Where PID=?", {room}).toInt(), 2);
  // 6 registered − 2 attached − 1 disposed; 10 − 3; the third untouched.
  QCOMPARE(Counted(9105), QStringLiteral("3/2/300"));
  QCOMPARE(Counted(9106), QStringLiteral("7/3/140"));
  QCOMPARE(Counted(9107), QStringLiteral("4/0/200"));

  // The room again: the shoe cupboard taken off its page (删除, confirmed).
  {
    modroad::EditorAnswers editors;
    editors.then([&](dlgInputEx& e) {
      grid::FlexGrid& rows = *e.DetailGrid();
      QCOMPARE(rows.Rows() - rows.FixedRows(), 2);
      const int row = testsupport::RowWithText(rows, QStringLiteral("Code"), QStringLiteral("F200"));
      QVERIFY(row >= rows.FixedRows());
      QVERIFY(testsupport::ClickCell(rows, row, rows.ColIndex(QStringLiteral("Code"))));
      prompter.answerMessage(platform::Yes);
      QVERIFY(modroad::ClickDetailButton(e, QStringLiteral("Delete")));
      QCOMPARE(rows.Rows() - rows.FixedRows(), 1);
      QVERIFY(modroad::PressOK(e));
    });
    QVERIFY(modroad::DoubleClickRecord(*list, QStringLiteral("M100")));
    QVERIFY2(editors.allUsed(), qPrintable(prompter.lastMessage()));
  }
  QCOMPARE(Text("Select ObjID From Equip_FS Where PID=?", {room}).toInt(), 9105);
  QCOMPARE(Counted(9106), QStringLiteral("10/0/200"));
  QCOMPARE(Counted(9105), QStringLiteral("3/2/300"));
  QCOMPARE(Counted(9107), QStringLiteral("4/0/200"));
}

// 附属资产 under approval: the main asset with two attached cupboards is
// submitted from its editor, the department head passes it; Admin's final
// pass is refused while 验收意见 and 验收人 are empty, filled in his editor
// it passes, and each attached asset stays valued at its quantity × price
// (each save of the main asset, the approvers' too, counts them again).
void TestAssetFlows::attachedAssetsCompletedAtTheFinalPass() {
  QFETCH(int, engine);
  if (engine == 1) TV_REQUIRE_PG();
  testsupport::ScriptedPrompter prompter;
  ShellFixture f;
  QVERIFY(ProgramWithStaff(f, engine));
  QVERIFY(RegisteredAsset(9108, QStringLiteral("F400"), QStringLiteral("更衣柜"), 6, 0, 100));
  QVERIFY(RegisteredAsset(9109, QStringLiteral("F500"), QStringLiteral("鞋柜"), 10, 0, 20));
  QVERIFY(SwitchUser(kMaker));
  doclist::frmDocument* list = OpenFromPage(QStringLiteral("5106K"), 5106);
  QVERIFY2(list, qPrintable(prompter.lastMessage()));
  AttachedAssetPicker picker;
  bool submitted = false;
  {
    modroad::EditorAnswers editors;
    editors.others([&](QDialog& d) { picker.answer(d); });
    editors.then([&](dlgInputEx& e) {
      QCOMPARE(e.findChild<QComboBox*>(QStringLiteral("cmbFlow"))->currentText(), QStringLiteral("附属资产审批"));
      QVERIFY(modroad::TypeField(e, "Code", QStringLiteral("M200")));
      QVERIFY(modroad::TypeField(e, "Name", QStringLiteral("水疗房")));
      QVERIFY(modroad::TypeField(e, "Amount", QStringLiteral("1")));
      QVERIFY(modroad::TypeField(e, "Price", QStringLiteral("9000")));
      QVERIFY(e.DetailGrid());
      picker.attach(e, QStringLiteral("F400"), QStringLiteral("2"));
      picker.attach(e, QStringLiteral("F500"), QStringLiteral("3"));
      QVERIFY(modroad::Shot(e, QStringLiteral("73-attached-assets-flow.png"), engine));
      submitted = PressSubmit(e);
    });
    QVERIFY(modroad::ClickRecordMenu(*list, QStringLiteral("增加")));
    QVERIFY2(editors.allUsed(), qPrintable(prompter.lastMessage()));
  }
  QVERIFY2(submitted, qPrintable(prompter.lastMessage()));
  QCOMPARE(picker.opened, 2);
  QCOMPARE(Text("Select AuthStatus From EquipMent Where Code='M200'"), QStringLiteral("等待办理"));
  QCOMPARE(Counted(9108), QStringLiteral("4/2/400"));
  QCOMPARE(Counted(9109), QStringLiteral("7/3/140"));
  QVERIFY2(PassAs(kLeader, QStringLiteral("M200")), qPrintable(prompter.lastMessage()));
  QCOMPARE(Text("Select NextAuthMan From EquipMent Where Code='M200'"), QStringLiteral("Admin,"));
  FinalPassNeedsTheAcceptance(prompter, QStringLiteral("M200"), QStringLiteral("水疗房"),
                              QStringLiteral("柜门齐全，已固定"));
  if (QTest::currentTestFailed()) return;
  // Quantity × price: 4 × 100, 7 × 20.
  QCOMPARE(Counted(9108), QStringLiteral("4/2/400"));
  QCOMPARE(Counted(9109), QStringLiteral("7/3/140"));
}

// The step grid of the approval page (已审核步骤) ships without a column of
// approvers. Admin, approving an asset, adds one from the grid's own pop-up
// (显示隐藏列: 增加, the key AuthManList and a caption typed, 显示 ticked,
// 确定); the next approval editor lays the grid out with it, its cells carry
// a button that opens the staff list, and the person double-clicked there
// joins the cell's list of names, once.
void TestAssetFlows::approverColumnAddedToTheStepGridPicksStaff() {
  QFETCH(int, engine);
  if (engine == 1) TV_REQUIRE_PG();
  testsupport::ScriptedPrompter prompter;
  ShellFixture f;
  QVERIFY(ProgramWithStaff(f, engine));
  QVERIFY(ShellFixture::exec(QStringLiteral("Insert Into RS_Employee (ID, Code, Name) Values (701, 'E701', '周敏')")));
  QVERIFY(SwitchUser(kMaker));
  doclist::frmDocument* assets = OpenFromPage(QStringLiteral("1714K"), 5);
  QVERIFY2(assets, qPrintable(prompter.lastMessage()));
  QVERIFY2(EnterAndSubmit([&] { return modroad::ClickRecordMenu(*assets, QStringLiteral("新增资产")); },
                          [&](dlgInputEx& e) {
                            QVERIFY(modroad::TypeField(e, "Code", QStringLiteral("A600")));
                            QVERIFY(modroad::TypeField(e, "Name", QStringLiteral("冷水机")));
                            QVERIFY(modroad::TypeField(e, "Amount", QStringLiteral("1")));
                            QVERIFY(modroad::TypeField(e, "Price", QStringLiteral("800")));
                            QVERIFY(modroad::TypeField(e, "SumP", QStringLiteral("800")));
                            prompter.answerMessage(platform::Ok);
                          }),
           qPrintable(prompter.lastMessage()));
  // The step grid on the approval page's tab.
  const auto stepGrid = [](dlgInputEx& e) -> grid::FlexGrid* {
    auto* tabs = e.findChild<QTabWidget*>(QStringLiteral("TabProp"));
    const int page = tabs ? tabs->indexOf(tabs->findChild<QWidget*>(QStringLiteral("pageAuth"))) : -1;
    if (page < 0) return nullptr;
    testsupport::ClickTab(tabs->tabBar(), page);
    auto* steps = e.findChild<grid::FlexGrid*>(QStringLiteral("grdAuth"));
    return steps && steps->isVisible() && steps->Rows() > steps->FixedRows() ? steps : nullptr;
  };
  const auto clickTool = [](QToolBar* bar, const char* key) {
    QAction* a = bar ? bar->findChild<QAction*>(QString::fromLatin1(key)) : nullptr;
    QWidget* button = a ? bar->widgetForAction(a) : nullptr;
    if (!button) return false;
    QTest::mouseClick(button, Qt::LeftButton);
    return true;
  };
  int settings = 0;
  QVERIFY(OpenToApprove(kAdmin, QStringLiteral("A600"), [&](dlgInputEx& e) {
    grid::FlexGrid* steps = stepGrid(e);
    QVERIFY(steps);
    QCOMPARE(steps->ColIndex(QStringLiteral("AuthManList")), -1);
    core::Modal::ScopedHandler answer([&](QDialog& d) {
      auto* set = qobject_cast<grid::dlgGridSet*>(&d);
      if (!set) return;
      ++settings;
      grid::FlexGrid& cols = *set->grdCols;
      const int before = cols.Rows();
      QVERIFY(clickTool(set->tbrTop, "Add"));
      QCOMPARE(cols.Rows(), before + 1);
      const int added = testsupport::RowWithText(cols, QStringLiteral("Key"), QString());
      QVERIFY(added >= cols.FixedRows());
      QVERIFY(testsupport::TypeIntoCell(cols, added, cols.ColIndex(QStringLiteral("Key")), QStringLiteral("AuthManList")));
      QVERIFY(testsupport::TypeIntoCell(cols, added, cols.ColIndex(QStringLiteral("Caption")), QStringLiteral("审核人列表")));
      QVERIFY(testsupport::TickCell(cols, added, cols.ColIndex(QStringLiteral("IsShow"))));
      QVERIFY(clickTool(set->tbrTop, "OK"));
    });
    const int row = steps->FixedRows();
    const QRect cell = steps->view()->visualRect(steps->model()->IndexOf(row, steps->FixedCols() + 1));
    QVERIFY(testsupport::RightClickChoose(steps->view()->viewport(), cell.center(), QStringLiteral("显示隐藏列")));
  }));
  QCOMPARE(settings, 1);
  // The key is no column of the steps' table: the settings say so and keep it.
  QVERIFY2(prompter.lastMessage().startsWith(QStringLiteral("[AuthManList]等字段在数据库中不存在")),
           qPrintable(prompter.lastMessage()));

  bool picked = false;
  QVERIFY(OpenToApprove(kAdmin, QStringLiteral("A600"), [&](dlgInputEx& e) {
    grid::FlexGrid* steps = stepGrid(e);
    QVERIFY(steps);
    const int row = steps->FixedRows();
    const int col = steps->ColIndex(QStringLiteral("AuthManList"));
    QVERIFY(col > 0);
    QVERIFY(!steps->ColHidden(col));
    QCOMPARE(steps->TextMatrix(0, col), QStringLiteral("审核人列表"));
    int lists = 0;
    {
      core::Modal::ScopedHandler answer([&](QDialog& d) {
        auto* staff = d.findChild<doclist::frmDocument*>();
        if (!staff) return;
        ++lists;
        QVERIFY(modroad::DoubleClickRecord(*staff, QStringLiteral("E701")));
        QVERIFY(modroad::DoubleClickRecord(*staff, QStringLiteral("E701")));
      });
      QVERIFY(testsupport::ClickCellButton(*steps, row, col));
    }
    QCOMPARE(lists, 1);
    QCOMPARE(steps->TextMatrix(row, col), QStringLiteral("周敏"));
    // Another column has no button: a click at its right edge opens nothing.
    {
      int opened = 0;
      core::Modal::ScopedHandler answer([&](QDialog&) { ++opened; });
      QVERIFY(testsupport::ClickCellButton(*steps, row, steps->ColIndex(QStringLiteral("AuthNote"))));
      QCOMPARE(opened, 0);
    }
    QCOMPARE(steps->TextMatrix(row, col), QStringLiteral("周敏"));
    QVERIFY(modroad::Shot(e, QStringLiteral("74-approver-column.png"), engine));
    picked = true;
  }));
  QVERIFY(picked);
  QCOMPARE(Text("Select AuthStatus From EquipMent Where Code='A600'"), QStringLiteral("等待办理"));
}

// Numbers a user types into an asset are bounded where a batch command
// counts with them: 自动生成资产明细 of an asset whose 数量 is 1e10 wrote
// nothing and said "自动生成，共有 -2147483648个资产！"; one of 1000 made
// pieces whose bar codes could be another asset's; one of 2.5, typed in the
// registration's editor, made 2 pieces without a word; 自动报废 scrapped an
// asset whose 使用年限 is 1e10 at once (its end date beyond the calendar);
// 自动计算日租金 with a day rent of 1e10 stored a wrapped rent.
void TestAssetFlows::typedAmountsBeyondWhatCanBeMadeAreRefused_data() {
  QTest::addColumn<int>("engine");
  QTest::addColumn<QString>("command");  // the list's pop-up entry, or 1468 run by the list
  QTest::addColumn<QString>("column");   // what is typed into the asset
  QTest::addColumn<QString>("typed");
  QTest::addColumn<QString>("message");
  QTest::addColumn<QString>("made");  // "Select …" that counts what the command wrote, and its count
  QTest::addColumn<int>("count");
  // 数量 typed into the registration through its editor; false: stored as it
  // is (the editor does not take a minus sign, the other columns are not
  // the registration's own).
  QTest::addColumn<bool>("typedInEditor");
  const QString pieces = QStringLiteral("Select Count(*) From Equip_MX Where ObjID = 951");
  const QString scrapped = QStringLiteral("Select Count(*) From EquipMent Where ID = 951 And UseState = '已报废'");
  const QString rent = QStringLiteral("Select Count(*) From Equip_IO Where ObjID = 951 And SumRent <> 0");
  const QString split = QStringLiteral("自动生成资产明细");
  for (int engine : {0, 1}) {
    const QString e = engine ? QStringLiteral("/pg") : QStringLiteral("/sqlite");
    QTest::newRow(qPrintable("数量 1e10" + e))
        << engine << split << "Amount" << "10000000000"
        << QStringLiteral("资产数量[10000000000]超过一次能生成的最大数量999，没有生成资产明细！") << pieces << 0 << true;
    QTest::newRow(qPrintable("数量 1000" + e))
        << engine << split << "Amount" << "1000" << QStringLiteral("资产数量[1000]超过一次能生成的最大数量999，没有生成资产明细！")
        << pieces << 0 << true;
    // Two pieces of 2.5 units never matched the registration at its
    // submission: the split rounded them without a word.
    QTest::newRow(qPrintable("数量 2.5" + e))
        << engine << split << "Amount" << "2.5"
        << QStringLiteral("资产数量[2.5]不是整数，不能拆分成单个资产，没有生成资产明细！") << pieces << 0 << true;
    QTest::newRow(qPrintable("数量 3" + e)) << engine << split << "Amount" << "3" << QStringLiteral("自动生成，共有 3个资产！\n") << pieces << 3 << true;
    QTest::newRow(qPrintable("数量 -1" + e)) << engine << split << "Amount" << "-1" << QStringLiteral("无有效生成资产！") << pieces << 0 << false;
    QTest::newRow(qPrintable("使用年限 1e10" + e))
        << engine << QStringLiteral("自动报废") << "UseYears" << "10000000000" << QStringLiteral("无有效的报废资产信息！") << scrapped << 0 << false;
    QTest::newRow(qPrintable("使用年限 3" + e))
        << engine << QStringLiteral("自动报废") << "UseYears" << "3" << QStringLiteral("自动报废成功，共报废 1个资产！\n[A951]按摩椅\n")
        << scrapped << 1 << false;
    QTest::newRow(qPrintable("日租金 1e10" + e))
        << engine << QStringLiteral("1468") << "DayRent" << "10000000000"
        << QStringLiteral("资产[A951]的日租金[10000000000]乘以借出天数超出可计算的范围，没有计算任何租金！") << rent << 0 << false;
    QTest::newRow(qPrintable("日租金 5" + e))
        << engine << QStringLiteral("1468") << "DayRent" << "5" << QStringLiteral("自动计算日租金成功，共有 1个资产！\n") << rent << 1 << false;
  }
}

void TestAssetFlows::typedAmountsBeyondWhatCanBeMadeAreRefused() {
  QFETCH(int, engine);
  QFETCH(QString, command);
  QFETCH(QString, column);
  QFETCH(QString, typed);
  QFETCH(QString, message);
  QFETCH(QString, made);
  QFETCH(int, count);
  QFETCH(bool, typedInEditor);
  if (engine == 1) TV_REQUIRE_PG();
  testsupport::FakeClock clock(QDateTime(QDate(2024, 3, 5), QTime(9, 0)));
  testsupport::ScriptedPrompter prompter;
  ShellFixture f;
  QVERIFY(f.start(engine) && f.loginAs(kAdmin));
  shell::frmMain::Instance()->resize(1280, 800);
  // Put into use in 2010 and lent since 2020; the column under test as typed.
  QVERIFY(ShellFixture::exec(
      QStringLiteral("Insert Into EquipMent (ID, Code, Name, Amount, AmountDJ, AuthStatus, BeginDate, UseYears, UseState, "
                     "DayRent, GroupID) Values (951, 'A951', '按摩椅', 3, 3, '未提交/未通过', '2010-01-01 00:00:00', 50, "
                     "'完好', 0, 0)")));
  QVERIFY(ShellFixture::exec(QStringLiteral("Insert Into Equip_IO (ID, ObjID, ZCIOType, JCDate, SumRent) "
                                            "Values (961, 951, '借出', '2020-01-01 00:00:00', 0)")));
  if (typedInEditor) {
    // 数量 typed into the registration opened from its list, then 确定.
    doclist::frmDocument* list = OpenFromPage(QStringLiteral("5301K"), 5301);
    QVERIFY2(list, qPrintable(prompter.lastMessage()));
    modroad::EditorAnswers editors;
    editors.then([&](dlgInputEx& e) {
      QVERIFY(modroad::TypeField(e, "Amount", typed));
      QVERIFY(modroad::PressOK(e));
    });
    QVERIFY(modroad::DoubleClickRecord(*list, QStringLiteral("A951")));
    QVERIFY(editors.allUsed());
    QCOMPARE(core::Decimal::FromVariant(ShellFixture::scalar("Select Amount From EquipMent Where ID = 951")),
             core::Decimal::LeadingNumber(typed));
    CloseWindows();
  } else {
    QVERIFY(ShellFixture::exec(QStringLiteral("Update EquipMent Set %1 = ? Where ID = 951").arg(column),
                               {QVariant::fromValue(core::Decimal::LeadingNumber(typed))}));
  }
  prompter.clear();
  if (command == QLatin1String("1468")) {
    // Offered on the lists of the leasing edition only: the list runs it.
    doclist::ListModuleCall call{app::CurrentSession().get(), QStringLiteral("EquipMent"), 5101, 951};
    QVERIFY(doclist::RunListCommandHook(1468, call));
  } else {
    doclist::frmDocument* list = command == QStringLiteral("自动报废")
                                     ? modroad::ListOnRecord(QStringLiteral("1714K"), false, 5, QStringLiteral("A951"))
                                     : OpenFromPage(QStringLiteral("5301K"), 5301);
    QVERIFY2(list, qPrintable(prompter.lastMessage()));
    QVERIFY(modroad::ClickRecord(*list, QStringLiteral("A951")));
    QVERIFY(modroad::ClickRecordMenu(*list, command));
  }
  QCOMPARE(prompter.lastMessage(), message);
  QCOMPARE(ShellFixture::scalar(made).toInt(), count);
  CloseWindows();
  const testsupport::BooksReport books = testsupport::CheckBooks(*core::gDbAdo);
  QVERIFY2(books.read && books.breaks.empty(), qPrintable(books.text()));
}

TV_TEST_MAIN(TestAssetFlows)
#include "tst_assetflows.moc"
