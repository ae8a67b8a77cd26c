// The catalogue's price and bill-of-material pages and their pop-up
// commands on the program's road: a typed price is stored or refused with
// the cell restored, a price row becomes the goods' default, the rights of
// the window's commands are checked, components are added, saved and then
// refused once the goods is audited.

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QProcess>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

#include "catalogue/GoodsMenus.h"
#include "catalogue/GoodsPrint.h"
#include "core/Globals.h"
#include "reports/templates/PreviewDocument.h"
#include "support/ReportTarget.h"
#include "catalogue/ui/frmGoods.h"
#include "catalogue/ui/helpers/GoodsWindowRows.h"
#include "grid/ui/FlexGrid.h"
#include "shell/ui/helpers/ShellFixture.h"
#include "support/FakeClock.h"
#include "support/ScriptedPrompter.h"
#include "support/TestRegistry.h"
#include "support/ui/GridTyping.h"

namespace {

using catalogue::MenuKind;
namespace cmd = catalogue::cmd;

// Types into a cell as a user does (double-click, keys, Enter); true when
// the cell took it and the editor closed.
bool TypeInto(grid::FlexGrid& g, int row, const QString& key, const QString& text) {
  // Finds the column by its key, so tests do not depend on column order. Callers that expect a
  // refusal drop the result and check the grid, the message and the database instead.
  return testsupport::TypeIntoCell(g, row, g.ColIndex(key), text);
}

// Reads one value from the account set's database, so a check sees what was really stored and not
// what the window shows.
QVariant Stored(const QString& sql) { return shelltest::ShellFixture::scalar(sql); }

}  // namespace

// Qt Test runs init and cleanup around every test function, and around each data row of the
// table-driven ones, so a test can change goods, prices or rights without touching the next. The
// tests drive the window through its commands and grids, then compare three places: the grid, the
// last prompt and the stored rows.
class TestGoodsTabs : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void init();
  void cleanup();
  // Qt Test pairs a table with its test by the _data suffix and runs the test once per row.
  // Renaming one of the two without the other breaks the pair.
  void typedPriceStoredOrRefused_data();
  void typedPriceStoredOrRefused();
  void priceRowBecomesDefault();
  void stockLimitTypedForSelectedGoods();
  void commandsCheckTheWindowsRights_data();
  void commandsCheckTheWindowsRights();
  void componentsAddedSavedThenAudited();
  void exchangeFileOpenedInPlace();
  void bomPrintedThroughTemplate();
  void listCommands();
  void bomExportedToExcel();
  void picturesPane();

 private:
  catalogue::ui::frmGoods* open(int tab);
  std::unique_ptr<testsupport::FakeClock> clock_;
  std::unique_ptr<shelltest::ShellFixture> f_;
  std::unique_ptr<testsupport::ScriptedPrompter> prompts_;
};

// Builds the starting state the row numbers and totals in the tests rest on: one group, three
// goods in it and one price row for the first goods. A failed check here makes Qt Test skip the
// test function.
void TestGoodsTabs::init() {
  clock_ = std::make_unique<testsupport::FakeClock>(QDateTime(QDate(2024, 3, 31), QTime(18, 0)));
  f_ = std::make_unique<shelltest::ShellFixture>();
  QVERIFY(f_->start());
  QVERIFY(f_->loginAs(QStringLiteral("Admin")));
  // Created after the login, so it records only the prompts of the test itself.
  prompts_ = std::make_unique<testsupport::ScriptedPrompter>();
  // Goods and groups the fixture may bring along would shift the list rows and the counts, for
  // example the 3 goods expected after a typed price.
  QVERIFY(shelltest::ShellFixture::exec(QStringLiteral("Delete From Pub_CJB")));
  QVERIFY(shelltest::ShellFixture::exec(QStringLiteral("Delete From Pub_CJGroup")));
  // Group ID 3 is what the tests click as "3K".
  QVERIFY(cataloguewin::GroupRow(3, 0, QStringLiteral("饮料")));
  // The list shows these in this order, so FixedRows() is 0501, FixedRows() + 1 is 0502 and
  // FixedRows() + 2 is 0900. The last two arguments are the group and the sale price.
  QVERIFY(cataloguewin::GoodsRow(1, QStringLiteral("0501"), QStringLiteral("矿泉水"), 3, 5) &&
          cataloguewin::GoodsRow(2, QStringLiteral("0502"), QStringLiteral("可乐"), 3, 6) &&
          cataloguewin::GoodsRow(3, QStringLiteral("0900"), QStringLiteral("套餐"), 3, 20));
  // Sale price 4 differs from the 5 on goods 0501, so a test can tell whether the price row was
  // taken over.
  QVERIFY(shelltest::ShellFixture::exec(
      QStringLiteral("Insert Into Pub_CJPrice (ID, Code, OrderNo, Name, Unit, CostPrice, SalePrice) "
                     "Values (1, '0501', 1, '会员价', '瓶', 2, 4)")));
}

