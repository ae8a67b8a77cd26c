// Preparing a new account set on both engines: company rows, the
// administrator's empty password stored as a salted hash, and the goods of
// the default goods file in place of the template's.

#include <QtTest>

#include "core/DataFileGlobals.h"
#include "core/DbGlobals.h"
#include "core/Globals.h"
#include "core/PasswordHash.h"
#include "core/Progress.h"
#include "core/ShippedData.h"
#include "core/ShippedInstall.h"
#include "core/db/DbTool.h"
#include "core/helpers/TestDb.h"
#include "core/mdlLogin.h"
#include "core/mdlSystemInitMtl.h"
#include "support/PgCluster.h"
#include "support/ShippedDb.h"
#include "support/TempProgramFolder.h"
#include "support/TestRegistry.h"

using namespace core;

namespace {
// Registers itself with Progress for as long as it lives and records what is reported. The
// destructor must unregister it, or Progress would keep a pointer to a dead stack object. The -1
// in last tells that no value was ever reported, which 0 could not.
struct CaptionSink final : Progress::Sink {
  QStringList captions;
  int last = -1;
  CaptionSink() { Progress::SetSink(this); }
  ~CaptionSink() override { Progress::SetSink(nullptr); }
  void SetProgressOn(const QString& caption, const QString&) override { captions << caption; }
  void SetProgressValue(int v) override { last = v; }
  void SetProgressOff() override {}
};

// A new account set from the template: a file (engine 0) or a database of the
// test cluster (engine 1), with one goods group and one goods row of its own.
struct NewSet {
  DbTool db;
  QString location, user, dbName;
  // Leaves the set open in db and the engine type in gDBType. The goods it adds under ID 900 are
  // markers: a test sees from T001 whether the template's goods were replaced or kept.
  bool make(int engine, const QString& folder) {
    if (engine == 0) {
      location = folder + QStringLiteral("/tvbathData.sys");
      if (!QFile::copy(folder + QStringLiteral("/Data/tmptv.sys"), location)) return false;
      // A copied file takes over the permissions of its source, so a read-only template would give
      // a read-only account set and the inserts below would fail.
      QFile::setPermissions(location, QFile::ReadOwner | QFile::WriteOwner);
      db.SetFileName(location);
      if (!db.Open()) return false;
      gDBType = 0;
    } else {
      if (!testsupport::OpenShippedDb(db, 1, folder, ShippedData::kTemplate)) return false;
      auto& pg = testsupport::PgCluster::instance();
      location = pg.address();
      user = pg.user();
      dbName = db.DBName();
      gDBType = 1;
      // DBInitMtl is handed the address, user and database name only; the password is left in the
      // global, as the engine type is.
      gDBPwd = pg.password();
    }
    return db.Execute(QStringLiteral("Insert Into Pub_CJGroup (ID, Code, Name) Values (900, 'T', '模板分组')")) &&
           db.Execute(QStringLiteral("Insert Into Pub_CJB (ID, Code, Name) Values (900, 'T001', '模板商品')"));
  }
};
}  // namespace

class TestAccountSetInit : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void init();
  void cleanup();
  void newAccountSet_data();
  void newAccountSet();
  void goodsFileMissingKeepsTheTemplateGoods_data() { newAccountSet_data(); }
  void everyRowOfAFreshSetTriedAtLogin_data() { newAccountSet_data(); }
  void everyRowOfAFreshSetTriedAtLogin();
  void goodsFileMissingKeepsTheTemplateGoods();

 private:
  std::unique_ptr<testsupport::TempProgramFolder> tmp_;
};

// Each test row gets a newly installed program folder, so the template copy in make() never meets
// an older tvbathData.sys, which QFile::copy would refuse to overwrite. The goods file name is set
// again because one test changes it.
void TestAccountSetInit::init() {
  tmp_ = std::make_unique<testsupport::TempProgramFolder>();
  QVERIFY(ShippedInstall::InstallIfFresh(tmp_->path(), QStringLiteral(TV_BINARY_DIR "/bin")).ok);
  gRunInfo = 0;
  gDftDBMtlFile = QStringLiteral("tvDftMtl.sys");
}

void TestAccountSetInit::cleanup() {
  gDBType = 0;
  gDBPwd.clear();
  tmp_.reset();
}

void TestAccountSetInit::newAccountSet_data() {
  QTest::addColumn<int>("engine");
  QTest::newRow("sqlite") << 0;
  QTest::newRow("pg") << 1;
}

