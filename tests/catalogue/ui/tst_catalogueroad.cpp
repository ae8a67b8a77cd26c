// The catalogue's everyday tools on the program's road, on both engines:
// goods dragged from the list onto another group, the catalogue written to
// an exchange file and read back from it through the group toolbar's menu,
// the list exported to a workbook, and the window's panes and choices kept
// for the next opening.

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMenu>
#include <QMimeData>
#include <QSplitter>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

#include "catalogue/GoodsMenus.h"
#include "catalogue/ui/frmGoods.h"
#include "catalogue/ui/helpers/GoodsWindowRows.h"
#include "dictionaries/IndexTree.h"
#include "dictionaries/ui/IndexTreeView.h"
#include "grid/ui/FlexGrid.h"
#include "shell/ui/helpers/ShellFixture.h"
#include "support/FakeClock.h"
#include "support/ScriptedPrompter.h"
#include "support/TestDatabases.h"
#include "support/TestRegistry.h"
#include "support/ui/DialogDriver.h"
#include "support/ui/GridTyping.h"

using shelltest::ShellFixture;

namespace {

// Goods 0501, 0502 in group 3 (饮料) and 0601 in group 7 (食品).
bool LayCatalogue() {
  return ShellFixture::exec(QStringLiteral("Delete From Pub_CJB")) &&
         ShellFixture::exec(QStringLiteral("Delete From Pub_CJGroup")) &&
         cataloguewin::GroupRow(3, 0, QStringLiteral("饮料")) && cataloguewin::GroupRow(7, 0, QStringLiteral("食品")) &&
         cataloguewin::GoodsRow(1, QStringLiteral("0501"), QStringLiteral("矿泉水"), 3, 5) &&
         cataloguewin::GoodsRow(2, QStringLiteral("0502"), QStringLiteral("可乐"), 3, 6) &&
         cataloguewin::GoodsRow(3, QStringLiteral("0601"), QStringLiteral("饼干"), 7, 8);
}

// The program on the engine, Admin logged in, the catalogue laid out.
bool StartRoad(ShellFixture& f, int engine) {
  return f.start(engine) && f.loginAs(QStringLiteral("Admin")) && LayCatalogue();
}

catalogue::ui::frmGoods* OpenGoods() {
  catalogue::ui::frmGoods* w = cataloguewin::OpenFromPage();
  if (!w) return nullptr;
  w->resize(1100, 600);
  if (!QTest::qWaitForWindowExposed(w)) return nullptr;
  return w;
}

// The point of a node in the tree's viewport.
QPoint NodePoint(dictionaries::ui::IndexTreeView& view, const QString& key) {
  dictionaries::Node* node = view.tree().Find(key);
  return node ? view.visualRect(view.IndexOf(node)).center() : QPoint();
}

QAction* MenuItem(QWidget& w, const QString& buttonName, const QString& caption) {
  auto* button = w.findChild<QToolButton*>(buttonName);
  if (!button || !button->menu()) return nullptr;
  for (QAction* a : button->menu()->actions())
    if (a->text() == caption) return a;
  return nullptr;
}

int Count(const QString& sql) { return ShellFixture::scalar(sql).toInt(); }

}  // namespace

class TestCatalogueRoad : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void cleanup() { cataloguewin::CloseCatalogues(); }
  void goodsDraggedOntoAnotherGroup_data() { testsupport::AddEngineRows(); }
  void goodsDraggedOntoAnotherGroup();
  void catalogueExportedAndImported_data() { testsupport::AddEngineRows(); }
  void catalogueExportedAndImported();
  void windowKeepsItsChoices();
  void toolsOpenTheirWindows();
};

