// The template window: loading a template into the preview and the design
// tab, the design commands, the save prompt of the tab switch, printing from
// the window, direct printing and export. Screenshots of both tabs go to
// test-artifacts (frmPreview_preview.png, frmPreview_design.png).

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QToolBar>
#include <QDialog>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTabBar>
#include <QtTest>

#include "reports/ReportJob.h"
#include "reports/templates/Chart.h"
#include "reports/templates/LedgerCell.h"
#include "reports/templates/SheetPainter.h"
#include "reports/helpers/ReportsTestDb.h"
#include "reports/templates/TabFormat.h"
#include "reports/ui/PageView.h"
#include "reports/ui/QtPrintTarget.h"
#include "reports/ui/SheetDesigner.h"
#include "reports/ui/frmPreview.h"
#include "support/FakeShell.h"
#include "support/ReportTarget.h"
#include "support/ScriptedPrompter.h"
#include "support/TestRegistry.h"
#include "support/ui/DialogDriver.h"

using namespace reports;
using reports::ui::frmPreview;

namespace {

// Row 4 is the detail row, repeated for each record, so lower rows move down when filled. With the
// 12 records of Lines the details take rows 4 to 15 and the total goes from row 5 to row 16, which
// later checks rely on.
Sheet ListTemplate() {
  Sheet s(7, 4);
  s.SetText(1, 1, QStringLiteral("客房消费明细"));
  s.Merge(CellRange(1, 1, 1, 4));
  s.ModifyStyle(CellRange(1, 1, 1, 4), [](CellStyle& c) {
    c.fontSize = 16;
    c.bold = true;
    c.hAlign = HAlign::Center;
  });
  s.SetRowHeight(1, 40);
  // User strings name the parameters whose values replace the cell text when the template is
  // filled; Open supplies both.
  s.SetUserString(CellRange::Single(2, 1), QStringLiteral("l_corpname"));
  s.SetUserString(CellRange::Single(2, 4), QStringLiteral("billman"));
  const QStringList captions{QStringLiteral("房号"), QStringLiteral("项目"), QStringLiteral("数量"), QStringLiteral("金额")};
  for (int c = 1; c <= 4; ++c) s.SetText(3, c, captions[c - 1]);
  s.SetHAlign(CellRange(3, 1, 3, 4), HAlign::Center);
  s.ModifyStyle(CellRange(3, 1, 3, 4), [](CellStyle& c) { c.backColor = 0xffdde8f5; });
  s.SetFormula(4, 1, QStringLiteral("=[Room]"));
  s.SetFormula(4, 2, QStringLiteral("=[Item]"));
  s.SetFormula(4, 3, QStringLiteral("=[Amount]"));
  s.SetFormula(4, 4, QStringLiteral("=[SumP]"));
  s.SetDetailZone(4, 4);
  s.SetText(5, 1, QStringLiteral("合计"));
  // The 0 as end row leaves the range open, so the sum follows the detail rows as they multiply
  // instead of stopping at D4.
  s.SetFormula(5, 4, QStringLiteral("=Sum(D4:D0)"));
  s.SetNumberStyle(CellRange(4, 4, 5, 4), NumberStyle::Thousands, 2);
  s.DrawBorder(CellRange(3, 1, 5, 4), BorderKind::All, LineStyle::Thin, 0xff000000);
  // The outer frame is drawn after the thin lines because BorderKind::All also covers the outer
  // edges and would replace the medium line.
  s.DrawBorder(CellRange(3, 1, 5, 4), BorderKind::Outer, LineStyle::Medium, 0xff000000);
  s.SetFormula(7, 4, QStringLiteral("=\"第\"&Page()&\"页  共\"& MaxPage()&\"页\""));
  s.SetColWidth(2, 200);
  return s;
}

// SumP runs from 38 to 148 in steps of 10, so the total is 12 * 38 + 10 * 66 = 1116. Item repeats
// after five records, Amount goes 1, 2, 3, and the rooms run from 801 to 804.
DataTable Lines() {
  DataTable t({QStringLiteral("Room"), QStringLiteral("Item"), QStringLiteral("Amount"), QStringLiteral("SumP")});
  const char* items[] = {"标准间房费", "搓背", "足疗", "啤酒", "果盘"};
  for (int i = 0; i < 12; ++i)
    t.AppendRecord({QStringLiteral("80%1").arg(i % 4 + 1), QString::fromUtf8(items[i % 5]), i % 3 + 1,
                    QVariant::fromValue(core::Decimal(38 + i * 10))});
  return t;
}

// Lets tests write w-> for the window itself. Where a reference or raw pointer to the widget is
// needed, they go through the inner w.
struct Window {
  std::unique_ptr<frmPreview> w;
  frmPreview* operator->() { return w.get(); }
};

// Builds the document from the job, sets its view type (0 preview, 1 design) with Init, and calls
// Load before returning. The window is not shown, so a test that needs visible widgets or mouse
// positions must call show itself.
Window Open(const QString& path, int viewType) {
  ReportJob job(path);
  job.SetDetail(Lines());
  Parms p;
  p.insert(QStringLiteral("l_corpname"), QStringLiteral("Tivasko洗浴中心"));
  p.insert(QStringLiteral("billman"), QStringLiteral("张三"));
  job.SetParms(p);
  auto doc = job.Document();
  doc->Init(viewType, path, QString(), DataTable(), Lines());
  Window w{std::make_unique<frmPreview>(doc)};
  w->resize(900, 640);
  w->Load();
  return w;
}

// The list template saved in the report folder of fresh books and opened in
// the window (0 preview, 1 design), with a headless printer and scripted prompts.
struct ListWindow {
  // The order of these members matters. They are destroyed in reverse, so the window goes first,
  // while the prompter, the print target and the books still exist.
  reportstest::Books b;
  testsupport::ReportTarget target;
  testsupport::ScriptedPrompter prompter;
  QString path;
  Window w;
  // Reports failure by returning false, since QVERIFY can't be used in a function that returns a
  // value; callers wrap the call in QVERIFY.
  bool open(int viewType) {
    if (!b.open(0)) return false;
    path = b.reportFolder() + QStringLiteral("/明细.tab");
    if (!tabformat::SaveFile(path, ListTemplate())) return false;
    w = Open(path, viewType);
    return true;
  }
};

// Leaves the window shown afterwards. Events are processed before the grab so that layout and
// painting have happened. A failed QVERIFY here marks the test as failed but returns from this
// helper alone.
void Shot(QWidget& w, const QString& name) {
  w.show();
  QCoreApplication::processEvents();
  const QImage img = w.grab().toImage();
  QVERIFY(img.save(reportstest::ArtifactPath(name)));
}

}  // namespace

