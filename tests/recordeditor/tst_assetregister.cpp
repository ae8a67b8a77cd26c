// The asset register after a save of an asset record: a transfer hands its
// assets over only when completed, an inspection writes each asset's
// inspection data, a return sends them back to the base, a scrapping marks
// them and removes them only after the question; repairs, use and running
// records recount the day statistics of their months; the register's
// statements belong to the save, so a failing one leaves the record unsaved
// too. A repair done in house draws its picked parts on a usage bill of its
// own, built after the record is stored.

#include <QtTest>

#include "bills/clsOrder.h"
#include "bills/mdlJxcNextOrder.h"
#include "core/db/Recordset.h"
#include "goods/ModelLineGrid.h"
#include "goods/mdlMtlGrid.h"
#include "grid/FlexGridModel.h"
#include "recordeditor/AssetRegister.h"
#include "recordeditor/RecordEditor.h"
#include "recordeditor/helpers/EditorDb.h"
#include "support/BooksCheck.h"
#include "support/FakeClock.h"
#include "support/ScriptedPrompter.h"
#include "support/TempProgramFolder.h"
#include "support/TestDatabases.h"
#include "support/TestRegistry.h"

using editortest::MapForm;

namespace {

// Assets 1 to 3 in the register and in the scrapping list.
bool MakeRegister(editortest::EditorDb& b) {
  for (int id = 1; id <= 3; ++id)
    if (!b.insert("EquipMent", {{"ID", id}, {"Code", QStringLiteral("ZC%1").arg(id)}, {"Name", "热水器"},
                                {"BGMan", "张三"}, {"UseDepartment", "前厅"}, {"GroupID", 1}, {"UseState", "完好"}}) ||
        !b.insert("Equip_BF", {{"ID", id}, {"ObjID", id}}))
      return false;
  return true;
}

// A repair's form as typed: 在修, ended 10 March 2026, 一保, under that code.
MapForm RepairForm(const QString& billCode) {
  MapForm form({"WXState", "WXEndDate", "BYType", "BillCode"});
  form.SetText("WXState", "在修");
  form.SetText("WXEndDate", "2026-03-10");
  form.SetText("BYType", "一保");
  form.SetText("BillCode", billCode);
  return form;
}

// Detail rows naming assets (and other cells by key).
void FillAssetGrid(grid::FlexGridModel& g, const QStringList& keys, const QList<QStringList>& rows) {
  g.setCols(keys.size() + 1);
  g.setRows(1);
  for (int c = 0; c < keys.size(); ++c) g.setColKey(c + 1, keys[c]);
  for (const QStringList& r : rows) g.AppendRow(QStringList{QString()} + r);
}

// The parts grid of a repair: one row per spec, "A01:0" a goods line picked
// (EditFlag 0), "A01:1" one typed in (EditFlag 1), "A01:-" cells without a
// line object; two of each at 5.
void FillPartsGrid(grid::FlexGridModel& g, const QStringList& specs) {
  g.setCols(6);
  g.setRows(1);
  int c = 0;
  for (const char* key : {"", "CLCode", "CLName", "Unit", "Amount", "OriginPrice"}) g.setColKey(c++, QString::fromLatin1(key));
  goods::ModelLineGrid lines(g);
  for (const QString& spec : specs) {
    const QStringList part = spec.split(QLatin1Char(':'));
    auto m = std::make_shared<goods::clsMtl>();
    m->ID = -1;
    m->Code = part.value(0);
    m->name = QStringLiteral("配件") + m->Code;
    m->Unit = QStringLiteral("个");
    m->SetAmount(core::Decimal(2));
    m->SetOriginPrice(core::Decimal(5));
    m->EditFlag = part.value(1).toInt();
    const int r = lines.Rows();
    lines.setRows(r + 1);
    goods::mdlMtl::UpdateMtlToGrid(lines, m, r, true);
    if (part.value(1) == QLatin1String("-")) lines.setRowData(r, QVariant());
  }
}

// A repair of `asset` from 3 to 5 March saved through the editor with its
// parts grid; `corp` is the WXCorpType text, "none" for a form without it.
bool SaveRepair(editortest::EditorDb& b, qint64 asset, const QString& code, const QString& corp,
                grid::FlexGridModel& parts) {
  recordeditor::RecordType t;
  t.id = 6003;
  t.tableName = QStringLiteral("Equip_WX");
  recordeditor::RecordEditor e(b.session(), t, recordeditor::kModeAdd, asset, 0, editortest::AllRights());
  QStringList fields{"BillCode", "WXState", "WXDate", "WXEndDate"};
  if (corp != QLatin1String("none")) fields << QStringLiteral("WXCorpType");
  MapForm f(fields);
  if (!e.Load(f)) return false;
  f.SetText("BillCode", code);
  f.SetText("WXState", "在修");
  f.SetText("WXDate", "2026-03-03 00:00:00");
  f.SetText("WXEndDate", "2026-03-05 00:00:00");
  if (corp != QLatin1String("none")) f.SetText("WXCorpType", corp);
  e.detailGrid = &parts;
  return e.SaveData(f, true) && e.mRet == 1;
}

QString Asset(editortest::EditorDb& b, int id, const char* column) {
  return b.scalar(QStringLiteral("Select %1 From EquipMent Where ID=?").arg(QLatin1String(column)), {id}).toString();
}

}  // namespace

