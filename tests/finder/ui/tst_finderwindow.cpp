// The order finder through the main window's command routing: the receivables
// list finds a bill stamped at midnight of the start day, computes the
// unpaid amounts, turns marked amounts into receipts and reloads; the plain
// finder remembers its type and closes no other window.

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

#include "billwindow/ui/dlgOrder.h"
#include "catalogue/ui/frmGoods.h"
#include "core/ui/ModalDialog.h"
#include "recordeditor/ui/dlgInputEx.h"
#include "doclist/ListMenus.h"
#include "doclist/ui/dlgCustomer.h"
#include "doclist/ui/frmDocument.h"
#include "bills/clsOrder.h"
#include "core/DbGlobals.h"
#include "core/Decimal.h"
#include "core/Globals.h"
#include "reports/ui/frmPreview.h"
#include "core/mdlReg.h"
#include "core/mdlSystemSysDb.h"
#include "fields/ui/ControlItem.h"
#include "fields/ui/ControlItems.h"
#include "dictionaries/ui/dlgTypeSet.h"
#include "finder/FinderPages.h"
#include "finder/ui/dlgFindOrder.h"
#include "grid/ui/FlexGrid.h"
#include "grid/ui/GridExportHook.h"
#include "shell/ui/frmMain.h"
#include "shell/mdlNav.h"
#include "shell/ui/helpers/ShellFixture.h"
#include "support/FakeClock.h"
#include "support/FakeShell.h"
#include "support/ScriptedPrompter.h"
#include "support/TestRegistry.h"
#include "support/TestDatabases.h"
#include "support/ui/DialogDriver.h"
#include "support/ui/GridTyping.h"

namespace {

// The real bill windows open now, newest last.
QList<billwindow::ui::dlgOrder*> BillWindows() {
  QList<billwindow::ui::dlgOrder*> found;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* b = qobject_cast<billwindow::ui::dlgOrder*>(w); b && b->isVisible()) found << b;
  return found;
}

void CloseBillWindows() {
  for (billwindow::ui::dlgOrder* b : BillWindows()) b->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The template windows open now.
QList<reports::ui::frmPreview*> Previews() {
  QList<reports::ui::frmPreview*> found;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* p = qobject_cast<reports::ui::frmPreview*>(w); p && p->isVisible()) found << p;
  return found;
}

bool WriteTemplate(const QString& path, const QByteArray& text) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile f(path);
  return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write("tvbath-report 1\n" + text) > 0;
}

finder::dlgFindOrder* OpenFinder() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* f = qobject_cast<finder::dlgFindOrder*>(w); f && f->isVisible()) return f;
  return nullptr;
}

// The plain finder through the main window's command, on the sales
// deliveries of March 2024.
finder::dlgFindOrder* OpenSalesFinder() {
  shell::mdlNav::WinCmdMsg(1606, QString(), QString());
  finder::dlgFindOrder* w = OpenFinder();
  if (!w) return nullptr;
  auto* types = w->findChild<QComboBox*>("cmbType");
  const int sales = types ? types->findData(41) : -1;
  if (sales < 0) return nullptr;
  types->setCurrentIndex(sales);
  Q_EMIT types->activated(sales);
  w->SetPeriod(QDate(2024, 3, 1), QDate(2024, 3, 31));
  return w;
}

QString CellOf(finder::dlgFindOrder& f, int row, const QString& key) {
  const int c = f.List().ColIndex(key);
  return c < 0 ? QStringLiteral("<no column %1>").arg(key) : f.List().TextMatrix(row, c);
}

// The "..." button of a filter panel field.
QPushButton* PanelButton(finder::dlgFindOrder& f, const QString& field) {
  if (!f.FilterControls()) return nullptr;
  for (const auto& item : *f.FilterControls())
    if (item->cmdButton && item->FieldName.compare(field, Qt::CaseInsensitive) == 0) return item->cmdButton;
  return nullptr;
}

bool Delivery(int id, const QString& code, const QString& customer, const QString& customerCode, int total,
              const QDateTime& at) {
  // The customer a delivery names is on file (a test may have filed him first).
  using shelltest::ShellFixture;
  if (ShellFixture::scalar(QStringLiteral("Select Count(*) From Pub_Customer Where Code=?"), {customerCode}).toInt() == 0 &&
      !ShellFixture::exec(QStringLiteral("Insert Into Pub_Customer (ID, Code, Name) Values (?, ?, ?)"),
                          {ShellFixture::scalar(QStringLiteral("Select Coalesce(Max(ID), 0) + 1 From Pub_Customer")).toInt(),
                           customerCode, customer}))
    return false;
  return shelltest::ShellFixture::exec(
      QStringLiteral("Insert Into JXC_IOCK (ID, Code, OrderType, InOutType, Customer, CustomerCode, TotalPrice, "
                     "BillDate, FlagE) Values (?, ?, 41, -1, ?, ?, ?, ?, 0)"),
      {id, code, customer, customerCode, total, at}) &&
         // The customer's totals hold the delivery, as a saved delivery leaves them.
         shelltest::ShellFixture::exec(
             QStringLiteral("Update Pub_Customer Set TotalJE=Coalesce(TotalJE,0)+?, "
                            "TotalWSFMoney=Coalesce(TotalWSFMoney,0)+? Where Code=? And Name=?"),
             {total, total, customerCode, customer});
}

// Moves the list's cursor to the row of the bill code.
bool GoToBill(finder::dlgFindOrder& f, const QString& code) {
  for (int r = f.List().FixedRows(); r < f.List().Rows(); ++r)
    if (CellOf(f, r, QStringLiteral("Code")) == code) {
      f.List().setRow(r);
      return true;
    }
  return false;
}

QStringList AttachmentNames(finder::dlgFindOrder& f) {
  QStringList names;
  grid::FlexGrid& g = f.Attachments();
  const int c = g.ColIndex(QStringLiteral("FileName"));
  for (int r = g.FixedRows(); c > 0 && r < g.Rows(); ++r) names << g.TextMatrix(r, c);
  return names;
}

bool Attachment(int id, int bill, const QString& name, const QString& path) {
  return shelltest::ShellFixture::exec(
      QStringLiteral("Insert Into JXC_IOCKFJ (ID, ObjID, FileName, FilePath, FileExt) Values (?, ?, ?, ?, 'pdf')"),
      {id, bill, name, path});
}

}  // namespace

class TestFinderWindow : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void init();
  void cleanup();
  void receivablesListGeneratesReceipts();
  void plainFinderKeepsOtherWindows();
  void rowOpensItsBillInFindMode();
  void printingTheList();
  void filterPanelNarrowsTheSearch();
  void filterPanelPickersAnswerIntoTheirFields();
  void contractReviewAndSettlement();
  void attachmentCommandsFollowTheCurrentBill();
  void settingsTemplatesAndDesigner();
  void receivablesFromThePageKeepBillCodes_data() { testsupport::AddEngineRows(); }
  void receivablesFromThePageKeepBillCodes();
  void settledAmountRoundsAsItsReceipt_data() { testsupport::AddEngineRows(); }
  void settledAmountRoundsAsItsReceipt();
  void longPeriodShowsPagesAndTotalsOfAll_data() { testsupport::AddEngineRows(); }
  void longPeriodShowsPagesAndTotalsOfAll();

 private:
  // The program anew on the engine, Admin logged in.
  bool startOn(int engine) {
    f_.reset();
    f_ = std::make_unique<shelltest::ShellFixture>();
    return f_->start(engine) && f_->loginAs(QStringLiteral("Admin"));
  }
  std::unique_ptr<testsupport::FakeClock> clock_;
  std::unique_ptr<testsupport::FakeShell> desktop_;
  std::unique_ptr<shelltest::ShellFixture> f_;
};