class TestFrmPreview : public QObject {
  Q_OBJECT

 private slots:
  void previewTabShowsTheFilledPages() {
    ListWindow f;
    QVERIFY(f.open(0));
    // Binds the members of ListWindow by reference in their order of declaration; adding or moving
    // a member there means changing this line in each test that uses it.
    auto& [b, target, prompter, path, w] = f;
    QCOMPARE(w->windowTitle(), QStringLiteral("报表预览"));
    QCOMPARE(w->Tabs()->tabText(0), QStringLiteral("&1.预览"));
    QCOMPARE(w->Tabs()->tabText(1), QStringLiteral("&2.设计"));
    QCOMPARE(w->Pages()->PageCount(), 1);
    // Checked before it is dereferenced below: the filled report exists once the preview has been
    // computed.
    QVERIFY(w->Document().Filled());
    QCOMPARE(w->Document().Filled()->DisplayText(2, 1), QStringLiteral("Tivasko洗浴中心"));
    // The total has moved from row 5 to row 16, past the 12 detail rows, and shows 1116 in the
    // thousands style with two decimals.
    QCOMPARE(w->Document().Filled()->DisplayText(16, 4), QStringLiteral("1,116.00"));
    Shot(*w.w, QStringLiteral("frmPreview_preview.png"));
    QVERIFY(prompter.asked().isEmpty());
    QVERIFY(w->ShouldShow());
  }