void TestAccountSetInit::newAccountSet() {
  QFETCH(int, engine);
  if (engine == 1) TV_REQUIRE_PG();
  NewSet set;
  QVERIFY2(set.make(engine, tmp_->path()), qPrintable(set.db.LastError()));
  // The sink has to exist before DBInitMtl runs, otherwise the captions checked at the end would
  // be missed.
  CaptionSink sink;
  mdlSystem::DBInitMtl(set.location, set.user, set.dbName);

  QCOMPARE(testdb::Rows(set.db, QStringLiteral("Select Code, Cont From Sys_Info Where Code In "
                                               "('CorpName','Mobile','LinkMan','CorpBankNumber') Order By Code")),
           QStringLiteral("CorpBankNumber|8888888;CorpName|Tivasko软件;LinkMan|;Mobile|"));
  // In SQL, Cont='' does not match a null, so a count of 2 proves that both rows hold empty text
  // and not null.
  QCOMPARE(set.db.Scalar(QStringLiteral("Select Count(*) From Sys_Info Where Code In ('Mobile','LinkMan') And Cont=''")).toInt(), 2);
  const QString adminPwd = set.db.Scalar(QStringLiteral("Select Pwd From Sys_Users Where Name='Admin'")).toString();
  QVERIFY2(PasswordHash::IsHash(adminPwd), qPrintable(adminPwd));
  // An empty password is still stored as a hash that the empty text verifies against; the column
  // itself is not empty.
  QVERIFY(PasswordHash::Verify(QString(), adminPwd));
  // The group row's empty password is a hash like any other.
  QVERIFY(PasswordHash::IsHash(set.db.Scalar(QStringLiteral("Select Pwd From Sys_Users Where ID=1")).toString()));

  // The 7 groups and 37 goods are the full content after the import. The template's own rows must
  // be gone, as the zero count for T001 confirms.
  QCOMPARE(set.db.Scalar(QStringLiteral("Select Count(*) From Pub_CJGroup")).toInt(), 7);
  QCOMPARE(set.db.Scalar(QStringLiteral("Select Count(*) From Pub_CJB")).toInt(), 37);
  QCOMPARE(set.db.Scalar(QStringLiteral("Select Count(*) From Pub_CJB Where Code='T001'")).toInt(), 0);
  QCOMPARE(set.db.Scalar(QStringLiteral("Select Name From Pub_CJB Where Code='0101'")).toString(),
           QStringLiteral("洗浴门票(成人)"));
  QCOMPARE(sink.captions, (QStringList{QStringLiteral("开始导入分组信息"), QStringLiteral("开始复制数据"),
                                       QStringLiteral("开始导入商品资料信息"), QStringLiteral("开始复制数据")}));
  QCOMPARE(sink.last, 100);
}

void TestAccountSetInit::everyRowOfAFreshSetTriedAtLogin() {
  // The group row "系统管理员" used to log in with an empty password and
  // most rights, even after Admin had a password.
  QFETCH(int, engine);
  if (engine == 1) TV_REQUIRE_PG();
  NewSet set;
  QVERIFY2(set.make(engine, tmp_->path()), qPrintable(set.db.LastError()));
  mdlSystem::DBInitMtl(set.location, set.user, set.dbName);
  QVERIFY(set.db.Execute(QStringLiteral("Update Sys_Users Set Pwd=? Where Name='Admin'"), {PasswordHash::Make("pw")}));
  // This group is inserted without a Pwd, so the loop below also tries a group row whose password
  // was never set, next to the one that DBInitMtl has given a hash.
  QVERIFY(set.db.Execute(QStringLiteral("Insert Into Sys_Users (ID, Code, Name, ParentID, IsGroup) Values (20, '20', '收银组', 1, 1)")));
  QVERIFY(set.db.Execute(QStringLiteral("Insert Into Sys_Users (ID, Code, Name, ParentID, Pwd) Values (21, '21', 'cashier', 20, ?)"),
                         {PasswordHash::Make(QString())}));
  const QMap<QString, QString> passwordOf{{"Admin", "pw"}, {"cashier", ""}};
  const RecordsetPtr rows = set.db.OpenRecordset(QStringLiteral("Select * From Sys_Users Order By ID"));
  QVERIFY(rows);
  QStringList admitted;
  // Each row is tried with an empty password, the right one for Admin and a wrong one. Only
  // "Admin/pw" and "cashier/" may be admitted; every other attempt, group rows included, must end
  // as WrongPassword and not as some other outcome that would tell the cases apart.
  for (; !rows->Eof(); rows->MoveNext()) {
    const QString name = rows->Text(QStringLiteral("Name"));
    for (const QString& typed : {QString(), QStringLiteral("pw"), QStringLiteral("guess")}) {
      const auto r = mdlLogin::CheckLogin(set.db, name, typed);
      if (r.outcome == mdlLogin::CheckResult::Ok) admitted << name + '/' + typed;
      else QCOMPARE(r.outcome, mdlLogin::CheckResult::WrongPassword);
    }
  }
  QStringList expected;
  for (auto it = passwordOf.begin(); it != passwordOf.end(); ++it) expected << it.key() + '/' + it.value();
  // The admitted list follows the IDs and the expected one the map's keys, so both are sorted
  // before they are compared.
  admitted.sort();
  expected.sort();
  QCOMPARE(admitted, expected);
  // The login list offers users only.
  QCOMPARE(mdlLogin::UserNames(set.db, false), (QStringList{"Admin", "cashier"}));
  QCOMPARE(mdlLogin::UserNames(set.db, true), (QStringList{"Admin", "cashier"}));
}

void TestAccountSetInit::goodsFileMissingKeepsTheTemplateGoods() {
  QFETCH(int, engine);
  if (engine == 1) TV_REQUIRE_PG();
  NewSet set;
  QVERIFY2(set.make(engine, tmp_->path()), qPrintable(set.db.LastError()));
  // A goods file that cannot be found skips only the goods import: T001 stays as the single goods
  // row, the company name is still written, and nothing goes into the error log.
  gDftDBMtlFile = QStringLiteral("kein.sys");
  mdlSystem::DBInitMtl(set.location, set.user, set.dbName);
  QCOMPARE(testdb::Rows(set.db, QStringLiteral("Select Code From Pub_CJB")), QStringLiteral("T001"));
  QCOMPARE(set.db.Scalar(QStringLiteral("Select Cont From Sys_Info Where Code='CorpName'")).toString(),
           QStringLiteral("Tivasko软件"));
  QVERIFY(tmp_->readFile(QStringLiteral("Log/ErrorOper.log")).isEmpty());
}

TV_TEST_GUILESS_MAIN(TestAccountSetInit)
#include "tst_accountsetinit.moc"