class TestAssetRegister : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void registerFollowsTheRecord_data() { testsupport::AddEngineRows(); }
  void registerFollowsTheRecord();
  void scrappingAsksBeforeTheSave_data() { testsupport::AddEngineRows(); }
  void scrappingAsksBeforeTheSave();
  void plansStatesAndMaintenanceFollowTheRecord_data() { testsupport::AddEngineRows(); }
  void plansStatesAndMaintenanceFollowTheRecord();
  void repairOfAPlanWhosePeriodNoCalendarHoldsWroteAWrappedDate_data();
  void repairOfAPlanWhosePeriodNoCalendarHoldsWroteAWrappedDate();
  void nextStepRecordTakesTheStepAfterTheLastLogged_data() { testsupport::AddEngineRows(); }
  void nextStepRecordTakesTheStepAfterTheLastLogged();
  void dayFiguresFollowTheSave_data() { testsupport::AddEngineRows(); }
  void dayFiguresFollowTheSave();
  void shippedRunningRecordCountsItsHours_data() { testsupport::AddEngineRows(); }
  void shippedRunningRecordCountsItsHours();
  void repairDrawsItsPickedParts_data();
  void repairDrawsItsPickedParts();
  void requisitionFailureKeepsTheRepair_data() { testsupport::AddEngineRows(); }
  void requisitionFailureKeepsTheRepair();

 private:
  testsupport::FakeClock clock_{QDateTime(QDate(2026, 3, 15), QTime(10, 0))};
};

void TestAssetRegister::registerFollowsTheRecord() {
  EDITOR_OPEN(b);
  QVERIFY2(MakeRegister(b), qPrintable(b.error()));
  const core::RecordsetPtr saved = b.db().OpenRecordset(QStringLiteral("Select 7 As GroupID"));
  QVERIFY(saved && !saved->Eof());
  QString error;

  // A transfer not completed only records its state.
  MapForm transfer({"DBState", "NewBGMan", "NewDepartMent"});
  transfer.SetText(QStringLiteral("DBState"), QStringLiteral("调拨中"));
  transfer.SetText(QStringLiteral("NewBGMan"), QStringLiteral("李四"));
  transfer.SetText(QStringLiteral("NewDepartMent"), QStringLiteral("工程部"));
  grid::FlexGridModel moved;
  FillAssetGrid(moved, {"ObjID"}, {{"1"}, {"2"}, {"x"}});
  QVERIFY2(recordeditor::CalcProp(b.db(), {6053, 0, {}, {}, 0}, transfer, *saved, &moved, &error), qPrintable(error));
  QCOMPARE(Asset(b, 1, "DBState"), QStringLiteral("调拨中"));
  QCOMPARE(Asset(b, 1, "BGMan"), QStringLiteral("张三"));
  // Completed: custodian, department and group follow; asset 3 untouched.
  transfer.SetText(QStringLiteral("DBState"), QStringLiteral("已完成"));
  QVERIFY2(recordeditor::CalcProp(b.db(), {6053, 0, {}, {}, 0}, transfer, *saved, &moved, &error), qPrintable(error));
  QCOMPARE(Asset(b, 2, "BGMan"), QStringLiteral("李四"));
  QCOMPARE(Asset(b, 2, "UseDepartment"), QStringLiteral("工程部"));
  QCOMPARE(Asset(b, 2, "GroupID"), QStringLiteral("7"));
  QCOMPARE(Asset(b, 3, "BGMan"), QStringLiteral("张三"));

  // Inspection: each row's certificate and result, the form's state; a
  // quote in a cell is a value, not SQL.
  MapForm inspection({"JYDate", "JYState"});
  inspection.SetText(QStringLiteral("JYState"), QStringLiteral("合格"));
  grid::FlexGridModel checked;
  FillAssetGrid(checked, {"ObjID", "ZSCode", "JYResult"}, {{"3", "ZS-9", "O'Neil 检验"}});
  QVERIFY2(recordeditor::CalcProp(b.db(), {6022, 0, {}, {}, 0}, inspection, *saved, &checked, &error), qPrintable(error));
  QCOMPARE(Asset(b, 3, "JYZSCode"), QStringLiteral("ZS-9"));
  QCOMPARE(Asset(b, 3, "JYResult"), QStringLiteral("O'Neil 检验"));
  QCOMPARE(Asset(b, 3, "JYState"), QStringLiteral("合格"));

  // Back at the base.
  MapForm back({"BillDate"});
  grid::FlexGridModel returned;
  FillAssetGrid(returned, {"ObjID", "IOState"}, {{"1", "闲置"}});
  QVERIFY2(recordeditor::CalcProp(b.db(), {6073, 0, {}, {}, 0}, back, *saved, &returned, &error), qPrintable(error));
  QCOMPARE(Asset(b, 1, "ProjName"), QStringLiteral("基地"));
  QCOMPARE(Asset(b, 1, "Address"), QStringLiteral("基地"));
  QCOMPARE(Asset(b, 1, "UseState"), QStringLiteral("闲置"));

  // Repair: the record's own asset.
  MapForm repair({"WXDate", "WXState"});
  repair.SetText(QStringLiteral("WXState"), QStringLiteral("维修中"));
  QVERIFY2(recordeditor::CalcProp(b.db(), {6003, 2, {}, {}, 0}, repair, *saved, nullptr, &error), qPrintable(error));
  QCOMPARE(Asset(b, 2, "WXState"), QStringLiteral("维修中"));
  QVERIFY(Asset(b, 1, "WXState").isEmpty());
}