  void designTabAndItsCommands() {
    ListWindow f;
    QVERIFY(f.open(1));
    auto& [b, target, prompter, path, w] = f;
    QCOMPARE(w->windowTitle(), QStringLiteral("报表设计"));
    QCOMPARE(w->Tabs()->currentIndex(), 1);
    Shot(*w.w, QStringLiteral("frmPreview_design.png"));
    auto* designer = w->Designer();
    // A reference to the document's own template, so the effect of each command can be read here
    // without saving or reloading.
    Sheet& s = w->Document().Template();
    // Column sum of a selection starting at row 5, column 3: =Sum(C5:C0) in row 6.
    designer->SelectCell(5, 3);
    w->Action(QStringLiteral("mnuSumVert"))->trigger();
    QCOMPARE(s.Formula(6, 3), QStringLiteral("=Sum(C5:C0)"));
    // Merging the selected cells.
    designer->selectionModel()->select(
        QItemSelection(designer->model()->index(5, 0), designer->model()->index(5, 1)), QItemSelectionModel::ClearAndSelect);
    w->Action(QStringLiteral("cell combination"))->trigger();
    // Model indexes count from 0 and sheet cells from 1, so model row 5, columns 0 and 1, are
    // cells (6,1) and (6,2). Asking for the second cell returns the whole merged block.
    QCOMPARE(s.MergedRange(6, 2), CellRange(6, 1, 6, 2));
    // Fixed header rows: rows 1..3, then off again whatever the current row.
    designer->SelectCell(3, 1);
    w->Action(QStringLiteral("SetRowLabel"))->trigger();
    QCOMPARE(s.HeaderRows(), 3);
    QCOMPARE(prompter.lastMessage(), QStringLiteral("已经成功设置将前【3】行固定行表头！"));
    designer->SelectCell(6, 1);
    w->Action(QStringLiteral("SetRowLabel"))->trigger();
    QCOMPARE(s.HeaderRows(), 0);
    // The page subtotal cell and its message.
    designer->SelectCell(7, 3);
    w->Action(QStringLiteral("mnuFieldPageCount"))->trigger();
    QCOMPARE(s.Formula(7, 3), QStringLiteral("=FieldPageCount(\"@SumP\",0)"));
    QVERIFY(prompter.lastMessage().startsWith(QStringLiteral("已经成功设置缺省对SumP字段做分页小计")));
    // Input dialogs: an empty answer changes nothing; a number is written back.
    prompter.answerInput(QString());
    w->Action(QStringLiteral("mnuSetMinRows"))->trigger();
    // A user number that was never set reads as 0. Cell (1,2) is where fill::BindRecordsets looks
    // for the records per page, so this command controls the padding with blank records.
    QCOMPARE(s.UserNumber(1, 2), 0);
    prompter.answerInput(QStringLiteral("8"));
    w->Action(QStringLiteral("mnuSetMinRows"))->trigger();
    QCOMPARE(s.UserNumber(1, 2), 8);
    QCOMPARE(prompter.asked().last().title, QStringLiteral("每页最少打印记录数"));
    prompter.answerInput(QStringLiteral("2,7010|15,7012"));
    w->Action(QStringLiteral("mnuSetSubRptList"))->trigger();
    // Cell (2,2) holds the list that fill::BuildSubRptList works through, in the same "row,record
    // type" form.
    QCOMPARE(s.UserString(2, 2), QStringLiteral("2,7010|15,7012"));
    prompter.answerInput(QStringLiteral("abc"));
    w->Action(QStringLiteral("mnuSetPageFooterRows"))->trigger();
    // A text that is no number leaves the footer rows at 0.
    QCOMPARE(s.Page().footerRows, 0);
    // Image cells, bold and the features the engine does not have.
    designer->SelectCell(2, 3);
    w->Action(QStringLiteral("mnuSetAutoImg"))->trigger();
    QCOMPARE(s.UserNumber(2, 3), 1005);
    w->Action(QStringLiteral("Bold"))->trigger();
    QVERIFY(s.Style(2, 3).bold);
    // The button's checked state follows the style of the current cell, not just the last click.
    QVERIFY(w->Action(QStringLiteral("Bold"))->isChecked());
    // The main-sub box warns once the window has loaded.
    const int before = int(prompter.messageTexts().size());
    w.w->findChild<QCheckBox*>(QStringLiteral("chkMainSub"))->click();
    QCOMPARE(prompter.messageTexts().size(), before + 1);
    QVERIFY(prompter.lastMessage().startsWith(QStringLiteral("对于一般的打印单个出库单")));
    QVERIFY(w->Document().MainSub());
  }

