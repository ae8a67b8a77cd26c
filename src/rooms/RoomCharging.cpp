#include "rooms/RoomCharging.h"

#include <algorithm>

#include <QHash>
#include <QMap>
#include <QSet>

#include "params/SettleWords.h"
#include "core/db/DbTool.h"
#include "core/db/Recordset.h"
#include "core/db/ScopedTransaction.h"
#include "goods/GoodsValues.h"
#include "goods/clsMtl.h"
#include "params/AccountSession.h"
#include "platform/Clock.h"
#include "rooms/RoomDates.h"
#include "rooms/clsHotel.h"
#include "rooms/mdlHotelCalc.h"
#include "rooms/mdlHotelRate.h"

namespace rooms::charging {

using core::Decimal;

namespace {

// Whole minutes of a parameter (grace, limits), rounded half to even.
int wholeJF(const Rules& rules, int index) { return goods::values::WholeOr0(rules.Value(index)); }

QString num(Decimal d) { return d.toString(); }

// Running lines: StopJS 1 stops the timing.
const char* const kRunning = "StopJS<>1";

// atCommit: the statement waits for the transaction's commit and goes to
// the server with it (see DbTool::ExecuteAtCommit).
Step run(core::DbTool& db, const QString& sql, const QVariantList& params, bool atCommit = false) {
  Step s;
  s.sql = sql;
  if (!(atCommit ? db.ExecuteAtCommit(sql, params) : db.Execute(sql, params))) {
    s.ok = false;
    s.error = db.LastError();
  }
  return s;
}

// Lines that take the same values are written by one statement: the ids of a
// group go into its Where clause (ids are the table's own integers), a few
// hundred at a time. Each id remembers its bill, so that the lines of a bill
// that cannot be charged are left out as a whole.
struct Groups {
  struct Group {
    QVariantList values;
    QList<qint64> ids;
    QStringList bills;
  };
  QMap<QString, Group> byKey;  // the values as text -> the group
  void add(const QVariantList& values, qint64 id, const QString& bill) {
    QString key;
    for (const QVariant& v : values)
      key += (v.canConvert<Decimal>() ? QString::number(v.value<Decimal>().raw()) : v.toString()) + QChar(31);
    Group& g = byKey[key];
    g.values = values;
    g.ids.append(id);
    g.bills.append(bill);
  }
};

// "Amount=?,SumP=?*Price" -> "(Amount Is Null Or Amount<>(?) Or SumP Is Null
// Or SumP<>(?*Price))": a line already charged so is not written again (on a
// server every written row is a new row version, every tick).
QString changedClause(const QString& setClause) {
  QStringList tests;
  for (const QString& assignment : setClause.split(QLatin1Char(','))) {
    const qsizetype eq = assignment.indexOf(QLatin1Char('='));
    const QString column = assignment.left(eq);
    tests << column + QStringLiteral(" Is Null Or ") + column + QStringLiteral("<>(") + assignment.mid(eq + 1) +
                 QLatin1Char(')');
  }
  return QLatin1Char('(') + tests.join(QStringLiteral(" Or ")) + QLatin1Char(')');
}

Step writeGroups(core::DbTool& db, const QString& setClause, const Groups& groups, const Skipped& skipped,
                 bool atCommit = false) {
  constexpr int kChunk = 400;
  const QString changed = changedClause(setClause);
  for (const Groups::Group& g : groups.byKey) {
    QList<qint64> ids;
    for (int k = 0; k < g.ids.size(); ++k)
      if (!skipped.contains(g.bills[k])) ids.append(g.ids[k]);
    for (int from = 0; from < ids.size(); from += kChunk) {
      QStringList list;
      for (int k = from; k < std::min<int>(from + kChunk, int(ids.size())); ++k) list << QString::number(ids[k]);
      Step s = run(db, QStringLiteral("Update Hotel_XFMX Set ") + setClause + QStringLiteral(" Where ID In (") +
                           list.join(QLatin1Char(',')) + QStringLiteral(") And ") + changed,
                   g.values + g.values, atCommit);
      if (!s.ok) return s;
    }
  }
  return {};
}

QVariant dv(Decimal d) { return d.toVariant(); }

}  // namespace

Decimal DayCount(const Rules& rules, const QDateTime& start, const QDateTime& now) {
  const int grace = wholeJF(rules, 3);
  Decimal days = Decimal(static_cast<long long>(dates::Days(start, now)));
  if (dates::MinuteOfDay(start) < dates::MinuteOfDay(rules.txtJF[0]) + grace) days += 1;
  const int n = dates::MinuteOfDay(now);
  const int t1 = dates::MinuteOfDay(rules.txtJF[1]) + grace;
  const int t2 = dates::MinuteOfDay(rules.txtJF[2]) + grace;
  if (t1 <= n && n < t2)
    days += Decimal::FromRaw(Decimal::kUnit / 2);
  else if (n >= t2)
    days += 1;
  if (rules.DayAtLeastOne() && days < Decimal(1)) days = 1;
  const Decimal half = Decimal::FromRaw(Decimal::kUnit / 2);
  if (rules.HalfDayRoundsUp() && (days - days.round(0, Decimal::Rounding::Down)).abs() == half) days += half;
  return days;
}

Decimal HourCount(const Rules& rules, const QDateTime& start, const QDateTime& now) {
  const qint64 m = start.isValid() && now.isValid() ? dates::Minutes(start, now) : 0;
  const qint64 r = m % 60;
  qint64 hours = (m - r) / 60;
  if (r != 0 && Decimal(static_cast<long long>(r)) > rules.Value(7)) ++hours;
  if (hours == 0) hours = 1;
  return Decimal(static_cast<long long>(hours));
}

Decimal ServiceUnits(const Rules& rules, const QDateTime& start, const QDateTime& now) {
  const qint64 unit = rules.HourMinutes < 1 ? 60 : rules.HourMinutes;
  const qint64 d = dates::Minutes(start, now) - wholeJF(rules, 7);
  const qint64 units = d / unit + (d % unit > 0 ? 1 : 0);
  return units == 0 ? rules.Value(4) : Decimal(static_cast<long long>(units));
}

Scope OneBill(const QString& billCode) { return {QStringLiteral("BillCode=?"), {billCode}, {billCode}}; }

Scope Bills(const QStringList& billCodes) {
  if (billCodes.isEmpty()) return {QStringLiteral("1=0"), {}, {}};
  Scope scope;
  scope.bills = billCodes;
  QStringList marks;
  for (const QString& code : billCodes) {
    scope.params << code;
    marks << QStringLiteral("?");
  }
  scope.where = QStringLiteral("BillCode In (") + marks.join(QLatin1Char(',')) + QLatin1Char(')');
  return scope;
}

Scope RunningRoomBills(core::DbTool& db, QString* error) {
  const QString running = QStringLiteral(
      "Select Distinct L.BillCode From Hotel_XFMX AS L Inner Join Hotel_BKKD AS B On L.BillCode=B.BillCode "
      "Where L.StopJS<>1 And L.IsRoom=1 And L.MtlType=? And B.RZState=?");
  const QVariantList runningParams{int(goods::LineKind::RoomCharge), params::Word(params::StayWord::Staying)};
  // The codes themselves, bound, let both engines find each bill's lines by
  // index; a subquery in every statement made PostgreSQL rescan the lines
  // once per bill.
  core::RecordsetPtr rs = db.OpenRecordset(running, runningParams);
  if (!rs) {
    if (error) *error = db.LastError();
    return {QStringLiteral("1=0"), {}, {}};
  }
  QStringList codes;
  for (; !rs->Eof(); rs->MoveNext()) codes << rs->Text(QStringLiteral("BillCode"));
  if (codes.isEmpty()) return {QStringLiteral("1=0"), {}, {}};
  constexpr int kMaxBound = 20000;
  if (codes.size() > kMaxBound) return {QStringLiteral("BillCode In (") + running + QLatin1Char(')'), runningParams, codes};
  return Bills(codes);
}

namespace {

const QString kRoomSet = QStringLiteral("Amount=?,SumP=?*Price");
const QString kHourSet = QStringLiteral("Amount=?,OriginPrice=Price,CJPrice=Price,SumP=?*Price,Remark=''");
const QString kRateSet = QStringLiteral("Amount=?,OriginPrice=?,CJPrice=?,Price=?,SumP=?,Remark=?");
const QString kServiceSet = QStringLiteral("Amount=?,SumP=Price*?,Remark=''");

// What the running lines of a scope are charged, ready to be written; bills
// with a line that cannot be charged are in `skipped` with the reason.
struct Charges {
  Groups days, hours, rated, units;
  Skipped skipped;
};

QString badStart(qint64 id) { return QStringLiteral("开始计时时间无效: %1").arg(id); }

// One running room line, at the recordset's row: by the day, by the hour,
// or by its rate list. A rate list the dictionary does not know (added on
// another workstation since it was loaded) reloads the dictionary once.
void chargeRoomLine(Session& session, const core::Recordset& rs, const QDateTime& now, bool& reloaded, Charges& out) {
  const Rules& rules = session.charging();
  const qint64 id = rs.Int(QStringLiteral("ID"));
  const QString bill = rs.Text(QStringLiteral("BillCode"));
  const int hourJF = int(rs.Int(QStringLiteral("HourJF")));
  const int rateType = int(rs.Int(QStringLiteral("RateType")));
  const QDateTime start = rs.Date(QStringLiteral("XFDate"));
  if (!start.isValid()) {
    out.skipped.insert(bill, badStart(id));
    return;
  }
  if (rateType != 0) {
    RatePtr rate = mdlHotel::RateOf(session, rateType);
    if (!rate && !reloaded) {
      reloaded = true;
      mdlHotel::ReloadRateList(session);
      rate = mdlHotel::RateOf(session, rateType);
    }
    if (!rate) {
      out.skipped.insert(bill, QStringLiteral("计费方式不存在: %1").arg(rateType));
      return;
    }
    Decimal h = HourCount(rules, start, now);
    const std::optional<Decimal> sum = rate->GetSumPrice(dates::Text(start), dates::Text(now));
    if (!sum) {
      out.skipped.insert(bill, badStart(id));
      return;
    }
    if (h.isZero()) h = 1;
    const Decimal unit = *sum / h;
    out.rated.add({dv(h), dv(unit), dv(unit), dv(unit), dv(*sum), rate->Remark}, id, bill);
  } else if (hourJF == 1) {
    const Decimal h = HourCount(rules, start, now);
    out.hours.add({dv(h), dv(h)}, id, bill);
  } else if (hourJF == 0) {
    const Decimal n = DayCount(rules, start, now);
    out.days.add({dv(n), dv(n)}, id, bill);
  }
}

// One running technician service line, at the recordset's row, by service units.
void chargeServiceLine(Session& session, const core::Recordset& rs, const QDateTime& now, Charges& out) {
  const qint64 id = rs.Int(QStringLiteral("ID"));
  const QString bill = rs.Text(QStringLiteral("BillCode"));
  const QDateTime start = rs.Date(QStringLiteral("XFDate"));
  if (!start.isValid()) {
    out.skipped.insert(bill, badStart(id));
    return;
  }
  const Decimal u = ServiceUnits(session.charging(), start, now);
  out.units.add({dv(u), dv(u)}, id, bill);
}

// The running room lines of the scope.
Step readRoomLines(Session& session, const Scope& scope, const QDateTime& now, Charges& out) {
  core::DbTool& db = session.db();
  Step s;
  s.sql = QStringLiteral("Select ID,BillCode,XFDate,HourJF,RateType From Hotel_XFMX Where IsRoom=1 And %1 And ")
              .arg(kRunning) +
          scope.where;
  core::RecordsetPtr rs = db.OpenRecordset(s.sql, scope.params);
  if (!rs) return {false, s.sql, db.LastError(), {}};
  bool reloaded = false;
  for (; !rs->Eof(); rs->MoveNext()) chargeRoomLine(session, *rs, now, reloaded, out);
  return s;
}

// The running technician service lines of the scope.
Step readServiceLines(Session& session, const Scope& scope, const QDateTime& now, Charges& out) {
  core::DbTool& db = session.db();
  Step s;
  s.sql = QStringLiteral("Select ID,BillCode,XFDate From Hotel_XFMX Where MtlType=? And %1 And ").arg(kRunning) +
          scope.where;
  core::RecordsetPtr rs = db.OpenRecordset(s.sql, QVariantList{int(goods::LineKind::Service)} + scope.params);
  if (!rs) return {false, s.sql, db.LastError(), {}};
  for (; !rs->Eof(); rs->MoveNext()) chargeServiceLine(session, *rs, now, out);
  return s;
}

// The running room lines and technician service lines of the read
// (RunningLinesRead), charged as readRoomLines and readServiceLines charge
// them (the room lines first).
void chargeRunningLines(Session& session, core::Recordset& rs, const QDateTime& now, Charges& out) {
  const int service = int(goods::LineKind::Service);
  bool reloaded = false;
  for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext())
    if (!rs.IsNull(QStringLiteral("IsRoom")) && rs.Int(QStringLiteral("IsRoom")) == 1)
      chargeRoomLine(session, rs, now, reloaded, out);
  for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext())
    if (!rs.IsNull(QStringLiteral("MtlType")) && rs.Int(QStringLiteral("MtlType")) == service)
      chargeServiceLine(session, rs, now, out);
}