void TestAssetRegister::scrappingAsksBeforeTheSave() {
  EDITOR_OPEN(b);
  QVERIFY2(MakeRegister(b), qPrintable(b.error()));
  // The scrapping record as it ships.
  const std::optional<recordeditor::RecordType> t = recordeditor::LoadRecordType(b.sys(), 6074);
  QVERIFY(t);
  testsupport::ScriptedPrompter prompter;
  grid::FlexGridModel scrapped;
  FillAssetGrid(scrapped, {"ObjID", "Code", "UseState", "DelReason"}, {{"1", "ZC1", "完好", "老化"}, {"2", "ZC2", "损坏", "进水"}});
  const auto save = [&](const QString& code, const QString& flag) {
    recordeditor::RecordEditor e(b.session(), *t, recordeditor::kModeAdd, 0, 0, editortest::AllRights());
    MapForm f({"BillCode", "BillDate", "DelFlag"});
    if (!e.Load(f)) return false;
    f.SetText(QStringLiteral("BillCode"), code);
    f.SetText(QStringLiteral("BillDate"), QStringLiteral("2026-03-10 00:00:00"));
    f.SetText(QStringLiteral("DelFlag"), flag);
    e.detailGrid = &scrapped;
    return e.SaveData(f, true);
  };

  // Cancel: the record is saved, the register stays.
  prompter.answerMessage(platform::Cancel);
  QVERIFY(save(QStringLiteral("BF1"), QStringLiteral("1")));
  QVERIFY(prompter.lastMessage().startsWith(QStringLiteral("以下报废设备将从主设备表中删除")));
  QCOMPARE(Asset(b, 1, "UseState"), QStringLiteral("完好"));
  QCOMPARE(b.count("Select Count(*) From EquipMent"), 3);

  // Not removed: marked, an intact asset waits for scrapping.
  QVERIFY(save(QStringLiteral("BF2"), QStringLiteral("0")));
  QCOMPARE(Asset(b, 1, "UseState"), QStringLiteral("待报废"));
  QCOMPARE(Asset(b, 2, "DelReason"), QStringLiteral("进水"));
  QCOMPARE(b.scalar("Select UseState From Equip_BF Where ObjID=1").toString(), QStringLiteral("待报废"));
  QVERIFY(!b.scalar("Select DelDate From EquipMent Where ID=2").isNull());

  // A register statement that fails leaves the record unsaved as well.
  QVERIFY(b.exec(QStringLiteral("DROP TABLE Equip_BF")));
  QVERIFY(!save(QStringLiteral("BF3"), QStringLiteral("0")));
  QCOMPARE(b.count("Select Count(*) From Equip_BFM Where BillCode='BF3'"), 0);
  QVERIFY(b.exec(QStringLiteral("CREATE TABLE Equip_BF (ID INTEGER NOT NULL PRIMARY KEY, ObjID INTEGER, DelReason "
                                "VARCHAR(100), UseState VARCHAR(50), DelDate TIMESTAMP)")));

  // OK: removed from the register, one forced log row each.
  prompter.answerMessage(platform::Ok);
  QVERIFY(save(QStringLiteral("BF4"), QStringLiteral("1")));
  QCOMPARE(b.count("Select Count(*) From EquipMent"), 1);
  QCOMPARE(b.count("Select Count(*) From EquipMent Where ID=3"), 1);
  QCOMPARE(b.count("Select Count(*) From Sys_Log Where Operation='报废设备'"), 2);
  // The removed assets stay in the scrapping list, marked as scrapped (an
  // asset the list held no copy of used to be gone for good).
  QCOMPARE(b.scalar("Select UseState From Equip_BF Where ObjID=1").toString(), QStringLiteral("待报废"));
  QCOMPARE(b.scalar("Select DelReason From Equip_BF Where ObjID=2").toString(), QStringLiteral("进水"));
}

