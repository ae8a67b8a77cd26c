// The system options without their window: how each box is stored, the
// charging boxes refused before anything is written, one transaction for
// the parameters, and the reload that the front desk then runs on.

#include <QtTest>

#include "admin/SysOptions.h"
#include "admin/helpers/AdminSettings.h"
#include "core/Globals.h"
#include "core/mdlReg.h"
#include "core/mdlString.h"
#include "params/AccountSession.h"
#include "params/ParamGlobals.h"
#include "params/ParmSet.h"
#include "params/mdlSysSetting.h"
#include "rooms/helpers/RoomsTestDb.h"
#include "rooms/mdlHotelUpkeep.h"
#include "support/TestDatabases.h"
#include "support/TestRegistry.h"

using roomstest::At;

namespace {

// The desk's account set with its parameters loaded as the program loads them.
void LoadSessionParams(roomstest::Desk& d) {
  // The order matters: the load fills the current parts, and only then are they handed to the
  // session. LoadSysOptions and the charging values read from the session, so each database test
  // calls this first.
  params::mdlSystem::LoadPubParmSet(d.db());
  d.session().SetParams(params::CurrentParts().params);
}

// Reads the table and not the loaded parameters, so a test can tell a stored value from one that
// only changed in memory.
QString StoredParm(roomstest::Desk& d, const QString& code) {
  return d.scalar(QStringLiteral("Select Value From Pub_ParmSet Where Code=?"), {code}).toString();
}

}  // namespace

// The first two tests work on a SysOptions alone, through ParmWrites and CheckSysOptions. The
// others take the way of the window: load the session, get the options with LoadSysOptions, change
// some, hand them to ApplySysOptions, then compare table, memory and workstation settings.
class TestSysOptions : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void storedValue_data();
  void storedValue();
  void chargingBoxRefused_data();
  void chargingBoxRefused();
  void applyStoresAndReloads_data() { testsupport::AddEngineRows(); }
  void applyStoresAndReloads();
  void mistypedChargingTimeWritesNothing_data() { testsupport::AddEngineRows(); }
  void mistypedChargingTimeWritesNothing();
  void failedWriteLeavesOptionsAsTheyWere_data() { testsupport::AddEngineRows(); }
  void failedWriteLeavesOptionsAsTheyWere();
  void cleaningTimeReachesTheUpkeep_data() { testsupport::AddEngineRows(); }
  void cleaningTimeReachesTheUpkeep();
  // Qt Test calls init before and cleanup after each data row, so every row starts with new stores
  // and sees no setting written by the row before.
  void init() { stores_ = std::make_unique<admintest::WorkstationStores>(); }
  void cleanup() { stores_.reset(); }

 private:
  std::unique_ptr<admintest::WorkstationStores> stores_;
};

void TestSysOptions::storedValue_data() {
  QTest::addColumn<QString>("code");
  QTest::addColumn<QString>("typed");
  QTest::addColumn<QString>("stored");  // "<none>": not written
  // The kind of field decides the rule. A number keeps its leading digits, so "3位" gives 3 and an
  // empty box 0, while Cess keeps "abc". A box counts as ticked only for "1", so "2" gives 0. -1
  // means no choice for an option and is not written, but for the list ImgPath it is stored.
  QTest::newRow("empty number is 0") << "ZDDays" << "" << "0";
  QTest::newRow("number from the start") << "MoneyLen" << "3位" << "3";
  QTest::newRow("tax rate as typed") << "Cess" << "abc" << "abc";
  QTest::newRow("barcode as typed") << "StrBarCodeMode" << "XYZ" << "XYZ";
  QTest::newRow("box ticked") << "chkJF0" << "1" << "1";
  QTest::newRow("box other") << "NeedAudit" << "2" << "0";
  QTest::newRow("clock padded") << "txtJF0" << "6:00" << "06:00";
  QTest::newRow("minutes") << "txtJF8" << " 15 " << "15";
  QTest::newRow("no option chosen") << "GoodsPriceCalcType" << "-1" << "<none>";
  QTest::newRow("option") << "GoodsPriceCalcType" << "2" << "2";
  QTest::newRow("list without choice") << "ImgPath" << "-1" << "-1";
}

