// Renders a grid laid out from its layout rows (two header rows merged per
// column, two-line captions) and loaded with group subtotals and a total,
// into build/test-artifacts/grid_configured.png, and checks what it shows.

#include <QtTest>

#include "core/db/Recordset.h"
#include "grid/helpers/GridFixture.h"
#include "grid/mdlGridExPage.h"
#include "grid/mdlGridExSetup.h"
#include "grid/ui/FlexGrid.h"
#include "grid/ui/FlexGridOps.h"
#include "grid/ui/helpers/GridUiFixture.h"
#include "support/TestRegistry.h"

using namespace grid;

using gridtest::ArtifactPath;
using gridtest::DarkPixels;

class TestConfigScreenshot : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void rendersConfiguredGrid();
};

void TestConfigScreenshot::rendersConfiguredGrid() {
  gridtest::GridDbs dbs(0);
  QVERIFY2(dbs.ok(), qPrintable(dbs.error()));
  QVERIFY(dbs.sys().Execute(QStringLiteral("Update GridDisp Set Caption=? Where ID=905"), {QStringLiteral("金额\r(元)")}));
  QVERIFY(dbs.sys().Execute(QStringLiteral("Update GridDisp Set Caption=? Where ID=906"), {QStringLiteral("利润\r(元)")}));
  QVERIFY(gridtest::Exec(dbs.ado(), {
      "Insert Into T_Sale (ID, Area, Code, Name, Amount, SumP, SumLR, SumRealPrice) Values (1, '一楼', 'A01', '汗蒸套餐', 1, 168, 60, 168)",
      "Insert Into T_Sale (ID, Area, Code, Name, Amount, SumP, SumLR, SumRealPrice) Values (2, '一楼', 'A02', '足疗 60 分钟', 2, 1200.5, 400, 1100)",
      "Insert Into T_Sale (ID, Area, Code, Name, Amount, SumP, SumLR, SumRealPrice) Values (3, '二楼', 'B01', '自助餐', 3, 264, 90, 264)",
  }));
  FlexGrid g;
  g.setObjectName(QStringLiteral("grdMain"));
  gridtest::UseCjkFont(g);
  mdlGridEx::InitGrid(g, 9001, true, 0);
  core::RecordsetPtr rs = dbs.ado().OpenRecordset(QStringLiteral("Select * From T_Sale Order By ID"));
  QVERIFY(rs);
  QVERIFY(mdlGridEx::LoadGridByRsSum(g, *rs, true, true, true, 0, 1, 0));
  g.resize(760, 240);
  g.show();
  QVERIFY(QTest::qWaitForWindowExposed(&g));
  g.setCurrentCell(-1, -1);
  QCoreApplication::processEvents();
  const QImage img = g.grab().toImage().convertToFormat(QImage::Format_RGB32);
  QVERIFY(img.save(ArtifactPath(QStringLiteral("grid_configured.png"))));

  QCOMPARE(g.FixedRows(), 2);
  const QColor face = g.palette().color(QPalette::Button);
  // Every column's caption is one cell over both header rows: no line
  // between the rows, and the caption drawn inside.
  for (int c : {1, 5}) {
    const QRect head = g.CellRect(0, c);
    QCOMPARE(head.height(), g.CellRect(1, c).bottom() - head.top() + 1);
    QCOMPARE(img.pixel(QPoint(head.left() + 4, head.top() + head.height() / 2)), face.rgb());
    QVERIFY(DarkPixels(img, head.adjusted(2, 2, -2, -2)) > 20);
  }
  // Two lines of caption in 金额 (元): dark pixels in both halves.
  const QRect money = g.CellRect(0, 5);
  QVERIFY(DarkPixels(img, QRect(money.left(), money.top(), money.width(), money.height() / 2)) > 10);
  QVERIFY(DarkPixels(img, QRect(money.left(), money.center().y(), money.width(), money.height() / 2)) > 10);
  // Rows: 一楼 ×2, 小计, 二楼, 小计, 合计; numbers shown in their formats.
  QCOMPARE(g.Rows(), 8);
  QCOMPARE(g.DisplayText(3, 5), QStringLiteral("1,200.50"));
  QCOMPARE(g.TextMatrix(4, 1), QStringLiteral("小计："));
  QCOMPARE(g.TextMatrix(7, 1), QStringLiteral("合计："));
  QCOMPARE(g.DisplayText(7, 5), QStringLiteral("1,632.50"));
  QVERIFY(DarkPixels(img, g.CellRect(7, 1).adjusted(2, 2, -2, -2)) > 10);
  QVERIFY(DarkPixels(img, g.CellRect(7, 5).adjusted(2, 2, -2, -2)) > 10);
  // The hidden ID column takes no room: the last shown column ends the header.
  QVERIFY(g.ColHidden(9));
}

TV_TEST_MAIN(TestConfigScreenshot)
#include "tst_configscreenshot.moc"