void TestFinderWindow::init() {
  clock_ = std::make_unique<testsupport::FakeClock>(QDateTime(QDate(2024, 3, 31), QTime(18, 0)));
  desktop_ = std::make_unique<testsupport::FakeShell>();
  f_ = std::make_unique<shelltest::ShellFixture>();
}

void TestFinderWindow::cleanup() {
  CloseBillWindows();
  for (reports::ui::frmPreview* p : Previews()) p->close();
  if (auto* w = OpenFinder()) w->close();
  f_.reset();
  desktop_.reset();
  clock_.reset();
}

void TestFinderWindow::receivablesListGeneratesReceipts() {
  QVERIFY(f_->start());
  QVERIFY(f_->loginAs(QStringLiteral("Admin")));
  QVERIFY(shelltest::ShellFixture::exec("Insert Into Pub_Customer (ID, Code, Name) Values (1, 'C1', 'O''Brien')"));
  QVERIFY(shelltest::ShellFixture::exec("Insert Into Pub_Customer (ID, Code, Name) Values (2, 'C2', '乙')"));
  QVERIFY(Delivery(1, "XS-A1", "O'Brien", "C1", 200, QDateTime(QDate(2024, 3, 1), QTime(0, 0))));
  QVERIFY(Delivery(2, "XS-A2", "O'Brien", "C1", 300, QDateTime(QDate(2024, 3, 2), QTime(9, 0))));
  QVERIFY(Delivery(3, "XS-B1", "乙", "C2", 150, QDateTime(QDate(2024, 3, 3), QTime(9, 0))));
  QVERIFY(Delivery(4, "XS-OLD", "乙", "C2", 99, QDateTime(QDate(2024, 2, 29), QTime(23, 59, 59))));

  // The command pages of the main window route the finder's commands.
  shell::mdlNav::WinCmdMsg(1404, QString(), QString());
  finder::dlgFindOrder* w = OpenFinder();
  QVERIFY(w);
  QCOMPARE(w->windowTitle(), QStringLiteral("应收管理"));
  auto* types = w->findChild<QComboBox*>("cmbType");
  QCOMPARE(types->count(), 1);
  QCOMPARE(types->itemData(0).toInt(), 41);
  QVERIFY(!types->isVisible());

  w->SetPeriod(QDate(2024, 3, 1), QDate(2024, 3, 31));
  w->LoadRsOrderToGrid();
  grid::FlexGrid& g = w->List();
  QCOMPARE(g.Rows() - g.FixedRows(), 3);  // the bill at midnight of the first day is in
  const int first = g.FixedRows();
  QCOMPARE(CellOf(*w, first, "Code"), QStringLiteral("XS-A1"));
  QCOMPARE(CellOf(*w, first + 2, "WSFMoney"), QStringLiteral("150"));
  QCOMPARE(CellOf(*w, first, "SFKFlag"), QStringLiteral("False"));

  const QString dir = QStringLiteral(TV_BINARY_DIR) + QStringLiteral("/test-artifacts");
  QDir().mkpath(dir);
  g.setTextMatrix(first, g.ColIndex("BCSFMoney"), QStringLiteral("200"));
  g.setTextMatrix(first + 2, g.ColIndex("BCSFMoney"), QStringLiteral("150"));
  QVERIFY(w->grab().save(dir + QStringLiteral("/finder_receivables.png")));

  testsupport::ScriptedPrompter prompter;
  prompter.answerMessage(platform::Ok);
  prompter.answerMessage(platform::Yes);
  w->ProcBuildOrder(1404);
  QCOMPARE(prompter.messageTexts(), (QStringList{"本次收款额为:350是否确认收款？", "已经成功生成收款单，是否查看生成的收款单"}));
  QCOMPARE(shelltest::ShellFixture::scalar("Select Count(*) From JXC_SFB Where OrderType=81").toInt(), 2);
  // The last receipt opens in a bill window of its own, editable; the finder stays.
  const QList<billwindow::ui::dlgOrder*> opened = BillWindows();
  QCOMPARE(opened.size(), 1);
  QCOMPARE(opened[0]->editor().OrderType(), 81);
  QCOMPARE(opened[0]->editor().SeeMode(), 0);
  QCOMPARE(opened[0]->CodeBox()->text(),
           shelltest::ShellFixture::scalar("Select Max(Code) From JXC_SFB Where OrderType=81").toString());
  QVERIFY(w->isVisible());
  QCOMPARE(shelltest::ShellFixture::scalar("Select Count(*) From JXC_SFDetail").toInt(), 2);
  // Reloaded: the settled bills show what is left.
  QCOMPARE(CellOf(*w, first, "WSFMoney"), QStringLiteral("0"));
  QCOMPARE(CellOf(*w, first + 1, "WSFMoney"), QStringLiteral("300"));

  // Nothing marked: the question first, then the warning; nothing written.
  prompter.clear();
  prompter.answerMessage(platform::Ok);
  prompter.answerMessage(platform::Ok);
  w->ProcBuildOrder(1404);
  QCOMPARE(prompter.messageTexts().size(), 2);
  QCOMPARE(prompter.messageTexts().first(), QStringLiteral("本次收款额为:0是否确认收款？"));
  QVERIFY(prompter.messageTexts().last().startsWith(QStringLiteral("请设置需要收款的内容")));
  QCOMPARE(shelltest::ShellFixture::scalar("Select Count(*) From JXC_SFB").toInt(), 2);
}

// The finder used to close an open bill window with its typed lines.
void TestFinderWindow::plainFinderKeepsOtherWindows() {
  QVERIFY(f_->start());
  QVERIFY(f_->loginAs(QStringLiteral("Admin")));
  QWidget bill;
  bill.setObjectName(QStringLiteral("dlgOrder"));
  bill.show();
  shell::mdlNav::WinCmdMsg(1606, QString(), QString());
  finder::dlgFindOrder* w = OpenFinder();
  QVERIFY(w);
  QVERIFY(bill.isVisible());
  QCOMPARE(core::mdlReg::ReadAppSetting(QStringLiteral("OrderListIndex"), 0).toString(), QStringLiteral("9"));
  QCOMPARE(w->OrderType(), 9);
  // The shipped purchase application is chosen.
  QCOMPARE(w->findChild<QComboBox*>("cmbType")->currentData().toInt(), 9);
  QCOMPARE(w->findChild<QComboBox*>("cmbType")->currentText(), QStringLiteral("采购申请单"));
  shell::mdlNav::WinCmdMsg(1609, QString(), QString());
  w = OpenFinder();
  QVERIFY(w);
  QVERIFY(bill.isVisible());
  QCOMPARE(core::mdlReg::ReadAppSetting(QStringLiteral("OrderListIndex"), 0).toString(), QStringLiteral("1"));
  QCOMPARE(w->findChild<QComboBox*>("cmbType")->currentData().toInt(), 1);
  QCOMPARE(w->findChild<QComboBox*>("cmbType")->currentText(), QStringLiteral("采购订单"));
}