void TestCatalogueRoad::goodsDraggedOntoAnotherGroup() {
  QFETCH(int, engine);
  if (engine == 1) TV_REQUIRE_PG();
  testsupport::FakeClock clock(QDateTime(QDate(2024, 3, 31), QTime(18, 0)));
  ShellFixture f;
  QVERIFY(StartRoad(f, engine));
  testsupport::ScriptedPrompter prompter;
  catalogue::ui::frmGoods* w = OpenGoods();
  QVERIFY(w);
  w->ClickGroup(QStringLiteral("3K"));
  grid::FlexGrid& list = *w->List();
  QCOMPARE(cataloguewin::ListedCodes(*w), (QStringList{"0501", "0502"}));
  // Both goods chosen in the list, as a user does before dragging.
  QVERIFY(testsupport::ClickCell(list, list.FixedRows(), list.ColIndex(QStringLiteral("Name"))));
  testsupport::PressGridKey(list, Qt::Key_Down, Qt::ShiftModifier);
  QCOMPARE(list.SelectedRows(), 2);
  std::unique_ptr<QMimeData> data(w->DragData());
  QVERIFY(data);

  // The drag enters the tree over 食品, passes over the root (refused) and
  // is dropped on 食品, as the platform hands a drag to the tree.
  dictionaries::ui::IndexTreeView& tree = *w->Tree();
  QWidget* port = tree.viewport();
  const QPoint food = NodePoint(tree, QStringLiteral("7K"));
  QVERIFY(!food.isNull());
  QDragEnterEvent enter(food, Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(port, &enter);
  QVERIFY(enter.isAccepted());
  QDragMoveEvent overRoot(NodePoint(tree, QStringLiteral("0K")), Qt::MoveAction, data.get(), Qt::LeftButton,
                          Qt::NoModifier);
  QCoreApplication::sendEvent(port, &overRoot);
  QVERIFY(!overRoot.isAccepted());
  QDragMoveEvent over(food, Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(port, &over);
  QVERIFY(over.isAccepted());
  QCOMPARE(dictionaries::IndexTree::Key(tree.tree().DropHighlight()), QStringLiteral("7K"));
  QDropEvent drop(QPointF(food), Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(port, &drop);
  QVERIFY2(prompter.asked().isEmpty(), qPrintable(prompter.lastMessage()));
  QCOMPARE(Count(QStringLiteral("Select Count(*) From Pub_CJB Where GroupID = 7")), 3);
  // The list shows the group the goods went to.
  QCOMPARE(w->mCurGroupIndex, 7);
  QCOMPARE(cataloguewin::ListedCodes(*w), (QStringList{"0501", "0502", "0601"}));
  QVERIFY(cataloguewin::SaveShot(*w, engine == 1 ? QStringLiteral("pg-catalogue_dragged.png")
                                                 : QStringLiteral("catalogue_dragged.png")));
}

void TestCatalogueRoad::catalogueExportedAndImported() {
  QFETCH(int, engine);
  if (engine == 1) TV_REQUIRE_PG();
  testsupport::FakeClock clock(QDateTime(QDate(2024, 3, 31), QTime(18, 0)));
  ShellFixture f;
  QVERIFY(StartRoad(f, engine));
  testsupport::ScriptedPrompter prompter;
  catalogue::ui::frmGoods* w = OpenGoods();
  QVERIFY(w);
  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("goods.mtl"));

  // 打开 › 另存为商品库: the goods and groups go into a new exchange file.
  QAction* exportItem = MenuItem(*w, QStringLiteral("Open"), QStringLiteral("另存为商品库"));
  QVERIFY(exportItem);
  prompter.answerFiles({file});
  exportItem->trigger();
  QCOMPARE(prompter.lastMessage(), QStringLiteral("保存成功!"));
  QVERIFY(QFileInfo::exists(file));

  // Goods lost in the account set come back from the file.
  QVERIFY(ShellFixture::exec(QStringLiteral("Delete From Pub_CJB Where Code = '0502'")));
  QAction* importItem = MenuItem(*w, QStringLiteral("Open"), QStringLiteral("导入商品库"));
  QVERIFY(importItem);
  prompter.clear();
  prompter.answerFiles({file});
  importItem->trigger();
  QCOMPARE(prompter.lastMessage(), QStringLiteral("导入成功，请退出该界面后，再重新开启！"));
  QCOMPARE(Count(QStringLiteral("Select Count(*) From Pub_CJB")), 3);
  QCOMPARE(ShellFixture::scalar(QStringLiteral("Select Name From Pub_CJB Where Code = '0502'")).toString(),
           QStringLiteral("可乐"));
  QCOMPARE(Count(QStringLiteral("Select GroupID From Pub_CJB Where Code = '0502'")), 3);

  // 导出 of the main toolbar: the list into a workbook.
  w->ClickGroup(QStringLiteral("0K"));
  const QString book = dir.filePath(QStringLiteral("goods.xlsx"));
  prompter.clear();
  prompter.answerFiles({book});
  prompter.answerMessage(platform::No);  // not opened afterwards
  auto* bar = w->findChild<QToolBar*>(QStringLiteral("tbrTop(0)"));
  QVERIFY(bar);
  QAction* exportList = bar->findChild<QAction*>(QStringLiteral("Export"));
  QVERIFY(exportList);
  exportList->trigger();
  QVERIFY2(QFileInfo(book).size() > 0, qPrintable(prompter.lastMessage()));
}

// The tree pane's width, the choice of warehouse goods and the page shown
// come back with the next opening.
void TestCatalogueRoad::windowKeepsItsChoices() {
  testsupport::FakeClock clock(QDateTime(QDate(2024, 3, 31), QTime(18, 0)));
  ShellFixture f;
  QVERIFY(StartRoad(f, 0));
  testsupport::ScriptedPrompter prompter;
  catalogue::ui::frmGoods* w = OpenGoods();
  QVERIFY(w);
  auto* panes = w->findChild<QSplitter*>(QStringLiteral("elcMain"));
  QVERIFY(panes);
  panes->setSizes({333, w->width() - 333});
  const int tree = panes->sizes().value(0);
  w->WarehouseBox()->setChecked(true);
  w->Tabs()->setCurrentIndex(1);
  w->close();
  QCoreApplication::processEvents();
  w = OpenGoods();
  QVERIFY(w);
  panes = w->findChild<QSplitter*>(QStringLiteral("elcMain"));
  QVERIFY(qAbs(panes->sizes().value(0) - tree) <= 2);
  QVERIFY(w->WarehouseBox()->isChecked());
  QCOMPARE(w->Tabs()->currentIndex(), 1);
}

// The main toolbar's 导入, 设置 and 重编, the search strip's 高级查询 and the
// tree's 查看权限设置 open the windows that serve them.
void TestCatalogueRoad::toolsOpenTheirWindows() {
  testsupport::FakeClock clock(QDateTime(QDate(2024, 3, 31), QTime(18, 0)));
  ShellFixture f;
  QVERIFY(StartRoad(f, 0));
  testsupport::ScriptedPrompter prompter;
  catalogue::ui::frmGoods* w = OpenGoods();
  QVERIFY(w);
  w->ClickGroup(QStringLiteral("3K"));
  testsupport::DialogScript script;
  for (const char* name : {"dlgReCode", "dlgAdvSql", "dlgPerm"})
    script.always(QLatin1String(name), [](QDialog& d) { d.reject(); });
  auto* bar = w->findChild<QToolBar*>(QStringLiteral("tbrTop(0)"));
  QVERIFY(bar);
  auto tool = [&](const char* key) {
    QAction* a = bar->findChild<QAction*>(QLatin1String(key));
    if (a) a->trigger();
    return a != nullptr;
  };
  auto topWindow = [](const char* name) -> QWidget* {
    for (QWidget* top : QApplication::topLevelWidgets())
      if (top->objectName() == QLatin1String(name) && top->isVisible()) return top;
    return nullptr;
  };
  QVERIFY(tool("Import"));
  QWidget* import = topWindow("dlgImpData");
  QVERIFY2(import, qPrintable(prompter.lastMessage()));
  import->close();
  QVERIFY(tool("Set"));
  QWidget* dictionaries = topWindow("dlgTypeSet");
  QVERIFY2(dictionaries, qPrintable(prompter.lastMessage()));
  dictionaries->close();
  QVERIFY(tool("ReCode"));
  auto* strip = w->findChild<QToolBar*>(QStringLiteral("tbrTop(2)"));
  QVERIFY(strip);
  strip->findChild<QAction*>(QStringLiteral("AdvSql"))->trigger();
  w->ProcPopupCmd(catalogue::cmd::kPerm, catalogue::MenuKind::Tree);
  QCOMPARE(script.met(), (QStringList{"dlgReCode", "dlgAdvSql", "dlgPerm"}));
  QVERIFY2(prompter.asked().isEmpty(), qPrintable(prompter.lastMessage()));
}

TV_TEST_MAIN(TestCatalogueRoad)
#include "tst_catalogueroad.moc"
