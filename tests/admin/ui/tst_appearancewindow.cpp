// The appearance window on the program's road: a look shows on the main
// window's bars at once; Apply stores the choices, and a window opened
// afterwards takes the larger control font.

#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QToolBar>
#include <QtTest>

#include "admin/Appearance.h"
#include "admin/ui/frmOption.h"
#include "core/mdlReg.h"
#include "params/mdlSysSetting.h"
#include "shell/ui/frmMain.h"
#include "shell/ui/helpers/ShellFixture.h"
#include "shell/ui/mdlCtrlFont.h"
#include "support/FakeClock.h"
#include "support/ScriptedPrompter.h"
#include "support/TestRegistry.h"

using admin::ui::frmOption;

class TestAppearanceWindow : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void lookShowsAtOnceAndChoicesApply();
  void localSkinsListTheShippedOnes();
};

void TestAppearanceWindow::lookShowsAtOnceAndChoicesApply() {
  testsupport::FakeClock clock(QDateTime(QDate(2026, 12, 14), QTime(12, 0)));
  testsupport::ScriptedPrompter prompter;
  shelltest::ShellFixture f;
  QVERIFY(f.start());
  QVERIFY(f.loginAs(QStringLiteral("Admin")));
  shell::frmMain* main = shell::frmMain::Instance();
  main->Execute(1093, QStringLiteral("界面方案"));
  frmOption* w = frmOption::Current();
  QVERIFY(w && w->isVisible());
  QCOMPARE(w->windowTitle(), QStringLiteral("界面方案"));
  // The stored look is selected and shown as the window opens.
  QVERIFY(w->findChild<QRadioButton*>(QStringLiteral("optCommandBarTheme%1").arg(params::gVisualTheme))->isChecked());

  QTest::mouseClick(w->findChild<QRadioButton*>(QStringLiteral("optCommandBarTheme1")), Qt::LeftButton);
  const QList<QToolBar*> bars = main->findChildren<QToolBar*>();
  QVERIFY(!bars.isEmpty());
  for (QToolBar* bar : bars) QCOMPARE(bar->styleSheet(), admin::CommandBarStyleSheet(1));
  QCOMPARE(params::gVisualTheme, 1);

  w->findChild<QRadioButton*>(QStringLiteral("optSkinType"))->setChecked(true);
  auto* font = w->findChild<QComboBox*>(QStringLiteral("cmbFontSize"));
  font->setCurrentIndex(font->findText(QStringLiteral("LargeSize")));
  const QString dir = QStringLiteral(TV_BINARY_DIR) + QStringLiteral("/test-artifacts");
  QDir().mkpath(dir);
  QVERIFY(w->grab().save(dir + QStringLiteral("/frmOption.png")));
  QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("cmdApply")), Qt::LeftButton);
  QCOMPARE(core::mdlReg::ReadAppSetting(QStringLiteral("VisualTheme"), 0).toInt(), 1);
  QCOMPARE(core::mdlReg::ReadAppSetting(QStringLiteral("SkinType"), 0).toInt(), 2);
  QCOMPARE(params::gSysFontSize, QStringLiteral("LargeSize"));

  // A window opened from now on takes 13 points for its captioned controls.
  QDialog later;
  auto* label = new QLabel(QStringLiteral("标签"), &later);
  shell::mdlReg::LoadCtrlFont(&later);
  QCOMPARE(label->font().pointSize(), 13);
  w->close();
}

// The program comes with skins of its own: the local skins list them and
// one applies through the window.
void TestAppearanceWindow::localSkinsListTheShippedOnes() {
  testsupport::FakeClock clock(QDateTime(QDate(2026, 12, 14), QTime(12, 0)));
  testsupport::ScriptedPrompter prompter;
  shelltest::ShellFixture f;
  QVERIFY(f.start());
  QVERIFY(f.loginAs(QStringLiteral("Admin")));
  shell::frmMain::Instance()->Execute(1093, QStringLiteral("界面方案"));
  frmOption* w = frmOption::Current();
  QVERIFY(w);
  QTest::mouseClick(w->findChild<QRadioButton*>(QStringLiteral("optLocalSkins")), Qt::LeftButton);
  auto* skins = w->findChild<QListWidget*>(QStringLiteral("lstSkins"));
  QVERIFY(skins);
  QStringList names;
  for (int i = 0; i < skins->count(); ++i) names << skins->item(i)->text();
  QVERIFY2(names.contains(QStringLiteral("经典蓝")) && names.contains(QStringLiteral("石墨灰")), qPrintable(names.join(',')));
  skins->setCurrentRow(names.indexOf(QStringLiteral("经典蓝")));
  auto* scheme = w->findChild<QComboBox*>(QStringLiteral("cboColorScheme"));
  QCOMPARE(scheme->currentText(), QStringLiteral("Blue"));
  QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("cmdApply")), Qt::LeftButton);
  QCOMPARE(core::mdlReg::ReadAppSetting(QStringLiteral("SkinType"), 2).toInt(), 0);
  QCOMPARE(QApplication::palette().color(QPalette::Window), QColor(QStringLiteral("#dfe8f6")));
  // Back to no skin, so later windows look as they did.
  w->findChild<QRadioButton*>(QStringLiteral("optSkinType"))->setChecked(true);
  QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("cmdApply")), Qt::LeftButton);
  w->close();
}

TV_TEST_MAIN(TestAppearanceWindow)
#include "tst_appearancewindow.moc"
