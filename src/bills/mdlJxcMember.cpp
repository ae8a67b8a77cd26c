#include "bills/mdlJxcMember.h"

#include <optional>

#include <QDateTime>

#include "bills/BillsContext.h"
#include "bills/OrderTypes.h"
#include "params/SettleWords.h"
#include "core/db/IdCounter.h"
#include "core/db/Recordset.h"
#include "core/db/UnitOfWork.h"
#include "goods/GoodsContext.h"
#include "goods/GoodsLogs.h"
#include "params/ValueDicts.h"

namespace bills::mdlJxc {

using core::Decimal;

namespace {

struct MemberSums {
  Decimal balance, points, spent, cardSpent;
};

QString marks(qsizetype n) {
  QStringList m;
  for (qsizetype i = 0; i < n; ++i) m << QStringLiteral("?");
  return m.join(QLatin1Char(','));
}

// Which rows of each source the rule takes: a condition on the source's
// alias (P top-ups, J bills, S settlements, Y card deposits, M the member a
// settlement or deposit names) with its values; an empty condition leaves
// the source out.
struct ShareSource {
  QString where;
  QVariantList values;
};
struct ShareSources {
  ShareSource topUps, bills, settlements, deposits;
};

// The one statement of the rule: each member the rows name with what they
// add to his totals. A top-up adds its value and points; a bill of his kinds
// (46 awards points, 47 takes them back; a vendor's or customer's bill
// carries its partner's ID in the same column) adds what went out to him,
// by card too when he paid by card; a settlement at the desk, by his card
// number, adds its total and, paid by card, what the card paid (SSMoney: a
// cash deposit may have paid part of it); his card's part of a guest bill's
// deposit stays spent. Taken over his rows it gives his totals, over the
// rows one write touches their shares.
std::optional<MemberShares> ReadShares(core::DbTool& db, const ShareSources& from) {
  const QString card = params::Word(params::PayMode::StoredValueCard);
  QStringList parts;
  QVariantList values;
  if (!from.topUps.where.isEmpty()) {
    parts << QStringLiteral("Select P.ObjID As MemberID, P.JFValue As PaidIn, P.JF As Points, 0 As Spent, 0 As CardSpent "
                            "From Mem_Pay P Where ") +
                 from.topUps.where;
    values << from.topUps.values;
  }
  if (!from.bills.where.isEmpty()) {
    const QString live = SumsLeaveOutVoid() ? QStringLiteral(" And J.FlagE>-1") : QString();
    parts << QStringLiteral("Select J.ObjID As MemberID, 0 As PaidIn, Case When J.OrderType=%1 Then J.TotalJF "
                            "When J.OrderType=%2 Then -1*J.TotalJF Else 0 End As Points, -1*J.TotalPrice*J.InOutType As Spent, "
                            "Case When J.SKMode=? Then -1*J.TotalPrice*J.InOutType Else 0 End As CardSpent From JXC_IOCK J "
                            "Where J.OrderType In (%1,%2)%3 And ")  // IsMemberKind
                     .arg(Code(OrderType::PointsAward))
                     .arg(Code(OrderType::PointsRedeem))
                     .arg(live) +
                 from.bills.where;
    values << card << from.bills.values;
  }
  // Settlements and deposits name the member by his card number: an empty
  // one is a walk-in guest's.
  if (!from.settlements.where.isEmpty()) {
    parts << QStringLiteral("Select M.ID As MemberID, 0 As PaidIn, 0 As Points, S.TotalPrice As Spent, "
                            "Case When S.SKMode=? Then S.SSMoney Else 0 End As CardSpent "
                            "From Hotel_SFB S Join Member M On M.Code=S.CustomerCode Where Trim(M.Code)<>'' And ") +
                 from.settlements.where;
    values << card << from.settlements.values;
  }
  if (!from.deposits.where.isEmpty()) {
    parts << QStringLiteral("Select M.ID As MemberID, 0 As PaidIn, 0 As Points, 0 As Spent, Y.TotalPrice As CardSpent "
                            "From Hotel_YJGL Y Join Member M On M.Code=Y.CustomerCode Where Y.SKMode=? And Trim(M.Code)<>'' And ") +
                 from.deposits.where;
    values << card << from.deposits.values;
  }
  MemberShares out;
  if (parts.isEmpty()) return out;
  core::RecordsetPtr rs = db.OpenRecordset(
      QStringLiteral("Select MemberID, Sum(PaidIn) As PaidIn, Sum(Points) As Points, Sum(Spent) As Spent, "
                     "Sum(CardSpent) As CardSpent From (%1) t Group By MemberID")
          .arg(parts.join(QStringLiteral(" Union All "))),
      values);
  if (!rs) return std::nullopt;
  for (; !rs->Eof(); rs->MoveNext())
    out[rs->Int(QStringLiteral("MemberID"))] = {rs->Dec(QStringLiteral("PaidIn")), rs->Dec(QStringLiteral("Points")),
                                                rs->Dec(QStringLiteral("Spent")), rs->Dec(QStringLiteral("CardSpent"))};
  return out;
}

MemberSums SumsOfShare(const MemberShare& s) { return {s.paidIn - s.cardSpent, s.points, s.spent, s.cardSpent}; }

// What the member's rows make of his totals; nullopt when they cannot be read.
std::optional<MemberSums> SumMember(core::DbTool& db, qint64 memberID) {
  const ShareSource his{QStringLiteral("P.ObjID=?"), {memberID}};
  const std::optional<MemberShares> shares =
      ReadShares(db, {his, {QStringLiteral("J.ObjID=?"), {memberID}}, {QStringLiteral("M.ID=?"), {memberID}},
                      {QStringLiteral("M.ID=?"), {memberID}}});
  if (!shares) return std::nullopt;
  const auto found = shares->find(memberID);
  return SumsOfShare(found == shares->end() ? MemberShare{} : found->second);
}

bool WriteMemberSums(core::DbTool& db, qint64 memberID, const MemberSums& s) {
  if (!db.Execute(QStringLiteral("Update Member Set TotalJE =? ,TotalJF=?,TotalXF=? Where ID=?"),
                  {QVariant::fromValue(s.balance), QVariant::fromValue(s.points), QVariant::fromValue(s.spent), memberID}))
    return false;
  if (!db.Execute(QStringLiteral("Update Member Set TotalXFCZK =?  Where ID=?"), {QVariant::fromValue(s.cardSpent), memberID}))
    return false;
  // False there also means no grade applies; a failed update fails the
  // caller's unit all the same.
  params::mdlSystem::UpdateMemberGrade(db, memberID, s.points);
  return true;
}

bool RecomputeMember(core::DbTool* db, qint64 memberID) {
  if (!db) return false;
  const bool ok = RunUnit(*db, core::ScopedTransaction::Nesting::Whole, [&] {
    // Under his row's lock: another desk's move of his totals waits for
    // this one, and the sums read next count what it committed before.
    if (!core::LockRows(*db, QStringLiteral("Member"), QStringLiteral("ID"), {memberID})) return false;
    const std::optional<MemberSums> s = SumMember(*db, memberID);
    return s && WriteMemberSums(*db, memberID, *s);
  });
  if (!ok) goods::kJxcLog.Error(QStringLiteral("UpdateMemberTotal"), QStringLiteral("cOrder"), db->LastError());
  return ok;
}

}  // namespace

bool UpdateMemberTotal(const QString& table, int memberID, const QString& memberCode) {
  const QString t = table.toLower();
  if (t != QLatin1String("mem_pay") && t != QLatin1String("jxc_iock") && t != QLatin1String("hotel_sfb")) {
    goods::ProgressOff(QString());
    return true;
  }
  // Walk-in guests settle with an empty member code: an empty code would
  // sum every one of them into this member.
  if (memberCode.trimmed().isEmpty()) {
    goods::ProgressOff(QString());
    return true;
  }
  const bool ok = RecomputeMember(AccountDb(), memberID);
  goods::ProgressOff(QString());
  return ok;
}

bool RecomputeMemberTotals(core::DbTool& db, qint64 memberID, const QString& memberCode) {
  if (memberCode.trimmed().isEmpty()) return true;
  return RecomputeMember(&db, memberID);
}

namespace {

// The members' totals from their rows as they stand, in bulk (`ids`: those
// members; none: every member); with `keep`, what each had beyond the rows
// left (his balance and points) is kept by an opening top-up row. Only the
// members whose stored totals differ are written and graded again.
bool settleMembers(core::DbTool& db, const std::optional<QList<qint64>>& ids, const std::optional<OpeningRow>& keep) {
  if (ids && ids->isEmpty()) return true;
  QString only;
  QVariantList onlyValues;
  if (ids) {
    only = QStringLiteral(" In (%1)").arg(marks(ids->size()));
    for (const qint64 id : *ids) onlyValues << id;
  }
  const ShareSource all{only.isEmpty() ? QStringLiteral("1=1") : QStringLiteral("P.ObjID") + only, onlyValues};
  const std::optional<MemberShares> shares =
      ReadShares(db, {all, {only.isEmpty() ? QStringLiteral("1=1") : QStringLiteral("J.ObjID") + only, onlyValues},
                      {only.isEmpty() ? QStringLiteral("1=1") : QStringLiteral("M.ID") + only, onlyValues},
                      {only.isEmpty() ? QStringLiteral("1=1") : QStringLiteral("M.ID") + only, onlyValues}});
  if (!shares) return false;
  core::RecordsetPtr m = db.OpenRecordset(
      QStringLiteral("Select ID, TotalJE, TotalJF, TotalXF, TotalXFCZK From Member") +
          (only.isEmpty() ? QString() : QStringLiteral(" Where ID") + only),
      onlyValues);
  if (!m) return false;
  struct Settled {
    qint64 id;
    MemberSums sums;
    Decimal openingMoney, openingPoints;
  };
  std::vector<Settled> changed;
  int openings = 0;
  for (; !m->Eof(); m->MoveNext()) {
    const qint64 id = m->Int(QStringLiteral("ID"));
    const auto found = shares->find(id);
    Settled s{id, SumsOfShare(found == shares->end() ? MemberShare{} : found->second), {}, {}};
    if (keep) {
      s.openingMoney = (m->Dec(QStringLiteral("TotalJE")) - s.sums.balance).round(2);
      s.openingPoints = m->Dec(QStringLiteral("TotalJF")) - s.sums.points;
      if (!s.openingMoney.isZero() || !s.openingPoints.isZero()) ++openings;
      s.sums.balance += s.openingMoney;
      s.sums.points += s.openingPoints;
    }
    if (s.sums.balance != m->Dec(QStringLiteral("TotalJE")) || s.sums.points != m->Dec(QStringLiteral("TotalJF")) ||
        s.sums.spent != m->Dec(QStringLiteral("TotalXF")) || s.sums.cardSpent != m->Dec(QStringLiteral("TotalXFCZK")) ||
        !s.openingMoney.isZero() || !s.openingPoints.isZero())
      changed.push_back(s);
  }
  std::optional<qint64> next;
  if (openings > 0) {
    next = core::DrawIds(db, QStringLiteral("Mem_Pay"), QStringLiteral("ID"), openings);
    if (!next) return false;
  }
  for (const Settled& s : changed) {
    if (!s.openingMoney.isZero() || !s.openingPoints.isZero()) {
      const qint64 pay = (*next)++;
      if (!db.Execute(QStringLiteral("Insert Into Mem_Pay (ID, ObjID, BillCode, BillDate, JFValue, JF, BillMan, Remark) "
                                     "Values (?, ?, ?, ?, ?, ?, ?, ?)"),
                      {pay, s.id, QStringLiteral("期初-") + QString::number(pay), keep->when,
                       QVariant::fromValue(s.openingMoney), QVariant::fromValue(s.openingPoints), keep->user, keep->remark}))
        return false;
    }
    if (!WriteMemberSums(db, s.id, s.sums)) return false;
  }
  return true;
}

}  // namespace

bool SettleMemberTotals(core::DbTool& db, const std::optional<OpeningRow>& keep) {
  const bool ok = RunUnit(db, core::ScopedTransaction::Nesting::Whole, [&] { return settleMembers(db, std::nullopt, keep); });
  if (!ok) goods::kJxcLog.Error(QStringLiteral("SettleMemberTotals"), QStringLiteral("Member"), db.LastError());
  return ok;
}

bool OpenCopiedMembers(core::DbTool& db, const QList<qint64>& memberIDs, const QDateTime& when, const QString& user) {
  const bool ok = RunUnit(db, core::ScopedTransaction::Nesting::Whole, [&] {
    return settleMembers(db, memberIDs, OpeningRow{when, user, QStringLiteral("从其他账套导入时的期初余额")});
  });
  if (!ok) goods::kJxcLog.Error(QStringLiteral("OpenCopiedMembers"), QStringLiteral("Member"), db.LastError());
  return ok;
}

namespace {

void append(QStringList& to, const QStringList& keys) {
  for (const QString& k : keys)
    if (!to.contains(k)) to << k;
}

ShareSource keyed(const QString& column, const QVariantList& keys) {
  if (keys.isEmpty()) return {};
  return {QStringLiteral("%1 In (%2)").arg(column, marks(keys.size())), keys};
}

QVariantList listOf(const QStringList& keys) {
  QVariantList v;
  for (const QString& k : keys) v << k;
  return v;
}
QVariantList listOf(const QList<qint64>& keys) {
  QVariantList v;
  for (const qint64 k : keys) v << k;
  return v;
}

}  // namespace

std::optional<MemberShares> StoredMemberShares(core::DbTool& db, const MemberRows& rows) {
  return ReadShares(db, {keyed(QStringLiteral("P.ID"), listOf(rows.payments)), keyed(QStringLiteral("J.Code"), listOf(rows.bills)),
                         keyed(QStringLiteral("S.BillCode"), listOf(rows.settlements)),
                         keyed(QStringLiteral("Y.RelBillCode"), listOf(rows.depositBills))});
}

std::optional<MemberShares> LockedMemberShares(core::DbTool& db, const MemberRows& rows) {
  if (!core::LockRows(db, QStringLiteral("Mem_Pay"), QStringLiteral("ID"), listOf(rows.payments)) ||
      !core::LockRows(db, QStringLiteral("JXC_IOCK"), QStringLiteral("Code"), listOf(rows.bills)) ||
      !core::LockRows(db, QStringLiteral("Hotel_SFB"), QStringLiteral("BillCode"), listOf(rows.settlements)) ||
      !core::LockRows(db, QStringLiteral("Hotel_YJGL"), QStringLiteral("RelBillCode"), listOf(rows.depositBills)))
    return std::nullopt;
  return StoredMemberShares(db, rows);
}

bool MoveMemberTotals(core::DbTool& db, const MemberShares& before, const MemberShares& after) {
  std::map<qint64, MemberShare> moved;
  for (const auto& [id, s] : after) moved[id] = s;
  for (const auto& [id, s] : before) {
    MemberShare& m = moved[id];
    m.paidIn -= s.paidIn;
    m.points -= s.points;
    m.spent -= s.spent;
    m.cardSpent -= s.cardSpent;
  }
  const bool ok = core::RunJoined(db, true, [&] {
    for (const auto& [id, d] : moved) {
      if (d.isZero()) continue;
      if (!db.Execute(QStringLiteral("Update Member Set TotalJE=Coalesce(TotalJE,0)+?, TotalJF=Coalesce(TotalJF,0)+?, "
                                     "TotalXF=Coalesce(TotalXF,0)+?, TotalXFCZK=Coalesce(TotalXFCZK,0)+? Where ID=?"),
                      {QVariant::fromValue(d.paidIn - d.cardSpent), QVariant::fromValue(d.points),
                       QVariant::fromValue(d.spent), QVariant::fromValue(d.cardSpent), id}))
        return false;
      // The grade follows the points as they stand now (the row is this
      // unit's since the update).
      core::RecordsetPtr rs = db.OpenRecordset(QStringLiteral("Select TotalJF From Member Where ID=?"), {id});
      if (!rs) return false;
      if (!rs->Eof()) params::mdlSystem::UpdateMemberGrade(db, id, rs->Dec(QStringLiteral("TotalJF")));
    }
    return true;
  });
  if (!ok) goods::kJxcLog.Error(QStringLiteral("MoveMemberTotals"), QStringLiteral("Member"), db.LastError());
  return ok;
}

MemberTotalsFollow::MemberTotalsFollow(core::DbTool& db, MemberRows rows)
    : db_(db), rows_(std::move(rows)), before_(LockedMemberShares(db_, rows_)) {}

bool MemberTotalsFollow::Finish() {
  if (!before_) return false;
  MemberRows all = rows_;
  append(all.settlements, added_.settlements);
  append(all.depositBills, added_.depositBills);
  append(all.bills, added_.bills);
  for (const qint64 id : added_.payments)
    if (!all.payments.contains(id)) all.payments << id;
  const std::optional<MemberShares> after = StoredMemberShares(db_, all);
  return after && MoveMemberTotals(db_, *before_, *after);
}

bool UpdateMemberTotalByCode(const QString& table, const QString& memberCode) {
  core::DbTool* db = AccountDb();
  if (!db || memberCode.trimmed().isEmpty()) return false;
  core::RecordsetPtr rs = db->OpenRecordset(QStringLiteral("Select ID From Member Where Code=?"), {memberCode});
  if (!rs) {
    goods::kJxcLog.Error(QStringLiteral("UpdateMemberTotal"), QStringLiteral("cOrder"), db->LastError());
    return false;
  }
  if (rs->Eof()) return false;
  return UpdateMemberTotal(table, int(rs->Int(QStringLiteral("ID"))), memberCode);
}

}  // namespace bills::mdlJxc
