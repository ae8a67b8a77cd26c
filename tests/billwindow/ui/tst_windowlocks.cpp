// What the bill window refuses, on both engines: the columns its layout
// marks read-only take no typing (a payment's related bill and its amounts),
// a locked or view-only bill takes no line from the input aids, and F9 in a
// view-only window writes nothing.

#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>
#include <QTreeWidget>
#include <QtTest>

#include "billwindow/helpers/EditorFixture.h"
#include "billwindow/helpers/WindowFixture.h"
#include "billwindow/ui/dlgOrder.h"
#include "bills/HeaderControls.h"
#include "bills/helpers/BillsTestDb.h"
#include "goods/ModelLineGrid.h"
#include "goods/clsMtl.h"
#include "grid/FlexGridModel.h"
#include "grid/ui/FlexGrid.h"
#include "params/ParamGlobals.h"
#include "params/mdlSysSetting.h"
#include "support/ScriptedPrompter.h"
#include "support/TestDatabases.h"
#include "support/TestRegistry.h"
#include "support/ui/GridTyping.h"

using billwindow::ui::dlgOrder;
using core::Decimal;

class TestWindowLocks : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void layoutsReadOnlyColumnsTakeNoTyping_data();
  void layoutsReadOnlyColumnsTakeNoTyping();
  void lockedOrViewOnlyBillTakesNoLine_data();
  void lockedOrViewOnlyBillTakesNoLine();
};

void TestWindowLocks::layoutsReadOnlyColumnsTakeNoTyping_data() {
  QTest::addColumn<int>("engine");
  QTest::addColumn<QString>("key");
  QTest::addColumn<bool>("typable");
  const struct {
    const char* key;
    bool typable;
  } rows[] = {{"RelBillCode", false}, {"WSFMoney", false}, {"YSFMoney", false}, {"BCSFMoney", true}};
  for (int engine : {0, 1})
    for (const auto& r : rows)
      QTest::newRow(qPrintable(QString::fromLatin1(engine == 0 ? "sqlite " : "pg ") + QString::fromLatin1(r.key)))
          << engine << QString::fromLatin1(r.key) << r.typable;
}

// Used to go wrong: on a payment bill the related bill's code and its open
// and paid amounts took typing though the layout marks them read-only;
// another bill's code typed there was stored and left both bills unpaid.
void TestWindowLocks::layoutsReadOnlyColumnsTakeNoTyping() {
  QFETCH(QString, key);
  QFETCH(bool, typable);
  BILLS_OPEN(b);
  QVERIFY(b.addGoods("A01", "矿泉水"));
  QVERIFY(bwtest::StoredBill(b, 31, QStringLiteral("P1")));
  QVERIFY(bwtest::StoredBill(b, 31, QStringLiteral("P2")));
  testsupport::ScriptedPrompter prompter;
  params::gKeyEnter = 3;
  QPointer<dlgOrder> w = bwtest::OpenBillWindow(b, 71);
  QVERIFY(QTest::qWaitForWindowExposed(w.data()));
  QCOMPARE(w->InsertFeeByRelOrder(QStringLiteral("P1"), 31), fields::PickAnswer::Done);
  grid::FlexGrid& g = *w->LineGrid();
  const int col = g.ColIndex(key);
  QVERIFY(col > 0);
  const QString before = g.TextMatrix(1, col);
  const QString typed = key == QLatin1String("RelBillCode") ? QStringLiteral("P2") : QStringLiteral("4");
  QCOMPARE(testsupport::TypeIntoCell(g, 1, col, typed), typable);
  QCOMPARE(g.TextMatrix(1, col), typable ? typed : before);
  if (!typable) QVERIFY(testsupport::TypeIntoCell(g, 1, g.ColIndex("BCSFMoney"), QStringLiteral("4")));
  QTest::keyClick(w.data(), Qt::Key_F9);
  QCOMPARE(prompter.lastMessage(), QStringLiteral("已经成功保存到数据库中!"));
  const QString code = w->CodeBox()->text();
  QCOMPARE(b.scalar("Select RelBillCode From JXC_SFDetail Where BillCode=?", {code}).toString(), QStringLiteral("P1"));
  QCOMPARE(b.dec("Select BCSFMoney From JXC_SFDetail Where BillCode=?", {code}), Decimal(4));
  w->close();
  params::gKeyEnter = 0;
}

void TestWindowLocks::lockedOrViewOnlyBillTakesNoLine_data() {
  QTest::addColumn<int>("engine");
  QTest::addColumn<bool>("viewOnly");  // else: an audited bill
  for (int engine : {0, 1}) {
    const char* e = engine == 0 ? "sqlite " : "pg ";
    QTest::newRow(qPrintable(QString::fromLatin1(e) + "view only")) << engine << true;
    QTest::newRow(qPrintable(QString::fromLatin1(e) + "audited")) << engine << false;
  }
}

