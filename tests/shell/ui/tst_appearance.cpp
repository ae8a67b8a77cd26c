// Appearance: language captions collected into and applied from the language
// database, control fonts by the font class, the state colours of the
// colour table, skins from the Skin folder, and the toolbar layout kept in
// SysInfo.ini.

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QToolBar>
#include <QTreeWidget>
#include <QtTest>

#include "core/DbGlobals.h"
#include "core/Globals.h"
#include "core/db/DbTool.h"
#include "core/mdlReg.h"
#include "core/ui/mdlRegPlaces.h"
#include "grid/ColorCode.h"
#include "grid/GridTypes.h"
#include "grid/ui/FlexGrid.h"
#include "params/mdlSoftParm.h"
#include "params/mdlSysSetting.h"
#include "shell/mdlColor.h"
#include "shell/ui/AppearanceHooks.h"
#include "core/ui/ToolBarIcons.h"
#include "shell/ui/frmMain.h"
#include "shell/ui/mdlCtrlFont.h"
#include "shell/ui/mdlColorGrid.h"
#include "shell/ui/mdlLan.h"
#include "shell/ui/mdlSkin.h"
#include "support/ScriptedPrompter.h"
#include "support/ShippedDb.h"
#include "support/TempProgramFolder.h"
#include "support/TestRegistry.h"

namespace {
// The login window as designed, with the controls the language rows name.
struct LoginLike {
  // The dialog is held by value and the controls are created with it as parent, so destroying the
  // struct frees them; the raw pointers must not be deleted or used after that.
  QDialog dlg;
  QLabel* lblUser;
  QCheckBox* chkIsSave;
  QPushButton* cmdOK;
  QLineEdit* txtUser;
  LoginLike() {
    dlg.setObjectName(QStringLiteral("frmLogin"));
    dlg.setWindowTitle(QStringLiteral("登录"));
    lblUser = new QLabel(QStringLiteral("用户名："), &dlg);
    lblUser->setObjectName(QStringLiteral("lblUser"));
    chkIsSave = new QCheckBox(QStringLiteral("记住密码"), &dlg);
    chkIsSave->setObjectName(QStringLiteral("chkIsSave"));
    cmdOK = new QPushButton(QStringLiteral("确定(&Y)"), &dlg);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    txtUser = new QLineEdit(&dlg);
    txtUser->setObjectName(QStringLiteral("txtUser"));
  }
};

// Sets the three language switches in one step so that a test does not inherit one of them. With
// mul and kind at 1 the shipped titles are shown, and with debug at 1 InitLan also adds captions
// it does not yet have to the database.
void setLanguage(double mul, double debug, double kind) {
  core::gLanMul = mul;
  core::gLanDebug = debug;
  core::gLanKind = kind;
}
}  // namespace

// QtTest runs init() and cleanup() around each data row as well as each plain test, and runs the
// slots in the order they are declared. Both matter here: the tests work through global settings,
// and the files they write stay in one shared folder.
class TestAppearance : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void init();
  void cleanup();
  void captionsAreApplied_data();
  void captionsAreApplied();
  void captionsAreCollectedOnceAndMarked();
  void fontClassSetsCaptionedControls_data();
  void fontClassSetsCaptionedControls();
  void stateColoursComeFromTheColourTable();
  void colourRowOutOfRangeStopsTheLoad();
  void colourGridShowsEditsAndSaves();
  void skinOfTheSettingsIsApplied();
  void popupMenusFollowTheApplicationFont_data();
  void popupMenusFollowTheApplicationFont();
  void savedToolbarLayoutIsRestored();
  void toolbarsOfOtherWindowsGetPicturesAndCaptions();

 private:
  // One program folder serves the whole test object, so Config.ini, the log and the skins written
  // by one test are still there for the tests after it.
  testsupport::TempProgramFolder folder_;
  int n_ = 0;
  // The counter is raised before it is used, giving "1", "2" and so on. Each database copy
  // therefore gets its own folder, and changes made by one test or row do not reach the next.
  QString sub() { return folder_.sub(QString::number(++n_)); }
};