// Undoes init in reverse: the windows close while the prompter, database and clock they may still
// use exist, then those go, the last made first.
void TestGoodsTabs::cleanup() {
  cataloguewin::CloseCatalogues();
  prompts_.reset();
  f_.reset();
  clock_.reset();
}

// Opens the catalogue on one page with group 3 listed. The tests use page 0 for stock, 1 for
// prices and 2 for the bill of material. QVERIFY cannot be used in a function that returns a
// value, so failure comes back as null and the caller must check it.
catalogue::ui::frmGoods* TestGoodsTabs::open(int tab) {
  catalogue::ui::frmGoods* w = cataloguewin::OpenFromPage();
  if (!w) return nullptr;
  // The bill-of-material page has no tab in this edition; its grid works all the same.
  w->Tabs()->setTabVisible(tab, true);
  w->Tabs()->setCurrentIndex(tab);
  w->ClickGroup(QStringLiteral("3K"));
  w->resize(1100, 600);
  // Clicks and keys are sent to the grids afterwards, so a window that never appears on the screen
  // counts as a failure to open.
  if (!QTest::qWaitForWindowExposed(w)) return nullptr;
  return w;
}

// "stored" is the price expected in both the database and the cell, and "told" is the last
// message, empty when the price is accepted.
void TestGoodsTabs::typedPriceStoredOrRefused_data() {
  QTest::addColumn<QString>("typed");
  QTest::addColumn<QString>("stored");
  QTest::addColumn<QString>("told");
  QTest::newRow("number") << "12.5" << "12.5" << "";
  // The text starts with a valid number, yet the whole entry must be refused: storing 12 would be
  // wrong, and the price stays at 4 from init.
  QTest::newRow("letters after the number") << "12abc" << "4" << "[12abc]不是有效的数字，请重新输入！";
  // Also starts with a number. The refusal must leave the price at 4, and the test counts the
  // goods afterwards to see that the text was not run as a statement.
  QTest::newRow("statement text") << "1; Delete From Pub_CJB" << "4" << "[1; Delete From Pub_CJB]不是有效的数字，请重新输入！";
}

void TestGoodsTabs::typedPriceStoredOrRefused() {
  QFETCH(QString, typed);
  QFETCH(QString, stored);
  QFETCH(QString, told);
  catalogue::ui::frmGoods* w = open(1);
  QVERIFY(w);
  grid::FlexGrid& g = *w->PriceGrid();
  // After the group click the current goods is 0501, which has the single price row from init.
  QCOMPARE(g.Rows(), g.FixedRows() + 1);
  // The result is not checked because two of the three data rows expect a refusal; the comparisons
  // below cover both outcomes.
  TypeInto(g, g.FixedRows(), QStringLiteral("SalePrice"), typed);
  QCOMPARE(core::Decimal::FromVariant(Stored("Select SalePrice From Pub_CJPrice Where ID = 1")).toString(), stored);
  // Compares the number and not its display format. An unrestored "12abc" would read as 12 and
  // fail against 4.
  QCOMPARE(core::Decimal::LeadingNumber(g.TextMatrix(g.FixedRows(), g.ColIndex("SalePrice"))).toString(), stored);
  QCOMPARE(prompts_->lastMessage(), told);
  QCOMPARE(Stored("Select Count(*) From Pub_CJB").toInt(), 3);
}

