#include "bills/mdlJxcMember.h"

#include <optional>

#include <QDateTime>

#include "bills/BillsContext.h"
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

// What the member's rows make of his totals; nullopt when a sum cannot be read.
std::optional<MemberSums> SumMember(core::DbTool& db, int memberID, const QString& memberCode) {
  const QString card = params::Word(params::PayMode::StoredValueCard);
  const QString live = SumsLeaveOutVoid() ? QStringLiteral(" And FlagE>-1") : QString();
  const QString bills = QStringLiteral("From jxc_iock Where ObjID=?") + live;
  const auto p = SumOf(db, QStringLiteral("Select Sum(JFValue) From mem_pay Where ObjID=?"), {memberID});
  const auto x = SumOf(db, QStringLiteral("Select Sum(-1*TotalPrice*InOutType) ") + bills, {memberID});
  const auto xc = SumOf(db, QStringLiteral("Select Sum(-1*TotalPrice*InOutType) ") + bills + QStringLiteral(" And SKMode=?"),
                        {memberID, card});
  const auto f = SumOf(db, QStringLiteral("Select Sum(TotalPrice) From hotel_sfb Where CustomerCode=?"), {memberCode});
  // The card pays what was still to receive (SSMoney): a cash deposit
  // already paid part of the bill's total.
  const auto h = SumOf(db, QStringLiteral("Select Sum(SSMoney) From hotel_sfb Where CustomerCode=? And SKMode=?"),
                       {memberCode, card});
  // What his card paid into a guest bill's deposit (the card's part of an
  // on-account checkout whose rest was settled later) stays spent.
  const auto hd = SumOf(db, QStringLiteral("Select Sum(TotalPrice) From hotel_yjgl Where CustomerCode=? And SKMode=?"),
                        {memberCode, card});
  const auto j1 = SumOf(db, QStringLiteral("Select Sum(JF) From mem_pay Where ObjID=?"), {memberID});
  const auto j2 = SumOf(db, QStringLiteral("Select Sum(-1*TotalJF) ") + bills + QStringLiteral(" And OrderType=47"), {memberID});
  const auto j3 = SumOf(db, QStringLiteral("Select Sum(TotalJF) ") + bills + QStringLiteral(" And OrderType=46"), {memberID});
  if (!p || !x || !xc || !f || !h || !hd || !j1 || !j2 || !j3) return std::nullopt;
  MemberSums s;
  s.cardSpent = *xc + *h + *hd;
  s.balance = *p - s.cardSpent;
  s.points = *j1 + *j2 + *j3;
  s.spent = *x + *f;
  return s;
}

