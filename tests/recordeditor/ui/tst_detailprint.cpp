// The Print button of the record editor's detail page: the selected in / out
// rows of an asset go on one accounting voucher, which the template shows
// with the voucher as header and the rows as detail lines; more than 8 rows
// and rows of different voucher codes are refused before anything is
// written.

#include <QAction>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QToolBar>
#include <QtTest>

#include "core/Decimal.h"
#include "core/Globals.h"
#include "grid/FlexGridModel.h"
#include "grid/mdlGridExCache.h"
#include "grid/ui/FlexGrid.h"
#include "recordeditor/helpers/EditorDb.h"
#include "recordeditor/ui/dlgInputEx.h"
#include "reports/ShippedTemplates.h"
#include "reports/templates/Report.h"
#include "support/FakeClock.h"
#include "support/ReportTarget.h"
#include "support/ScriptedPrompter.h"
#include "support/TestDatabases.h"
#include "support/TestRegistry.h"

using recordeditor::ui::dlgInputEx;

namespace {

constexpr int kAssetKind = 9301;

// An asset whose detail page lists its in / out records (layout 5102) and
// prints them through 资产/资产入库单.tab under `reportFolder`; records 1 to
// 9 of one department, approved, 1 at 10 each, the voucher codes given.
bool AddAssetWithMovements(editortest::EditorDb& b, const QString& reportFolder, const QStringList& codes) {
  core::gDftPathRpt = reportFolder;
  const QStringList names = reports::ShippedTemplateNames();
  if (names.isEmpty() || !QDir().mkpath(reportFolder + QStringLiteral("/资产"))) return false;
  QFile f(reportFolder + QStringLiteral("/资产/资产入库单.tab"));
  if (!f.open(QIODevice::WriteOnly) || f.write(reports::ShippedTemplateText(names.first())) <= 0) return false;
  f.close();
  if (!b.sysExec(QStringLiteral("Insert Into DBTblList (ID, ParentID, SoftID, GridType, tblName, Caption, AutoCode, "
                                "lblWidth, ColWidth, RowHeight, NeedAuth, MsgID, GridTypeC, TableSub, RelField, PropType, "
                                "RptFileName, ParentPath) Values (?, 0, 27, ?, 'EquipMent', '资产', 0, 1100, 2700, 300, 0, "
                                "0, 5102, 'Equip_ZCIO', 'ObjID', 0, '资产入库单.rpt', '资产')"),
                 {kAssetKind, kAssetKind}))
    return false;
  const QString field = QStringLiteral(
      "Insert Into DBTblField (ID, ObjID, GridType, Row, Col, RowCount, ColCount, Title, Field, Code, Style, "
      "DataFormat, HasButton, DataType, IsMultiLine, CmbStyle, IsLocked, NotNull, btncaption) "
      "Values (?, ?, ?, ?, 2, 1, 1, ?, ?, ?, 0, 0, 0, 0, 0, 0, 0, 0, '')");
  if (!b.sysExec(field, {930101, kAssetKind, kAssetKind, 1, QStringLiteral("编码"), "Code", "Code"}) ||
      !b.sysExec(field, {930102, kAssetKind, kAssetKind, 2, QStringLiteral("名称"), "Name", "Name"}))
    return false;
  grid::mdlGridEx::InitGridDispFromDB(core::gDbSys.get());
  if (!b.insert("EquipMent", {{"ID", 1}, {"Code", "A1"}, {"Name", "发电机"}})) return false;
  for (int id = 1; id <= 9; ++id)
    if (!b.insert("Equip_ZCIO", {{"ID", id}, {"ObjID", 1}, {"Code", QStringLiteral("R%1").arg(id)}, {"AmountEx", 1},
                                 {"Price", 10}, {"EquipAddType", "上级调拨"}, {"LYType", "供应部队"},
                                 {"DepartMent", "器材科"}, {"AccountType", "后勤"}, {"LBSubject", "装备"},
                                 {"AuthStatus", "办理审结"}, {"CWCode", codes.value(id - 1)}}))
      return false;
  return true;
}

// Selects the detail rows of the records `ids` (and no other) and presses Print.
void PrintRows(dlgInputEx& d, const QList<int>& ids) {
  grid::FlexGridModel& g = *d.DetailGrid()->model();
  const int idCol = g.ColIndex(QStringLiteral("ID"));
  for (int r = g.FixedRows(); r < g.Rows(); ++r) g.setIsSelected(r, ids.contains(g.TextMatrix(r, idCol).toInt()));
  d.DetailToolBar()->findChild<QAction*>(QStringLiteral("Print"))->trigger();
}

}  // namespace

class TestDetailPrint : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void selectedRowsPrintOnOneVoucher_data() { testsupport::AddEngineRows(); }
  void selectedRowsPrintOnOneVoucher();
  void refusalsWriteNothing_data() { testsupport::AddEngineRows(); }
  void refusalsWriteNothing();
};