// A limit typed into the stock page goes to every selected goods of the
// list in that warehouse; the stock itself takes no typing.
void TestGoodsTabs::stockLimitTypedForSelectedGoods() {
  catalogue::ui::frmGoods* w = open(0);
  QVERIFY(w);
  grid::FlexGrid& list = *w->List();
  // A click on the first goods followed by Shift+Down selects 0501 and 0502. The click sets the
  // start of the range.
  QVERIFY(testsupport::ClickCell(list, list.FixedRows(), list.ColIndex("Name")));
  testsupport::PressGridKey(list, Qt::Key_Down, Qt::ShiftModifier);
  QCOMPARE(list.SelectedRows(), 2);
  grid::FlexGrid& stock = *w->StockGrid();
  QCOMPARE(stock.Rows() - stock.FixedRows(), 2);  // 总仓库, 吧台
  QCOMPARE(stock.TextMatrix(stock.FixedRows() + 1, stock.ColIndex("CKName")), QStringLiteral("吧台"));
  QVERIFY(TypeInto(stock, stock.FixedRows() + 1, QStringLiteral("DownAmount"), QStringLiteral("6")));
  // The limit was typed once, so finding 6 on both codes shows it reached the whole selection. A
  // missing row would read as 0 and fail.
  for (const char* code : {"0501", "0502"})
    QCOMPARE(Stored(QStringLiteral("Select DownAmount From JXC_CKCJB Where CKName = '吧台' And CLCode = '%1'")
                        .arg(QLatin1String(code)))
                 .toInt(),
             6);
  // Amount and warehouse name must not even open an editor, unlike DownAmount in the same grid.
  QVERIFY(!testsupport::OpenCellEditor(stock, stock.FixedRows(), stock.ColIndex("Amount")));
  QVERIFY(!testsupport::OpenCellEditor(stock, stock.FixedRows(), stock.ColIndex("CKName")));
}

void TestGoodsTabs::priceRowBecomesDefault() {
  catalogue::ui::frmGoods* w = open(1);
  QVERIFY(w);
  grid::FlexGrid& p = *w->PriceGrid();
  // No price row selected: nothing changes.
  p.setRow(0);
  w->ProcPopupCmd(cmd::kDefaultPrice, MenuKind::Prices);
  // Still the 5 from init. Row 0 is a heading row, which lies above FixedRows() and is no price.
  QCOMPARE(Stored("Select SalePrice From Pub_CJB Where ID = 1").toInt(), 5);
  p.setRow(p.FixedRows());
  w->ProcPopupCmd(cmd::kDefaultPrice, MenuKind::Prices);
  // Sale price 4 and cost price 2 both come from the price row, so the command carries the pair
  // over.
  QCOMPARE(Stored("Select SalePrice From Pub_CJB Where ID = 1").toInt(), 4);
  QCOMPARE(Stored("Select CostPrice From Pub_CJB Where ID = 1").toInt(), 2);
  grid::FlexGrid& list = *w->List();
  // The list must show the new price at once, without the group being loaded again.
  QCOMPARE(core::Decimal::LeadingNumber(list.TextMatrix(list.Row(), list.ColIndex("SalePrice"))).toString(), "4");

  // "增加价格" adds a row of the goods at the end of its prices.
  w->ProcPopupCmd(cmd::kPropAdd, MenuKind::Prices);
  // One row from init plus the new one; the database count below shows that the row is stored as
  // soon as it is added.
  QCOMPARE(p.Rows(), p.FixedRows() + 2);
  QCOMPARE(Stored("Select Count(*) From Pub_CJPrice Where Code = '0501'").toInt(), 2);
  QVERIFY(cataloguewin::SaveShot(*w, QStringLiteral("catalogue_prices.png")));
}

void TestGoodsTabs::commandsCheckTheWindowsRights_data() {
  QTest::addColumn<int>("id");
  QTest::addColumn<int>("kind");
  QTest::addColumn<int>("oper");
  QTest::addColumn<QString>("check");  // a statement whose answer must stay 0 / as before
  // The goods start at 5, 6 and 20, so this counts 0 until the price row's 4 is taken over.
  QTest::newRow("default price needs edit") << cmd::kDefaultPrice << int(MenuKind::Prices) << 3
                                            << "Select Count(*) From Pub_CJB Where SalePrice = 4";
  // Init leaves one price row, so the answer is 1 - 1 = 0; a row added despite the refusal would
  // make it 1.
  QTest::newRow("price row needs edit") << cmd::kPropAdd << int(MenuKind::Prices) << 3
                                        << "Select Count(*) - 1 From Pub_CJPrice";
  QTest::newRow("renumber needs edit") << cmd::kRenumber << int(MenuKind::List) << 3
                                       << "Select Count(*) From Pub_CJB Where OrderNo > 0";
  // Init does not clear SC_BOM, so this row relies on the fixture's account set having no
  // components.
  QTest::newRow("component needs edit") << cmd::kBomByCode << int(MenuKind::Bom) << 3
                                        << "Select Count(*) From SC_BOM";
}

