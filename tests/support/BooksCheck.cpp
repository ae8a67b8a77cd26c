/*
 * Compares the totals, states and codes stored in a hotel database with the rows they derive from
 * and lists each mismatch as a break. Reader::run() first finds the tables present, their row
 * counts and the bills with their lines; the checks after it share those maps and otherwise run
 * their own selects. CheckBooksAtEnd() wraps this for tests: it drops the breaks a test announced
 * through BooksBrokenOnPurpose() and those pending for its class, then fails the running test or,
 * outside one, writes to stderr and counts. The switch, the announcements and the counters are
 * globals of the process.
 */
#include "support/BooksCheck.h"
#include "support/BooksPending.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <set>

#include <QElapsedTimer>
#include <QHash>
#include <QSet>
#include <QStringList>
#include <QtTest>

#include "bills/Namings.h"
#include "core/Decimal.h"
#include "core/DbGlobals.h"
#include "core/Globals.h"
#include "core/db/DbTool.h"
#include "core/db/Recordset.h"

namespace testsupport {

using core::Decimal;

namespace {

// These texts are matched exactly against stored column values, so they are data and must stay as
// the database has them.
const QString kStaying = QStringLiteral("正在消费");
constexpr qint64 kLeisureRoomLine = 2;  // MtlType of a leisure room taken as a line
const QString kCard = QStringLiteral("储值卡扣除");
const QString kOnAccount = QStringLiteral("挂账");
const QString kFree = QStringLiteral("免费");
const QString kCancelled = QStringLiteral("退单");
const QString kBusy = QStringLiteral("忙");
// The bill kinds that are a member's own (his ID in ObjID).
const QList<int> kMemberKinds{46, 47};

Decimal money(Decimal v) { return v.round(2); }
QString num(Decimal v) { return v.toString(); }

// The rows of one statement, each column read by name; false when it
// failed (the reason in `error`).
bool eachRow(core::DbTool& db, const QString& sql, QString& error, const std::function<void(core::Recordset&)>& row) {
  core::RecordsetPtr rs = db.OpenRecordset(sql);
  if (!rs) {
    error = sql + QStringLiteral(": ") + db.LastError();
    return false;
  }
  for (; !rs->Eof(); rs->MoveNext()) row(*rs);
  return true;
}

// Serves one run: the maps are filled once and never cleared, so a second run() on the same object
// would add the bill lines again.
class Reader {
 public:
  explicit Reader(core::DbTool& db) : db_(db) {}

  BooksReport run() {
    // A table missing from this list counts as absent for has() and as empty for size(), even if
    // the database has it, so a check on a further table needs its name here. Names are stored in
    // lower case, and has() and size() lower theirs too, so upper and lower case do not matter.
    for (const QString& t : {QStringLiteral("Hotel_BKKD"), QStringLiteral("Hotel_SFB"), QStringLiteral("Hotel_XFMX"),
                             QStringLiteral("Hotel_YJGL"), QStringLiteral("YL_JS"), QStringLiteral("JXC_CKCJB"),
                             QStringLiteral("JXC_IOCK"), QStringLiteral("JXC_SFB"), QStringLiteral("Pub_Vender"),
                             QStringLiteral("Pub_Customer"), QStringLiteral("Member"), QStringLiteral("Mem_Pay"),
                             QStringLiteral("Hotel_Order"), QStringLiteral("YL_SP"), QStringLiteral("Hotel"),
                             QStringLiteral("YL_Hotel"), QStringLiteral("CY_Table"), QStringLiteral("Pub_CJB"),
                             QStringLiteral("JXC_IOCKCJB")})
      if (db_.TableExists(t)) tables_.insert(t.toLower());
    // Without sizes and bills no identity can be judged, so the run stops with read false and the
    // reason left in error.
    if (!readSizes() || !readBills()) {
      report_.read = false;
      return report_;
    }
    // An identity whose tables cannot be read is broken (a test that drops a
    // table on purpose names it).
    const auto each = [&](BooksIdentity identity, bool (Reader::*check)()) {
      // Cleared before each check so that the text below carries the reason of this check and not
      // of an earlier one. A failed read becomes a break of that identity, and the next checks
      // still run.
      report_.error.clear();
      if (!(this->*check)()) broken(identity, QStringLiteral("could not be read: ") + report_.error);
    };
    each(BooksIdentity::Settlements, &Reader::settlements);
    each(BooksIdentity::Tiles, &Reader::tiles);
    each(BooksIdentity::Technicians, &Reader::technicians);
    each(BooksIdentity::StockCache, &Reader::stockCache);
    each(BooksIdentity::Partners, &Reader::partners);
    each(BooksIdentity::Members, &Reader::members);
    each(BooksIdentity::Deposits, &Reader::deposits);
    each(BooksIdentity::Codes, &Reader::codes);
    each(BooksIdentity::Cards, &Reader::cards);
    // The reasons already stand in the breaks; error has a meaning only when read is false.
    report_.error.clear();
    return report_;
  }

 private:
  // One row of Hotel_BKKD: tile is its Code, rel the settlement code in RelBillCode, stay the
  // RZState and deposit the YJMoney.
  struct Bill {
    QString code, tile, rel, stay;
    Decimal deposit;
  };
  // Per bill, net adds up SumP and list adds up Amount times OriginPrice: 3 at 50 with a SumP of
  // 120 give net 120 and list 150.
  struct LineSums {
    Decimal net, list;
    int count = 0;
  };

