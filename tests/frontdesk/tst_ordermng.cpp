// The bill manager's rules: which list each front-desk command opens, the
// shipped list rows and the mode, toolbar, menu and double click they give,
// the bound write of an edited line cell (refused without the opening
// command's edit right), the settlement view and the record a list row
// opens in the bill window.

#include <QtTest>

#include "frontdesk/OrderMng.h"
#include "frontdesk/helpers/SysDb.h"
#include "params/ParamGlobals.h"
#include "params/Permissions.h"
#include "rooms/helpers/RoomsTestDb.h"
#include "rooms/mdlHotelOps.h"
#include "support/ScriptedPrompter.h"
#include "support/TestDatabases.h"
#include "support/TestRegistry.h"

using frontdesk::ManagerMode;

namespace {

// Settlement S1 of tiles A1 (bill K1) and A2 (bill K2), 200 in all (their
// lines), 100 paid in cash: 100 left on account.
bool addOnAccountSettlement(roomstest::Desk& d) {
  // The && chain runs in order and stops at the first step that fails, so the caller's single
  // QVERIFY covers the whole setup. The bills must be opened before the two updates: these have no
  // Where and change the rows present at that moment, which is how K1 and K2 both come under
  // settlement S1.
  return d.openBill("K1", "A1", roomstest::At(12, 8)) && d.openBill("K2", "A2", roomstest::At(12, 8)) &&
         d.exec("Update Hotel_BKKD Set RelBillCode='S1', RZState='已经离店'") &&
         d.exec("Update Hotel Set State=0, BillCode=''") &&  // the guests left
         d.insert("Hotel_SFB", {{"ID", 1}, {"BillCode", "S1"}, {"Code", "A1"}, {"TotalSumHK", 200}, {"TotalPrice", 200},
                                {"SSMoney", 100}, {"JSState", "挂账"}, {"SKMode", "现金"}, {"BillDate", roomstest::At(12, 10)}});
}

}  // namespace

// Qt Test runs each private slot as a test, and a slot with the same name plus _data supplies its
// rows. The tables for openings and line statements need no database; the other tests open the
// system database, the desk's books or both.
class TestOrderMng : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  // Runs after each test row, also when a QVERIFY has returned early. Without it the cashier login
  // set in lineEditWithoutTheRightRefused would stay in these globals for the rows that follow.
  void cleanup() {
    params::gLoginID = 0;
    params::mdlSystem::InitUserPermAll(0);
  }
  void openingByCommand_data();
  void openingByCommand();
  void shippedRowsSetTheMode_data();
  void shippedRowsSetTheMode();
  void lineCellStatement_data();
  void lineCellStatement();
  void lineEditWithoutTheRightRefused_data() { testsupport::AddEngineRows(); }
  void lineEditWithoutTheRightRefused();
  void settlementViewAndRowOpening_data() { testsupport::AddEngineRows(); }
  void settlementViewAndRowOpening();
};

void TestOrderMng::openingByCommand_data() {
  QTest::addColumn<int>("command");
  QTest::addColumn<int>("softID");
  QTest::addColumn<int>("typeId");  // 0: the command opens no list
  QTest::addColumn<int>("isHotel");
  QTest::addColumn<QString>("itemTable");
  QTest::newRow("bookings, bath") << 1178 << 27 << 34 << 1 << "Hotel";
  QTest::newRow("bookings, catering") << 1178 << 22 << 44 << 0 << "CY_Table";
  QTest::newRow("bookings, hotel") << 1178 << 21 << 34 << 0 << "Hotel";
  QTest::newRow("bookings, foot massage") << 1178 << 29 << 34 << 1 << "Hotel";
  QTest::newRow("on account, hotel") << 1179 << 21 << 33 << 0 << "Hotel";
  QTest::newRow("on account, bath") << 1179 << 27 << 43 << 0 << "Hotel";
  QTest::newRow("settled, leisure") << 1195 << 24 << 36 << 0 << "YL_Hotel";
  // With typeId 0 the test stops after checking that there is no opening, so the last two values
  // of this row are not compared.
  QTest::newRow("handover opens none") << 1172 << 27 << 0 << 0 << "";
}

void TestOrderMng::openingByCommand() {
  QFETCH(int, command);
  QFETCH(int, softID);
  QFETCH(int, typeId);
  QFETCH(int, isHotel);
  QFETCH(QString, itemTable);
  const std::optional<frontdesk::ManagerOpening> o = frontdesk::ManagerOpeningFor(command, softID);
  // Checks both directions: a missing opening and an unexpected one each fail here. The return
  // below then only skips the rows that expect none, and o is dereferenced only when it holds a
  // value.
  QCOMPARE(o.has_value(), typeId != 0);
  if (!o) return;
  QCOMPARE(o->typeId, typeId);
  QCOMPARE(o->isHotel, isHotel);
  QCOMPARE(o->command, command);
  // The table is looked up with the flag the opening itself returned, as the two belong together:
  // edition 22 with flag 0 gives CY_Table, edition 27 with flag 1 gives Hotel.
  QCOMPARE(frontdesk::ManagerItemTable(softID, o->isHotel), itemTable);
}