// Used to go wrong: the input row, the barcode box and the pick tree added
// lines to a locked or view-only bill, and F9 saved in view mode.
void TestWindowLocks::lockedOrViewOnlyBillTakesNoLine() {
  QFETCH(bool, viewOnly);
  BILLS_OPEN(b);
  QVERIFY(b.insert(QStringLiteral("Pub_CJGroup"), {{"ID", 1}, {"ParentID", 0}, {"Name", "酒水"}, {"OrderNo", 1}}));
  QVERIFY(b.addGoods("A01", "矿泉水", {{"GroupID", 1}, {"CostPrice", 10}, {"BarCode", "6901234567890"}}));
  QVERIFY(bwtest::StoredBill(b, 31, QStringLiteral("R1"), QStringLiteral("张三"), QStringLiteral("主仓库")));
  if (!viewOnly) QVERIFY(b.db().Execute(QStringLiteral("Update JXC_IOCK Set CheckFlag=1 Where Code='R1'")));
  testsupport::ScriptedPrompter prompter;
  auto order = std::make_shared<bills::clsOrder>();
  order->Code = QStringLiteral("R1");
  order->OperType = 3;
  QPointer<dlgOrder> w = new dlgOrder(b.session(), b.sys());
  w->Init(order, 31, 0, 0, {});
  w->editor().SetDenied([](int, int) { return false; });
  if (viewOnly) w->editor().SetSeeMode(1);
  w->LoadWindow();
  w->show();
  QVERIFY(QTest::qWaitForWindowExposed(w.data()));
  QCOMPARE(bwtest::WindowLines(*w), 1);

  // The input row.
  w->chkShowFZInPut()->click();
  w->findChild<QRadioButton*>(QStringLiteral("optInputMode1"))->click();
  QTest::keyClicks(w->InputCodeBox(), QStringLiteral("A01"));
  QTest::keyClick(w->InputCodeBox(), Qt::Key_Return);
  QTest::keyClicks(w->InputAmountBox(), QStringLiteral("2"));
  QTest::keyClick(w->InputAmountBox(), Qt::Key_Return);
  QCOMPARE(bwtest::WindowLines(*w), 1);
  // The barcode box: it takes no typing, and a scan of the listed goods
  // raises no line (it used to count one more on the screen).
  w->findChild<QRadioButton*>(QStringLiteral("optInputMode0"))->click();
  QVERIFY(w->BarcodeBox()->isReadOnly());
  QTest::keyClicks(w->BarcodeBox(), QStringLiteral("6901234567890"));
  QCOMPARE(w->BarcodeBox()->text(), QString());
  goods::ModelLineGrid lines(*w->LineGrid()->model());
  const int first = lines.FixedRows();
  goods::MtlPtr listed = lines.RowMtl(first);
  QVERIFY(listed);
  listed->BarCode = QStringLiteral("6901234567890");
  if (const int c = lines.ColIndex(QStringLiteral("BarCode")); c >= 0) lines.setTextMatrix(first, c, listed->BarCode);
  w->BarcodeBox()->setText(QStringLiteral("6901234567890"));
  QTest::keyClick(w->BarcodeBox(), Qt::Key_Return);
  QCOMPARE(bwtest::WindowLines(*w), 1);
  QCOMPARE(listed->Amount(), Decimal(1));
  // The pick tree.
  w->LoadPickTree(QStringLiteral("Pub_CJGroup"), QStringLiteral("Pub_CJB"), 1, QStringLiteral("商品"));
  QTreeWidget* tree = w->PickTreeWidget();
  QVERIFY(tree->topLevelItemCount() > 0);
  QTreeWidgetItem* drinks = tree->topLevelItem(0);
  tree->expandItem(drinks);
  QVERIFY(drinks->childCount() > 0);
  tree->setCurrentItem(drinks->child(0));
  w->treeNavigate_DblClick();
  QCOMPARE(bwtest::WindowLines(*w), 1);

  // F9 writes nothing.
  w->editor().SetChanged();
  QVERIFY(b.db().Execute(QStringLiteral("Update JXC_IOCK Set Remark='stored' Where Code='R1'")));
  QTest::keyClick(w.data(), Qt::Key_F9);
  QCOMPARE(bwtest::StoredField(b, QStringLiteral("JXC_IOCK"), QStringLiteral("R1"), QStringLiteral("Remark")),
           QStringLiteral("stored"));
  QCOMPARE(b.dec("Select Sum(Amount) From JXC_IOCKCJB Where BillCode='R1'"), Decimal(1));
  w->editor().SetChanged(false);
  w->close();
}

TV_TEST_MAIN(TestWindowLocks)
#include "tst_windowlocks.moc"
