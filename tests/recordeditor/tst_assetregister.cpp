// The asset register after a save of an asset record: a transfer hands its
// assets over only when completed, an inspection writes each asset's
// inspection data, a return sends them back to the base, a scrapping marks
// them and removes them only after the question; the register's statements
// belong to the save, so a failing one leaves the record unsaved too.

#include <QtTest>

#include "core/db/Recordset.h"
#include "grid/FlexGridModel.h"
#include "recordeditor/AssetRegister.h"
#include "recordeditor/RecordEditor.h"
#include "recordeditor/helpers/EditorDb.h"
#include "support/ScriptedPrompter.h"
#include "support/TestDatabases.h"
#include "support/TestRegistry.h"

using editortest::MapForm;

namespace {

// The register columns the asset records write (the equipment module ships
// them), assets 1 to 3, and the scrapping list.
bool MakeRegister(editortest::EditorDb& b) {
  const core::RecordsetPtr shape = b.db().OpenRecordset(QStringLiteral("Select * From EquipMent Where 1=0"));
  if (!shape) return false;
  for (const char* c : {"WXState", "JYZSCode", "JYState", "JYResult", "GroupID", "DBState", "ProjName", "Address",
                        "DelReason", "DelDate"}) {
    const QString name = QString::fromLatin1(c);
    if (shape->HasField(name)) continue;
    const QString type = name == QLatin1String("GroupID") ? QStringLiteral("INTEGER")
                         : name == QLatin1String("DelDate") ? QStringLiteral("TIMESTAMP")
                                                             : QStringLiteral("VARCHAR(100)");
    if (!b.exec(QStringLiteral("ALTER TABLE EquipMent ADD ") + name + QLatin1Char(' ') + type)) return false;
  }
  if (!b.db().TableExists(QStringLiteral("Equip_BF")) &&
      !b.exec(QStringLiteral("CREATE TABLE Equip_BF (ID INTEGER NOT NULL PRIMARY KEY, ObjID INTEGER, DelReason VARCHAR(100), "
                             "UseState VARCHAR(50), DelDate TIMESTAMP)")))
    return false;
  for (int id = 1; id <= 3; ++id)
    if (!b.insert("EquipMent", {{"ID", id}, {"Code", QStringLiteral("ZC%1").arg(id)}, {"Name", "热水器"},
                                {"BGMan", "张三"}, {"UseDepartment", "前厅"}, {"GroupID", 1}, {"UseState", "完好"}}) ||
        !b.insert("Equip_BF", {{"ID", id}, {"ObjID", id}}))
      return false;
  return true;
}

// Detail rows naming assets (and other cells by key).
void FillAssetGrid(grid::FlexGridModel& g, const QStringList& keys, const QList<QStringList>& rows) {
  g.setCols(keys.size() + 1);
  g.setRows(1);
  for (int c = 0; c < keys.size(); ++c) g.setColKey(c + 1, keys[c]);
  for (const QStringList& r : rows) g.AppendRow(QStringList{QString()} + r);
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
  QVERIFY2(recordeditor::CalcProp(b.db(), {6053, 0, {}}, transfer, *saved, &moved, &error), qPrintable(error));
  QCOMPARE(Asset(b, 1, "DBState"), QStringLiteral("调拨中"));
  QCOMPARE(Asset(b, 1, "BGMan"), QStringLiteral("张三"));
  // Completed: custodian, department and group follow; asset 3 untouched.
  transfer.SetText(QStringLiteral("DBState"), QStringLiteral("已完成"));
  QVERIFY2(recordeditor::CalcProp(b.db(), {6053, 0, {}}, transfer, *saved, &moved, &error), qPrintable(error));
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
  QVERIFY2(recordeditor::CalcProp(b.db(), {6022, 0, {}}, inspection, *saved, &checked, &error), qPrintable(error));
  QCOMPARE(Asset(b, 3, "JYZSCode"), QStringLiteral("ZS-9"));
  QCOMPARE(Asset(b, 3, "JYResult"), QStringLiteral("O'Neil 检验"));
  QCOMPARE(Asset(b, 3, "JYState"), QStringLiteral("合格"));

  // Back at the base.
  MapForm back({"BillDate"});
  grid::FlexGridModel returned;
  FillAssetGrid(returned, {"ObjID", "IOState"}, {{"1", "闲置"}});
  QVERIFY2(recordeditor::CalcProp(b.db(), {6073, 0, {}}, back, *saved, &returned, &error), qPrintable(error));
  QCOMPARE(Asset(b, 1, "ProjName"), QStringLiteral("基地"));
  QCOMPARE(Asset(b, 1, "Address"), QStringLiteral("基地"));
  QCOMPARE(Asset(b, 1, "UseState"), QStringLiteral("闲置"));

  // Repair: the record's own asset.
  MapForm repair({"WXDate", "WXState"});
  repair.SetText(QStringLiteral("WXState"), QStringLiteral("维修中"));
  QVERIFY2(recordeditor::CalcProp(b.db(), {6003, 2, {}}, repair, *saved, nullptr, &error), qPrintable(error));
  QCOMPARE(Asset(b, 2, "WXState"), QStringLiteral("维修中"));
  QVERIFY(Asset(b, 1, "WXState").isEmpty());
}

void TestAssetRegister::scrappingAsksBeforeTheSave() {
  EDITOR_OPEN(b);
  QVERIFY2(MakeRegister(b), qPrintable(b.error()));
  QVERIFY(b.exec(QStringLiteral("CREATE TABLE Equip_BFD (ID INTEGER NOT NULL PRIMARY KEY, Code VARCHAR(50), DelFlag INTEGER)")));
  recordeditor::RecordType t;
  t.id = 6074;
  t.tableName = QStringLiteral("Equip_BFD");
  t.caption = QStringLiteral("设备报废");
  testsupport::ScriptedPrompter prompter;
  grid::FlexGridModel scrapped;
  FillAssetGrid(scrapped, {"ObjID", "Code", "UseState", "DelReason"}, {{"1", "ZC1", "完好", "老化"}, {"2", "ZC2", "损坏", "进水"}});
  const auto save = [&](const QString& code, const QString& flag) {
    recordeditor::RecordEditor e(b.session(), t, recordeditor::kModeAdd, 0, 0, editortest::AllRights());
    MapForm f({"Code", "DelFlag"});
    if (!e.Load(f)) return false;
    f.SetText(QStringLiteral("Code"), code);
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
  QCOMPARE(b.count("Select Count(*) From Equip_BFD Where Code='BF3'"), 0);
  QVERIFY(b.exec(QStringLiteral("CREATE TABLE Equip_BF (ID INTEGER NOT NULL PRIMARY KEY, ObjID INTEGER, DelReason "
                                "VARCHAR(100), UseState VARCHAR(50), DelDate TIMESTAMP)")));

  // OK: removed from the register, one forced log row each.
  prompter.answerMessage(platform::Ok);
  QVERIFY(save(QStringLiteral("BF4"), QStringLiteral("1")));
  QCOMPARE(b.count("Select Count(*) From EquipMent"), 1);
  QCOMPARE(b.count("Select Count(*) From EquipMent Where ID=3"), 1);
  QCOMPARE(b.count("Select Count(*) From Sys_Log Where Operation='报废设备'"), 2);
}

TV_TEST_GUILESS_MAIN(TestAssetRegister)
#include "tst_assetregister.moc"
