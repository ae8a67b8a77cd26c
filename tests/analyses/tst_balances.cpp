// Bank balances and open amounts of partners on both engines, over a few
// money and stock bills whose figures are worked out by hand below.

#include <memory>

#include <QtTest>

#include "analyses/mdlRptBalances.h"
#include "core/db/Recordset.h"
#include "reports/helpers/ReportsTestDb.h"
#include "support/TestDatabases.h"
#include "support/TestRegistry.h"

using core::Decimal;

namespace balancestest {

// Checks the bank balances and the open amounts of partners against one small set of bills per
// engine. BalanceBooks opens a database and fills it in its constructor; booksOf builds it on
// first use and hands the same one to later tests, until cleanupTestCase drops them. The tests
// only read these shared rows, so a bill added to fill can move the figures of more than one test.
const QDateTime kBalBegin(QDate(2026, 3, 1), QTime(0, 0));
// Still inside the period: the 120 paid out at exactly this second counts as money out.
const QDateTime kBalEnd(QDate(2026, 3, 31), QTime(23, 59, 59));

class BalanceBooks {
 public:
  // A failed open skips fill. A constructor cannot return the failure, so ok_ keeps it, and
  // booksOf hands out only books that are ok.
  explicit BalanceBooks(int engine) { ok_ = books_.open(engine) && fill(); }
  bool ok() const { return ok_; }
  QString error() const { return books_.error(); }
  core::DbTool& db() { return books_.db(); }
  reportstest::Books& books() { return books_; }

 private:
  bool money(int type, const QDateTime& date, const char* total, const QVariantMap& more) {
    // A braced list is evaluated from left to right, so ++ids_ has run before the code reads ids_:
    // the first bill gets ID 1 and code S1. With the two entries swapped, the code would lag one
    // behind.
    QVariantMap row{{"ID", ++ids_}, {"Code", QStringLiteral("S%1").arg(ids_)}, {"OrderType", type}, {"BillDate", date},
                    {"TotalPrice", testsupport::V(total)}, {"FlagE", 0}};
    // insert replaces a key that is already there, so the caller can override a default: the void
    // bill passes FlagE -1 over the 0 set above.
    for (auto it = more.begin(); it != more.end(); ++it) row.insert(it.key(), it.value());
    return books_.insert("JXC_SFB", row);
  }
  bool stock(int type, const QDateTime& date, const char* total, const QVariantMap& more) {
    // Shares the counter with money: the sixth money bill is S6, and the stock bill after it is
    // K7.
    QVariantMap row{{"ID", ++ids_}, {"Code", QStringLiteral("K%1").arg(ids_)}, {"OrderType", type}, {"BillDate", date},
                    {"TotalPrice", testsupport::V(total)}, {"FlagE", 0}};
    for (auto it = more.begin(); it != more.end(); ++it) row.insert(it.key(), it.value());
    return books_.insert("JXC_IOCK", row);
  }
  static QDateTime at(int month, int day) { return QDateTime(QDate(2026, month, day), QTime(10, 0)); }

  bool fill() {
    // Bills name their account by this text and not by its ID, so the same string has to go into
    // Pub_Bank, InAccount and OutAccount.
    const QString saving = QStringLiteral("O'Neil储蓄");
    // One chain of &&, so the first insert that fails ends the filling and makes the books not ok.
    // Partners get no table of their own here; they exist only through the names on their bills.
    return books_.insert("Pub_Bank", {{"ID", 1}, {"Code", "01"}, {"Name", saving}, {"BankAccount", "6222"}, {"OrderNo", 1}}) &&
           books_.insert("Pub_Bank", {{"ID", 2}, {"Code", "02"}, {"Name", "现金"}, {"OrderNo", 2}}) &&
           // 500 before the period; 300 in at its begin, 120 out at its end; 50 after; a void 999.
           money(81, at(2, 1), "500", {{"InAccount", saving}}) && money(81, kBalBegin, "300", {{"InAccount", saving}}) &&
           money(71, kBalEnd, "120", {{"OutAccount", saving}}) && money(81, at(4, 1), "50", {{"InAccount", saving}}) &&
           money(81, at(3, 2), "999", {{"InAccount", saving}, {"FlagE", -1}}) &&
           money(81, at(3, 3), "7", {{"InAccount", "无此账户"}}) &&
           // 甲 owes 1000 from before; in the period a return of 300 and a refund of 100.
           stock(41, at(2, 2), "1000", {{"Customer", "甲"}}) && stock(42, at(3, 5), "300", {{"Customer", "甲"}}) &&
           money(81, at(3, 6), "-100", {{"Customer", "甲"}}) &&
           // 乙: 70 billed, 50 received, both before the period.
           stock(48, at(2, 3), "70", {{"Customer", "乙"}}) && money(81, at(2, 4), "50", {{"Customer", "乙"}}) &&
           // A bill without a customer counts nowhere.
           stock(41, at(3, 7), "5", {{"Customer", ""}}) &&
           // Vendor 丙: bought 400, returned 100, paid 200 in the period.
           stock(31, at(3, 8), "400", {{"Vender", "丙"}}) && stock(33, at(3, 9), "100", {{"Vender", "丙"}}) &&
           money(71, at(3, 10), "200", {{"Vender", "丙"}});
  }

  reportstest::Books books_;
  bool ok_ = false;
  int ids_ = 0;
};

}  // namespace balancestest

class TestBalances : public QObject {
  Q_OBJECT

  std::unique_ptr<balancestest::BalanceBooks> books_[2];
  // Null when the books could not be opened or filled. The failed object stays in books_, so later
  // tests do not try again and its error text can still be read.
  balancestest::BalanceBooks* booksOf(int engine) {
    auto& b = books_[engine];
    if (!b) b = std::make_unique<balancestest::BalanceBooks>(engine);
    return b->ok() ? b.get() : nullptr;
  }

