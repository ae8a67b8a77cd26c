// The import dialog on the program's road: the member list's import command
// opens it for the list's table; a CSV's rows, mapped by the grid type's
// captions, reach the table and show in the list; a source whose headers
// name no caption is refused before anything is stored; a second caller's
// set-up replaces the first one's table and group.

#include <QtTest>

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTabBar>
#include <QTemporaryDir>
#include <QToolBar>

#include "app/AccountSessions.h"
#include "core/DbGlobals.h"
#include "core/db/DbTool.h"
#include "doclist/ui/dlgCustomer.h"
#include "doclist/ui/frmDocument.h"
#include "params/AccountSession.h"
#include "grid/FlexGridModel.h"
#include "grid/ui/FlexGrid.h"
#include "params/mdlSystemLists.h"
#include "shell/mdlNav.h"
#include "shell/ui/frmMain.h"
#include "shell/ui/helpers/ShellFixture.h"
#include "support/FakeClock.h"
#include "support/ScriptedPrompter.h"
#include "support/TestRegistry.h"
#include "support/ui/GridTyping.h"
#include "transfer/CsvText.h"
#include "transfer/ImportSource.h"
#include "transfer/XlsxWriter.h"
#include "transfer/ui/dlgImpData.h"

namespace {

// Opens the list through menu code 1704 and returns the first list window found in the workspace,
// or null when there is no main window or no such window. The window is made active because
// ImportDialogOfTheList sends its command to the main window without naming a list.
doclist::frmDocument* OpenListForImport() {
  testsupport::ScriptedPrompter opening;
  shell::mdlNav::WinCmdMsg(1704, QString(), QString());
  shell::frmMain* main = shell::frmMain::Instance();
  if (!main) return nullptr;
  for (QMdiSubWindow* sub : main->Workspace()->subWindowList())
    if (auto* d = qobject_cast<doclist::frmDocument*>(sub->widget())) {
      main->Workspace()->setActiveSubWindow(sub);
      // No group kept: the members show once 查询 runs.
      if (QAction* find = d->TopToolbar(2)->findChild<QAction*>(QStringLiteral("Find"))) find->trigger();
      return d;
    }
  return nullptr;
}

// F3 pressed on the main window: the member list 快速查询 with its tabs,
// every member shown (查询).
doclist::frmDocument* QuickFindForImport() {
  // The key press can fail; null then tells the caller, as it does when no matching dialog is
  // visible.
  if (!shelltest::ShellFixture::pressKey(Qt::Key_F3)) return nullptr;
  // This list sits inside a top-level dialog, not in the MDI workspace, so the search goes over
  // the application's top-level widgets. Visibility and the table name together keep a hidden
  // dialog, or one for another table, from being taken.
  for (QWidget* top : QApplication::topLevelWidgets())
    if (auto* d = qobject_cast<doclist::dlgCustomer*>(top); d && d->isVisible() && d->List()->GetTableName() == "Member") {
      if (QAction* find = d->List()->TopToolbar(2)->findChild<QAction*>(QStringLiteral("Find"))) find->trigger();
      return d->List();
    }
  return nullptr;
}

// Takes the first visible import dialog, or null. The visibility test matters because a closed
// dialog can still be among the top-level widgets.
transfer::ui::dlgImpData* ShownImportDialog() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* d = qobject_cast<transfer::ui::dlgImpData*>(w); d && d->isVisible()) return d;
  return nullptr;
}

// The member list's import command (1076) and the dialog it shows.
transfer::ui::dlgImpData* ImportDialogOfTheList() {
  {
    // The inner block ends this prompter before the caller makes its own, so what is asked while
    // the dialog opens does not count among the messages a test checks later.
    testsupport::ScriptedPrompter quiet;
    shell::frmMain::Instance()->Execute(1076, QStringLiteral("导入数据"));
  }
  return ShownImportDialog();
}

// Returns an empty string for an unknown key. Tests build their header rows from these captions,
// so the columns match whatever captions the grid type holds.
QString CaptionOf(const params::CalcParmDict& fields, const QString& key) {
  const auto item = fields.Item(key);
  return item ? item->name : QString();
}

