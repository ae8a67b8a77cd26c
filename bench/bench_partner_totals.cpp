// A customer's totals after a bill is saved: one 10-line sales delivery saved
// for a customer with 10 bills on file and for one with 1,000, side by side
// in three rounds; their ratio. Beside it, what summing the customer's bills
// again costs (what every save did before the totals moved by difference).
// Then the same for a member: a member's card bill saved for a member with
// 10 rows on file (top-ups, card bills, desk settlements) and for one with
// 1,000, beside summing all his rows again.
// Usage: bench_partner_totals [sqlite|pg] [saves per round]

#include <cstdio>
#include <vector>

#include <QCoreApplication>
#include <QElapsedTimer>

#include "bills/OrderTypes.h"
#include "bills/helpers/BillsTestDb.h"
#include "bills/mdlJxcBillSave.h"
#include "bills/mdlJxcMember.h"
#include "bills/mdlJxcOrder.h"
#include "core/db/ScopedTransaction.h"
#include "BenchBills.h"
#include "BenchMedian.h"

namespace {

constexpr int kGoods = 10;

QString goodsCode(int i) { return QStringLiteral("G%1").arg(i, 4, 10, QChar('0')); }

qint64 gNextID = 1'000'000;

// `bills` sales deliveries of 100 for the customer, written raw, and his
// totals set to their sums.
bool fileBills(core::DbTool& db, const QString& code, const QString& name, int bills) {
  core::ScopedTransaction tx(db);
  for (int i = 0; i < bills; ++i)
    if (!db.Execute(QStringLiteral("Insert Into JXC_IOCK (ID, Code, OrderType, OrderCaption, CustomerCode, Customer, "
                                   "TotalPrice, YSFMoney, InOutType, FlagE, BillDate) "
                                   "Values (?, ?, 41, '销售出库单', ?, ?, 100, 0, -1, 0, ?)"),
                    {gNextID, QStringLiteral("OLD%1").arg(gNextID), code, name, QDateTime(QDate(2026, 1, 1), QTime(9, 0))}))
      return false;
    else
      ++gNextID;
  if (!db.Execute(QStringLiteral("Update Pub_Customer Set TotalJE=?, TotalYSFMoney=0, TotalWSFMoney=? Where Code=?"),
                  {100 * bills, 100 * bills, code}))
    return false;
  return tx.Commit();
}

// `rows` rows of the member's on file, a third each of top-ups of 1,000,
// card bills of 100 and card settlements at the desk of 50, written raw, and
// his totals summed from them.
bool fileMemberRows(core::DbTool& db, qint64 id, const QString& card, int rows) {
  core::ScopedTransaction tx(db);
  const QDateTime when(QDate(2026, 1, 1), QTime(9, 0));
  const QString byCard = QStringLiteral("储值卡扣除");
  for (int i = 0; i < rows; ++i, ++gNextID) {
    bool ok = true;
    switch (i % 3) {
      case 0:
        ok = db.Execute(QStringLiteral("Insert Into Mem_Pay (ID, ObjID, BillCode, BillDate, JFValue, JF) Values (?, ?, ?, ?, 1000, 10)"),
                        {gNextID, id, QStringLiteral("CZ%1").arg(gNextID), when});
        break;
      case 1:
        ok = db.Execute(QStringLiteral("Insert Into JXC_IOCK (ID, Code, OrderType, OrderCaption, ObjID, TotalPrice, YSFMoney, "
                                       "InOutType, FlagE, SKMode, BillDate) Values (?, ?, 41, '销售出库单', ?, 100, 0, -1, 0, ?, ?)"),
                        {gNextID, QStringLiteral("OLD%1").arg(gNextID), id, byCard, when});
        break;
      default:
        ok = db.Execute(QStringLiteral("Insert Into Hotel_SFB (ID, BillCode, CustomerCode, TotalPrice, TotalSumHK, SSMoney, SKMode, "
                                       "JSState, BillDate) Values (?, ?, ?, 50, 50, 50, ?, '已结账', ?)"),
                        {gNextID, QStringLiteral("JZ%1").arg(gNextID), card, byCard, when});
    }
    if (!ok) return false;
  }
  return bills::mdlJxc::RecomputeMemberTotals(db, id, card) && tx.Commit();
}

int gSerial = 0;

bool saveBill(billstest::Books& b, const QString& code, const QString& name, int member = 0) {
  QStringList goods;
  for (int i = 1; i <= kGoods; ++i) goods << goodsCode(i);
  return bench::SaveSalesDelivery(b, ++gSerial, code, name, goods, member);
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const int engine = argc > 1 && QByteArray(argv[1]) == "pg" ? 1 : 0;
  const int saves = argc > 2 ? QByteArray(argv[2]).toInt() : 30;
  billstest::Books b;
  if (!b.open(engine)) {
    std::fprintf(stderr, "no books: %s\n", qPrintable(b.error()));
    return 1;
  }
  core::DbTool& db = b.db();
  for (int i = 1; i <= kGoods; ++i)
    if (!b.addGoods(goodsCode(i), QStringLiteral("商品") + goodsCode(i)) ||
        !b.insert(QStringLiteral("JXC_CKCJB"),
                  {{"ID", i}, {"CKName", QStringLiteral("主仓库")}, {"CLCode", goodsCode(i)}, {"Amount", 0}})) {
      std::fprintf(stderr, "no goods: %s\n", qPrintable(db.LastError()));
      return 1;
    }
  std::printf("%s, %d saves a customer a round (CI build)\n", engine ? "PostgreSQL" : "SQLite", saves);
  std::printf("round | save, 10 bills | save, 1,000 bills | ratio | summing again, 10 | 1,000 | ratio\n");
  for (int round = 1; round <= 3; ++round) {
    const QString small = QStringLiteral("S%1").arg(round), large = QStringLiteral("L%1").arg(round);
    // Far above the IDs the saves drew so far.
    gNextID = qint64(round) * 10'000'000;
    if (!b.addCustomer(small, small) || !b.addCustomer(large, large) || !fileBills(db, small, small, 10) ||
        !fileBills(db, large, large, 1000)) {
      std::fprintf(stderr, "no customers: %s %s\n", qPrintable(b.error()), qPrintable(db.LastError()));
      return 1;
    }
    std::vector<double> smallMs, largeMs;
    bool ok = true;
    for (int i = 0; i <= saves && ok; ++i)
      for (const QString& who : {small, large}) {
        QElapsedTimer t;
        t.start();
        ok = ok && saveBill(b, who, who);
        // The first save of each warms the caches.
        if (i > 0) (who == small ? smallMs : largeMs).push_back(t.nsecsElapsed() / 1e6);
      }
    if (!ok) {
      std::fprintf(stderr, "save failed: %s\n", qPrintable(db.LastError()));
      return 1;
    }
    const auto sumAgain = [&](const QString& who) {
      return bench::MedianMs(saves, [&] { bills::mdlJxc::UpdatePartnerTotals(db, false, who, who); });
    };
    const double s = bench::Median(smallMs), l = bench::Median(largeMs);
    const double ss = sumAgain(small), ls = sumAgain(large);
    std::printf("%d | %.3f ms | %.3f ms | %.2fx | %.3f ms | %.3f ms | %.1fx\n", round, s, l, l / s, ss, ls, ls / ss);
    std::fflush(stdout);
  }

  // Members: the same bill, paid by card, for a member with 10 rows and one
  // with 1,000.
  std::printf("round | member's card bill, 10 rows | 1,000 rows | ratio | summing again, 10 | 1,000 | ratio\n");
  for (int round = 1; round <= 3; ++round) {
    const qint64 small = 100 + round, large = 200 + round;
    const QString smallCard = QStringLiteral("MS%1").arg(round), largeCard = QStringLiteral("ML%1").arg(round);
    gNextID = 100'000'000 + qint64(round) * 10'000'000;
    if (!b.addMember(int(small), smallCard, smallCard) || !b.addMember(int(large), largeCard, largeCard) ||
        !fileMemberRows(db, small, smallCard, 10) || !fileMemberRows(db, large, largeCard, 1000)) {
      std::fprintf(stderr, "no members: %s %s\n", qPrintable(b.error()), qPrintable(db.LastError()));
      return 1;
    }
    std::vector<double> smallMs, largeMs;
    bool ok = true;
    for (int i = 0; i <= saves && ok; ++i)
      for (const qint64 who : {small, large}) {
        QElapsedTimer t;
        t.start();
        ok = ok && saveBill(b, QStringLiteral("S1"), QStringLiteral("S1"), int(who));
        if (i > 0) (who == small ? smallMs : largeMs).push_back(t.nsecsElapsed() / 1e6);
      }
    if (!ok) {
      std::fprintf(stderr, "member save failed: %s\n", qPrintable(db.LastError()));
      return 1;
    }
    const auto sumAgain = [&](qint64 who, const QString& card) {
      return bench::MedianMs(saves, [&] { bills::mdlJxc::RecomputeMemberTotals(db, who, card); });
    };
    const double s = bench::Median(smallMs), l = bench::Median(largeMs);
    const double ss = sumAgain(small, smallCard), ls = sumAgain(large, largeCard);
    std::printf("%d | %.3f ms | %.3f ms | %.2fx | %.3f ms | %.3f ms | %.1fx\n", round, s, l, l / s, ss, ls, ls / ss);
    std::fflush(stdout);
  }
  return 0;
}
