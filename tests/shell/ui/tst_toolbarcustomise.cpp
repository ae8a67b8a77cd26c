// The standard toolbar as the edition builds it, and its customisation as a
// user makes it: the right click on the toolbar lists the toolbars and the
// buttons to show or hide, 自定义... opens the command library, from which
// commands go on the toolbar (and off it, and along it); the main window
// keeps the layout when it closes and brings it back at the next start
// while 允许工具栏自定义保存 is on.

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDialog>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QToolBar>
#include <QtTest>

#include "core/mdlReg.h"
#include "helpers/ShellFixture.h"
#include "params/mdlSysSetting.h"
#include "shell/ui/dlgCustomize.h"
#include "shell/ui/frmMain.h"
#include "support/FakeClock.h"
#include "support/PgCluster.h"
#include "support/ScriptedPrompter.h"
#include "support/TestRegistry.h"
#include "support/ui/DialogDriver.h"

using shelltest::ShellFixture;
using testsupport::ScriptedPrompter;

namespace {

// The toolbar's buttons in order; "|" a separator, "(hidden)" after a
// button the user hid.
QStringList Buttons(QToolBar* bar) {
  QStringList out;
  for (QAction* a : bar->actions()) {
    if (a->isSeparator()) out << QStringLiteral("|");
    else out << a->text() + (a->isVisible() ? QString() : QStringLiteral("(hidden)"));
  }
  return out;
}

const QStringList kBuilt{"系统选项", "类别维护", "公司资料", "技师设置", "客房设置", "包房设置", "手牌设置",
                         "|",        "计费设置", "商品管理", "会员管理", "统计报表", "交班管理", "|",
                         "预订管理", "宾客结账", "宾客开单", "|",        "修改登记", "增加消费", "|",
                         "挂帐管理", "关于"};

}  // namespace

class TestToolBarCustomise : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void customisedToolbarComesBack_data();
  void customisedToolbarComesBack();
};

void TestToolBarCustomise::customisedToolbarComesBack_data() {
  QTest::addColumn<int>("engine");
  QTest::addColumn<bool>("keepLayout");  // 允许工具栏自定义保存
  for (int engine : {0, 1}) {
    const QByteArray e = engine == 0 ? "sqlite" : "pg";
    QTest::newRow(e + " kept") << engine << true;
    QTest::newRow(e + " not kept") << engine << false;
  }
}

