// The report templates that come with the program: written into the report
// folder when missing and never over a template that is there; each one
// belongs to the bill kind or report that prints it, names only fields its
// rows have, and prints the figures the front desk and the manager expect.

#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include "analyses/mdlRptHotel.h"
#include "bills/OrderTypes.h"
#include "bills/mdlJxcPrint.h"
#include "core/db/Recordset.h"
#include "grid/FlexGridModel.h"
#include "grid/mdlGridExPage.h"
#include "reports/ReportHandOff.h"
#include "reports/ReportJob.h"
#include "reports/ShippedTemplates.h"
#include "reports/helpers/ReportsTestDb.h"
#include "reports/templates/TabFormat.h"
#include "support/FakeClock.h"
#include "support/TestDatabases.h"
#include "support/TestRegistry.h"

using namespace reports;
using reportstest::DT;

namespace {

// The name carries its subfolder, such as "酒店管理/交班管理.tab", and is the same form that
// ShippedTemplateNames lists, so one string serves for the lookup and for the path.
QString ShippedPath(reportstest::Books& b, const QString& name) { return QDir(b.reportFolder()).filePath(name); }

// Every text the filled template shows, one per cell, row by row.
QStringList ShownTexts(const Report& r) {
  QStringList texts;
  // Rows and columns count from 1, so both loops run up to and including the last one.
  for (int row = 1; row <= r.Rows(); ++row)
    for (int col = 1; col <= r.Cols(); ++col) {
      // Since a list entry is the whole trimmed text of a cell, a test that looks for "3" needs a
      // cell showing exactly 3; "30.00" or "x3" would not do.
      const QString t = r.DisplayText(row, col).trimmed();
      if (!t.isEmpty()) texts << t;
    }
  return texts;
}

// The fields the template names that the rows it binds do not have: a field
// of a detail-zone cell reads the detail, any other the header (the detail
// without one).
QStringList UnknownFields(const QString& name, const Report& r) {
  Sheet sheet;
  // An unreadable template returns a marker instead of an empty list. With an empty list the
  // callers' comparison would pass although not one cell had been checked.
  if (!tabformat::Read(ShippedTemplateText(name), sheet).ok) return {QStringLiteral("<unreadable>")};
  // Takes ASCII letters, digits and underscores between square brackets, so "=[SumP]" gives SumP.
  // A bracketed name with other characters is not matched and so not checked.
  static const QRegularExpression field(QStringLiteral("\\[([A-Za-z0-9_]+)\\]"));
  QStringList unknown;
  for (int row = 1; row <= sheet.Rows(); ++row)
    for (int col = 1; col <= sheet.Cols(); ++col) {
      // The zone is taken from the template as shipped, not from the filled report, where the
      // detail rows may have pushed later rows down.
      const bool inZone = sheet.HasDetailZone() && row >= sheet.DetailFirst() && row <= sheet.DetailLast();
      // A sheet filled without a header, like the handover sheet, has its cells outside the zone
      // checked against the detail as well.
      const DataTable& rows = inZone || r.Header().IsNull() ? r.Detail() : r.Header();
      // One cell can name several fields, so the whole formula is searched and not just the first
      // match.
      auto it = field.globalMatch(sheet.Formula(row, col));
      while (it.hasNext()) {
        const QString f = it.next().captured(1);
        if (!rows.HasField(f)) unknown << f;
      }
    }
  return unknown;
}

// Fills the shipped template, installed into the books' report folder.
std::shared_ptr<const Report> FillShipped(reportstest::Books& b, const QString& name, const core::RecordsetPtr& header,
                                          const core::RecordsetPtr& detail, const Parms& parms = {},
                                          const grid::FlexGridModel* grid = nullptr) {
  // The file must be in the folder before the job can fill it. Calling this again for the same
  // books does no harm, because templates already there are left alone.
  InstallShippedTemplates(b.reportFolder());
  ReportJob job(ShippedPath(b, name));
  job.SetRecordsets(header, detail);
  // The title is fixed here; the test of the default reports finds it again in row 2 of its sheet.
  job.SetParms(parms, QStringLiteral("测试报表"), grid);
  QString error;
  auto report = job.Fill(&error);
  // Callers only check for null, so the reason is logged here together with the template's name.
  if (!report) qWarning() << name << error;
  return report;
}

// Rows per engine for a room's and a hand card's template: the file and a
// text it shows.
void AddRoomAndCardRows(const char* textColumn, std::pair<const char*, const char*> room,
                        std::pair<const char*, const char*> card) {
  QTest::addColumn<int>("engine");
  QTest::addColumn<QString>("file");
  // The caller names the third column because each test fetches it under its own name, "tile" or
  // "attached".
  QTest::addColumn<QString>(textColumn);
  // Two engines with two templates each make four rows, and the engine is part of the row name, so
  // a failure tells which combination broke.
  for (int engine : {0, 1}) {
    const char* e = engine == 0 ? "sqlite" : "pg";
    QTest::addRow("room %s", e) << engine << QString::fromUtf8(room.first) << QString::fromUtf8(room.second);
    QTest::addRow("hand card %s", e) << engine << QString::fromUtf8(card.first) << QString::fromUtf8(card.second);
  }
}

// Runs a print query with its values bound as parameters, apart from the SQL text. The tests use
// it for the header rows as well as for the detail rows.
core::RecordsetPtr Open(reportstest::Books& b, const bills::PrintQuery& q) { return b.db().OpenRecordset(q.sql, q.params); }

}  // namespace

