/*
 * Turns the balance that copied vendors and customers bring along into an opening bill, so that
 * totals recomputed from bills still include it. For each partner the stored balance is read, the
 * bill inserted and then the totals rewritten, in that order. Members are handed to
 * mdlJxc::OpenCopiedMembers, and kinds that keep no totals need no work here.
 */
#include "bills/CopiedRecords.h"

#include <QDateTime>

#include "bills/BillsContext.h"
#include "bills/mdlJxcMember.h"
#include "bills/mdlJxcOrder.h"
#include "core/Decimal.h"
#include "core/ModuleLog.h"
#include "core/db/DbTool.h"
#include "core/db/IdCounter.h"
#include "core/db/Recordset.h"

namespace bills {

namespace {

const core::ModuleLog kCopiedLog("mdlJxc");

// A vendor's or customer's opening bill: what he owed or was owed there.
bool OpenCopiedPartners(core::DbTool& db, bool vendor, const QList<qint64>& ids, const QDateTime& when,
                        const QString& user) {
  const QString table = vendor ? QStringLiteral("Pub_Vender") : QStringLiteral("Pub_Customer");
  const QString partner = vendor ? QStringLiteral("Vender") : QStringLiteral("Customer");
  // A purchase receipt comes in, a sales delivery goes out: either way its
  // total is what is open.
  const int orderType = vendor ? 31 : 41;
  const int direction = vendor ? 1 : -1;
  const QString caption = vendor ? QStringLiteral("采购入库单") : QStringLiteral("销售出库单");
  for (const qint64 id : ids) {
    const core::RecordsetPtr p =
        db.OpenRecordset(QStringLiteral("Select Code, Name, TotalWSFMoney From %1 Where ID=?").arg(table), {id});
    if (!p) return false;
    // A record that no longer exists is passed over and does not fail the others.
    if (p->Eof()) continue;
    const QString code = p->Text(QStringLiteral("Code"));
    const QString name = p->Text(QStringLiteral("Name"));
    // Rounding comes before the zero test, so a remainder of 0.001 makes no bill, while a negative
    // balance does make one.
    const core::Decimal open = p->Dec(QStringLiteral("TotalWSFMoney")).round(2);
    if (!open.isZero()) {
      // The ID is drawn before the insert because the bill's Code is built from it: ID 57 gives
      // 期初-57.
      const std::optional<qint64> bill = core::DrawIds(db, QStringLiteral("JXC_IOCK"), QStringLiteral("ID"));
      if (!bill) return false;
      // %1 is the partner's name column, Vender or Customer; his code goes into CustomerCode for
      // both kinds.
      if (!db.Execute(QStringLiteral("Insert Into JXC_IOCK (ID, Code, OrderType, OrderCaption, CustomerCode, %1, "
                                     "TotalPrice, TotalSumHK, RealSFMoney, YSFMoney, YTMoney, YUSFK, InOutType, FlagE, "
                                     "BillDate, BillMan, Remark) Values (?, ?, ?, ?, ?, ?, ?, ?, ?, 0, 0, 0, ?, 0, ?, ?, ?)")
                          .arg(partner),
                      {*bill, QStringLiteral("期初-") + QString::number(*bill), orderType, caption, code, name,
                       QVariant::fromValue(open), QVariant::fromValue(open), QVariant::fromValue(open), direction, when,
                       user, QStringLiteral("从其他账套导入时的期初余额")}))
        return false;
    }
    // His totals are his rows' from now on: the opening bill's, and any
    // bill here that named him already.
    if (!mdlJxc::UpdatePartnerTotals(db, vendor, code, name)) return false;
  }
  return true;
}

}  // namespace

bool OpenCopiedRecords(core::DbTool& db, RecordKind kind, const QList<qint64>& ids, const QDateTime& when,
                       const QString& user) {
  if (!InfoOf(kind).keepsTotals || ids.isEmpty()) return true;
  if (kind == RecordKind::Member) return mdlJxc::OpenCopiedMembers(db, ids, when, user);
  // One failing partner fails the unit, so no bills are kept for those before him; inside a
  // caller's open transaction the failure fails that one too.
  const bool ok = RunUnit(db, core::ScopedTransaction::Nesting::Whole,
                          [&] { return OpenCopiedPartners(db, kind == RecordKind::Vendor, ids, when, user); });
  if (!ok) kCopiedLog.Error(QStringLiteral("OpenCopiedRecords"), KindTable(kind), db.LastError());
  return ok;
}

}  // namespace bills