void TestAppearance::init() {
  core::mdlReg::InitSettingPaths(QStringLiteral("SOFTWARE\\Orvasoft\\tvbath"), QStringLiteral("Postion"),
                                 QStringLiteral("Setting"), QStringLiteral("WzdFile"), QStringLiteral("RecentFile"));
  // Settings go to an ini file in the temporary folder, so the tests neither read nor change the
  // settings of the machine they run on.
  core::mdlReg::UseIniSettings(folder_.path() + QStringLiteral("/Config.ini"));
  shell::InstallAppearanceHooks();
  // The starting point is languages off and the normal font class; a test that needs something
  // else sets it after this.
  setLanguage(0, 0, 0);
  params::gSysFontSize = QStringLiteral("NormalSize");
}

// A failed QVERIFY or QCOMPARE returns from the test at once, so the shared state is put back
// here, where it also happens after a failure.
void TestAppearance::cleanup() {
  core::mdlReg::gRegUseIni = 0;
  setLanguage(0, 0, 0);
  core::gDbLan.reset();
  core::gDbAdo.reset();
  // This runs after tests that never loaded the main window too, so Unload() has to accept that
  // there is none.
  shell::frmMain::Unload();
}

// The first row has both switches on; the other two each turn off one of them, which shows that
// either one alone is enough to keep the designed captions.
void TestAppearance::captionsAreApplied_data() {
  QTest::addColumn<double>("mul");
  QTest::addColumn<double>("kind");
  QTest::addColumn<bool>("english");
  QTest::newRow("english") << 1.0 << 1.0 << true;
  QTest::newRow("other kind") << 1.0 << 0.0 << false;
  QTest::newRow("languages off") << 0.0 << 1.0 << false;
}

void TestAppearance::captionsAreApplied() {
  QFETCH(double, mul);
  QFETCH(double, kind);
  QFETCH(bool, english);
  core::gDbLan = std::make_shared<core::DbTool>();
  QVERIFY(testsupport::OpenShippedDb(*core::gDbLan, 0, sub(), QStringLiteral("lan")));
  // Debug stays 0, so InitLan only applies the captions already in the database and collects none.
  setLanguage(mul, 0, kind);
  LoginLike w;
  core::mdlReg::InitLan(&w.dlg, QStringLiteral("frmLogin"), w.dlg.windowTitle());
  QCOMPARE(w.dlg.windowTitle(), english ? QStringLiteral("Login") : QStringLiteral("登录"));
  QCOMPARE(w.lblUser->text(), english ? QStringLiteral("User:") : QStringLiteral("用户名："));
  QCOMPARE(w.chkIsSave->text(), english ? QStringLiteral("Remember password") : QStringLiteral("记住密码"));
  QCOMPARE(w.cmdOK->text(), english ? QStringLiteral("OK(&Y)") : QStringLiteral("确定(&Y)"));
  // A window never collected keeps its captions.
  QDialog other;
  other.setObjectName(QStringLiteral("dlgOther"));
  other.setWindowTitle(QStringLiteral("其他"));
  core::mdlReg::InitLan(&other, QStringLiteral("dlgOther"), QStringLiteral("其他"));
  QCOMPARE(other.windowTitle(), QStringLiteral("其他"));
}

