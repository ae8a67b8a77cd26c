// Every asset record type the program ships, saved through the record editor
// on a new account set exactly as shipped (tables, record types and entry
// fields untouched): the save succeeds and the register, plan or statistics
// rows change as the record type says. The register's own columns for the
// repair, inspection and transfer states used to be missing, so these saves
// failed on "no such column".

#include <QtTest>

#include "core/db/Recordset.h"
#include "grid/FlexGridModel.h"
#include "params/ComboTarget.h"
#include "params/ValueLists.h"
#include "recordeditor/RecordEditor.h"
#include "recordeditor/helpers/EditorDb.h"
#include "support/FakeClock.h"
#include "support/ScriptedPrompter.h"
#include "support/ShippedDb.h"
#include "support/TestDatabases.h"
#include "support/TestRegistry.h"

using editortest::MapForm;

namespace {

// Assets 1 and 2 under repair, 3 intact; inspection plan 7 of asset 2 (yearly,
// due on 1 March); a 一保 repair of asset 3 on 12 March; maintenance plan 5 of
// asset 1 due today.
bool MakeAssets(editortest::EditorDb& b) {
  const auto day = [](int m, int d, int h = 0) { return QDateTime(QDate(2026, m, d), QTime(h, 0)); };
  return b.insert("EquipMent", {{"ID", 1}, {"Code", "ZC1"}, {"Name", "锅炉"}, {"UseState", "正在维修或检验"},
                                {"WXState", "在修"}}) &&
         b.insert("EquipMent", {{"ID", 2}, {"Code", "ZC2"}, {"Name", "热水器"}, {"UseState", "正在维修或检验"}}) &&
         b.insert("EquipMent", {{"ID", 3}, {"Code", "ZC3"}, {"Name", "水泵"}, {"UseState", "完好"}}) &&
         b.insert("Equip_JYJH", {{"ID", 7}, {"ObjID", 2}, {"JHType", 0}, {"JHState", 1}, {"Period", 1},
                                 {"PeriodUnit", "年"}, {"DateN", day(3, 1)}}) &&
         b.insert("Equip_WX", {{"ID", 50}, {"ObjID", 3}, {"WXDate", day(3, 12, 9)}, {"BillCode", "WX5"},
                               {"BYType", "一保"}});
}

// One value of the first row: "d:" a date (yyyy-MM-dd), "n:" a number, else text.
QString Read(editortest::EditorDb& b, const QString& sql, const QString& expected) {
  const core::RecordsetPtr rs = b.db().OpenRecordset(sql);
  if (!rs) return QStringLiteral("<error: %1>").arg(b.db().LastError());
  if (rs->Eof()) return QStringLiteral("<no row>");
  const QString column = rs->FieldName(0);
  if (expected.startsWith(QLatin1String("d:")))
    return QStringLiteral("d:") + rs->Date(column).toString(QStringLiteral("yyyy-MM-dd"));
  if (expected.startsWith(QLatin1String("n:"))) return QStringLiteral("n:") + rs->Dec(column).toString();
  return rs->Text(column);
}

// Detail rows handed to the editor, as a detail page gives them: the first
// entry names the column keys, each further one a row, cells split by "|".
void FillRows(grid::FlexGridModel& g, const QStringList& spec) {
  if (spec.isEmpty()) return;
  const QStringList keys = spec.first().split(QLatin1Char('|'));
  g.setCols(keys.size() + 1);
  g.setRows(1);
  for (int c = 0; c < keys.size(); ++c) g.setColKey(c + 1, keys[c]);
  for (int r = 1; r < spec.size(); ++r) g.AppendRow(QStringList{QString()} + spec[r].split(QLatin1Char('|')));
}

}  // namespace

class TestShippedAssetSave : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void shippedRecordSavesAndUpdates_data();
  void shippedRecordSavesAndUpdates();
  void shippedStateFieldsOfferTheStates_data();
  void shippedStateFieldsOfferTheStates();
  void repairOfAPlanWithoutNextDateIsKept_data();
  void repairOfAPlanWithoutNextDateIsKept();

 private:
  testsupport::FakeClock clock_{QDateTime(QDate(2026, 3, 15), QTime(10, 0))};
};