bool RecomputeMember(core::DbTool* db, int memberID, const QString& memberCode) {
  if (!db) return false;
  const bool ok = RunUnit(*db, core::ScopedTransaction::Nesting::Whole, [&] {
    const std::optional<MemberSums> s = SumMember(*db, memberID, memberCode);
    if (!s) return false;
    if (!db->Execute(QStringLiteral("Update Member Set TotalJE =? ,TotalJF=?,TotalXF=? Where ID=?"),
                     {QVariant::fromValue(s->balance), QVariant::fromValue(s->points), QVariant::fromValue(s->spent),
                      memberID}))
      return false;
    if (!db->Execute(QStringLiteral("Update Member Set TotalXFCZK =?  Where ID=?"),
                     {QVariant::fromValue(s->cardSpent), memberID}))
      return false;
    // False there also means no grade applies; a failed update fails this
    // unit's commit all the same.
    params::mdlSystem::UpdateMemberGrade(*db, memberID, s->points);
    return true;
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
  const bool ok = RecomputeMember(AccountDb(), memberID, memberCode);
  goods::ProgressOff(QString());
  return ok;
}

bool RecomputeMemberTotals(core::DbTool& db, qint64 memberID, const QString& memberCode) {
  if (memberCode.trimmed().isEmpty()) return true;
  return RecomputeMember(&db, int(memberID), memberCode);
}

bool OpenCopiedMembers(core::DbTool& db, const QList<qint64>& memberIDs, const QDateTime& when, const QString& user) {
  const bool ok = RunUnit(db, core::ScopedTransaction::Nesting::Whole, [&] {
    for (const qint64 id : memberIDs) {
      const core::RecordsetPtr m = db.OpenRecordset(QStringLiteral("Select Code, TotalJE, TotalJF From Member Where ID=?"), {id});
      if (!m) return false;
      if (m->Eof()) continue;
      const QString code = m->Text(QStringLiteral("Code"));
      const std::optional<MemberSums> rows = SumMember(db, int(id), code);
      if (!rows) return false;
      // What he had there beyond the rows that came along (his card
      // payments stay with that set's bills): one opening row holds it.
      const Decimal money = (m->Dec(QStringLiteral("TotalJE")) - rows->balance).round(2);
      const Decimal points = m->Dec(QStringLiteral("TotalJF")) - rows->points;
      if (!money.isZero() || !points.isZero()) {
        const std::optional<qint64> pay = core::DrawIds(db, QStringLiteral("Mem_Pay"), QStringLiteral("ID"));
        if (!pay) return false;
        if (!db.Execute(QStringLiteral("Insert Into Mem_Pay (ID, ObjID, BillCode, BillDate, JFValue, JF, BillMan, Remark) "
                                       "Values (?, ?, ?, ?, ?, ?, ?, ?)"),
                        {*pay, id, QStringLiteral("期初-") + QString::number(*pay), when, QVariant::fromValue(money),
                         QVariant::fromValue(points), user, QStringLiteral("从其他账套导入时的期初余额")}))
          return false;
      }
      if (!code.trimmed().isEmpty() && !RecomputeMember(&db, int(id), code)) return false;
    }
    return true;
  });
  if (!ok) goods::kJxcLog.Error(QStringLiteral("OpenCopiedMembers"), QStringLiteral("Member"), db.LastError());
  return ok;
}

namespace {

QString marks(qsizetype n) {
  QStringList m;
  for (qsizetype i = 0; i < n; ++i) m << QStringLiteral("?");
  return m.join(QLatin1Char(','));
}

void append(QStringList& to, const QStringList& keys) {
  for (const QString& k : keys)
    if (!to.contains(k)) to << k;
}

}  // namespace

std::optional<MemberShares> StoredMemberShares(core::DbTool& db, const MemberRows& rows) {
  MemberShares out;
  if (rows.empty()) return out;
  const QString card = params::Word(params::PayMode::StoredValueCard);
  QStringList parts;
  QVariantList values;
  if (!rows.payments.isEmpty()) {
    parts << QStringLiteral("Select ObjID As MemberID, JFValue As PaidIn, JF As Points, 0 As Spent, 0 As CardSpent "
                            "From Mem_Pay Where ID In (%1)")
                 .arg(marks(rows.payments.size()));
    for (const qint64 id : rows.payments) values << id;
  }
  if (!rows.bills.isEmpty()) {
    const QString live = SumsLeaveOutVoid() ? QStringLiteral(" And J.FlagE>-1") : QString();
    parts << QStringLiteral("Select J.ObjID As MemberID, 0 As PaidIn, Case When J.OrderType=46 Then J.TotalJF "
                            "When J.OrderType=47 Then -1*J.TotalJF Else 0 End As Points, -1*J.TotalPrice*J.InOutType As Spent, "
                            "Case When J.SKMode=? Then -1*J.TotalPrice*J.InOutType Else 0 End As CardSpent From JXC_IOCK J Join Member M On M.ID=J.ObjID Where J.Code In (%1)%2")
                 .arg(marks(rows.bills.size()), live);
    values << card;
    for (const QString& c : rows.bills) values << c;
  }
  // Settlements and deposits name the member by his card number: an empty
  // one is a walk-in guest's.
  if (!rows.settlements.isEmpty()) {
    parts << QStringLiteral("Select M.ID As MemberID, 0 As PaidIn, 0 As Points, S.TotalPrice As Spent, "
                            "Case When S.SKMode=? Then S.SSMoney Else 0 End As CardSpent "
                            "From Hotel_SFB S Join Member M On M.Code=S.CustomerCode "
                            "Where S.BillCode In (%1) And Trim(M.Code)<>''")
                 .arg(marks(rows.settlements.size()));
    values << card;
    for (const QString& c : rows.settlements) values << c;
  }
  if (!rows.depositBills.isEmpty()) {
    parts << QStringLiteral("Select M.ID As MemberID, 0 As PaidIn, 0 As Points, 0 As Spent, Y.TotalPrice As CardSpent From Hotel_YJGL Y Join Member M On M.Code=Y.CustomerCode "
                            "Where Y.RelBillCode In (%1) And Y.SKMode=? And Trim(M.Code)<>''")
                 .arg(marks(rows.depositBills.size()));
    for (const QString& c : rows.depositBills) values << c;
    values << card;
  }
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
    : db_(db), rows_(std::move(rows)), before_(StoredMemberShares(db_, rows_)) {}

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
