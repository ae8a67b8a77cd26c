// The pop-up value editor: its modes' results, the quick goods picker's
// empty and "Find" answers, and a goods picked from a group with its stock.

#include <QtTest>

#include <QDir>
#include <QLineEdit>
#include <QListWidget>

#include "grid/ui/FlexGrid.h"
#include "records/helpers/RecordsDb.h"
#include "records/ui/popParms.h"
#include "support/TestRegistry.h"

class TestPopParmsWindow : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void textAndListModes();
  void goodsPickerAnswers();
};

void TestPopParmsWindow::textAndListModes() {
  {
    records::ui::popParms pop;
    // Mode 0 edits plain text. Confirm strips the blanks around it, so the padded text comes back
    // as the two characters alone.
    pop.Init(QStringLiteral("备注"), QStringLiteral("  靠窗  "), 0, nullptr);
    QVERIFY(pop.Confirm());
    QCOMPARE(pop.ModalResult, 1);
    QCOMPARE(pop.ResultText, QStringLiteral("靠窗"));
  }
  {
    records::ui::popParms pop;
    // Mode 3 takes a comma-separated list whose items may start with a number and a blank. The
    // list shows the text after the number, and the result is the number: the first item shows its
    // name and gives "12". No row is chosen here, so Confirm takes the first.
    pop.Init(QStringLiteral("付款方式"), QStringLiteral("12 现金,无号"), 3, nullptr);
    QCOMPARE(pop.lstParm()->count(), 2);
    QCOMPARE(pop.lstParm()->item(0)->text(), QStringLiteral("现金"));
    QVERIFY(pop.Confirm());
    QCOMPARE(pop.ResultText, QStringLiteral("12"));
  }
  {
    records::ui::popParms pop;
    // Mode 1 takes a plain list, and the result is the text of the current row: row 1 of "a,b"
    // gives "b".
    pop.Init(QStringLiteral("付款方式"), QStringLiteral("a,b"), 1, nullptr);
    pop.lstParm()->setCurrentRow(1);
    QVERIFY(pop.Confirm());
    QCOMPARE(pop.ResultText, QStringLiteral("b"));
  }
  {
    records::ui::popParms pop;
    pop.Init(QStringLiteral("x"), QStringLiteral("old"), 0, nullptr);
    // Close sets ModalResult to 2, where a confirmed value sets 1 and an open window still has 0.
    pop.ToolbarClick(QStringLiteral("Close"));
    QCOMPARE(pop.ModalResult, 2);
  }
}

void TestPopParmsWindow::goodsPickerAnswers() {
  recordstest::RecordsDb b;
  QVERIFY2(b.open(0), qPrintable(b.error()));
  QVERIFY(b.insert("Pub_CJGroup", {{"ID", 5}, {"ParentID", 0}, {"Code", "01"}, {"Name", "饮料"}}));
  QVERIFY(b.insert("Pub_CJB", {{"ID", 1}, {"Code", "A1"}, {"Name", "可乐"}, {"GroupID", 5}}));
  QVERIFY(b.insert("Pub_CJB", {{"ID", 2}, {"Code", "A2"}, {"Name", "雪碧"}, {"GroupID", 5}}));
  // This goods belongs to group 6, so group 5 must list two goods and the full list three.
  QVERIFY(b.insert("Pub_CJB", {{"ID", 3}, {"Code", "B1"}, {"Name", "毛巾"}, {"GroupID", 6}}));
  // The stock row is tied to a goods by its code: CLCode "A2" is the second goods of group 5.
  QVERIFY(b.insert("JXC_CKCJB", {{"ID", 1}, {"CKName", "吧台"}, {"CLCode", "A2"}, {"Amount", 24}}));
  {
    records::ui::popParms pop;
    pop.Init(QStringLiteral("请选择商品"), {}, 2, &b.db());
    // Nothing loaded yet: Enter keeps the window open.
    QVERIFY(!pop.Confirm());
    QCOMPARE(pop.ModalResult, 0);
    // "Null" is a confirmed answer with an empty text, so ModalResult has to be read along with
    // ResultText to tell it from a window with no answer yet.
    pop.ToolbarClick(QStringLiteral("Null"));
    QCOMPARE(pop.ModalResult, 1);
    QCOMPARE(pop.ResultText, QString());
  }
  {
    records::ui::popParms pop;
    pop.Init(QStringLiteral("请选择商品"), {}, 2, &b.db());
    // The command is given in lower case, but the result is spelled "Find".
    pop.ToolbarClick(QStringLiteral("find"));
    QCOMPARE(pop.ResultText, QStringLiteral("Find"));
  }
  records::ui::popParms pop;
  pop.Init(QStringLiteral("请选择商品"), {}, 2, &b.db());
  pop.LoadGroup(5);
  grid::FlexGrid* g = pop.grdPage();
  QCOMPARE(g->Rows() - g->FixedRows(), 2);
  // The second data row is goods A2. Making it current is what fills the stock grid read below.
  g->setRow(g->FixedRows() + 1);
  grid::FlexGrid* stock = pop.grdProp(0);
  QVERIFY(stock->Rows() > stock->FixedRows());
  const int ck = stock->ColIndex(QStringLiteral("CKName"));
  QVERIFY(ck >= 0);
  QString bar;
  // The stock row is found by its name, not by its position. If it is absent, bar stays empty and
  // the comparison below fails.
  for (int r = stock->FixedRows(); r < stock->Rows(); ++r)
    if (stock->TextMatrix(r, ck) == QStringLiteral("吧台")) bar = stock->TextMatrix(r, stock->ColIndex(QStringLiteral("Amount")));
  QCOMPARE(bar, QStringLiteral("24"));
  pop.resize(640, 300);
  pop.show();
  const QString artifacts = QStringLiteral(TV_BINARY_DIR) + QStringLiteral("/test-artifacts");
  QDir().mkpath(artifacts);
  QVERIFY(pop.grab().save(artifacts + QStringLiteral("/popParms.png")));
  QVERIFY(pop.Confirm());
  // The picker returns the code of the current row, not its ID or name.
  QCOMPARE(pop.ResultText, QStringLiteral("A2"));
  // All goods for group 1.
  pop.LoadGroup(1);
  QCOMPARE(g->Rows() - g->FixedRows(), 3);
}

TV_TEST_MAIN(TestPopParmsWindow)
#include "tst_popparmswindow.moc"