// 查看 and a double click open the row's bill in find mode; the settle
// columns are edited by double click and open nothing.
void TestFinderWindow::rowOpensItsBillInFindMode() {
  QVERIFY(f_->start());
  QVERIFY(f_->loginAs(QStringLiteral("Admin")));
  QVERIFY(shelltest::ShellFixture::exec("Insert Into Pub_Customer (ID, Code, Name) Values (1, 'C1', '甲')"));
  QVERIFY(Delivery(1, "XS-A1", "甲", "C1", 200, QDateTime(QDate(2024, 3, 1), QTime(9, 0))));
  QVERIFY(Delivery(2, "XS-A2", "甲", "C1", 300, QDateTime(QDate(2024, 3, 2), QTime(9, 0))));
  shell::mdlNav::WinCmdMsg(1404, QString(), QString());
  finder::dlgFindOrder* w = OpenFinder();
  QVERIFY(w);
  w->SetPeriod(QDate(2024, 3, 1), QDate(2024, 3, 31));
  w->LoadRsOrderToGrid();
  grid::FlexGrid& g = w->List();
  QCOMPARE(g.Rows() - g.FixedRows(), 2);

  for (const char* key : {"SFKFlag", "BCSFMoney"}) {
    g.setRow(g.FixedRows());
    g.setCol(g.ColIndex(QLatin1String(key)));
    Q_EMIT g.DblClick();
    QVERIFY2(BillWindows().isEmpty(), key);
  }
  g.setCol(g.ColIndex(QStringLiteral("Code")));
  Q_EMIT g.DblClick();
  g.setRow(g.FixedRows() + 1);
  w->WinCmdMsg(1);
  // Several bills open at once, each on its own code, in find mode.
  const QList<billwindow::ui::dlgOrder*> opened = BillWindows();
  QCOMPARE(opened.size(), 2);
  QStringList codes;
  for (billwindow::ui::dlgOrder* b : opened) {
    codes << b->CodeBox()->text();
    QCOMPARE(b->editor().SeeMode(), 2);
    QVERIFY(b->windowTitle().endsWith(QStringLiteral("[查找模式]")));
  }
  codes.sort();
  QCOMPARE(codes, (QStringList{"XS-A1", "XS-A2"}));
  QVERIFY(w->isVisible());
}

// 套打 prints the chosen bills' lines through a grouped template; 打印所有
// prints the list with the period and the operator.
void TestFinderWindow::printingTheList() {
  QVERIFY(f_->start());
  QVERIFY(f_->loginAs(QStringLiteral("Admin")));
  QVERIFY(shelltest::ShellFixture::exec("Insert Into Pub_Customer (ID, Code, Name) Values (1, 'C1', '甲')"));
  QVERIFY(Delivery(1, "XS-A1", "甲", "C1", 200, QDateTime(QDate(2024, 3, 1), QTime(9, 0))));
  QVERIFY(Delivery(2, "XS'A2", "甲", "C1", 300, QDateTime(QDate(2024, 3, 2), QTime(9, 0))));
  for (int i = 1; i <= 3; ++i)
    QVERIFY(shelltest::ShellFixture::exec("Insert Into JXC_IOCKCJB (ID, BillCode, OrderNo, CLName) Values (?, ?, ?, ?)",
                                          {i, i == 1 ? "XS-A1" : "XS'A2", i, QStringLiteral("货品%1").arg(i)}));
  shell::mdlNav::WinCmdMsg(1404, QString(), QString());
  finder::dlgFindOrder* w = OpenFinder();
  QVERIFY(w);
  w->SetPeriod(QDate(2024, 3, 1), QDate(2024, 3, 31));
  w->LoadRsOrderToGrid();
  QCOMPARE(w->List().Rows() - w->List().FixedRows(), 2);
  // The template chosen in the toolbar's list (the kind's first one).
  auto* files = w->findChild<QComboBox*>(QStringLiteral("cmbFile"));
  QVERIFY(files && files->currentIndex() >= 0);
  const QString path = core::gDftPathRpt + QStringLiteral("/进销存单据/") + files->currentText() + QStringLiteral(".tab");
  QFile::remove(path);

  testsupport::ScriptedPrompter prompter;
  w->PrintOrderList(true, 0);
  QCOMPARE(prompter.messageTexts(),
           QStringList{QStringLiteral("报表文件[%1]不存在，请在样式设计中选择相应的报表文件！").arg(path)});
  QVERIFY(WriteTemplate(path, "sheet rows=2 cols=1 detail=2-2\ncell A1 user-number=1\ncell A2 formula=\"=[CLName]\"\n"));
  prompter.clear();
  w->PrintOrderList(true, 0);
  QCOMPARE(prompter.messageTexts(), QStringList{"系统检测到该报表为主从报表，套打只能打印分组报表形式报表！"});
  QVERIFY(Previews().isEmpty());

  // A grouped template: every line of the chosen bills, bill by bill.
  QVERIFY(WriteTemplate(path, "sheet rows=2 cols=2 detail=2-2\ncell A1 user-string=\"l_corpname\"\n"
                              "cell A2 formula=\"=[BillCode]\"\ncell B2 formula=\"=[CLName]\"\n"));
  prompter.clear();
  w->PrintOrderList(true, 0);
  QVERIFY2(prompter.messageTexts().isEmpty(), qPrintable(prompter.lastMessage()));
  QCOMPARE(Previews().size(), 1);
  auto report = Previews().first()->Document().Filled();
  QVERIFY(report);
  QCOMPARE(report->Detail().RecordCount(), 3);
  QCOMPARE(report->DisplayText(2, 1), QStringLiteral("XS'A2"));
  Previews().first()->close();

  // The list with its period; the header row is not written to the table.
  QVERIFY(WriteTemplate(path, "sheet rows=3 cols=2 detail=3-3\ncell A1 user-number=1 user-string=\"begindate\"\n"
                              "cell B1 user-string=\"enddate\"\ncell A2 formula=\"=[BillMan]\"\n"
                              "cell A3 formula=\"=[Code]\"\n"));
  w->ProcPrintPreview(0);
  QCOMPARE(Previews().size(), 1);
  report = Previews().first()->Document().Filled();
  QVERIFY(report);
  QCOMPARE(report->DisplayText(1, 1), QStringLiteral("2024-03-01 00:00:00"));
  QCOMPARE(report->DisplayText(1, 2), QStringLiteral("2024-03-31 23:59:59"));
  QCOMPARE(report->DisplayText(2, 1), QStringLiteral("Admin"));
  QCOMPARE(report->Detail().RecordCount(), 2);
  QCOMPARE(shelltest::ShellFixture::scalar("Select Count(*) From Anly_SqlContent").toInt(), 0);
}