void TestAppearance::captionsAreCollectedOnceAndMarked() {
  core::gDbLan = std::make_shared<core::DbTool>();
  QVERIFY(testsupport::OpenShippedDb(*core::gDbLan, 0, sub(), QStringLiteral("lan")));
  setLanguage(1, 1, 1);
  // The lambda reads the global database each time it is called, so the same count can be taken
  // before and after a load.
  auto rows = [] { return core::gDbLan->Scalar(QStringLiteral("Select Count(*) From FrmDetail")).toInt(); };
  const int before = rows();
  QDialog dlg;
  dlg.setObjectName(QStringLiteral("frmShift"));
  dlg.setWindowTitle(QStringLiteral("交班"));
  auto* lbl = new QLabel(QStringLiteral("交班人"), &dlg);
  // The expected title "Man" is what remains of this object name once "lblframeParent" is taken
  // off its front.
  lbl->setObjectName(QStringLiteral("lblframeParentMan"));
  // A code with an apostrophe is kept as a value, never as SQL.
  core::mdlReg::InitLan(&dlg, QStringLiteral("frmShift'1"), QStringLiteral("交班"));
  // One row is for the window title and one for the label.
  QCOMPARE(rows(), before + 2);
  // The title is built from the object name frmShift, not from the code passed in, which would
  // have left "Shift'1".
  QCOMPARE(dlg.windowTitle(), QStringLiteral("Shift"));  // "frm" removed; windows carry no marker
  QCOMPARE(lbl->text(), QStringLiteral("Man"));
  // A second load adds nothing and keeps showing the titles.
  QDialog again;
  again.setObjectName(QStringLiteral("frmShift"));
  again.setWindowTitle(QStringLiteral("交班"));
  // This window has no label, yet the count stays the same: the title is not added twice, and the
  // label's row is not removed for being absent.
  core::mdlReg::InitLan(&again, QStringLiteral("frmShift'1"), QStringLiteral("交班"));
  QCOMPARE(rows(), before + 2);
  QCOMPARE(again.windowTitle(), QStringLiteral("Shift"));

  // List items: key|caption, followed by the object's id in debug mode.
  QListWidget list;
  auto* item = new QListWidgetItem(QStringLiteral("采购订单"), &list);
  // The key shown in front of the caption is taken from the item's user data, not from its text.
  item->setData(Qt::UserRole, QStringLiteral("1221K"));
  shell::mdlReg::InitLan(&list, QStringLiteral("16lstView"), QStringLiteral("16列表设置"));
  // The id is given out when the list is collected, so it is read back instead of being written
  // into the test.
  const int objId =
      core::gDbLan->Scalar(QStringLiteral("Select ID From FrmList Where Code='16lstView'")).toInt();
  // A missing row would turn into 0 here, so this check separates "not collected" from a wrong
  // caption.
  QVERIFY(objId > 0);
  // With an object id of 17, for example, the text would be "1221K|采购订单[17]".
  QCOMPARE(item->text(), QStringLiteral("1221K|采购订单[%1]").arg(objId));
}

void TestAppearance::fontClassSetsCaptionedControls_data() {
  QTest::addColumn<QString>("fontClass");
  QTest::addColumn<int>("size");  // 0: nothing changes
  QTest::newRow("normal") << "NormalSize" << 0;
  QTest::newRow("middle") << "MiddleSize" << 11;
  QTest::newRow("large") << "LargeSize" << 13;
}

void TestAppearance::fontClassSetsCaptionedControls() {
  QFETCH(QString, fontClass);
  QFETCH(int, size);
  // Replaces the NormalSize set by init(), which puts it back before the next row runs.
  params::gSysFontSize = fontClass;
  QDialog w;
  auto* big = new QLabel(QStringLiteral("标题"), &w);
  QFont f = big->font();
  f.setPointSize(20);
  big->setFont(f);
  auto* frame = new QGroupBox(QStringLiteral("会员"), &w);
  // Qt passes a parent's font on to children that have none of their own. Placing the edit inside
  // the group box therefore checks that it keeps its size even though the font of the box around
  // it changes.
  auto* text = new QLineEdit(frame);
  auto* tree = new QTreeWidget(&w);
  auto* bar = new QToolBar(&w);
  // The default sizes depend on the platform, so they are noted before the call and not written as
  // numbers.
  const int textSize = text->font().pointSize();
  const int barSize = bar->font().pointSize();
  core::mdlReg::LoadCtrlFont(&w);
  // The size is set, not only raised: the larger label comes down to it.
  QCOMPARE(big->font().pointSize(), size ? size : 20);
  if (size) {
    QCOMPARE(frame->font().pointSize(), size);
    QCOMPARE(tree->font().pointSize(), size);
  }
  // Text boxes (also inside a frame) and toolbars keep theirs.
  QCOMPARE(text->font().pointSize(), textSize);
  QCOMPARE(bar->font().pointSize(), barSize);
}