// An Access file as the opener hands it over: two tables, the members'
// and an empty one; what it was asked is kept.
class FakeAccessFile : public transfer::TableSource {
 public:
  // The tables are owned, but the asked list belongs to the caller and must outlive this object,
  // since Rows writes through the pointer.
  FakeAccessFile(QMap<QString, transfer::Sheet> tables, QStringList* asked) : tables_(std::move(tables)), asked_(asked) {}
  // QMap keeps its keys sorted, so the tables come in key order, not in the order the test wrote
  // them. This call has no failing case and leaves the error text alone.
  std::optional<QStringList> Tables(QString*) override { return tables_.keys(); }
  std::optional<transfer::Sheet> Rows(const QString& table, QString* error) override {
    *asked_ << table;
    // The name is logged before this check, so a request for an unknown table is recorded too.
    // That path writes through the error pointer and therefore needs a non-null one.
    if (!tables_.contains(table)) {
      *error = QStringLiteral("no table ") + table;
      return std::nullopt;
    }
    return tables_.value(table);
  }

 private:
  QMap<QString, transfer::Sheet> tables_;
  QStringList* asked_;
};

}  // namespace

// Qt Test runs init before and cleanup after each test function and each data row, so each starts
// with a new clock, fixture and login. Only the temporary directory is shared by the whole run,
// which is why the tests use different file names in it.
class TestImportDialog : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void init();
  void cleanup();
  void memberListImportsCsvRows();
  void headerMatchingNoCaptionRefused_data();
  void headerMatchingNoCaptionRefused();
  void secondCallerResetsTableAndGroup();
  void accessTableImportsThroughTheDialog();
  void propertyTabImportsUnderTheCurrentRecord();

 private:
  std::unique_ptr<testsupport::FakeClock> clock_;
  std::unique_ptr<shelltest::ShellFixture> f_;
  QTemporaryDir dir_;
};

void TestImportDialog::init() {
  // The fixed clock is in place before the fixture starts and goes after it in cleanup, so the
  // program's whole run sees the same faked time.
  clock_ = std::make_unique<testsupport::FakeClock>(QDateTime(QDate(2025, 11, 30), QTime(10, 0)));
  f_ = std::make_unique<shelltest::ShellFixture>();
  QVERIFY(f_->start());
  QVERIFY(f_->loginAs(QStringLiteral("Admin")));
}

// A failed check returns from a test at once and can leave windows open, so they are closed here,
// before the fixture they work on is destroyed.
void TestImportDialog::cleanup() {
  if (auto* d = ShownImportDialog()) d->close();
  if (shell::frmMain* main = shell::frmMain::Instance()) main->Workspace()->closeAllSubWindows();
  f_.reset();
  clock_.reset();
}

void TestImportDialog::memberListImportsCsvRows() {
  // Code M1 is taken before the import, so the imported M1 has to be stored under another code.
  QVERIFY(shelltest::ShellFixture::exec(QStringLiteral("Insert Into Member (ID, Code, Name) Values (1, 'M1', '老会员')")));
  doclist::frmDocument* list = OpenListForImport();
  QVERIFY(list);
  transfer::ui::dlgImpData* d = ImportDialogOfTheList();
  QVERIFY(d);
  const QString code = CaptionOf(d->Fields(), QStringLiteral("Code"));
  const QString name = CaptionOf(d->Fields(), QStringLiteral("Name"));
  QVERIFY2(!code.isEmpty() && !name.isEmpty(), "the member grid type has captions for Code and Name");
  transfer::Sheet rows;
  rows.rows.push_back({code, name});
  // The comma makes the CSV field need quoting and the apostrophe would end an unescaped SQL
  // string, so this one name tests both the file and the insert.
  rows.rows.push_back({QStringLiteral("M1"), QStringLiteral("O'Brien, Jr.")});
  rows.rows.push_back({QStringLiteral("M9"), QStringLiteral("新会员")});
  const QString path = dir_.filePath(QStringLiteral("members.csv"));
  QVERIFY(transfer::WriteCsv(rows, path));
  testsupport::ScriptedPrompter prompter;
  QVERIFY(d->OpenSource(path));
  // The source grid puts a mapping row and a number column in front of the data: the sheet's row
  // 1, column 0 lands at grid row 2, column 1.
  QCOMPARE(d->grdTbl()->model()->TextMatrix(2, 1), QStringLiteral("M1"));
  d->DoImport();
  QCOMPARE(prompter.lastMessage(), QStringLiteral("已成功导入2记录！对于重复记录系统会自动加上后缀字母"));
  // The repeated code got the suffix _B. The older member keeps M1, and the total below is 1 + 2 =
  // 3 records.
  QCOMPARE(shelltest::ShellFixture::scalar(QStringLiteral("Select Name From Member Where Code='M1_B'")).toString(),
           QStringLiteral("O'Brien, Jr."));
  QCOMPARE(shelltest::ShellFixture::scalar(QStringLiteral("Select Count(*) From Member")).toInt(), 3);
  // The list shows the new records.
  grid::FlexGrid* g = list->GetActiveGrid();
  const int col = g->ColIndex(QStringLiteral("Code"));
  QVERIFY(col >= 0);
  QStringList shown;
  // Starts after the fixed heading rows, so only records are collected.
  for (int r = g->FixedRows(); r < g->Rows(); ++r) shown << g->TextMatrix(r, col);
  QVERIFY2(shown.contains(QStringLiteral("M9")), qPrintable(shown.join(',')));
}

