// Renders a laid-out grid (two merged header rows, a subtotal row, coloured
// cells, a drop-down column, a check box column) into a PNG beside the build
// and checks what the picture must show. The PNG is kept as a test artefact:
// build/test-artifacts/grid_screenshot.png.

#include <QDir>
#include <QFontDatabase>
#include <QHeaderView>
#include <QImage>
#include <QTableView>
#include <QtTest>

#include "grid/helpers/GridFixture.h"
#include "grid/ui/FlexGrid.h"
#include "grid/ui/helpers/GridUiFixture.h"
#include "support/TestRegistry.h"

using namespace grid;

namespace {

using gridtest::ArtifactPath;
using gridtest::DarkPixels;
using gridtest::UseCjkFont;

// Columns: 0 row number, 1 编码, 2 名称, 3 现金, 4 刷卡, 5 状态 (list), 6 结账 (check box).
void LayOut(FlexGrid& g) {
  g.setRedraw(0);
  g.setRows(0);
  g.setCols(7);
  g.setRows(2);
  g.setFixedRows(2);
  g.setFixedCols(1);
  const QStringList top{"", "编码", "名称", "金额", "金额", "状态", "结账"};
  const QStringList bottom{"", "编码", "名称", "现金", "刷卡", "状态", "结账"};
  const QStringList keys{"", "Code", "Name", "Cash", "Card", "State", "Paid"};
  const int widths[] = {450, 1000, 1800, 1200, 1200, 1200, 800};
  for (int c = 0; c < 7; ++c) {
    g.setColKey(c, keys[c]);
    g.setTextMatrix(0, c, top[c]);
    g.setTextMatrix(1, c, bottom[c]);
    g.setColWidth(c, widths[c]);
    g.setFixedAlignment(c, AlignCenterCenter);
    g.setMergeCol(c, true);
  }
  g.setMergeRow(0, true);
  g.setMergeRow(1, true);
  g.setRowHeight(0, 300);
  g.setRowHeight(1, 300);
  g.setColDataType(3, TypeDouble);
  g.setColDataType(4, TypeDouble);
  g.setColFormat(3, "#,##0.00");
  g.setColFormat(4, "#,##0.00");
  g.setColComboList(5, "#0;可供|#1;开单|#2;预订");
  g.setColDataType(6, TypeBoolean);
  g.setRowHeightMin(330);
  g.setMergeCells(MergeFixedOnly);

  const QStringList rows[] = {
      {"1", "A001", "汗蒸套餐", "1200", "0", "1", "True"},
      {"2", "A002", "足疗 60 分钟", "168", "88.5", "0", "False"},
      {"3", "A003", "自助餐", "0", "1234.5", "2", "False"},
  };
  for (const QStringList& r : rows) g.AppendRow(r);
  const int sub = g.InsertSubtotalRow(g.Rows(), 0, QStringLiteral("小计："), 2);
  g.setTextMatrix(sub, 3, "1368");
  g.setTextMatrix(sub, 4, "1323");
  g.setRedraw(1);
}

QRect CellPixels(FlexGrid& g, int r, int c) { return g.CellRect(r, c); }

bool IsColor(const QImage& img, QPoint p, QColor c) { return img.pixel(p) == c.rgb(); }


}  // namespace

class TestScreenshot : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void rendersLaidOutGrid();
  void rendersOutlineTree();
};

