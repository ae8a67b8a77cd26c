// A holder's permissions on both engines: the function rows of the tree,
// ticks turned into 15-character strings that keep "S", the report list,
// one transaction for the lot, and what the next login reads from it.

#include <QtTest>

#include "admin/PermRights.h"
#include "admin/Users.h"
#include "params/Permissions.h"
#include "params/clsPerm.h"
#include "rooms/helpers/RoomsTestDb.h"
#include "support/TestDatabases.h"
#include "support/TestRegistry.h"

namespace {

// The function rows are loaded and saved for this number, and the report list is stored under role
// kSoft + 100000, here 100027.
constexpr int kSoft = 27;
constexpr int kBookingRole = 176;  // function 1178

// The pointer leads into the list itself, so ticks set through it are the ones SavePermissions
// gets. Loading the list again makes it stale, and a number without a row gives nullptr.
admin::PermRow* RowOf(QList<admin::PermRow>& rows, int msgID) {
  for (admin::PermRow& r : rows)
    if (r.msgID == msgID) return &r;
  return nullptr;
}

// Asks by RoleID, so function 1178 has to be looked up as role 176, while the report list is found
// under kSoft + 100000.
QString Stored(roomstest::Desk& d, int holder, int role) {
  return d.scalar("Select PermString From Sys_Permission Where UserID=? And RoleID=?", {holder, role}).toString();
}

}  // namespace

// stringOfTicks needs no database. The other tests run on each engine and follow the order of the
// window: SaveHolder settles whose rights are edited, LoadPermRows fills the rows, SavePermissions
// writes them.
class TestPermRights : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void stringOfTicks_data();
  void stringOfTicks();
  void savedRightsApplyAtNextLogin_data() { testsupport::AddEngineRows(); }
  void savedRightsApplyAtNextLogin();
  void faultAfterFunctionRowsStoresNothing_data() { testsupport::AddEngineRows(); }
  void faultAfterFunctionRowsStoresNothing();
  void holders_data() { testsupport::AddEngineRows(); }
  void holders();
};

void TestPermRights::stringOfTicks_data() {
  // Ticks count from 1, like the places in the string. "AAAAS" with 1 and 5 ticked gives A in
  // place 1 and keeps the S in place 5, while the unticked A's in 2 to 4 become X. Of 8, 11 and 9
  // only 9 has a column, so 8 and 11 stay X. Short or empty strings are filled up to 15 places.
  QTest::addColumn<QString>("before");
  QTest::addColumn<QList<int>>("ticked");
  QTest::addColumn<QString>("stored");
  QTest::newRow("nothing ticked") << "AAAAAAAAAAAAAAA" << QList<int>{} << "XXXXXXXXXXXXXXX";
  QTest::newRow("locked stays") << "AAAAS" << QList<int>{1, 5} << "AXXXSXXXXXXXXXX";
  QTest::newRow("browse and print") << "AAAS" << QList<int>{1, 7} << "AXXSXXAXXXXXXXX";
  QTest::newRow("positions without a column") << "" << QList<int>{8, 11, 9} << "XXXXXXXXAXXXXXX";
  QTest::newRow("every column") << "XXXXXXXXXXXXXXX" << QList<int>{1, 2, 3, 4, 5, 6, 7, 9, 10} << "AAAAAAAXAAXXXXX";
}

void TestPermRights::stringOfTicks() {
  QFETCH(QString, before);
  QFETCH(QList<int>, ticked);
  QFETCH(QString, stored);
  admin::PermRow r;
  r.permString = before;
  for (int k : ticked) r.ticks[k] = true;
  QCOMPARE(admin::PermStringOf(r), stored);
}