void TestShippedAssetSave::shippedRecordSavesAndUpdates_data() {
  QTest::addColumn<int>("engine");
  QTest::addColumn<int>("recordType");
  QTest::addColumn<qint64>("asset");         // the record's own asset; 0 none
  QTest::addColumn<QStringList>("texts");    // field, text, field, text …
  QTest::addColumn<QStringList>("rows");     // detail rows, see FillRows
  QTest::addColumn<QStringList>("checks");   // statement, expected value, …
  const struct {
    const char* name;
    int type;
    qint64 asset;
    QStringList texts;
    QStringList rows;
    QStringList checks;
  } cases[] = {
      // A repair without a state ends the asset's repair; the other asset
      // stays under repair; the repair days of March are counted.
      {"repair 6003",
       6003,
       1,
       {"BillCode", "WX1", "WXType", "维修", "WXDate", "2026-03-03 00:00:00", "WXEndDate", "2026-03-05 00:00:00"},
       {},
       {"Select WXState From EquipMent Where ID=1", "",
        "Select UseState From EquipMent Where ID=1", "完好",
        "Select UseState From EquipMent Where ID=2", "正在维修或检验",
        "Select WHDays From Equip_TJD Where ObjID=1 And TJYear=2026 And TJMonth=3", "n:19",
        "Select Count(*) From Equip_WX Where ObjID=1 And BillCode='WX1'", "n:1"}},
      // A repair under way, chosen on the form, takes an intact asset out of
      // order; an outside repair is kept on the record.
      {"repair 6003 under way",
       6003,
       3,
       {"BillCode", "WX2", "WXType", "维修", "WXDate", "2026-03-14 00:00:00", "WXState", "在修", "WXCorpType", "1"},
       {},
       {"Select WXState From EquipMent Where ID=3", "在修",
        "Select UseState From EquipMent Where ID=3", "正在维修或检验",
        "Select WXState From Equip_WX Where BillCode='WX2'", "在修",
        "Select WXCorpType From Equip_WX Where BillCode='WX2'", "n:1",
        "Select UseState From EquipMent Where ID=1", "正在维修或检验"}},
      // An inspection: each inspected asset's certificate, result and state,
      // and the dates of the plan it carries out.
      {"inspection 6022",
       6022,
       0,
       {"JYDate", "2026-03-12 00:00:00", "JYState", "已结束", "Memo", "年检"},
       {"ObjID|RelID|ZSCode|JYResult", "2|7|ZS-2|合格"},
       {"Select JYState From EquipMent Where ID=2", "已结束",
        "Select JYState From v_Equip_JYJLD Where ObjID=2", "已结束",
        "Select JYZSCode From EquipMent Where ID=2", "ZS-2",
        "Select JYResult From EquipMent Where ID=2", "合格",
        "Select UseState From EquipMent Where ID=2", "完好",
        "Select JYDateN From EquipMent Where ID=2", "d:2027-03-12",
        "Select DateN From Equip_JYJH Where ID=7", "d:2027-03-12",
        "Select JYZSCode From EquipMent Where ID=1", ""}},
      // An inspection under way takes an intact asset out of order.
      {"inspection 6022 under way",
       6022,
       0,
       {"JYDate", "2026-03-14 00:00:00", "JYState", "在检"},
       {"ObjID|RelID|ZSCode|JYResult", "3|0|ZS-3|"},
       {"Select JYState From EquipMent Where ID=3", "在检",
        "Select UseState From EquipMent Where ID=3", "正在维修或检验",
        "Select JYZSCode From EquipMent Where ID=3", "ZS-3"}},
      // A maintenance plan due today is today's plan.
      {"maintenance plan 6021",
       6021,
       1,
       {"JHType", "0", "JHState", "1", "Period", "1", "PeriodUnit", "月", "DateN", "2026-03-15 00:00:00"},
       {},
       {"Select JHState From Equip_WXJH Where ObjID=1", "n:3"}},
      // An inspection plan due in 30 days waits.
      {"inspection plan 6025",
       6025,
       3,
       {"JHType", "0", "JHState", "1", "Period", "1", "PeriodUnit", "年", "DateN", "2026-04-14 00:00:00"},
       {},
       {"Select JHState From Equip_JYJH Where ObjID=3", "n:5"}},
      // The running record: the month's hours and records, and the 一保 of
      // the day's repair on the record's row.
      {"running record 6060",
       6060,
       3,
       {"DateL", "2026-03-12 08:00:00", "DateN", "2026-03-12 14:30:00", "Period", "6.5"},
       {},
       {"Select yzhours From Equip_TJD Where ObjID=3 And TJYear=2026 And TJMonth=3", "n:6.5",
        "Select xclydays From Equip_TJD Where ObjID=3 And TJYear=2026 And TJMonth=3", "n:1",
        "Select BY1 From Equip_YX Where ObjID=3", "WX5",
        "Select UseState From EquipMent Where ID=3", "完好"}},
      // The use record (设备试验): its asset rows under it, each asset's use
      // days of the begin month counted over the record's own dates.
      {"use record 6026",
       6026,
       0,
       {"BillCode", "SY1", "SYBeginDate", "2026-03-10 00:00:00", "SYEndDate", "2026-03-12 00:00:00"},
       {"ObjID|Code|Name", "3|ZC3|水泵"},
       {"Select Count(*) From Equip_SYD Where ObjID=3 And PID=(Select Max(ID) From Equip_SYM)", "n:1",
        "Select SYDays From Equip_TJD Where ObjID=3 And TJYear=2026 And TJMonth=3", "n:3",
        "Select SYBeginDate From v_Equip_SYD Where ObjID=3", "d:2026-03-10",
        "Select Count(*) From Equip_YX", "n:0"}},
      // An issue voucher: its rows move on the voucher's date and kind.
      {"issue voucher 6027",
       6027,
       0,
       {"BillCode", "CK1", "BillDate", "2026-03-10 00:00:00", "ZCIOType", "出库"},
       {"ObjID|Code|AmountEx", "1|ZC1|1"},
       {"Select Count(*) From Equip_IOD Where ObjID=1 And PID=(Select Max(ID) From Equip_IOM)", "n:1",
        "Select ZCIOType From v_Equip_IOD Where ObjID=1", "出库",
        "Select BillDate From v_Equip_IOD Where ObjID=1", "d:2026-03-10",
        "Select Count(*) From v_Equip_IOMOut", "n:1",
        "Select Count(*) From v_Equip_IOMIn", "n:0",
        // The issue counts on the asset: its stock falls by the row (it
        // stayed where it was, so the asset could be issued again and again).
        "Select AmountOut From EquipMent Where ID=1", "n:1",
        "Select AmountKC From EquipMent Where ID=1", "n:-1"}},
      // A return to the base: the asset is at the base in its row's state.
      {"return voucher 6073",
       6073,
       0,
       {"BillCode", "RK1", "BillDate", "2026-03-12 00:00:00", "ZCIOType", "入库"},
       {"ObjID|Code|IOState|AmountEx", "2|ZC2|待修|1"},
       {"Select ProjName From EquipMent Where ID=2", "基地",
        "Select Address From EquipMent Where ID=2", "基地",
        "Select UseState From EquipMent Where ID=2", "待修",
        "Select Count(*) From v_Equip_IOMIn", "n:1",
        "Select ZCIOType From v_Equip_IOD Where ObjID=2", "入库",
        // The return puts it back in stock.
        "Select AmountEx From Equip_IOD Where ObjID=2", "n:1",
        "Select Sum(AmountEx) From v_Equip_IOD Where ObjID=2 And ZCIOType='入库'", "n:1",
        "Select AmountIn From EquipMent Where ID=2", "n:1",
        "Select AmountKC From EquipMent Where ID=2", "n:1"}},
      // A direct issue: bought and handed out at once, the stock unchanged.
      {"direct issue 6038",
       6038,
       0,
       {"BillCode", "LY1", "BillDate", "2026-03-10 00:00:00", "ZCIOType", "直接领用"},
       {"ObjID|Code|AmountEx", "3|ZC3|2"},
       {"Select Count(*) From v_Equip_IOMDirect", "n:1",
        "Select Count(*) From v_Equip_IOMIn", "n:0",
        "Select ZCIOType From v_Equip_IOD Where ObjID=3", "直接领用",
        "Select AmountIn From EquipMent Where ID=3", "n:2",
        "Select AmountOut From EquipMent Where ID=3", "n:2",
        "Select AmountKC From EquipMent Where ID=3", "n:0"}},
      // A transfer done without a new department: keeper, group and state.
      {"transfer 6053 done",
       6053,
       0,
       {"BillDate", "2026-03-10 00:00:00", "NewBGMan", "李四", "DBState", "已完成", "GroupID", "5"},
       {"ObjID|Code", "1|ZC1", "3|ZC3"},
       {"Select BGMan From EquipMent Where ID=3", "李四",
        "Select GroupID From EquipMent Where ID=1", "n:5",
        "Select DBState From EquipMent Where ID=1", "已完成",
        "Select Count(*) From EquipMent Where UseDepartment Is Not Null", "n:0",
        "Select Count(*) From Equip_DBD Where PID=(Select Max(ID) From Equip_DBM)", "n:2",
        "Select DBState From EquipMent Where ID=2", ""}},
      // A transfer bill under way: only its state reaches the assets.
      {"transfer 6082 under way",
       6082,
       0,
       {"BillDate", "2026-03-10 00:00:00", "NewDepartMent", "足疗部", "NewBGMan", "李四", "DBState", "调拨中",
        "GroupID", "5"},
       {"ObjID|Code", "2|ZC2"},
       {"Select DBState From EquipMent Where ID=2", "调拨中",
        "Select Count(*) From EquipMent Where ID=2 And BGMan Is Null And UseDepartment Is Null", "n:1",
        "Select GroupID From EquipMent Where ID=2", "n:0"}},
      // Scrapping kept in the register: no question, an intact asset waits.
      {"scrapping 6074 kept",
       6074,
       0,
       {"BillDate", "2026-03-10 00:00:00", "DelFlag", "0"},
       {"ObjID|Code|UseState|DelReason", "3|ZC3|完好|老化", "1|ZC1|正在维修或检验|锈蚀"},
       {"Select UseState From EquipMent Where ID=3", "待报废",
        "Select DelReason From EquipMent Where ID=3", "老化",
        "Select DelDate From EquipMent Where ID=3", "d:2026-03-15",
        "Select UseState From EquipMent Where ID=1", "正在维修或检验",
        "Select DelReason From Equip_BFD Where ObjID=1", "锈蚀",
        "Select Count(*) From EquipMent", "n:3"}},
  };
  for (int engine : {0, 1})
    for (const auto& c : cases)
      QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(testsupport::EngineName(engine), c.name)))
          << engine << c.type << c.asset << c.texts << c.rows << c.checks;
}