// 设置过滤条件 shows the kind's search fields; a filled field narrows the
// search while the panel is shown, and choosing another kind hides it.
void TestFinderWindow::filterPanelNarrowsTheSearch() {
  QVERIFY(f_->start());
  QVERIFY(f_->loginAs(QStringLiteral("Admin")));
  QVERIFY(Delivery(1, "XS-A1", "O'Brien", "C1", 200, QDateTime(QDate(2024, 3, 1), QTime(9, 0))));
  QVERIFY(Delivery(2, "XS-B1", "乙", "C2", 300, QDateTime(QDate(2024, 3, 2), QTime(9, 0))));
  finder::dlgFindOrder* w = OpenSalesFinder();
  QVERIFY(w);
  auto* cmdSql = w->findChild<QPushButton*>("cmdSql");
  QVERIFY(cmdSql);
  QCOMPARE(cmdSql->text(), QStringLiteral("设置过滤条件"));
  cmdSql->click();
  QCOMPARE(cmdSql->text(), QStringLiteral("隐藏过滤条件"));
  QVERIFY(w->findChild<QWidget*>("frameLine")->isVisible());
  fields::ControlItem* customer = w->FilterControls() ? w->FilterControls()->GetItem(QStringLiteral("customer")) : nullptr;
  QVERIFY(customer && customer->txtBox);
  customer->txtBox->setText(QStringLiteral("O'Brien"));
  w->LoadRsOrderToGrid();
  QCOMPARE(w->List().Rows() - w->List().FixedRows(), 1);
  QCOMPARE(CellOf(*w, w->List().FixedRows(), "Code"), QStringLiteral("XS-A1"));
  // Hidden, the panel takes no part.
  cmdSql->click();
  QVERIFY(!w->findChild<QWidget*>("frameLine")->isVisible());
  w->LoadRsOrderToGrid();
  QCOMPARE(w->List().Rows() - w->List().FixedRows(), 2);
  cmdSql->click();
  auto* types = w->findChild<QComboBox*>("cmbType");
  Q_EMIT types->activated(types->currentIndex());
  QVERIFY(!w->findChild<QWidget*>("frameLine")->isVisible());
  QCOMPARE(cmdSql->text(), QStringLiteral("设置过滤条件"));
}

// The "..." buttons of the filter panel: the customer button opens the
// customer list over the finder, the customer picked there lands in the
// panel's field and narrows the search; goods picked in the catalogue put
// their code into a goods field.
void TestFinderWindow::filterPanelPickersAnswerIntoTheirFields() {
  using shelltest::ShellFixture;
  QVERIFY(f_->start());
  QVERIFY(f_->loginAs(QStringLiteral("Admin")));
  QVERIFY(ShellFixture::exec("Insert Into Pub_CusGroup (ID, ParentID, Code, Name, OrderNo) Values (12, 0, 'G12', '华东', 1)"));
  QVERIFY(ShellFixture::exec("Insert Into Pub_Customer (ID, Code, Name, GroupID) Values (1, 'C1', 'O''Brien', 12)"));
  QVERIFY(ShellFixture::exec("Insert Into Pub_Customer (ID, Code, Name, GroupID) Values (2, 'C2', '乙', 12)"));
  QVERIFY(ShellFixture::exec("Insert Into Pub_CJGroup (ID, ParentID, Code, Name, OrderNo) Values (90003, 0, '90003', '饮料', 1)"));
  QVERIFY(ShellFixture::exec("Insert Into Pub_CJB (ID, Code, Name, GroupID, SalePrice) Values (90001, '9901', '矿泉水', 90003, 5)"));
  QVERIFY(Delivery(1, "XS-A1", "O'Brien", "C1", 200, QDateTime(QDate(2024, 3, 1), QTime(9, 0))));
  QVERIFY(Delivery(2, "XS-B1", "乙", "C2", 300, QDateTime(QDate(2024, 3, 2), QTime(9, 0))));
  // A goods field with its button beside the customer field of the kind.
  QVERIFY(core::gDbSys->Execute(QStringLiteral(
      "Insert Into OrderField (ID, ObjID, OrderType, GridType, Row, Col, RowCount, ColCount, Title, Field, Code, Style, "
      "DataFormat, HasButton, DataType, IsMultiLine, CmbStyle, IsLocked, NotNull, btncaption) "
      "Values (99001, 41, 41, 0, 4, 1, 1, 1, '商品编码', 'clcode', 'clcode', 0, 0, 1, 0, 0, 0, 0, 0, '')")));

  // The program's own picker launcher opens the customer list.
  finder::dlgFindOrder* w = OpenSalesFinder();
  QVERIFY(w);
  w->findChild<QPushButton*>("cmdSql")->click();
  fields::ControlItem* customer = w->FilterControls() ? w->FilterControls()->GetItem(QStringLiteral("customer")) : nullptr;
  QVERIFY(customer && customer->txtBox);
  QPushButton* customerButton = PanelButton(*w, QStringLiteral("customer"));
  QVERIFY(customerButton);
  QCOMPARE(customerButton->text(), QStringLiteral("..."));

  int shown = 0;
  {
    core::Modal::ScopedHandler pick([&](QDialog& d) {
      ++shown;
      auto* list = d.findChild<doclist::frmDocument*>();
      QVERIFY(list);
      list->SelectGroup(12);
      grid::FlexGrid* g = list->GetActiveGrid();
      const int code = g->ColIndex(QStringLiteral("Code"));
      bool found = false;
      for (int r = g->FixedRows(); r < g->Rows(); ++r)
        if (g->TextMatrix(r, code) == QLatin1String("C1")) {
          g->setRow(r);
          found = true;
        }
      QVERIFY(found);
      std::unique_ptr<QMenu> rows(list->BuildPopupMenu(doclist::RecordMenuKind(true)));
      QVERIFY(!rows->actions().isEmpty());
      rows->actions().first()->trigger();
      QCoreApplication::processEvents();  // a chosen entry runs once the menu is done
    });
    customerButton->click();
  }
  QCOMPARE(shown, 1);
  QCOMPARE(customer->txtBox->text(), QStringLiteral("O'Brien"));
  w->LoadRsOrderToGrid();
  QCOMPARE(w->List().Rows() - w->List().FixedRows(), 1);
  QCOMPARE(CellOf(*w, w->List().FixedRows(), "Code"), QStringLiteral("XS-A1"));

  w->resize(1000, 420);
  QVERIFY(w->grab().save(QStringLiteral(TV_BINARY_DIR) + QStringLiteral("/test-artifacts/finder_filterpanel.png")));

  // The goods button opens the catalogue as a text-box picker.
  fields::ControlItem* goodsField = w->FilterControls()->GetItem(QStringLiteral("clcode"));
  QVERIFY(goodsField && goodsField->txtBox);
  QPushButton* goodsButton = PanelButton(*w, QStringLiteral("clcode"));
  QVERIFY(goodsButton);
  goodsButton->click();
  catalogue::ui::frmGoods* goods = nullptr;
  for (QWidget* top : QApplication::topLevelWidgets())
    if (auto* g = qobject_cast<catalogue::ui::frmGoods*>(top); g && g->isVisible()) goods = g;
  QVERIFY(goods);
  QVERIFY(goods->PickerMode());
  goods->ClickGroup(QStringLiteral("90003K"));
  grid::FlexGrid* list = goods->List();
  QVERIFY(list->Rows() > list->FixedRows());
  list->setRow(list->FixedRows());
  goods->PickCurrent();
  goods->close();
  QCOMPARE(goodsField->txtBox->text(), QStringLiteral("9901"));
  // The customer's answer went to its own field only.
  QCOMPARE(customer->txtBox->text(), QStringLiteral("O'Brien"));
}