// The toolbar offered only 标准 on a right click and no button could be
// hidden or put back from the command library, so 1190, 1180 and 1194 had
// been put on the built toolbar and 57601 on the file menu instead.
void TestToolBarCustomise::customisedToolbarComesBack() {
  QFETCH(int, engine);
  QFETCH(bool, keepLayout);
  if (engine == 1) TV_REQUIRE_PG();
  ShellFixture f;
  testsupport::FakeClock clock;
  ScriptedPrompter prompter;
  QVERIFY(f.start(engine));
  QVERIFY(f.loginAs(QStringLiteral("Admin")));
  shell::frmMain* w = shell::frmMain::Instance();
  w->activateWindow();
  QToolBar* bar = w->StandardToolBar();
  // 1029 and the eighteen buttons the start appends.
  QCOMPARE(Buttons(bar), kBuilt);
  QCOMPARE(w->ToolBarCommands().size(), 19);

  // The right click: the toolbars with their check marks, the buttons, and
  // the customisation. Unticking 宾客开单 hides it.
  QStringList seen;
  QVERIFY(ShellFixture::rightClickToolBar(*w, QStringLiteral("宾客开单"), &seen));
  QVERIFY2(seen.startsWith(QStringLiteral("标准*")), qPrintable(seen.join(',')));
  QVERIFY(seen.contains(QStringLiteral("挂帐管理*")));
  QCOMPARE(seen.last(), QStringLiteral("自定义..."));
  QVERIFY(Buttons(bar).contains(QStringLiteral("宾客开单(hidden)")));

  // 自定义...: 快餐外卖 from the Hotel commands and 打开 from the File ones
  // go on the toolbar; 打开 moves before 快餐外卖; 费用开支 comes and goes.
  int customised = 0;
  {
    core::Modal::ScopedHandler answer([&](QDialog& d) {
      auto* dlg = qobject_cast<shell::dlgCustomize*>(&d);
      QVERIFY(dlg);
      ++customised;
      QVERIFY(ShellFixture::clickRow(dlg->lstCategories, QStringLiteral("Hotel")));
      QVERIFY(ShellFixture::clickRow(dlg->lstCommands, QStringLiteral("快餐外卖")));
      QVERIFY(ShellFixture::clickRow(dlg->lstToolBar, QStringLiteral("关于")));
      QTest::mouseClick(dlg->cmdAdd, Qt::LeftButton);
      QVERIFY(ShellFixture::clickRow(dlg->lstCategories, QStringLiteral("File")));
      QVERIFY(ShellFixture::clickRow(dlg->lstCommands, QStringLiteral("打开(O)")));
      QTest::mouseClick(dlg->cmdAdd, Qt::LeftButton);
      QCOMPARE(dlg->lstToolBar->currentItem()->text(), QStringLiteral("打开(O)"));
      QTest::mouseClick(dlg->cmdUp, Qt::LeftButton);
      QVERIFY(ShellFixture::clickRow(dlg->lstCategories, QStringLiteral("Hotel")));
      QVERIFY(ShellFixture::clickRow(dlg->lstCommands, QStringLiteral("费用开支")));
      QTest::mouseClick(dlg->cmdAdd, Qt::LeftButton);
      QCOMPARE(dlg->lstToolBar->currentItem()->text(), QStringLiteral("费用开支"));
      QTest::mouseClick(dlg->cmdRemove, Qt::LeftButton);
      // A command nobody serves in this edition is not offered.
      QVERIFY(ShellFixture::clickRow(dlg->lstCategories, QStringLiteral("Tool")));
      QVERIFY(dlg->lstCommands->findItems(QStringLiteral("IP地址查询"), Qt::MatchExactly).isEmpty());
      QTest::mouseClick(dlg->cmdClose, Qt::LeftButton);
    });
    QVERIFY(ShellFixture::rightClickToolBar(*w, QStringLiteral("自定义...")));
    QTRY_COMPARE(customised, 1);
  }
  QStringList expected = kBuilt;
  expected.replace(expected.indexOf(QStringLiteral("宾客开单")), QStringLiteral("宾客开单(hidden)"));
  expected << QStringLiteral("打开(&O)") << QStringLiteral("快餐外卖");
  QCOMPARE(Buttons(bar), expected);

  // The new button works as the command does anywhere: 打开 shows the
  // account-set window (left with its close box).
  {
    testsupport::DialogScript script;
    script.on(QStringLiteral("dlgWzdFile"), [](QDialog& d) { d.reject(); });
    QAction* open = w->ToolBarCommands().at(19);
    QCOMPARE(open->text(), QStringLiteral("打开(&O)"));
    QTest::mouseClick(bar->widgetForAction(open), Qt::LeftButton);
    QTRY_COMPARE(script.met(), QStringList{QStringLiteral("dlgWzdFile")});
  }

  // Closed and started again, with the layout kept or not.
  params::gSkinSaveToolBar = keepLayout ? QStringLiteral("1") : QStringLiteral("0");
  prompter.answerMessage(platform::Ok);
  QVERIFY(w->close());
  shell::frmMain::Unload();
  w = shell::frmMain::Load();
  QCOMPARE(Buttons(w->StandardToolBar()), keepLayout ? expected : kBuilt);
  params::gSkinSaveToolBar = QStringLiteral("0");
}

TV_TEST_MAIN(TestToolBarCustomise)
#include "tst_toolbarcustomise.moc"