  bool has(const char* table) const { return tables_.contains(QString::fromLatin1(table).toLower()); }
  // Rows of a table present in the set (0 when it has none or lacks it).
  qint64 size(const char* table) const { return sizes_.value(QString::fromLatin1(table).toLower()); }

  // How many rows each table holds, in one statement: an identity with
  // nothing to compare is not read at all.
  bool readSizes() {
    // Both lists grow in the same pass because a QSet has no fixed order; field i of the answer
    // belongs to names[i].
    QStringList parts, names;
    for (const QString& t : tables_) {
      parts << QStringLiteral("(Select Count(*) From %1)").arg(t);
      names << t;
    }
    if (parts.isEmpty()) return true;
    core::RecordsetPtr rs = db_.OpenRecordset(QStringLiteral("Select ") + parts.join(QStringLiteral(", ")));
    if (!rs || rs->Eof()) {
      report_.error = db_.LastError();
      return false;
    }
    for (int i = 0; i < names.size(); ++i) sizes_[names[i]] = rs->Field(i).toLongLong();
    return true;
  }
  bool rows(const QString& sql, const std::function<void(core::Recordset&)>& row) {
    return eachRow(db_, sql, report_.error, row);
  }
  // The identity is that of the fact at fault, not of the check: settlements() also files Deposits
  // and PaidOut, so leaving out Settlements does not silence those.
  void broken(BooksIdentity identity, const QString& what) { report_.breaks.push_back({identity, what}); }

  // Loads the bills by code, the way back from settlements to bills, and the line sums.
  // settlements(), tiles(), technicians() and deposits() look into these maps, so it has to come
  // before them.
  bool readBills() {
    if (!has("Hotel_BKKD")) return true;
    if (!rows(QStringLiteral("Select BillCode, Code, RelBillCode, RZState, YJMoney From Hotel_BKKD"), [&](core::Recordset& r) {
          Bill b{r.Text(QStringLiteral("BillCode")), r.Text(QStringLiteral("Code")), r.Text(QStringLiteral("RelBillCode")),
                 r.Text(QStringLiteral("RZState")), r.Dec(QStringLiteral("YJMoney"))};
          bills_[b.code] = b;
          // Several bills can name one settlement, so a list is collected per settlement code. An
          // empty RelBillCode is left out, or unrelated bills would gather under the empty code.
          if (!b.rel.isEmpty()) settledBy_[b.rel] << b.code;
        }))
      return false;
    // lines_ then stays empty, and a settlement that is not cancelled must have a TotalSumHK of
    // zero.
    if (size("Hotel_XFMX") == 0) return true;
    return rows(QStringLiteral("Select BillCode, Amount, OriginPrice, SumP, MtlType, CLCode From Hotel_XFMX"), [&](core::Recordset& r) {
      // A leisure room taken into a bill as a line is held under that bill.
      if (r.Int(QStringLiteral("MtlType")) == kLeisureRoomLine)
        roomLines_[r.Text(QStringLiteral("BillCode"))] << r.Text(QStringLiteral("CLCode"));
      // A room line counts in the sums as well; roomLines_ only adds the exemption used by
      // tiles().
      LineSums& s = lines_[r.Text(QStringLiteral("BillCode"))];
      s.net += r.Dec(QStringLiteral("SumP"));
      s.list += r.Dec(QStringLiteral("Amount")) * r.Dec(QStringLiteral("OriginPrice"));
      ++s.count;
    });
  }