void TestFinderWindow::contractReviewAndSettlement() {
  using shelltest::ShellFixture;
  QVERIFY(f_->start());
  QVERIFY(f_->loginAs(QStringLiteral("Admin")));
  QVERIFY(ShellFixture::exec("Insert Into HTB (ID, Code, Name, GCType) Values (5, 'HT-5', '一号工程', '管线')"));
  QVERIFY(ShellFixture::exec("Insert Into HT_AUTHTemp (ID, OrderType, OrderCaption, NeedAuth, OrderNo) Values (1, 501, '罐清洗', 1, 1)"));
  QVERIFY(ShellFixture::exec("Insert Into HT_AUTHTemp (ID, OrderType, OrderCaption, NeedAuth, OrderNo) Values (2, 502, '验收', 1, 2)"));
  QVERIFY(ShellFixture::exec("Insert Into HT_Auth (ID, OrderType, OrderID, ObjID, TableName) Values (70, 502, 71, 5, 'HT_Auth')"));
  QVERIFY(ShellFixture::exec("Insert Into HT_Auth (ID, OrderType, ObjID) Values (71, 0, 0)"));
  QVERIFY(core::gDbSys->Execute(QStringLiteral("Insert Into DBTblList (ID, tblName, Caption) Values (9401, 'HT_Auth', '评审')")));

  shell::mdlNav::WinCmdMsg(1473, QString(), QString());
  finder::dlgFindOrder* w = OpenFinder();
  QVERIFY(w);
  QVERIFY(w->findChild<QWidget*>("frameHT")->isVisible());
  auto* projects = w->findChild<QComboBox*>("cmdSelHT");
  QCOMPARE(projects->count(), 1);
  projects->setCurrentIndex(0);
  emit projects->activated(0);
  grid::FlexGrid& g = w->List();
  QCOMPARE(g.Rows() - g.FixedRows(), 2);
  testsupport::ScriptedPrompter prompter;
  // Not yet approved: the first required item is named ("罐清洗" is no
  // item of a pipeline project).
  w->cmdAudid_Click();
  QCOMPARE(prompter.messageTexts(), QStringList{"[验收]还有未审核的项目，请先审核完毕再进行项目结算！"});
  testsupport::DialogScript script;
  script.on("dlgInput", [](QDialog& d) {
    QCOMPARE(d.windowTitle(), QStringLiteral("请输入评审意见"));
    testsupport::Click(d, "cmdOK");  // the first opinion, 同意
  });
  g.setRow(g.FixedRows() + 1);
  w->WinCmdMsg(9);
  QCOMPARE(CellOf(*w, g.FixedRows() + 1, "AuthResult"), QStringLiteral("同意"));
  QCOMPARE(ShellFixture::scalar("Select AuthResult From HT_Auth Where ID=70").toString(), QStringLiteral("同意"));
  QCOMPARE(ShellFixture::scalar("Select AuthMan From HT_Auth Where ID=71").toString(), QStringLiteral("Admin"));
  prompter.clear();
  prompter.answerMessage(platform::Yes);
  w->cmdAudid_Click();
  QCOMPARE(prompter.messageTexts(), QStringList{"是否要对项目【一号工程】进行项目结算,单击是将结算！"});
  QCOMPARE(ShellFixture::scalar("Select WGState From HTB Where ID=5").toString(), QStringLiteral("完工"));

  // 查看 on an item opens its reviewed record in the record editor of the
  // item's record type.
  QVERIFY(core::gDbSys->Execute(QStringLiteral("Insert Into DBTblList (ID, tblName, Caption, RowHeight, ColWidth, lblWidth) "
                                               "Values (502, 'HT_Auth', '验收记录', 300, 2700, 1100)")));
  QVERIFY(core::gDbSys->Execute(QStringLiteral(
      "Insert Into DBTblField (ID, ObjID, GridType, Row, Col, RowCount, ColCount, Title, Field, Code, Style, DataFormat, "
      "HasButton, DataType, IsMultiLine, CmbStyle, IsLocked, NotNull, btncaption) "
      "Values (50201, 502, 502, 1, 2, 1, 1, '评审意见', 'AuthResult', 'AuthResult', 0, 0, 0, 0, 0, 0, 0, 0, '')")));
  QStringList opened;
  {
    core::Modal::ScopedHandler look([&](QDialog& d) {
      auto* editor = qobject_cast<recordeditor::ui::dlgInputEx*>(&d);
      QVERIFY(editor);
      opened << editor->windowTitle();
      auto* cancel = editor->findChild<QPushButton*>(QStringLiteral("Cancel"));
      QVERIFY(cancel);
      cancel->click();
    });
    g.setRow(g.FixedRows() + 1);
    g.model()->SelectRowRange(g.FixedRows() + 1, g.FixedRows() + 1, true);
    w->ProcSeeOrder();
  }
  QCOMPARE(opened, QStringList{"验收记录_修改"});
}