void TestOrderMng::shippedRowsSetTheMode_data() {
  QTest::addColumn<int>("typeId");
  QTest::addColumn<int>("mode");
  QTest::addColumn<QString>("buttons");
  QTest::addColumn<int>("doubleClick");
  QTest::addColumn<QString>("listMenu");
  const QString lines = QStringLiteral("Find bkjz Exit");
  QTest::newRow("33 on account") << 33 << int(ManagerMode::BillsWithLines) << lines << 1166 << "14";
  QTest::newRow("43 on account") << 43 << int(ManagerMode::BillsWithLines) << lines << 1166 << "14";
  // The last column is the menu as the test prints it: entry ids in order, with a bar before an
  // entry that starts a new group. Here 1162, 11 and 12 form one group and 14 the next.
  QTest::newRow("34 bookings") << 34 << int(ManagerMode::Bookings) << "Add Find Edit Delete bkkd Exit" << 1163
                               << "1162 11 12 | 14";
  QTest::newRow("44 bookings") << 44 << int(ManagerMode::Bookings) << "Add Find Edit Delete bkkd Exit" << 1163
                               << "1162 11 12 | 14";
  // The settled lists expect 0 as the double click command, where the other two modes give 1166 or
  // 1163.
  QTest::newRow("36 settled") << 36 << int(ManagerMode::Settled) << "Find orderedit Exit" << 0 << "14 | 15 16";
  QTest::newRow("46 settled") << 46 << int(ManagerMode::Settled) << "Find orderedit Exit" << 0 << "14 | 15 16";
}

void TestOrderMng::shippedRowsSetTheMode() {
  QFETCH(int, typeId);
  QFETCH(int, mode);
  QFETCH(QString, buttons);
  QFETCH(int, doubleClick);
  QFETCH(QString, listMenu);
  frontdesktest::SysDb sys;
  QVERIFY(sys.open());
  const std::optional<frontdesk::ManagerConfig> c = frontdesk::LoadManagerConfig(sys.db(), typeId);
  QVERIFY(c);
  QVERIFY(!c->tableGroup.isEmpty());
  // Every list layout offers at least one filter field.
  QVERIFY(sys.db().OpenRecordset(QStringLiteral("Select ID From GridDisp Where GridType=? And SQLFlag=1"), {c->gridTypeG})
              ->RecordCount() > 0);
  // Toolbar, double click and menu are all asked by mode and not by list type, which is why 33 and
  // 43, 34 and 44, and 36 and 46 share their expected values.
  const ManagerMode m = frontdesk::ModeOf(*c);
  QCOMPARE(int(m), mode);
  QCOMPARE(frontdesk::ManagerToolbarKeys(m).join(QLatin1Char(' ')), buttons);
  QCOMPARE(frontdesk::DoubleClickCommand(m), doubleClick);
  QStringList ids;
  for (const frontdesk::ManagerMenuEntry& e : frontdesk::ManagerMenu(frontdesk::ListMenuKind(m))) {
    // A group start on the very first entry prints no bar, so the expected texts never begin with
    // one.
    if (e.groupStart && !ids.isEmpty()) ids << QStringLiteral("|");
    ids << QString::number(e.id);
  }
  QCOMPARE(ids.join(QLatin1Char(' ')), listMenu);
  // A type without a shipped row must give an empty optional, not a config filled with defaults.
  QVERIFY(!frontdesk::LoadManagerConfig(sys.db(), 99999));
}