void TestAssetRegister::plansStatesAndMaintenanceFollowTheRecord() {
  EDITOR_OPEN(b);
  QVERIFY2(MakeRegister(b), qPrintable(b.error()));
  const auto day = [](int m, int d, int h = 0) { return QDateTime(QDate(2026, m, d), QTime(h, 0)); };
  QVERIFY(b.insert("Equip_WXJH", {{"ID", 5}, {"ObjID", 1}, {"JHType", 0}, {"JHState", 1}, {"Period", 1}, {"PeriodUnit", "月"},
                                  {"DateN", day(3, 1)}}));
  QVERIFY(b.insert("Equip_YX", {{"ID", 1}, {"ObjID", 1}, {"DateL", day(3, 10, 8)}}));
  QString error;

  // A repair that carries out plan 5: the plan moves on, the asset is under
  // repair, the day's running record carries the repair's bill code.
  const core::RecordsetPtr repair = b.db().OpenRecordset(QStringLiteral("Select 'WX1' As BillCode, 5 As RelID"));
  QVERIFY(repair && !repair->Eof());
  MapForm repairForm = RepairForm("WX2");  // the next record's code already
  QVERIFY2(recordeditor::CalcProp(b.db(), {6003, 1, {}, "Equip_WX", 9}, repairForm, *repair, nullptr, &error),
           qPrintable(error));
  QCOMPARE(Asset(b, 1, "UseState"), QStringLiteral("正在维修或检验"));
  QCOMPARE(Asset(b, 1, "WXState"), QStringLiteral("在修"));
  QCOMPARE(b.scalar("Select BY1 From Equip_YX Where ID=1").toString(), QStringLiteral("WX1"));
  QCOMPARE(b.db().OpenRecordset("Select DateN From Equip_WXJH Where ID=5")->Date("DateN"), day(4, 10));

  // A running record looks the day's repair up itself.
  QVERIFY(b.insert("Equip_WX", {{"ID", 2}, {"ObjID", 2}, {"WXDate", day(3, 11, 9)}, {"BillCode", "WX9"}, {"BYType", "二保"}}));
  QVERIFY(b.insert("Equip_YX", {{"ID", 2}, {"ObjID", 2}, {"DateL", day(3, 11, 7)}}));
  MapForm running({"DateL"});
  running.SetText("DateL", "2026-03-11");
  QVERIFY2(recordeditor::CalcProp(b.db(), {6060, 2, {}, "Equip_YX", 2}, running, *repair, nullptr, &error), qPrintable(error));
  QCOMPARE(b.scalar("Select BY2 From Equip_YX Where ID=2").toString(), QStringLiteral("WX9"));

  // A saved plan due today is today's plan.
  QVERIFY(b.insert("Equip_WXJH", {{"ID", 6}, {"ObjID", 2}, {"JHType", 0}, {"JHState", 1}, {"DateN", day(3, 15)}}));
  MapForm plan({"JHType"});
  QVERIFY2(recordeditor::CalcProp(b.db(), {6021, 2, {}, "Equip_WXJH", 6}, plan, *repair, nullptr, &error), qPrintable(error));
  QCOMPARE(b.scalar("Select JHState From Equip_WXJH Where ID=6").toInt(), 3);

  // An inspection carrying out plan 7 copies the plan's dates to its asset.
  QVERIFY(b.insert("Equip_JYJH", {{"ID", 7}, {"ObjID", 3}, {"JHType", 0}, {"JHState", 1}, {"Period", 1}, {"PeriodUnit", "年"},
                                  {"DateN", day(3, 1)}}));
  grid::FlexGridModel rows;
  FillAssetGrid(rows, {"ObjID", "RelID", "ZSCode", "JYResult"}, {{"3", "7", "ZS-1", "合格"}});
  MapForm inspection({"JYState", "JYDate"});
  inspection.SetText("JYState", "在检");
  inspection.SetText("JYDate", "2026-03-12");
  QVERIFY2(recordeditor::CalcProp(b.db(), {6022, 0, {}, "Equip_JYJLD", 1}, inspection, *repair, &rows, &error),
           qPrintable(error));
  QCOMPARE(Asset(b, 3, "UseState"), QStringLiteral("正在维修或检验"));
  QCOMPARE(b.db().OpenRecordset("Select JYDateL, JYDateN From EquipMent Where ID=3")->Date("JYDateN"),
           QDateTime(QDate(2027, 3, 12), QTime(0, 0)));
}

