// The goods catalogue on the program's road: the goods command opens it with
// its tree, list and tabs; a small tree opens expanded, a larger one does
// not; a search spans the groups; and as picker it hands the double-clicked
// goods to its caller at the sale price.

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPointer>
#include <QTabWidget>
#include <QToolBar>
#include <QtTest>

#include "catalogue/ui/frmGoods.h"
#include "catalogue/ui/helpers/GoodsWindowRows.h"
#include "dictionaries/IndexTree.h"
#include "dictionaries/ui/IndexTreeView.h"
#include "grid/ui/FlexGrid.h"
#include "params/ParamGlobals.h"
#include "params/Permissions.h"
#include "shell/ui/helpers/ShellFixture.h"
#include "support/FakeClock.h"
#include "support/TestRegistry.h"

namespace {

// A bill window stand-in that records the goods it receives.
class LineTaker : public fields::PickerTarget {
 public:
  QList<goods::clsMtl> taken;
  QStringList calls;
  fields::PickAnswer InsertMtl(const goods::clsMtl& line, bool) override {
    calls << QStringLiteral("InsertMtl");
    taken << line;
    return fields::PickAnswer::Done;
  }
  fields::PickAnswer SetMtl(goods::clsMtl& line) override {
    calls << QStringLiteral("SetMtl");
    taken << line;
    return fields::PickAnswer::Done;
  }
};

}  // namespace

class TestGoodsWindow : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void init();
  void cleanup();
  void catalogueThroughCommand();
  void smallTreeOpensExpanded_data();
  void smallTreeOpensExpanded();
  void pickerHandsBackAtSalePrice();
  void openedBranchKeepsGroupScope();
  void reopenedAfterExitStaysOpen();

 private:
  std::unique_ptr<testsupport::FakeClock> clock_;
  std::unique_ptr<shelltest::ShellFixture> f_;
};

void TestGoodsWindow::init() {
  clock_ = std::make_unique<testsupport::FakeClock>(QDateTime(QDate(2024, 3, 31), QTime(18, 0)));
  f_ = std::make_unique<shelltest::ShellFixture>();
  QVERIFY(f_->start());
  QVERIFY(f_->loginAs(QStringLiteral("Admin")));
  // A new account set starts with the default goods: each test lays its own.
  QVERIFY(shelltest::ShellFixture::exec(QStringLiteral("Delete From Pub_CJB")));
  QVERIFY(shelltest::ShellFixture::exec(QStringLiteral("Delete From Pub_CJGroup")));
}

void TestGoodsWindow::cleanup() {
  cataloguewin::CloseCatalogues();
  f_.reset();
  clock_.reset();
}

void TestGoodsWindow::catalogueThroughCommand() {
  QVERIFY(cataloguewin::GroupRow(3, 0, "饮料") && cataloguewin::GroupRow(7, 0, "食品") && cataloguewin::GroupRow(9, 3, "水"));
  QVERIFY(cataloguewin::GoodsRow(1, "0101", "矿泉水", 9, 5) && cataloguewin::GoodsRow(2, "0102", "Kebab", 3, 12) &&
          cataloguewin::GoodsRow(3, "0201", "abc 饼干", 7, 8) && cataloguewin::GoodsRow(4, "0301", "可乐", 3, 6));
  catalogue::ui::frmGoods* w = cataloguewin::OpenFromPage();
  QVERIFY(w);
  QCOMPARE(w->windowTitle(), QStringLiteral("商品管理(注意 自动编码Code不能相同)"));
  QCOMPARE(w->MsgID(), 1245);
  // No bill-of-material page in this edition.
  QVERIFY(!w->Tabs()->isTabVisible(2));
  QVERIFY(w->Tabs()->isTabVisible(0));

  w->ClickGroup(QStringLiteral("3K"));
  QCOMPARE(cataloguewin::ListedCodes(*w), (QStringList{"0101", "0102", "0301"}));
  w->ClickGroup(QStringLiteral("0K"));
  QCOMPARE(cataloguewin::ListedCodes(*w).size(), 4);
  w->ClickGroup(QStringLiteral("7K"));
  w->FieldBox()->setCurrentIndex(w->FieldBox()->findText(QStringLiteral("名称")));
  w->ValueBox()->setText(QStringLiteral("ab"));
  QVERIFY(w->LoadMainRSToGrid(w->GetSqlContent()));
  QCOMPARE(cataloguewin::ListedCodes(*w), (QStringList{"0102", "0201"}));
  w->resize(1100, 560);
  QVERIFY(cataloguewin::SaveShot(*w, QStringLiteral("catalogue_window.png")));
}

void TestGoodsWindow::smallTreeOpensExpanded_data() {
  QTest::addColumn<int>("topGroups");
  QTest::addColumn<bool>("expanded");
  // Nodes after the first level: the root, the top groups and the
  // placeholder of the one group that has a group beneath it.
  QTest::newRow("24 nodes") << 22 << true;
  QTest::newRow("25 nodes") << 23 << false;
}