// The attachment list follows the current bill of the list; adding, opening
// and deleting act on the bill that is current at the command, not on the
// first one an earlier command read.
void TestFinderWindow::attachmentCommandsFollowTheCurrentBill() {
  using shelltest::ShellFixture;
  QVERIFY(f_->start());
  QVERIFY(f_->loginAs(QStringLiteral("Admin")));
  testsupport::ScriptedPrompter prompter;
  QVERIFY(Delivery(1, "XS-A1", "甲", "C1", 200, QDateTime(QDate(2024, 3, 1), QTime(9, 0))));
  QVERIFY(Delivery(2, "XS-B1", "乙", "C2", 300, QDateTime(QDate(2024, 3, 2), QTime(9, 0))));
  QDir().mkpath(core::gDftPathPhoto);
  const QString contract = core::gDftPathPhoto + QStringLiteral("/合同.pdf");
  QFile file(contract);
  QVERIFY(file.open(QIODevice::WriteOnly) && file.write("%PDF") > 0);
  file.close();
  QVERIFY(Attachment(11, 1, QStringLiteral("合同"), contract));
  QVERIFY(Attachment(12, 1, QStringLiteral("发票"), QStringLiteral("/etc/passwd")));
  QVERIFY(Attachment(13, 2, QStringLiteral("回单"), QString()));

  finder::dlgFindOrder* w = OpenSalesFinder();
  QVERIFY(w);
  // Before any bill is chosen there is nothing to file under.
  w->WinCmdMsg(1124);
  QCOMPARE(prompter.lastMessage(), QStringLiteral("未选定左边单据内容，无法上传附件"));
  prompter.clear();
  w->LoadRsOrderToGrid();
  QCOMPARE(w->PropGridTypeOf(41), 517);
  QCOMPARE(w->PropGridTypeOf(9), 516);

  // The pane opens on 附件管理 with the current bill's files.
  QVERIFY(GoToBill(*w, QStringLiteral("XS-A1")));
  QVERIFY(!w->AttachmentPane()->isVisible());
  w->WinCmdMsg(8);
  QVERIFY(w->AttachmentPane()->isVisible());
  QCOMPARE(w->CurrentBillID(), qint64(1));
  QCOMPARE(AttachmentNames(*w), (QStringList{"合同", "发票"}));
  QCOMPARE(w->Attachments().TextMatrix(0, w->Attachments().ColIndex(QStringLiteral("FileName"))), QStringLiteral("文件名"));
  // Another row shows that bill's files.
  QVERIFY(GoToBill(*w, QStringLiteral("XS-B1")));
  QCOMPARE(AttachmentNames(*w), QStringList{"回单"});

  // 增加 on the second bill files the new row under it.
  QStringList shown;
  {
    core::Modal::ScopedHandler answer([&](QDialog& d) {
      auto* editor = qobject_cast<recordeditor::ui::dlgInputEx*>(&d);
      QVERIFY(editor);
      shown << editor->windowTitle();
      fields::ControlItem* name = editor->Items().GetItem(QStringLiteral("FileName"));
      QVERIFY(name);
      name->SetText(QStringLiteral("验收单"));
      auto* ok = editor->findChild<QPushButton*>(QStringLiteral("OK"));
      QVERIFY(ok);
      ok->click();
    });
    w->WinCmdMsg(1124);
  }
  QCOMPARE(shown.size(), 1);
  QCOMPARE(ShellFixture::scalar(QStringLiteral("Select ObjID From JXC_IOCKFJ Where FileName=?"), {QStringLiteral("验收单")})
               .toInt(),
           2);
  QStringList second = AttachmentNames(*w);
  second.sort();
  QCOMPARE(second, (QStringList{"回单", "验收单"}));

  // 查看 opens a file only inside the picture folder.
  QVERIFY(GoToBill(*w, QStringLiteral("XS-A1")));
  w->Attachments().setRow(w->Attachments().FixedRows());
  w->WinCmdMsg(1131);
  QCOMPARE(desktop_->opened.size(), 1);
  QCOMPARE(QFileInfo(desktop_->opened.first().toLocalFile()).canonicalFilePath(), QFileInfo(contract).canonicalFilePath());
  w->Attachments().setRow(w->Attachments().FixedRows() + 1);
  w->WinCmdMsg(1131);
  QCOMPARE(desktop_->opened.size(), 1);
  QVERIFY(prompter.lastMessage().contains(QStringLiteral("无法打开")));

  // 删除 removes the chosen file of the current bill after the question.
  prompter.answerMessage(platform::Yes);
  w->Attachments().setRow(w->Attachments().FixedRows() + 1);
  w->Attachments().model()->SelectRowRange(w->Attachments().FixedRows() + 1, w->Attachments().FixedRows() + 1, true);
  w->WinCmdMsg(1126);
  QCOMPARE(ShellFixture::scalar(QStringLiteral("Select Count(*) From JXC_IOCKFJ Where ObjID=1")).toInt(), 1);
  QCOMPARE(ShellFixture::scalar(QStringLiteral("Select FileName From JXC_IOCKFJ Where ObjID=1")).toString(),
           QStringLiteral("合同"));
  QCOMPARE(AttachmentNames(*w), QStringList{"合同"});
  QCOMPARE(ShellFixture::scalar(QStringLiteral("Select Count(*) From JXC_IOCKFJ")).toInt(), 3);

  w->resize(1100, 420);
  QVERIFY(w->grab().save(QStringLiteral(TV_BINARY_DIR) + QStringLiteral("/test-artifacts/finder_attachments.png")));
}

// 设置 opens the dictionary editor beside the finder; the review list's
// 编辑审核模板 opens list 308 alone; 报表设置 with no template opens the
// designer on the template's place after the warning.
void TestFinderWindow::settingsTemplatesAndDesigner() {
  QVERIFY(f_->start());
  QVERIFY(f_->loginAs(QStringLiteral("Admin")));
  testsupport::ScriptedPrompter prompter;
  shell::mdlNav::WinCmdMsg(1404, QString(), QString());
  finder::dlgFindOrder* w = OpenFinder();
  QVERIFY(w);
  auto* bar = w->findChild<QToolBar*>(QStringLiteral("tbrTop"));
  QVERIFY(bar);
  bar->findChild<QAction*>(QStringLiteral("Set"))->trigger();
  QWidget* dictionaries = nullptr;
  for (QWidget* top : QApplication::topLevelWidgets())
    if (top->objectName() == QStringLiteral("dlgTypeSet") && top->isVisible()) dictionaries = top;
  QVERIFY2(dictionaries, qPrintable(prompter.lastMessage()));
  dictionaries->close();

  // The kind's templates in the toolbar's list: its own, then the rows of OrderDftRpt.
  auto* files = w->findChild<QComboBox*>(QStringLiteral("cmbFile"));
  QVERIFY(files);
  QVERIFY(files->findText(QStringLiteral("商品单据")) >= 0);
  // The chosen template is not there: told, then designed.
  const QString path = core::gDftPathRpt + QStringLiteral("/进销存单据/") + files->currentText() + QStringLiteral(".tab");
  QFile::remove(path);
  w->PrintOrderList(false, 1);
  QCOMPARE(prompter.messageTexts().value(0),
           QStringLiteral("报表文件[%1]不存在，请在样式设计中选择相应的报表文件！").arg(path));
  QCOMPARE(Previews().size(), 1);
  for (reports::ui::frmPreview* p : Previews()) p->close();
  w->close();

  shell::mdlNav::WinCmdMsg(1473, QString(), QString());
  w = OpenFinder();
  QVERIFY(w);
  QString opened;
  testsupport::DialogScript script;
  script.on(QStringLiteral("dlgTypeSet"), [&](QDialog& d) {
    opened = static_cast<dictionaries::ui::dlgTypeSet&>(d).Key() + QLatin1Char(' ') + d.windowTitle();
    d.reject();
  });
  auto* templates = w->findChild<QToolButton*>(QStringLiteral("cmdAuthTemp"));
  QVERIFY(templates);
  templates->click();
  QCOMPARE(opened, QStringLiteral("308K 审核模板"));
}