void TestGoodsTabs::commandsCheckTheWindowsRights() {
  QFETCH(int, id);
  QFETCH(int, kind);
  QFETCH(int, oper);
  QFETCH(QString, check);
  // Denied before the window opens. Oper 3 is the edit right that the data row titles speak of.
  cataloguewin::DenyOper(1245, oper);
  // The component command needs the bill-of-material page; the price and list commands run from
  // the price page.
  catalogue::ui::frmGoods* w = open(kind == int(MenuKind::Bom) ? 2 : 1);
  QVERIFY(w);
  // With a valid price row selected, the default-price command has something to work on, so a stop
  // can only come from the missing right.
  w->PriceGrid()->setRow(w->PriceGrid()->FixedRows());
  // Drops earlier prompts so that the message checked below belongs to the command.
  prompts_->clear();
  w->ProcPopupCmd(id, MenuKind(kind));
  QVERIFY2(prompts_->lastMessage().contains(QStringLiteral("没有对该操作的权限")), qPrintable(prompts_->lastMessage()));
  QCOMPARE(Stored(check).toInt(), 0);
}

void TestGoodsTabs::componentsAddedSavedThenAudited() {
  catalogue::ui::frmGoods* w = open(2);
  QVERIFY(w);
  grid::FlexGrid& list = *w->List();
  list.setRow(list.FixedRows() + 2);  // 套餐
  // Lets pending events run so that the pages follow the newly selected goods before they are
  // checked.
  QCoreApplication::processEvents();
  QCOMPARE(w->CurrentGoods().Code, QStringLiteral("0900"));
  grid::FlexGrid& bom = *w->BomGrid();
  // "增加" of the menu adds a component row, typed codes fill it.
  w->ProcPopupCmd(cmd::kPropAdd, MenuKind::Bom);
  QCOMPARE(bom.Rows(), bom.FixedRows() + 1);
  // Typing a known code must also fill the Name cell from the goods table.
  QVERIFY(TypeInto(bom, bom.FixedRows(), QStringLiteral("Code"), QStringLiteral("0501")));
  QCOMPARE(bom.TextMatrix(bom.FixedRows(), bom.ColIndex("Name")), QStringLiteral("矿泉水"));
  // The goods itself is no component of its own.
  w->ProcPopupCmd(cmd::kPropAdd, MenuKind::Bom);
  // This entry is expected to be refused, so the result is dropped; the message and the emptied
  // cell are checked instead. The same row is then reused for 0502, which is why two components
  // are saved and not three.
  TypeInto(bom, bom.FixedRows() + 1, QStringLiteral("Code"), QStringLiteral("0900"));
  QCOMPARE(prompts_->lastMessage(), QStringLiteral("编码【0900】 跟主编码相同，请重新选择!"));
  QVERIFY(bom.TextMatrix(bom.FixedRows() + 1, bom.ColIndex("Code")).isEmpty());
  QVERIFY(TypeInto(bom, bom.FixedRows() + 1, QStringLiteral("Code"), QStringLiteral("0502")));
  QVERIFY(TypeInto(bom, bom.FixedRows() + 1, QStringLiteral("Amount"), QStringLiteral("3")));
  w->BomButton(QStringLiteral("save"));
  QCOMPARE(prompts_->lastMessage(), QStringLiteral("已经成功保存！"));
  QCOMPARE(Stored("Select Count(*) From SC_BOM Where ParentCode = '0900'").toInt(), 2);
  QCOMPARE(Stored("Select Amount From SC_BOM Where ParentCode = '0900' And Code = '0502'").toInt(), 3);

  w->BomButton(QStringLiteral("audit"));
  QCOMPARE(prompts_->lastMessage(), QStringLiteral("单据审核成功！"));
  QCOMPARE(w->AuditLabel()->text(), QStringLiteral("已审核"));
  QVERIFY(!bom.isEnabled());
  // The menu command is called directly and so does not pass through the disabled grid. It must
  // refuse by itself, as must the move button below.
  w->ProcPopupCmd(cmd::kPropAdd, MenuKind::Bom);
  QCOMPARE(prompts_->lastMessage(), QStringLiteral("已经审核不能再增加"));
  w->BomButton(QStringLiteral("up"));
  QCOMPARE(prompts_->lastMessage(), QStringLiteral("已经审核不能再移动"));
  QCOMPARE(bom.Rows(), bom.FixedRows() + 2);
  w->resize(1100, 600);
  QVERIFY(cataloguewin::SaveShot(*w, QStringLiteral("catalogue_bom.png")));
}

