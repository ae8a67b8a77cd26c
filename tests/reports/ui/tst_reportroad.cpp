// The room statistics on the program's road: the main window's report
// command opens the report browser on the shipped report 1, and a query
// shows the departed guests of the business day by guest source, with the
// shipped layout's captions and the analysis's total row. Screenshot
// frmReport-roomstats.png. From the toolbar's 统计报表 the same report goes on to its
// preview, the printer and a PDF.

#include <QApplication>
#include <QComboBox>
#include <QFontInfo>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

#include "dictionaries/ui/IndexTreeView.h"
#include "grid/ui/FlexGrid.h"
#include <QCheckBox>

#include "reports/ReportOptions.h"
#include "reports/helpers/ReportsTestDb.h"
#include "reports/helpers/ScreenGlyphs.h"
#include "reports/ui/frmPreview.h"
#include "reports/ui/frmReport.h"
#include "shell/ui/frmMain.h"
#include "shell/ui/helpers/ShellFixture.h"
#include "support/FakeClock.h"
#include "support/PgCluster.h"
#include "support/ReportTarget.h"
#include "support/ScriptedPrompter.h"
#include "support/TestRegistry.h"
#include "support/ui/DialogDriver.h"
#include "core/DbGlobals.h"
#include "shell/mdlNav.h"

namespace {

reports::frmReport* ShownReportWindow() {
  for (QWidget* top : QApplication::topLevelWidgets())
    if (auto* w = qobject_cast<reports::frmReport*>(top); w && w->isVisible()) return w;
  for (auto* w : QApplication::allWidgets())
    if (auto* r = qobject_cast<reports::frmReport*>(w); r && r->isVisible()) return r;
  return nullptr;
}

// Departed guest bills of the shipped account set.
bool DepartedBill(int id, const QString& source, int total, const QDateTime& end) {
  return shelltest::ShellFixture::exec(
      QStringLiteral("Insert Into Hotel_BKKD (ID, BillCode, Code, IsHotel, BillDate, EndDate, RZState, TotalPrice, "
                     "CusSource, GroupName) Values (?, ?, '8001', 1, ?, ?, '已经离店', ?, ?, '标准间')"),
      {id, QStringLiteral("RB%1").arg(id), end.addSecs(-6 * 3600), end, total, source});
}

reports::ui::frmPreview* ShownPreview() {
  for (QWidget* top : QApplication::topLevelWidgets())
    if (auto* p = qobject_cast<reports::ui::frmPreview*>(top); p && p->isVisible()) return p;
  return nullptr;
}

// The button of the main window's toolbar that carries the command.
QAction* ToolBarItem(shell::frmMain* main, int id) {
  for (QAction* a : main->CommandActions(id))
    if (main->StandardToolBar()->actions().contains(a)) return a;
  return nullptr;
}

// A click on the toolbar button of the action, as the user gives it.
void ClickToolButton(QToolBar* bar, QAction* action) {
  QWidget* button = bar->widgetForAction(action);
  QVERIFY(button && button->isVisible() && button->isEnabled());
  QTest::mouseClick(button, Qt::LeftButton);
}

// Right-clicks the selected node of the report tree and chooses the pop-up
// entry of that caption.
bool ChooseTreeMenuItem(reports::frmReport* w, const QString& caption) {
  dictionaries::ui::IndexTreeView* view = w->Tree();
  dictionaries::Node* node = view->tree().SelectedItem();
  if (!node) return false;
  const QModelIndex at = view->IndexOf(node);
  view->scrollTo(at);
  return testsupport::RightClickChoose(view->viewport(), view->visualRect(at).center(), caption);
}

// How a menu looks to the user when it opens from the menu bar: its font as
// the glyphs are drawn and the rows its text covers.
struct MenuLook {
  double pointSize = 0;
  int textHeight = 0;
  bool operator==(const MenuLook& o) const { return pointSize == o.pointSize && textHeight == o.textHeight; }
};

char* toString(const MenuLook& look) {
  return QTest::toString(QStringLiteral("%1 pt drawn, text %2 px high").arg(look.pointSize).arg(look.textHeight));
}

// Clicks the menu bar's entry at that index, looks at the drop-down and
// closes it again with Escape.
MenuLook OpenMenuOfTheBar(shell::frmMain* main, int index) {
  MenuLook look;
  QMenuBar* bar = main->menuBar();
  QAction* entry = bar->actions().value(index);
  if (!entry || !entry->menu()) return look;
  QMenu* menu = entry->menu();
  QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(entry).center());
  if (!QTest::qWaitFor([menu] { return menu->isVisible(); })) return look;
  look.pointSize = QFontInfo(menu->font()).pointSizeF();
  look.textHeight = reportstest::TextRows(menu->grab().toImage());
  QTest::keyClick(menu, Qt::Key_Escape);
  if (!QTest::qWaitFor([menu] { return !menu->isVisible(); })) look.textHeight = -1;
  return look;
}

}  // namespace

