// The record writer on the roads of the list window, as a clerk works them:
// 批量修改 and the merge of an import leave alone a record its lock keeps
// (approved, submitted) and never offer a column its own command keeps (a
// card's state, an approval's state); a row a property tab copies to other
// records starts its own audit and takes its kind's rules; the record form
// of a tab, and the record editor, saved over a change another desk made
// since they read the record write nothing and show the record as stored.

#include <QApplication>
#include <QComboBox>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QToolBar>
#include <QtTest>

#include "bills/CodeCarry.h"
#include "core/DbGlobals.h"
#include "core/db/DbTool.h"
#include "doclist/ListConfig.h"
#include "doclist/ui/frmDocument.h"
#include "doclist/ui/helpers/ListWindowUi.h"
#include "fields/ui/ControlItem.h"
#include "fields/ui/ControlItems.h"
#include "finder/ui/dlgInput.h"
#include "grid/ui/FlexGrid.h"
#include "modules/ui/helpers/ModuleRoad.h"
#include "params/Permissions.h"
#include "params/mdlSoftParm.h"
#include "platform/PromptService.h"
#include "recordeditor/RecordWriter.h"
#include "recordeditor/ui/dlgInputEx.h"
#include "shell/ui/frmMain.h"
#include "shell/ui/helpers/ShellFixture.h"
#include "support/BooksCheck.h"
#include "support/ScriptedPrompter.h"
#include "support/TestDatabases.h"
#include "support/TestRegistry.h"
#include "support/ui/DialogDriver.h"
#include "support/ui/GridTyping.h"
#include "transfer/CsvText.h"
#include "transfer/ui/dlgImpData.h"

using shelltest::ShellFixture;

