// The grid-layout cache filled from the system database, and copying one
// layout between the system database and a layout file.

#include <QtTest>

#include "core/ShippedData.h"
#include "core/db/DbTool.h"
#include "core/db/Recordset.h"
#include "core/mdlSystemSysDb.h"
#include "grid/clsGridDisp.h"
#include "grid/mdlGridExCache.h"
#include "grid/mdlGridExImpExp.h"
#include "params/mdlSoftParm.h"
#include "support/TempProgramFolder.h"

using namespace core;
using grid::gGridDispDict;
using grid::mdlGridEx::GridDispImpExpSingle;

namespace {
QString rows(DbTool& db, const QString& sql) {
  RecordsetPtr rs = db.OpenRecordset(sql);
  if (!rs) return QStringLiteral("<%1>").arg(db.LastError());
  QStringList out;
  for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext()) {
    QStringList f;
    for (int i = 0; i < rs->FieldCount(); ++i) f << rs->Text(rs->FieldName(i));
    out << f.join('|');
  }
  return out.join(';');
}
}  // namespace

class TestGridLayouts : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void init();
  void cleanup();
  void cacheHoldsTheEditionsLayouts_data();
  void cacheHoldsTheEditionsLayouts();
  void importCopiesTheHeadAndReplacesTheDetails();
  void headRowIsFoundByItsSelectionNotItsId();
  void recordTypesAreSelectedById();
  void fieldsOneSideLacksAreSkipped();
  void exportGoesTheOtherWay();
  void failedImportChangesNothing();

 private:
  std::unique_ptr<testsupport::TempProgramFolder> tmp_;
  DbTool file_;
};

void TestGridLayouts::init() {
  tmp_.reset();
  tmp_ = std::make_unique<testsupport::TempProgramFolder>();
  ShippedData::SetSourceRoot(QStringLiteral(TV_SOURCE_DIR "/data"));
  const QString sys = tmp_->path() + QStringLiteral("/tvcfg.sys");
  const QString style = tmp_->path() + QStringLiteral("/style.grd");
  QVERIFY(ShippedData::CreateSqliteFile(sys, ShippedData::kSystem));
  QVERIFY(ShippedData::CreateSqliteFile(style, ShippedData::kSystem));
  gDbSys = std::make_unique<DbTool>();
  gDbSys->SetFileName(sys);
  QVERIFY(gDbSys->Open());
  file_.Close();
  file_.SetFileName(style);
  QVERIFY(file_.Open());
  // The cases below bring their own bill kinds.
  QVERIFY(gDbSys->Execute(QStringLiteral("Delete From OrderList")));
  QVERIFY(file_.Execute(QStringLiteral("Delete From OrderList")));
}

void TestGridLayouts::cleanup() {
  file_.Close();
  mdlSystem::CloseSystemDatabases();
  tmp_.reset();
}

void TestGridLayouts::cacheHoldsTheEditionsLayouts_data() {
  QTest::addColumn<QString>("softIds");
  QTest::addColumn<QStringList>("keys");
  QTest::newRow("edition list") << "0,27" << QStringList{"K100", "K200"};
  QTest::newRow("empty list: all") << "" << QStringList{"K100", "K200", "K300"};
  QTest::newRow("list with a stray entry") << "27, x" << QStringList{"K200"};
}