class TestReportRoad : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void roomStatisticsFromTheMainWindowCommand();
  void browserLeftAboveTheScreenOpensOnIt();
  void browserWiderThanTheScreenFitsIt();
  void roomStatisticsPreviewedPrintedAndSavedFromTheToolbar();
  void menusKeepTheirTextSizeAfterThePdfExport_data();
  void menusKeepTheirTextSizeAfterThePdfExport();
  void planRemindersFromTheMainWindow();
  void reportTreeGroupsAndGridSettings();
  void renameFromTheTreeMenuAsksCodeAndName();
};

void TestReportRoad::roomStatisticsFromTheMainWindowCommand() {
  testsupport::FakeClock clock(QDateTime(QDate(2026, 3, 10), QTime(22, 0)));
  testsupport::ScriptedPrompter prompter;
  shelltest::ShellFixture f;
  QVERIFY(f.start());
  QVERIFY(f.loginAs(QStringLiteral("Admin")));
  QVERIFY(DepartedBill(1, QStringLiteral("散客"), 300, QDateTime(QDate(2026, 3, 10), QTime(12, 0))));
  QVERIFY(DepartedBill(2, QStringLiteral("散客"), 200, QDateTime(QDate(2026, 3, 10), QTime(13, 0))));
  QVERIFY(DepartedBill(3, QStringLiteral("协议"), 500, QDateTime(QDate(2026, 3, 10), QTime(14, 0))));
  // Departed the day before: in the month's figures only.
  QVERIFY(DepartedBill(4, QStringLiteral("协议"), 100, QDateTime(QDate(2026, 3, 9), QTime(14, 0))));

  shell::frmMain::Instance()->Execute(1177, QStringLiteral("统计报表"));
  reports::frmReport* w = ShownReportWindow();
  QVERIFY(w);
  QCOMPARE(w->AnlyType(), 1);
  auto* query = w->findChild<QPushButton*>(QStringLiteral("cmdQuery"));
  QVERIFY(query);
  // The window's buttons show the shared pictures of their keys.
  for (const char* name : {"cmdQuery", "cmdExport", "cmdPreview", "Set", "Exit", "First", "Last"}) {
    auto* b = w->findChild<QAbstractButton*>(QLatin1String(name));
    QVERIFY2(b && !b->icon().isNull(), name);
  }
  query->click();
  QVERIFY2(prompter.asked().isEmpty(), qPrintable(prompter.lastMessage()));

  grid::FlexGrid* g = w->ResultGrid();
  const int name = g->ColIndex(QStringLiteral("Name"));
  const int day = g->ColIndex(QStringLiteral("DayFJS"));
  const int dayIncome = g->ColIndex(QStringLiteral("DaySJSR"));
  const int month = g->ColIndex(QStringLiteral("MonFJS"));
  QVERIFY(name > 0 && day > 0 && dayIncome > 0 && month > 0);
  QCOMPARE(g->TextMatrix(0, name), QStringLiteral("客人来源"));
  QCOMPARE(g->TextMatrix(0, day), QStringLiteral("本期房数"));
  QMap<QString, QStringList> rows;
  for (int r = g->FixedRows(); r < g->Rows(); ++r)
    rows.insert(g->TextMatrix(r, name), {g->TextMatrix(r, day), g->TextMatrix(r, month)});
  QCOMPARE(rows.keys(), (QStringList{"协议", "合计", "散客"}));
  QCOMPARE(rows.value(QStringLiteral("散客")), (QStringList{"2", "2"}));
  QCOMPARE(rows.value(QStringLiteral("协议")), (QStringList{"1", "2"}));
  QCOMPARE(rows.value(QStringLiteral("合计")), (QStringList{"3", "4"}));
  // The analysis's own total closes the list.
  QCOMPARE(g->TextMatrix(g->Rows() - 1, name), QStringLiteral("合计"));
  // Ticking 显示总计 and 显示小计 adds no second total that would count 合计 again.
  for (reports::ReportOption o : {reports::ReportOption::ShowZJ, reports::ReportOption::ShowXJ})
    if (!w->OptionBox(o)->isChecked()) w->OptionBox(o)->click();
  query->click();
  QCOMPARE(g->Rows() - g->FixedRows(), 3);
  QCOMPARE(g->TextMatrix(g->Rows() - 1, name), QStringLiteral("合计"));
  QCOMPARE(g->TextMatrix(g->Rows() - 1, day), QStringLiteral("3"));

  w->resize(1100, 520);
  QVERIFY(w->grab().toImage().save(reportstest::ArtifactPath(QStringLiteral("frmReport-roomstats.png"))));
  w->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The report browser closed with its title bar above the top of the screen
// (a window manager or another screen put it there) opens again on the
// screen from the toolbar's 统计报表, its size kept.
void TestReportRoad::browserLeftAboveTheScreenOpensOnIt() {
  testsupport::ScriptedPrompter prompter;
  shelltest::ShellFixture f;
  QVERIFY(f.start());
  QVERIFY(f.loginAs(QStringLiteral("Admin")));
  shell::frmMain::Instance()->resize(1920, 1000);
  QCoreApplication::processEvents();
  QAction* item = ToolBarItem(shell::frmMain::Instance(), 1177);
  QVERIFY(item);
  ClickToolButton(shell::frmMain::Instance()->StandardToolBar(), item);
  reports::frmReport* w = ShownReportWindow();
  QVERIFY(w && w->isWindow());
  const QRect avail = w->screen()->availableGeometry();
  const QSize size(700, 450);
  w->resize(size);
  w->move(avail.left() + 60, avail.top() - 400);
  QCOMPARE(w->y(), avail.top() - 400);
  w->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QVERIFY(!ShownReportWindow());

  ClickToolButton(shell::frmMain::Instance()->StandardToolBar(), item);
  w = ShownReportWindow();
  QVERIFY(w);
  QVERIFY(QTest::qWaitForWindowExposed(w));
  const QRect frame = w->frameGeometry();
  const QString where = QStringLiteral("%1,%2 %3x%4 on %5x%6")
                            .arg(frame.left()).arg(frame.top()).arg(frame.width())
                            .arg(frame.height()).arg(avail.width()).arg(avail.height());
  // Its title bar and left edge on the screen; the whole window when it fits.
  QVERIFY2(frame.top() >= avail.top() && frame.left() >= avail.left(), qPrintable(where));
  QCOMPARE(w->size(), size.expandedTo(w->minimumSize()));
  if (frame.width() <= avail.width() && frame.height() <= avail.height()) {
    QVERIFY2(avail.contains(frame), qPrintable(where));
    QCOMPARE(w->x(), avail.left() + 60);
  }
  w->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Used to go wrong: the browser could not be narrower than its row of option
// boxes (1540 pixels), and a place kept from a wider screen stayed as wide:
// on a 1366 pixel screen its right side and close box were off the screen.
void TestReportRoad::browserWiderThanTheScreenFitsIt() {
  testsupport::ScriptedPrompter prompter;
  shelltest::ShellFixture f;
  QVERIFY(f.start());
  QVERIFY(f.loginAs(QStringLiteral("Admin")));
  shell::frmMain::Instance()->resize(1920, 1000);
  QCoreApplication::processEvents();
  QAction* item = ToolBarItem(shell::frmMain::Instance(), 1177);
  QVERIFY(item);
  ClickToolButton(shell::frmMain::Instance()->StandardToolBar(), item);
  reports::frmReport* w = ShownReportWindow();
  QVERIFY(w && w->isWindow());
  const QRect avail = w->screen()->availableGeometry();
  QVERIFY2(w->minimumSizeHint().width() < 1000, qPrintable(QString::number(w->minimumSizeHint().width())));
  w->move(avail.topLeft());
  w->resize(avail.width() + 200, 500);
  w->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

  ClickToolButton(shell::frmMain::Instance()->StandardToolBar(), item);
  w = ShownReportWindow();
  QVERIFY(w);
  QVERIFY(QTest::qWaitForWindowExposed(w));
  const QRect frame = w->frameGeometry();
  QVERIFY2(avail.contains(frame), qPrintable(QStringLiteral("%1,%2 %3x%4").arg(frame.left()).arg(frame.top())
                                                 .arg(frame.width()).arg(frame.height())));
  QCOMPARE(w->height(), 500);
  w->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The toolbar's 统计报表, 查询, 预览: the preview window shows the shipped room
// statistics sheet with the day's figures; its own 打印 prints through the
// print dialog and 导出PDF writes the same pages into a file.
void TestReportRoad::roomStatisticsPreviewedPrintedAndSavedFromTheToolbar() {
  testsupport::FakeClock clock(QDateTime(QDate(2026, 3, 10), QTime(22, 0)));
  testsupport::ScriptedPrompter prompter;
  shelltest::ShellFixture f;
  QVERIFY(f.start());
  QVERIFY(f.loginAs(QStringLiteral("Admin")));
  testsupport::DialogScript script;  // after the fixture's own, which answered the login
  QVERIFY(DepartedBill(1, QStringLiteral("散客"), 300, QDateTime(QDate(2026, 3, 10), QTime(12, 0))));
  QVERIFY(DepartedBill(2, QStringLiteral("协议"), 500, QDateTime(QDate(2026, 3, 10), QTime(14, 0))));

  QAction* item = ToolBarItem(shell::frmMain::Instance(), 1177);
  QVERIFY(item);
  QCOMPARE(item->text(), QStringLiteral("统计报表"));
  // A main window as wide as a desk's screen shows the whole toolbar.
  shell::frmMain::Instance()->resize(1920, 1000);
  QCoreApplication::processEvents();
  ClickToolButton(shell::frmMain::Instance()->StandardToolBar(), item);
  reports::frmReport* w = ShownReportWindow();
  QVERIFY(w);
  QCOMPARE(w->AnlyType(), 1);
  QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("cmdQuery")), Qt::LeftButton);
  QVERIFY2(prompter.asked().isEmpty(), qPrintable(prompter.lastMessage()));
  QCOMPARE(w->ResultGrid()->Rows() - w->ResultGrid()->FixedRows(), 3);

  auto* previewButton = w->findChild<QToolButton*>(QStringLiteral("cmdPreview"));
  QVERIFY(previewButton);
  QTest::mouseClick(previewButton, Qt::LeftButton);
  reports::ui::frmPreview* p = ShownPreview();
  QVERIFY2(p, qPrintable(prompter.lastMessage()));
  QCOMPARE(p->windowTitle(), QStringLiteral("报表预览"));
  QVERIFY(p->Document().FileName().endsWith(QStringLiteral("/客房报表/客房营业统计.tab")));
  auto* bar = p->findChild<QToolBar*>(QStringLiteral("tbPreview"));
  QVERIFY(bar && bar->isVisible());

  // 打印: the print dialog chooses the printer; the machine's is a headless one here.
  {
    testsupport::ReportTarget printer;
    script.on(QStringLiteral("dlgPrint"), [](QDialog& d) {
      d.findChild<QComboBox*>(QStringLiteral("cmbPrinter"))->setCurrentText(QStringLiteral("Front-Desk"));
      testsupport::Click(d, QStringLiteral("cmdOK"));
    });
    ClickToolButton(bar, p->Action(QStringLiteral("PreviewPrint")));
    QCOMPARE(printer.printed().size(), 1);
    QCOMPARE(printer.printed().first().printer, QStringLiteral("Front-Desk"));
    QStringList paperRows;
    for (int r = 1; r <= printer.printed().first().rows; ++r) paperRows << printer.rowText(0, r);
    const QString paper = paperRows.join('\n');
    QVERIFY2(paper.contains(QStringLiteral("散客")) && paper.contains(QStringLiteral("协议")), qPrintable(paper));
  }

  // 导出PDF: the file chosen, the question to open it answered no.
  const QString pdf = reportstest::ArtifactPath(QStringLiteral("roomstats_road.pdf"));
  QFile::remove(pdf);
  prompter.answerFiles({pdf});
  prompter.answerMessage(platform::No);
  ClickToolButton(bar, p->Action(QStringLiteral("PreviewPdf")));
  QVERIFY2(QFile::exists(pdf), qPrintable(prompter.lastMessage()));
  QCOMPARE(prompter.lastMessage(), QStringLiteral("已成功导出,是否打开相应的文件? 单击是打开相应的文件！"));
  const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
  if (!pdftotext.isEmpty()) {
    QProcess read;
    read.start(pdftotext, {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    QVERIFY(read.waitForFinished(30000));
    const QString text = QString::fromUtf8(read.readAllStandardOutput());
    QVERIFY2(text.contains(QStringLiteral("散客")) && text.contains(QStringLiteral("协议")), qPrintable(text));
  }
  p->close();
  w->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// After 统计报表 › 查询 › 打印 › 导出PDF (over the file written before, then
// not opened), 导出PDF given up, and the preview's 打印 cancelled, the menus
// drew their text a third of its size for the rest of the run: the PDF's
// fonts, scaled to its resolution, stamped their size on the glyphs the
// screen shares with them.
void TestReportRoad::menusKeepTheirTextSizeAfterThePdfExport_data() {
  QTest::addColumn<int>("engine");
  QTest::newRow("single-user") << 0;
  QTest::newRow("network") << 1;
}

void TestReportRoad::menusKeepTheirTextSizeAfterThePdfExport() {
  QFETCH(int, engine);
  if (engine == 1) TV_REQUIRE_PG();
  testsupport::FakeClock clock(QDateTime(QDate(2026, 3, 10), QTime(22, 0)));
  testsupport::ScriptedPrompter prompter;
  shelltest::ShellFixture f;
  QVERIFY(f.start(engine));
  QVERIFY(f.loginAs(QStringLiteral("Admin")));
  testsupport::DialogScript script;
  QVERIFY(DepartedBill(1, QStringLiteral("散客"), 300, QDateTime(QDate(2026, 3, 10), QTime(12, 0))));
  shell::frmMain* main = shell::frmMain::Instance();
  main->resize(1920, 1000);
  main->activateWindow();
  QVERIFY(QTest::qWaitForWindowExposed(main));
  const QFont appFont = QApplication::font();
  const MenuLook fileMenu = OpenMenuOfTheBar(main, 0), operMenu = OpenMenuOfTheBar(main, 3);
  QVERIFY(fileMenu.textHeight > 0 && operMenu.textHeight > 0);

  ClickToolButton(main->StandardToolBar(), ToolBarItem(main, 1177));
  reports::frmReport* w = ShownReportWindow();
  QVERIFY(w);
  QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("cmdQuery")), Qt::LeftButton);
  QTest::mouseClick(w->findChild<QToolButton*>(QStringLiteral("cmdPreview")), Qt::LeftButton);
  reports::ui::frmPreview* p = ShownPreview();
  QVERIFY2(p, qPrintable(prompter.lastMessage()));
  QVERIFY(QTest::qWaitForWindowExposed(p));
  QVERIFY(reportstest::DropUnheldGlyphs());
  auto* bar = p->findChild<QToolBar*>(QStringLiteral("tbPreview"));
  const QString pdf = reportstest::ArtifactPath(QStringLiteral("menus_after_pdf_%1.pdf").arg(engine));
  QFile::remove(pdf);
  for (int time = 0; time < 2; ++time) {  // the second time over the file of the first
    prompter.answerFiles({pdf});
    prompter.answerMessage(platform::No);
    ClickToolButton(bar, p->Action(QStringLiteral("PreviewPdf")));
    QVERIFY2(QFileInfo(pdf).size() > 0, qPrintable(prompter.lastMessage()));
  }
  prompter.answerFiles({});  // Esc in the file dialog
  ClickToolButton(bar, p->Action(QStringLiteral("PreviewPdf")));
  script.on(QStringLiteral("dlgPrint"), [](QDialog& d) { d.reject(); });
  ClickToolButton(bar, p->Action(QStringLiteral("PreviewPrint")));
  QCOMPARE(script.met(), QStringList{QStringLiteral("dlgPrint")});
  p->close();
  w->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

  QCOMPARE(QApplication::font(), appFont);
  QCOMPARE(OpenMenuOfTheBar(main, 0), fileMenu);
  QCOMPARE(OpenMenuOfTheBar(main, 3), operMenu);
}

// The plan reminders: 维修计划 marks the reports with due plans and runs a
// report as soon as it is clicked; the reminder window lists the plan group.
void TestReportRoad::planRemindersFromTheMainWindow() {
  testsupport::ScriptedPrompter prompter;
  shelltest::ShellFixture f;
  QVERIFY(f.start());
  QVERIFY(f.loginAs(QStringLiteral("Admin")));
  // A maintenance plan due in ten days: state 5 after the recalculation.
  QVERIFY(shelltest::ShellFixture::exec(QStringLiteral("Insert Into Equip_WXJH (ID, ObjID, DateN, JHState, JHType) Values (1, 1, ?, 1, 0)"),
                                        {QDateTime(QDate::currentDate().addDays(10), QTime(0, 0))}));
  shell::frmMain::Instance()->Execute(1203, QStringLiteral("维修计划"));
  reports::frmReport* w = ShownReportWindow();
  QVERIFY2(w, qPrintable(prompter.lastMessage()));
  QCOMPARE(w->AnlyType(), 6032);
  QStringList texts;
  for (dictionaries::Node* node : w->Tree()->tree().AllNodes()) texts << dictionaries::IndexTree::Text(node);
  QVERIFY2(texts.contains(QStringLiteral("维修计划提醒[*]")), qPrintable(texts.join('|')));
  QVERIFY2(texts.contains(QStringLiteral("检验计划提醒")), qPrintable(texts.join('|')));
  // Click-run: choosing a report runs it.
  w->ClickNode(QStringLiteral("6036K"));
  QCOMPARE(w->AnlyType(), 6036);
  w->ClickNode(QStringLiteral("6032K"));
  QVERIFY2(prompter.asked().isEmpty(), qPrintable(prompter.lastMessage()));
  QCOMPARE(w->ResultGrid()->Rows() - w->ResultGrid()->FixedRows(), 1);
  w->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  // The reminder window shows the plan group among the reminders.
  shell::frmMain::Instance()->Execute(1156, QStringLiteral("显示提醒"));
  w = ShownReportWindow();
  QVERIFY(w);
  QCOMPARE(w->windowTitle(), QStringLiteral("提醒显示"));
  texts.clear();
  for (dictionaries::Node* node : w->Tree()->tree().AllNodes()) texts << dictionaries::IndexTree::Text(node);
  QVERIFY2(texts.contains(QStringLiteral("设备计划提醒")) && texts.contains(QStringLiteral("维修计划提醒[*]")), qPrintable(texts.join(QLatin1Char(0x7c))));
  w->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A window opened to debug adds and deletes report groups through the tree's
// menu; the grid menu opens the grid settings of the result.
void TestReportRoad::reportTreeGroupsAndGridSettings() {
  testsupport::ScriptedPrompter prompter;
  shelltest::ShellFixture f;
  QVERIFY(f.start());
  QVERIFY(f.loginAs(QStringLiteral("Admin")));
  testsupport::DialogScript script;  // after the fixture's own, which answered the login
  shell::mdlNav::Services().showReportWindow(2, QStringLiteral("AnlyList"), QString(), true, 1);
  reports::frmReport* w = ShownReportWindow();
  QVERIFY(w);
  QCOMPARE(w->PopupItems(1).first().id, 1035);
  dictionaries::IndexTree& tree = w->Tree()->tree();
  tree.SetSelectedItem(tree.Find(QStringLiteral("100K")));
  script.on(QStringLiteral("dlgInputDB"), [](QDialog& d) {
    testsupport::SetText(d, QStringLiteral("txtName"), QStringLiteral("月度报表"));
    testsupport::Click(d, QStringLiteral("cmdOK"));
  });
  w->ExecuteCommand(1036);
  const QVariant id = core::gDbSys->Scalar(QStringLiteral("Select ID From AnlyList Where Name='月度报表' And ParentID=100"));
  QVERIFY2(id.isValid() && id.toInt() > 0, qPrintable(prompter.lastMessage()));
  dictionaries::Node* group = tree.Find(id.toString() + QLatin1Char('K'));
  QVERIFY(group);
  QCOMPARE(tree.SelectedItem(), group);
  // Empty, it goes again after the question.
  prompter.answerMessage(platform::Ok);
  w->ExecuteCommand(1037);
  QCOMPARE(core::gDbSys->Scalar(QStringLiteral("Select Count(*) From AnlyList Where Name='月度报表'")).toInt(), 0);
  QVERIFY(!tree.Find(id.toString() + QLatin1Char('K')));
  // The result grid's column settings and the sort order settings.
  w->ExecuteCommand(1);
  w->ExecuteCommand(1155);
  QCOMPARE(script.met().count(QStringLiteral("dlgGridSet")), 2);
  w->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// 修改报表名称 on the report tree's menu: the group prompt 分组维护 with the
// report's code and name, both written; the browser's exit button reads 退出.
void TestReportRoad::renameFromTheTreeMenuAsksCodeAndName() {
  testsupport::ScriptedPrompter prompter;
  shelltest::ShellFixture f;
  QVERIFY(f.start());
  QVERIFY(f.loginAs(QStringLiteral("Admin")));
  testsupport::DialogScript script;
  shell::frmMain::Instance()->Execute(1177, QStringLiteral("统计报表"));
  reports::frmReport* w = ShownReportWindow();
  QVERIFY(w);
  QVERIFY(QTest::qWaitForWindowExposed(w->window()));
  auto* exit = w->findChild<QPushButton*>(QStringLiteral("Exit"));
  QVERIFY(exit);
  QCOMPARE(exit->text(), QStringLiteral("退出"));
  dictionaries::IndexTree& tree = w->Tree()->tree();
  dictionaries::Node* node = tree.Find(QStringLiteral("100K"));
  QVERIFY(node);
  const QString before = dictionaries::IndexTree::Text(node);
  tree.SetSelectedItem(node);
  QString caption, offered;
  script.on(QStringLiteral("dlgInputDB"), [&](QDialog& d) {
    caption = d.windowTitle();
    offered = testsupport::Text(d, QStringLiteral("txtName"));
    testsupport::SetText(d, QStringLiteral("txtCode"), QStringLiteral("KF"));
    testsupport::SetText(d, QStringLiteral("txtName"), QStringLiteral("客房统计"));
    testsupport::Click(d, QStringLiteral("cmdOK"));
  });
  QVERIFY(ChooseTreeMenuItem(w, QStringLiteral("修改报表名称")));
  QVERIFY2(prompter.asked().isEmpty(), qPrintable(prompter.lastMessage()));
  QCOMPARE(script.met(), QStringList{QStringLiteral("dlgInputDB")});
  QCOMPARE(caption, QStringLiteral("分组维护"));
  QCOMPARE(offered, before);
  QCOMPARE(dictionaries::IndexTree::Text(node), QStringLiteral("客房统计"));
  QCOMPARE(core::gDbSys->Scalar(QStringLiteral("Select Name From AnlyList Where ID=100")).toString(), QStringLiteral("客房统计"));
  QCOMPARE(core::gDbSys->Scalar(QStringLiteral("Select Code From AnlyList Where ID=100")).toString(), QStringLiteral("KF"));
  w->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TV_TEST_MAIN(TestReportRoad)
#include "tst_reportroad.moc"