  // 图表向导 on the design tab: the selected cells are the chart's data, the
  // block to their right its place; the preview draws it from every detail
  // record, the file keeps it, and the wizard on the chart edits or deletes it.
  void chartWizardDrawsTheDetailFigures() {
    reportstest::Books b;
    QVERIFY(b.open(0));
    testsupport::ReportTarget target;
    testsupport::ScriptedPrompter prompter;
    // Answers dialogs by object name while they are open. Handlers must be registered before the
    // click that opens the dialog, because that click doesn't return until the dialog is closed.
    testsupport::DialogScript script;
    const QString path = b.reportFolder() + QStringLiteral("/明细.tab");
    QVERIFY(tabformat::SaveFile(path, ListTemplate()));
    Window w = Open(path, 1);
    w->show();
    // The clicks below take their positions from visualRect, so the window has to be on screen and
    // laid out first.
    QVERIFY(QTest::qWaitForWindowExposed(w.w.get()));
    ui::SheetDesigner* designer = w->Designer();
    // The captions and the detail row of 项目, 数量 and 金额: B3:D4, as the user drags it.
    QTest::mouseClick(designer->viewport(), Qt::LeftButton, {}, designer->visualRect(designer->model()->index(2, 1)).center());
    QTest::mouseClick(designer->viewport(), Qt::LeftButton, Qt::ShiftModifier,
                      designer->visualRect(designer->model()->index(3, 3)).center());
    QCOMPARE(designer->Selection(), CellRange(3, 2, 4, 4));
    // Filled inside the dialog handler and compared after it. A failing check inside the lambda
    // would leave the lambda, not the test.
    QString proposedData, proposedPlace;
    script.on(QStringLiteral("dlgChartWizard"), [&](QDialog& d) {
      proposedData = testsupport::Text(d, QStringLiteral("txtData"));
      proposedPlace = testsupport::Text(d, QStringLiteral("txtPlace"));
      // A new chart has nothing to delete, so the wizard offers no delete button here; it is there
      // when an existing chart is edited.
      QVERIFY(!d.findChild<QWidget*>(QStringLiteral("cmdDelete")));
      testsupport::SetText(d, QStringLiteral("txtTitle"), QStringLiteral("消费图"));
      testsupport::Click(d, QStringLiteral("cmdOK"));
    });
    auto* bar = w->findChild<QToolBar*>(QStringLiteral("tbToolBar"));
    QTest::mouseClick(bar->widgetForAction(w->Action(QStringLiteral("ChartWizard"))), Qt::LeftButton);
    QCOMPARE(proposedData, QStringLiteral("B3:D4"));
    // The proposed place starts at the top row of the selection and leaves one column free: the
    // data ends in D, so the chart begins in F and takes 6 columns by 12 rows.
    QCOMPARE(proposedPlace, QStringLiteral("F3:K14"));
    QVERIFY2(prompter.asked().isEmpty(), qPrintable(prompter.lastMessage()));
    Sheet& s = w->Document().Template();
    QCOMPARE(s.Charts().size(), size_t(1));
    // A copy, not a reference: it is compared with the template's chart after the refused edit,
    // which a reference could never show as changed.
    const SheetChart chart = s.Charts().front();
    QCOMPARE(chart.kind, ChartKind::Column);
    QCOMPARE(chart.place, CellRange(3, 6, 14, 11));
    QCOMPARE(s.Cols(), 11);  // widened to hold the chart
    QCOMPARE(chart.title, QStringLiteral("消费图"));
    Shot(*w.w, QStringLiteral("frmPreview_chart_design.png"));

    // The preview: one category per detail record, the series named by the captions.
    prompter.answerMessage(platform::Yes);  // save the changed template on leaving the design
    testsupport::ClickTab(w->Tabs(), 0);
    const Report& filled = *w->Document().Filled();
    // The range B3:D4 is read against the filled report: column B gives the categories, row 3 the
    // series names, and the one detail row stands for all 12 records.
    const ChartData data = ChartDataOf(filled, chart);
    QCOMPARE(data.series, (QStringList{"数量", "金额"}));
    QCOMPARE(data.categories.size(), 12);
    QCOMPARE(data.categories.first(), QStringLiteral("标准间房费"));
    // Series 1 is 金额, which runs from 38 for the first record to 38 + 11 * 10 = 148 for the last.
    QCOMPARE(data.values[1].front(), 38.0);
    QCOMPARE(data.values[1].back(), 148.0);
    // Its bars stand on the page in the chart's place.
    const QImage page = RenderPage(filled, *w->Document().Pages(), 0);
    QVERIFY(page.save(reportstest::ArtifactPath(QStringLiteral("frmPreview_chart_page.png"))));
    // The 金额 bars (the second series' colour), right of the table.
    int bars = 0;
    for (int y = 0; y < page.height(); ++y)
      for (int x = page.width() / 2; x < page.width(); ++x) bars += page.pixel(x, y) == 0xffed7d31 ? 1 : 0;
    // A threshold instead of an exact count, since the number of pixels depends on the drawing.
    // Blended edge pixels don't match the colour and aren't counted.
    QVERIFY2(bars > 500, qPrintable(QString::number(bars)));
    Shot(*w.w, QStringLiteral("frmPreview_chart_preview.png"));
    // The workbook carries it as a picture, the PDF with its title and series.
    const QString xlsx = b.reportFolder() + QStringLiteral("/图表.xlsx");
    prompter.answerFiles({xlsx});
    // Answers the question whether to open the exported file. Replies are queued before the action
    // because the prompt appears while the action runs.
    prompter.answerMessage(platform::No);
    w->Action(QStringLiteral("PreviewExcel"))->trigger();
    QFile book(xlsx);
    QVERIFY(book.open(QIODevice::ReadOnly));
    // An xlsx file is a zip archive, which stores entry names uncompressed, so the picture's name
    // can be found in the raw bytes without unpacking.
    QVERIFY(book.readAll().contains("xl/media/image1.png"));
    const QString pdf = reportstest::ArtifactPath(QStringLiteral("frmPreview_chart.pdf"));
    prompter.answerFiles({pdf});
    prompter.answerMessage(platform::No);
    w->Action(QStringLiteral("PreviewPdf"))->trigger();
    QCOMPARE(prompter.lastMessage(), QStringLiteral("已成功导出,是否打开相应的文件? 单击是打开相应的文件！"));
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    // The text check runs where pdftotext is installed and is skipped elsewhere; the export itself
    // has already been checked by its message.
    if (!pdftotext.isEmpty()) {
      QProcess read;
      read.start(pdftotext, {pdf, QStringLiteral("-")});
      QVERIFY(read.waitForFinished(30000));
      const QString text = QString::fromUtf8(read.readAllStandardOutput());
      QVERIFY2(text.contains(QStringLiteral("消费图")) && text.contains(QStringLiteral("金额")), qPrintable(text));
    }
    // Reads the file written by the Yes on leaving the design tab, which proves that charts
    // survive saving and loading.
    Sheet saved;
    QVERIFY(tabformat::LoadFile(path, saved).ok);
    QCOMPARE(saved.Charts(), s.Charts());

    // Back in the design, the wizard on a cell of the chart edits it: a pie now;
    // a place that is no block of cells is refused.
    testsupport::ClickTab(w->Tabs(), 1);
    // Row 5, column 7 is G5, inside the chart's place F3:K14. That is what makes the wizard edit
    // this chart instead of proposing a new one.
    designer->SelectCell(5, 7);
    script.on(QStringLiteral("dlgChartWizard"), [](QDialog& d) {
      QCOMPARE(testsupport::Text(d, QStringLiteral("txtTitle")), QStringLiteral("消费图"));
      testsupport::SetText(d, QStringLiteral("txtPlace"), QStringLiteral("F3:"));
      testsupport::Click(d, QStringLiteral("cmdOK"));
    });
    QTest::mouseClick(bar->widgetForAction(w->Action(QStringLiteral("ChartWizard"))), Qt::LeftButton);
    QCOMPARE(prompter.lastMessage(), QStringLiteral("图表的数据区域或位置不正确，请输入如A1:C5的单元区域！"));
    // The refused place must leave the chart untouched, including the fields that were valid.
    QCOMPARE(s.Charts().front(), chart);
    script.on(QStringLiteral("dlgChartWizard"), [](QDialog& d) {
      d.findChild<QComboBox*>(QStringLiteral("cmbKind"))->setCurrentText(QStringLiteral("饼图"));
      testsupport::Click(d, QStringLiteral("cmdOK"));
    });
    QTest::mouseClick(bar->widgetForAction(w->Action(QStringLiteral("ChartWizard"))), Qt::LeftButton);
    QCOMPARE(s.Charts().front().kind, ChartKind::Pie);
    script.on(QStringLiteral("dlgChartWizard"), [](QDialog& d) { testsupport::Click(d, QStringLiteral("cmdDelete")); });
    QTest::mouseClick(bar->widgetForAction(w->Action(QStringLiteral("ChartWizard"))), Qt::LeftButton);
    QVERIFY(s.Charts().empty());
    // Four openings: creating, the refused edit, the change to a pie, and deleting.
    QCOMPARE(script.met().count(QStringLiteral("dlgChartWizard")), 4);
  }

