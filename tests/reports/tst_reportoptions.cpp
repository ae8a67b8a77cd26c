// Which option boxes of the report browser each report shows.

#include <QtTest>

#include "reports/ReportOptions.h"
#include "support/TestRegistry.h"

using reports::ReportOption;

// Makes the enum known to Qt's metatype system, so that a test column can hold it and QFETCH can
// read it back. The macro has to stand at global scope, outside any namespace, and before the
// first use in addColumn.
Q_DECLARE_METATYPE(reports::ReportOption)

class TestReportOptions : public QObject {
  Q_OBJECT

 private slots:
  // Several boxes appear twice, once with a report that shows them and once with one that does
  // not, so an answer that is constantly true or false fails. Neighbouring numbers mark the edges:
  // 5035 shows HideBF, 5036 does not.
  void boxesByReport_data() {
    QTest::addColumn<ReportOption>("option");
    QTest::addColumn<int>("anlyType");
    QTest::addColumn<bool>("shown");
    QTest::newRow("subtotal on room statistics") << ReportOption::ShowXJ << 1 << true;
    QTest::newRow("total not on a period report") << ReportOption::ShowZJ << 413 << false;
    QTest::newRow("zero amounts on a period report") << ReportOption::ShowZero << 1604 << true;
    QTest::newRow("zero amounts not on a stock report") << ReportOption::ShowZero << 73 << false;
    QTest::newRow("closing zero on a stock report") << ReportOption::QMShowZero << 186 << true;
    QTest::newRow("closing zero not between the stock ranges") << ReportOption::QMShowZero << 77 << false;
    QTest::newRow("units merged on 420") << ReportOption::UnitHB << 420 << true;
    QTest::newRow("deleted goods on 1603") << ReportOption::NotShowDel << 1603 << true;
    QTest::newRow("colour and size on a stock report") << ReportOption::ShowSizeColor << 76 << true;
    QTest::newRow("colour and size on a period report") << ReportOption::ShowSizeColor << 405 << true;
    QTest::newRow("colour and size not on room statistics") << ReportOption::ShowSizeColor << 1 << false;
    QTest::newRow("batches on no report") << ReportOption::ShowPiHao << 73 << false;
    QTest::newRow("unexecuted quantities on 218") << ReportOption::ShowUnExec << 218 << true;
    QTest::newRow("scrapped assets on 5035") << ReportOption::HideBF << 5035 << true;
    QTest::newRow("scrapped assets not on 5036") << ReportOption::HideBF << 5036 << false;
    QTest::newRow("merging on any report") << ReportOption::Megre << 2147 << true;
  }
  void boxesByReport() {
    QFETCH(ReportOption, option);
    QFETCH(int, anlyType);
    QFETCH(bool, shown);
    QCOMPARE(reports::ReportOptionShown(option, anlyType), shown);
  }

  // Each box has its own name, and the settings begin with the window's name.
  void boxesAreDistinct() {
    QStringList names, settings;
    for (const reports::ReportOptionBox& b : reports::ReportOptionBoxes()) {
      // Looked up before it is appended, so a repeated name fails at its second occurrence.
      QVERIFY(!names.contains(b.name));
      names << b.name;
      // Boxes may have no setting. They are skipped, otherwise the second empty one would count as
      // a duplicate.
      if (b.setting.isEmpty()) continue;
      QVERIFY(b.setting.startsWith(QStringLiteral("frmReport")));
      QVERIFY(!settings.contains(b.setting));
      settings << b.setting;
    }
    // Of the 11 boxes 6 have a setting, which leaves 5 without. Adding or removing a box means
    // changing these totals too.
    QCOMPARE(names.size(), 11);
    QCOMPARE(settings.size(), 6);
  }
};

TV_TEST_GUILESS_MAIN(TestReportOptions)
#include "tst_reportoptions.moc"