namespace {

const QString kWriterClerk = QStringLiteral("张三");

QString WriterText(const QString& sql, const QVariantList& params = {}) { return ShellFixture::scalar(sql, params).toString(); }

// Admin, and the clerk 张三 with Admin's rights but for the audit right
// (operation 5) of the functions `denied` names once he works.
bool ProgramWithWriterClerk(ShellFixture& f, int engine) {
  if (!f.start(engine) || !f.loginAs(QStringLiteral("Admin"))) return false;
  shell::frmMain::Instance()->resize(1280, 800);
  return ShellFixture::exec(
             QStringLiteral("Insert Into Sys_Permission (UserID, RoleID, PermString, IsRpt, PermID) "
                            "Select 41, RoleID, PermString, IsRpt, PermID From Sys_Permission Where UserID = 2")) &&
         ShellFixture::addUser(41, kWriterClerk, QStringLiteral("1"));
}

// The logged-in clerk without operation 5 (审核) of function `msgID`.
bool ClerkWithoutAuditRight(int msgID) {
  const QVariant role = ShellFixture::scalar(QStringLiteral("Select ID From Sys_Roles Where Code=?"), {QString::number(msgID)});
  if (role.isNull()) return false;
  ShellFixture::exec(QStringLiteral("Delete From Sys_Permission Where UserID=? And RoleID=?"), {params::gPermUserID, role});
  if (!ShellFixture::exec(QStringLiteral("Insert Into Sys_Permission (UserID, RoleID, PermString) Values (?, ?, ?)"),
                          {params::gPermUserID, role, QStringLiteral("AAAAXAAAAAAAAAA")}))
    return false;
  params::mdlSystem::InitUserPermAll();
  return params::mdlSystem::IsOperDenied(msgID, 5) && !params::mdlSystem::IsOperDenied(msgID, 6);
}

// 工具 › 物资管理 › 资产登记入库: the registrations list.
doclist::frmDocument* OpenAssetRegistrations() {
  QWidget* page = modroad::OpenPage(1826, QStringLiteral("物资管理"));
  if (!page || !modroad::ClickIcon(page, QStringLiteral("5301K"))) return nullptr;
  return modroad::ListOf(5301);
}

// 会员管理 from the main window.
doclist::frmDocument* OpenMemberManagement() {
  shell::frmMain::Instance()->Execute(1189, QStringLiteral("会员管理"));
  return modroad::ListOf(3);
}

// 技师设置 from the main window: the technicians' list.
doclist::frmDocument* OpenTechnicians() {
  shell::frmMain::Instance()->Execute(1198, QStringLiteral("技师设置"));
  doclist::frmDocument* found = nullptr;
  for (QWidget* w : QApplication::allWidgets())
    if (auto* l = qobject_cast<doclist::frmDocument*>(w);
        l && l->isVisible() && l->GetTableName().compare(QLatin1String("YL_JS"), Qt::CaseInsensitive) == 0)
      found = l;
  return found;
}

bool WriterAsset(qint64 id, const QString& code, const QString& state, const QString& result) {
  return ShellFixture::exec(
      QStringLiteral("Insert Into EquipMent (ID, Code, Name, Amount, AmountDJ, AuthStatus, AuthResult, BillMan, GroupID) "
                     "Values (?, ?, '按摩椅', 3, 3, ?, ?, ?, 0)"),
      {id, code, state, result, kWriterClerk});
}

// Types text into a box as the input method hands it over.
void CommitTyped(QLineEdit* box, const QString& text) {
  box->setFocus();
  box->clear();
  QInputMethodEvent typed;
  typed.setCommitString(text);
  QCoreApplication::sendEvent(box, &typed);
}

// 批量修改 of the record with that code: the prompt's field chosen (when it
// is offered; `offered` receives its keys) and the value typed, then OK.
bool BatchEditRow(doclist::frmDocument& list, const QString& code, const QString& field, const QString& value,
               QStringList& offered) {
  if (!modroad::ClickRecord(list, code)) return false;
  offered.clear();
  testsupport::DialogScript script;
  script.on(QStringLiteral("dlgInput"), [&](QDialog& d) {
    auto& in = static_cast<finder::dlgInput&>(d);
    for (int i = 0; i < in.cmbField()->count(); ++i) offered << in.cmbField()->itemText(i).section(QLatin1Char('|'), 0, 0);
    const int at = offered.indexOf(field);
    if (at < 0) {
      testsupport::Click(d, "cmdCancel");
      return;
    }
    in.cmbField()->setCurrentIndex(at);
    in.cmbField_Click();
    CommitTyped(in.cmbEdit()->lineEdit(), value);
    testsupport::Click(d, "cmdOK");
  });
  return modroad::ClickRecordMenu(list, QStringLiteral("批量修改"));
}

void WriterBooksHold() {
  const testsupport::BooksReport books = testsupport::CheckBooks(*core::gDbAdo);
  QVERIFY2(books.read && books.breaks.empty(), qPrintable(books.text()));
}

}  // namespace

class TestRecordWriter : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void batchEditKeepsLockedRecordsAndGuardedColumns_data();
  void batchEditKeepsLockedRecordsAndGuardedColumns();
  void importMergeKeepsLockedRecords_data();
  void importMergeKeepsLockedRecords();
  void droppedOnAGroupLockedRecordStays_data() { testsupport::AddEngineRows(); }
  void droppedOnAGroupLockedRecordStays();
  void copiedPlanRowLeftItsAuditAndItsContractsReceipts_data() { testsupport::AddEngineRows(); }
  void copiedPlanRowLeftItsAuditAndItsContractsReceipts();
  void tabDeleteKeepsAnAuditedRow_data() { testsupport::AddEngineRows(); }
  void tabDeleteKeepsAnAuditedRow();
  void recordSavedOverAnotherDesksCardChange_data();
  void recordSavedOverAnotherDesksCardChange();
};