// The receivables list from its command page: amounts ticked and typed
// through the view settle two bills of one customer in one receipt; the bill
// codes take no typing (a typo used to settle another customer's bill).
void TestFinderWindow::receivablesFromThePageKeepBillCodes() {
  QFETCH(int, engine);
  if (engine == 1) TV_REQUIRE_PG();
  QVERIFY(startOn(engine));
  QVERIFY(shelltest::ShellFixture::exec("Insert Into Pub_Customer (ID, Code, Name) Values (1, 'C1', '甲')"));
  QVERIFY(shelltest::ShellFixture::exec("Insert Into Pub_Customer (ID, Code, Name) Values (2, 'C2', '乙')"));
  QVERIFY(Delivery(1, "XS-A1", "甲", "C1", 200, QDateTime(QDate(2024, 3, 1), QTime(9, 0))));
  QVERIFY(Delivery(2, "XS-A2", "甲", "C1", 300, QDateTime(QDate(2024, 3, 2), QTime(9, 0))));
  QVERIFY(Delivery(3, "XS-B1", "乙", "C2", 150, QDateTime(QDate(2024, 3, 3), QTime(9, 0))));
  testsupport::ScriptedPrompter prompter;

  // 商品管理 on the toolbar opens the page; its icon 应收管理 the list.
  shell::frmMain::Instance()->Execute(1175, QStringLiteral("商品管理"));
  QListWidget* nav = nullptr;
  for (QWidget* top : QApplication::allWidgets())
    if (top->objectName() == QStringLiteral("dlgCommand") && top->isVisible())
      nav = top->findChild<QListWidget*>(QStringLiteral("lstNav"));
  QVERIFY(nav);
  QListWidgetItem* icon = nullptr;
  for (int i = 0; i < nav->count(); ++i)
    if (nav->item(i)->data(Qt::UserRole).toString() == QStringLiteral("1404K")) icon = nav->item(i);
  QVERIFY(icon);
  Q_EMIT nav->itemClicked(icon);
  QVERIFY2(prompter.asked().isEmpty(), qPrintable(prompter.lastMessage()));
  finder::dlgFindOrder* w = OpenFinder();
  QVERIFY(w);
  QCOMPARE(w->windowTitle(), QStringLiteral("应收管理"));
  w->resize(1000, 560);
  QVERIFY(QTest::qWaitForWindowExposed(w));
  w->SetPeriod(QDate(2024, 3, 1), QDate(2024, 3, 31));
  auto* bar = w->findChild<QToolBar*>(QStringLiteral("tbrTop"));
  QVERIFY(bar);
  QTest::mouseClick(bar->widgetForAction(bar->findChild<QAction*>(QStringLiteral("FindOrder"))), Qt::LeftButton);
  grid::FlexGrid& g = w->List();
  QCOMPARE(g.Rows() - g.FixedRows(), 3);
  const int a1 = g.FixedRows(), a2 = a1 + 1, b1 = a1 + 2;
  QCOMPARE(CellOf(*w, b1, "Code"), QStringLiteral("XS-B1"));

  // The bill code takes no typing; the amount and the settle flag do.
  QVERIFY(!testsupport::OpenCellEditor(g, a2, g.ColIndex("Code")));
  QVERIFY(!testsupport::TypeIntoCell(g, a2, g.ColIndex("Code"), QStringLiteral("XS-B1")));
  QCOMPARE(CellOf(*w, a2, "Code"), QStringLiteral("XS-A2"));
  QVERIFY(testsupport::TickCell(g, a1, g.ColIndex("SFKFlag")));
  QCOMPARE(CellOf(*w, a1, "BCSFMoney"), QStringLiteral("200"));
  QVERIFY(testsupport::TypeIntoCell(g, a2, g.ColIndex("BCSFMoney"), QStringLiteral("120")));
  QCOMPARE(CellOf(*w, a2, "BCSFMoney"), QStringLiteral("120"));
  // More than is unpaid is refused; the cell keeps what it had.
  testsupport::TypeIntoCell(g, b1, g.ColIndex("BCSFMoney"), QStringLiteral("999"));
  QCOMPARE(prompter.lastMessage(), QStringLiteral("收付款金额不能大于未收付金额，请重新输入！"));
  QVERIFY(CellOf(*w, b1, "BCSFMoney").isEmpty());
  QVERIFY(w->grab().save(QStringLiteral(TV_BINARY_DIR) + QStringLiteral("/test-artifacts/") +
                         (engine == 1 ? QStringLiteral("pg-") : QString()) + QStringLiteral("finder_page_receivables.png")));

  prompter.clear();
  prompter.answerMessage(platform::Ok);
  prompter.answerMessage(platform::No);
  QTest::mouseClick(bar->widgetForAction(bar->findChild<QAction*>(QStringLiteral("Build"))), Qt::LeftButton);
  QCOMPARE(prompter.messageTexts(), (QStringList{"本次收款额为:320是否确认收款？", "已经成功生成收款单，是否查看生成的收款单"}));
  QCOMPARE(shelltest::ShellFixture::scalar("Select Count(*) From JXC_SFB Where OrderType=81").toInt(), 1);
  QCOMPARE(shelltest::ShellFixture::scalar("Select Count(*) From JXC_SFDetail").toInt(), 2);
  QCOMPARE(shelltest::ShellFixture::scalar("Select Customer From JXC_SFB Where OrderType=81").toString(),
           QStringLiteral("甲"));
  QCOMPARE(shelltest::ShellFixture::scalar("Select YSFMoney From JXC_IOCK Where Code='XS-A2'").toInt(), 120);
  QCOMPARE(shelltest::ShellFixture::scalar("Select YSFMoney From JXC_IOCK Where Code='XS-B1'").toInt(), 0);
  QCOMPARE(CellOf(*w, a2, "WSFMoney"), QStringLiteral("180"));
}

// 33.333 typed as the amount to settle: the receipt's header said 33.33
// while its line and the delivery's received amount kept 33.333, so the
// delivery looked paid by a fraction of a cent more than the receipt took.
void TestFinderWindow::settledAmountRoundsAsItsReceipt() {
  QFETCH(int, engine);
  if (engine == 1) TV_REQUIRE_PG();
  QVERIFY(startOn(engine));
  QVERIFY(shelltest::ShellFixture::exec("Insert Into Pub_Customer (ID, Code, Name) Values (1, 'C1', '甲')"));
  QVERIFY(Delivery(1, "XS-R1", "甲", "C1", 100, QDateTime(QDate(2024, 3, 1), QTime(9, 0))));
  testsupport::ScriptedPrompter prompter;

  shell::mdlNav::WinCmdMsg(1404, QString(), QString());
  finder::dlgFindOrder* w = OpenFinder();
  QVERIFY(w);
  w->SetPeriod(QDate(2024, 3, 1), QDate(2024, 3, 31));
  auto* bar = w->findChild<QToolBar*>(QStringLiteral("tbrTop"));
  QVERIFY(bar);
  QTest::mouseClick(bar->widgetForAction(bar->findChild<QAction*>(QStringLiteral("FindOrder"))), Qt::LeftButton);
  grid::FlexGrid& g = w->List();
  QCOMPARE(g.Rows() - g.FixedRows(), 1);
  const int row = g.FixedRows();
  QVERIFY(testsupport::TypeIntoCell(g, row, g.ColIndex("BCSFMoney"), QStringLiteral("33.333")));

  prompter.answerMessage(platform::Ok);
  prompter.answerMessage(platform::No);
  QTest::mouseClick(bar->widgetForAction(bar->findChild<QAction*>(QStringLiteral("Build"))), Qt::LeftButton);
  QCOMPARE(prompter.messageTexts(), (QStringList{"本次收款额为:33.33是否确认收款？", "已经成功生成收款单，是否查看生成的收款单"}));
  const auto money = [](const char* sql) {
    return core::Decimal::FromVariant(shelltest::ShellFixture::scalar(QString::fromUtf8(sql))).toString();
  };
  QCOMPARE(money("Select TotalPrice From JXC_SFB Where OrderType=81"), QStringLiteral("33.33"));
  QCOMPARE(money("Select BCSFMoney From JXC_SFDetail"), QStringLiteral("33.33"));
  QCOMPARE(money("Select YSFMoney From JXC_IOCK Where Code='XS-R1'"), QStringLiteral("33.33"));
  QCOMPARE(money("Select TotalWSFMoney From Pub_Customer Where Code='C1'"), QStringLiteral("66.67"));
  QCOMPARE(CellOf(*w, row, "WSFMoney"), QStringLiteral("66.67"));
}