void TestOrderMng::lineCellStatement_data() {
  QTest::addColumn<QString>("key");
  QTest::addColumn<int>("dataType");
  QTest::addColumn<QString>("text");
  QTest::addColumn<bool>("ok");
  QTest::addColumn<QString>("sql");
  QTest::addColumn<QString>("values");
  QTest::newRow("number") << "Amount" << 5 << "2.5" << true << "Update Hotel_XFMX Set Amount=? Where ID=?" << "2.5|7";
  // The leading 2 is not enough: the whole text has to be a number. A refused cell gives neither
  // SQL nor values.
  QTest::newRow("number typed wrong") << "Amount" << 5 << "2;Delete" << false << "" << "";
  QTest::newRow("yes") << "StopJS" << 11 << "1" << true << "Update Hotel_XFMX Set StopJS=? Where ID=?" << "1|7";
  // Only 1 is shown to count as yes; the 2 typed here is stored as 0 and not refused.
  QTest::newRow("no for any other") << "StopJS" << 11 << "2" << true << "Update Hotel_XFMX Set StopJS=? Where ID=?"
                                    << "0|7";
  // The apostrophe reaches the statement as part of a bound value, so it needs no doubling.
  QTest::newRow("text bound") << "Remark" << 8 << "O'Brien" << true << "Update Hotel_XFMX Set Remark=? Where ID=?"
                              << "O'Brien|7";
  // SumP is in the code list the test passes in, so its name is written by the same statement and
  // the two columns cannot drift apart. Values follow the order of the placeholders: code, name,
  // then the ID.
  QTest::newRow("code with its name") << "Code" << 8 << "SumP" << true
                                      << "Update Hotel_XFMX Set Code=?, Name=? Where ID=?" << "SumP|金额|7";
  // X1 is not in that list, so there is no name to write: the code is still accepted, and the Name
  // column is left out of the statement.
  QTest::newRow("code not offered") << "Code" << 8 << "X1" << true << "Update Hotel_XFMX Set Code=? Where ID=?"
                                    << "X1|7";
  QTest::newRow("ID never") << "ID" << 3 << "9" << false << "" << "";
  // The lower-case spelling shows that the protected column is recognised whatever its case.
  QTest::newRow("OrderNo never") << "orderno" << 3 << "9" << false << "" << "";
  // The key becomes a column name in the SQL text, where no parameter can stand, so anything but a
  // plain name is refused.
  QTest::newRow("key no name") << "Remark=1;--" << 8 << "x" << false << "" << "";
}

void TestOrderMng::lineCellStatement() {
  QFETCH(QString, key);
  QFETCH(int, dataType);
  QFETCH(QString, text);
  QFETCH(bool, ok);
  QFETCH(QString, sql);
  QFETCH(QString, values);
  // Each row edits line ID 7, which is why the values of every accepted row end in 7. The second
  // argument is the list of codes on offer with their names.
  const frontdesk::LineCellWrite w =
      frontdesk::LineCellStatement({QStringLiteral("Hotel_XFMX"), key, dataType, text, 7}, {{"SumP", "金额"}});
  QCOMPARE(w.ok, ok);
  QCOMPARE(w.sql, sql);
  QStringList got;
  // A Decimal sits in the QVariant as a custom type, so it is taken out and printed by its own
  // toString; the other values use QVariant's conversion.
  for (const QVariant& v : w.params)
    got << (v.userType() == qMetaTypeId<core::Decimal>() ? v.value<core::Decimal>().toString() : v.toString());
  QCOMPARE(got.join(QLatin1Char('|')), values);
}

void TestOrderMng::lineEditWithoutTheRightRefused() {
  ROOMS_OPEN(d);
  testsupport::ScriptedPrompter prompter;
  QVERIFY(d.insert("Hotel", {{"ID", 1}, {"Code", "A1"}, {"State", 1}, {"BillCode", "K1"}}));
  QVERIFY(d.openBill("K1", "A1", roomstest::At(12, 8)));
  // The line is the one that opening the bill wrote, so its ID is read back instead of assumed.
  const qint64 line = d.scalar("Select ID From Hotel_XFMX Where BillCode='K1'").toLongLong();
  const frontdesk::LineCellEdit edit{QStringLiteral("Hotel_XFMX"), QStringLiteral("Remark"), 8, QStringLiteral("O'Brien"),
                                     line};
  // The same kind of edit succeeds under the default login first, so the refusal further down can
  // be put down to the cashier's rights and not to the cell or its text.
  QVERIFY(frontdesk::WriteLineCell(d.session(), 1179, edit, {}));
  QCOMPARE(d.scalar("Select Remark From Hotel_XFMX Where BillCode='K1'").toString(), QStringLiteral("O'Brien"));
  // A cashier who may open the on-account list but not edit it: nothing written.
  QVERIFY(d.insert("Sys_Users", {{"ID", 5}, {"Code", "05"}, {"Name", "cashier"}, {"ParentID", 1}}));
  QVERIFY(d.insert("Sys_Permission", {{"UserID", 5}, {"RoleID", 177}, {"PermString", "AAXXAAAXAAXXXXX"}}));
  // The user and permission rows are already stored at this point, and the login is set before the
  // permissions are initialised again, the same order cleanup() uses to go back.
  params::gLoginID = 5;
  params::mdlSystem::InitUserPermAll(0);
  const frontdesk::LineCellEdit other{QStringLiteral("Hotel_XFMX"), QStringLiteral("Remark"), 8, QStringLiteral("x"),
                                      line};
  QVERIFY(!frontdesk::WriteLineCell(d.session(), 1179, other, {}));
  // The prompter has lived since the start of the test, so a count of 1 means the accepted write
  // asked nothing and the refused one spoke up once.
  QCOMPARE(prompter.asked().size(), 1);
  QCOMPARE(d.scalar("Select Remark From Hotel_XFMX Where BillCode='K1'").toString(), QStringLiteral("O'Brien"));
  QVERIFY(d.log().contains(QStringLiteral("grdPage_ValidateEdit")));
}