  // 设置财务表头 and 设置财务表览 make account-book cells of the selection,
  // 删除财务类型 plain ones again; the pages draw the places and the digits.
  void ledgerCellsOnThePage() {
    ListWindow f;
    QVERIFY(f.open(1));
    auto& [b, target, prompter, path, w] = f;
    w->show();
    Sheet& s = w->Document().Template();
    ui::SheetDesigner* designer = w->Designer();
    designer->SelectCell(3, 4);
    w->Action(QStringLiteral("mnuSetCellFinanceHeadType"))->trigger();
    // C3 is made a ledger cell here so that the command for plain cells has something to undo
    // further down.
    designer->SelectCell(3, 3);
    w->Action(QStringLiteral("mnuSetCellFinanceType"))->trigger();
    // Zero-based model rows 3 and 4 in column 3 are D4 and D5, the detail amount and the total.
    // The command must change the whole selection, not just the current cell.
    QTest::mouseClick(designer->viewport(), Qt::LeftButton, {}, designer->visualRect(designer->model()->index(3, 3)).center());
    QTest::mouseClick(designer->viewport(), Qt::LeftButton, Qt::ShiftModifier,
                      designer->visualRect(designer->model()->index(4, 3)).center());
    w->Action(QStringLiteral("mnuSetCellFinanceType"))->trigger();
    QCOMPARE(s.Style(3, 4).kind, CellKind::FinanceHead);
    QCOMPARE(s.Style(4, 4).kind, CellKind::Finance);
    QCOMPARE(s.Style(5, 4).kind, CellKind::Finance);
    QCOMPARE(s.Style(4, 4).numberStyle, NumberStyle::Thousands);  // the rest of the look stays
    designer->SelectCell(3, 3);
    w->Action(QStringLiteral("mnuSetCellNormalType"))->trigger();
    QCOMPARE(s.Style(3, 3).kind, CellKind::Normal);
    QVERIFY2(prompter.asked().isEmpty(), qPrintable(prompter.lastMessage()));
    Shot(*w.w, QStringLiteral("frmPreview_ledger_design.png"));
    prompter.answerMessage(platform::Yes);
    testsupport::ClickTab(w->Tabs(), 0);
    const Report& filled = *w->Document().Filled();
    // The kind set on the total in row 5 travels with it to row 16 when the detail rows are filled
    // in.
    QCOMPARE(filled.Style(16, 4).kind, CellKind::Finance);
    const QImage page = RenderPage(filled, *w->Document().Pages(), 0, 2.0);
    QVERIFY(page.save(reportstest::ArtifactPath(QStringLiteral("frmPreview_ledger_page.png"))));
    // One red line between 元 and 角 per ledger cell: the header, 12 amounts and the total.
    int red = 0;
    for (int y = 0; y < page.height(); ++y)
      for (int x = 0; x < page.width(); ++x) red += page.pixel(x, y) == 0xffdc0000 ? 1 : 0;
    // 1 header, 12 amounts and 1 total make 14 cells. At least 20 red pixels are expected for
    // each, so more than 280 in total; the page is drawn at a scale of 2.
    QVERIFY2(red > 14 * 20, qPrintable(QString::number(red)));
  }

