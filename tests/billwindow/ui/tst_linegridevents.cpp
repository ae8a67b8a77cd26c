// The line grid's keys and the sum grids of the bill window: Insert adds a
// line, Down on the last line only with KeyDownAppend; a resized column's
// sum column follows it (column 0 stays); code details summed into their
// goods line show their total in the detail sum row.

#include <QPointer>
#include <QSet>
#include <QtTest>

#include "billwindow/ui/dlgOrder.h"
#include "bills/helpers/BillsTestDb.h"
#include "billwindow/helpers/WindowFixture.h"
#include "goods/ModelLineGrid.h"
#include "goods/clsMtl.h"
#include "grid/FlexGridModel.h"
#include "grid/mdlGridExTree.h"
#include "grid/ui/FlexGrid.h"
#include "grid/ui/FlexTableView.h"
#include "params/mdlSysSetting.h"
#include "support/ScriptedPrompter.h"
#include "support/TestDatabases.h"
#include "support/TestRegistry.h"

using billwindow::ui::dlgOrder;

namespace {

// Counts the lines without the fixed heading rows.
int ModelDataRows(const grid::FlexGridModel& m) { return m.Rows() - m.FixedRows(); }

// Makes goods in memory only, with amount 1 and price 2. They are handed to the window directly,
// so the books need not know the code.
goods::clsMtl Goods(const char* code) {
  goods::clsMtl m;
  m.Code = QString::fromLatin1(code);
  m.name = QStringLiteral("商品") + m.Code;
  m.SetAmount(1);
  m.SetOriginPrice(2);
  return m;
}

}  // namespace

// Each test has its own books and window. The KeyDownAppend setting is global and is put back
// after each data row.
class TestLineGridEvents : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void keysAddLines_data();
  void keysAddLines();
  void sumColumnsFollowTheLineColumns();
  void codeDetailsShowTheirSum();
  void pickListLoadsAGroupOnce();
  void cleanup() { params::gKeyDownAppend = 0; }
};

// The three Down rows vary one condition at a time: a line is added only with the setting on and
// the last line current. The last row takes Insert to another bill kind, whose lines are fees.
void TestLineGridEvents::keysAddLines_data() {
  QTest::addColumn<int>("orderType");
  QTest::addColumn<int>("key");
  QTest::addColumn<int>("keyDownAppend");
  QTest::addColumn<bool>("onLastLine");
  QTest::addColumn<int>("added");
  QTest::newRow("Insert adds a goods line") << 31 << int(Qt::Key_Insert) << 0 << false << 1;
  QTest::newRow("Down on the last line with the setting") << 31 << int(Qt::Key_Down) << 1 << true << 1;
  QTest::newRow("Down on the last line without it") << 31 << int(Qt::Key_Down) << 0 << true << 0;
  QTest::newRow("Down above the last line") << 31 << int(Qt::Key_Down) << 1 << false << 0;
  QTest::newRow("Insert adds a fee line to a payment") << 71 << int(Qt::Key_Insert) << 0 << false << 1;
}

void TestLineGridEvents::keysAddLines() {
  QFETCH(int, orderType);
  QFETCH(int, key);
  QFETCH(int, keyDownAppend);
  QFETCH(bool, onLastLine);
  QFETCH(int, added);
  billstest::Books b;
  QVERIFY2(b.open(0), qPrintable(b.error()));
  testsupport::ScriptedPrompter prompter;
  params::gKeyDownAppend = keyDownAppend;
  QPointer<dlgOrder> w = bwtest::OpenBillWindow(b, orderType);
  QVERIFY(QTest::qWaitForWindowExposed(w.data()));
  grid::FlexGrid& g = *w->LineGrid();
  // Two lines to start from.
  for (int i = 0; i < 2; ++i) QVERIFY(w->CmdBars_Execute(orderType < 60 ? 1060 : 16));
  const int before = ModelDataRows(*g.model());
  QCOMPARE(before, 2);
  // With two lines the last row and the first data row differ, so the "above the last line" case
  // really has a line below it.
  g.setRow(onLastLine ? g.model()->Rows() - 1 : g.model()->FixedRows());
  g.setFocus();
  g.SendKey(key);
  // Gives queued work time to finish. This matters for the rows that expect 0 as well, since a
  // line added late would otherwise go unseen.
  QTest::qWait(50);
  QCOMPARE(ModelDataRows(*g.model()) - before, added);
  w->editor().SetChanged(false);
  w->close();
}