void TestGoodsTabs::exchangeFileOpenedInPlace() {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("out.mtl"));
  catalogue::ui::frmGoods* w = open(0);
  QVERIFY(w);
  // Queues the answer for the next file prompt, so it must come before the command that asks.
  prompts_->answerFiles({path});
  w->ProcSaveDBFile();
  QCOMPARE(prompts_->lastMessage(), QStringLiteral("保存成功!"));
  // The account set changes; the window then shows the file as it was.
  QVERIFY(shelltest::ShellFixture::exec(QStringLiteral("Delete From Pub_CJB Where ID = 2")));
  prompts_->answerFiles({path});
  w->ProcOpenDBFile();
  QVERIFY(w->ShowsFile());
  w->ClickGroup(QStringLiteral("3K"));
  // 0502 was just deleted from the account set, so its presence here shows that the list is read
  // from the file.
  QCOMPARE(cataloguewin::ListedCodes(*w), (QStringList{"0501", "0502", "0900"}));
  // Import into the file itself from a copy: its catalogue, the account set
  // untouched. The set's goods go with their stock rows.
  QVERIFY(shelltest::ShellFixture::exec(QStringLiteral("Delete From JXC_CKCJB")));
  QVERIFY(shelltest::ShellFixture::exec(QStringLiteral("Delete From Pub_CJB")));
  prompts_->answerFiles({path});
  w->ProcImpMtlFile();
  QCOMPARE(prompts_->lastMessage(), QStringLiteral("导入成功，请退出该界面后，再重新开启！"));
  // Still 0 after the import: the three goods went into the opened file. Importing into the
  // account set would have brought them back.
  QCOMPARE(Stored("Select Count(*) From Pub_CJB").toInt(), 0);
}

void TestGoodsTabs::bomPrintedThroughTemplate() {
  // Inserted before the window opens, so the page loads them when 0900 is selected.
  QVERIFY(shelltest::ShellFixture::exec(QStringLiteral(
      "Insert Into SC_BOM (ID, ParentCode, Code, Amount, OrderNo) Values (1, '0900', '0501', 2, 1), (2, '0900', '0502', 1, 2)")));
  testsupport::ReportTarget reports;
  catalogue::ui::frmGoods* w = open(2);
  QVERIFY(w);
  grid::FlexGrid& list = *w->List();
  list.setRow(list.FixedRows() + 2);
  QCoreApplication::processEvents();
  const QString path = catalogue::GoodsReportPath(core::gDftPathRpt, catalogue::kBomReportName);
  // A template left from an earlier run would hide the missing-file message that is tested first.
  QFile::remove(path);
  w->ProcPrintPreview(0);
  QCOMPARE(prompts_->lastMessage(), catalogue::MissingReportMessage(path));
  QVERIFY(prompts_->lastMessage().endsWith(QStringLiteral("/仓库管理/物料结构清单.tab]不存在，请在样式设计中选择相应的报表文件！")));
  QVERIFY(reports.shown().isEmpty());

  QVERIFY(QDir().mkpath(QFileInfo(path).path()));
  // A blank template is enough, because the test looks at the rows handed to the document and not
  // at the printed layout.
  reports::PreviewDocument blank;
  QVERIFY(blank.SaveAs(path));
  w->ProcPrintPreview(0);
  QCOMPARE(reports.shown().size(), 1);
  const auto& doc = *reports.shown()[0].document;
  // The parent goods forms the header and its components the detail rows.
  QCOMPARE(doc.HeaderRows().Value(0, QStringLiteral("Code")).toString(), QStringLiteral("0900"));
  QCOMPARE(doc.DetailRows().RecordCount(), 2);
  QCOMPARE(doc.DetailRows().Value(0, QStringLiteral("Code")).toString(), QStringLiteral("0501"));

  // Without the print right nothing opens.
  cataloguewin::DenyOper(1245, 7);
  w->ProcPrintPreview(0);
  // The count stays at 1, the preview shown before the right was taken away.
  QCOMPARE(reports.shown().size(), 1);
  QVERIFY(prompts_->lastMessage().contains(QStringLiteral("没有对该操作的权限")));
  QFile::remove(path);
}