// Two months of bills used to be read and formatted whole before the list
// showed; now the first page shows, the sum row counts every found bill and
// the next pages come as the user scrolls down.
void TestFinderWindow::longPeriodShowsPagesAndTotalsOfAll() {
  QFETCH(int, engine);
  if (engine == 1) TV_REQUIRE_PG();
  QVERIFY(startOn(engine));
  // Two customers and more bills than two pages hold, their totals known.
  const int bills = 2 * finder::FinderPages::kPageSize + 50;
  QVERIFY(shelltest::ShellFixture::exec("Insert Into Pub_Customer (ID, Code, Name) Values (1, 'C1', '甲')"));
  QVERIFY(shelltest::ShellFixture::exec("Insert Into Pub_Customer (ID, Code, Name) Values (2, 'C2', '乙')"));
  int total = 0;
  QStringList expected;  // the list's order: customer, then bill date
  QStringList second;
  for (int i = 1; i <= bills; ++i) {
    const bool first = i % 2 == 1;
    const QString code = QStringLiteral("XS-%1").arg(i, 4, 10, QLatin1Char('0'));
    const int amount = 100 + i;
    QVERIFY(Delivery(i, code, first ? QStringLiteral("甲") : QStringLiteral("乙"),
                     first ? QStringLiteral("C1") : QStringLiteral("C2"), amount,
                     QDateTime(QDate(2024, 2, 1).addDays(i % 59), QTime(9, 0).addSecs(i))));
    total += amount;
    (first ? expected : second) << code;
  }
  const auto byDate = [](const QString& a, const QString& b) {
    const int x = a.mid(3).toInt(), y = b.mid(3).toInt();
    return std::pair(x % 59, x) < std::pair(y % 59, y);
  };
  std::sort(expected.begin(), expected.end(), byDate);
  std::sort(second.begin(), second.end(), byDate);
  expected << second;
  testsupport::ScriptedPrompter prompter;

  shell::mdlNav::WinCmdMsg(1404, QString(), QString());
  finder::dlgFindOrder* w = OpenFinder();
  QVERIFY(w);
  w->resize(1000, 560);
  QVERIFY(QTest::qWaitForWindowExposed(w));
  w->SetPeriod(QDate(2024, 2, 1), QDate(2024, 3, 31));
  auto* bar = w->findChild<QToolBar*>(QStringLiteral("tbrTop"));
  QVERIFY(bar);
  QTest::mouseClick(bar->widgetForAction(bar->findChild<QAction*>(QStringLiteral("FindOrder"))), Qt::LeftButton);
  grid::FlexGrid& g = w->List();
  const auto shownCodes = [&] {
    QStringList codes;
    for (int r = g.FixedRows(); r < g.Rows(); ++r) codes << CellOf(*w, r, "Code");
    return codes;
  };
  const auto footer = [&](const char* key) { return w->Sums().TextMatrix(0, g.ColIndex(QString::fromLatin1(key))); };
  // The first page, in the list's order; the sums are those of every found bill.
  QCOMPARE(g.Rows() - g.FixedRows(), finder::FinderPages::kPageSize);
  QCOMPARE(shownCodes(), expected.mid(0, finder::FinderPages::kPageSize));
  QCOMPARE(footer("TotalPrice"), QString::number(total));
  QCOMPARE(footer("WSFMoney"), QString::number(total));
  // An amount typed on the first page joins the sum.
  QVERIFY(testsupport::TypeIntoCell(g, g.FixedRows(), g.ColIndex("BCSFMoney"), QStringLiteral("50")));
  QCOMPARE(footer("BCSFMoney"), QStringLiteral("50"));
  QCOMPARE(footer("TotalPrice"), QString::number(total));

  // Ctrl+End goes to the last row read, which brings the next page.
  g.view()->setFocus();
  QTest::keyClick(g.view(), Qt::Key_End, Qt::ControlModifier);
  QTRY_COMPARE(g.Rows() - g.FixedRows(), 2 * finder::FinderPages::kPageSize);
  QCOMPARE(shownCodes(), expected.mid(0, 2 * finder::FinderPages::kPageSize));
  QCOMPARE(g.Row(), g.Rows() - finder::FinderPages::kPageSize - 1);  // the cursor stays where the user sent it
  QVERIFY(g.TopRow() > finder::FinderPages::kPageSize / 2);            // and the view with it, not back at the top
  // Page Down goes on from there into the rows just read.
  QTest::keyClick(g.view(), Qt::Key_PageDown);
  QVERIFY2(g.Row() > g.FixedRows() + finder::FinderPages::kPageSize, qPrintable(QString::number(g.Row())));

  // 导出 hands the export every found bill, not the pages read.
  int exportedRows = -1;
  grid::SetGridExportHook([&](const grid::GridExportRequest& r) { exportedRows = r.grid->Rows() - r.grid->FixedRows(); });
  QTest::mouseClick(bar->widgetForAction(bar->findChild<QAction*>(QStringLiteral("Export"))), Qt::LeftButton);
  grid::SetGridExportHook({});
  QCOMPARE(exportedRows, bills);
  QVERIFY(g.TopRow() > finder::FinderPages::kPageSize / 2);
  QCOMPARE(shownCodes(), expected);
  QCOMPARE(CellOf(*w, g.Rows() - 1, "WSFMoney"), QString::number(100 + expected.last().mid(3).toInt()));
  QCOMPARE(g.TextMatrix(g.Rows() - 1, 0), QString::number(bills));
  QCOMPARE(footer("TotalPrice"), QString::number(total));
  QCOMPARE(footer("BCSFMoney"), QStringLiteral("50"));
  QVERIFY(prompter.asked().isEmpty());
}

TV_TEST_MAIN(TestFinderWindow)
#include "tst_finderwindow.moc"