Step writeRoomLines(core::DbTool& db, const Charges& c, bool atCommit) {
  Step s = writeGroups(db, kRoomSet, c.days, c.skipped, atCommit);
  if (!s.ok) return s;
  s = writeGroups(db, kHourSet, c.hours, c.skipped, atCommit);
  if (!s.ok) return s;
  return writeGroups(db, kRateSet, c.rated, c.skipped, atCommit);
}

Step writeRoomLines(core::DbTool& db, const Charges& c) { return writeRoomLines(db, c, false); }

// A step of one kind of line: a line that cannot be charged fails it (nothing written).
Step oneKind(Session& session, const Scope& scope, Step (*read)(Session&, const Scope&, const QDateTime&, Charges&),
             Step (*write)(core::DbTool&, const Charges&)) {
  Charges c;
  Step s = read(session, scope, platform::Now(), c);
  if (!s.ok) return s;
  if (!c.skipped.isEmpty()) return {false, s.sql, c.skipped.first(), c.skipped};
  return write(session.db(), c);
}

Step writeServiceLines(core::DbTool& db, const Charges& c) { return writeGroups(db, kServiceSet, c.units, c.skipped); }

Step writeTotals(core::DbTool& db, const Scope& scope, bool atCommit);

}  // namespace

Step RechargeRoomLines(Session& session, const Scope& scope) {
  // Only running lines are charged: a stopped line keeps what it was charged
  // when it stopped.
  return oneKind(session, scope, &readRoomLines, &writeRoomLines);
}