  // A settlement and the stored lines of the bills it settles; its parts.
  bool settlements() {
    if (size("Hotel_SFB") == 0 || !has("Hotel_BKKD")) return true;
    return rows(QStringLiteral("Select BillCode, JSState, SKMode, TotalPrice, TotalSumHK, YHMoney, YJMoney, QDMoney, "
                               "DJQMoney, SSMoney From Hotel_SFB"),
                [&](core::Recordset& r) {
                  const QString code = r.Text(QStringLiteral("BillCode"));
                  const QString kind = r.Text(QStringLiteral("JSState")).trimmed();
                  const QString mode = r.Text(QStringLiteral("SKMode")).trimmed();
                  const Decimal total = r.Dec(QStringLiteral("TotalPrice"));
                  const Decimal listTotal = r.Dec(QStringLiteral("TotalSumHK"));
                  const Decimal deposit = r.Dec(QStringLiteral("YJMoney"));
                  const Decimal received = r.Dec(QStringLiteral("SSMoney"));
                  // What is left to pay after the deposit, QDMoney and DJQMoney: a total of 80
                  // with 30, 0 and 10 leaves 40.
                  const Decimal rest = total - deposit - r.Dec(QStringLiteral("QDMoney")) - r.Dec(QStringLiteral("DJQMoney"));
                  const QString who = QStringLiteral("settlement %1 (%2, total %3)").arg(code, kind.isEmpty() ? QStringLiteral("-") : kind, num(total));
                  // The bills it settles: those that name it, or a quick bill
                  // under its own code.
                  QStringList settled = settledBy_.value(code);
                  if (settled.isEmpty() && bills_.count(code)) settled << code;
                  if (settled.isEmpty()) {
                    broken(BooksIdentity::Settlements, who + QStringLiteral(" settles no bill"));
                    return;
                  }
                  Decimal net, list, deposits;
                  for (const QString& b : settled) {
                    const auto l = lines_.find(b);
                    if (l != lines_.end()) {
                      net += l->second.net;
                      list += l->second.list;
                    }
                    deposits += bills_[b].deposit;
                  }
                  const QString billsText = settled.join(QStringLiteral(", "));
                  // A cancelled bill's lines go with it; its money is what it received (nothing).
                  if (kind != kCancelled) {
                    // The total before discount must match to the cent, whereas the charge may lie
                    // below the net lines and is wrong only above them: with list 100 and net 90,
                    // a total of 85 passes and 95 breaks.
                    if (money(listTotal) != money(list))
                      broken(BooksIdentity::Settlements,
                             who + QStringLiteral(": total before discount %1, its bills' stored lines (%2) %3")
                                       .arg(num(listTotal), billsText, num(money(list))));
                    if (money(total) > money(net))
                      broken(BooksIdentity::Settlements, who + QStringLiteral(" charges more than its bills' stored lines (%1) %2")
                                                                   .arg(billsText, num(money(net))));
                  }
                  // The difference is taken without its sign, so YHMoney is expected as a positive
                  // figure: 100 before discount and a total of 85 need 15. This holds for
                  // cancelled settlements too.
                  if (money(r.Dec(QStringLiteral("YHMoney"))) != money((listTotal - total).abs()))
                    broken(BooksIdentity::Settlements, who + QStringLiteral(": discount %1, before discount %2")
                                                                 .arg(num(r.Dec(QStringLiteral("YHMoney"))), num(listTotal)));
                  // A settlement over two bills with deposits of 100 and 50 must show 150.
                  if (money(deposit) != money(deposits))
                    broken(BooksIdentity::Deposits, who + QStringLiteral(": deposit %1, its bills' deposits %2")
                                                          .arg(num(deposit), num(money(deposits))));
                  // What a settlement receives is never below nothing but where the
                  // deposit it holds is more than the bill: then that excess
                  // alone goes back.
                  const Decimal floor = std::min(Decimal(), money(total - deposit));
                  // A total of 80 with a deposit of 100 gives a floor of -20: receiving -20
                  // passes, and -25 is reported as 5 paid out. With a deposit of 30 the difference
                  // is positive and the floor is zero.
                  if (money(received) < floor)
                    broken(BooksIdentity::PaidOut, who + QStringLiteral(" received %1 with a deposit of %2: %3 paid out")
                                                       .arg(num(received), num(deposit), num(floor - money(received))));
                  const Decimal owed = money(rest - received);
                  // Cancelled and free settlements must receive nothing, and being tested first
                  // they skip the rules on what is owed. On account needs something still owed,
                  // and the others must come out at exactly zero: with 40 left to pay, 40 received
                  // settles the bill, while 10 received leaves 30 and suits only an account.
                  if (kind == kCancelled || kind == kFree || mode == kFree) {
                    if (!received.isZero())
                      broken(BooksIdentity::Settlements, who + QStringLiteral(" received %1").arg(num(received)));
                  } else if (kind == kOnAccount) {
                    if (owed <= Decimal(0))
                      broken(BooksIdentity::Settlements,
                             who + QStringLiteral(" is on account but owes %1 (received %2)").arg(num(owed), num(received)));
                  } else if (!owed.isZero()) {
                    broken(BooksIdentity::Settlements, who + QStringLiteral(" is settled but received %1 of %2")
                                                             .arg(num(received), num(money(rest))));
                  }
                });
  }

