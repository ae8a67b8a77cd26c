// The shipped front-desk sheets as they print: one page each, rendered
// offscreen into the test artefacts for a look.

#include <QTemporaryDir>
#include <QtTest>

#include "reports/ReportJob.h"
#include "reports/ShippedTemplates.h"
#include "reports/helpers/ReportsTestDb.h"
#include "reports/templates/Pages.h"
#include "reports/templates/SheetPainter.h"
#include "support/TestRegistry.h"

using namespace reports;

// Runs each data row through the whole report path: templates are installed into a fresh folder, a
// job is filled from the row's tables, and the result is paginated and painted. No database is
// opened; the figures are literals, kept consistent with each other so the saved pictures read
// like real bills.
class TestShippedSheets : public QObject {
  Q_OBJECT

 private slots:
  void sheetsPrintOnOnePage_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("headerFields");
    QTest::addColumn<QVariantList>("header");
    QTest::addColumn<QStringList>("detailFields");
    QTest::addColumn<QList<QVariantList>>("detail");
    // Values match these names by position, so a field added here needs a value in each line.
    // SumHK is Amount times OriginPrice: 2 x 30 = 60.
    const QStringList lineFields{"CLName", "Unit", "Amount", "OriginPrice", "SumHK", "SumYH", "GroupName", "Remark"};
    const QList<QVariantList> lines{{"桑拿", "位", 2, 30, 60, 0, "洗浴", ""},
                                    {"足疗", "位", 1, 100, 100, 10, "足疗", ""},
                                    {"炒饭", "份", 1, 28, 28, 0, "厨房", "少辣"}};
    const QStringList billFields{"Name", "BillCode", "CusCount", "BeginDate", "TotalSumHK", "YHMoney", "TotalPrice",
                                 "YJMoney", "SSMoney", "ZLMoney", "SKMode", "BillMan", "EmpMan", "CodeList"};
    // Totals follow from the lines: 60 + 100 + 28 = 188, less 10 gives 178; with 100 and 200 paid
    // in, 300 - 178 leaves 122.
    const QVariantList bill{"101", "KD20260310001", 2, QDateTime(QDate(2026, 3, 10), QTime(9, 0)), 188, 10, 178, 100,
                            200, 122, "现金", "王五", "小刘", "102"};
    QTest::newRow("checkout") << "酒店管理/客房结账.tab" << billFields << bill << lineFields << lines;
    QTest::newRow("new consumption") << "酒店管理/客房增加消费.tab" << billFields << bill << lineFields << lines;
    // The empty header lists make the test skip SetHeader, so this sheet is filled from detail and
    // parameters alone.
    QTest::newRow("handover") << "酒店管理/交班管理.tab" << QStringList() << QVariantList()
                              << QStringList{"OutDepartMent", "JBMan", "BillMan", "BeginDate", "BillDate", "JYMoney",
                                             "YJMoney", "BBSKMoney", "BBHJMoney", "SJMoney", "JJMoney", "QDMoney"}
                              << QList<QVariantList>{{"前台", "张三", "李四", QDateTime(QDate(2026, 3, 10), QTime(8, 0)),
                                                      QDateTime(QDate(2026, 3, 10), QTime(16, 0)), 100, 500, 1500,
                                                      1600, 1200, 400, 80}};
  }
  void sheetsPrintOnOnePage() {
    QFETCH(QString, file);
    QFETCH(QStringList, headerFields);
    QFETCH(QVariantList, header);
    QFETCH(QStringList, detailFields);
    QFETCH(QList<QVariantList>, detail);
    QTemporaryDir dir;
    // The row's file path is relative to this folder, so installation has to come before the job.
    QVERIFY(InstallShippedTemplates(dir.path()).failed.isEmpty());
    ReportJob job(dir.filePath(file));
    if (!headerFields.isEmpty()) {
      DataTable h(headerFields);
      h.AppendRecord(header);
      job.SetHeader(h);
    }
    DataTable d(detailFields);
    for (const QVariantList& row : detail) d.AppendRecord(row);
    job.SetDetail(d);
    job.SetParms(Parms{{QStringLiteral("l_corpname"), QStringLiteral("Tivasko软件")}});
    QString error;
    const auto report = job.Fill(&error);
    // Stops here when filling failed, since the report is dereferenced below.
    QVERIFY2(report, qPrintable(error));
    const Pagination pages(*report, report->Layout().Page());
    QCOMPARE(pages.PageCount(), 1);
    const QImage page = RenderPage(*report, pages, 0, 1.5);
    QVERIFY(!page.isNull());
    // Only the base name is kept, as in shipped_客房结账.png, so sheets in different folders need
    // different names.
    QVERIFY(page.save(reportstest::ArtifactPath(QStringLiteral("shipped_%1.png").arg(QFileInfo(file).completeBaseName()))));
  }
};

// Painting text needs Qt's fonts and therefore a GUI application, unlike the guiless database
// tests.
TV_TEST_MAIN(TestShippedSheets)
#include "tst_shippedsheets.moc"
