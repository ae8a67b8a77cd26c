#include "bills/mdlJxcMember.h"

#include "bills/BillsContext.h"
#include "params/SettleWords.h"
#include "core/db/Recordset.h"
#include "goods/GoodsContext.h"
#include "goods/GoodsLogs.h"
#include "params/ValueDicts.h"

namespace bills::mdlJxc {

using core::Decimal;

namespace {

bool RecomputeMember(core::DbTool* db, int memberID, const QString& memberCode) {
  if (!db) return false;
  const QString card = params::Word(params::PayMode::StoredValueCard);
  const QString live = SumsLeaveOutVoid() ? QStringLiteral(" And FlagE>-1") : QString();
  const QString bills = QStringLiteral("From jxc_iock Where ObjID=?") + live;
  const bool ok = RunUnit(*db, core::ScopedTransaction::Nesting::Whole, [&] {
    const auto p = SumOf(*db, QStringLiteral("Select Sum(JFValue) From mem_pay Where ObjID=?"), {memberID});
    const auto x = SumOf(*db, QStringLiteral("Select Sum(-1*TotalPrice*InOutType) ") + bills, {memberID});
    const auto xc = SumOf(*db, QStringLiteral("Select Sum(-1*TotalPrice*InOutType) ") + bills + QStringLiteral(" And SKMode=?"),
                          {memberID, card});
    const auto f = SumOf(*db, QStringLiteral("Select Sum(TotalPrice) From hotel_sfb Where CustomerCode=?"), {memberCode});
    // The card pays what was still to receive (SSMoney): a cash deposit
    // already paid part of the bill's total.
    const auto h = SumOf(*db, QStringLiteral("Select Sum(SSMoney) From hotel_sfb Where CustomerCode=? And SKMode=?"),
                         {memberCode, card});
    // What his card paid into a guest bill's deposit (the card's part of an
    // on-account checkout whose rest was settled later) stays spent.
    const auto hd = SumOf(*db, QStringLiteral("Select Sum(TotalPrice) From hotel_yjgl Where CustomerCode=? And SKMode=?"),
                          {memberCode, card});
    const auto j1 = SumOf(*db, QStringLiteral("Select Sum(JF) From mem_pay Where ObjID=?"), {memberID});
    const auto j2 = SumOf(*db, QStringLiteral("Select Sum(-1*TotalJF) ") + bills + QStringLiteral(" And OrderType=47"), {memberID});
    const auto j3 = SumOf(*db, QStringLiteral("Select Sum(TotalJF) ") + bills + QStringLiteral(" And OrderType=46"), {memberID});
    if (!p || !x || !xc || !f || !h || !hd || !j1 || !j2 || !j3) return false;
    const Decimal cardSpent = *xc + *h + *hd;
    const Decimal balance = *p - cardSpent;
    const Decimal points = *j1 + *j2 + *j3;
    if (!db->Execute(QStringLiteral("Update Member Set TotalJE =? ,TotalJF=?,TotalXF=? Where ID=?"),
                     {QVariant::fromValue(balance), QVariant::fromValue(points), QVariant::fromValue(*x + *f), memberID}))
      return false;
    if (!db->Execute(QStringLiteral("Update Member Set TotalXFCZK =?  Where ID=?"), {QVariant::fromValue(cardSpent), memberID}))
      return false;
    // False there also means no grade applies; a failed update fails this
    // unit's commit all the same.
    params::mdlSystem::UpdateMemberGrade(*db, memberID, points);
    return true;
  });
  if (!ok) goods::kJxcLog.Error(QStringLiteral("UpdateMemberTotal"), QStringLiteral("cOrder"), db->LastError());
  return ok;
}

// The front-desk rows that name a member by his card number: his
// settlements (his spending and card payments) and his stays.
const char* const kRowsByCard[] = {"Hotel_SFB", "Hotel_BKKD"};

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

bool CarryMemberCodes(core::DbTool& db, const QList<MemberCodeChange>& changes) {
  QList<MemberCodeChange> moved;
  for (const MemberCodeChange& c : changes)
    if (!c.oldCode.trimmed().isEmpty() && c.oldCode != c.newCode) moved << c;
  if (moved.isEmpty()) return true;
  const bool ok = RunUnit(db, core::ScopedTransaction::Nesting::Whole, [&] {
    for (const char* table : kRowsByCard) {
      const QString name = QString::fromLatin1(table);
      // The rows of every old number are chosen before any row moves, so
      // that two members swapping their numbers keep their own rows.
      QList<QList<qint64>> rows;
      for (const MemberCodeChange& c : moved) {
        const core::RecordsetPtr rs =
            db.OpenRecordset(QStringLiteral("Select ID From ") + name + QStringLiteral(" Where CustomerCode=?"), {c.oldCode});
        if (!rs) return false;
        QList<qint64> ids;
        for (; !rs->Eof(); rs->MoveNext()) ids << rs->Int(QStringLiteral("ID"));
        rows << ids;
      }
      for (int i = 0; i < moved.size(); ++i)
        for (const qint64 id : rows[i])
          if (!db.Execute(QStringLiteral("Update ") + name + QStringLiteral(" Set CustomerCode=? Where ID=?"),
                          {moved[i].newCode, id}))
            return false;
    }
    for (const MemberCodeChange& c : moved)
      if (!c.newCode.trimmed().isEmpty() && !RecomputeMember(&db, int(c.memberID), c.newCode)) return false;
    return true;
  });
  if (!ok) goods::kJxcLog.Error(QStringLiteral("CarryMemberCodes"), QStringLiteral("Member"), db.LastError());
  return ok;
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