// A repair carrying out a plan whose 周期 is 1e10 months or years moved the
// plan's next date by a wrapped count of periods (to 1970, or to no date;
// on a server the repair was refused outright); the plan now keeps its
// date, and the repair still counts.
void TestAssetRegister::repairOfAPlanWhosePeriodNoCalendarHoldsWroteAWrappedDate_data() {
  QTest::addColumn<int>("engine");
  QTest::addColumn<QString>("unit");
  for (int engine : {0, 1})
    for (const char* unit : {"日", "月", "年", "小时"})
      QTest::newRow(qPrintable((engine ? QStringLiteral("pg ") : QStringLiteral("sqlite ")) + QString::fromUtf8(unit)))
          << engine << QString::fromUtf8(unit);
}

void TestAssetRegister::repairOfAPlanWhosePeriodNoCalendarHoldsWroteAWrappedDate() {
  EDITOR_OPEN(b);
  QFETCH(QString, unit);
  QVERIFY2(MakeRegister(b), qPrintable(b.error()));
  const QDateTime due(QDate(2026, 3, 1), QTime(0, 0));
  QVERIFY(b.insert("Equip_WXJH", {{"ID", 5}, {"ObjID", 1}, {"JHType", 0}, {"JHState", 1}, {"Period", 1e10},
                                  {"PeriodUnit", unit}, {"DateN", due}}));
  const core::RecordsetPtr repair = b.db().OpenRecordset(QStringLiteral("Select 'WX1' As BillCode, 5 As RelID"));
  QVERIFY(repair && !repair->Eof());
  MapForm repairForm = RepairForm("WX1");
  QString error;
  QVERIFY2(recordeditor::CalcProp(b.db(), {6003, 1, {}, "Equip_WX", 9}, repairForm, *repair, nullptr, &error),
           qPrintable(error));
  QCOMPARE(Asset(b, 1, "WXState"), QStringLiteral("在修"));
  QCOMPARE(b.db().OpenRecordset("Select DateN From Equip_WXJH Where ID=5")->Date("DateN"), due);
}

void TestAssetRegister::nextStepRecordTakesTheStepAfterTheLastLogged() {
  EDITOR_OPEN(b);
  testsupport::ScriptedPrompter prompter;
  QVERIFY(b.insert("OA_FlowDetail", {{"ID", 1}, {"ObjID", recordeditor::kNextStepType}, {"Name", "初审"}, {"OrderNo", 1}}));
  QVERIFY(b.insert("OA_FlowDetail", {{"ID", 2}, {"ObjID", recordeditor::kNextStepType}, {"Name", "终审"}, {"OrderNo", 2}}));
  QVERIFY(b.insert("Equip_DBM", {{"ID", 4}}));
  recordeditor::RecordType type;
  type.id = recordeditor::kNextStepType;
  type.tableName = QStringLiteral("EQUIP_DBAUTH");
  type.tableGroup = QStringLiteral("Equip_DBM");
  const auto open = [&](MapForm& f) {
    recordeditor::RecordEditor e(b.session(), type, recordeditor::kModeAdd, 4, 0, editortest::AllRights());
    return e.Load(f);
  };
  MapForm first({"FlowCurNo", "FlowCurStep"});
  QVERIFY(open(first));
  QCOMPARE(first.Text("FlowCurStep"), QStringLiteral("初审"));
  QCOMPARE(first.Text("FlowCurNo"), QStringLiteral("1"));
  QVERIFY(b.insert("EQUIP_DBAUTH", {{"ID", 1}, {"ObjID", 4}, {"FlowCurNo", 1}, {"AuthResult", "通过"}}));
  MapForm second({"FlowCurNo", "FlowCurStep"});
  QVERIFY(open(second));
  QCOMPARE(second.Text("FlowCurStep"), QStringLiteral("终审"));
  QVERIFY(b.insert("EQUIP_DBAUTH", {{"ID", 2}, {"ObjID", 4}, {"FlowCurNo", 2}, {"AuthResult", "通过"}}));
  MapForm done({"FlowCurNo", "FlowCurStep"});
  QVERIFY(!open(done));
  QCOMPARE(prompter.lastMessage(), QStringLiteral("已经审核完毕，无需再审核！"));
}

