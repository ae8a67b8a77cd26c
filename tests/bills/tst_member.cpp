// Member totals from top-ups, member bills and front-desk card payments, on
// both engines: one rule for every caller.

#include <QtTest>

#include "params/SettleWords.h"
#include "bills/helpers/BillsTestDb.h"
#include "bills/mdlJxcBillSave.h"
#include "bills/mdlJxcMember.h"
#include "core/db/Recordset.h"
#include "support/TestDatabases.h"
#include "support/BooksCheck.h"
#include "support/TestRegistry.h"

using namespace bills;
using billstest::D;
using billstest::Header;
using core::Decimal;

namespace {

struct MemberTotals {
  Decimal je, jf, xf, xfczk;
  QString grade;
};

MemberTotals totals(billstest::Books& b, int id) {
  auto rs = b.db().OpenRecordset("Select * From Member Where ID=?", {id});
  return {rs->Dec("TotalJE"), rs->Dec("TotalJF"), rs->Dec("TotalXF"), rs->Dec("TotalXFCZK"), rs->Text("MemGrade")};
}

bool topUp(billstest::Books& b, int id, int member, const char* value, const char* points) {
  return b.insert("Mem_Pay", {{"ID", id}, {"ObjID", member}, {"JFValue", QVariant::fromValue(D(value))},
                              {"JF", QVariant::fromValue(D(points))}});
}

bool memberBill(billstest::Books& b, int id, int type, int member, const char* total, int io, const QString& mode,
                const char* points = "0", int flagE = 0) {
  return b.insert("JXC_IOCK", {{"ID", id}, {"Code", QStringLiteral("M%1").arg(id)}, {"OrderType", type},
                               {"ObjID", member}, {"TotalPrice", QVariant::fromValue(D(total))}, {"InOutType", io},
                               {"SKMode", mode}, {"TotalJF", QVariant::fromValue(D(points))}, {"FlagE", flagE}});
}

// A checkout at the desk: the settlement with the bill it settled and that
// bill's one line.
bool deskPayment(billstest::Books& b, int id, const QString& member, const char* total, const QString& mode) {
  const QString settlement = QStringLiteral("JZ%1").arg(id), bill = QStringLiteral("SPKD%1").arg(id);
  const QVariant money = QVariant::fromValue(D(total));
  return b.insert("Hotel_SFB", {{"ID", id}, {"BillCode", settlement}, {"CustomerCode", member},
                                {"TotalPrice", money}, {"TotalSumHK", money}, {"SSMoney", money}, {"SKMode", mode},
                                {"JSState", "已结账"}}) &&
         b.insert("Hotel_BKKD", {{"ID", id}, {"BillCode", bill}, {"Code", QStringLiteral("A%1").arg(id)},
                                 {"RZState", "已经离店"}, {"RelBillCode", settlement}, {"CustomerCode", member},
                                 {"TotalPrice", money}, {"TotalSumHK", money}}) &&
         b.insert("Hotel_XFMX", {{"ID", id}, {"BillCode", bill}, {"CLCode", "0511"}, {"CLName", "椰汁"}, {"Amount", 1},
                                 {"CJPrice", money}, {"OriginPrice", money}, {"Price", money}, {"SumP", money},
                                 {"StopJS", 1}});
}

const QString kCard = params::Word(params::PayMode::StoredValueCard);

}  // namespace

class TestMember : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void totalsFromAllPostings_data() { testsupport::AddEngineRows(); }
  void totalsFromAllPostings();
  void unreadableSumWritesNothing_data() { testsupport::AddEngineRows(); }
  void unreadableSumWritesNothing();
  void memberBillSaveMovesTotals_data() { testsupport::AddEngineRows(); }
  void memberBillSaveMovesTotals();
  void memberTotalsMoveWithEachBillSave_data() { testsupport::AddEngineRows(); }
  void memberTotalsMoveWithEachBillSave();
  void emptyMemberCodeTakesNoWalkInSettlements_data() { testsupport::AddEngineRows(); }
  void emptyMemberCodeTakesNoWalkInSettlements();
};