  // A tile is open exactly when it holds an open bill; an attached tile
  // hangs under an open main tile.
  bool tiles() {
    if (!has("Hotel_BKKD")) return true;
    // Filled across all four tables, so a bill held by tiles of two different tables is seen below
    // as held twice.
    std::map<QString, QStringList> holders;  // open bill -> tiles holding it
    for (const char* name : {"YL_SP", "Hotel", "YL_Hotel", "CY_Table"}) {
      if (size(name) == 0) continue;
      const QString table = QString::fromLatin1(name);
      struct Tile {
        qint64 id, parent;
        int state;
        QString code, bill, parentCode;
      };
      // The whole table is read before a tile is judged, because a tile may come before its main
      // tile. Parent ids are looked up within this table only.
      std::map<qint64, Tile> byId;
      if (!rows(QStringLiteral("Select ID, Code, State, BillCode, ParentID, ParentCode From %1").arg(table), [&](core::Recordset& r) {
            Tile t{r.Int(QStringLiteral("ID")), r.Int(QStringLiteral("ParentID")), int(r.Int(QStringLiteral("State"))),
                   r.Text(QStringLiteral("Code")), r.Text(QStringLiteral("BillCode")).trimmed(),
                   r.Text(QStringLiteral("ParentCode")).trimmed()};
            byId[t.id] = t;
          }))
        return false;
      for (const auto& [id, t] : byId) {
        const QString who = QStringLiteral("%1 %2 (state %3, bill '%4')").arg(table, t.code).arg(t.state).arg(t.bill);
        const auto b = t.bill.isEmpty() ? bills_.end() : bills_.find(t.bill);
        // The tile must name a bill that exists and is still staying; a code left over from a
        // finished bill counts as none.
        const bool holdsOpen = b != bills_.end() && b->second.stay == kStaying;
        if (t.state == 1) {
          // The order of the branches matters. A leisure room held as a line is let through before
          // the comparison of codes would report it; it stays out of holders, so it does not count
          // as a second tile of the bill, and the continue also passes over the main tile rules
          // below.
          if (!holdsOpen)
            broken(BooksIdentity::Tiles, who + QStringLiteral(" is open without an open bill"));
          else if (b->second.tile != t.code && table == QLatin1String("YL_Hotel") && roomLines_[t.bill].contains(t.code))
            continue;  // a leisure room taken into the bill of another tile, as a line of it
          else if (b->second.tile != t.code)
            broken(BooksIdentity::Tiles, who + QStringLiteral(": its bill names tile %1").arg(b->second.tile));
          else
            holders[t.bill] << table + QLatin1Char(' ') + t.code;
        } else if (holdsOpen) {
          broken(BooksIdentity::Tiles, who + QStringLiteral(" holds an open bill"));
        }
        // ParentID 0 marks a tile that is attached to no other; the rules from here on are for
        // attached ones.
        if (t.parent == 0) continue;
        const auto p = byId.find(t.parent);
        // This break does not end the pass: the main tile is checked as well, so one tile can
        // yield several breaks.
        if (t.state != 1)
          broken(BooksIdentity::Tiles, who + QStringLiteral(" is attached to tile id %1 without a bill of its own").arg(t.parent));
        if (p == byId.end()) {
          broken(BooksIdentity::Tiles, who + QStringLiteral(" is attached to tile id %1, which does not exist").arg(t.parent));
          continue;
        }
        const Tile& main = p->second;
        if (main.state != 1)
          broken(BooksIdentity::Tiles, who + QStringLiteral(" is attached to %1, which is not open (state %2)").arg(main.code).arg(main.state));
        if (main.parent != 0)
          broken(BooksIdentity::Tiles, who + QStringLiteral(" is attached to %1, which is attached itself").arg(main.code));
        // An empty ParentCode is accepted, as the id already gives the main tile.
        if (!t.parentCode.isEmpty() && t.parentCode != main.code)
          broken(BooksIdentity::Tiles, who + QStringLiteral(" names main tile %1 by code, %2 by id").arg(t.parentCode, main.code));
      }
    }
    // The opposite direction: the loop above starts from tiles and would miss an open bill that no
    // tile holds. A tile whose code differs from the bill's was not entered in holders, so such a
    // case can show up here too.
    for (const auto& [code, b] : bills_) {
      if (b.stay != kStaying) continue;
      const QStringList held = holders[code];
      if (held.size() != 1)
        broken(BooksIdentity::Tiles, QStringLiteral("open bill %1 of tile %2 is held by %3 open tiles (%4)")
                                         .arg(code, b.tile)
                                         .arg(held.size())
                                         .arg(held.join(QStringLiteral(", "))));
    }
    return true;
  }

  // A technician is busy exactly when a running service of an open bill names him.
  bool technicians() {
    if (size("YL_JS") == 0 || !has("Hotel_XFMX") || !has("Hotel_BKKD")) return true;
    // Maps a technician's code to his running services, each written as bill/line id for the
    // message.
    std::map<QString, QStringList> serving;
    if (!rows(QStringLiteral("Select ID, BillCode, CodeEx From Hotel_XFMX Where MtlType=1 And StopJS<>1"), [&](core::Recordset& r) {
          const auto b = bills_.find(r.Text(QStringLiteral("BillCode")));
          // A service that was not stopped but belongs to a finished or unknown bill makes nobody
          // busy.
          if (b == bills_.end() || b->second.stay != kStaying) return;
          serving[r.Text(QStringLiteral("CodeEx")).trimmed()] << b->first + QLatin1Char('/') + r.Text(QStringLiteral("ID"));
        }))
      return false;
    return rows(QStringLiteral("Select Code, JSState From YL_JS"), [&](core::Recordset& r) {
      const QString code = r.Text(QStringLiteral("Code")).trimmed();
      const bool busy = r.Text(QStringLiteral("JSState")).trimmed() == kBusy;
      const auto s = serving.find(code);
      const bool running = s != serving.end();
      if (busy && !running)
        broken(BooksIdentity::Technicians, QStringLiteral("technician %1 is busy with no running service").arg(code));
      else if (!busy && running)
        broken(BooksIdentity::Technicians, QStringLiteral("technician %1 is idle while serving %2")
                                               .arg(code, s->second.join(QStringLiteral(", "))));
    });
  }

  // The running stock figures (the rows the refresh wrote, GG "1") equal the
  // movements they cache; one row per warehouse and goods.
  bool stockCache() {
    if (size("JXC_CKCJB") == 0) return true;
    // gUseYLStockView decides which view supplies the movements; without that view there is
    // nothing to compare against and the check passes.
    const QString view = core::gUseYLStockView == 1 ? QStringLiteral("v_cjkcYL") : QStringLiteral("v_cjkc");
    if (!db_.ViewExists(view)) return true;
    using Pair = std::pair<QString, QString>;
    std::map<Pair, Decimal> moved;
    if (!rows(QStringLiteral("Select CKName, CLCode, IOType, Amount From %1").arg(view), [&](core::Recordset& r) {
          // IOType works as the sign: 10 with type 1 and 3 with type -1 leave 7.
          moved[{r.Text(QStringLiteral("CKName")), r.Text(QStringLiteral("CLCode"))}] +=
              Decimal(int(r.Int(QStringLiteral("IOType")))) * r.Dec(QStringLiteral("Amount"));
        }))
      return false;
    std::map<Pair, int> seen;
    return rows(QStringLiteral("Select ID, CKName, CLCode, Amount, GG From JXC_CKCJB"), [&](core::Recordset& r) {
      const Pair pair{r.Text(QStringLiteral("CKName")), r.Text(QStringLiteral("CLCode"))};
      // A row under no warehouse is no stock figure: the movements without
      // a warehouse are counted under none, and a bill's save drops such rows.
      if (pair.first.trimmed().isEmpty()) return;
      // Testing for exactly 2 reports a repeated pair once, however many rows follow. The count
      // comes before the GG test, so rows with another GG count as duplicates as well.
      if (++seen[pair] == 2)
        broken(BooksIdentity::StockCache, QStringLiteral("goods %1 in warehouse '%2' has more than one stock row").arg(pair.second, pair.first));
      if (r.Text(QStringLiteral("GG")).trimmed() != QLatin1String("1")) return;
      const Decimal cached = r.Dec(QStringLiteral("Amount")).round(4);
      // A pair without movements starts at zero here, so its stock row must hold zero. Quantities
      // are compared to four places, money elsewhere to two.
      const Decimal sum = moved[pair].round(4);
      if (cached != sum)
        broken(BooksIdentity::StockCache, QStringLiteral("goods %1 in warehouse '%2': stock %3, its movements %4")
                                              .arg(pair.second, pair.first, num(cached), num(sum)));
    });
  }