Step RechargeServiceLines(Session& session, const Scope& scope) {
  return oneKind(session, scope, &readServiceLines, &writeServiceLines);
}

core::DbTool::Together RunningLinesRead(const Scope& scope) {
  return core::DbTool::Together(QStringLiteral("Select ID,BillCode,XFDate,HourJF,RateType,IsRoom,MtlType From Hotel_XFMX "
                                               "Where %1 And (IsRoom=1 Or MtlType=?) And ")
                                        .arg(kRunning) +
                                    scope.where,
                                QVariantList{int(goods::LineKind::Service)} + scope.params, true);
}

Step RechargeBills(Session& session, const Scope& scope, bool atCommit) {
  core::DbTool& db = session.db();
  const core::DbTool::Together read = RunningLinesRead(scope);
  core::RecordsetPtr rs = db.OpenRecordset(read.sql, read.params);
  if (!rs) return {false, read.sql, db.LastError(), {}};
  Step s = RechargeRows(session, scope, *rs, atCommit);
  if (s.sql.isEmpty()) s.sql = read.sql;
  return s;
}

Step RechargeRows(Session& session, const Scope& scope, core::Recordset& running, bool atCommit) {
  Charges c;
  chargeRunningLines(session, running, platform::Now(), c);
  core::DbTool& db = session.db();
  Step s = writeRoomLines(db, c, atCommit);
  if (s.ok) s = writeGroups(db, kServiceSet, c.units, c.skipped, atCommit);
  if (s.ok) s = writeTotals(db, Without(scope, c.skipped.keys()), atCommit);
  s.skipped = c.skipped;
  return s;
}