void TestGridLayouts::cacheHoldsTheEditionsLayouts() {
  QFETCH(QString, softIds);
  QFETCH(QStringList, keys);
  QVERIFY(gDbSys->Execute(QStringLiteral("Insert Into GridList (ID, GridType, SoftID, ChineseName) Values (1, 200, 27, '房间')")));
  QVERIFY(gDbSys->Execute(QStringLiteral("Insert Into GridList (ID, GridType, SoftID) Values (2, 300, 5)")));
  QVERIFY(gDbSys->Execute(QStringLiteral("Insert Into GridDisp (GridType, OrderNo, [Key], Caption) Values (200, 2, 'Name', '名称')")));
  QVERIFY(gDbSys->Execute(QStringLiteral("Insert Into GridDisp (GridType, OrderNo, [Key], Caption) Values (200, 1, 'Code', '编码')")));
  params::gStrGridListIndex = softIds;
  grid::mdlGridEx::InitGridDispFromDB();
  QStringList got = gGridDispDict.keys();
  got.sort();
  QCOMPARE(got, keys);
  if (const auto it = gGridDispDict.find(QStringLiteral("K200")); it != gGridDispDict.end()) {
    QCOMPARE((*it)->ChineseName, QStringLiteral("房间"));
    QCOMPARE((*it)->Cols.size(), 2);
    QCOMPARE((*it)->Cols[0].Key, QStringLiteral("Code"));
    QCOMPARE((*it)->Cols[1].Caption, QStringLiteral("名称"));
  }
  if (const auto it = gGridDispDict.find(QStringLiteral("K100")); it != gGridDispDict.end()) {
    QCOMPARE((*it)->TblName, QStringLiteral("wzdFile"));
    QCOMPARE((*it)->Cols.size(), 5);
    QCOMPARE((*it)->Cols.first().Width, 2200);
  }
}

void TestGridLayouts::importCopiesTheHeadAndReplacesTheDetails() {
  QVERIFY(file_.Execute(QStringLiteral("Update GridList Set ChineseName='新帐套' Where GridType=100")));
  QVERIFY(file_.Execute(QStringLiteral("Delete From GridDisp Where OrderNo>2")));
  QVERIFY(file_.Execute(QStringLiteral("Update GridDisp Set Caption='名称' Where ID=1")));
  QVERIFY(file_.Execute(QStringLiteral("Insert Into GridList (ID, GridType, SoftID, ChineseName) Values (9, 500, 27, '新表')")));
  QVERIFY(file_.Execute(QStringLiteral("Insert Into GridDisp (GridType, OrderNo, [Key], Caption) Values (500, 1, 'A', 'a')")));
  // A local layout of another grid type is left alone.
  QVERIFY(gDbSys->Execute(QStringLiteral("Insert Into GridDisp (ID, GridType, OrderNo, [Key]) Values (40, 200, 1, 'X')")));

  QVERIFY(GridDispImpExpSingle(1, 100, QStringLiteral("GridList"), QStringLiteral("GridDisp"), QStringLiteral("GridType"), file_));
  QVERIFY(GridDispImpExpSingle(1, 500, QStringLiteral("GridList"), QStringLiteral("GridDisp"), QStringLiteral("GridType"), file_));
  QCOMPARE(rows(*gDbSys, QStringLiteral("Select GridType, ChineseName From GridList Order By GridType")),
           QStringLiteral("100|新帐套;500|新表"));
  // New ids, after every id in use.
  QCOMPARE(rows(*gDbSys, QStringLiteral("Select ID, GridType, [Key], Caption From GridDisp Order By ID")),
           QStringLiteral("40|200|X|;41|100|ChineseName|名称;42|100|DBName|帐套编码;43|500|A|a"));
}

void TestGridLayouts::headRowIsFoundByItsSelectionNotItsId() {
  // Grid list ids travel with layout files and are not unique.
  QVERIFY(gDbSys->Execute(QStringLiteral("Insert Into GridList (ID, GridType, ChineseName) Values (100, 600, '别的')")));
  QVERIFY(file_.Execute(QStringLiteral("Update GridList Set ChineseName='改' Where GridType=100")));
  QVERIFY(GridDispImpExpSingle(1, 100, QStringLiteral("GridList"), QStringLiteral("GridDisp"), QStringLiteral("GridType"), file_));
  QCOMPARE(rows(*gDbSys, QStringLiteral("Select GridType, ChineseName From GridList Order By GridType")),
           QStringLiteral("100|改;600|别的"));
}