void TestImportDialog::headerMatchingNoCaptionRefused_data() {
  QTest::addColumn<QString>("file");
  QTest::newRow("csv") << "cards.csv";
  QTest::newRow("xlsx") << "cards.xlsx";
}

// No column is mapped when no header names a caption of the grid type and
// none was chosen in the mapping row: the import says so and stores nothing.
void TestImportDialog::headerMatchingNoCaptionRefused() {
  QFETCH(QString, file);
  QVERIFY(shelltest::ShellFixture::exec(QStringLiteral("Insert Into Member (ID, Code, Name) Values (1, 'M1', '老会员')")));
  QVERIFY(OpenListForImport());
  transfer::ui::dlgImpData* d = ImportDialogOfTheList();
  QVERIFY(d);
  const QStringList headers{QStringLiteral("卡号"), QStringLiteral("Holder's name")};
  // Checks the precondition first: if a header did name a caption, its column would be mapped and
  // the refusal below would not be the case under test. The lookup is given the caption in upper
  // case.
  for (const QString& h : headers)
    QVERIFY2(params::mdlSystem::GetFieldKeyByCaption(d->Fields(), h.toUpper()).isEmpty(), qPrintable(h));
  transfer::Sheet rows;
  rows.name = QStringLiteral("Sheet1");
  rows.rows.push_back({headers[0], headers[1]});
  rows.rows.push_back({QStringLiteral("C1"), QStringLiteral("O'Brien")});
  rows.rows.push_back({QStringLiteral("C2"), QStringLiteral("新会员")});
  const QString path = dir_.filePath(file);
  transfer::Workbook book;
  book.sheets << rows;
  // The file name's ending picks the writer, so both data rows run the same checks on the same
  // cells.
  QVERIFY(file.endsWith(QLatin1String(".csv")) ? transfer::WriteCsv(rows, path) : transfer::WriteXlsx(book, path));
  testsupport::ScriptedPrompter prompter;
  QVERIFY2(d->OpenSource(path), qPrintable(prompter.lastMessage()));
  const grid::FlexGridModel& g = *d->grdTbl()->model();
  QCOMPARE(g.TextMatrix(2, 1), QStringLiteral("C1"));
  QCOMPARE(g.TextMatrix(0, 2), headers[1]);
  // An empty column key is the mark of an unmapped column; both source columns must have it before
  // the import is tried.
  QVERIFY(g.ColKey(1).isEmpty() && g.ColKey(2).isEmpty());
  // Drops anything recorded while the file was opened, so the count of one below belongs to
  // DoImport alone.
  prompter.clear();
  d->DoImport();
  QCOMPARE(prompter.asked().size(), 1);
  QCOMPARE(prompter.lastMessage(), QStringLiteral("请至少选定一列匹配，在第一行中下拉选择，再导入！      "));
  QCOMPARE(shelltest::ShellFixture::scalar(QStringLiteral("Select Count(*) From Member")).toInt(), 1);
  // The dialog stays open after the refusal, so a column can still be chosen and the import tried
  // again.
  QVERIFY(d->isVisible());
}

void TestImportDialog::secondCallerResetsTableAndGroup() {
  QVERIFY(shelltest::ShellFixture::exec(
      QStringLiteral("Insert Into Mem_Group (ID, ParentID, Code, Name, OrderNo) Values (31, 0, 'G31', '金卡', 1)")));
  core::DbTool* db = &app::CurrentSession()->db();
  // One dialog object is set up twice without being shown. Group 31 and its combo entry come from
  // the first call; the second passes group 0 and no group table, so anything left in the combo
  // would be the first caller's.
  transfer::ui::dlgImpData d;
  d.Init(nullptr, db, 31, 0, QStringLiteral("Mem_Group"), QStringLiteral("Member"), QStringLiteral("会员"), {});
  QCOMPARE(d.CurrentGroup(), 31);
  QCOMPARE(d.cmbGroup()->currentText(), QStringLiteral("金卡"));
  d.Init(nullptr, db, 0, 0, QString(), QStringLiteral("Pub_CJB"), QStringLiteral("商品资料"), {});
  QCOMPARE(d.CurrentGroup(), 0);
  QCOMPARE(d.cmbGroup()->count(), 0);
  QCOMPARE(d.windowTitle(), QStringLiteral("导入记录[商品资料]"));
}