void TestOrderMng::settlementViewAndRowOpening() {
  ROOMS_OPEN(d);
  testsupport::ScriptedPrompter prompter;
  QVERIFY(addOnAccountSettlement(d));
  // The view names the bill of the settlement's own tile and what is owed.
  core::RecordsetPtr rs = d.db().OpenRecordset(QStringLiteral("Select KDBillCode, GZMoney From v_HotelSFB"));
  QVERIFY(rs && !rs->Eof());
  // S1 was stored with tile A1, and K1 is that tile's bill; K2 shares the settlement but must not
  // be named.
  QCOMPARE(rs->Text(QStringLiteral("KDBillCode")), QStringLiteral("K1"));
  QCOMPARE(rs->Dec(QStringLiteral("GZMoney")), core::Decimal(100));
  // Two bills carry S1, yet the settlement must show as one row, or its debt would be listed
  // twice.
  QCOMPARE(rs->RecordCount(), 1);

  frontdesktest::SysDb sys;
  QVERIFY(sys.open());
  const std::optional<frontdesk::ManagerConfig> onAccount = frontdesk::LoadManagerConfig(sys.db(), 43);
  QVERIFY(onAccount);
  // Settling it collects the rest: the total less what stays on account.
  frontdesk::RowOpening o = frontdesk::PlanRowOpening(*onAccount, "Hotel", 0, 1166, "A1", "S1", core::Decimal(100));
  QVERIFY(o.record);
  QCOMPARE(o.record->YJMoney, core::Decimal(100));
  QCOMPARE(o.record->OrderCaption, QStringLiteral("预定入住"));
  QCOMPARE(o.record->FlagF, 0);
  QCOMPARE(o.orderType, rooms::mdlHotel::GetOrderTypeByCmd(1166, 0));
  // The comparison above would also hold if both sides were 0, so a real order type is asked for
  // separately.
  QVERIFY(o.orderType != 0);
  // A settled row is not in the on-account list.
  QVERIFY(d.exec("Update Hotel_SFB Set JSState='已结账', SSMoney=200"));
  // The config, tile and settlement are those that opened a record above; now that the row is
  // marked settled and fully paid, no record may come back.
  QVERIFY(!frontdesk::PlanRowOpening(*onAccount, "Hotel", 0, 1166, "A1", "S1", std::nullopt).record);

  // A booking of a tile that got a bill meanwhile opens no second bill.
  const std::optional<frontdesk::ManagerConfig> bookings = frontdesk::LoadManagerConfig(sys.db(), 34);
  QVERIFY(bookings);
  QVERIFY(d.insert("Hotel", {{"ID", 5}, {"Code", "A5"}, {"State", 1}, {"BillCode", "K5"}}));
  QVERIFY(d.openBill("K5", "A5", roomstest::At(12, 9)));
  QVERIFY(d.insert("Hotel_Order", {{"ID", 1}, {"BillCode", "YD1"}, {"Code", "A5"}, {"TotalPrice", 80}}));
  // Command 1162 would open a bill for the booking, but A5 already has K5, so the plan carries a
  // refusal text and no record.
  o = frontdesk::PlanRowOpening(*bookings, "Hotel", 1, 1162, "A5", "YD1", std::nullopt);
  QVERIFY(!o.record);
  QCOMPARE(o.refusal, QStringLiteral("A5已经开单,不能重复开单！"));
  // Command 1163 on the same booking is not blocked by the open bill.
  o = frontdesk::PlanRowOpening(*bookings, "Hotel", 1, 1163, "A5", "YD1", std::nullopt);
  QVERIFY(o.record);
  QCOMPARE(o.record->FlagF, 3);
  QCOMPARE(o.record->IsHotel, 1);
  // No amount was passed in, so the record holds a zero Decimal and not the booking's total of 80.
  QCOMPARE(o.record->YJMoney, core::Decimal());
  QCOMPARE(o.orderType, rooms::mdlHotel::GetOrderTypeByCmd(1163, 1));
}

TV_TEST_GUILESS_MAIN(TestOrderMng)
#include "tst_ordermng.moc"
