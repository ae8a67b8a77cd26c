// The user settings of the workstation: defaults of an empty store, the
// default folders made one level at a time, conversion rules, one log entry.

#include <QtTest>

#include "core/Globals.h"
#include "core/mdlReg.h"
#include "core/mdlSoftParm.h"
#include "params/mdlSysSetting.h"
#include "support/TempProgramFolder.h"
#include "support/TestRegistry.h"

using namespace core;

// Loads the workstation's settings from an ini file in a temporary program folder and checks the
// resulting globals, the folders made on disk and the error log. Tests store values with
// WriteAppSetting, call LoadSysSetting and compare. The globals outlive a test while the store
// does not, so a test that expects an old value to survive sets that value itself. Conversion
// differs by setting: some refuse text that isn't wholly a number, others take the number it
// starts with.
class TestSysSetting : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void init();
  void cleanup();
  void emptyStoreTakesDefaultsAndMakesTheFolders();
  void numberThatDoesNotConvertKeepsItsValueAndIsLogged();
  void numberAtTheStartOfTheText_data();
  void numberAtTheStartOfTheText();
  void editionNumberEndsTheReminderNames();
  void reloadMakesTheNewWorkFolder();
  void folderWithoutParentIsNotMade();

 private:
  QString errorLog() const { return QString::fromUtf8(tmp_->readFile(QStringLiteral("Log/ErrorOper.log"))); }
  std::unique_ptr<testsupport::TempProgramFolder> tmp_;
};

void TestSysSetting::init() {
  tmp_.reset();
  tmp_ = std::make_unique<testsupport::TempProgramFolder>();
  core::mdlSoftParm::InitSoftInfo();
  mdlReg::InitSettingPaths(QStringLiteral("SOFTWARE\\Orvasoft\\tvbath"), QStringLiteral("Postion"),
                           QStringLiteral("Setting"), QStringLiteral("WzdFile"), QStringLiteral("RecentFile"));
  // The file lies in the new temporary folder, so a test or data row starts without the settings
  // written by the one before.
  mdlReg::UseIniSettings(tmp_->path() + QStringLiteral("/Config.ini"));
  // An earlier test leaves its own work folder here, and that folder is deleted by now.
  gDftPathWork.clear();
}

void TestSysSetting::cleanup() {
  // The switch is global too, so it is turned off before the folder with the ini file goes.
  mdlReg::gRegUseIni = 0;
  tmp_.reset();
}

void TestSysSetting::emptyStoreTakesDefaultsAndMakesTheFolders() {
  // rmdir removes only an empty folder. With Log gone, its presence after the load proves that the
  // load made it.
  QDir().rmdir(tmp_->path() + QStringLiteral("/Log"));
  params::mdlSystem::LoadSysSetting();
  const QString p = tmp_->path();
  const QString work = p + QStringLiteral("/Tivasko软件/Tivasko洗浴管理系统");
  // Parents come before children, so a failure names the first level that is missing.
  for (const QString& d : {p + QStringLiteral("/Tivasko软件"), work, work + QStringLiteral("/Data"),
                           work + QStringLiteral("/Image"), work + QStringLiteral("/Price"),
                           work + QStringLiteral("/Output"), work + QStringLiteral("/Backup"), p + QStringLiteral("/Log")})
    QVERIFY2(QFileInfo(d).isDir(), qPrintable(d));
  QCOMPARE(gDftPathWork, work);
  QCOMPARE(gDftPathBackup, work + QStringLiteral("/Backup"));
  QCOMPARE(gDftPathLog, p + QStringLiteral("/Log"));
  QCOMPARE(gDftPathRpt, p + QStringLiteral("/Report"));
  // The report folder gets a path but is not created, unlike the folders in the list above.
  QVERIFY(!QFileInfo::exists(gDftPathRpt));

  const QList<int> numbers{params::gRemindMinutes, params::gShowRemind, params::gKeyEnter, params::gSkinType,
                           params::gSkinFile, params::gVisualTheme, params::gShowIconSize, params::gShowSysIcon,
                           params::gAutoLog, params::gAutoCKTip, params::gDftPriceType, params::gHourMinutes};
  // Values pair up by position: the fifth, gSkinFile, is 2 and the last, gHourMinutes, is 50.
  QCOMPARE(numbers, (QList<int>{10, 0, 0, 0, 2, 2, 1, 1, 1, 1, 0, 50}));
  const QStringList texts{params::gSkinColor, params::gSkinFontSize, params::gSysFontSize, params::gSkinSaveToolBar,
                          params::gImgBrowMode, params::gDftCK, params::gCurDept};
  QCOMPARE(texts, (QStringList{"Blue", "NormalSize", "NormalSize", "0", "1", "", ""}));
  // Missing settings are normal on a first start and must not be logged as errors.
  QVERIFY(errorLog().isEmpty());
}