// An Access file goes through the one source interface: its tables fill the
// sheet box, the chosen table's rows the source grid, and the import stores
// them as it does a workbook's.
void TestImportDialog::accessTableImportsThroughTheDialog() {
  QVERIFY(OpenListForImport());
  transfer::ui::dlgImpData* d = ImportDialogOfTheList();
  QVERIFY(d);
  const QString code = CaptionOf(d->Fields(), QStringLiteral("Code"));
  const QString name = CaptionOf(d->Fields(), QStringLiteral("Name"));
  transfer::Sheet members;
  members.rows.push_back({code, name});
  members.rows.push_back({QStringLiteral("A1"), QStringLiteral("张三")});
  members.rows.push_back({QStringLiteral("A2"), QStringLiteral("O'Brien")});
  transfer::Sheet other;
  other.rows.push_back({code, name});
  other.rows.push_back({QStringLiteral("B1"), QStringLiteral("别表")});
  QStringList asked, opened;
  // Installing an opener hands back the previous one, which is kept for restoring. The lambda
  // holds the test's local lists by reference and records the file name of each call.
  const transfer::TableSourceOpener before = transfer::SetAccessSourceOpener(
      [&](const QString& path, QString*) -> std::unique_ptr<transfer::TableSource> {
        opened << QFileInfo(path).fileName();
        return std::make_unique<FakeAccessFile>(QMap<QString, transfer::Sheet>{{"会员表", members}, {"其他", other}},
                                                &asked);
      });
  const QString path = dir_.filePath(QStringLiteral("members.mdb"));
  QFile file(path);
  // The length is given explicitly because the bytes begin with a zero, where a plain C string
  // would end: 4 + 15 + 1 = 20. The fake opener uses only the path, not this content.
  QVERIFY(file.open(QIODevice::WriteOnly) && file.write(QByteArray("\0\x01\0\0Standard Jet DB\0", 20)) == 20);
  file.close();
  testsupport::ScriptedPrompter prompter;
  const bool shown = d->OpenSource(path, QStringLiteral("会员表"));
  // Restored before the result is checked, since a failing check returns from the test and would
  // leave the fake opener installed.
  transfer::SetAccessSourceOpener(before);
  QVERIFY2(shown, qPrintable(prompter.lastMessage()));
  QVERIFY(!opened.isEmpty());
  // Exactly one read, of the chosen table: the other table is listed in the sheet box but its rows
  // are not fetched.
  QCOMPARE(asked, QStringList{"会员表"});
  auto* sheets = d->findChild<QComboBox*>(QStringLiteral("cmbSheet"));
  QVERIFY(sheets);
  QCOMPARE(sheets->count(), 2);
  QCOMPARE(sheets->currentText(), QStringLiteral("会员表"));
  QCOMPARE(d->grdTbl()->model()->TextMatrix(2, 1), QStringLiteral("A1"));
  QCOMPARE(d->grdTbl()->model()->TextMatrix(3, 2), QStringLiteral("O'Brien"));
  d->DoImport();
  QCOMPARE(prompter.lastMessage(), QStringLiteral("已成功导入2记录！对于重复记录系统会自动加上后缀字母"));
  QCOMPARE(shelltest::ShellFixture::scalar(QStringLiteral("Select Name From Member Where Code='A2'")).toString(),
           QStringLiteral("O'Brien"));
  QCOMPARE(shelltest::ShellFixture::scalar(QStringLiteral("Select Count(*) From Member Where Code='B1'")).toInt(), 0);
}