 private slots:
  void cleanupTestCase() {
    for (auto& b : books_) b.reset();
  }

  // The account name went into the statements between quotes: "O'Neil储蓄"
  // broke them. It is bound now.
  void bankBalancesBindTheAccountName_data() { testsupport::AddEngineRows(); }
  void bankBalancesBindTheAccountName() {
    QFETCH(int, engine);
    // Stands before booksOf, so the need for PostgreSQL is settled before anything tries to open
    // it.
    if (engine == 1) TV_REQUIRE_PG();
    balancestest::BalanceBooks* b = booksOf(engine);
    QVERIFY2(b, books_[engine] ? qPrintable(books_[engine]->error()) : "");
    const analyses::mdlRpt::AnlyResult r = analyses::mdlRpt::AnlyBankIO(b->db(), balancestest::kBalBegin, balancestest::kBalEnd);
    QVERIFY2(r.ok, qPrintable(r.error));
    // The rows follow Pub_Bank and not the bills: the 7 booked to an unknown account adds no row,
    // while 现金 has one without a single bill.
    QCOMPARE(r.rows->RecordCount(), 2);
    r.rows->MoveFirst();
    QCOMPARE(r.rows->Text("AccountName"), QStringLiteral("O'Neil储蓄"));
    QCOMPARE(r.rows->Text("BankAccount"), QStringLiteral("6222"));
    QCOMPARE(r.rows->Dec("QCMoney"), Decimal(500));
    QCOMPARE(r.rows->Dec("BQMoneyIn"), Decimal(300));
    QCOMPARE(r.rows->Dec("BQMoneyOut"), Decimal(120));
    // 500 + 300 - 120 = 680. The 300 dated on the first second of the period counts as money in,
    // not as opening balance; the 50 of April and the void 999 are in no column.
    QCOMPARE(r.rows->Dec("QMMoney"), Decimal(680));
    r.rows->MoveNext();
    QCOMPARE(r.rows->Text("AccountName"), QStringLiteral("现金"));
    QCOMPARE(r.rows->Dec("QMMoney"), Decimal(0));
  }

  // Absolute values broke opening + billed - settled = closing: the signs stay.
  void receivablesKeepTheirSigns_data() { testsupport::AddEngineRows(); }
  void receivablesKeepTheirSigns() {
    QFETCH(int, engine);
    if (engine == 1) TV_REQUIRE_PG();
    balancestest::BalanceBooks* b = booksOf(engine);
    QVERIFY(b);
    namespace a = analyses::mdlRpt;
    // 1 asks for the customers and the -1 further down for the vendors. The last argument is an
    // extra condition with its bound values, empty here.
    const a::AnlyResult r = a::AnlyYSF(b->db(), 1, balancestest::kBalBegin, balancestest::kBalEnd, {});
    QVERIFY2(r.ok, qPrintable(r.error));
    QCOMPARE(r.rows->RecordCount(), 2);
    r.rows->MoveFirst();
    QCOMPARE(r.rows->Text("Customer"), QStringLiteral("乙"));
    // 70 - 50 = 20 was left open before the period, so 乙 keeps its row although nothing moved in
    // March.
    QCOMPARE(r.rows->Dec("QMMoney"), Decimal(20));
    QCOMPARE(r.rows->Dec("QCMoney"), Decimal(20));
    QCOMPARE(r.rows->Dec("BQMoney"), Decimal(0));
    r.rows->MoveNext();
    QCOMPARE(r.rows->Text("Customer"), QStringLiteral("甲"));
    QCOMPARE(r.rows->Dec("QCMoney"), Decimal(1000));
    QCOMPARE(r.rows->Dec("BQMoney"), Decimal(-300));
    QCOMPARE(r.rows->Dec("BQSFMoney"), Decimal(-100));
    // 1000 + (-300) - (-100) = 800: the refund is a negative receipt, and taking it off raises
    // what 甲 owes. With absolute values the three columns would no longer lead to the closing
    // amount.
    QCOMPARE(r.rows->Dec("QMMoney"), Decimal(800));
    // The partner column depends on the side asked for: Customer here and Vender for -1, so a
    // reader must pick the name that fits.
    QVERIFY(r.rows->FieldNames().indexOf("Vender") < 0);
    // The condition on the partner keeps its rows; the value is bound.
    const a::AnlyResult one = a::AnlyYSF(b->db(), 1, balancestest::kBalBegin, balancestest::kBalEnd,
                                         {QStringLiteral(" and Customer = ?"), {QStringLiteral("甲")}});
    QVERIFY2(one.ok, qPrintable(one.error));
    QCOMPARE(one.rows->RecordCount(), 1);
    QCOMPARE(one.rows->Dec("QMMoney"), Decimal(800));

    const a::AnlyResult v = a::AnlyYSF(b->db(), -1, balancestest::kBalBegin, balancestest::kBalEnd, {});
    QVERIFY2(v.ok, qPrintable(v.error));
    QCOMPARE(v.rows->RecordCount(), 1);
    QCOMPARE(v.rows->Text("Vender"), QStringLiteral("丙"));
    QCOMPARE(v.rows->Dec("BQMoney"), Decimal(300));
    QCOMPARE(v.rows->Dec("BQSFMoney"), Decimal(200));
    // Nothing was open before, so 400 - 100 = 300 billed less 200 paid leaves 100. The amount owed
    // to a vendor is positive here, just like the amount a customer owes.
    QCOMPARE(v.rows->Dec("QMMoney"), Decimal(100));
  }
};

TV_TEST_GUILESS_MAIN(TestBalances)
#include "tst_balances.moc"
