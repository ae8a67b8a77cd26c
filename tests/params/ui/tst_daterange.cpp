// Date-range presets on a fixed clock: the search button's menu with its
// business-day start, the search panels' combo, and the small date helpers.

#include <QtTest>

#include <QComboBox>
#include <QDateTimeEdit>
#include <QMenu>
#include <QToolButton>

#include "core/mdlReg.h"
#include "params/DateRange.h"
#include "params/ui/DateRangeUi.h"
#include "support/FakeClock.h"
#include "support/TempProgramFolder.h"
#include "support/TestRegistry.h"

using namespace params;

namespace {
// Short form for the expected moments; without a time it means midnight at the start of the day.
QDateTime DT(int y, int m, int d, int h = 0, int mi = 0, int s = 0) { return QDateTime(QDate(y, m, d), QTime(h, mi, s)); }
}  // namespace

// Checks the two ways of choosing a date range, which follow different rules. The menu keys read
// today from the clock and the business-day start from the DayTimeStart setting, while the combo
// names use the clock alone. Both write their result into a pair of date-time edits, which the
// tests compare to the second.
class TestDateRange : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  // The setting paths must be known before the first WriteAppSetting(), which several tests use to
  // store DayTimeStart.
  void initTestCase() {
    core::mdlReg::InitSettingPaths(QStringLiteral("SOFTWARE\\Orvasoft\\tvbath"), QStringLiteral("Postion"),
                                   QStringLiteral("Setting"), QStringLiteral("WzdFile"), QStringLiteral("RecentFile"));
  }
  void menuPresets_data();
  void menuPresets();
  void unknownKeyChangesNothing();
  void comboPresets_data();
  void comboPresets();
  void menuIsBuiltOnce();
  void daysAndQuarters();

 private:
  testsupport::TempProgramFolder folder_;
  testsupport::FakeClock clock_;
};