// The import button of a property tab (member top-ups, the F3 list's tab): rows whose member
// code names a member go under that member, the others under the current
// record; each member's totals are counted once, and the tab shows them.
void TestImportDialog::propertyTabImportsUnderTheCurrentRecord() {
  // The values are bound to placeholders, so the apostrophe in the second code needs no escaping.
  // M1 gets ID 1 and O'Brien ID 2, the numbers the ObjID checks rely on.
  for (const QVariantList& m : QList<QVariantList>{{1, "M1", "张三"}, {2, "O'Brien", "乙"}})
    QVERIFY(shelltest::ShellFixture::exec(QStringLiteral("Insert Into Member (ID, Code, Name) Values (?, ?, ?)"), m));
  doclist::frmDocument* list = QuickFindForImport();
  QVERIFY(list);
  int tab = -1;
  for (int i = 0; i < list->PropTabs().size(); ++i)
    if (list->PropTabs()[i].TabCaption == QStringLiteral("充值导入")) tab = i;
  QVERIFY(tab >= 0);
  grid::FlexGrid* g = list->GetActiveGrid();
  const int codeCol = g->ColIndex(QStringLiteral("Code"));
  int m1 = -1;
  for (int r = g->FixedRows(); r < g->Rows(); ++r)
    if (g->TextMatrix(r, codeCol) == QLatin1String("M1")) m1 = r;
  // The clicks below are real mouse events at widget positions, so the window has to be on screen
  // first.
  QVERIFY(QTest::qWaitForWindowExposed(list));
  // Clicking M1 makes it the current record, the one that receives rows whose code names no
  // member.
  QVERIFY(testsupport::ClickCell(*g, m1, codeCol));
  QTabBar* tabs = list->PropTabBar();
  QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(tab).center());
  QCOMPARE(list->CurPropPage(), tab);
  QVERIFY(list->PropGrid());
  // The tab starts empty, so the single row counted at the end can only come from the import.
  QCOMPARE(list->PropGrid()->Rows() - list->PropGrid()->FixedRows(), 0);
  auto* bar = list->findChild<QToolBar*>(QStringLiteral("tbrPropEx"));
  QVERIFY(bar);
  QAction* import = bar->findChild<QAction*>(QStringLiteral("Import"));
  QVERIFY(import);
  QVERIFY(import->isVisible());
  {
    testsupport::ScriptedPrompter quiet;
    import->trigger();
  }
  transfer::ui::dlgImpData* d = ShownImportDialog();
  QVERIFY(d);
  QVERIFY(d->PropertyRows());
  transfer::Sheet rows;
  rows.rows.push_back({QStringLiteral("会员编码"), QStringLiteral("充值金额"), QStringLiteral("充值单号")});
  // An amount with a thousands separator: it must be stored as 1000, so that with the 20 of P3
  // this member has 1020.
  rows.rows.push_back({QStringLiteral("O'Brien"), QStringLiteral("1,000"), QStringLiteral("P1")});
  rows.rows.push_back({QStringLiteral("nobody"), QStringLiteral("50"), QStringLiteral("P2")});
  rows.rows.push_back({QStringLiteral("O'Brien"), QStringLiteral("20"), QStringLiteral("P3")});
  const QString path = dir_.filePath(QStringLiteral("topups.csv"));
  QVERIFY(transfer::WriteCsv(rows, path));
  testsupport::ScriptedPrompter prompter;
  QVERIFY(d->OpenSource(path));
  d->DoImport();
  QCOMPARE(shelltest::ShellFixture::scalar(QStringLiteral("Select Count(*) From Mem_Pay")).toInt(), 3);
  // The code "nobody" matches no member, so P2 falls to the current record, ID 1.
  QCOMPARE(shelltest::ShellFixture::scalar(QStringLiteral("Select ObjID From Mem_Pay Where BillCode = 'P2'")).toInt(), 1);
  QCOMPARE(shelltest::ShellFixture::scalar(QStringLiteral("Select Sum(JFValue) From Mem_Pay Where ObjID = 2")).toDouble(),
           1020.0);
  // Two rows went to this member, yet the total must be 1000 + 20 = 1020; adding the sum once per
  // row would give 2040.
  QCOMPARE(shelltest::ShellFixture::scalar(QStringLiteral("Select TotalJE From Member Where ID = 2")).toDouble(), 1020.0);
  QCOMPARE(shelltest::ShellFixture::scalar(QStringLiteral("Select TotalJE From Member Where ID = 1")).toDouble(), 50.0);
  QVERIFY2(prompter.lastMessage().contains(QStringLiteral("3")), qPrintable(prompter.lastMessage()));
  // The tab shows the current member's new row (the layout of the tab's
  // grid type is the list's business, not looked at here).
  grid::FlexGrid* prop = list->PropGrid();
  QVERIFY(prop);
  // Three rows were stored but the tab belongs to M1, so it shows P2 alone.
  QCOMPARE(prop->Rows() - prop->FixedRows(), 1);
  // Closes the top-level dialog around the list, which the workspace's closeAllSubWindows in
  // cleanup does not reach.
  list->window()->close();
}

TV_TEST_MAIN(TestImportDialog)
#include "tst_importdialog.moc"