// 批量修改 by a clerk without the audit right set an approved asset's 数量
// from 3 to 99 and offered the submitted one's 审批状态; on 会员管理 it
// offered the card's 状态, which 取消挂失 guards with the card's password; on
// 技师设置 it offered the technician's 状态, which his services at the desk
// set (a serving technician was made idle and taken twice).
void TestRecordWriter::batchEditKeepsLockedRecordsAndGuardedColumns_data() {
  QTest::addColumn<int>("engine");
  QTest::addColumn<QString>("list");
  QTest::addColumn<QString>("code");
  QTest::addColumn<QString>("field");
  QTest::addColumn<QString>("value");
  QTest::addColumn<QString>("stored");   // the column's text after the command
  QTest::addColumn<QString>("refusal");  // part of the message; empty: none, or not offered
  QTest::addColumn<bool>("offered");
  const struct {
    const char* name;
    const char* list;
    const char* code;
    const char* field;
    const char* value;
    const char* stored;
    const char* refusal;
    bool offered;
  } cases[] = {
      {"approved asset's 数量", "assets", "R1", "Amount", "99", "3", "已提交审核，不能修改或删除", true},
      {"submitted asset's 数量", "assets", "R2", "Amount", "99", "3", "已提交审核，不能修改或删除", true},
      {"free asset's 数量", "assets", "R3", "Amount", "99", "99", "", true},
      {"submitted asset's 审批状态", "assets", "R2", "AuthStatus", "办理审结", "等待办理", "", false},
      {"lost card's 状态", "members", "M1", "UseFlag", "可用", "不可用", "", false},
      {"technician's 状态", "technicians", "T1", "JSState", "忙", "闲", "", false},
  };
  for (int engine : {0, 1})
    for (const auto& c : cases)
      QTest::newRow(qPrintable(QString::fromUtf8(c.name) + (engine ? "/pg" : "/sqlite")))
          << engine << c.list << c.code << c.field << QString::fromUtf8(c.value) << QString::fromUtf8(c.stored)
          << QString::fromUtf8(c.refusal) << c.offered;
}

void TestRecordWriter::batchEditKeepsLockedRecordsAndGuardedColumns() {
  QFETCH(int, engine);
  QFETCH(QString, list);
  QFETCH(QString, code);
  QFETCH(QString, field);
  QFETCH(QString, value);
  QFETCH(QString, stored);
  QFETCH(QString, refusal);
  QFETCH(bool, offered);
  if (engine == 1) TV_REQUIRE_PG();
  testsupport::ScriptedPrompter prompter;
  ShellFixture f;
  QVERIFY(ProgramWithWriterClerk(f, engine));
  QVERIFY(WriterAsset(901, QStringLiteral("R1"), QStringLiteral("办理审结"), QStringLiteral("通过")));
  QVERIFY(WriterAsset(902, QStringLiteral("R2"), QStringLiteral("等待办理"), QStringLiteral("提交")));
  QVERIFY(WriterAsset(903, QStringLiteral("R3"), QStringLiteral("未提交/未通过"), QString()));
  QVERIFY(ShellFixture::exec(QStringLiteral("Insert Into Member (ID, Code, Name, UseFlag, GroupID) "
                                            "Values (1, 'M1', '王五', '不可用', 0)")));
  QVERIFY(ShellFixture::exec(QStringLiteral("Insert Into YL_JS (ID, Code, Name, JSState) Values (901, 'T1', '赵敏', '闲')")));
  QVERIFY(ShellFixture::switchUser(kWriterClerk, QStringLiteral("1")));
  doclist::frmDocument* w = list == QLatin1String("assets")        ? OpenAssetRegistrations()
                            : list == QLatin1String("technicians") ? OpenTechnicians()
                                                                   : OpenMemberManagement();
  QVERIFY2(w, qPrintable(prompter.lastMessage()));
  QVERIFY(ClerkWithoutAuditRight(doclist::ListRight(w->Config())));
  const QString table = w->GetTableName();
  prompter.clear();
  QStringList fields;
  QVERIFY(BatchEditRow(*w, code, field, value, fields));
  QVERIFY2(!fields.isEmpty(), qPrintable(prompter.lastMessage()));
  QCOMPARE(fields.contains(field), offered);
  const QString now = WriterText(QStringLiteral("Select %1 From %2 Where Code=?").arg(field, table), {code});
  QCOMPARE(now.toDouble() != 0.0 ? QString::number(now.toDouble()) : now, stored);
  if (refusal.isEmpty()) {
    QVERIFY2(prompter.messageTexts().isEmpty(), qPrintable(prompter.messageTexts().join('|')));
  } else {
    QVERIFY2(prompter.lastMessage().startsWith(QStringLiteral("批量修改失败：\n[") + code + QLatin1Char(']')),
             qPrintable(prompter.lastMessage()));
    QVERIFY2(prompter.lastMessage().contains(refusal), qPrintable(prompter.lastMessage()));
  }
  // The list shows what is stored.
  grid::FlexGrid* g = w->GetActiveGrid();
  const int col = g->ColIndex(field);
  if (col > 0) {
    const QString shown = g->TextMatrix(g->Row(), col);
    QCOMPARE(shown.toDouble() != 0.0 ? QString::number(shown.toDouble()) : shown, stored);
  }
  WriterBooksHold();
}