  void ledgerDigits_data() {
    QTest::addColumn<double>("amount");
    QTest::addColumn<int>("places");
    QTest::addColumn<QString>("digits");
    // The last two places are cents, so 1116 becomes 111600: six digits, right-aligned in eight
    // places with two blanks in front.
    QTest::newRow("amount") << 1116.0 << 8 << QStringLiteral(",,1,1,1,6,0,0");
    // At least three digits are written, so 0.05 becomes 0, 0, 5 with one blank before them.
    QTest::newRow("cents only") << 0.05 << 4 << QStringLiteral(",0,0,5");
    // The minus takes a place of its own, directly before the first digit.
    QTest::newRow("negative") << -38.5 << 6 << QStringLiteral(",-,3,8,5,0");
    QTest::newRow("zero is blank") << 0.0 << 3 << QStringLiteral(",,");
    // 12345.00 needs seven places and has six. Each place then shows #, so that a shortened amount
    // can't be taken for a real one.
    QTest::newRow("too wide") << 12345.0 << 6 << QStringLiteral("#,#,#,#,#,#");
  }
  void ledgerDigits() {
    QFETCH(double, amount);
    QFETCH(int, places);
    QFETCH(QString, digits);
    // Joining with commas makes blank places visible: two bare commas are three blank places.
    QCOMPARE(LedgerDigits(amount, places).join(','), digits);
    QCOMPARE(LedgerPlaceNames(5), (QStringList{"百", "十", "元", "角", "分"}));
    QCOMPARE(LedgerPlaces(80), 6);
  }