Scope Without(const Scope& scope, const QStringList& billCodes) {
  if (billCodes.isEmpty()) return scope;
  Scope out = scope;
  QStringList marks;
  for (const QString& code : billCodes) {
    marks << QStringLiteral("?");
    out.params << code;
    out.bills.removeAll(code);
  }
  out.where = QLatin1Char('(') + scope.where + QStringLiteral(") And BillCode Not In (") +
              marks.join(QLatin1Char(',')) + QLatin1Char(')');
  return out;
}

namespace {

// The statement that writes the totals of the scope's bills from their lines.
Step writeTotals(core::DbTool& db, const Scope& scope, bool atCommit) {
  const QString sumHK = QStringLiteral(
      "(Select nz(Sum(X.Amount*X.OriginPrice),0) From Hotel_XFMX AS X Where X.BillCode=Hotel_BKKD.BillCode)");
  const QString total =
      QStringLiteral("(Select nz(Sum(X.SumP),0) From Hotel_XFMX AS X Where X.BillCode=Hotel_BKKD.BillCode)");
  // Only the bills whose totals move are written.
  return run(db,
             QStringLiteral("Update Hotel_BKKD Set TotalSumHK=") + sumHK + QStringLiteral(", TotalPrice=") + total +
                 QStringLiteral(" Where (") + scope.where +
                 QStringLiteral(") And (TotalSumHK Is Null Or TotalPrice Is Null Or TotalSumHK<>") + sumHK +
                 QStringLiteral(" Or TotalPrice<>") + total + QLatin1Char(')'),
             scope.params, atCommit);
}

// What a line holds in the columns a charge sets (null: not set).
struct Held : LineCharge {
  QString bill;