void TestLineGridEvents::sumColumnsFollowTheLineColumns() {
  billstest::Books b;
  QVERIFY2(b.open(0), qPrintable(b.error()));
  testsupport::ScriptedPrompter prompter;
  QPointer<dlgOrder> w = bwtest::OpenBillWindow(b, 31);
  grid::FlexGrid& g = *w->LineGrid();
  grid::FlexGrid* sum = w->findChild<grid::FlexGrid*>(QStringLiteral("grdSum"));
  QVERIFY(sum);
  const int col = g.model()->ColIndex(QStringLiteral("Amount"));
  QVERIFY(col > 0);
  // From the start each sum column has its line column's width and visibility.
  QVERIFY(sum->model()->Cols() == g.model()->Cols());
  // The counts gathered here show that the comparison means something: some column must be visible
  // and more than one width must occur. Otherwise two untouched grids would match as well.
  int hidden = 0;
  QSet<int> widths;
  // Starts at 1 because column 0 of the sum grid keeps a width of its own.
  for (int c = 1; c < g.model()->Cols(); ++c) {
    QCOMPARE(sum->ColWidth(c), g.ColWidth(c));
    QCOMPARE(sum->ColHidden(c), g.ColHidden(c));
    hidden += g.ColHidden(c) ? 1 : 0;
    widths.insert(g.ColWidth(c));
  }
  QVERIFY(hidden < g.model()->Cols() - 1);
  QVERIFY(widths.size() > 1);  // the layout's own widths, not one default
  const int sumZero = sum->ColWidth(0);
  g.setColWidth(col, 2345);
  // A width set from code is no resize by the user, so the signal is sent by hand. The sum grid is
  // expected to react to it.
  Q_EMIT g.AfterUserResize(-1, col);
  QCOMPARE(sum->ColWidth(col), 2345);
  // 700 wider than column 0 of the sum grid, so a width copied by mistake could not pass
  // unnoticed.
  g.setColWidth(0, sumZero + 700);
  Q_EMIT g.AfterUserResize(-1, 0);
  QCOMPARE(sum->ColWidth(0), sumZero);
  w->close();
}

void TestLineGridEvents::codeDetailsShowTheirSum() {
  billstest::Books b;
  QVERIFY2(b.open(0), qPrintable(b.error()));
  testsupport::ScriptedPrompter prompter;
  QPointer<dlgOrder> w = bwtest::OpenBillWindow(b, 31);
  // The goods line starts with amount 1. The sum of the details has to replace this amount: adding
  // to it would give 7 and not 6.
  QCOMPARE(w->InsertMtl(Goods("A"), true), fields::PickAnswer::Done);
  grid::FlexGridModel& d = *w->DetailGrid()->model();
  const int code = d.ColIndex(QStringLiteral("CLCode"));
  const int amount = d.ColIndex(QStringLiteral("Amount"));
  QVERIFY(code > 0 && amount > 0);
  const std::pair<const char*, const char*> details[] = {{"A", "1"}, {"A", "1"}, {"A", "2"}};
  // Writes three details of 1, 1 and 2 straight into the model, all with the code of the goods
  // line. They come to 4 before the edit below.
  for (auto [c, a] : details) {
    const int r = d.Rows();
    d.setRows(r + 1);
    d.setTextMatrix(r, code, QLatin1String(c));
    d.setTextMatrix(r, amount, QLatin1String(a));
  }
  // The first detail edited to 3: the line takes 3 + 1 + 2, and the sums show it.
  d.setTextMatrix(d.FixedRows(), amount, QStringLiteral("3"));
  // The model was changed from code, so the end of the edit is announced by hand. The totals
  // checked below are expected to follow from this signal.
  Q_EMIT w->DetailGrid()->AfterEdit(d.FixedRows(), amount);
  goods::ModelLineGrid lines(*w->LineGrid()->model());
  QCOMPARE(lines.RowMtl(lines.FixedRows())->Amount().toString(), QStringLiteral("6"));
  grid::FlexGridModel& sums = *w->DetailSumGrid()->model();
  // With equal columns the index of the amount column holds for both grids, as the next check
  // needs.
  QCOMPARE(sums.Cols(), d.Cols());
  QCOMPARE(sums.TextMatrix(0, amount), QStringLiteral("6"));
  w->editor().SetChanged(false);
  w->close();
}

