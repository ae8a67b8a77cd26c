// The after-save dispatcher: its label rows in order, and the member rule on
// both engines (balance, points, spending, card spending and grade from all
// of a member's rows), with the faults it used to have: a bill under a
// customer recomputed the member with the customer's id, and a sum it could
// not read counted as 0.

#include <QtTest>

#include "core/db/Recordset.h"
#include "fieldrules/AfterSave.h"
#include "recordeditor/helpers/EditorDb.h"
#include "support/TestDatabases.h"
#include "support/TestRegistry.h"

using testsupport::V;

class TestAfterSave : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void labelRows_data();
  void labelRows();
  void memberTotals_data() { testsupport::AddEngineRows(); }
  void memberTotals();
  void billUnderACustomerLeavesTheMemberAlone_data() { testsupport::AddEngineRows(); }
  void billUnderACustomerLeavesTheMemberAlone();
  void unreadableSumFailsAndWritesNothing_data() { testsupport::AddEngineRows(); }
  void unreadableSumFailsAndWritesNothing();
};

void TestAfterSave::labelRows_data() {
  QTest::addColumn<QString>("table");
  QTest::addColumn<int>("row");
  QTest::newRow("top-ups, mixed case") << "Mem_Pay" << 0;
  QTest::newRow("top-ups, lower case") << "mem_pay" << 0;
  QTest::newRow("bills") << "JXC_IOCK" << 0;
  QTest::newRow("desk payments") << "hotel_sfb" << 0;
  QTest::newRow("second label of a row") << "HT_FKB" << 10;
  QTest::newRow("contracts") << "htb" << 3;
  QTest::newRow("asset changes") << "Equip_ZCJJ" << 42;
  QTest::newRow("goods") << "Pub_CJB" << 43;
  QTest::newRow("members") << "Member" << 44;
  QTest::newRow("customers, the last row") << "Pub_Customer" << 45;
  QTest::newRow("vendors") << "pub_vender" << 45;
  QTest::newRow("no rule") << "Pub_CusGroup" << -1;
  QTest::newRow("a label's prefix is no label") << "MEM" << -1;
}

void TestAfterSave::labelRows() {
  QFETCH(QString, table);
  QFETCH(int, row);
  QCOMPARE(fieldrules::AfterSaveLabels().size(), 46);
  QCOMPARE(fieldrules::AfterSaveRow(table), row);
}

namespace {

struct Totals {
  core::Decimal je, jf, xf, xfczk, agio;
  QString grade;
};

Totals MemberRow(editortest::EditorDb& b, int id) {
  const auto rs = b.db().OpenRecordset(QStringLiteral("Select * From Member Where ID=?"), {id});
  if (!rs || rs->Eof()) return {};
  return {rs->Dec("TotalJE"), rs->Dec("TotalJF"), rs->Dec("TotalXF"), rs->Dec("TotalXFCZK"), rs->Dec("YHAgio"),
          rs->Text("MemGrade")};
}

bool AddMember(editortest::EditorDb& b, int id, const QString& code) {
  return b.insert(QStringLiteral("Member"), {{"ID", id}, {"Code", code}, {"Name", QStringLiteral("会员") + code}});
}

}  // namespace

void TestAfterSave::memberTotals() {
  EDITOR_OPEN(b);
  QVERIFY(b.setGrades({{"普通会员", "0", "1"}, {"金卡会员", "50", "0.88"}}));
  QVERIFY(AddMember(b, 5, "880017"));
  QVERIFY(AddMember(b, 6, "880018"));
  QVERIFY(b.insert("Mem_Pay", {{"ID", 1}, {"ObjID", 5}, {"BillCode", "CZ1"}, {"JFValue", V("500")}, {"JF", V("60")}}));
  // The upper-cased name chooses the rule; the statements name the tables.
  QVERIFY(fieldrules::UpdateTableAfterSave(b.session(), {"MEM_PAY", "Member", 5, 1}));
  Totals t = MemberRow(b, 5);
  QCOMPARE(t.je, testsupport::D("500"));
  QCOMPARE(t.jf, testsupport::D("60"));
  QCOMPARE(t.xf, testsupport::D("0"));
  QCOMPARE(t.grade, QStringLiteral("金卡会员"));
  QCOMPARE(t.agio, testsupport::D("0.88"));

  // A guest bill of one line, settled by the member's card.
  QVERIFY(b.insert("Hotel_BKKD", {{"ID", 1}, {"BillCode", "KD1"}, {"Code", "A01"}, {"RelBillCode", "JZ1"},
                                  {"RZState", "已经离店"}, {"CustomerCode", "880017"}}));
  QVERIFY(b.insert("Hotel_XFMX", {{"ID", 1}, {"BillCode", "KD1"}, {"Amount", V("1")}, {"OriginPrice", V("120")},
                                  {"SumP", V("120")}}));
  QVERIFY(b.insert("Hotel_SFB", {{"ID", 1}, {"BillCode", "JZ1"}, {"CustomerCode", "880017"}, {"TotalPrice", V("120")},
                                 {"TotalSumHK", V("120")}, {"SSMoney", V("120")}, {"SKMode", "储值卡扣除"}}));
  QVERIFY(fieldrules::UpdateTableAfterSave(b.session(), {"hotel_sfb", QString(), 5, 1}));
  t = MemberRow(b, 5);
  QCOMPARE(t.je, testsupport::D("380"));
  QCOMPARE(t.xf, testsupport::D("120"));
  QCOMPARE(t.xfczk, testsupport::D("120"));
  // The other member and a parent id of no member stay as they were.
  QCOMPARE(MemberRow(b, 6).je, testsupport::D("0"));
  QVERIFY(fieldrules::UpdateTableAfterSave(b.session(), {"mem_pay", "Member", 77, 0}));
  QCOMPARE(b.count("Select Count(*) From Member"), 2);
}

