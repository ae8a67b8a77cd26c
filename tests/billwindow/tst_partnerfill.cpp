// A chosen partner into the bill: found by the header's code before its
// name, a member's discount into a front-desk bill (none for an empty one),
// and the header fields of customers and vendors from the columns they have.

#include <QtTest>

#include "billwindow/PartnerFill.h"
#include "bills/helpers/BillsTestDb.h"
#include "core/db/Recordset.h"
#include "rooms/clsHotel.h"
#include "support/TestDatabases.h"
#include "support/TestRegistry.h"

// Both slots store a few partners in a test database, look one up with FindPartner by table, code
// and name, and pass the recordset on to the function that turns it into header values or fills
// the room bill. They run once for each engine row. The lookup can return null, so its result has
// to be checked before it is dereferenced.
class TestPartnerFill : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void partnerByCodeBeforeName_data() { testsupport::AddEngineRows(); }
  void partnerByCodeBeforeName();
  void memberDiscountIntoFrontDeskBill_data() { testsupport::AddEngineRows(); }
  void memberDiscountIntoFrontDeskBill();
};

void TestPartnerFill::partnerByCodeBeforeName() {
  BILLS_OPEN(b);
  QVERIFY(b.addMember(1, QStringLiteral("M01"), QStringLiteral("王五")));
  // The second member repeats the first one's name, so the name alone cannot single out M02.
  QVERIFY(b.addMember(2, QStringLiteral("M02"), QStringLiteral("王五")));
  QVERIFY(b.addVender(QStringLiteral("V'01"), QStringLiteral("O'Brien 商行")));
  // A null recordset and one without rows both become an empty string, so a failed lookup shows up
  // as a wrong value and not as a crash.
  const auto code = [](const core::RecordsetPtr& rs) { return rs && !rs->Eof() ? rs->Text("Code") : QString(); };
  QCOMPARE(code(billwindow::FindPartner(b.db(), QStringLiteral("Member"), QStringLiteral("M02"), QStringLiteral("王五"))),
           QStringLiteral("M02"));
  // Without a code the name decides, and of the two members called 王五 the first one, M01, is
  // returned.
  QCOMPARE(code(billwindow::FindPartner(b.db(), QStringLiteral("Member"), QString(), QStringLiteral("王五"))),
           QStringLiteral("M01"));
  // A code that names nobody falls back on the name.
  QCOMPARE(code(billwindow::FindPartner(b.db(), QStringLiteral("Member"), QStringLiteral("X9"), QStringLiteral("王五"))),
           QStringLiteral("M01"));
  core::RecordsetPtr v = billwindow::FindPartner(b.db(), QStringLiteral("Pub_Vender"), QString(),
                                                 QStringLiteral("O'Brien 商行"));
  QCOMPARE(code(v), QStringLiteral("V'01"));
  // Only the columns the record has fill fields.
  QCOMPARE(billwindow::VendorHeaderValues(*v),
           (billwindow::HeaderValues{{QStringLiteral("CustomerCode"), QStringLiteral("V'01")}}));
  // A table name cannot be bound as a query parameter, so text that is not a plain table name must
  // give null and never become part of a statement.
  QVERIFY(!billwindow::FindPartner(b.db(), QStringLiteral("Pub_Vender; Drop"), QString(), QStringLiteral("x")));
}

void TestPartnerFill::memberDiscountIntoFrontDeskBill() {
  BILLS_OPEN(b);
  QVERIFY(b.insert(QStringLiteral("Member"), {{"ID", 1}, {"Code", "M01"}, {"Name", "赵六"}, {"MemGrade", "金卡"},
                                              {"YHAgio", testsupport::V("0.8")}}));
  // YHAgio is stored as NULL, which is different from a discount of 0 or 1 and has to be handled
  // when it is read.
  QVERIFY(b.insert(QStringLiteral("Member"), {{"ID", 2}, {"Code", "M02"}, {"Name", "钱七"}, {"YHAgio", QVariant()}}));
  rooms::clsHotel room;
  core::RecordsetPtr rs = billwindow::FindPartner(b.db(), QStringLiteral("Member"), QStringLiteral("M01"), QString());
  QCOMPARE(billwindow::FillRoomFromMember(room, *rs).toString(), QStringLiteral("0.8"));
  QCOMPARE(room.CustomerCode, QStringLiteral("M01"));
  QCOMPARE(room.Customer, QStringLiteral("赵六"));
  QCOMPARE(room.CusGrade, QStringLiteral("金卡"));
  rs = billwindow::FindPartner(b.db(), QStringLiteral("Member"), QStringLiteral("M02"), QString());
  // The same room is filled a second time. After M01's 0.8 the NULL of M02 must come out as 1 and
  // not leave the former discount in force.
  QCOMPARE(billwindow::FillRoomFromMember(room, *rs).toString(), QStringLiteral("1"));
  QCOMPARE(room.Agio.toString(), QStringLiteral("1"));
}

TV_TEST_GUILESS_MAIN(TestPartnerFill)
#include "tst_partnerfill.moc"