  void leavingTheDesignAsksToSave() {
    ListWindow f;
    QVERIFY(f.open(1));
    auto& [b, target, prompter, path, w] = f;
    w->Designer()->SelectCell(6, 1);
    w->Document().Template().SetText(6, 1, QStringLiteral("改动"));
    // The text was set on the sheet directly and not through a design command, so the document has
    // to be marked as changed by hand; the save prompt depends on that mark.
    w->Document().SetChanged(true);
    prompter.answerMessage(platform::No);
    w->Tabs()->setCurrentIndex(0);
    QCOMPARE(prompter.lastMessage(), QStringLiteral("报表已经修改,是否保存更改?"));
    QCOMPARE(w->Document().Template().Text(6, 1), QString());  // reloaded: the change is gone
    QCOMPARE(w->windowTitle(), QStringLiteral("报表预览"));
    w->Tabs()->setCurrentIndex(1);
    w->Document().Template().SetText(6, 1, QStringLiteral("保存"));
    w->Document().SetChanged(true);
    prompter.answerMessage(platform::Yes);
    w->Tabs()->setCurrentIndex(0);
    Sheet saved;
    // Loads the file anew instead of looking at the open template, which would hold the text even
    // if nothing had been written.
    QVERIFY(tabformat::LoadFile(path, saved).ok);
    QCOMPARE(saved.Text(6, 1), QStringLiteral("保存"));
    // Back to the same tab: nothing.
    const int asked = int(prompter.asked().size());
    w->SwitchTab(0, 0);
    QCOMPARE(prompter.asked().size(), asked);
  }

  void saveAndSaveAs() {
    reportstest::Books b;
    QVERIFY(b.open(0));
    testsupport::ReportTarget target;
    testsupport::ScriptedPrompter prompter;
    const QString path = b.reportFolder() + QStringLiteral("/表格1.tab");
    QVERIFY(tabformat::SaveFile(path, ListTemplate()));
    Window w = Open(path, 1);
    // A template named "表格…" saves through the save-as dialog; cancelled: no message.
    prompter.answerFiles({});
    w->Action(QStringLiteral("Save"))->trigger();
    // One prompt in total, the file dialog: the cancelled save adds no success message after it.
    QCOMPARE(prompter.asked().size(), 1);
    QCOMPARE(prompter.asked().first().kind, testsupport::AskedPrompt::Files);
    const QString other = b.reportFolder() + QStringLiteral("/另存.tab");
    prompter.answerFiles({other});
    w->Action(QStringLiteral("SaveAs"))->trigger();
    QVERIFY(QFile::exists(other));
    QCOMPARE(prompter.lastMessage(), QStringLiteral("另存为文件【") + path + QStringLiteral("】成功！"));
    // Saving under another name writes a second file; the open document keeps its own name.
    QCOMPARE(w->Document().FileName(), path);
  }

  void printingFromThePreview() {
    ListWindow f;
    QVERIFY(f.open(0));
    auto& [b, target, prompter, path, w] = f;
    // A preview that has not printed yet already reports ClosedUnprinted, so closing it at any
    // moment gives a valid result.
    QCOMPARE(w->Outcome().outcome, JobOutcome::ClosedUnprinted);
    testsupport::DialogScript script;
    script.on(QStringLiteral("dlgPrint"), [](QDialog& d) {
      auto* box = d.findChild<QComboBox*>(QStringLiteral("cmbPrinter"));
      box->setCurrentText(QStringLiteral("Front-Desk"));
      testsupport::Click(d, QStringLiteral("cmdOK"));
    });
    // The preview tab carries its own print and export buttons; the design bars are hidden.
    w->show();
    QVERIFY(w->findChild<QWidget*>(QStringLiteral("tbPreview"))->isVisible());
    QVERIFY(!w->findChild<QWidget*>(QStringLiteral("tbToolBar"))->isVisible());
    w->Action(QStringLiteral("PreviewPrint"))->trigger();
    QCOMPARE(target.printed().size(), 1);
    QCOMPARE(target.printed().first().printer, QStringLiteral("Front-Desk"));
    QCOMPARE(w->Outcome().outcome, JobOutcome::Printed);
    const QString xlsx = b.reportFolder() + QStringLiteral("/预览导出.xlsx");
    prompter.answerFiles({xlsx});
    prompter.answerMessage(platform::No);
    w->Action(QStringLiteral("PreviewExcel"))->trigger();
    QVERIFY(QFile::exists(xlsx));
    // A cancelled file choice writes nothing.
    prompter.answerFiles({});
    w->Action(QStringLiteral("PreviewPdf"))->trigger();
    // This is still the message of the Excel export: the cancelled PDF export added none of its
    // own.
    QCOMPARE(prompter.lastMessage(), QStringLiteral("已成功导出,是否打开相应的文件? 单击是打开相应的文件！"));
    JobResult closed;
    // Connected before close, since the signal is sent while the window closes. Exporting after
    // the print must not change the outcome it carries.
    QObject::connect(w.w.get(), &frmPreview::closedWith, [&](const JobResult& r) { closed = r; });
    w->close();
    QCOMPARE(closed.outcome, JobOutcome::Printed);
  }