void TestMember::totalsFromAllPostings() {
  BILLS_OPEN(b);
  QVERIFY(b.addMember(7, "8800123", "王五"));
  QVERIFY(b.addMember(8, "8800124", "赵六"));
  // Nothing yet: all four totals 0.
  QVERIFY(mdlJxc::UpdateMemberTotal("MEM_PAY", 7, "8800123"));
  MemberTotals t = totals(b, 7);
  QCOMPARE(t.je, Decimal());
  QCOMPARE(t.xf, Decimal());

  QVERIFY(topUp(b, 1, 7, "1000", "100"));
  QVERIFY(topUp(b, 2, 7, "500", "50"));
  QVERIFY(topUp(b, 3, 8, "9999", "0"));                      // another member
  QVERIFY(memberBill(b, 1, 46, 7, "200", -1, kCard));         // paid by card
  QVERIFY(memberBill(b, 2, 46, 7, "80", -1, "现金"));          // paid in cash
  QVERIFY(memberBill(b, 3, 47, 7, "30", 1, kCard));           // a return to the card
  QVERIFY(memberBill(b, 4, 46, 7, "999", -1, kCard, "0", -1)); // void: never counts
  // A vendor's receipt and a customer's sale whose partners' records carry
  // the member's ID: theirs, never his.
  QVERIFY(memberBill(b, 7, 31, 7, "500", 1, kCard));
  QVERIFY(memberBill(b, 8, 41, 7, "70", -1, kCard, "9"));
  QVERIFY(memberBill(b, 5, 46, 7, "0", -1, "", "20"));        // points awarded
  QVERIFY(memberBill(b, 6, 47, 7, "0", 1, "", "15"));         // points taken back
  QVERIFY(deskPayment(b, 1, "8800123", "150", kCard));        // checkout from the card
  QVERIFY(deskPayment(b, 2, "8800123", "60", "现金"));
  QVERIFY(deskPayment(b, 3, "8800124", "70", kCard));

  QVERIFY(mdlJxc::UpdateMemberTotalByCode("jxc_iock", "8800123"));
  t = totals(b, 7);
  // Card spending is what the member paid by card: bills 200 - 30 and the desk 150.
  QCOMPARE(t.xfczk, D("320"));
  QCOMPARE(t.je, D("1180"));
  QCOMPARE(t.xf, D("460"));  // 200 + 80 - 30 at the bills, 150 + 60 at the desk
  QCOMPARE(t.jf, D("155"));  // 150 paid in + 20 - 15
  // The grade follows the points (the shipped grades).
  QCOMPARE(t.grade, QStringLiteral("普通会员"));
  QCOMPARE(totals(b, 8).je, Decimal());  // untouched

  // Another table name changes nothing; an unknown member code neither.
  testsupport::BooksBrokenOnPurpose(testsupport::BooksIdentity::Members,
                                    "a balance cleared by hand stays cleared, member 8 is never recomputed");
  QVERIFY(b.exec("Update Member Set TotalJE=0 Where ID=7"));
  QVERIFY(mdlJxc::UpdateMemberTotal("Member", 7, "8800123"));
  QCOMPARE(totals(b, 7).je, Decimal());
  QVERIFY(!mdlJxc::UpdateMemberTotalByCode("hotel_sfb", "nobody"));
}

void TestMember::unreadableSumWritesNothing() {
  // A sum that failed counted as 0 and a wrong balance was written.
  BILLS_OPEN(b);
  QVERIFY(b.addMember(7, "8800123", "王五"));
  QVERIFY(topUp(b, 1, 7, "1000", "0"));
  QVERIFY(mdlJxc::UpdateMemberTotal("mem_pay", 7, "8800123"));
  QCOMPARE(totals(b, 7).je, D("1000"));
  QVERIFY(memberBill(b, 1, 41, 7, "200", -1, kCard));
  // The settled-bill view reads the table; PostgreSQL drops no table a view needs.
  testsupport::BooksBrokenOnPurpose(testsupport::BooksIdentity::Members, "the card payments' table is dropped");
  QVERIFY(b.exec("Drop View v_HotelSFB"));
  QVERIFY(b.exec("Drop Table Hotel_SFB"));
  QVERIFY(!mdlJxc::UpdateMemberTotal("mem_pay", 7, "8800123"));
  QCOMPARE(totals(b, 7).je, D("1000"));
  QCOMPARE(totals(b, 7).xfczk, Decimal());
}

void TestMember::memberBillSaveMovesTotals() {
  BILLS_OPEN(b);
  QVERIFY(b.addMember(7, "8800123", "王五"));
  QVERIFY(topUp(b, 1, 7, "300", "0"));
  // The top-up's own totals (a save moves them by its share only).
  QVERIFY(mdlJxc::UpdateMemberTotal("mem_pay", 7, "8800123"));
  // No caller names the member: the bill's kind and ObjID do.
  clsOrder o = Header(46, "XS1", "120");
  o.ObjID = 7;
  o.SKMode = kCard;
  BillSave s;
  s.order = &o;
  s.isNew = true;
  QVERIFY(mdlJxc::SaveOrderPosted(b.session(), s));
  QCOMPARE(totals(b, 7).je, D("180"));
  QVERIFY(mdlJxc::VoidOrderPosted(b.session(), o));
  QCOMPARE(totals(b, 7).je, D("300"));
  QCOMPARE(totals(b, 7).xf, Decimal());
}