void TestGoodsTabs::listCommands() {
  // Same name as 0502 but outside group 3, so the search for shared names has to reach beyond the
  // clicked group.
  QVERIFY(cataloguewin::GoodsRow(4, QStringLiteral("0601"), QStringLiteral("可乐"), 0, 6));
  catalogue::ui::frmGoods* w = open(0);
  QVERIFY(w);
  w->ProcPopupCmd(cmd::kSameName, MenuKind::List);
  QStringList codes = cataloguewin::ListedCodes(*w);
  codes.sort();
  // The current goods is 0501, so the command does not search for its name: it lists goods whose
  // name occurs more than once. The codes are sorted first because their order is not under test.
  QCOMPARE(codes, (QStringList{"0502", "0601"}));
  // Codes are unique in an account set: the list comes back empty.
  w->ProcPopupCmd(cmd::kSameCode, MenuKind::List);
  QVERIFY(cataloguewin::ListedCodes(*w).isEmpty());
  // A group click loads the group again.
  w->ClickGroup(QStringLiteral("3K"));
  QCOMPARE(cataloguewin::ListedCodes(*w).size(), 3);

  const int showCode = w->ShowCodeFlag();
  w->ProcPopupCmd(cmd::kShowCode, MenuKind::Tree);
  // The flag switches between 0 and 1. Comparing with the value read first keeps the test
  // independent of the starting setting.
  QCOMPARE(w->ShowCodeFlag(), 1 - showCode);
  w->ProcPopupCmd(cmd::kShowCode, MenuKind::Tree);
  QCOMPARE(w->ShowCodeFlag(), showCode);

  // The column settings of the list need the audit right of the goods command.
  cataloguewin::DenyOper(1245, 5);
  w->ProcPopupCmd(cmd::kColumns, MenuKind::List);
  QCOMPARE(prompts_->lastMessage(), catalogue::ColumnSettingsRefusal());
  // Without it no grid of a newly opened catalogue holds the cost price:
  // not the list, not the price page, not a hidden column batch edit or
  // export could read.
  QVERIFY(w->List()->ColIndex(QStringLiteral("CostPrice")) >= 0);
  cataloguewin::CloseCatalogues();
  catalogue::ui::frmGoods* denied = cataloguewin::OpenFromPage();
  QVERIFY(denied);
  QCOMPARE(denied->List()->ColIndex(QStringLiteral("CostPrice")), -1);
  QCOMPARE(denied->PriceGrid()->ColIndex(QStringLiteral("CostPrice")), -1);
  QVERIFY(denied->List()->ColIndex(QStringLiteral("SalePrice")) >= 0);
}