  void directPrintAndTimer() {
    reportstest::Books b;
    QVERIFY(b.open(0));
    testsupport::ReportTarget target;
    testsupport::ScriptedPrompter prompter;
    const QString path = b.reportFolder() + QStringLiteral("/明细.tab");
    QVERIFY(tabformat::SaveFile(path, ListTemplate()));
    ReportJob job(path);
    job.SetDetail(Lines());
    auto doc = job.Document();
    // Has to be set before Load, which is where the printing happens.
    doc->SetDirectToPrint(1);
    frmPreview w(doc);
    w.Load();
    QCOMPARE(target.printed().size(), 1);
    QVERIFY(!w.ShouldShow());
    QVERIFY(w.isHidden());
    // Created after Load, so the signal it catches comes later, from the event loop. QTRY_COMPARE
    // keeps that loop running for up to three seconds.
    QSignalSpy closed(&w, &frmPreview::closedWith);
    QTRY_COMPARE_WITH_TIMEOUT(closed.size(), 1, 3000);
    // A design window never prints at once.
    auto design = job.Document();
    design->Init(1, path, QString(), DataTable(), Lines());
    design->SetDirectToPrint(1);
    frmPreview d(design);
    d.Load();
    QCOMPARE(target.printed().size(), 1);
    QVERIFY(d.ShouldShow());
  }

  void exportFromTheWindow() {
    reportstest::Books b;
    QVERIFY(b.open(0));
    testsupport::ReportTarget target;
    testsupport::ScriptedPrompter prompter;
    testsupport::FakeShell shell;
    const QString path = b.reportFolder() + QStringLiteral("/明细.tab");
    QVERIFY(tabformat::SaveFile(path, ListTemplate()));
    ReportJob job(path);
    job.SetDetail(Lines());
    auto doc = job.Document();
    const QString xlsx = b.reportFolder() + QStringLiteral("/明细.xlsx");
    doc->SetExportExcel(1, xlsx);
    // The answer about opening the exported file also decides about the window: No keeps it, Yes
    // opens the file and leaves no window to show.
    prompter.answerMessage(platform::No);
    frmPreview stays(doc);
    stays.Load();
    QVERIFY(QFile::exists(xlsx));
    QVERIFY(stays.ShouldShow());
    prompter.answerMessage(platform::Yes);
    frmPreview goes(doc);
    goes.Load();
    QVERIFY(!goes.ShouldShow());
    // One opened file for two exports: answering No started nothing.
    QCOMPARE(shell.opened.size(), 1);
  }

  void theProgramTargetShowsTheWindow() {
    reportstest::Books b;
    QVERIFY(b.open(0));
    testsupport::ScriptedPrompter prompter;
    // The real print target takes the place of the headless one here, so Preview opens an actual
    // window and waits until it is closed.
    reports::ui::QtPrintTarget qt;
    reports::SetPrintTarget(&qt);
    const QString path = b.reportFolder() + QStringLiteral("/明细.tab");
    QVERIFY(tabformat::SaveFile(path, ListTemplate()));
    ReportJob job(path);
    job.SetDetail(Lines());
    testsupport::DialogScript script;
    QString title;
    // Closes the window from inside; without this handler job.Preview() below would wait for a
    // user.
    script.on(QStringLiteral("frmPreview"), [&](QDialog& d) {
      title = d.windowTitle();
      d.close();
    });
    QCOMPARE(job.Preview().outcome, JobOutcome::ClosedUnprinted);
    QCOMPARE(title, QStringLiteral("报表预览"));
    // The print target is a global pointer to the local qt, so it is withdrawn before qt goes out
    // of scope.
    reports::SetPrintTarget(nullptr);
  }
};

TV_TEST_MAIN(TestFrmPreview)
#include "tst_frmpreview.moc"