void TestShippedAssetSave::shippedRecordSavesAndUpdates() {
  EDITOR_OPEN(b);
  QFETCH(int, recordType);
  QFETCH(qint64, asset);
  QFETCH(QStringList, texts);
  QFETCH(QStringList, rows);
  QFETCH(QStringList, checks);
  QVERIFY2(MakeAssets(b), qPrintable(b.error()));
  testsupport::ScriptedPrompter prompter;

  const std::optional<recordeditor::RecordType> type = recordeditor::LoadRecordType(b.sys(), recordType);
  QVERIFY(type);
  QStringList fields;
  for (const core::RecordsetPtr rs =
           b.sys().OpenRecordset(QStringLiteral("Select Code From DBTblField Where ObjID=?"), {recordType});
       rs && !rs->Eof(); rs->MoveNext())
    fields << rs->Text(QStringLiteral("Code"));
  for (int i = 0; i + 1 < texts.size(); i += 2)
    QVERIFY2(fields.contains(texts[i]), qPrintable(texts[i] + QStringLiteral(" is not a shipped field")));

  recordeditor::RecordEditor e(b.session(), *type, recordeditor::kModeAdd, asset, 0, editortest::AllRights());
  MapForm form(fields);
  QVERIFY(e.Load(form));
  for (int i = 0; i + 1 < texts.size(); i += 2) form.SetText(texts[i], texts[i + 1]);
  grid::FlexGridModel detail;
  FillRows(detail, rows);
  if (!rows.isEmpty()) e.detailGrid = &detail;
  QVERIFY2(e.SaveData(form, true), qPrintable(prompter.messageTexts().join(QLatin1Char('|'))));
  QCOMPARE(e.mRet, 1);
  QVERIFY2(prompter.messageTexts().isEmpty(), qPrintable(prompter.messageTexts().join(QLatin1Char('|'))));

  for (int i = 0; i + 1 < checks.size(); i += 2)
    QVERIFY2(Read(b, checks[i], checks[i + 1]) == checks[i + 1],
             qPrintable(checks[i] + QStringLiteral(": ") + Read(b, checks[i], checks[i + 1])));
}