class TestShippedTemplates : public QObject {
  Q_OBJECT

 private slots:
  void missingTemplatesAreWrittenAndOthersKept() {
    const QStringList names = ShippedTemplateNames();
    for (const char* required : {"酒店管理/交班管理.tab", "酒店管理/客房结账.tab", "酒店管理/手牌结账.tab",
                                 "酒店管理/客房增加消费.tab", "酒店管理/手牌增加消费.tab", "客房报表/客房营业统计.tab",
                                 "客房报表/默认报表.tab", "财务报表/默认报表.tab"})
      QVERIFY2(names.contains(QString::fromUtf8(required)), required);
    QTemporaryDir dir;
    const QString mine = QDir(dir.path()).filePath(QStringLiteral("酒店管理/交班管理.tab"));
    // The subfolder has to be made first, as opening a file for writing does not create it.
    QVERIFY(QDir().mkpath(QFileInfo(mine).absolutePath()));
    {
      // The inner block closes the file at its end, so the text is on disk before the installer
      // looks at the folder and before the file is read back.
      QFile f(mine);
      QVERIFY(f.open(QIODevice::WriteOnly));
      f.write("designed here");
    }
    const TemplateInstall first = InstallShippedTemplates(dir.path());
    QVERIFY(first.failed.isEmpty());
    // One less than all the names, because the sheet written above was already there and is kept.
    QCOMPARE(first.written.size(), names.size() - 1);
    QVERIFY(!first.written.contains(QStringLiteral("酒店管理/交班管理.tab")));
    QFile kept(mine);
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), QByteArray("designed here"));
    QCOMPARE(ShippedTemplateText(QStringLiteral("客房报表/默认报表.tab")).isEmpty(), false);
    // The text is found only under the exact name of the list. A "../" in front gives an empty
    // text even though the rest is a shipped name.
    QVERIFY(ShippedTemplateText(QStringLiteral("../客房报表/默认报表.tab")).isEmpty());
    // Once there, nothing is written again.
    QVERIFY(InstallShippedTemplates(dir.path()).written.isEmpty());
    // An empty folder name writes nothing, so no templates end up in the working directory.
    QVERIFY(InstallShippedTemplates(QString()).written.isEmpty());
  }

  // Each template is the one its bill kind or its report group looks for.
  void everyTemplateHasItsUser() {
    reportstest::Books b;
    QVERIFY(b.open(0));
    // The handover sheet is entered by hand; the other users are read from the tables below. Each
    // entry has the form folder/file.tab, which must match the shipped names character by
    // character.
    QStringList users{QStringLiteral("酒店管理/交班管理.tab")};
    auto rs = b.sys().OpenRecordset(QStringLiteral("Select ParentPath, RptFileName From OrderList"));
    QVERIFY(rs);
    for (; !rs->Eof(); rs->MoveNext())
      users << rs->Text(QStringLiteral("ParentPath")) + '/' + rs->Text(QStringLiteral("RptFileName")) + QStringLiteral(".tab");
    // A bill kind's template list (OrderDftRpt) names templates of its folder.
    rs = b.sys().OpenRecordset(
        QStringLiteral("Select L.ParentPath, R.FileName From OrderDftRpt R Join OrderList L On L.ID=R.ObjID"));
    QVERIFY(rs);
    for (; !rs->Eof(); rs->MoveNext())
      users << rs->Text(QStringLiteral("ParentPath")) + '/' + rs->Text(QStringLiteral("FileName")) + QStringLiteral(".tab");
    // A record type's template (its detail page prints through it).
    rs = b.sys().OpenRecordset(QStringLiteral("Select ParentPath, RptFileName From DBTblList Where RptFileName<>''"));
    QVERIFY(rs);
    for (; !rs->Eof(); rs->MoveNext())
      users << rs->Text(QStringLiteral("ParentPath")) + '/' + rs->Text(QStringLiteral("RptFileName")) + QStringLiteral(".tab");
    // The left join keeps reports whose ParentID matches no group row, such as those with ParentID
    // 0; an inner join would drop them from the list.
    rs = b.sys().OpenRecordset(QStringLiteral("Select G.Name, R.RptFileName From AnlyList R Left Join AnlyList G On "
                                              "G.ID=R.ParentID Where R.BuildType=1 Or R.ParentID=0 Or "
                                              "R.SqlQuery<>''"));
    QVERIFY(rs);
    for (; !rs->Eof(); rs->MoveNext()) {
      const QString group = rs->Text(QStringLiteral("Name"));
      const QString file = rs->Text(QStringLiteral("RptFileName"));
      // A report without a file name of its own counts as a user of its group's default, so a
      // report in 客房报表 stands for "客房报表/默认报表.tab".
      users << group + '/' + (file.isEmpty() ? QStringLiteral("默认报表") : file) + QStringLiteral(".tab");
    }
    // The check runs one way: a shipped template nobody uses fails, while a user whose template is
    // not shipped goes unnoticed here.
    for (const QString& name : ShippedTemplateNames()) {
      QVERIFY2(users.contains(name), qPrintable(name));
      Sheet sheet;
      const auto read = tabformat::Read(ShippedTemplateText(name), sheet);
      QVERIFY2(read.ok, qPrintable(name + ": " + read.error));
    }
  }

  void handoverSheet_data() { testsupport::AddEngineRows(); }
  void handoverSheet() {
    REPORTS_OPEN(b);
    // An earlier handover that must not print. Its 早班甲 appears in no other row, so the check at
    // the end can tell the two records apart.
    QVERIFY(b.insert("Hotel_JBGL", {{"ID", 1}, {"JBMan", "早班甲"}, {"BillMan", "张三"}, {"SJMoney", 10},
                                    {"BillDate", DT("2026-03-10 08:00:00")}}));
    QVERIFY(b.insert("Hotel_JBGL", {{"ID", 2}, {"JBMan", "张三"}, {"BillMan", "李四"}, {"OutDepartMent", "前台"},
                                    {"BeginDate", DT("2026-03-10 08:00:00")}, {"BillDate", DT("2026-03-10 16:00:00")},
                                    {"JYMoney", 100}, {"YJMoney", 500}, {"BBSKMoney", 1500}, {"BBHJMoney", 1600},
                                    {"SJMoney", 1200}, {"JJMoney", 400}, {"QDMoney", 80}}));
    // The highest ID picks record 2 alone. The sheet gets it as its detail and has no header.
    const auto last = b.db().OpenRecordset(
        QStringLiteral("Select * From Hotel_JBGL Where ID = (select max(id) from Hotel_JBGL) "));
    const auto r = FillShipped(b, QStringLiteral("酒店管理/交班管理.tab"), nullptr, last);
    QVERIFY(r);
    QCOMPARE(UnknownFields(QStringLiteral("酒店管理/交班管理.tab"), *r), QStringList());
    const QStringList shown = ShownTexts(*r);
    // Amounts are expected with a thousands separator and two decimals, so the 1200 stored above
    // has to show as "1,200.00".
    for (const char* expected : {"交班单", "张三", "李四", "前台", "2026-03-10 08:00:00", "2026-03-10 16:00:00", "1,200.00",
                                 "400.00", "1,600.00", "80.00"})
      QVERIFY2(shown.contains(QString::fromUtf8(expected)), expected);
    QVERIFY(!shown.contains(QStringLiteral("早班甲")));
  }

  void checkoutBill_data() {
    AddRoomAndCardRows("tile", {"酒店管理/客房结账.tab", "房台：101"}, {"酒店管理/手牌结账.tab", "手牌：101"});
  }
  void checkoutBill() {
    REPORTS_OPEN(b);
    QFETCH(QString, file);
    QFETCH(QString, tile);
    // Payment mode and cashier are stored only in this row, so 现金 and 王五 on the receipt have to
    // come from here.
    QVERIFY(b.insert("Hotel_BKKD", {{"ID", 1}, {"Code", "101"}, {"Name", "101"}, {"BillCode", "KD1"}, {"CusCount", 2},
                                    {"SKMode", "现金"}, {"BillMan", "王五"}, {"BeginDate", DT("2026-03-10 09:00:00")}}));
    // 2 at 30 and 1 at 100 make 160 at the original prices. The second line is charged at 90,
    // which takes 10 off and leaves 150; the amounts add up to 3.
    QVERIFY(b.insert("Hotel_XFMX", {{"ID", 1}, {"BillCode", "KD1"}, {"OrderNo", 1}, {"CLName", "桑拿"}, {"Unit", "位"},
                                    {"Amount", 2}, {"OriginPrice", 30}, {"Price", 30}}));
    QVERIFY(b.insert("Hotel_XFMX", {{"ID", 2}, {"BillCode", "KD1"}, {"OrderNo", 2}, {"CLName", "足疗"}, {"Unit", "位"},
                                    {"Amount", 1}, {"OriginPrice", 100}, {"Price", 90}}));
    bills::PrintRequest q;
    q.command = int(bills::DeskCommand::Checkout);
    q.roomBill = true;
    q.room.Code = QStringLiteral("101");
    q.room.BillCode = QStringLiteral("KD1");
    // Set while the room holds only its codes; the amounts below are then filled in on room.
    q.boardRoom = q.room;
    // The figures have to agree with the lines above: 160 less 10 is 150, and the deposit of 100
    // leaves 50 to pay.
    q.room.TotalSumHK = core::Decimal(160);
    q.room.YHMoney = core::Decimal(10);
    q.room.TotalPrice = core::Decimal(150);
    q.room.YJMoney = core::Decimal(100);
    // 50 owed after the deposit, 200 handed over, 150 given back: the
    // receipt's 实收金额 is what was handed over, as the checkout passes it.
    q.room.SSMoney = core::Decimal(50);
    q.room.BKZFMoney = core::Decimal(200);
    q.room.ZLMoney = core::Decimal(150);
    q.headerTable = QStringLiteral("Hotel_SFB");
    q.lineTable = QStringLiteral("Hotel_XFMX");
    // The company rows print as the bill window hands them over ("l_" + code).
    const HandOffParms company = BuildPrintParms(b.db(), {}, QString(), QDateTime(), QString());
    // The first query supplies the header and the second the bill lines. FillShipped takes them in
    // this order, and the field check depends on it.
    const auto r = FillShipped(b, file, Open(b, bills::mdlJxc::GetPrintSQLText(q)),
                               Open(b, bills::mdlJxc::GetPrintPropSQL(q)), company.parms);
    QVERIFY(r);
    QCOMPARE(UnknownFields(file, *r), QStringList());
    const QStringList shown = ShownTexts(*r);
    // The lines, their totals (3 served, 160 before the 10 off) and the bill's money.
    for (const QString& expected : {QStringLiteral("结账单"), QStringLiteral("Tivasko软件"), tile, QStringLiteral("单号：KD1"),
                                    QStringLiteral("桑拿"), QStringLiteral("足疗"), QStringLiteral("3"),
                                    QStringLiteral("160.00"), QStringLiteral("10.00"), QStringLiteral("150.00"),
                                    QStringLiteral("200.00"), QStringLiteral("付款方式：现金"), QStringLiteral("收银：王五")})
      QVERIFY2(shown.contains(expected), qPrintable(expected));
  }

  void newConsumptionAndKitchenTicket_data() {
    AddRoomAndCardRows("attached", {"酒店管理/客房增加消费.tab", "附房：A09"}, {"酒店管理/手牌增加消费.tab", "附牌：A09"});
  }
  void newConsumptionAndKitchenTicket() {
    REPORTS_OPEN(b);
    QFETCH(QString, file);
    QFETCH(QString, attached);
    QVERIFY(b.insert("Hotel_BKKD", {{"ID", 1}, {"Code", "A08"}, {"Name", "A08"}, {"BillCode", "KD8"}, {"EmpMan", "小刘"}}));
    // The only line marked as printed; the two below carry PrintFlag 0 and belong on the new
    // ticket.
    QVERIFY(b.insert("Hotel_XFMX", {{"ID", 1}, {"BillCode", "KD8"}, {"OrderNo", 1}, {"CLName", "啤酒"}, {"Amount", 6},
                                    {"GroupName", "酒水"}, {"PrintFlag", 1}}));
    QVERIFY(b.insert("Hotel_XFMX", {{"ID", 2}, {"BillCode", "KD8"}, {"OrderNo", 2}, {"CLName", "炒饭"}, {"Amount", 2},
                                    {"GroupName", "厨房"}, {"Remark", "少辣"}, {"PrintFlag", 0}}));
    QVERIFY(b.insert("Hotel_XFMX", {{"ID", 3}, {"BillCode", "KD8"}, {"OrderNo", 3}, {"CLName", "果盘"}, {"Amount", 1},
                                    {"GroupName", "厨房"}, {"PrintFlag", 0}}));
    bills::PrintRequest q;
    q.command = int(bills::DeskCommand::AddConsume);
    q.roomBill = true;
    q.room.Code = QStringLiteral("A08");
    q.room.BillCode = QStringLiteral("KD8");
    // The attached code has to reach the sheet with the caption of its kind: "附房：A09" for a room,
    // "附牌：A09" for a hand card.
    q.room.ChildCodeList = QStringLiteral("A09");
    q.boardRoom = q.room;
    q.lineTable = QStringLiteral("Hotel_XFMX");
    // Leaves out the 6 beers already printed. What remains is 2 + 1 = 3; with the beers the total
    // would be 9.
    q.onlyNewLines = 1;
    q.byGroup = 1;
    // No parameters are passed here, so both templates have to fill from the two recordsets alone.
    const auto r = FillShipped(b, file, Open(b, bills::mdlJxc::GetPrintSQLText(q)), Open(b, bills::mdlJxc::GetPrintPropSQL(q)));
    QVERIFY(r);
    QCOMPARE(UnknownFields(file, *r), QStringList());
    const QStringList shown = ShownTexts(*r);
    // Only the lines not printed yet, with their groups; 3 items in all.
    for (const char* expected : {"消费单", "单号：KD8", "服务员：小刘", "炒饭", "果盘", "厨房", "少辣", "3"})
      QVERIFY2(shown.contains(QString::fromUtf8(expected)), expected);
    // The expected texts alone would not show a printed line that slipped in, so its absence is
    // checked separately.
    QVERIFY(!shown.contains(QStringLiteral("啤酒")));
    QVERIFY(shown.contains(attached));
  }

  void roomStatisticsSheet_data() { testsupport::AddEngineRows(); }
  void roomStatisticsSheet() {
    REPORTS_OPEN(b);
    QVERIFY(b.insert("Hotel_Group", {{"ID", 1}, {"Name", "标准间"}}));
    // Rooms 801 to 803. The first gets State 4 and the others 0, which the counts at the end
    // expect as 1 in repair and 2 free.
    for (int i = 1; i <= 3; ++i)
      QVERIFY(b.insert("Hotel", {{"ID", i}, {"Code", QStringLiteral("80%1").arg(i)}, {"ObjID", 1}, {"State", i == 1 ? 4 : 0}}));
    // The stay began the evening before the reported day and ended within it, and its 288 is still
    // expected on the sheet.
    QVERIFY(b.insert("Hotel_BKKD", {{"ID", 1}, {"BillCode", "BK1"}, {"Code", "801"}, {"CusSource", "散客"},
                                    {"GroupName", "标准间"}, {"RZState", "已经离店"}, {"IsHotel", 1},
                                    {"BillDate", DT("2026-03-09 20:00:00")}, {"EndDate", DT("2026-03-10 11:00:00")},
                                    {"TotalPrice", 288}}));
    const QDateTime begin = DT("2026-03-10 00:00:00"), end = DT("2026-03-10 23:59:59");
    const analyses::mdlRpt::RoomStats s = analyses::mdlRpt::AnlyHotel(b.db(), begin, end, {});
    QVERIFY(s.errors.isEmpty());
    // The counts found by the analysis travel in s.parms; they are joined here with the period and
    // the maker, so the sheet gets them all in one set.
    const HandOffParms h = BuildPrintParms(b.db(), s.parms, QStringLiteral("2026-03-10 00:00:00"), end, QStringLiteral("张三"));
    QVERIFY(h.ok);
    // The steps of FillShipped are written out here because this report also needs a header row
    // built by hand, which that helper does not take.
    InstallShippedTemplates(b.reportFolder());
    ReportJob job(ShippedPath(b, QStringLiteral("客房报表/客房营业统计.tab")));
    // There is no header recordset; the analysis rows form the detail, and the header is set on
    // its own in the next step.
    job.SetRecordsets(nullptr, s.sources.ToRecordset());
    job.SetHeader(BuildHeaderRow(b.db(), QStringLiteral("2026-03-10 00:00:00"), end, QStringLiteral("张三"), begin.date()));
    job.SetParms(h.parms, QStringLiteral("客房营业统计"));
    QString error;
    const auto r = job.Fill(&error);
    QVERIFY2(r, qPrintable(error));
    QCOMPARE(UnknownFields(QStringLiteral("客房报表/客房营业统计.tab"), *r), QStringList());
    const QStringList shown = ShownTexts(*r);
    for (const char* expected : {"客房营业统计表", "Tivasko软件", "制表：张三", "2026-03-10 00:00", "2026-03-10 23:59", "散客",
                                 "合计", "288.00"})
      QVERIFY2(shown.contains(QString::fromUtf8(expected)), expected);
    // The front-desk counts: 3 rooms, 2 free, 1 in repair; an area of no guest shows 0.
    const int countsFrom = r->RowOf(6, -1);
    QVERIFY(countsFrom > 0);
    // Finds a label and returns the cell to its right, which is why the column loop stops one
    // short of the last. A missing label comes back as "<no ...>", so the failing comparison names
    // it.
    auto countOf = [&](const QString& label) {
      for (int row = countsFrom; row <= r->Rows(); ++row)
        for (int col = 1; col < r->Cols(); ++col)
          if (r->DisplayText(row, col) == label) return r->DisplayText(row, col + 1);
      return QStringLiteral("<no %1>").arg(label);
    };
    QCOMPARE(countOf(QStringLiteral("客房总数")), QStringLiteral("3"));
    QCOMPARE(countOf(QStringLiteral("空房")), QStringLiteral("2"));
    QCOMPARE(countOf(QStringLiteral("待修房")), QStringLiteral("1"));
    QCOMPARE(countOf(QStringLiteral("欧美")), QStringLiteral("0"));
  }

  void defaultReportCopiesTheGrid_data() {
    QTest::addColumn<QString>("file");
    QTest::newRow("room reports") << "客房报表/默认报表.tab";
    QTest::newRow("money reports") << "财务报表/默认报表.tab";
  }
  void defaultReportCopiesTheGrid() {
    QFETCH(QString, file);
    // This test has no engine column and runs on engine 0 alone, the one the other data rows call
    // sqlite.
    reportstest::Books b;
    QVERIFY(b.open(0));
    // A report without a layout: one column per field, captioned by its name.
    QVERIFY(b.insert("Hotel_XFMX", {{"ID", 1}, {"BillCode", "B1"}, {"CLName", "桑拿"}, {"SumP", 120}}));
    QVERIFY(b.insert("Hotel_XFMX", {{"ID", 2}, {"BillCode", "B1"}, {"CLName", "足疗"}, {"SumP", 80}}));
    const auto result = b.db().OpenRecordset(QStringLiteral("Select CLName, SumP From Hotel_XFMX Order By ID"));
    QVERIFY(result);
    // The grid as the browser shows it, with its total row.
    grid::FlexGridModel shown;
    // The columns have to be laid out before the rows and the total are loaded into them.
    LayoutResultGrid(&b.sys(), shown, *result, 0);
    QVERIFY(grid::mdlGridEx::LoadGridByRsSum(shown, *result, false, true));
    // g below only refers to this grid, and the job gets its address, so the pointer must stay in
    // scope until the report is filled.
    const std::shared_ptr<grid::FlexGridModel> grid = PrintGridOf(shown);
    const grid::FlexGridModel& g = *grid;
    // The parameters as the report browser hands them over.
    testsupport::FakeClock clock(QDateTime(QDate(2026, 3, 31), QTime(18, 5)));
    const HandOffParms h = BuildPrintParms(b.db(), {}, QStringLiteral("2026-03-01 00:00:00"),
                                           QDateTime(QDate(2026, 3, 31), QTime(23, 59, 59)), QStringLiteral("张三"));
    QVERIFY(h.ok);
    // Neither header nor detail is given, so the body of the sheet can come only from the grid.
    const auto r = FillShipped(b, file, nullptr, nullptr, h.parms, &g);
    QVERIFY(r);
    // The sheet takes its width from the grid: two fields in the query, two columns.
    QCOMPARE(r->Cols(), 2);
    QCOMPARE(r->DisplayText(2, 1), QStringLiteral("测试报表"));
    // The condition, the maker and the print time used to stand one to a
    // copied column, cut to its width (and dropped past the second column):
    // now each line runs across every column, its values captioned, wrapped
    // where the columns are narrow.
    QCOMPARE(r->DisplayText(3, 1), QStringLiteral("起始日期：2026-03-01 00:00:00  终止日期：2026-03-31 23:59:59"));
    QCOMPARE(r->DisplayText(4, 1), QStringLiteral("制表人：张三  打印时间：2026-03-31 18:05"));
    for (int row : {2, 3, 4}) QCOMPARE(r->MergedRange(row, 1), CellRange(row, 1, row, 2));
    QVERIFY(r->Style(3, 1).wrap && r->Style(4, 1).wrap);
    // The grid starts at row 5 with its captions. Two data rows follow in 6 and 7, and the total
    // row lands in 8.
    QCOMPARE(r->DisplayText(5, 1), QStringLiteral("CLName"));
    QCOMPARE(r->DisplayText(6, 1), QStringLiteral("桑拿"));
    QCOMPARE(r->DisplayText(7, 1), QStringLiteral("足疗"));
    // Compared as a number, so the test does not depend on how many decimals the cell shows.
    QCOMPARE(r->DisplayText(7, 2).toDouble(), 80.0);
    QCOMPARE(r->DisplayText(8, 1), QStringLiteral("合计："));
  }
};

TV_TEST_GUILESS_MAIN(TestShippedTemplates)
#include "tst_shippedtemplates.moc"
