// 类别维护 on the warehouse list (仓库, JXC_CK) of the demo bath house, on
// both engines: a warehouse that a consumption line names, and the one the
// system options name as the default, keep their name and their row, told
// why; an unused warehouse is added, renamed and deleted as any value.
// Guards usedWarehouseKeepsItsName: the list wrote the new name over the
// warehouse alone and deleted it unasked, while stock, bills and the desk's
// default still named the old one (the catalogue's stock tab showed 0); and
// it deleted a warehouse a goods named as its default one.
// Guards editorKeepsItsOwnList: 手牌设置 kept its group under the setting
// 类别维护 keeps its list under, so 类别维护 opened after it on "2" and showed
// no list.

#include <QApplication>
#include <QtTest>

#include "core/mdlReg.h"
#include "core/ui/ModalDialog.h"
#include "dictionaries/ui/dlgTypeSetEx.h"
#include "dictionaries/ui/dlgTypeSet.h"
#include "grid/ui/FlexGrid.h"
#include "shell/ui/frmMain.h"
#include "shell/ui/helpers/ShellFixture.h"
#include "support/ScriptedPrompter.h"
#include "support/TestDatabases.h"
#include "support/TestRegistry.h"
#include "support/ui/DialogDriver.h"
#include "support/ui/GridTyping.h"

class TestValueLists : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void initTestCase() { qputenv("TVBATH_DEMO", "1"); }
  void cleanupTestCase() { qunsetenv("TVBATH_DEMO"); }
  void usedWarehouseKeepsItsName_data() { testsupport::AddEngineRows(); }
  void usedWarehouseKeepsItsName();
  void editorKeepsItsOwnList_data() { testsupport::AddEngineRows(); }
  void editorKeepsItsOwnList();

 private:
  static dictionaries::ui::dlgTypeSet* OpenEditor();
};

// 类别维护 on the main toolbar: the editor it shows.
dictionaries::ui::dlgTypeSet* TestValueLists::OpenEditor() {
  shell::frmMain::Instance()->Execute(1174, QStringLiteral("类别维护"));
  for (QWidget* top : QApplication::topLevelWidgets())
    if (auto* d = qobject_cast<dictionaries::ui::dlgTypeSet*>(top); d && d->isVisible()) return d;
  return nullptr;
}

void TestValueLists::usedWarehouseKeepsItsName() {
  QFETCH(int, engine);
  if (engine == 1) TV_REQUIRE_PG();
  shelltest::ShellFixture fx;
  QVERIFY(fx.start(engine));
  QVERIFY(fx.loginAs(QStringLiteral("Admin")));
  using shelltest::ShellFixture;
  // A desk line booked to 总仓库; 吧台 is this desk's default warehouse.
  QVERIFY(ShellFixture::exec("Update Hotel_XFMX Set CKName = '总仓库' Where ID = 1"));
  core::mdlReg::WriteAppSetting(QStringLiteral("DftCK"), QStringLiteral("吧台"));
  // A purchase order's line, a table the refusal's own list of tables used
  // to leave out, names 订单仓: every table of the set that names a
  // warehouse counts.
  QVERIFY(ShellFixture::exec("Insert Into JXC_CK (ID, Code, Name, OrderNo) Values (901, '901', '订单仓', 901)"));
  QVERIFY(ShellFixture::exec("Insert Into JXC_OrderCJB (ID, BillCode, CKName) Values (901, 'CG901', '订单仓')"));
  // The registry of what names a record answers for every road: a goods
  // whose default warehouse is 默认仓 keeps it (the list's own scan of
  // warehouse columns missed it and deleted the warehouse), and an asset
  // piece moved into 资产仓 keeps that one.
  QVERIFY(ShellFixture::exec("Insert Into JXC_CK (ID, Code, Name, OrderNo) Values (902, '902', '默认仓', 902)"));
  QVERIFY(ShellFixture::exec("Update Pub_CJB Set DefaultCK = '默认仓' Where Code = (Select Min(Code) From Pub_CJB)"));
  QVERIFY(ShellFixture::exec("Insert Into JXC_CK (ID, Code, Name, OrderNo) Values (903, '903', '资产仓', 903)"));
  QVERIFY(ShellFixture::exec("Insert Into Equip_MXDB (ID, InCK) Values (903, '资产仓')"));
  core::mdlReg::WriteAppSetting(dictionaries::ui::dlgTypeSet::kLastListSetting, QStringLiteral("54K"));
  testsupport::ScriptedPrompter prompter;
  dictionaries::ui::dlgTypeSet* w = OpenEditor();
  QVERIFY2(w, qPrintable(prompter.lastMessage()));
  QVERIFY(QTest::qWaitForWindowExposed(w));
  QCOMPARE(w->Key(), QStringLiteral("54K"));
  grid::FlexGrid& g = *w->grdPage();
  const int nameCol = g.ColIndex(QStringLiteral("Name"));
  // The warehouse, and what the refusal names.
  const QList<QPair<QString, QString>> used{
      {QStringLiteral("默认仓"), QStringLiteral("商品的默认仓库(Pub_CJB)")},
      {QStringLiteral("总仓库"), QStringLiteral("消费明细(Hotel_XFMX)")},
      {QStringLiteral("订单仓"), QStringLiteral("单据明细(JXC_OrderCJB)")},
      {QStringLiteral("资产仓"), QStringLiteral("资产调拨记录(Equip_MXDB)")},
      {QStringLiteral("吧台"), QStringLiteral("仓库【吧台】是系统选项中的默认仓库")}};
  for (const auto& [name, why] : used) {
    const int row = testsupport::RowWithText(g, QStringLiteral("Name"), name);
    QVERIFY(row > 0);
    for (const bool renaming : {true, false}) {
      prompter.clear();
      if (renaming) {
        testsupport::TypeIntoCell(g, row, nameCol, QStringLiteral("新仓库"));
        QCOMPARE(g.TextMatrix(row, nameCol), name);
      } else {
        QVERIFY(testsupport::ClickCell(g, row, nameCol));
        prompter.clear();
        QVERIFY(testsupport::ClickToolKey(*w, QStringLiteral("tbrTop"), QStringLiteral("Delete")));
      }
      const QStringList told = prompter.messageTexts();
      QVERIFY2(told.size() == 1 && told[0].contains(name) && told[0].contains(why) &&
                   told[0].endsWith(renaming ? QStringLiteral("，不能改名！") : QStringLiteral("，不能删除！")),
               qPrintable(told.join('|')));
      QCOMPARE(ShellFixture::scalar("Select Count(*) From JXC_CK Where Name = ?", {name}).toInt(), 1);
    }
  }
  QCOMPARE(ShellFixture::scalar("Select Count(*) From JXC_CK Where Name = '新仓库'").toInt(), 0);
  // An unused warehouse: named, renamed, deleted.
  QVERIFY(testsupport::ClickToolKey(*w, QStringLiteral("tbrTop"), QStringLiteral("Add")));
  const int row = g.Row();
  const qint64 id = g.TextMatrix(row, g.ColIndex(QStringLiteral("ID"))).toLongLong();
  QVERIFY(id > 0);
  QVERIFY(testsupport::TypeIntoCell(g, row, nameCol, QStringLiteral("临时仓")));
  QVERIFY(testsupport::TypeIntoCell(g, row, nameCol, QStringLiteral("临时库")));
  QCOMPARE(ShellFixture::scalar("Select Name From JXC_CK Where ID = ?", {id}).toString(), QStringLiteral("临时库"));
  QVERIFY(testsupport::ClickCell(g, row, nameCol));
  prompter.clear();
  prompter.answerMessage(platform::Yes);
  QVERIFY(testsupport::ClickToolKey(*w, QStringLiteral("tbrTop"), QStringLiteral("Delete")));
  QCOMPARE(ShellFixture::scalar("Select Count(*) From JXC_CK Where ID = ?", {id}).toInt(), 0);
  w->close();
}