// 高级 › 导入 with 合并 ticked changed an approved asset's 数量 as a batch
// edit did: a merge goes through the same writer, all rows or none. A new
// asset imported with 审批状态 办理审结 came in approved, past its flow.
void TestRecordWriter::importMergeKeepsLockedRecords_data() {
  QTest::addColumn<int>("engine");
  QTest::addColumn<QString>("code");
  QTest::addColumn<QString>("column");  // the second column of the sheet (the first: 编码)
  QTest::addColumn<QString>("value");
  QTest::addColumn<bool>("merge");
  QTest::addColumn<QString>("stored");  // the column after the import
  QTest::addColumn<QString>("message");
  for (int engine : {0, 1}) {
    const char* e = engine ? "/pg" : "/sqlite";
    QTest::newRow(qPrintable(QStringLiteral("merge approved") + e))
        << engine << "R1" << "Amount" << "99" << true << "3" << QStringLiteral("导入失败，没有导入任何记录：第1行：[R1]");
    QTest::newRow(qPrintable(QStringLiteral("merge free") + e))
        << engine << "R3" << "Amount" << "99" << true << "99" << QStringLiteral("已成功导入1记录");
    QTest::newRow(qPrintable(QStringLiteral("new approved") + e))
        << engine << "R9" << "AuthStatus" << QStringLiteral("办理审结") << false << "" << QStringLiteral("已成功导入1记录");
  }
}

void TestRecordWriter::importMergeKeepsLockedRecords() {
  QFETCH(int, engine);
  QFETCH(QString, code);
  QFETCH(QString, column);
  QFETCH(QString, value);
  QFETCH(bool, merge);
  QFETCH(QString, stored);
  QFETCH(QString, message);
  if (engine == 1) TV_REQUIRE_PG();
  QTemporaryDir dir;
  testsupport::ScriptedPrompter prompter;
  ShellFixture f;
  QVERIFY(ProgramWithWriterClerk(f, engine));
  QVERIFY(WriterAsset(901, QStringLiteral("R1"), QStringLiteral("办理审结"), QStringLiteral("通过")));
  QVERIFY(WriterAsset(903, QStringLiteral("R3"), QStringLiteral("未提交/未通过"), QString()));
  QVERIFY(ShellFixture::switchUser(kWriterClerk, QStringLiteral("1")));
  doclist::frmDocument* w = OpenAssetRegistrations();
  QVERIFY(w);
  QVERIFY(ClerkWithoutAuditRight(doclist::ListRight(w->Config())));
  shell::frmMain::Instance()->Execute(1076, QStringLiteral("导入数据"));
  transfer::ui::dlgImpData* d = nullptr;
  for (QWidget* top : QApplication::topLevelWidgets())
    if (auto* shown = qobject_cast<transfer::ui::dlgImpData*>(top); shown && shown->isVisible()) d = shown;
  QVERIFY2(d, qPrintable(prompter.lastMessage()));
  const auto caption = [d](const QString& key) {
    const auto item = d->Fields().Item(key);
    return item ? item->name : QString();
  };
  // The sheet's headings as the list names its columns (审批状态 for AuthStatus).
  transfer::Sheet sheet;
  const grid::FlexGrid* g = w->GetActiveGrid();
  sheet.rows.push_back({caption(QStringLiteral("Code")), g->TextMatrix(0, g->ColIndex(column))});
  sheet.rows.push_back({code, value});
  const QString path = dir.filePath(QStringLiteral("assets.csv"));
  QVERIFY(transfer::WriteCsv(sheet, path));
  QVERIFY(d->OpenSource(path));
  if (d->chkImpCol()->isChecked() != merge)
    QTest::mouseClick(d->chkImpCol(), Qt::LeftButton, {}, QPoint(8, d->chkImpCol()->height() / 2));
  QCOMPARE(d->chkImpCol()->isChecked(), merge);
  QToolBar* top = d->findChild<QToolBar*>(QStringLiteral("tbrTop"));
  QVERIFY(top);
  prompter.clear();
  QTest::mouseClick(top->widgetForAction(top->findChild<QAction*>(QStringLiteral("Import"))), Qt::LeftButton);
  QVERIFY2(prompter.lastMessage().startsWith(message), qPrintable(prompter.lastMessage()));
  const QString now = WriterText(QStringLiteral("Select %1 From EquipMent Where Code=?").arg(column), {code});
  QCOMPARE(now.toDouble() != 0.0 ? QString::number(now.toDouble()) : now, stored);
  d->close();
  WriterBooksHold();
}