  // Vendor and customer totals equal the bills that name them now.
  bool partners() {
    if (!has("JXC_IOCK") || !has("JXC_SFB") || size("Pub_Vender") + size("Pub_Customer") == 0) return true;
    // Above version 10 a row with a FlagE of -1 or less is left out of the sums; up to 10 every
    // row counts, whatever FlagE holds.
    const bool leaveOutVoid = core::gDBVer > 10;
    struct Sums {
      Decimal goods, paid;
    };
    // The key is code and name together, so a bill that carries another name does not count for
    // the partner.
    std::map<std::pair<QString, QString>, Sums> vendors, customers;
    const auto live = [&](core::Recordset& r) { return !leaveOutVoid || r.Int(QStringLiteral("FlagE")) > -1; };
    if (!rows(QStringLiteral("Select OrderType, CustomerCode, Vender, Customer, TotalPrice, InOutType, FlagE From JXC_IOCK"),
              [&](core::Recordset& r) {
                if (!live(r)) return;
                const int type = int(r.Int(QStringLiteral("OrderType")));
                const Decimal moved = r.Dec(QStringLiteral("TotalPrice")) * Decimal(int(r.Int(QStringLiteral("InOutType"))));
                const QString code = r.Text(QStringLiteral("CustomerCode"));
                // Vendor goods take the movement's sign as it is, customer goods the reverse: 200
                // with InOutType 1 adds 200 for a vendor, and 200 with -1 adds 200 for a customer.
                if (type == 31 || type == 33) vendors[{code, r.Text(QStringLiteral("Vender"))}].goods += moved;
                if (type == 41 || type == 42 || type == 48) customers[{code, r.Text(QStringLiteral("Customer"))}].goods -= moved;
              }))
      return false;
    if (!rows(QStringLiteral("Select OrderType, CustomerCode, Vender, Customer, TotalPrice, FlagE From JXC_SFB"), [&](core::Recordset& r) {
          if (!live(r)) return;
          const int type = int(r.Int(QStringLiteral("OrderType")));
          const QString code = r.Text(QStringLiteral("CustomerCode"));
          if (type == 71) vendors[{code, r.Text(QStringLiteral("Vender"))}].paid += r.Dec(QStringLiteral("TotalPrice"));
          if (type == 81) customers[{code, r.Text(QStringLiteral("Customer"))}].paid += r.Dec(QStringLiteral("TotalPrice"));
        }))
      return false;
    const auto check = [&](const char* table, std::map<std::pair<QString, QString>, Sums>& sums) {
      if (!has(table)) return true;
      return rows(QStringLiteral("Select Code, Name, TotalJE, TotalYSFMoney, TotalWSFMoney From %1").arg(QLatin1String(table)),
                  [&](core::Recordset& r) {
                    const std::pair<QString, QString> key{r.Text(QStringLiteral("Code")), r.Text(QStringLiteral("Name"))};
                    // A partner that no bill names gets zero sums here and must show zero totals.
                    const Sums s = sums[key];
                    const Decimal je = r.Dec(QStringLiteral("TotalJE")), ysf = r.Dec(QStringLiteral("TotalYSFMoney")),
                                  wsf = r.Dec(QStringLiteral("TotalWSFMoney"));
                    // The open amount is derived from the other two: goods of 500 and 300 paid
                    // require a TotalWSFMoney of 200.
                    if (money(je) != money(s.goods) || money(ysf) != money(s.paid) || money(wsf) != money(s.goods - s.paid))
                      broken(BooksIdentity::Partners,
                             QStringLiteral("%1 %2 %3: totals %4 / paid %5 / open %6, its bills %7 / %8 / %9")
                                 .arg(QLatin1String(table), key.first, key.second, num(je), num(ysf), num(wsf), num(money(s.goods)),
                                      num(money(s.paid)), num(money(s.goods - s.paid))));
                  });
    };
    // If reading the vendors fails, the customers are not checked; run() reports that as one
    // break.
    return check("Pub_Vender", vendors) && check("Pub_Customer", customers);
  }