  std::optional<Decimal> column(const QString& name) const {
    if (name == QLatin1String("Amount")) return amount;
    if (name == QLatin1String("SumP")) return sumP;
    if (name == QLatin1String("Price")) return price;
    if (name == QLatin1String("OriginPrice")) return originPrice;
    if (name == QLatin1String("CJPrice")) return cjPrice;
    return std::nullopt;
  }
};

std::optional<Decimal> decimalAt(const core::Recordset& rs, const QString& name) {
  if (!rs.HasField(name) || rs.IsNull(name)) return std::nullopt;
  return rs.Dec(name);
}

// What the set clause with these values leaves in the line: the statement's
// arithmetic taken on the values read (a product with a null is null).
// `columns` receives the columns it sets. False when it cannot tell (an
// expression it does not know, a value that is no number).
bool applyCharge(const QString& setClause, const QVariantList& values, Held& line, QStringList* columns = nullptr) {
  int next = 0;
  bool known = true;
  const auto value = [&]() -> std::optional<Decimal> {
    const QVariant v = values.value(next++);
    if (v.isNull() || !v.canConvert<Decimal>()) {
      known = false;
      return std::nullopt;
    }
    return v.value<Decimal>();
  };
  const Held before = line;
  for (const QString& assignment : setClause.split(QLatin1Char(','))) {
    const qsizetype eq = assignment.indexOf(QLatin1Char('='));
    const QString column = assignment.left(eq), expr = assignment.mid(eq + 1);
    if (columns) *columns << column;
    if (column == QLatin1String("Remark")) {
      if (expr == QLatin1String("?")) line.remark = values.value(next++).toString();
      else if (expr == QLatin1String("''")) line.remark = QString();
      else known = false;
      continue;
    }
    std::optional<Decimal> v;
    if (expr == QLatin1String("?")) {
      v = value();
    } else if (expr == QLatin1String("?*Price") || expr == QLatin1String("Price*?")) {
      const std::optional<Decimal> n = value();
      if (n && before.price) v = *n * *before.price;
    } else if (expr == QLatin1String("Price")) {
      v = before.price;
    } else {
      known = false;
    }
    if (column == QLatin1String("Amount")) line.amount = v;
    else if (column == QLatin1String("SumP")) line.sumP = v;
    else if (column == QLatin1String("Price")) line.price = v;
    else if (column == QLatin1String("OriginPrice")) line.originPrice = v;
    else if (column == QLatin1String("CJPrice")) line.cjPrice = v;
    else known = false;
  }
  return known;
}

// Whether the set clause with these values would write the line: the test
// of changedClause, taken on the values read. Anything it cannot tell
// counts as a change (the statement then decides on the server).
bool wouldChange(const QString& setClause, const QVariantList& values, const Held& line) {
  Held after = line;
  QStringList columns;
  if (!applyCharge(setClause, values, after, &columns)) return true;
  for (const QString& column : columns) {
    if (column == QLatin1String("Remark")) {
      if (!line.remark || *line.remark != after.remark.value_or(QString())) return true;
      continue;
    }
    const std::optional<Decimal> held = line.column(column), want = after.column(column);
    if (!held || !want || *held != *want) return true;
  }
  return false;
}

// The lines of the groups as the write leaves them, into `out`.
void applyGroups(const QString& setClause, const Groups& groups, const Skipped& skipped, QHash<qint64, Held>& held,
                 QHash<qint64, LineCharge>& out) {
  for (const Groups::Group& g : groups.byKey)
    for (int k = 0; k < g.ids.size(); ++k) {
      if (skipped.contains(g.bills[k])) continue;
      const auto it = held.find(g.ids[k]);
      if (it == held.end()) continue;
      applyCharge(setClause, g.values, it.value());
      out.insert(g.ids[k], it.value());
    }
}

// Whether writing the groups would change a line (a line in two groups is
// written twice: taken as a change).
bool groupsChange(const QString& setClause, const Groups& groups, const Skipped& skipped,
                  const QHash<qint64, Held>& held, QSet<qint64>& seen) {
  for (const Groups::Group& g : groups.byKey)
    for (int k = 0; k < g.ids.size(); ++k) {
      if (skipped.contains(g.bills[k])) continue;
      const qint64 id = g.ids[k];
      const auto it = held.constFind(id);
      if (it == held.constEnd() || seen.contains(id) || wouldChange(setClause, g.values, it.value())) return true;
      seen.insert(id);
    }
  return false;
}

}  // namespace

