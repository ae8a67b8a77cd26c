/*
 * Brings dependent rows back in line after tables were emptied, by walking a fixed list of steps.
 * Each step names the tables it derives from and runs only when one of them is in the cleared
 * list; the work is then done by freeTiles or by a recompute routine of the bills, goods or hotel
 * code. The first step that fails ends the walk, and writes made by earlier steps stay in place
 * for the caller to undo.
 */
#include "rooms/ClearedData.h"

#include <functional>

#include "bills/BillsContext.h"
#include "bills/mdlJxcMember.h"
#include "bills/mdlJxcOrder.h"
#include "core/db/DbTool.h"
#include "goods/mdlMtlStock.h"
#include "params/SettleWords.h"
#include "platform/Clock.h"
#include "rooms/RoomCodes.h"
#include "rooms/mdlHotelJS.h"

namespace rooms {

namespace {

// Only the cleared names are trimmed, so the source lists must be written without blanks; "
// hotel_bkkd" matches Hotel_BKKD.
bool anyCleared(const QStringList& cleared, const QStringList& sources) {
  for (const QString& t : cleared)
    if (sources.contains(t.trimmed(), Qt::CaseInsensitive)) return true;
  return false;
}

// A tile is open exactly while it holds an open bill, reserved while a
// booking names it; attached only under an open tile.
bool freeTiles(core::DbTool& db) {
  const QString staying = params::Word(params::StayWord::Staying);
  const bool bookings = db.TableExists(QStringLiteral("Hotel_Order"));
  for (const QString& table : {QStringLiteral("YL_SP"), QStringLiteral("Hotel"), QStringLiteral("YL_Hotel"),
                               QStringLiteral("CY_Table")}) {
    if (!db.TableExists(table)) continue;
    // This must run before the ParentID update below, which asks which tiles are still open. If
    // tile 5 loses its bill and tile 6 has ParentID=5, tile 5 becomes available here and tile 6 is
    // then detached. A bill that exists but no longer has the staying state frees its tile too.
    if (!db.Execute(QStringLiteral("Update %1 Set State=?, BillCode='', ParentID=0, ParentCode='' Where State=? And Not "
                                   "Exists (Select BillCode From Hotel_BKKD Where Hotel_BKKD.BillCode=%1.BillCode And "
                                   "Hotel_BKKD.RZState=?)")
                        .arg(table),
                    {Code(TileState::Available), Code(TileState::Open), staying}))
      return false;
    // Bookings are matched by the tile's Code, not by BillCode. Without a Hotel_Order table the
    // query could not run, so reserved tiles are left as they are.
    if (bookings &&
        !db.Execute(QStringLiteral("Update %1 Set State=?, BillCode='' Where State=? And Not Exists "
                                   "(Select Code From Hotel_Order Where Hotel_Order.Code=%1.Code)")
                        .arg(table),
                    {Code(TileState::Available), Code(TileState::Reserved)}))
      return false;
    // The inner select is wrapped as t because some databases, MySQL among them, refuse a subquery
    // that reads the table being updated directly.
    if (!db.Execute(QStringLiteral("Update %1 Set ParentID=0, ParentCode='' Where ParentID<>0 And ParentID Not In "
                                   "(Select ID From (Select ID From %1 Where State=?) t)")
                        .arg(table),
                    {Code(TileState::Open)}))
      return false;
  }
  return true;
}

struct Follow {
  QString what;
  QStringList sources;  // the tables it comes from
  std::function<bool(core::DbTool&)> bring;
};

}  // namespace

bool FollowClearedTables(core::DbTool& db, const QStringList& cleared, QString& error) {
  const std::vector<Follow> follows{
      {QStringLiteral("手牌、房间状态"), {QStringLiteral("Hotel_BKKD"), QStringLiteral("Hotel_Order")}, freeTiles},
      {QStringLiteral("技师状态"),
       {QStringLiteral("Hotel_BKKD"), QStringLiteral("Hotel_XFMX")},
       mdlHotel::IdleTechniciansWithoutService},
      {QStringLiteral("库存"),
       {QStringLiteral("Hotel_XFMX"), QStringLiteral("JXC_IOCK"), QStringLiteral("JXC_IOCKCJB"), QStringLiteral("JXC_CKCJB")},
       goods::mdlMtl::RecomputeStockCache},
      {QStringLiteral("会员余额"),
       {QStringLiteral("Mem_Pay"), QStringLiteral("JXC_IOCK"), QStringLiteral("Hotel_SFB"), QStringLiteral("Hotel_YJGL")},
       [&cleared](core::DbTool& d) {
         // The money on a member's card is his still when only the bills
         // that spent it go: an opening top-up row keeps his balance and
         // points. Cleared top-ups take theirs with them.
         if (anyCleared(cleared, {QStringLiteral("Mem_Pay")})) return bills::mdlJxc::SettleMemberTotals(d);
         // Reached when Mem_Pay was kept but another source of this step was cleared.
         return bills::mdlJxc::SettleMemberTotals(
             d, bills::mdlJxc::OpeningRow{platform::Now(), bills::UserName(), QStringLiteral("清除数据时的期初余额")});
       }},
      {QStringLiteral("往来单位余额"), {QStringLiteral("JXC_IOCK"), QStringLiteral("JXC_SFB")},
       bills::mdlJxc::RecomputeAllPartnerTotals},
  };
  for (const Follow& f : follows) {
    // With only JXC_IOCK cleared, the stock, member and partner steps run, while tiles and
    // technicians are skipped.
    if (!anyCleared(cleared, f.sources)) continue;
    if (!f.bring(db)) {
      error = f.what + QStringLiteral("：") + db.LastError();
      return false;
    }
  }
  return true;
}

}  // namespace rooms