void TestAppearance::stateColoursComeFromTheColourTable() {
  core::gDbAdo = std::make_shared<core::DbTool>();
  QVERIFY(testsupport::OpenShippedDb(*core::gDbAdo, 0, sub(), QStringLiteral("tmptv")));
  params::gTableColor = QStringLiteral("Sys_Color");
  // The arrays are global and may still hold colours from an earlier load; zeros make sure that
  // what is checked below was read by this one.
  shell::gForeColors.fill(0);
  shell::gBackColors.fill(0);
  params::gColorObjID = 0;
  shell::mdlColor::InitGridColorDispFromDB(*core::gDbAdo);
  QCOMPARE(shell::gBackColors[1], 0);  // no colour group: nothing is read
  params::gColorObjID = 27;
  core::mdlReg::WriteAppSetting(QStringLiteral("ObjBackColor9"), 15790320);
  shell::mdlColor::InitGridColorDispFromDB(*core::gDbAdo);
  // State n is kept in slot n + 1: state 0 in slot 1, state 1 in slot 2, state 6 in slot 7.
  QCOMPARE(shell::gBackColors[1], 9498256);   // state 0 可供
  QCOMPARE(shell::gBackColors[2], 3937500);   // state 1 开单
  QCOMPARE(shell::gForeColors[2], 16777215);
  QCOMPARE(shell::gBackColors[7], 5197615);   // state 6 停用
  QCOMPARE(shell::gBackColors[10], 15790320);  // row 9 comes from the setting
  // Colours are stored with red in the lowest byte: 3937500 = 60 * 65536 + 20 * 256 + 220, which
  // is red 220, green 20, blue 60. StateBackColor takes the state itself, not the slot.
  QCOMPARE(shell::StateBackColor(1), QColor(220, 20, 60));
  // This code stands for a system colour, so it is looked up in the palette and not split into
  // bytes.
  QCOMPARE(shell::OleColor(shell::kWindowBackgroundColor), QApplication::palette().color(QPalette::Base));
}

void TestAppearance::colourRowOutOfRangeStopsTheLoad() {
  core::gDbAdo = std::make_shared<core::DbTool>();
  QVERIFY(testsupport::OpenShippedDb(*core::gDbAdo, 0, sub(), QStringLiteral("tmptv")));
  params::gTableColor = QStringLiteral("Sys_Color");
  params::gColorObjID = 27;
  // The result of each statement is checked, because a failed one would leave the table in order
  // and the test would no longer meet a bad row.
  QVERIFY(core::gDbAdo->Execute(QStringLiteral("Update Sys_Color Set OrderNo=OrderNo+10 Where ID>3")));
  QVERIFY(core::gDbAdo->Execute(QStringLiteral("Insert Into Sys_Color (ID, ObjID, OrderNo, Name, ForeColor, BackColor) "
                                               "Values (21, 27, 5, 'x', 1, 1)")));
  shell::gBackColors.fill(0);
  // The stored value is not 0, so the 0 expected in slot 10 shows that the load ended before
  // reaching the setting, not that the setting was empty.
  core::mdlReg::WriteAppSetting(QStringLiteral("ObjBackColor9"), 123);
  shell::mdlColor::InitGridColorDispFromDB(*core::gDbAdo);
  QCOMPARE(shell::gBackColors[1], 9498256);  // before the bad row
  // Slot 7 is state 6, which the ordinary load fills with 5197615.
  QCOMPARE(shell::gBackColors[7], 0);        // after it: not loaded
  QCOMPARE(shell::gBackColors[10], 0);       // nor the object background
  QFile log(folder_.path() + QStringLiteral("/Log/ErrorOper.log"));
  QVERIFY(log.open(QIODevice::ReadOnly));
  // Only the routine's name is looked for, so the rest of the log entry may change freely.
  QVERIFY(QString::fromUtf8(log.readAll()).contains(QStringLiteral("mdlColorInitGridColorDispFromDB()")));
}