// The day statistics of the saved record's months, counted inside its save:
// a repair its begin and end months, a use record each asset's begin month,
// a running record its month's hours and records; a statistics statement
// that fails leaves the record unsaved.
void TestAssetRegister::dayFiguresFollowTheSave() {
  EDITOR_OPEN(b);
  QVERIFY2(MakeRegister(b), qPrintable(b.error()));
  testsupport::ScriptedPrompter prompter;
  const auto kind = [](int id, const char* table) {
    recordeditor::RecordType t;
    t.id = id;
    t.tableName = QString::fromLatin1(table);
    return t;
  };
  const auto save = [&](const recordeditor::RecordType& t, qint64 asset, MapForm& f, const QStringList& texts,
                        grid::FlexGridModel* rows = nullptr) {
    recordeditor::RecordEditor e(b.session(), t, recordeditor::kModeAdd, asset, 0, editortest::AllRights());
    if (!e.Load(f)) return false;
    for (int i = 0; i + 1 < texts.size(); i += 2) f.SetText(texts[i], texts[i + 1]);
    e.detailGrid = rows;
    return e.SaveData(f, true);
  };
  const auto figure = [&](const char* column, int asset, int month) {
    return b.scalar(QStringLiteral("Select %1 From Equip_TJD Where ObjID=? And TJYear=2026 And TJMonth=?")
                        .arg(QLatin1String(column)),
                    {asset, month});
  };
  // A repair of the asset from one day to another (0 o'clock).
  const auto repair = [&](qint64 asset, const QString& code, const QString& from, const QString& to) {
    MapForm f({"BillCode", "WXType", "WXState", "WXDate", "WXEndDate"});
    return save(kind(6003, "Equip_WX"), asset, f,
                {"BillCode", code, "WXType", "维修", "WXState", "在修", "WXDate", from + QStringLiteral(" 00:00:00"),
                 "WXEndDate", to + QStringLiteral(" 00:00:00")});
  };

  // 3rd to 5th of March against the base 22; 28 March to 2 April counts in both months.
  QVERIFY(repair(1, "WX1", "2026-03-03", "2026-03-05"));
  QCOMPARE(figure("WHDays", 1, 3).toInt(), 19);
  QVERIFY(figure("WHDays", 1, 4).isNull());
  QVERIFY(repair(2, "WX2", "2026-03-28", "2026-04-02"));
  QCOMPARE(figure("WHDays", 2, 3).toInt(), 18);
  QCOMPARE(figure("WHDays", 2, 4).toInt(), 20);
  QCOMPARE(b.scalar("Select WHDays1 From Equip_TJS Where ObjID=2 And TJYear=2026 And TJSeason=2").toInt(), 20);

  // A use record: each asset on it, by the record's begin date.
  QVERIFY(b.insert("Equip_SYD", {{"ID", 1}, {"ObjID", 3}, {"SYBeginDate", QDateTime(QDate(2026, 3, 10), QTime())},
                                 {"SYEndDate", QDateTime(QDate(2026, 3, 12), QTime())}}));
  grid::FlexGridModel used;
  FillAssetGrid(used, {"ObjID"}, {{"3"}, {"1"}});
  MapForm useForm({"BillCode", "SYBeginDate"});
  QVERIFY(save(kind(6026, "Equip_SYM"), 0, useForm, {"BillCode", "SY1", "SYBeginDate", "2026-03-10 00:00:00"}, &used));
  QCOMPARE(figure("SYDays", 3, 3).toInt(), 3);
  QCOMPARE(figure("LYDays", 3, 3).toInt(), 3);
  QCOMPARE(figure("SYDays", 1, 3).toInt(), 0);
  QCOMPARE(figure("WHDays", 1, 3).toInt(), 19);

  // A running record: the month's hours and records of its asset.
  QVERIFY(b.insert("Equip_YX", {{"ID", 1}, {"ObjID", 3}, {"DateL", QDateTime(QDate(2026, 3, 1), QTime(8, 0))},
                                {"DateN", QDateTime(QDate(2026, 3, 1), QTime(18, 0))}, {"Period", 2.5}}));
  MapForm runForm({"DateL", "DateN", "Period"});
  QVERIFY(save(kind(6060, "Equip_YX"), 3, runForm,
               {"DateL", "2026-03-11 08:00:00", "DateN", "2026-03-11 16:00:00", "Period", "8"}));
  QCOMPARE(b.dec(QStringLiteral("Select yzhours From Equip_TJD Where ObjID=3 And TJYear=2026 And TJMonth=3"), {}),
           core::Decimal::FromDouble(10.5));
  QCOMPARE(figure("xclydays", 3, 3).toInt(), 2);

  // A repair into the same month of the next year recounts that month too.
  QVERIFY(repair(3, "WX4", "2026-06-29", "2027-06-03"));
  QCOMPARE(figure("WHDays", 3, 6).toInt(), 20);
  QCOMPARE(b.scalar("Select WHDays From Equip_TJD Where ObjID=3 And TJYear=2027 And TJMonth=6").toInt(), 19);

  // The statistics belong to the save: when they fail the repair is not saved.
  QVERIFY(b.exec(QStringLiteral("DROP TABLE Equip_TJS")));
  QVERIFY(!repair(1, "WX3", "2026-05-03", "2026-05-04"));
  QCOMPARE(b.count("Select Count(*) From Equip_WX Where BillCode='WX3'"), 0);
  QVERIFY(figure("WHDays", 1, 5).isNull());
}