// An approved asset dropped by the clerk on another group of the tree moved
// there, while the editor refuses him any change of it.
void TestRecordWriter::droppedOnAGroupLockedRecordStays() {
  QFETCH(int, engine);
  if (engine == 1) TV_REQUIRE_PG();
  testsupport::ScriptedPrompter prompter;
  ShellFixture f;
  QVERIFY(ProgramWithWriterClerk(f, engine));
  for (const QVariantList& g : QList<QVariantList>{{1, "01", "一号库"}, {2, "02", "二号库"}})
    QVERIFY(ShellFixture::exec(
        QStringLiteral("Insert Into Equip_Group (ID, ParentID, Code, Name, OrderNo) Values (?, 0, ?, ?, ?)"), {g[0], g[1], g[2], g[0]}));
  QVERIFY(WriterAsset(901, QStringLiteral("R1"), QStringLiteral("办理审结"), QStringLiteral("通过")));
  QVERIFY(WriterAsset(903, QStringLiteral("R3"), QStringLiteral("未提交/未通过"), QString()));
  QVERIFY(ShellFixture::exec(QStringLiteral("Update EquipMent Set GroupID=1")));
  QVERIFY(ShellFixture::switchUser(kWriterClerk, QStringLiteral("1")));
  doclist::frmDocument* w = OpenAssetRegistrations();
  QVERIFY(w);
  QVERIFY(ClerkWithoutAuditRight(doclist::ListRight(w->Config())));
  prompter.clear();
  QVERIFY(!w->DropOnGroup({901, 903}, 2));
  QVERIFY2(prompter.lastMessage().startsWith(QStringLiteral("[R1]")), qPrintable(prompter.lastMessage()));
  QVERIFY2(prompter.lastMessage().contains(QStringLiteral("已提交审核，不能修改或删除")), qPrintable(prompter.lastMessage()));
  QCOMPARE(ShellFixture::scalar("Select Count(*) From EquipMent Where GroupID=2").toInt(), 0);
  prompter.clear();
  QVERIFY2(w->DropOnGroup({903}, 2), qPrintable(prompter.lastMessage()));
  QCOMPARE(ShellFixture::scalar("Select GroupID From EquipMent Where ID=903").toInt(), 2);
  QCOMPARE(ShellFixture::scalar("Select GroupID From EquipMent Where ID=901").toInt(), 1);
  WriterBooksHold();
}