  // Stored value and spending equal top-ups and payments; every card
  // payment and top-up belongs to a member, and a card number to one member.
  bool members() {
    if (!has("Member") || size("Member") + size("Mem_Pay") + size("Hotel_SFB") == 0) return true;
    const bool leaveOutVoid = core::gDBVer > 10;
    struct M {
      qint64 id;
      QString code;
      Decimal je, jf, xf, xfczk;
    };
    std::vector<M> list;
    QHash<QString, int> codes;
    QSet<qint64> ids;
    if (!rows(QStringLiteral("Select ID, Code, TotalJE, TotalJF, TotalXF, TotalXFCZK From Member"), [&](core::Recordset& r) {
          list.push_back({r.Int(QStringLiteral("ID")), r.Text(QStringLiteral("Code")), r.Dec(QStringLiteral("TotalJE")),
                          r.Dec(QStringLiteral("TotalJF")), r.Dec(QStringLiteral("TotalXF")), r.Dec(QStringLiteral("TotalXFCZK"))});
          ids.insert(list.back().id);
          if (!list.back().code.trimmed().isEmpty()) ++codes[list.back().code];
        }))
      return false;
    struct Sums {
      Decimal paid, points, spent, cardSpent;
    };
    // Two keys, because the sources name a member differently: Mem_Pay and JXC_IOCK by his ID,
    // Hotel_SFB and Hotel_YJGL by his card code. The two are joined per member at the end.
    std::map<qint64, Sums> byId;
    std::map<QString, Sums> byCode;
    if (has("Mem_Pay") &&
        !rows(QStringLiteral("Select ID, ObjID, JFValue, JF From Mem_Pay"), [&](core::Recordset& r) {
          const qint64 member = r.Int(QStringLiteral("ObjID"));
          byId[member].paid += r.Dec(QStringLiteral("JFValue"));
          byId[member].points += r.Dec(QStringLiteral("JF"));
        }))
      return false;
    // His bills are those of the member kinds (46 awards points, 47 takes
    // them back): every other kind's ObjID is its vendor's or customer's
    // record, whatever member happens to carry the same ID.
    if (has("JXC_IOCK") &&
        !rows(QStringLiteral("Select ObjID, OrderType, TotalPrice, InOutType, SKMode, TotalJF, FlagE From JXC_IOCK Where ObjID<>0"),
              [&](core::Recordset& r) {
                if (leaveOutVoid && r.Int(QStringLiteral("FlagE")) <= -1) return;
                if (!kMemberKinds.contains(int(r.Int(QStringLiteral("OrderType"))))) return;
                Sums& s = byId[r.Int(QStringLiteral("ObjID"))];
                // Turned round so that goods going out count as spending: 50 with InOutType -1
                // gives 50 spent, and 50 with 1 takes 50 back.
                const Decimal spent = -r.Dec(QStringLiteral("TotalPrice")) * Decimal(int(r.Int(QStringLiteral("InOutType"))));
                s.spent += spent;
                if (r.Text(QStringLiteral("SKMode")) == kCard) s.cardSpent += spent;
                const int type = int(r.Int(QStringLiteral("OrderType")));
                if (type == 47) s.points -= r.Dec(QStringLiteral("TotalJF"));
                if (type == 46) s.points += r.Dec(QStringLiteral("TotalJF"));
              }))
      return false;
    if (has("Hotel_SFB") &&
        !rows(QStringLiteral("Select BillCode, CustomerCode, TotalPrice, SSMoney, SKMode From Hotel_SFB"), [&](core::Recordset& r) {
          const QString code = r.Text(QStringLiteral("CustomerCode"));
          const bool card = r.Text(QStringLiteral("SKMode")) == kCard;
          // A settlement without a card code is accepted and adds to nobody; only a card payment
          // has to name someone.
          if (code.trimmed().isEmpty()) {
            if (card)
              broken(BooksIdentity::Members,
                     QStringLiteral("settlement %1 paid by card names no member").arg(r.Text(QStringLiteral("BillCode"))));
            return;
          }
          Sums& s = byCode[code];
          s.spent += r.Dec(QStringLiteral("TotalPrice"));
          if (card) s.cardSpent += r.Dec(QStringLiteral("SSMoney"));
        }))
      return false;
    // A card's part of a guest bill kept as a deposit row stays spent.
    if (has("Hotel_YJGL") &&
        !rows(QStringLiteral("Select CustomerCode, TotalPrice, SKMode From Hotel_YJGL"), [&](core::Recordset& r) {
          const QString code = r.Text(QStringLiteral("CustomerCode"));
          // Adds to the card's part alone, since the settlement's TotalPrice already holds the
          // spending. A bill of 100 with 30 deposited and 70 received by card gives 100 spent and
          // 100 by card, not 130 spent.
          if (r.Text(QStringLiteral("SKMode")) == kCard && !code.trimmed().isEmpty())
            byCode[code].cardSpent += r.Dec(QStringLiteral("TotalPrice"));
        }))
      return false;
    for (const M& m : list) {
      Sums s = byId[m.id];
      // Blank codes were never entered in byCode, so a member without a card has only the sums
      // under his ID.
      if (!m.code.trimmed().isEmpty()) {
        const Sums& c = byCode[m.code];
        s.spent += c.spent;
        s.cardSpent += c.cardSpent;
      }
      // Top-ups of 500 with 120 paid by card need a TotalJE of 380.
      const Decimal balance = s.paid - s.cardSpent;
      if (money(m.je) != money(balance) || money(m.xf) != money(s.spent) || money(m.xfczk) != money(s.cardSpent) ||
          money(m.jf) != money(s.points))
        broken(BooksIdentity::Members,
               QStringLiteral("member %1 (id %2): balance %3 / spent %4 / by card %5 / points %6, his top-ups, member bills, "
                              "settlements and card deposits %7 / %8 / %9 / %10")
                   .arg(m.code)
                   .arg(m.id)
                   .arg(num(m.je), num(m.xf), num(m.xfczk), num(m.jf), num(money(balance)), num(money(s.spent)),
                        num(money(s.cardSpent)), num(money(s.points))));
    }
    return true;
  }