// The shipped running record (record type 6060, its own entry fields):
// saving one recounts its asset's running hours and records of the month.
// It used to ship as a maintenance record, so its save counted nothing.
void TestAssetRegister::shippedRunningRecordCountsItsHours() {
  EDITOR_OPEN(b);
  QVERIFY2(MakeRegister(b), qPrintable(b.error()));
  testsupport::ScriptedPrompter prompter;
  const std::optional<recordeditor::RecordType> type = recordeditor::LoadRecordType(b.sys(), 6060);
  QVERIFY(type);
  QCOMPARE(type->tableName, QStringLiteral("Equip_YX"));
  QStringList fields;
  for (const core::RecordsetPtr rs = b.sys().OpenRecordset(QStringLiteral("Select Code From DBTblField Where ObjID=6060"));
       rs && !rs->Eof(); rs->MoveNext())
    fields << rs->Text(QStringLiteral("Code"));
  for (const char* f : {"DateL", "DateN", "Period"}) QVERIFY2(fields.contains(QLatin1String(f)), f);
  QVERIFY(b.insert("Equip_YX", {{"ID", 1}, {"ObjID", 3}, {"DateL", QDateTime(QDate(2026, 3, 2), QTime(8, 0))},
                                {"DateN", QDateTime(QDate(2026, 3, 2), QTime(12, 0))}, {"Period", 4}}));
  recordeditor::RecordEditor e(b.session(), *type, recordeditor::kModeAdd, 3, 0, editortest::AllRights());
  MapForm f(fields);
  QVERIFY(e.Load(f));
  f.SetText("DateL", "2026-03-12 08:00:00");
  f.SetText("DateN", "2026-03-12 14:30:00");
  f.SetText("Period", "6.5");
  QVERIFY(e.SaveData(f, true));
  QCOMPARE(b.count("Select Count(*) From Equip_YX Where ObjID=3"), 2);
  QCOMPARE(b.dec(QStringLiteral("Select yzhours From Equip_TJD Where ObjID=3 And TJYear=2026 And TJMonth=3"), {}),
           core::Decimal::FromDouble(10.5));
  QCOMPARE(b.scalar("Select xclydays From Equip_TJD Where ObjID=3 And TJYear=2026 And TJMonth=3").toInt(), 2);
}

void TestAssetRegister::repairDrawsItsPickedParts_data() {
  QTest::addColumn<int>("engine");
  QTest::addColumn<QString>("corp");    // the WXCorpType text; "none": the form lacks it
  QTest::addColumn<QStringList>("parts");
  QTest::addColumn<int>("lines");       // lines of the usage bill; -1 none built
  const struct {
    const char* name;
    const char* corp;
    QStringList parts;
    int lines;
  } rows[] = {
      {"picked parts", "0", {"A01:1", "A02:0", "A03:0"}, 3},
      {"no outside field", "none", {"A02:0"}, 1},
      {"outside repair", "1", {"A02:0"}, -1},
      {"only typed lines", "0", {"A01:1", "A02:1"}, -1},
      {"rows without lines", "0", {"A01:-", "A02:-"}, -1},
      {"no rows", "0", {}, -1},
  };
  for (int engine : {0, 1})
    for (const auto& r : rows)
      QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(engine ? "pg" : "sqlite", r.name)))
          << engine << QString::fromLatin1(r.corp) << r.parts << r.lines;
}

