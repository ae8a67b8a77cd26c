/*
 * Turns recordsets into in-memory tables of money per partner. One path converts each row of a
 * report query with a rate function from the caller, gathers the products in a sorted map and
 * writes the table afterwards. The other runs its own query for open bills, lets AgeColumn pick
 * one of nine columns and keeps the running totals in the table itself, with a hash from partner
 * to table row.
 */
#include "analyses/mdlRptMoney.h"

#include <array>
#include <map>
#include <tuple>

#include <QHash>

#include "analyses/AnlyCommon.h"
#include "bills/mdlJxcLookup.h"
#include "core/db/Recordset.h"

namespace analyses::mdlRpt {

using core::Decimal;
using Kind = ResultTable::Kind;

MoneyRate CurrencyListRate() {
  return [](const QString& money, QString& base) { return bills::mdlJxc::GetBaseMoney(money, base); };
}

// The walk moves the caller's cursor and leaves it at the end. Without rows the result has its
// columns but no lines.
ResultTable AnlyIOMoneyType(int direction, core::Recordset& rows, const MoneyRate& rate) {
  const QString partner = direction == 1 ? QStringLiteral("Vender") : QStringLiteral("Customer");
  ResultTable t({{QStringLiteral("CorpCode"), Kind::Text},
                 {QStringLiteral("MoneyType"), Kind::Text},
                 {partner, Kind::Text},
                 {QStringLiteral("SumAmountEx"), Kind::Decimal},
                 {QStringLiteral("SumHKEx"), Kind::Decimal},
                 {QStringLiteral("SumCessPEx"), Kind::Decimal},
                 {QStringLiteral("SumPriceEx"), Kind::Decimal}});
  const QStringList sums{QStringLiteral("SumAmount"), QStringLiteral("SumHK"), QStringLiteral("SumCessP"),
                         QStringLiteral("SumPrice")};
  // The rows come out ordered by partner code, partner and money, whatever
  // order the database gave: the grid's subtotals gather runs of one code.
  struct Group {
    QString code, base, who;
    std::array<Decimal, 4> sums{};
  };
  std::map<std::tuple<QString, QString, QString>, Group> groups;
  for (rows.MoveFirst(); !rows.Eof(); rows.MoveNext()) {
    QString base;
    const QString money = rows.Text(QStringLiteral("MoneyType"));
    // Without a rate function the factor is 1 and the row stays in its own money type, as it does
    // when the rate names no base. With a factor of 7, an amount of 100 adds 700 to the group of
    // the base type.
    Decimal factor = rate ? rate(money, base) : Decimal(1);
    if (base.isEmpty()) base = money;
    const QString code = rows.Text(QStringLiteral("CorpCode"));
    const QString who = rows.Text(partner);
    Group& g = groups[{code, who, base}];
    g.code = code;
    g.base = base;
    g.who = who;
    // Conversion comes before adding, since one group can mix money types with different factors.
    // Index i ties each sum to its name in the list above.
    for (size_t i = 0; i < g.sums.size(); ++i) g.sums[i] = g.sums[i] + rows.Dec(sums[qsizetype(i)]) * factor;
  }
  for (const auto& [key, g] : groups) {
    const int r = t.AddRow();
    t.Set(r, QStringLiteral("CorpCode"), g.code);
    t.Set(r, QStringLiteral("MoneyType"), g.base);
    t.Set(r, partner, g.who);
    for (size_t i = 0; i < g.sums.size(); ++i) t.Set(r, sums[qsizetype(i)] + QStringLiteral("Ex"), g.sums[i].toVariant());
  }
  return t;
}

// The tests run upwards and the first match wins, so each needs only its upper bound; reordering
// them would change the result.
int AgeColumn(qint64 n) {
  if (n < 31) return 1;
  if (n < 40) return 2;
  if (n == 40) return 3;
  if (n <= 90) return 4;
  if (n <= 180) return 5;
  if (n <= 270) return 6;
  if (n <= 365) return 7;
  if (n <= 731) return 8;
  return 9;
}

ResultTable AnlySFB(core::DbTool& db, int direction, const QDate& today, QString* error) {
  const bool payables = direction == -1;
  const QString partner = payables ? QStringLiteral("Vender") : QStringLiteral("Customer");
  std::vector<ResultTable::Column> columns{{partner, Kind::Text}};
  for (int i = 1; i <= 9; ++i) columns.push_back({QStringLiteral("Days%1").arg(i), Kind::Decimal});
  ResultTable t(columns);
  // Table rows are added when a partner is first met, so this Order By also sets the order of the
  // result.
  auto rs = db.OpenRecordset(QStringLiteral("Select Customer, Vender, Code, BillDate, SFKTimeLimit, (TotalPrice-YSFMoney) "
                                            "As WSFMoney From JXC_IOCK Where OrderType=? And Nz(FlagE,0) <> -1 Order By ") +
                                 partner,
                             {payables ? 31 : 41});
  // A failed query returns a table without rows too; only the error text tells it from a run that
  // found no bills.
  if (!rs) {
    if (error) *error = db.LastError();
    kAnlyLog.Error(QStringLiteral("AnlySFB"), QString(), db.LastError());
    return t;
  }
  QHash<QString, int> rowOf;
  for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext()) {
    const QDate due = rs->Date(QStringLiteral("BillDate")).date().addDays(rs->Int(QStringLiteral("SFKTimeLimit")));
    // A bill dated 1 March with a limit of 30 days is due on 31 March; on 10 May it is 40 days
    // over and lands in Days3. Without a valid due date it counts as 0 days, so Days1.
    const qint64 overdue = due.isValid() ? due.daysTo(today) : 0;
    const QString who = rs->Text(partner);
    auto it = rowOf.find(who);
    if (it == rowOf.end()) {
      const int r = t.AddRow();
      t.Set(r, partner, who);
      it = rowOf.insert(who, r);
    }
    const QString column = QStringLiteral("Days%1").arg(AgeColumn(overdue));
    // The cell is read, increased and written back, so several bills of one age add up.
    t.Set(it.value(), column,
          (Decimal::FromVariant(t.Get(it.value(), column)) + rs->Dec(QStringLiteral("WSFMoney"))).toVariant());
  }
  return t;
}

}  // namespace analyses::mdlRpt