void TestPermRights::savedRightsApplyAtNextLogin() {
  ROOMS_OPEN(d);
  // Gives the function a known string with S in place 4, which must show in the unsaved row and
  // outlast the save.
  QVERIFY(d.exec("Update Sys_Roles Set PermString='AAASAAAXAAXXXXX' Where ID=?", {kBookingRole}));
  const admin::UserAnswer user = admin::AddUser(d.db(), "收银2", "", "", 1);
  QVERIFY(user.ok);
  const admin::PermHolder h = admin::SaveHolder(d.db(), user.id, "收银2", 18, 0);
  QCOMPARE(h.holder, user.id);
  QVERIFY(h.refusal.isEmpty());

  QList<admin::PermRow> rows;
  QVERIFY(admin::LoadPermRows(d.db(), QString(), kSoft, h.holder, rows));
  QVERIFY(rows.size() > 10);
  // The report list has a row in the same table, but it must not turn up among the function rows,
  // nor may a row without a function number.
  for (const admin::PermRow& r : rows) QVERIFY(r.msgID != 0 && r.msgID != kSoft + 100000);
  admin::PermRow* booking = RowOf(rows, 1178);
  QVERIFY(booking);
  // An unsaved row shows the string of its role, yet comes without ticks: places 2 and 3 hold A
  // there and are stored as X below, since only 1, 4 and 7 are ticked here.
  QVERIFY(!booking->saved);
  QCOMPARE(booking->permString, QStringLiteral("AAASAAAXAAXXXXX"));
  booking->ticks[1] = booking->ticks[7] = booking->ticks[4] = true;

  // The second round saves the same rows again, so it must replace the first round's rows. An
  // insert alone would double the count checked below.
  for (int round = 0; round < 2; ++round) {
    QString why;
    QVERIFY2(admin::SavePermissions(d.db(), h.holder, kSoft, rows, {21, 23}, &why), qPrintable(why));
  }
  QCOMPARE(Stored(d, user.id, kBookingRole), QStringLiteral("AXXSXXAXXXXXXXX"));
  QCOMPARE(Stored(d, user.id, kSoft + 100000), QStringLiteral("|21|23|"));
  QCOMPARE(d.scalar("Select IsRpt From Sys_Permission Where UserID=? And RoleID=?", {user.id, kSoft + 100000}).toInt(), 1);
  // Saved twice: one row a function.
  QCOMPARE(d.count("Select Count(*) From Sys_Permission Where UserID=?", {user.id}), rows.size() + 1);
  // The same total with PermID in the condition shows that each row carries the holder in both
  // columns.
  QCOMPARE(d.count("Select Count(*) From Sys_Permission Where UserID=? And PermID=?", {user.id, user.id}),
           rows.size() + 1);

  // What the next login of the user reads.
  params::PermSource src;
  src.db = &d.db();
  src.holder = user.id;
  src.softID = kSoft;
  params::PermDict dict;
  params::LoadHolderRights(src, dict);
  // From "AXXSXXA...": 1 and 7 are A and allowed, 3 is X and denied, and the locked S in 4 denies
  // as well.
  QVERIFY(!params::IsDenied(dict, user.id, 1178, 1));
  QVERIFY(params::IsDenied(dict, user.id, 1178, 3));
  QVERIFY(params::IsDenied(dict, user.id, 1178, 4));
  QVERIFY(!params::IsDenied(dict, user.id, 1178, 7));
  const params::clsPerm* reports = dict.Find(params::clsPerm::KeyOf(user.id, kSoft + 100000));
  QVERIFY(reports);
  QVERIFY(reports->IsValidRpt(21));
  // 2 is part of both 21 and 23, so this fails if the list "|21|23|" is searched without its
  // separators.
  QVERIFY(!reports->IsValidRpt(2));

  // Loaded again for the window: the saved ticks.
  QVERIFY(admin::LoadPermRows(d.db(), QString(), kSoft, h.holder, rows));
  // Has to be looked up again, because the old pointer belonged to the rows before the reload.
  booking = RowOf(rows, 1178);
  QVERIFY(booking->saved);
  QVERIFY(booking->ticks[1] && booking->ticks[7] && !booking->ticks[4] && !booking->ticks[2]);
  QCOMPARE(admin::LoadReportRights(d.db(), kSoft, user.id), (QSet<int>{21, 23}));
}

void TestPermRights::faultAfterFunctionRowsStoresNothing() {
  ROOMS_OPEN(d);
  const admin::UserAnswer user = admin::AddUser(d.db(), "收银2", "", "", 1);
  QList<admin::PermRow> rows;
  QVERIFY(admin::LoadPermRows(d.db(), QString(), kSoft, user.id, rows));
  for (admin::PermRow& r : rows) r.ticks[1] = true;
  // The report row is written last; its column is gone.
  QVERIFY2(d.exec("Alter Table Sys_Permission Drop Column IsRpt"), qPrintable(d.error()));
  QString why;
  QVERIFY(!admin::SavePermissions(d.db(), user.id, kSoft, rows, {21}, &why));
  QVERIFY(!why.isEmpty());
  // The function rows were written before the report row failed, so zero rows means that the
  // transaction took them back.
  QCOMPARE(d.count("Select Count(*) From Sys_Permission Where UserID=?", {user.id}), 0);
}

void TestPermRights::holders() {
  ROOMS_OPEN(d);
  const admin::UserAnswer tmpl = admin::AddUser(d.db(), "模板", "", "", 1);
  const admin::UserAnswer taker = admin::AddUser(d.db(), "收银2", "", "", 1);
  // Both columns are needed: IsTemp makes the one user a template, and UserAuthID ties the other
  // to it. SaveHolder then answers with the template as holder.
  QVERIFY(d.exec("Update Sys_Users Set IsTemp=1 Where ID=?", {tmpl.id}));
  QVERIFY(d.exec("Update Sys_Users Set UserAuthID=? Where ID=?", {tmpl.id, taker.id}));
  // A template's taker is not saved; the message names the template.
  const admin::PermHolder h = admin::SaveHolder(d.db(), taker.id, "收银2", 18, 0);
  QCOMPARE(h.holder, tmpl.id);
  QVERIFY(h.refusal.contains(QStringLiteral("[模板]")));

  // Group 4's rows live under -4 and leave user 4 alone.
  QVERIFY(d.exec("Insert Into Sys_Permission (UserID, RoleID, PermString) Values (4, ?, 'AAAAAAAAAAXXXXX')", {kBookingRole}));
  const int group = params::PermGroupHolder(4);
  QCOMPARE(admin::SaveHolder(d.db(), group, "收银组", 18, 1).holder, group);
  QList<admin::PermRow> rows;
  QVERIFY(admin::LoadPermRows(d.db(), QString(), kSoft, group, rows));
  // User 4 already has a row for this role. If the group were looked up under 4 instead of -4,
  // this row would count as saved.
  QVERIFY(!RowOf(rows, 1178)->saved);
  QVERIFY(admin::SavePermissions(d.db(), group, kSoft, rows, {}, nullptr));
  QCOMPARE(Stored(d, group, kBookingRole), QStringLiteral("XXXXXXXXXXXXXXX"));
  QCOMPARE(Stored(d, 4, kBookingRole), QStringLiteral("AAAAAAAAAAXXXXX"));
  // An empty report list is still stored, as a single separator.
  QCOMPARE(Stored(d, group, kSoft + 100000), QStringLiteral("|"));
}

TV_TEST_GUILESS_MAIN(TestPermRights)
#include "tst_permrights.moc"