// Saving a repair: the first picked goods line makes one usage bill of all
// its parts, linked back to the repair's code, opened in the bill window;
// an outside repair, typed lines and rows without lines build nothing.
void TestAssetRegister::repairDrawsItsPickedParts() {
  EDITOR_OPEN(b);
  QFETCH(QString, corp);
  QFETCH(QStringList, parts);
  QFETCH(int, lines);
  QVERIFY2(MakeRegister(b), qPrintable(b.error()));
  for (int i = 1; i <= 3; ++i)
    QVERIFY(b.insert("Pub_CJB", {{"ID", 600 + i}, {"Code", QStringLiteral("A0%1").arg(i)},
                                 {"Name", QStringLiteral("配件A0%1").arg(i)}}));
  testsupport::ScriptedPrompter prompter;
  QList<std::pair<bills::clsOrder, bool>> opened;
  bills::SetBillWindowOpener([&](const bills::clsOrder& o, int, bool modal, int, bills::SeeMode) {
    opened.append({o, modal});
  });
  grid::FlexGridModel grid;
  FillPartsGrid(grid, parts);
  QVERIFY(SaveRepair(b, 1, QStringLiteral("WX7"), corp, grid));
  bills::SetBillWindowOpener(nullptr);
  QCOMPARE(b.count("Select Count(*) From Equip_WX Where BillCode='WX7'"), 1);

  if (lines < 0) {
    QCOMPARE(b.count("Select Count(*) From JXC_IOCK"), 0);
    QVERIFY(opened.isEmpty());
    QVERIFY2(prompter.asked().isEmpty(), qPrintable(prompter.messageTexts().join('|')));
    return;
  }
  const core::RecordsetPtr bill = b.db().OpenRecordset(QStringLiteral("Select * From JXC_IOCK"));
  QVERIFY(bill && bill->RecordCount() == 1);
  QCOMPARE(bill->Int("OrderType"), 51);
  QCOMPARE(bill->Text("OldCode"), QStringLiteral("WX7"));
  QCOMPARE(bill->Text("Remark"), QStringLiteral("由维修单[WX7]产生"));
  QCOMPARE(bill->Text("BillMan"), b.session().user().name);
  const QString code = bill->Text("Code");
  QCOMPARE(b.count("Select Count(*) From JXC_IOCKCJB Where BillCode=?", {code}), lines);
  QCOMPARE(b.count("Select Count(*) From JXC_IOCKCJB Where BillCode=? And RelBillCode='WX7' And RelOrderType=6003",
                   {code}),
           lines);
  QCOMPARE(b.dec(QStringLiteral("Select Sum(Amount) From JXC_IOCKCJB Where BillCode=?"), {code}),
           core::Decimal(2 * lines));
  QCOMPARE(opened.size(), 1);
  QCOMPARE(opened.first().first.Code, code);
  QVERIFY(opened.first().second);
  QCOMPARE(prompter.messageTexts(),
           QStringList{QStringLiteral("已经成功生成领料单，还有领料仓，领料部门，领料人等信息还未完善，请继续完善")});
}

// A requisition that cannot be built leaves the repair saved (its register
// work done), says why and logs it; a repair bill whose lines are all drawn
// already is refused before anything is built.
void TestAssetRegister::requisitionFailureKeepsTheRepair() {
  testsupport::TempProgramFolder folder;
  folder.sub(QStringLiteral("Log"));
  EDITOR_OPEN(b);
  QVERIFY2(MakeRegister(b), qPrintable(b.error()));
  QVERIFY(b.insert("Pub_CJB", {{"ID", 601}, {"Code", "A01"}, {"Name", "配件A01"}}));
  testsupport::ScriptedPrompter prompter;
  int opened = 0;
  bills::SetBillWindowOpener([&](const bills::clsOrder&, int, bool, int, bills::SeeMode) { ++opened; });
  grid::FlexGridModel grid;
  FillPartsGrid(grid, {"A01:0"});

  // The lines table of usage bills is gone (with the views over it): the
  // bill cannot be written.
  testsupport::BooksBrokenOnPurpose(testsupport::BooksIdentity::StockCache, "the stock movements' table is dropped");
  QVERIFY(b.exec(engine == 1 ? QStringLiteral("DROP TABLE JXC_IOCKCJB CASCADE") : QStringLiteral("DROP TABLE JXC_IOCKCJB")));
  QVERIFY(SaveRepair(b, 2, QStringLiteral("WX8"), QStringLiteral("0"), grid));
  QCOMPARE(b.count("Select Count(*) From Equip_WX Where BillCode='WX8'"), 1);
  QCOMPARE(Asset(b, 2, "WXState"), QStringLiteral("在修"));
  QCOMPARE(b.count("Select Count(*) From JXC_IOCK"), 0);
  QCOMPARE(opened, 0);
  QCOMPARE(prompter.messageTexts(), QStringList{QStringLiteral("生成[领用出库单]失败，没有保存任何数据！")});
  const QString log = QString::fromUtf8(folder.readFile(QStringLiteral("Log/ErrorOper.log")));
  QVERIFY2(log.contains(QStringLiteral("CalcProp")) && log.contains(QStringLiteral("WX8")), qPrintable(log));

  // A repair bill drawn in full.
  prompter.clear();
  bills::clsOrder drawn;
  drawn.SetOrderType(6003);
  drawn.Code = QStringLiteral("WX8");
  drawn.FlagF = 1;
  goods::ModelLineGrid lines(grid);
  const goods::Outcome refused = bills::mdlJxc::BuildNextOrder(drawn, 51, lines, QDate(2026, 3, 15));
  QVERIFY(!refused.ok);
  QCOMPARE(refused.reason, QStringLiteral("已经引用完毕，不能再生成领料出库单！"));
  QCOMPARE(b.count("Select Count(*) From JXC_IOCK"), 0);
  QCOMPARE(opened, 0);
  bills::SetBillWindowOpener(nullptr);
}

TV_TEST_GUILESS_MAIN(TestAssetRegister)
#include "tst_assetregister.moc"