void TestValueLists::editorKeepsItsOwnList() {
  QFETCH(int, engine);
  if (engine == 1) TV_REQUIRE_PG();
  shelltest::ShellFixture fx;
  QVERIFY(fx.start(engine));
  QVERIFY(fx.loginAs(QStringLiteral("Admin")));
  testsupport::ScriptedPrompter prompter;
  // 类别维护 shows the warehouses and is closed by its 退出.
  core::mdlReg::WriteAppSetting(dictionaries::ui::dlgTypeSet::kLastListSetting, QStringLiteral("54K"));
  dictionaries::ui::dlgTypeSet* w = OpenEditor();
  QVERIFY(w);
  QCOMPARE(w->Key(), QStringLiteral("54K"));
  QVERIFY(testsupport::ClickToolKey(*w, QStringLiteral("tbrTop"), QStringLiteral("Exit")));
  QVERIFY(!w->isVisible());
  // 手牌设置: the second group of cards chosen, the window closed.
  bool shown = false;
  {
    core::Modal::ScopedHandler handler([&](QDialog& d) {
      auto* t = qobject_cast<dictionaries::ui::dlgTypeSetEx*>(&d);
      if (!t) return;
      shown = true;
      d.show();
      QVERIFY(QTest::qWaitForWindowExposed(&d));
      grid::FlexGrid& groups = *t->grdLeft();
      const int row = testsupport::RowWithText(groups, QStringLiteral("Name"), QStringLiteral("女宾"));
      QVERIFY(testsupport::ClickCell(groups, row, groups.ColIndex(QStringLiteral("Name"))));
      QVERIFY(testsupport::ClickToolKey(d, QStringLiteral("tbrGroup"), QStringLiteral("Exit")));
    });
    shell::frmMain::Instance()->Execute(1199, QStringLiteral("手牌设置"));
  }
  QVERIFY(shown);
  // 类别维护 again: the warehouses, not the cards' group.
  w = OpenEditor();
  QVERIFY(w);
  QCOMPARE(w->Key(), QStringLiteral("54K"));
  QVERIFY(testsupport::RowWithText(*w->grdPage(), QStringLiteral("Name"), QStringLiteral("总仓库")) > 0);
  w->close();
}

TV_TEST_MAIN(TestValueLists)
#include "tst_valuelists.moc"