void TestAppearance::colourGridShowsEditsAndSaves() {
  core::gDbAdo = std::make_shared<core::DbTool>();
  QVERIFY(testsupport::OpenShippedDb(*core::gDbAdo, 0, sub(), QStringLiteral("tmptv")));
  params::gTableColor = QStringLiteral("Sys_Color");
  params::gColorObjID = 27;
  shell::mdlColor::InitGridColorDispFromDB(*core::gDbAdo);
  grid::FlexGrid g;
  g.setCols(6);
  g.setRows(1);
  g.setFixedRows(1);
  g.setFixedCols(1);
  // The order of the keys fixes the column numbers used below: 3 is the text colour and 4 the
  // background colour.
  const QStringList keys{"", "Name1", "Name2", "ForeColor", "BackColor", "ID"};
  for (int c = 0; c < 6; ++c) g.setColKey(c, keys[c]);
  shell::mdlColor::InitSetting(*core::gDbAdo, g);
  // One fixed heading row plus ten rows filled in by InitSetting. Row 1 is the group row, so state
  // 0 is in row 2 and state 1 in row 3.
  QCOMPARE(g.Rows(), 1 + 10);
  QCOMPARE(g.RowData(2).toInt(), 0);  // after the group row -1
  QCOMPARE(g.TextMatrix(2, 2), QStringLiteral("可供"));
  QVERIFY(g.IsSubtotal(2));
  QCOMPARE(grid::ColorCodeFromVariant(g.Cell(grid::CellBackColor, 3, 4)), quint32(3937500));

  // A chosen text colour paints the row's text and the swatch; a cancel changes nothing.
  testsupport::ScriptedPrompter prompter;
  prompter.answerColor(QColor(0, 0, 255));
  // The colour is passed by reference and receives the choice; 7 is a starting value that cannot
  // be mistaken for it.
  qint32 colour = 7;
  shell::mdlColor::PickGridCellColor(g, 3, 3, colour);
  // Blue lies in the highest byte: 255 * 65536 = 16711680.
  QCOMPARE(colour, 16711680);
  QCOMPARE(prompter.asked().last().text, QStringLiteral("字体颜色"));
  prompter.answerColor(std::nullopt);
  // The column decides the title of the question, so column 4 asks for the background colour.
  // After the cancel the variable still holds the blue from the first pick.
  shell::mdlColor::PickGridCellColor(g, 3, 4, colour);
  QCOMPARE(colour, 16711680);
  QCOMPARE(prompter.asked().last().text, QStringLiteral("背景颜色"));
  shell::mdlColor::SaveColorSetting(*core::gDbAdo, g);
  QCOMPARE(core::gDbAdo->Scalar(QStringLiteral("Select ForeColor From Sys_Color Where ID=1 And ObjID=27")).toInt(),
           16711680);
  // The table is not loaded again in between, so it is SaveColorSetting itself that brings the
  // colours in memory up to date.
  QCOMPARE(shell::gForeColors[2], 16711680);

  // The reset makes every text black; saved, the table holds 0 for each row.
  shell::mdlColor::LoadIniColor(g);
  shell::mdlColor::SaveColorSetting(*core::gDbAdo, g);
  QCOMPARE(core::gDbAdo->Scalar(QStringLiteral("Select Count(*) From Sys_Color Where ObjID=27 And ForeColor<>0")).toInt(),
           0);
  // The default passed is 0, so this text can only come from a stored setting. The reset saves a
  // system colour code, whose set top bit makes it negative as a signed number.
  QCOMPARE(core::mdlReg::ReadAppSetting(QStringLiteral("ObjBackColor9"), 0).toString(), QStringLiteral("-2147483643"));
}

void TestAppearance::skinOfTheSettingsIsApplied() {
  const QString skin = folder_.path() + QStringLiteral("/Skin/Blue");
  // The two schemes agree in colour and font size and differ only in their ini file, so the window
  // colour shows which of them was taken.
  QVERIFY(folder_.writeFile(QStringLiteral("Skin/Blue/skin.ini"),
                            "[Skin]\nName=Blue\nStyle=Fusion\n[Scheme1]\nColorScheme=Blue\nFontSize=NormalSize\n"
                            "Ini=a.ini\n[Scheme2]\nColorScheme=Blue\nFontSize=NormalSize\nIni=b.ini\n"));
  QVERIFY(folder_.writeFile(QStringLiteral("Skin/Blue/a.ini"), "[Palette]\nWindow=#112233\n"));
  QVERIFY(folder_.writeFile(QStringLiteral("Skin/Blue/b.ini"), "[Palette]\nWindow=#d6e4f5\n"));
  // The count of 1 relies on the slot order: the pop-up menu test adds a second skin, Skin/Big, to
  // the same folder, and it is declared later.
  QCOMPARE(shell::mdlSkin::EnumerateSkinDirectory(folder_.path() + QStringLiteral("/Skin"), false).size(), 1);
  params::gSkinType = 0;
  params::gSkinFile = 0;
  params::gSkinColor = QStringLiteral("Blue");
  params::gSkinFontSize = QStringLiteral("NormalSize");
  shell::mdlSkin::InitSkin(nullptr);
  // Both schemes match: the later one stays.
  QCOMPARE(QApplication::palette().color(QPalette::Window), QColor(0xd6, 0xe4, 0xf5));
  // No scheme has this colour, so InitSkin has to take away the palette of the skin applied just
  // before, not merely leave it alone.
  params::gSkinColor = QStringLiteral("Silver");
  shell::mdlSkin::InitSkin(nullptr);
  QCOMPARE(QApplication::palette(), QApplication::style()->standardPalette());
  params::gSkinType = 5;
  shell::mdlSkin::InitSkin(nullptr);
  // The out-of-range type is corrected in the global setting itself, so later readers see 2 and
  // not 5.
  QCOMPARE(params::gSkinType, 2);
  QVERIFY(!skin.isEmpty());
}