  // Every record that a row of the books names exists, by the registry of
  // naming columns itself (bills::Namings, the rows each naming holds): for
  // every kind of it (goods, partners, members, technicians, staff,
  // warehouses, tiles, rate lists). A name alone is no code; the member's
  // bills named by his card and his ID are held by the card. A row left
  // under a code that changed or went is money or stock nobody's totals
  // hold.
  bool codes() {
    // Counts equal messages, so a thousand rows with the same lost code make one break with a
    // number; the sorted map also keeps the report in a steady order.
    std::map<QString, int> missing;
    for (const bills::RecordKind kind : bills::AllKinds()) {
      const bills::KindInfo& k = bills::InfoOf(kind);
      const QString table = QString::fromLatin1(k.table);
      // A set that lacks a record table (an older or a partial set) checks
      // none of its rows.
      if (!db_.TableExists(table)) continue;
      QSet<QString> keys;
      QSet<qint64> ids;
      if (!rows(QStringLiteral("Select ID, %1 As K From %2").arg(QLatin1String(k.keyColumn), table), [&](core::Recordset& r) {
            ids.insert(r.Int(QStringLiteral("ID")));
            keys.insert(r.Text(QStringLiteral("K")).trimmed());
          }))
        return false;
      for (const bills::Naming& n : bills::NamingsIn(db_, kind)) {
        // Rows outside the books (an order's lines, a record's pictures) and
        // names alone are not held.
        if (!n.held || (!n.keyColumn && !n.idColumn)) continue;
        // Each condition goes in brackets of its own, so an Or inside one cannot reach across the
        // joining And.
        QStringList conditions{QLatin1Char('(') + QString::fromUtf8(n.held) + QLatin1Char(')')};
        if (n.where) conditions << QLatin1Char('(') + QString::fromUtf8(n.where) + QLatin1Char(')');
        const QString key = n.keyColumn ? QString::fromLatin1(n.keyColumn) : QStringLiteral("Null");
        const QString id = n.idColumn ? QString::fromLatin1(n.idColumn) : QStringLiteral("0");
        const QString sql = QStringLiteral("Select %1 As K, %2 As I From %3 Where %4")
                                .arg(key, id, QString::fromLatin1(n.table), conditions.join(QStringLiteral(" And ")));
        const QString where = QStringLiteral("%1.%2").arg(QString::fromLatin1(n.table),
                                                          QString::fromLatin1(n.keyColumn ? n.keyColumn : n.idColumn));
        if (!rows(sql, [&](core::Recordset& r) {
              const QString code = r.Text(QStringLiteral("K")).trimmed();
              const qint64 rid = r.Int(QStringLiteral("I"));
              // A naming with a key column is judged by the key alone and its id is not looked at;
              // the id decides only where there is no key. A blank key or an id of 0 names no
              // record and passes. Both sides are trimmed, so padding does not make a code look
              // lost.
              if (n.keyColumn && !code.isEmpty() && !keys.contains(code))
                ++missing[QStringLiteral("%1 names %2 %3, which does not exist").arg(where, table, code)];
              else if (n.idColumn && !n.keyColumn && rid != 0 && !ids.contains(rid))
                ++missing[QStringLiteral("%1 names %2 id %3, which does not exist").arg(where, table).arg(rid)];
            }))
          return false;
      }
    }
    for (const auto& [what, count] : missing)
      broken(BooksIdentity::Codes, count == 1 ? what : what + QStringLiteral(" (%1 rows)").arg(count));
    return true;
  }

  // A card number belongs to one member.
  bool cards() {
    if (size("Member") == 0) return true;
    // Codes are compared as stored, without trimming, and blank ones may repeat. Testing for
    // exactly 2 gives one break per number.
    QHash<QString, int> holders;
    return rows(QStringLiteral("Select Code From Member"), [&](core::Recordset& r) {
      const QString code = r.Text(QStringLiteral("Code"));
      if (!code.trimmed().isEmpty() && ++holders[code] == 2)
        broken(BooksIdentity::Cards, QStringLiteral("card number %1 belongs to more than one member").arg(code));
    });
  }

  // A bill's deposit equals its deposit rows; a deposit of a bill that is
  // gone was handed back.
  bool deposits() {
    if (!has("Hotel_YJGL") || !has("Hotel_BKKD") || size("Hotel_YJGL") + size("Hotel_BKKD") == 0) return true;
    // Rows are added with their sign, so a row of 200 and one of -50 need a YJMoney of 150.
    std::map<QString, Decimal> rowsOf;
    if (!rows(QStringLiteral("Select RelBillCode, TotalPrice From Hotel_YJGL"), [&](core::Recordset& r) {
          rowsOf[r.Text(QStringLiteral("RelBillCode"))] += r.Dec(QStringLiteral("TotalPrice"));
        }))
      return false;
    for (const auto& [code, b] : bills_) {
      // Asked with count() first, so that bills without deposit rows do not add entries to rowsOf,
      // which the second loop goes through.
      const Decimal sum = rowsOf.count(code) ? rowsOf[code] : Decimal();
      if (money(b.deposit) != money(sum))
        broken(BooksIdentity::Deposits, QStringLiteral("bill %1 of tile %2: deposit %3, its deposit rows %4")
                                            .arg(code, b.tile, num(b.deposit), num(money(sum))));
    }
    // The rows of a bill that is gone may stay as long as they cancel out: 100 and -100 pass, 100
    // alone is reported.
    for (const auto& [code, sum] : rowsOf)
      if (!bills_.count(code) && !money(sum).isZero())
        broken(BooksIdentity::Deposits, QStringLiteral("deposit rows of bill '%1', which does not exist, hold %2").arg(code, num(money(sum))));
    return true;
  }