void TestSysOptions::storedValue() {
  QFETCH(QString, code);
  QFETCH(QString, typed);
  QFETCH(QString, stored);
  admin::SysOptions o;
  // Each known field gets a value first, so that the check for codes written twice covers the
  // whole list and not just the code of this row.
  for (const admin::ParmField& f : admin::ParmFields()) o.parms.insert(f.code, QStringLiteral("0"));
  o.parms.insert(code, typed);
  const QList<admin::ParmWrite> writes = admin::ParmWrites(o);
  const auto it = std::find_if(writes.begin(), writes.end(), [&](const admin::ParmWrite& w) { return w.code == code; });
  if (stored == QLatin1String("<none>")) {
    QVERIFY(it == writes.end());
  } else {
    QVERIFY(it != writes.end());
    QCOMPARE(it->value, stored);
  }
  // Every code is written once at most, and never in a spelling the loader does not read.
  QSet<QString> codes;
  for (const admin::ParmWrite& w : writes) {
    QVERIFY2(!codes.contains(w.code), qPrintable(w.code));
    codes.insert(w.code);
  }
  // The set compares upper and lower case, so this spelling is different from MoneyLen, the code
  // used elsewhere.
  QVERIFY(!codes.contains(QStringLiteral("Moneylen")));
}

void TestSysOptions::chargingBoxRefused_data() {
  QTest::addColumn<QString>("code");
  QTest::addColumn<QString>("typed");
  QTest::addColumn<bool>("refused");
  // These boxes are stricter than the plain numbers above: "6小时" is refused although it starts
  // with a digit, where "3位" is cut to 3. "25:00" has the form of a clock but no such hour. Hours
  // may have a fraction, so "1.5" passes.
  QTest::newRow("clock in words") << "txtJF0" << "7点" << true;
  QTest::newRow("hour past 23") << "txtJF6" << "25:00" << true;
  QTest::newRow("empty clock") << "txtJF2" << "" << true;
  QTest::newRow("minutes in words") << "txtJF8" << "十五" << true;
  QTest::newRow("negative grace") << "txtJF3" << "-5" << true;
  QTest::newRow("hours with a unit") << "txtJF5" << "6小时" << true;
  QTest::newRow("clock") << "txtJF1" << "12:30" << false;
  QTest::newRow("fraction of hours") << "txtJF4" << "1.5" << false;
}

void TestSysOptions::chargingBoxRefused() {
  QFETCH(QString, code);
  QFETCH(QString, typed);
  QFETCH(bool, refused);
  admin::SysOptions o;
  // Nine valid values for txtJF0 to txtJF8. The row then replaces one of them, so a refusal can
  // come from that box only.
  const QStringList good{"06:00", "12:00", "18:00", "30", "1", "6", "00:00", "5", "0"};
  for (int i = 0; i < 9; ++i) o.parms.insert(QStringLiteral("txtJF%1").arg(i), good[i]);
  o.parms.insert(code, typed);
  const admin::Refusal r = admin::CheckSysOptions(o);
  QCOMPARE(!r.ok(), refused);
  if (refused) {
    // The refusal carries the code of the box at fault, and its message must name the box by its
    // caption.
    QCOMPARE(r.control, code);
    QVERIFY(r.message.contains(admin::FindParmField(code)->caption));
  }
}