void TestSysSetting::numberThatDoesNotConvertKeepsItsValueAndIsLogged() {
  mdlReg::WriteAppSetting(QStringLiteral("KeyEnter"), QStringLiteral("下一列"));
  mdlReg::WriteAppSetting(QStringLiteral("SkinFile"), QStringLiteral("3x"));
  // Unlike the two texts above, this one is a number, though not a whole one, so it converts.
  mdlReg::WriteAppSetting(QStringLiteral("ShowIconSize"), QStringLiteral("1.5"));
  // 3 and 7 differ from the defaults 0 and 2, so keeping the old value can be told from falling
  // back to the default.
  params::gKeyEnter = 3;
  params::gSkinFile = 7;
  params::mdlSystem::LoadSysSetting();
  QCOMPARE(params::gKeyEnter, 3);
  QCOMPARE(params::gSkinFile, 7);
  // 1.5 is rounded to 2; cutting it off would give 1, which is also the default.
  QCOMPARE(params::gShowIconSize, 2);
  const QString log = errorLog();
  // Two settings failed, KeyEnter and SkinFile, yet the load writes a single entry.
  QCOMPARE(log.count(QStringLiteral("\r\n")), 1);
  QVERIFY2(log.contains(QStringLiteral("mdlMain.LoadSysSetting() Err(13):类型不匹配")), qPrintable(log));
}

void TestSysSetting::numberAtTheStartOfTheText_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<QString>("stored");
  QTest::addColumn<int>("value");
  QTest::newRow("minutes with a unit") << "HourMinutes" << "45分钟" << 45;
  // The default is 1, so 0 shows that the stored text was read and gave no number.
  QTest::newRow("no number") << "AutoLog" << "否" << 0;
  QTest::newRow("price type") << "DftPriceType" << "3 客户最近价" << 3;
}

void TestSysSetting::numberAtTheStartOfTheText() {
  QFETCH(QString, name);
  QFETCH(QString, stored);
  QFETCH(int, value);
  mdlReg::WriteAppSetting(name, stored);
  params::mdlSystem::LoadSysSetting();
  // Filled after the load, as it copies the globals. A new data row needs its name here, or
  // value() answers 0 for it.
  const QMap<QString, int> got{{QStringLiteral("HourMinutes"), params::gHourMinutes},
                               {QStringLiteral("AutoLog"), params::gAutoLog},
                               {QStringLiteral("DftPriceType"), params::gDftPriceType}};
  QCOMPARE(got.value(name), value);
  QVERIFY(errorLog().isEmpty());
}

void TestSysSetting::editionNumberEndsTheReminderNames() {
  // A decoy: the name without the edition number must be ignored, or the result would be 99
  // instead of 15.
  mdlReg::WriteAppSetting(QStringLiteral("RemindMinutes"), 99);
  mdlReg::WriteAppSetting(QStringLiteral("RemindMinutes27"), 15);
  params::mdlSystem::LoadSysSetting();
  QCOMPARE(params::gRemindMinutes, 15);
}

void TestSysSetting::reloadMakesTheNewWorkFolder() {
  // The first load fills gDftPathWork with the default, so the second must replace a path that is
  // already set.
  params::mdlSystem::LoadSysSetting();
  const QString other = tmp_->path() + QStringLiteral("/店里");
  mdlReg::WriteAppSetting(QStringLiteral("DftPathWork"), other);
  params::mdlSystem::LoadSysSetting();
  QCOMPARE(gDftPathWork, other);
  for (const char* sub : {"", "/Data", "/Image", "/Price", "/Output", "/Backup"})
    QVERIFY2(QFileInfo(other + QString::fromUtf8(sub)).isDir(), sub);
}

void TestSysSetting::folderWithoutParentIsNotMade() {
  // Folders are made one level at a time, so "deeper" can't be made while "none" is missing.
  const QString deep = tmp_->path() + QStringLiteral("/none/deeper");
  mdlReg::WriteAppSetting(QStringLiteral("DftPathPhoto"), deep);
  params::mdlSystem::LoadSysSetting();
  // The path is kept even though the folder could not be made.
  QCOMPARE(gDftPathPhoto, deep);
  QVERIFY(!QFileInfo::exists(deep));
  QVERIFY(QFileInfo(gDftPathBackup).isDir());  // the steps after it still ran
  QCOMPARE(errorLog().count(QStringLiteral("\r\n")), 1);
}

TV_TEST_GUILESS_MAIN(TestSysSetting)
#include "tst_syssetting.moc"