// A contract's plan row copied to other contracts (拷贝属性到选定主表内容)
// kept its audit mark and auditor, and its receipts on the first contract:
// the other contract showed 600 received of it that it never had.
void TestRecordWriter::copiedPlanRowLeftItsAuditAndItsContractsReceipts() {
  QFETCH(int, engine);
  if (engine == 1) TV_REQUIRE_PG();
  testsupport::ScriptedPrompter prompter;
  ShellFixture f;
  QVERIFY(ProgramWithWriterClerk(f, engine));
  for (const QVariantList& c : QList<QVariantList>{{9501, "HT01", "办公楼合同"}, {9502, "HT02", "宿舍楼合同"}})
    QVERIFY(ShellFixture::exec(QStringLiteral("Insert Into HTB (ID, Code, Name, TotalPrice) Values (?, ?, ?, 100000)"), c));
  QVERIFY(ShellFixture::exec(
      QStringLiteral("Insert Into HT_SFJH (ID, ObjID, SFKName, YSMoney, YiShouMoney, WSFMoney, CheckFlag, AuthMan, AuthDate) "
                     "Values (9601, 9501, '首付款', 1000, 600, 400, 1, 'Admin', '2024-03-01 00:00:00')")));
  QVERIFY(ShellFixture::exec(QStringLiteral("Insert Into HT_SFB (ID, ObjID, SFKName, SSMoney) Values (9701, 9501, '首付款', 600)")));
  QWidget* page = modroad::OpenPage(1826, QStringLiteral("物资管理"));
  QVERIFY(page && modroad::ClickIcon(page, QStringLiteral("1212K")));
  QWidget* contracts = modroad::ShownPage(QStringLiteral("合同管理"));
  QVERIFY(contracts && modroad::ClickIcon(contracts, QStringLiteral("1491K")));
  doclist::frmDocument* w = modroad::ListOf(82);
  QVERIFY2(w, qPrintable(prompter.lastMessage()));
  // HT02 chosen, then HT01 with Shift+↑: both chosen, HT01 the current one.
  QVERIFY(modroad::ClickRecord(*w, QStringLiteral("HT02")));
  grid::FlexGrid* g = w->GetActiveGrid();
  testsupport::PressGridKey(*g, Qt::Key_Up, Qt::ShiftModifier);
  QCOMPARE(g->TextMatrix(g->Row(), g->ColIndex(QStringLiteral("Code"))), QStringLiteral("HT01"));
  QCOMPARE(g->SelectedRows(), 2);
  // HT01's plan row chosen on its tab.
  QVERIFY(modroad::ClickTab(*w, QStringLiteral("收付款计划")));
  grid::FlexGrid* plans = w->PropGrid();
  const int plan = testsupport::RowWithText(*plans, QStringLiteral("SFKName"), QStringLiteral("首付款"));
  QVERIFY(plan >= plans->FixedRows());
  QVERIFY(testsupport::ClickCell(*plans, plan, plans->ColIndex(QStringLiteral("SFKName"))));
  QCOMPARE(g->SelectedRows(), 2);
  prompter.clear();
  w->WinCmdMsg(14, QString(), QString());
  QCOMPARE(prompter.lastMessage(), QStringLiteral("拷贝成功!"));
  const auto copy = [](const char* column) {
    return WriterText(QStringLiteral("Select %1 From HT_SFJH Where ObjID=9502").arg(QLatin1String(column)));
  };
  QCOMPARE(ShellFixture::scalar("Select Count(*) From HT_SFJH Where ObjID=9502").toInt(), 1);
  QCOMPARE(copy("SFKName"), QStringLiteral("首付款"));
  QCOMPARE(copy("CheckFlag").toInt(), 0);
  QCOMPARE(copy("AuthMan"), QString());
  QCOMPARE(copy("AuthDate"), QString());
  // The contract's plan rule: nothing received on HT02 yet.
  QCOMPARE(copy("YiShouMoney").toDouble(), 0.0);
  QCOMPARE(copy("WSFMoney").toDouble(), 1000.0);
  // The source stays as it was.
  QCOMPARE(WriterText("Select AuthMan From HT_SFJH Where ID=9601"), QStringLiteral("Admin"));
  QCOMPARE(ShellFixture::scalar("Select WSFMoney From HT_SFJH Where ID=9601").toDouble(), 400.0);
  WriterBooksHold();
}