// The state fields of the shipped repair and inspection forms: the kind of
// control each is, and the states its list offers, among them those the save
// acts on (在修 / 在检 take an asset out of order, anything else ends it).
void TestShippedAssetSave::shippedStateFieldsOfferTheStates_data() {
  QTest::addColumn<int>("engine");
  QTest::addColumn<int>("recordType");
  QTest::addColumn<QString>("field");
  QTest::addColumn<int>("style");  // 1 combo box, 3 check box
  QTest::addColumn<QStringList>("states");
  const struct {
    int type;
    const char* field;
    int style;
    QStringList states;
  } cases[] = {
      {6003, "WXState", 1, {"在修", "已结束"}},
      {6003, "WXCorpType", 3, {}},
      {6022, "JYState", 1, {"在检", "已结束"}},
  };
  for (int engine : {0, 1})
    for (const auto& c : cases)
      QTest::newRow(qPrintable(QStringLiteral("%1, %2 %3").arg(testsupport::EngineName(engine)).arg(c.type).arg(
                        QString::fromLatin1(c.field))))
          << engine << c.type << QString::fromLatin1(c.field) << c.style << c.states;
}

void TestShippedAssetSave::shippedStateFieldsOfferTheStates() {
  EDITOR_OPEN(b);
  QFETCH(int, recordType);
  QFETCH(QString, field);
  QFETCH(int, style);
  QFETCH(QStringList, states);
  const core::RecordsetPtr rs = b.sys().OpenRecordset(
      QStringLiteral("Select Style From DBTblField Where ObjID=? And Code=?"), {recordType, field});
  QVERIFY2(rs, qPrintable(b.sys().LastError()));
  QVERIFY2(!rs->Eof(), qPrintable(field + QStringLiteral(" is not a shipped field")));
  QCOMPARE(int(rs->Int(QStringLiteral("Style"))), style);

  params::ListCombo combo;
  params::mdlSystem::LoadCmbList(b.db(), &combo, field, true, 0);
  QStringList offered;
  for (const auto& item : combo.items) offered << item.text;
  QCOMPARE(offered, states);
}