  core::DbTool& db_;
  QSet<QString> tables_;
  QHash<QString, qint64> sizes_;
  BooksReport report_;
  std::map<QString, Bill> bills_;
  // Settlement code to the codes of the bills that name it, the reverse of Bill::rel.
  QHash<QString, QStringList> settledBy_;
  std::map<QString, LineSums> lines_;
  std::map<QString, QStringList> roomLines_;  // bill -> leisure rooms it holds as lines
};

// Off until SetBooksChecked(true), so CheckBooksAtEnd() does nothing in a program that did not ask
// for it.
bool gChecked = false;
int gOutside = 0;
int gChecks = 0;
qint64 gCheckNanos = 0;
QString gClass;

// What the current test said it leaves broken on purpose.
struct OnPurpose {
  // Function and data tag together name the test that made the announcement, which ties the
  // exemption to one data row.
  QByteArray function, tag;
  std::set<BooksIdentity> identities;
};
OnPurpose gOnPurpose;

QByteArray currentFunction() {
  // Qt returns null when no test function is running, which becomes an empty name;
  // CheckBooksAtEnd() uses that to tell the two cases apart.
  const char* f = QTest::currentTestFunction();
  return f ? QByteArray(f) : QByteArray();
}
QByteArray currentTag() {
  const char* t = QTest::currentDataTag();
  return t ? QByteArray(t) : QByteArray();
}

}  // namespace

QString IdentityName(BooksIdentity identity) {
  switch (identity) {
    case BooksIdentity::Settlements: return QStringLiteral("settlements");
    case BooksIdentity::Tiles: return QStringLiteral("tiles");
    case BooksIdentity::Technicians: return QStringLiteral("technicians");
    case BooksIdentity::StockCache: return QStringLiteral("stock cache");
    case BooksIdentity::Partners: return QStringLiteral("partners");
    case BooksIdentity::Members: return QStringLiteral("members");
    case BooksIdentity::Deposits: return QStringLiteral("deposits");
    case BooksIdentity::Codes: return QStringLiteral("codes");
    case BooksIdentity::Cards: return QStringLiteral("cards");
    case BooksIdentity::PaidOut: return QStringLiteral("paid out");
  }
  return {};
}

QString BooksReport::text() const {
  if (!read) return QStringLiteral("the books could not be read: ") + error;
  QStringList lines;
  for (const BooksBreak& b : breaks) lines << QStringLiteral("[%1] %2").arg(IdentityName(b.identity), b.what);
  return lines.join(QLatin1Char('\n'));
}

BooksReport CheckBooks(core::DbTool& db) { return Reader(db).run(); }

void BooksBrokenOnPurpose(BooksIdentity identity, const char* why) {
  Q_UNUSED(why);
  const QByteArray function = currentFunction(), tag = currentTag();
  // The first call in another test or data row throws the earlier identities away, so nothing has
  // to be reset between tests; further calls in the same one add up.
  if (gOnPurpose.function != function || gOnPurpose.tag != tag) gOnPurpose = OnPurpose{function, tag, {}};
  gOnPurpose.identities.insert(identity);
}

void SetBooksChecked(bool on) { gChecked = on; }
void SetBooksClass(const QString& name) { gClass = name; }
bool BooksChecked() { return gChecked; }

void CheckBooksAtEnd(core::DbTool& db) {
  if (!gChecked || !db.IsOpen()) return;
  const QByteArray function = currentFunction();
  const bool inTest = !function.isEmpty();
  // A test that failed already says why; its books may be half written.
  if (inTest && (QTest::currentTestFailed())) return;
  QElapsedTimer timer;
  timer.start();
  BooksReport report = CheckBooks(db);
  ++gChecks;
  gCheckNanos += timer.nsecsElapsed();
  if (inTest && gOnPurpose.function == function && gOnPurpose.tag == currentTag()) {
    std::erase_if(report.breaks, [](const BooksBreak& b) { return gOnPurpose.identities.count(b.identity) > 0; });
  }
  const std::set<BooksIdentity> pending = PendingBooks(gClass);
  // Pending identities hang on the class set by SetBooksClass() and apply outside test functions
  // too.
  std::erase_if(report.breaks, [&](const BooksBreak& b) { return pending.count(b.identity) > 0; });
  // A database that could not be read has no breaks, so read has to be asked as well or the
  // failure would pass in silence.
  if (report.read && report.breaks.empty()) return;
  const QByteArray text = (QStringLiteral("the books do not balance:\n") + report.text()).toUtf8();
  if (inTest) {
    QTest::qFail(text.constData(), __FILE__, __LINE__);
    return;
  }
  // Without a running test there is none for QTest::qFail() to mark, so the text goes to stderr
  // and gOutside keeps the count for BooksFailuresOutsideTests().
  std::fprintf(stderr, "FAIL!  : %s\n", text.constData());
  ++gOutside;
}

int BooksFailuresOutsideTests() { return gOutside; }

QString BooksCheckCost() {
  // Whole milliseconds, cut and not rounded: 1,500,000 nanoseconds show as 1.
  return QStringLiteral("books checked %1 times in %2 ms").arg(gChecks).arg(gCheckNanos / 1000000);
}

}  // namespace testsupport