// 导出 of the bill-of-material page writes the page as a workbook.
void TestGoodsTabs::bomExportedToExcel() {
  QVERIFY(shelltest::ShellFixture::exec(
      "Insert Into SC_BOM (ID, ParentCode, Code, Name, Amount, OrderNo) Values (1, '0900', '0501', '矿泉水', 2.5, 1)"));
  catalogue::ui::frmGoods* w = open(2);
  QVERIFY(w);
  w->List()->setRow(w->List()->FixedRows() + 2);
  QCoreApplication::processEvents();
  QCOMPARE(w->BomGrid()->Rows(), w->BomGrid()->FixedRows() + 1);
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("bom.xlsx"));
  prompts_->answerFiles({path});
  // Answers the question about opening the exported file with No, so that no other program is
  // started.
  prompts_->answerMessage(platform::No);
  w->BomButton(QStringLiteral("export"));
  QCOMPARE(prompts_->lastMessage(), QStringLiteral("已成功导出,是否打开相应的文件? 单击是打开相应的文件！"));
  QVERIFY(QFileInfo::exists(path));
  const QString unzip = QStandardPaths::findExecutable(QStringLiteral("unzip"));
  if (unzip.isEmpty()) QSKIP("unzip is not installed");
  QProcess p;
  // A workbook is a zip archive. With -p the two parts go to standard output, the texts from the
  // shared strings and the numbers from the sheet.
  p.start(unzip, {QStringLiteral("-p"), path, QStringLiteral("xl/sharedStrings.xml"), QStringLiteral("xl/worksheets/sheet1.xml")});
  QVERIFY(p.waitForFinished());
  const QString xml = QString::fromUtf8(p.readAllStandardOutput());
  QVERIFY(xml.contains(QStringLiteral("矿泉水")));
  // Shows that the amount is written as a number. A shared text cell would hold an index into the
  // string table here, not 2.5.
  QVERIFY(xml.contains(QStringLiteral("<v>2.5</v>")));
}

// The pictures pane follows the current goods: pictures are added as copies
// with their names, renamed and deleted; a goods without pictures shows none.
void TestGoodsTabs::picturesPane() {
  QTemporaryDir pictures, elsewhere;
  const QString savedFolder = core::gDftPathPhoto;
  // Set before the window opens, so the copies land in a temporary folder and not in the real
  // picture folder.
  core::gDftPathPhoto = pictures.path();
  const QString src = elsewhere.filePath(QStringLiteral("瓶.png"));
  {
    QImage image(40, 60, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QVERIFY(image.save(src));
  }
  catalogue::ui::frmGoods* w = open(1);
  QVERIFY(w);
  QListWidget* list = w->PictureList();
  QCOMPARE(list->count(), 0);
  // The same file is chosen twice, so the two copies need different file names in the picture
  // folder; the test looks for 瓶_1.png below.
  prompts_->answerFiles({src, src});
  prompts_->answerInput(QStringLiteral("正面"));
  // No answer stands for a dismissed name prompt. The picture is still added and takes the file's
  // base name, 瓶.
  prompts_->answerInput(std::nullopt);
  w->PictureButton(QStringLiteral("add"));
  QCOMPARE(list->count(), 2);
  QCOMPARE(list->item(0)->text(), QStringLiteral("正面"));
  QCOMPARE(list->item(1)->text(), QStringLiteral("瓶"));
  QVERIFY(!list->item(0)->icon().isNull());
  QCOMPARE(prompts_->asked().last().text, QStringLiteral("请输入图片名称"));
  QCOMPARE(Stored("Select Count(*) From Pub_CJImg Where ObjID = 1").toInt(), 2);
  QVERIFY(QFileInfo::exists(pictures.filePath(QStringLiteral("瓶_1.png"))));
  w->resize(1100, 760);
  QVERIFY(cataloguewin::SaveShot(*w, QStringLiteral("catalogue_pictures.png")));

  // The second picture is selected for the rename and stays selected for the delete, so 正面 must be
  // the one that remains.
  list->setCurrentRow(1);
  prompts_->answerInput(QStringLiteral("侧面"));
  w->PictureButton(QStringLiteral("rename"));
  QCOMPARE(list->item(1)->text(), QStringLiteral("侧面"));
  prompts_->answerMessage(platform::Yes);
  w->PictureButton(QStringLiteral("delete"));
  QCOMPARE(prompts_->lastMessage(), QStringLiteral("确实要删除选定的图片信息？"));
  QCOMPARE(list->count(), 1);
  // The FileName column holds the name given at the prompt, not the name of the copied file.
  QCOMPARE(Stored("Select FileName From Pub_CJImg Where ObjID = 1").toString(), QStringLiteral("正面"));

  // Another goods: no pictures; back: the one left.
  w->List()->setRow(w->List()->FixedRows() + 1);
  QCoreApplication::processEvents();
  QCOMPARE(list->count(), 0);
  // Going back to the first goods must load its remaining picture again from what was stored.
  w->List()->setRow(w->List()->FixedRows());
  QCoreApplication::processEvents();
  QCOMPARE(list->count(), 1);
  core::gDftPathPhoto = savedFolder;
}

TV_TEST_MAIN(TestGoodsTabs)
#include "tst_goodstabs.moc"