void TestAfterSave::billUnderACustomerLeavesTheMemberAlone() {
  // A customer's bill carries the customer's id in ObjID; that id also
  // belongs to a member, whose totals were recomputed from this bill.
  EDITOR_OPEN(b);
  QVERIFY(AddMember(b, 5, "880017"));
  QVERIFY(b.exec("Update Member Set TotalJE=? Where ID=5", {V("999")}));
  QVERIFY(b.insert("JXC_IOCK", {{"ID", 1}, {"Code", "XS1"}, {"OrderType", 2}, {"ObjID", 5}, {"TotalPrice", V("100")},
                                {"InOutType", -1}, {"SKMode", "储值卡扣除"}, {"FlagE", 0}}));
  QVERIFY(fieldrules::UpdateTableAfterSave(b.session(), {"jxc_iock", "Pub_Customer", 5, 0}));
  QCOMPARE(MemberRow(b, 5).je, testsupport::D("999"));
  QCOMPARE(MemberRow(b, 5).xf, testsupport::D("0"));
  // Under the member list a customer's bill is still not his; his own
  // member bill (kind 46) is.
  QVERIFY(fieldrules::UpdateTableAfterSave(b.session(), {"JXC_IOCK", "Member", 5, 0}));
  QCOMPARE(MemberRow(b, 5).je, testsupport::D("0"));
  QCOMPARE(MemberRow(b, 5).xf, testsupport::D("0"));
  QVERIFY(b.insert("JXC_IOCK", {{"ID", 2}, {"Code", "JF1"}, {"OrderType", 46}, {"ObjID", 5}, {"TotalPrice", V("100")},
                                {"InOutType", -1}, {"SKMode", "储值卡扣除"}, {"FlagE", 0}}));
  QVERIFY(fieldrules::UpdateTableAfterSave(b.session(), {"JXC_IOCK", "Member", 5, 0}));
  QCOMPARE(MemberRow(b, 5).je, testsupport::D("-100"));
  QCOMPARE(MemberRow(b, 5).xf, testsupport::D("100"));
}

void TestAfterSave::unreadableSumFailsAndWritesNothing() {
  // A sum that could not be read counted as 0 and the balance was written
  // without the member's card payments: too high.
  EDITOR_OPEN(b);
  QVERIFY(AddMember(b, 5, "880017"));
  QVERIFY(b.insert("Mem_Pay", {{"ID", 1}, {"ObjID", 5}, {"BillCode", "CZ1"}, {"JFValue", V("500")}}));
  // The settled-bill view reads the table; PostgreSQL drops no table a view needs.
  QVERIFY(b.exec("Drop View v_HotelSFB"));
  QVERIFY(b.exec("Drop Table Hotel_SFB"));
  QVERIFY(!fieldrules::UpdateTableAfterSave(b.session(), {"Mem_Pay", "Member", 5, 1}));
  QCOMPARE(MemberRow(b, 5).je, testsupport::D("0"));
  // The save around the failed rule rolls its top-up back; the one written
  // here by hand goes the same way.
  QVERIFY(b.exec("Delete From Mem_Pay Where ID=1"));
}

TV_TEST_GUILESS_MAIN(TestAfterSave)
#include "tst_aftersave.moc"