Step WriteTotals(core::DbTool& db, const Scope& scope) { return writeTotals(db, scope, false); }

Step RechargeRead(Session& session, const Scope& scope, core::Recordset& lines,
                  const QHash<QString, StoredTotals>& totals, bool& wrote,
                  std::vector<core::DbTool::Together>* after, QHash<qint64, LineCharge>* charged) {
  wrote = false;
  ProgressCaption caption;
  const QDateTime now = platform::Now();
  const int service = int(goods::LineKind::Service);
  Charges c;
  QHash<qint64, Held> held;
  QHash<QString, std::pair<Decimal, Decimal>> sums;  // bill -> Sum(SumP), Sum(Amount*OriginPrice)
  bool reloaded = false;
  core::Recordset& rows = lines;
  for (rows.MoveFirst(); !rows.Eof(); rows.MoveNext()) {
    Held h;
    h.bill = rows.Text(QStringLiteral("BillCode"));
    if (!scope.bills.contains(h.bill)) continue;
    h.amount = decimalAt(rows, QStringLiteral("Amount"));
    h.sumP = decimalAt(rows, QStringLiteral("SumP"));
    h.price = decimalAt(rows, QStringLiteral("Price"));
    h.originPrice = decimalAt(rows, QStringLiteral("OriginPrice"));
    h.cjPrice = decimalAt(rows, QStringLiteral("CJPrice"));
    if (!rows.IsNull(QStringLiteral("Remark"))) h.remark = rows.Text(QStringLiteral("Remark"));
    auto& sum = sums[h.bill];
    if (h.sumP) sum.first += *h.sumP;
    if (h.amount && h.originPrice) sum.second += *h.amount * *h.originPrice;
    held.insert(rows.Int(QStringLiteral("ID")), h);
    // Running: StopJS set and not 1, as the statements' StopJS<>1 reads it.
    if (rows.IsNull(QStringLiteral("StopJS")) || rows.Int(QStringLiteral("StopJS")) == 1) continue;
    if (!rows.IsNull(QStringLiteral("IsRoom")) && rows.Int(QStringLiteral("IsRoom")) == 1)
      chargeRoomLine(session, rows, now, reloaded, c);
    if (!rows.IsNull(QStringLiteral("MtlType")) && rows.Int(QStringLiteral("MtlType")) == service)
      chargeServiceLine(session, rows, now, c);
  }
  rows.MoveFirst();
  Step s;
  s.skipped = c.skipped;
  // Nothing to write when every charged line and every bill's totals stand
  // as the statements would leave them.
  QSet<qint64> seen;
  bool change = groupsChange(kRoomSet, c.days, c.skipped, held, seen) ||
                groupsChange(kHourSet, c.hours, c.skipped, held, seen) ||
                groupsChange(kRateSet, c.rated, c.skipped, held, seen) ||
                groupsChange(kServiceSet, c.units, c.skipped, held, seen);
  for (const QString& bill : scope.bills) {
    if (change) break;
    if (c.skipped.contains(bill) || !totals.contains(bill)) continue;
    const StoredTotals& t = totals.value(bill);
    const std::pair<Decimal, Decimal> sum = sums.value(bill);
    change = !t.price || !t.listPrice || *t.price != sum.first || *t.listPrice != sum.second;
  }
  if (!change) return s;
  // The changes and the totals in one transaction; outside another one its
  // statements go to the server with the commit, in one exchange.
  core::DbTool& db = session.db();
  const bool atCommit = db.TransDepth() == 0;
  core::ScopedTransaction tx(db);
  if (!tx.ok()) return {false, QString(), db.LastError(), c.skipped};
  Step w = writeGroups(db, kRoomSet, c.days, c.skipped, atCommit);
  if (w.ok) w = writeGroups(db, kHourSet, c.hours, c.skipped, atCommit);
  if (w.ok) w = writeGroups(db, kRateSet, c.rated, c.skipped, atCommit);
  if (w.ok) w = writeGroups(db, kServiceSet, c.units, c.skipped, atCommit);
  if (w.ok) w = writeTotals(db, Without(scope, c.skipped.keys()), atCommit);
  w.skipped = c.skipped;
  if (!w.ok) return w;
  if (!(after ? tx.CommitThen(*after) : tx.Commit())) return {false, QString(), db.LastError(), c.skipped};
  wrote = true;
  if (charged) {
    charged->clear();
    applyGroups(kRoomSet, c.days, c.skipped, held, *charged);
    applyGroups(kHourSet, c.hours, c.skipped, held, *charged);
    applyGroups(kRateSet, c.rated, c.skipped, held, *charged);
    applyGroups(kServiceSet, c.units, c.skipped, held, *charged);
  }
  return w;
}

