// The appearance choices as settings: every key written, the font class
// read back for the windows that open next, and the five command-bar looks.

#include <QtTest>

#include "admin/Appearance.h"
#include "admin/helpers/AdminSettings.h"
#include "core/mdlReg.h"
#include "params/mdlSysSetting.h"
#include "support/TempProgramFolder.h"
#include "support/TestRegistry.h"

// The two settings tests bind throwaway stores first, so that nothing reaches the workstation's
// own settings, then pass an AppearanceChoice to SaveAppearance and check the params globals,
// which the call itself leaves up to date. The looks test needs no stores, since it only asks for
// style sheets by index.
class TestAppearance : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void choicesStoredAndReadBack();
  void themeWithoutChoiceKeepsStoredOne();
  void fiveDistinctLooks();
};

void TestAppearance::choicesStoredAndReadBack() {
  testsupport::TempProgramFolder folder;
  admintest::WorkstationStores stores;
  admin::AppearanceChoice c;
  c.skinType = 0;
  c.skinFile = 1;
  c.skinColor = QStringLiteral("Silver");
  c.skinFontSize = QStringLiteral("NormalSize");
  c.sysFontSize = QStringLiteral("LargeSize");
  c.metrics = 0;
  c.saveToolBar = 1;
  c.visualTheme = 4;
  admin::SaveAppearance(c);
  QCOMPARE(params::gSysFontSize, QStringLiteral("LargeSize"));
  QCOMPARE(params::gSkinType, 0);
  QCOMPARE(params::gSkinFile, 1);
  QCOMPARE(params::gSkinColor, QStringLiteral("Silver"));
  QCOMPARE(params::gSkinSaveToolBar, QStringLiteral("1"));
  QCOMPARE(params::gVisualTheme, 4);
  // The keys are numbered crosswise: SkinOption1 holds skinType (0) and SkinOption0 holds skinFile
  // (1). Different values make a swap fail, and the default "x" would reveal a key that was not
  // written.
  QCOMPARE(core::mdlReg::ReadAppSetting(QStringLiteral("SkinOption1"), QStringLiteral("x")).toString(),
           QStringLiteral("0"));
  QCOMPARE(core::mdlReg::ReadAppSetting(QStringLiteral("SkinOption0"), QStringLiteral("x")).toString(),
           QStringLiteral("1"));
}

void TestAppearance::themeWithoutChoiceKeepsStoredOne() {
  testsupport::TempProgramFolder folder;
  admintest::WorkstationStores stores;
  core::mdlReg::WriteAppSetting(QStringLiteral("VisualTheme"), 3);
  admin::AppearanceChoice c;
  c.sysFontSize = QStringLiteral("NormalSize");
  admin::SaveAppearance(c);
  // The choice leaves visualTheme unset, so the 3 written beforehand must survive the save; 2 and
  // -1 result from leaving skinType and skinFile unset.
  QCOMPARE(params::gVisualTheme, 3);
  QCOMPARE(params::gSkinType, 2);
  QCOMPARE(params::gSkinFile, -1);
}

void TestAppearance::fiveDistinctLooks() {
  QSet<QString> sheets;
  for (int i = 0; i < 5; ++i) sheets.insert(admin::CommandBarStyleSheet(i));
  // A set drops equal strings, so five entries prove the looks pairwise different.
  QCOMPARE(sheets.size(), 5);
  QVERIFY(!sheets.contains(QString()));
  QVERIFY(admin::CommandBarStyleSheet(5).isEmpty());
  QVERIFY(admin::CommandBarStyleSheet(-1).isEmpty());
  QCOMPARE(admin::VisualThemeNames().size(), 5);
}

TV_TEST_GUILESS_MAIN(TestAppearance)
#include "tst_appearance.moc"