// Pop-up menus once drew their text a few pixels high while the menu bar was
// normal: a menu takes the font the platform theme gives its class when it is
// made, not the application's, and keeps it over later changes.
void TestAppearance::popupMenusFollowTheApplicationFont_data() {
  QTest::addColumn<QString>("setApart");
  QTest::addColumn<int>("expected");  // point size; 0: the application's
  QTest::newRow("theme's menu font") << "theme" << 0;
  QTest::newRow("tiny font on the main window") << "window" << 0;
  QTest::newRow("skin with its own size") << "skin" << 12;
  QTest::newRow("font class large") << "class" << 13;
}

void TestAppearance::popupMenusFollowTheApplicationFont() {
  QFETCH(QString, setApart);
  QFETCH(int, expected);
  const QFont appFont = QApplication::font();
  // The guard also runs when a check fails and returns early. It captures by reference, so appFont
  // has to be declared before it in order to outlive it.
  const auto restore = qScopeGuard([&] {
    shell::frmMain::Unload();
    shell::mdlSkin::LoadSkin(QString(), QString());
    QApplication::setFont(appFont);
    params::gSysFontSize = QStringLiteral("NormalSize");
  });
  QFont tiny = appFont;
  tiny.setPointSize(3);
  // The font class and the skin have to be in place before the main window is loaded; the window
  // and theme cases are set up afterwards, on a window that already has its menus.
  if (setApart == QLatin1String("class")) params::gSysFontSize = QStringLiteral("LargeSize");
  if (setApart == QLatin1String("skin")) {  // loaded as the main window loads it
    QVERIFY(folder_.writeFile(QStringLiteral("Skin/Big/skin.ini"),
                              "[Skin]\nName=Big\nStyle=Fusion\n[Scheme1]\nColorScheme=Blue\nFontSize=LargeSize\nIni=a.ini\n"));
    // The scheme says LargeSize, which as a font class gives 13 points, but the expected 12 comes
    // from FontPointSize in this file.
    QVERIFY(folder_.writeFile(QStringLiteral("Skin/Big/a.ini"), "[Style]\nFontPointSize=12\n"));
    QVERIFY(shell::mdlSkin::LoadSkin(folder_.path() + QStringLiteral("/Skin/Big"), QStringLiteral("a.ini")));
  }
  shell::frmMain* w = shell::frmMain::Load();
  if (setApart == QLatin1String("window")) w->setFont(tiny);
  // A platform theme's menu font (given again on a theme change; a style
  // change at start-up resets it).
  if (setApart == QLatin1String("theme")) QApplication::setFont(tiny, "QMenu");
  // The program keeps window places in the database, whose restore gives the
  // main window its control fonts; this test's ini store does not.
  if (setApart == QLatin1String("class")) core::mdlReg::LoadCtrlFont(w);
  w->show();
  // The reference is the application font noted at the start, before a skin could change it.
  const int size = expected ? expected : appFont.pointSize();
  QMenu* dropDown = nullptr;
  // Menus without entries are passed over because the loop below measures the first entry of the
  // menu.
  for (QAction* a : w->menuBar()->actions())
    if (a->menu() && !a->menu()->actions().isEmpty()) {
      dropDown = a->menu();
      break;
    }
  QVERIFY(dropDown);
  // The main window is the parent, so this menu goes away when the guard unloads the window.
  auto* context = new QMenu(w);  // as the board and the lists make their right-click menus
  context->addAction(QStringLiteral("结账"));
  for (QMenu* menu : {dropDown, context}) {
    // popup() returns at once, where exec() would wait for the user, so the open menu can be
    // checked and then hidden.
    menu->popup(w->mapToGlobal(QPoint(20, 20)));
    QCOMPARE(menu->font().pointSize(), size);
    // The items are measured with that font.
    QVERIFY(menu->actionGeometry(menu->actions().constFirst()).height() >= QFontMetrics(menu->font()).height());
    menu->hide();
  }
  // The menu bar and its drop-downs agree (a font set on the main window
  // itself is the menu bar's alone).
  if (setApart != QLatin1String("window")) QCOMPARE(w->menuBar()->font().pointSize(), size);
}