// A range that follows the business day ends one second before the next one starts. With a start
// of 06:00 on 16 December, monthcur runs from the 1st at 06:00 to the 17th at 05:59:59.
void TestDateRange::menuPresets_data() {
  QTest::addColumn<QDateTime>("now");
  QTest::addColumn<QString>("dayStart");
  QTest::addColumn<QString>("key");
  QTest::addColumn<QDateTime>("start");
  QTest::addColumn<QDateTime>("end");
  const QDateTime wed = DT(2026, 12, 16, 14, 0);  // a Wednesday
  // The calendar date decides, not the business day in progress. At 02:00 on the 12th the range
  // starts at 06:00 on the 12th, later than the clock itself.
  QTest::newRow("daycur, day starts 06:00, before six") << DT(2026, 12, 12, 2, 0) << "06:00:00" << "daycur"
                                                        << DT(2026, 12, 12, 6) << DT(2026, 12, 13, 5, 59, 59);
  // The mixed spelling of the key also shows that case is ignored.
  QTest::newRow("daycur at midnight") << wed << "00:00:00" << "DayCur" << DT(2026, 12, 16) << DT(2026, 12, 16, 23, 59, 59);
  QTest::newRow("daypre") << wed << "06:00:00" << "daypre" << DT(2026, 12, 15, 6) << DT(2026, 12, 16, 5, 59, 59);
  QTest::newRow("dayprepre") << wed << "00:00:00" << "dayprepre" << DT(2026, 12, 14) << DT(2026, 12, 14, 23, 59, 59);
  QTest::newRow("daythree") << wed << "00:00:00" << "daythree" << DT(2026, 12, 14) << DT(2026, 12, 16, 23, 59, 59);
  // Only the end follows the day start here. The first day begins at midnight even though the
  // setting says 06:00.
  QTest::newRow("thisweek starts monday at midnight") << wed << "06:00:00" << "thisweek" << DT(2026, 12, 14)
                                                      << DT(2026, 12, 17, 5, 59, 59);
  // Weeks run from Monday to Sunday, so Sunday the 20th still belongs to the week that began on
  // the 14th.
  QTest::newRow("thisweek on a sunday") << DT(2026, 12, 20, 10) << "00:00:00" << "thisweek" << DT(2026, 12, 14)
                                        << DT(2026, 12, 20, 23, 59, 59);
  QTest::newRow("thisweek on a monday") << DT(2026, 12, 14, 10) << "00:00:00" << "thisweek" << DT(2026, 12, 14)
                                        << DT(2026, 12, 14, 23, 59, 59);
  // Both ends ignore the setting: a full Monday to Sunday, midnight to 23:59:59.
  QTest::newRow("lastweek whatever the day start") << wed << "06:00:00" << "lastweek" << DT(2026, 12, 7)
                                                   << DT(2026, 12, 13, 23, 59, 59);
  // Seven days with today as the last, 10 to 16 December, unlike thisweek, which goes back to
  // Monday.
  QTest::newRow("week") << wed << "00:00:00" << "week" << DT(2026, 12, 10) << DT(2026, 12, 16, 23, 59, 59);
  QTest::newRow("monthcur") << wed << "06:00:00" << "monthcur" << DT(2026, 12, 1, 6) << DT(2026, 12, 17, 5, 59, 59);
  // The previous month of January lies in the year before, so the year has to step back too.
  QTest::newRow("monthone in january") << DT(2026, 1, 15, 9) << "00:00:00" << "monthone" << DT(2025, 12, 1)
                                       << DT(2025, 12, 31, 23, 59, 59);
  // The first half of the current year, although today is in December; halfyearnext is the second
  // half, not one counted from today.
  QTest::newRow("halfyear") << wed << "00:00:00" << "halfyear" << DT(2026, 1, 1) << DT(2026, 6, 30, 23, 59, 59);
  QTest::newRow("halfyearnext") << wed << "00:00:00" << "halfyearnext" << DT(2026, 7, 1) << DT(2026, 12, 31, 23, 59, 59);
  QTest::newRow("year") << wed << "06:00:00" << "year" << DT(2026, 1, 1, 6) << DT(2026, 12, 17, 5, 59, 59);
  QTest::newRow("alldate") << wed << "00:00:00" << "alldate" << DT(2000, 1, 1) << DT(2026, 12, 16, 23, 59, 59);
}

void TestDateRange::menuPresets() {
  QFETCH(QDateTime, now);
  QFETCH(QString, dayStart);
  QFETCH(QString, key);
  QFETCH(QDateTime, start);
  QFETCH(QDateTime, end);
  // The clock and the setting must both be in place before the click, as the range is worked out
  // from them at that moment.
  clock_.set(now);
  core::mdlReg::WriteAppSetting(QStringLiteral("DayTimeStart"), dayStart);
  QDateTimeEdit from, to;
  mdlSystem::TbrButtonMenuClick(key, &from, &to);
  QCOMPARE(from.dateTime(), start);
  QCOMPARE(to.dateTime(), end);
}

// Neither an unknown key nor a day start that is no time may touch the edits. The dates set here
// would show any write.
void TestDateRange::unknownKeyChangesNothing() {
  core::mdlReg::WriteAppSetting(QStringLiteral("DayTimeStart"), QStringLiteral("00:00:00"));
  QDateTimeEdit from, to;
  from.setDateTime(DT(2020, 1, 1));
  to.setDateTime(DT(2020, 1, 2));
  mdlSystem::TbrButtonMenuClick(QStringLiteral("nextyear"), &from, &to);
  QCOMPARE(from.dateTime(), DT(2020, 1, 1));
  QCOMPARE(to.dateTime(), DT(2020, 1, 2));
  // The key is valid this time, so it is the unreadable day start alone that stops the change.
  core::mdlReg::WriteAppSetting(QStringLiteral("DayTimeStart"), QStringLiteral("later"));
  mdlSystem::TbrButtonMenuClick(QStringLiteral("daycur"), &from, &to);
  QCOMPARE(from.dateTime(), DT(2020, 1, 1));
}