void TestMember::memberTotalsMoveWithEachBillSave() {
  // The totals move by what each save changes (the member's other rows are
  // not summed again): a new bill, a re-save at another amount, in cash, under
  // another member, one that fails, a void and a delete.
  BILLS_OPEN(b);
  QVERIFY(b.addMember(7, "8800123", "王五"));
  QVERIFY(b.addMember(8, "8800124", "赵六"));
  QVERIFY(topUp(b, 1, 7, "300", "0"));
  QVERIFY(topUp(b, 2, 8, "500", "0"));
  QVERIFY(memberBill(b, 1, 46, 7, "50", -1, kCard));  // his earlier bill
  QVERIFY(deskPayment(b, 1, "8800123", "40", kCard));  // and a checkout at the desk
  QVERIFY(mdlJxc::UpdateMemberTotal("mem_pay", 7, "8800123"));
  QVERIFY(mdlJxc::UpdateMemberTotal("mem_pay", 8, "8800124"));
  QCOMPARE(totals(b, 7).je, D("210"));

  clsOrder o = Header(46, "XS1", "120");
  BillSave s;
  s.order = &o;
  s.isNew = true;
  clsOrder loaded;
  struct Step {
    const char* what;
    int member;
    const char* total;
    bool card;
    bool fails;
    // Balance, spending and card spending of members 7 and 8 after it.
    const char *je7, *xf7, *czk7, *je8, *xf8, *czk8;
  };
  const Step steps[] = {
      {"a new bill by card", 7, "120", true, false, "90", "210", "210", "500", "0", "0"},
      {"saved again at another amount", 7, "100", true, false, "110", "190", "190", "500", "0", "0"},
      {"saved again in cash", 7, "100", false, false, "210", "190", "90", "500", "0", "0"},
      {"saved again under another member", 8, "100", true, false, "210", "90", "90", "400", "100", "100"},
      {"a save that fails moves nothing", 7, "30", true, true, "210", "90", "90", "400", "100", "100"},
  };
  for (const Step& step : steps) {
    o.ObjID = step.member;
    o.TotalPrice = D(step.total);
    o.SKMode = step.card ? kCard : QStringLiteral("现金");
    QVERIFY2(billstest::SaveStep(b, s, loaded, step.fails), step.what);
    const MemberTotals t7 = totals(b, 7), t8 = totals(b, 8);
    QVERIFY2(t7.je == D(step.je7) && t7.xf == D(step.xf7) && t7.xfczk == D(step.czk7) && t8.je == D(step.je8) &&
                 t8.xf == D(step.xf8) && t8.xfczk == D(step.czk8),
             qPrintable(QStringLiteral("%1: 7 has %2 / %3 / %4, 8 has %5 / %6 / %7")
                            .arg(step.what, t7.je.toString(), t7.xf.toString(), t7.xfczk.toString(), t8.je.toString(),
                                 t8.xf.toString(), t8.xfczk.toString())));
    const testsupport::BooksReport books = testsupport::CheckBooks(b.db());
    QVERIFY2(books.read && books.breaks.empty(), qPrintable(step.what + QStringLiteral(": ") + books.text()));
  }
  o = loaded;
  QVERIFY(mdlJxc::VoidOrderPosted(b.session(), o));
  QCOMPARE(totals(b, 8).je, D("500"));
  QCOMPARE(totals(b, 8).xf, Decimal());
  QCOMPARE(totals(b, 7).je, D("210"));
  QVERIFY(mdlJxc::DeleteOrderPosted(b.session(), o));
  QCOMPARE(totals(b, 8).je, D("500"));
  QCOMPARE(totals(b, 8).xfczk, Decimal());
  QCOMPARE(totals(b, 7).xf, D("90"));
}

// With an empty member code every walk-in settlement (no member code) was
// summed into the member's spending.
void TestMember::emptyMemberCodeTakesNoWalkInSettlements() {
  BILLS_OPEN(b);
  QVERIFY(b.addMember(7, "", "王五"));
  testsupport::BooksBrokenOnPurpose(testsupport::BooksIdentity::Members,
                                    "walk-in card payments and a member without a card number, kept apart");
  QVERIFY(b.exec("Update Member Set TotalXF=5, TotalXFCZK=2 Where ID=7"));
  QVERIFY(deskPayment(b, 1, "", "150", kCard));
  QVERIFY(deskPayment(b, 2, "", "60", "现金"));
  QVERIFY(mdlJxc::UpdateMemberTotal("hotel_sfb", 7, ""));
  QVERIFY(mdlJxc::UpdateMemberTotal("hotel_sfb", 7, "  "));
  QVERIFY(!mdlJxc::UpdateMemberTotalByCode("hotel_sfb", ""));
  QCOMPARE(totals(b, 7).xf, D("5"));
  QCOMPARE(totals(b, 7).xfczk, D("2"));
}

TV_TEST_GUILESS_MAIN(TestMember)
#include "tst_member.moc"