void TestAppearance::savedToolbarLayoutIsRestored() {
  const QString ini = folder_.path() + QStringLiteral("/SysInfo.ini");
  // Each entry reads id|flags{caption. The third has no numeric id and is skipped, so four entries
  // give three buttons; 1176 appears twice and yields two buttons, each with its own caption.
  QVERIFY(folder_.writeFile(QStringLiteral("SysInfo.ini"),
                            "[ToolBar]\nToolBarCount=4\nToolBar1=1176|0_1{包房设置\nToolBar2=1162|1_0{宾客开单\n"
                            "ToolBar3=abc|0_1{坏\nToolBar4=1176|0_1{客房设置\n"));
  // The ini file and the two toolbar settings have to be set before Load(), which builds the
  // toolbar from them.
  core::gSysIni.SpecifyIni(ini, true);
  params::gSkinSaveToolBar = QStringLiteral("1");
  params::gShowIconSize = 1;
  shell::frmMain* w = shell::frmMain::Load();
  QStringList tail;
  const QList<QAction*> actions = w->StandardToolBar()->actions();
  for (QAction* a : actions)
    if (!a->isSeparator()) tail << a->text() + (a->isVisible() ? QString() : QStringLiteral("(hidden)"));
  tail = tail.mid(tail.size() - 3);
  // Saved buttons move behind the others, in saved order; 1162 stays on the bar hidden.
  QCOMPARE(tail, (QStringList{QStringLiteral("包房设置"), QStringLiteral("宾客开单(hidden)"), QStringLiteral("客房设置")}));
  params::gSkinSaveToolBar = QStringLiteral("0");
}

void TestAppearance::toolbarsOfOtherWindowsGetPicturesAndCaptions() {
  core::gDbLan = std::make_shared<core::DbTool>();
  QVERIFY(testsupport::OpenShippedDb(*core::gDbLan, 0, sub(), QStringLiteral("lan")));
  // The detail row below refers to this row through ObjID 50. Only Save gets a detail row, so only
  // its caption can change.
  QVERIFY(core::gDbLan->Execute(QStringLiteral("Insert Into FrmList (ID, OrderNo, Code, Name) Values (50, 50, "
                                               "'ToolBar', 'ToolBar')")));
  QVERIFY(core::gDbLan->Execute(QStringLiteral("Insert Into FrmDetail (ID, OrderNo, ObjID, Code, Name, Caption, "
                                               "Title) Values (500, 500, 50, 'Save', '保存', '保存', 'Save')")));
  // Debug is off, so the buttons without a row are not collected and keep their captions.
  setLanguage(1, 0, 1);
  QToolBar bar;
  QAction* save = bar.addAction(QStringLiteral("保存"));
  save->setObjectName(QStringLiteral("Save"));
  QAction* audit = bar.addAction(QStringLiteral("审核"));
  audit->setObjectName(QStringLiteral("Audit"));
  QAction* own = bar.addAction(QStringLiteral("自定义"));
  own->setObjectName(QStringLiteral("Mine"));
  // Pictures and captions are found separately, by object name: Save gets both, Audit only a
  // picture, and Mine neither.
  core::mdlSystem::InitToolBarIcons(&bar);
  QVERIFY(!save->icon().isNull());
  QVERIFY(!audit->icon().isNull());
  QVERIFY(own->icon().isNull());
  QCOMPARE(save->text(), QStringLiteral("Save"));
  QCOMPARE(audit->text(), QStringLiteral("审核"));
  // Adding or removing a toolbar picture changes this count, so the number has to be changed along
  // with the table.
  QCOMPARE(core::mdlSystem::ToolbarIconKeys().size(), 64);
}

TV_TEST_MAIN(TestAppearance)
#include "tst_appearance.moc"
