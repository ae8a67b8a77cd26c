// The header's typed lookups on both engines: names and codes with quotes
// are plain values, a partner found by name fills the header with its own
// code, and a member code that does not exist is refused with its message.

#include <QtTest>

#include "billwindow/HeaderLookups.h"
#include "bills/helpers/BillsTestDb.h"
#include "core/db/Recordset.h"
#include "support/ScriptedPrompter.h"
#include "support/TestDatabases.h"
#include "support/TestRegistry.h"

class TestHeaderLookups : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void partnerByNameFillsItsOwnCode_data() { testsupport::AddEngineRows(); }
  void partnerByNameFillsItsOwnCode();
  void memberByCode_data() { testsupport::AddEngineRows(); }
  void memberByCode();
};

void TestHeaderLookups::partnerByNameFillsItsOwnCode() {
  BILLS_OPEN(b);
  QVERIFY(b.addCustomer("C9", "O'Brien"));
  QVERIFY(b.addVender("V7", "Smith' Or '1'='1"));
  QVERIFY(b.addVender("V8", "东方饮料"));
  const auto customers = billwindow::PartnerTableOf(false, false, false);
  QCOMPARE(customers.table, QStringLiteral("Pub_Customer"));
  auto rs = billwindow::FindPartnerByName(b.db(), customers, QStringLiteral("O'Brien"));
  QVERIFY(rs && !rs->Eof());
  bills::clsOrder o;
  billwindow::FillOrderFromPartner(o, *rs, false);
  QCOMPARE(o.CustomerCode, QStringLiteral("C9"));
  QCOMPARE(o.Customer, QStringLiteral("O'Brien"));

  const auto venders = billwindow::PartnerTableOf(true, true, true);
  // A name built to widen the condition finds only itself.
  auto v = billwindow::FindPartnerByName(b.db(), venders, QStringLiteral("Smith' Or '1'='1"));
  QVERIFY(v && !v->Eof());
  QCOMPARE(v->Text("Code"), QStringLiteral("V7"));
  v->MoveNext();
  QVERIFY(v->Eof());
  auto byCode = billwindow::FindPartnerByCode(b.db(), venders, QStringLiteral("V8"));
  QVERIFY(byCode && !byCode->Eof());
  billwindow::FillOrderFromPartner(o, *byCode, true);
  QCOMPARE(o.Vender, QStringLiteral("东方饮料"));
  QCOMPARE(o.CustomerCode, QStringLiteral("V8"));
  QCOMPARE(billwindow::PartnerTableOf(false, true, false).table, QStringLiteral("Member"));
}

void TestHeaderLookups::memberByCode() {
  BILLS_OPEN(b);
  QVERIFY(b.addMember(41, "O'B1", "奥布莱恩"));
  testsupport::ScriptedPrompter prompter;
  bills::clsOrder o;
  const core::RecordsetPtr rs = billwindow::MemberByCode(b.db(), QStringLiteral("O'B1"));
  QVERIFY(rs);
  billwindow::FillOrderFromPartner(o, *rs, false);
  QCOMPARE(o.Customer, QStringLiteral("奥布莱恩"));
  QCOMPARE(o.CustomerCode, QStringLiteral("O'B1"));
  QVERIFY(prompter.asked().isEmpty());
  QVERIFY(!billwindow::MemberByCode(b.db(), QStringLiteral("X'1")));
  QCOMPARE(prompter.lastMessage(), QStringLiteral("编号X'1不存在，请重新输入!"));
}

TV_TEST_GUILESS_MAIN(TestHeaderLookups)
#include "tst_headerlookups.moc"