void TestLineGridEvents::pickListLoadsAGroupOnce() {
  billstest::Books b;
  QVERIFY2(b.open(0), qPrintable(b.error()));
  testsupport::ScriptedPrompter prompter;
  // Names the group table and the goods table for bill kind 31. This is done before the window
  // opens, so the window finds them when it sets up its list.
  QVERIFY(b.sys().Execute(
      QStringLiteral("Update OrderList Set TableGroup='Pub_CJGroup', TableGroupEx='Pub_CJB' Where ID=31")));
  QVERIFY(b.insert(QStringLiteral("Pub_CJGroup"), {{"ID", 5}, {"ParentID", 0}, {"Code", "01"}, {"Name", "饮料"}, {"OrderNo", 1}}));
  QVERIFY(b.addGoods(QStringLiteral("A01"), QStringLiteral("矿泉水"), {{"GroupID", 5}, {"OrderNo", 1}}));
  QVERIFY(b.addGoods(QStringLiteral("A02"), QStringLiteral("可乐"), {{"GroupID", 5}, {"OrderNo", 2}}));
  QPointer<dlgOrder> w = bwtest::OpenBillWindow(b, 31);
  grid::FlexGrid& list = *w->LeftGrid();
  grid::FlexGridModel& m = *list.model();
  // Sets the list up by hand with one heading row and two named columns, so the row numbers below
  // do not depend on the window's own layout.
  m.setCols(3);
  m.setFixedRows(1);
  m.setRows(1);
  m.setColKey(1, QStringLiteral("Code"));
  m.setColKey(2, QStringLiteral("Name"));
  grid::mdlGridEx::LoadGridIndex(m, b.db(), QStringLiteral("Pub_CJGroup"), 0);
  // Heading, group and placeholder make 3. The placeholder gives the closed group something to
  // open before its goods are loaded.
  QCOMPARE(m.Rows(), 3);  // the group and its placeholder
  // Reads the code column below the heading, so it shows the order of the rows as well as rows
  // that came twice.
  const auto codes = [&m] {
    QStringList out;
    for (int r = m.FixedRows(); r < m.Rows(); ++r) out << m.TextMatrix(r, 1);
    return out;
  };
  // The group opens by a click on its expand box.
  list.show();
  QVERIFY(QTest::qWaitForWindowExposed(w.data()));
  QVERIFY(list.isVisible());
  // Works out the position of the box at each click, as opening and closing moves rows. The click
  // goes to the viewport, where an item view takes its mouse events.
  const auto clickBox = [&list] {
    const QRect cell = list.view()->visualRect(list.model()->IndexOf(1, 1));
    QTest::mouseClick(list.view()->viewport(), Qt::LeftButton, Qt::NoModifier,
                      grid::FlexTableView::OutlineBoxRect(cell, 0).center());
  };
  QCOMPARE(list.IsCollapsed(1), int(grid::OutlineCollapsed));
  clickBox();
  QCOMPARE(list.IsCollapsed(1), int(grid::OutlineExpanded));
  // The placeholder is gone and the goods stand under their group by OrderNo.
  QCOMPARE(codes(), (QStringList{"01", "A01", "A02"}));
  // Closed and opened again, it loads nothing more.
  clickBox();
  // The first click closed the group and this one opens it again. A second load would list A01 and
  // A02 twice.
  clickBox();
  QCOMPARE(codes(), (QStringList{"01", "A01", "A02"}));
  // The list takes no typing.
  bool cancel = false;
  Q_EMIT list.BeforeEdit(2, 2, cancel);
  // The signal passes cancel by reference and its receiver runs at once, so the answer can be read
  // right after sending. Row 2 is a goods row and not the group.
  QVERIFY(cancel);
  w->close();
}

TV_TEST_MAIN(TestLineGridEvents)
#include "tst_linegridevents.moc"