Step SwitchHourlyToDay(Session& session) {
  core::DbTool& db = session.db();
  const Rules& rules = session.charging();
  QStringList limits;
  if (rules.HourlyToDayAfterHours()) limits << QStringLiteral("datediff('h',XFDate,now())>%1").arg(num(rules.Value(5)));
  const int switchAt = dates::MinuteOfDay(rules.txtJF[6]) + wholeJF(rules, 3);
  if (rules.HourlyToDayAfterClock() && dates::MinuteOfDay(platform::Now()) > switchAt)
    limits << QStringLiteral("datediff('d',XFDate,now())>0");
  if (limits.isEmpty()) return {};
  const QString due = QStringLiteral("StopJS<>1 And IsRoom=1 And MtlType=? And HourJF=1 And XFDate Is Not Null And (") +
                      limits.join(QStringLiteral(" Or ")) +
                      QStringLiteral(") And BillCode In (Select BillCode From Hotel_BKKD Where RZState=?)");
  const QVariantList dueParams{int(goods::LineKind::RoomCharge), params::Word(params::StayWord::Staying)};
  Step s = run(db,
               QStringLiteral("Update Hotel_BKKD Set HourJF=0 Where BillCode In (Select BillCode From Hotel_XFMX "
                              "Where ") + due + QStringLiteral(")"),
               dueParams);
  if (!s.ok) return s;
  // The line is what is charged: it turns into a day line at the bill's day
  // price (its own price when the bill has none).
  return run(db,
             QStringLiteral("Update Hotel_XFMX Set HourJF=0,RateType=0,"
                            "Price=nz((Select B.PriceDay From Hotel_BKKD AS B Where B.BillCode=Hotel_XFMX.BillCode "
                            "And B.PriceDay<>0),Price),"
                            "OriginPrice=nz((Select B.PriceDay From Hotel_BKKD AS B Where B.BillCode=Hotel_XFMX.BillCode "
                            "And B.PriceDay<>0),OriginPrice),"
                            "CJPrice=nz((Select B.PriceDay From Hotel_BKKD AS B Where B.BillCode=Hotel_XFMX.BillCode "
                            "And B.PriceDay<>0),CJPrice) Where ") +
                 due,
             dueParams);
}

}  // namespace rooms::charging