void TestDateRange::comboPresets_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<QDateTime>("start");
  QTest::addColumn<QDateTime>("end");
  // The end is one second before now, 13:59:59 for a clock at 14:00, not the end of the day. 自定义
  // gives the same range.
  QTest::newRow("所有") << "所有" << DT(1900, 1, 1) << DT(2026, 12, 16, 13, 59, 59);
  QTest::newRow("本年至今") << "本年至今" << DT(2026, 1, 1) << DT(2026, 12, 16, 23, 59, 59);
  QTest::newRow("本月至今") << "本月至今" << DT(2026, 12, 1) << DT(2026, 12, 16, 23, 59, 59);
  QTest::newRow("自定义") << "自定义" << DT(1900, 1, 1) << DT(2026, 12, 16, 13, 59, 59);
}

void TestDateRange::comboPresets() {
  QFETCH(QString, name);
  QFETCH(QDateTime, start);
  QFETCH(QDateTime, end);
  clock_.set(DT(2026, 12, 16, 14, 0));
  // The day start applies to the menu only.
  core::mdlReg::WriteAppSetting(QStringLiteral("DayTimeStart"), QStringLiteral("06:00:00"));
  QComboBox combo;
  // The loader adds its four entries behind existing ones, so the count becomes 5 and the new
  // entries start at index 1.
  combo.addItem(QStringLiteral("kept"));
  mdlSystem::LoadDateRangeList(&combo);
  QCOMPARE(combo.count(), 5);
  QCOMPARE(combo.itemData(3).toInt(), 2);
  QCOMPARE(combo.itemData(4).toInt(), 0);
  // A combo that is not editable changes its selection only for a text it holds, so each name in
  // the data must match an entry exactly.
  combo.setCurrentText(name);
  QDateTimeEdit from, to;
  mdlSystem::SetDateRangeByName(&combo, &from, &to);
  QCOMPARE(from.dateTime(), start);
  QCOMPARE(to.dateTime(), end);
}

// The second argument decides: 0 builds the menu, 1 leaves it alone. The extra action makes a
// rebuild visible, since 13 + 1 = 14 holds only if the menu was kept.
void TestDateRange::menuIsBuiltOnce() {
  QToolButton button;
  mdlSystem::InitDateButtonMenu(&button, 0);
  QVERIFY(button.menu());
  QCOMPARE(button.menu()->actions().size(), 13);
  QCOMPARE(button.menu()->actions().first()->text(), QStringLiteral("当日报表"));
  QCOMPARE(button.menu()->actions().last()->data().toString(), QStringLiteral("alldate"));
  button.menu()->addAction(QStringLiteral("extra"));
  mdlSystem::InitDateButtonMenu(&button, 1);
  QCOMPARE(button.menu()->actions().size(), 14);  // tag 1: kept as it is
}

// Leap years count, so February 2024 has 29 days. A month outside the year gives 0 in both
// helpers, shown here with 13 and 0.
void TestDateRange::daysAndQuarters() {
  QCOMPARE(mdlSystem::GetDaysInMonth(2024, 2), 29);
  QCOMPARE(mdlSystem::GetDaysInMonth(2026, 2), 28);
  QCOMPARE(mdlSystem::GetDaysInMonth(2026, 13), 0);
  QCOMPARE(mdlSystem::GetDaysInMonth(2026, 9), 30);
  QCOMPARE(mdlSystem::GetQuarterStartMonth(3), 1);
  QCOMPARE(mdlSystem::GetQuarterStartMonth(4), 4);
  QCOMPARE(mdlSystem::GetQuarterStartMonth(9), 7);
  QCOMPARE(mdlSystem::GetQuarterStartMonth(12), 10);
  QCOMPARE(mdlSystem::GetQuarterStartMonth(0), 0);
}

TV_TEST_MAIN(TestDateRange)
#include "tst_daterange.moc"