void TestGoodsWindow::smallTreeOpensExpanded() {
  QFETCH(int, topGroups);
  QFETCH(bool, expanded);
  for (int id = 1; id <= topGroups; ++id) QVERIFY(cataloguewin::GroupRow(id, 0, QStringLiteral("组%1").arg(id)));
  QVERIFY(cataloguewin::GroupRow(100, 1, QStringLiteral("子组")));
  catalogue::ui::frmGoods* w = cataloguewin::OpenFromPage();
  QVERIFY(w);
  dictionaries::IndexTree& tree = w->Tree()->tree();
  dictionaries::Node* top = tree.Find(QStringLiteral("1K"));
  QVERIFY(top);
  QCOMPARE(tree.Expanded(top), expanded);
  QCOMPARE(tree.Find(QStringLiteral("100K")) != nullptr, expanded);
}

void TestGoodsWindow::pickerHandsBackAtSalePrice() {
  QVERIFY(cataloguewin::GroupRow(3, 0, "饮料"));
  QVERIFY(cataloguewin::GoodsRow(1, "0101", "矿泉水", 3, 5) && cataloguewin::GoodsRow(2, "0102", "可乐", 3, 6));
  LineTaker bill;
  catalogue::ui::frmGoods* w = catalogue::ui::ShowGoodsPicker(bill, nullptr, false, false);
  QVERIFY(w);
  QVERIFY(w->PickerMode());
  w->ClickGroup(QStringLiteral("3K"));
  grid::FlexGrid* g = w->List();
  QCOMPARE(cataloguewin::ListedCodes(*w), (QStringList{"0101", "0102"}));
  g->setRow(g->FixedRows());
  w->PickCurrent();
  QCOMPARE(bill.calls, QStringList{"InsertMtl"});
  QCOMPARE(bill.taken[0].Code, QStringLiteral("0101"));
  QCOMPARE(bill.taken[0].OriginPrice().toString(), QStringLiteral("5"));
  QVERIFY(cataloguewin::SaveShot(*w, QStringLiteral("catalogue_picker.png")));
  w->close();

  // Opened for a text box: the pick fills it.
  LineTaker box;
  goods::clsMtl cola;
  cola.Code = QStringLiteral("0102");
  w = catalogue::ui::ShowGoodsPicker(box, &cola, true, false);
  QVERIFY(w);
  // The picker opened on the caller's goods.
  g = w->List();
  QCOMPARE(g->TextMatrix(g->Row(), g->ColIndex(QStringLiteral("Code"))), QStringLiteral("0102"));
  w->PickCurrent();
  QCOMPARE(box.calls, QStringList{"SetMtl"});
}

// A branch the user opened showed every group beneath it, also those
// outside the user's group scope.
void TestGoodsWindow::openedBranchKeepsGroupScope() {
  // 26 groups in scope keep the tree from opening fully at load.
  QStringList scope;
  for (int id = 1; id <= 26; ++id) {
    QVERIFY(cataloguewin::GroupRow(id, 0, QStringLiteral("组%1").arg(id)));
    scope << QString::number(id);
  }
  QVERIFY(cataloguewin::GroupRow(90, 3, QStringLiteral("可见")) && cataloguewin::GroupRow(91, 3, QStringLiteral("不可见")));
  QVERIFY(cataloguewin::GroupRow(99, 0, QStringLiteral("外组")));
  scope << QStringLiteral("90");
  QVERIFY(shelltest::ShellFixture::exec(
      QStringLiteral("Insert Into Sys_Permission (UserID, RoleID, PermString) Values (?, ?, ?)"),
      {params::gPermUserID, params::mdlSystem::GetGroupPermBase(QStringLiteral("Pub_CJGroup")) + 27,
       scope.join(QLatin1Char('|'))}));
  catalogue::ui::frmGoods* w = cataloguewin::OpenFromPage();
  QVERIFY(w);
  dictionaries::IndexTree& tree = w->Tree()->tree();
  QVERIFY(tree.Find(QStringLiteral("3K")));
  QVERIFY(!tree.Find(QStringLiteral("99K")));
  QVERIFY(!tree.Find(QStringLiteral("90K")));
  // Opened by the user in the view.
  w->Tree()->expand(w->Tree()->IndexOf(tree.Find(QStringLiteral("3K"))));
  QVERIFY(tree.Find(QStringLiteral("90K")));
  QVERIFY(!tree.Find(QStringLiteral("91K")));
}

TV_TEST_MAIN(TestGoodsWindow)
// 退出 and the goods command again before the event loop turned: the command
// showed the closed window again, which was deleted a moment later with
// whatever had been opened from it (a 表格设置 then crashed in its 上移).
void TestGoodsWindow::reopenedAfterExitStaysOpen() {
  QVERIFY(cataloguewin::GroupRow(3, 0, "饮料") && cataloguewin::GoodsRow(1, "0101", "矿泉水", 3, 5));
  QPointer<catalogue::ui::frmGoods> first = cataloguewin::OpenFromPage();
  QVERIFY(first);
  auto* bar = first->findChild<QToolBar*>(QStringLiteral("tbrTop(0)"));
  QVERIFY(bar);
  QAction* exit = nullptr;
  for (QAction* a : bar->actions())
    if (a->text() == QStringLiteral("退出")) exit = a;
  QVERIFY(exit);
  exit->trigger();
  QVERIFY(!first->isVisible());
  QPointer<catalogue::ui::frmGoods> again = catalogue::ui::ShowGoodsWindow(1245);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QVERIFY(!first);
  QVERIFY2(again && again->isVisible(), "the reopened catalogue went with the closed one");
  again->ClickGroup(QStringLiteral("3K"));
  QCOMPARE(cataloguewin::ListedCodes(*again), QStringList{"0101"});
}

#include "tst_goodswindow.moc"