void TestShippedAssetSave::repairOfAPlanWithoutNextDateIsKept_data() {
  QTest::addColumn<int>("engine");
  QTest::addColumn<QString>("unit");
  QTest::addColumn<QString>("state");
  QTest::addColumn<QString>("ended");
  for (int engine : {0, 1}) {
    const QString e = testsupport::EngineName(engine) + QStringLiteral(", ");
    QTest::newRow(qPrintable(e + "under way, no end date")) << engine << "月" << "在修" << "";
    QTest::newRow(qPrintable(e + "a plan in kilometres")) << engine << "公里" << "" << "2026-03-14 00:00:00";
  }
}

// A repair carrying out a maintenance plan whose next date could not be
// formed (the repair still under way, or a plan counted in another unit)
// failed with "保存失败：设备状态更新失败"; the plan is left as it was and the
// repair is kept.
void TestShippedAssetSave::repairOfAPlanWithoutNextDateIsKept() {
  QFETCH(QString, unit);
  QFETCH(QString, state);
  QFETCH(QString, ended);
  EDITOR_OPEN(b);
  QVERIFY2(MakeAssets(b), qPrintable(b.error()));
  const QDateTime due(QDate(2026, 3, 15), QTime());
  QVERIFY(b.insert("Equip_WXJH", {{"ID", 5}, {"ObjID", 3}, {"JHType", 0}, {"JHState", 3}, {"Period", 3},
                                  {"PeriodUnit", unit}, {"DateN", due}}));
  testsupport::ScriptedPrompter prompter;
  const std::optional<recordeditor::RecordType> type = recordeditor::LoadRecordType(b.sys(), 6003);
  QVERIFY(type);
  // 执行此计划 on the plan's row: a new repair of its asset, carrying the plan.
  recordeditor::RecordEditor e(b.session(), *type, recordeditor::kModeAdd, 3, 0, editortest::AllRights());
  e.mlngRelID = 5;
  MapForm form({"BillCode", "WXType", "BYType", "WXDate", "WXEndDate", "WXState", "WXCorpType", "JHEndDate"});
  QVERIFY(e.Load(form));
  form.SetText("BillCode", "WX9");
  form.SetText("WXType", "保养");
  form.SetText("WXDate", "2026-03-14 00:00:00");
  form.SetText("WXEndDate", ended);
  form.SetText("WXState", state);
  QVERIFY2(e.SaveData(form, true), qPrintable(prompter.messageTexts().join(QLatin1Char('|'))));
  QVERIFY(prompter.messageTexts().isEmpty());
  QCOMPARE(b.count("Select Count(*) From Equip_WX Where BillCode='WX9' And RelID=5"), 1);
  QCOMPARE(b.scalar("Select DateN From Equip_WXJH Where ID=5").toDateTime(), due);
  QVERIFY(b.scalar("Select DateL From Equip_WXJH Where ID=5").isNull());
  QCOMPARE(b.scalar("Select WXState From EquipMent Where ID=3").toString(), state);
}

TV_TEST_GUILESS_MAIN(TestShippedAssetSave)
#include "tst_shippedassetsave.moc"