// A tab's 删除 took an audited row of a kind on the check list, which the
// editor refuses to change: the row's lock is the record writer's on
// every road.
void TestRecordWriter::tabDeleteKeepsAnAuditedRow() {
  QFETCH(int, engine);
  if (engine == 1) TV_REQUIRE_PG();
  testsupport::ScriptedPrompter prompter;
  ShellFixture f;
  QVERIFY(f.start(engine) && f.loginAs(QStringLiteral("Admin")));
  // The set audits its plan rows (系统参数 › 审核单据).
  const QString checkList = params::gCheckList;
  params::gCheckList = QStringLiteral("4006,");
  const auto restore = qScopeGuard([checkList] { params::gCheckList = checkList; });
  QVERIFY(ShellFixture::exec(QStringLiteral("Insert Into HTB (ID, Code, Name, TotalPrice) Values (9501, 'HT01', '办公楼合同', 100000)")));
  for (const QVariantList& p : QList<QVariantList>{{9601, "首付款", 1000, 1}, {9602, "进度款", 2000, 0}})
    QVERIFY(ShellFixture::exec(
        QStringLiteral("Insert Into HT_SFJH (ID, ObjID, SFKName, YSMoney, CheckFlag) Values (?, 9501, ?, ?, ?)"), p));
  QWidget* page = modroad::OpenPage(1826, QStringLiteral("物资管理"));
  QVERIFY(page && modroad::ClickIcon(page, QStringLiteral("1212K")));
  QWidget* contracts = modroad::ShownPage(QStringLiteral("合同管理"));
  QVERIFY(contracts && modroad::ClickIcon(contracts, QStringLiteral("1491K")));
  doclist::frmDocument* w = modroad::ListOf(82);
  QVERIFY2(w, qPrintable(prompter.lastMessage()));
  QVERIFY(modroad::ClickRecord(*w, QStringLiteral("HT01")));
  QVERIFY(modroad::ClickTab(*w, QStringLiteral("收付款计划")));
  grid::FlexGrid* plans = w->PropGrid();
  const auto remove = [&](const QString& name) {
    const int row = testsupport::RowWithText(*plans, QStringLiteral("SFKName"), name);
    QVERIFY(row >= plans->FixedRows());
    QVERIFY(testsupport::ClickCell(*plans, row, plans->ColIndex(QStringLiteral("SFKName"))));
    prompter.clear();
    prompter.answerMessage(platform::Yes);
    QVERIFY(modroad::ClickPropButton(*w, QStringLiteral("Delete")));
  };
  remove(QStringLiteral("首付款"));
  QCOMPARE(prompter.lastMessage(), QStringLiteral("单据记录已审核，不能再修改！"));
  QCOMPARE(ShellFixture::scalar("Select Count(*) From HT_SFJH Where ID=9601").toInt(), 1);
  remove(QStringLiteral("进度款"));
  QCOMPARE(ShellFixture::scalar("Select Count(*) From HT_SFJH Where ID=9602").toInt(), 0);
  WriterBooksHold();
}

// Desk A has a member's 会员资料 open (the list's tab form, or the record
// editor) and saves only a new 电话; desk B changed his card M1 → M5 and
// took a card payment of 50 on M5 meanwhile: A's save wrote M1 back, B's
// change undone, and his balance was recomputed without the payment.
void TestRecordWriter::recordSavedOverAnotherDesksCardChange_data() {
  QTest::addColumn<int>("engine");
  QTest::addColumn<bool>("editor");
  for (int engine : {0, 1}) {
    QTest::newRow(engine ? "tab form/pg" : "tab form/sqlite") << engine << false;
    QTest::newRow(engine ? "editor/pg" : "editor/sqlite") << engine << true;
  }
}