void TestGridLayouts::recordTypesAreSelectedById() {
  QVERIFY(file_.Execute(QStringLiteral("Insert Into OrderList (ID, OrderType, Name) Values (2101, 2101, '开单')")));
  QVERIFY(file_.Execute(QStringLiteral("Insert Into OrderField (ID, ObjID, Title) Values (1, 2101, '单号')")));
  QVERIFY(file_.Execute(QStringLiteral("Insert Into OrderField (ID, ObjID, Title) Values (2, 2101, '日期')")));
  QVERIFY(file_.Execute(QStringLiteral("Insert Into OrderField (ID, ObjID, Title) Values (3, 2102, '别的')")));
  QVERIFY(gDbSys->Execute(QStringLiteral("Insert Into OrderField (ID, ObjID, Title) Values (6, 2101, '旧')")));
  QVERIFY(gDbSys->Execute(QStringLiteral("Insert Into OrderField (ID, ObjID, Title) Values (7, 2200, '本地')")));
  QVERIFY(GridDispImpExpSingle(1, 2101, QStringLiteral("OrderList"), QStringLiteral("OrderField"), QStringLiteral("ObjID"), file_));
  QCOMPARE(rows(*gDbSys, QStringLiteral("Select ID, Name From OrderList")), QStringLiteral("2101|开单"));
  QCOMPARE(rows(*gDbSys, QStringLiteral("Select ID, ObjID, Title From OrderField Order By ID")),
           QStringLiteral("7|2200|本地;8|2101|单号;9|2101|日期"));
}

void TestGridLayouts::fieldsOneSideLacksAreSkipped() {
  // An older layout file without the sort column; the system database keeps its default.
  QVERIFY(file_.Execute(QStringLiteral("Alter Table GridDisp Drop Column SortMode")));
  QVERIFY(file_.Execute(QStringLiteral("Alter Table GridList Add Extra Varchar(20)")));
  QVERIFY(GridDispImpExpSingle(1, 100, QStringLiteral("GridList"), QStringLiteral("GridDisp"), QStringLiteral("GridType"), file_));
  QCOMPARE(gDbSys->Scalar(QStringLiteral("Select Count(*) From GridDisp Where GridType=100 And SortMode Is Null")).toInt(), 5);
}

void TestGridLayouts::exportGoesTheOtherWay() {
  QVERIFY(file_.Execute(QStringLiteral("Delete From GridList")));
  QVERIFY(file_.Execute(QStringLiteral("Delete From GridDisp")));
  QVERIFY(GridDispImpExpSingle(-1, 100, QStringLiteral("GridList"), QStringLiteral("GridDisp"), QStringLiteral("GridType"), file_));
  QCOMPARE(rows(file_, QStringLiteral("Select ID, GridType, TblName From GridList")), QStringLiteral("100|100|wzdFile"));
  QCOMPARE(file_.Scalar(QStringLiteral("Select Count(*) From GridDisp Where GridType=100")).toInt(), 5);
}

void TestGridLayouts::failedImportChangesNothing() {
  QVERIFY(file_.Execute(QStringLiteral("Insert Into OrderList (ID, Name) Values (2101, '开单')")));
  QVERIFY(gDbSys->Execute(QStringLiteral("Drop Table OrderField")));
  QVERIFY(!GridDispImpExpSingle(1, 2101, QStringLiteral("OrderList"), QStringLiteral("OrderField"), QStringLiteral("ObjID"), file_));
  QCOMPARE(gDbSys->Scalar(QStringLiteral("Select Count(*) From OrderList")).toInt(), 0);
  QVERIFY(QString::fromUtf8(tmp_->readFile(QStringLiteral("Log/ErrorOper.log")))
              .contains(QStringLiteral("mdlGridExGridDispImpExpSingle(OrderList:2101)")));
}

QTEST_GUILESS_MAIN(TestGridLayouts)
#include "tst_gridlayouts.moc"