void TestDetailPrint::selectedRowsPrintOnOneVoucher() {
  EDITOR_OPEN(b);
  testsupport::FakeClock clock(QDateTime(QDate(2024, 3, 5), QTime(10, 0)));
  QTemporaryDir reportsDir;
  QVERIFY2(AddAssetWithMovements(b, reportsDir.path(), {}), qPrintable(b.error()));
  const auto type = recordeditor::LoadRecordType(b.sys(), kAssetKind);
  QVERIFY(type);
  dlgInputEx d(b.session(), *type, recordeditor::kModeModify, 0, 1, nullptr, editortest::AllRights());
  QVERIFY(d.Load());
  QVERIFY(d.DetailGrid() && d.DetailToolBar());
  grid::FlexGridModel& g = *d.DetailGrid()->model();
  QCOMPARE(g.Rows() - g.FixedRows(), 9);

  testsupport::ScriptedPrompter prompter;
  testsupport::ReportTarget target;
  prompter.answerMessage(platform::Ok);
  target.answerWindow(testsupport::ReportTarget::WindowAnswer::Print);
  PrintRows(d, {1, 2, 3});
  QCOMPARE(prompter.messageTexts().size(), 1);
  QVERIFY(prompter.messageTexts().first().startsWith(QStringLiteral("请确认是打印单挑还是打印多条")));

  // One voucher for the three records, its code in the records and in the grid.
  QCOMPARE(b.count("Select Count(*) From Equip_LSM"), 1);
  const QString code = b.scalar("Select CWCode From Equip_LSM").toString();
  QVERIFY(!code.isEmpty());
  QCOMPARE(b.count("Select Count(*) From Equip_ZCIO Where CWCode = ?", {code}), 3);
  const int codeCol = g.ColIndex(QStringLiteral("CWCode"));
  const int idCol = g.ColIndex(QStringLiteral("ID"));
  for (int r = g.FixedRows(); r < g.Rows(); ++r)
    QCOMPARE(g.TextMatrix(r, codeCol), g.TextMatrix(r, idCol).toInt() <= 3 ? code : QString());

  // The template window showed the voucher over its records.
  QCOMPARE(target.shown().size(), 1);
  QCOMPARE(target.printed().size(), 1);
  const auto& report = target.printed().first().report;
  QVERIFY(report);
  QCOMPARE(report->Header().Value(0, QStringLiteral("CWCode")).toString(), code);
  QCOMPARE(core::Decimal::FromVariant(report->Header().Value(0, QStringLiteral("TotalPrice"))), core::Decimal(30));
  QVERIFY(report->Detail().RecordCount() >= 3);
  for (int i = 0; i < 3; ++i) QCOMPARE(report->Detail().Value(i, QStringLiteral("ID")).toInt(), i + 1);
  QCOMPARE(report->Detail().Value(3, QStringLiteral("ID")).toString(), QString());
}

void TestDetailPrint::refusalsWriteNothing() {
  EDITOR_OPEN(b);
  QTemporaryDir reportsDir;
  // Records 5 and 6 carry the vouchers 12 and 15.
  QVERIFY2(AddAssetWithMovements(b, reportsDir.path(), {"", "", "", "", "12", "15"}), qPrintable(b.error()));
  const auto type = recordeditor::LoadRecordType(b.sys(), kAssetKind);
  QVERIFY(type);
  dlgInputEx d(b.session(), *type, recordeditor::kModeModify, 0, 1, nullptr, editortest::AllRights());
  QVERIFY(d.Load());
  testsupport::ScriptedPrompter prompter;
  testsupport::ReportTarget target;
  const QString codes = QStringLiteral("同一个流水码才能一起打印，不同部门的不能混合在一起打印！流水码[");
  struct Case {
    QList<int> ids;
    int questions;
    QString message;
  };
  const QList<Case> cases{
      {{1, 2, 3, 4, 5, 6, 7, 8, 9}, 2, QStringLiteral("选中超过8条记录，请选中不要超过8条记录!")},
      {{5, 6}, 1, codes + QStringLiteral("12,15]")},
      // A record without a voucher before one with a voucher would be missing from its lines.
      {{4, 5}, 1, codes + QStringLiteral(",12]")},
  };
  for (const Case& c : cases) {
    prompter.clear();
    for (int i = 0; i <= c.questions; ++i) prompter.answerMessage(platform::Ok);
    PrintRows(d, c.ids);
    const QStringList asked = prompter.messageTexts();
    QCOMPARE(asked.size(), c.questions + 1);
    QCOMPARE(asked.last(), c.message);
  }
  QCOMPARE(b.count("Select Count(*) From Equip_LSM"), 0);
  QCOMPARE(b.count("Select Count(*) From Equip_ZCIO Where CWCode Is Not Null And CWCode <> ''"), 2);
  QVERIFY(target.printed().isEmpty());
  QVERIFY(target.shown().isEmpty());
}

TV_TEST_MAIN(TestDetailPrint)
#include "tst_detailprint.moc"