void TestRecordWriter::recordSavedOverAnotherDesksCardChange() {
  QFETCH(int, engine);
  QFETCH(bool, editor);
  if (engine == 1) TV_REQUIRE_PG();
  testsupport::ScriptedPrompter prompter;
  ShellFixture f;
  QVERIFY(f.start(engine) && f.loginAs(QStringLiteral("Admin")));
  QVERIFY(ShellFixture::exec(QStringLiteral("Insert Into Member (ID, Code, Name, UseFlag, MemCardType, GroupID, TotalJE) "
                                            "Values (1, 'M1', '王五', '可用', '普通卡', 0, 500)")));
  QVERIFY(ShellFixture::exec(QStringLiteral("Insert Into Mem_Pay (ID, ObjID, BillCode, JFValue, SKMode) "
                                            "Values (1, 1, 'CZ1', 500, '现金')")));
  // 会员查询 and its tab for the form, 会员管理 for the editor.
  doclist::frmDocument* w = nullptr;
  if (!editor) {
    shell::frmMain::Instance()->Execute(1161, QString());
    w = modroad::ListOf(4018);
    QVERIFY(w && modroad::ClickRecord(*w, QStringLiteral("M1")));
    QVERIFY(modroad::ClickTab(*w, QStringLiteral("会员资料")));
  } else {
    w = OpenMemberManagement();
  }
  QVERIFY2(w, qPrintable(prompter.lastMessage()));
  // Desk B: the card changed through the program's carry, then 50 paid by it.
  const auto otherDesk = [] {
    const bills::CodeCarryResult carried =
        bills::ChangeCodes(*core::gDbAdo, bills::CodeOwner::Member, {{1, QStringLiteral("M1"), QStringLiteral("M5"), {}, {}}});
    QVERIFY2(carried.ok, qPrintable(carried.reason));
    QVERIFY(doclisttest::DeskSettlement(1, QStringLiteral("JS1"), QStringLiteral("KD1"), QStringLiteral("M5"), 50,
                                        QStringLiteral("储值卡扣除"), QDateTime(QDate(2026, 12, 14), QTime(10, 0))));
  };
  const QString phone = QStringLiteral("13900000000");
  if (!editor) {
    otherDesk();
    QVERIFY(modroad::TypeFormField(*w, QStringLiteral("Phone"), phone));
    prompter.clear();
    QVERIFY(modroad::ClickPropButton(*w, QStringLiteral("Edit")));
    QCOMPARE(prompter.lastMessage(), recordeditor::OvertakenMessage());
    QCOMPARE(w->RecordForm()->GetItem(QStringLiteral("Code"))->Text(), QStringLiteral("M5"));
  } else {
    modroad::EditorAnswers answers;
    answers.then([&](recordeditor::ui::dlgInputEx& e) {
      QVERIFY(modroad::TypeField(e, QStringLiteral("Phone"), phone));
      otherDesk();
      prompter.clear();
      QVERIFY(modroad::PressOK(e));
      QCOMPARE(prompter.lastMessage(), recordeditor::OvertakenMessage());
      QVERIFY(e.isVisible());
      // The editor reads the record again: the new card, no phone.
      QCOMPARE(modroad::FieldText(e, QStringLiteral("Code")), QStringLiteral("M5"));
      QCOMPARE(modroad::FieldText(e, QStringLiteral("Phone")), QString());
      e.reject();
    });
    QVERIFY(modroad::DoubleClickRecord(*w, QStringLiteral("M1")));
    QVERIFY(answers.allUsed());
  }
  QCOMPARE(WriterText("Select Code From Member Where ID=1"), QStringLiteral("M5"));
  QCOMPARE(WriterText("Select Phone From Member Where ID=1"), QString());
  QCOMPARE(ShellFixture::scalar("Select TotalJE From Member Where ID=1").toDouble(), 450.0);
  WriterBooksHold();
  // Typed again over what is stored now, the phone is saved.
  if (!editor) {
    QVERIFY(modroad::TypeFormField(*w, QStringLiteral("Phone"), phone));
    prompter.clear();
    QVERIFY(modroad::ClickPropButton(*w, QStringLiteral("Edit")));
    QVERIFY2(prompter.messageTexts().isEmpty(), qPrintable(prompter.messageTexts().join('|')));
  } else {
    modroad::EditorAnswers answers;
    answers.then([&](recordeditor::ui::dlgInputEx& e) {
      QVERIFY(modroad::TypeField(e, QStringLiteral("Phone"), phone));
      prompter.clear();
      QVERIFY(modroad::PressOK(e));
      QVERIFY2(!e.isVisible(), qPrintable(prompter.lastMessage()));
    });
    QVERIFY(modroad::DoubleClickRecord(*w, QStringLiteral("M5")));
    QVERIFY(answers.allUsed());
  }
  QCOMPARE(WriterText("Select Phone From Member Where ID=1"), phone);
  QCOMPARE(WriterText("Select Code From Member Where ID=1"), QStringLiteral("M5"));
  QCOMPARE(ShellFixture::scalar("Select TotalJE From Member Where ID=1").toDouble(), 450.0);
  WriterBooksHold();
}

TV_TEST_MAIN(TestRecordWriter)
#include "tst_recordwriter.moc"