void TestScreenshot::rendersLaidOutGrid() {
  FlexGrid g;
  g.setObjectName("grdMain");
  UseCjkFont(g);
  LayOut(g);
  g.setCell(CellBackColor, 3, 3, 3, 4, 255);          // red cash and card of row 3
  g.setCell(CellBackColor, 4, 2, 4, 2, QColor(0, 255, 0));  // green name of row 4
  QPixmap mark(10, 10);
  mark.fill(QColor(0, 0, 255));
  g.setCell(CellPicture, 3, 0, 3, 0, mark);  // a row mark in the row-number column
  g.resize(720, 220);
  g.show();
  QVERIFY(QTest::qWaitForWindowExposed(&g));
  g.setCurrentCell(-1, -1);
  QCoreApplication::processEvents();

  const QImage img = g.grab().toImage().convertToFormat(QImage::Format_RGB32);
  QVERIFY(img.save(ArtifactPath(QStringLiteral("grid_screenshot.png"))));

  const QColor face = g.palette().color(QPalette::Button);
  const QColor line = g.palette().color(QPalette::Mid);
  // 金额 spans columns 3 and 4 in the first header row: no line between them
  // there, but a line between 现金 and 刷卡 in the second row.
  const QRect wide = CellPixels(g, 0, 3);
  const QRect cash = CellPixels(g, 1, 3);
  QCOMPARE(wide.width(), CellPixels(g, 1, 3).width() + CellPixels(g, 1, 4).width());
  const int boundary = cash.right();
  QVERIFY(IsColor(img, QPoint(boundary, wide.top() + 2), face));
  QVERIFY(IsColor(img, QPoint(boundary, cash.top() + 2), line));
  // 编码 is one tall cell: no line between the two header rows in column 1,
  // while under 金额 there is one.
  const QRect code = CellPixels(g, 0, 1);
  QCOMPARE(code.height(), wide.height() * 2);
  QVERIFY(IsColor(img, QPoint(code.left() + 3, wide.bottom()), face));
  QVERIFY(IsColor(img, QPoint(wide.left() + 3, wide.bottom()), line));
  // Captions are drawn: dark pixels inside the merged cells.
  QVERIFY(DarkPixels(img, code.adjusted(2, 2, -2, -2)) > 20);
  QVERIFY(DarkPixels(img, wide.adjusted(2, 2, -2, -2)) > 20);
  // Cell colours.
  const QRect red = CellPixels(g, 3, 4);
  QVERIFY(IsColor(img, red.topLeft() + QPoint(2, 2), QColor(255, 0, 0)));
  QVERIFY(IsColor(img, CellPixels(g, 4, 2).topLeft() + QPoint(2, 2), QColor(0, 255, 0)));
  // The subtotal row has its own colour where no cell colour is set.
  const QRect subCell = CellPixels(g, 5, 5);
  QVERIFY(IsColor(img, subCell.topLeft() + QPoint(2, 2), QColor(0xFF, 0xF5, 0xD6)));
  // The drop-down column shows a text (the item of code 1), the check box
  // column a box.
  QCOMPARE(g.DisplayText(2, 5), QString("开单"));
  QVERIFY(DarkPixels(img, CellPixels(g, 2, 5).adjusted(2, 2, -2, -2)) > 10);
  QVERIFY(DarkPixels(img, CellPixels(g, 2, 6).adjusted(2, 2, -2, -2)) > 4);
  // The row-number column shows its texts, and the mark picture of row 3.
  QVERIFY(DarkPixels(img, CellPixels(g, 2, 0).adjusted(1, 1, -1, -1)) > 3);
  const QRect markCell = CellPixels(g, 3, 0);
  QVERIFY(IsColor(img, QPoint(markCell.left() + 5, markCell.center().y()), QColor(0, 0, 255)));
}

void TestScreenshot::rendersOutlineTree() {
  FlexGrid g;
  UseCjkFont(g);
  g.setCols(3);
  g.setRows(1);
  g.setTextMatrix(0, 1, "分组");
  g.setTextMatrix(0, 2, "编码");
  g.setColWidth(1, 2400);
  g.setColWidth(2, 1200);
  g.setOutlineCol(1);
  g.setOutlineBar(OutlineBarCompleteLeaf);
  struct Node { int level; const char* name; };
  const Node nodes[] = {{0, "洗浴"}, {1, "大池"}, {2, "普通票"}, {2, "贵宾票"}, {1, "汗蒸"}, {0, "餐饮"}, {1, "自助餐"}};
  for (const Node& n : nodes) {
    const int r = g.InsertSubtotalRow(g.Rows(), n.level, QString::fromUtf8(n.name), 1);
    g.setTextMatrix(r, 2, QStringLiteral("G%1").arg(r));
    g.setTextMatrix(r, 0, QString::number(r));
  }
  g.setIsCollapsed(6, OutlineCollapsed);
  g.resize(360, 200);
  g.show();
  QVERIFY(QTest::qWaitForWindowExposed(&g));
  g.setCurrentCell(-1, -1);
  QCoreApplication::processEvents();
  const QImage img = g.grab().toImage().convertToFormat(QImage::Format_RGB32);
  QVERIFY(img.save(ArtifactPath(QStringLiteral("grid_outline.png"))));
  QVERIFY(g.view()->isRowHidden(6));  // 自助餐 under the collapsed 餐饮
  // Where the first dark pixel of a row's tree cell lies: the +/- box of a
  // node with sub-rows, else the text, further right the deeper the row.
  auto firstDarkX = [&](int r) {
    const QRect cell = g.CellRect(r, 1);
    for (int x = cell.left() + 1; x < cell.right(); ++x)
      for (int y = cell.top() + 2; y < cell.bottom() - 1; ++y)
        if (qGray(img.pixel(x, y)) < 110) return x - cell.left();
    return -1;
  };
  const int box0 = firstDarkX(1), box1 = firstDarkX(2), leaf1 = firstDarkX(5), leaf2 = firstDarkX(3);
  QVERIFY(box0 >= 0 && box0 < 8);
  QVERIFY(box1 > box0);
  QVERIFY(leaf1 > box1);
  QVERIFY(leaf2 > leaf1);
  QCOMPARE(firstDarkX(6), box0);  // the collapsed node still shows its box
}

TV_TEST_MAIN(TestScreenshot)
#include "tst_screenshot.moc"