void TestSysOptions::applyStoresAndReloads() {
  ROOMS_OPEN(d);
  // A parameter without a row gets one.
  QVERIFY(d.exec("Delete From Pub_ParmSet Where Code='PrintExec'"));
  QVERIFY(d.insert("Pub_CJGroup", {{"ID", 5}, {"ParentID", 0}, {"Code", "05"}, {"Name", "酒水"}, {"OrderNo", 1}}));
  LoadSessionParams(d);
  // Counted after PrintExec was deleted, so the one row more expected below is exactly that
  // parameter coming back.
  const int rowsBefore = d.count("Select Count(*) From Pub_ParmSet");

  admin::SysOptions o = admin::LoadSysOptions(d.session());
  QCOMPARE(o.parms.value("txtJF0"), QStringLiteral("06:00"));
  o.parms.insert("MoneyLen", "3");
  o.parms.insert("PrintExec", "1");
  o.parms.insert("FtpPwd", "ftp秘密");
  o.parms.insert("SoftVerPwd", "ver-secret");
  o.parms.insert("txtJF8", "15");
  // AutoLog goes through settings and not parms: it is kept with the workstation, not in
  // Pub_ParmSet.
  o.settings.insert("AutoLog", "0");
  o.dbType = 1;
  // The blanks around the address and the database name are there to be trimmed, which the
  // DBSource and DBProj checks confirm.
  o.server = {" 10.0.0.5 ", "tv", "服务器密码", " tvbath_mgr "};
  o.printPage = true;
  o.groupPrinters = admin::LoadGroupPrinters(d.db(), "默认打印机");
  QCOMPARE(o.groupPrinters.size(), d.count("Select Count(*) From Pub_CJGroup"));
  for (admin::GroupPrinter& g : o.groupPrinters)
    if (g.id == 5) {
      // Group 5 was inserted without a printer, so it shows the default passed to
      // LoadGroupPrinters.
      QCOMPARE(g.printer, QStringLiteral("默认打印机"));
      g.printer = "厨房1";
    }
  const admin::Refusal r = admin::ApplySysOptions(d.session(), o);
  QVERIFY2(r.ok(), qPrintable(r.message));

  // Compared in lower case to catch a second row under another spelling, which a search for the
  // exact code would miss.
  QCOMPARE(d.count("Select Count(*) From Pub_ParmSet Where Lower(Code)='moneylen'"), 1);
  QCOMPARE(StoredParm(d, "MoneyLen"), QStringLiteral("3"));
  QCOMPARE(StoredParm(d, "PrintExec"), QStringLiteral("1"));
  QCOMPARE(d.count("Select Count(*) From Pub_ParmSet"), rowsBefore + 1);
  for (const auto& [code, plain] : {std::pair{"FtpPwd", "ftp秘密"}, std::pair{"SoftVerPwd", "ver-secret"}}) {
    const QString stored = StoredParm(d, code);
    // Two checks are needed: the stored text differs from what was typed, and decoding it gives
    // the typed text back, Chinese characters included.
    QVERIFY(stored != plain);
    QCOMPARE(core::mdlString::DecodePassword(stored), QString::fromUtf8(plain));
  }
  QCOMPARE(d.scalar("Select DftPrint From Pub_CJGroup Where ID=5").toString(), QStringLiteral("厨房1"));
  // The connection for the next start: trimmed, the password scrambled.
  QCOMPARE(core::gSysIni.ReadString("DBSet", "DBType"), QStringLiteral("1"));
  QCOMPARE(core::gSysIni.ReadString("DBSet", "DBSource"), QStringLiteral("10.0.0.5"));
  QCOMPARE(core::gSysIni.ReadString("DBSet", "DBProj"), QStringLiteral("tvbath_mgr"));
  const QString dbPwd = core::gSysIni.ReadString("DBSet", "DBPwd");
  QVERIFY(dbPwd != QStringLiteral("服务器密码"));
  QCOMPARE(core::mdlString::DecodePassword(dbPwd), QStringLiteral("服务器密码"));
  // Memory follows: the globals, the session, and the window's next opening.
  QCOMPARE(params::gMoneyLen, 3);
  QCOMPARE(d.session().params().MoneyLen, 3);
  QCOMPARE(d.session().charging().txtJF[8], QStringLiteral("15"));
  QCOMPARE(params::gAutoLog, 0);
  const admin::SysOptions again = admin::LoadSysOptions(d.session());
  // The options hold the password decoded. Applying them again therefore scrambles plain text and
  // not the stored form.
  QCOMPARE(again.parms.value("FtpPwd"), QStringLiteral("ftp秘密"));
  QCOMPARE(again.parms.value("MoneyLen"), QStringLiteral("3"));

  // Applied twice: still one row a code.
  QVERIFY(admin::ApplySysOptions(d.session(), again).ok());
  QCOMPARE(d.count("Select Count(*) From Pub_ParmSet"), rowsBefore + 1);
}

void TestSysOptions::mistypedChargingTimeWritesNothing() {
  ROOMS_OPEN(d);
  LoadSessionParams(d);
  // Starts from a known 1, so that a 0 written in spite of the refusal would show.
  core::mdlReg::WriteAppSetting("AutoLog", "1");
  admin::SysOptions o = admin::LoadSysOptions(d.session());
  // A valid change beside the mistyped one: it must not be stored either, so MoneyLen stays 2 in
  // the table.
  o.parms.insert("MoneyLen", "4");
  o.parms.insert("txtJF0", "7点");
  o.settings.insert("AutoLog", "0");
  const admin::Refusal r = admin::ApplySysOptions(d.session(), o);
  QCOMPARE(r.control, QStringLiteral("txtJF0"));
  QCOMPARE(StoredParm(d, "txtJF0"), QStringLiteral("06:00"));
  QCOMPARE(StoredParm(d, "MoneyLen"), QStringLiteral("2"));
  QCOMPARE(core::mdlReg::ReadAppSetting("AutoLog", "").toString(), QStringLiteral("1"));
  QCOMPARE(d.session().charging().txtJF[0], QStringLiteral("06:00"));
}

void TestSysOptions::failedWriteLeavesOptionsAsTheyWere() {
  ROOMS_OPEN(d);
  LoadSessionParams(d);
  core::mdlReg::WriteAppSetting("AutoLog", "1");
  admin::SysOptions o = admin::LoadSysOptions(d.session());
  o.parms.insert("MoneyLen", "4");
  o.settings.insert("AutoLog", "0");
  // The printers are written after every parameter; their table is gone.
  o.printPage = true;
  // One printer row is enough to make ApplySysOptions reach the missing table after MoneyLen has
  // been written.
  o.groupPrinters = {{1, "01", "x", "p"}};
  QVERIFY2(d.exec(engine == 1 ? "Drop Table Pub_CJGroup Cascade" : "Drop Table Pub_CJGroup"), qPrintable(d.error()));
  const admin::Refusal r = admin::ApplySysOptions(d.session(), o);
  QVERIFY(!r.ok());
  QCOMPARE(StoredParm(d, "MoneyLen"), QStringLiteral("2"));
  // Memory must agree with the table after the rollback: the global and the session both keep 2,
  // and the workstation's AutoLog keeps 1.
  QCOMPARE(params::gMoneyLen, 2);
  QCOMPARE(d.session().params().MoneyLen, 2);
  QCOMPARE(core::mdlReg::ReadAppSetting("AutoLog", "").toString(), QStringLiteral("1"));
}

void TestSysOptions::cleaningTimeReachesTheUpkeep() {
  ROOMS_OPEN(d);
  LoadSessionParams(d);
  admin::SysOptions o = admin::LoadSysOptions(d.session());
  o.parms.insert("txtJF8", "15");
  QVERIFY(admin::ApplySysOptions(d.session(), o).ok());
  const QDateTime now = At(12, 14);
  // The clock has to stand at the moment from which the leaving times are counted, 14:00. With 15
  // minutes of cleaning, R16 left at 13:44 and is due, while R10 left at 13:50 and is not.
  d.clock().set(now);
  int id = 0;
  for (const auto& [code, minutesAgo] : {std::pair{"R16", 16}, std::pair{"R10", 10}}) {
    ++id;
    // Both rooms start in state 3 with no bill of their own. The leaving time is found in the
    // Hotel_BKKD row with the same room code.
    QVERIFY(d.insert("Hotel", {{"ID", id}, {"Code", code}, {"State", 3}, {"BillCode", ""}}));
    QVERIFY(d.insert("Hotel_BKKD", {{"ID", id}, {"BillCode", QStringLiteral("B%1").arg(id)}, {"Code", code},
                                    {"RZState", "已经离店"}, {"EndDate", now.addSecs(-60 * minutesAgo)}}));
  }
  // Starts as false, so the true checked below can only come from the upkeep.
  bool changed = false;
  rooms::mdlHotel::UpdateHotelQDState(d.session(), "Hotel", changed);
  QVERIFY(changed);
  // 16 minutes are past the 15 just applied, so the room goes to state 0. The one with 10 minutes
  // keeps state 3.
  QCOMPARE(d.scalar("Select State From Hotel Where Code='R16'").toInt(), 0);
  QCOMPARE(d.scalar("Select State From Hotel Where Code='R10'").toInt(), 3);
}

TV_TEST_GUILESS_MAIN(TestSysOptions)
#include "tst_sysoptions.moc"
