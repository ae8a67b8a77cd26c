// The preparation of a consumption bill for the window's operation.

#include "billwindow/ConsumptionDesk.h"
#include "core/ModuleLog.h"
#include "core/db/DbTool.h"
#include "core/db/Recordset.h"
#include "params/AccountSession.h"
#include "params/OrderCode.h"
#include "platform/Clock.h"
#include "rooms/RoomCodes.h"
#include "rooms/mdlHotelCalc.h"
#include "rooms/mdlHotelXF.h"

namespace billwindow::desk {

namespace {

const core::ModuleLog kConsumptionPrepareLog("dlgOrder");

QString proposeCode(params::AccountSession& session, const QString& table, const BillKind& kind) {
  QString date = platform::Now().toString(QStringLiteral("yyyy-MM-dd"));
  return params::mdlSystem::GetOrderCodeEx(session.db(), 0, table, QStringLiteral("BillCode"), kind.preCode,
                                           kind.format, date, QStringLiteral("BillDate"));
}

bool readKind(core::DbTool& sysDb, int id, BillKind& kind) {
  core::RecordsetPtr rs = sysDb.OpenRecordset(QStringLiteral("Select * From OrderList Where ID=?"), {id});
  if (!rs || rs->Eof()) return false;
  kind.listID = id;
  kind.headerTable = rs->Text(QStringLiteral("TableName"));
  kind.lineTable = rs->Text(QStringLiteral("TableProp"));
  kind.itemTableEx = rs->Text(QStringLiteral("TableGroupEx"));
  kind.preCode = rs->Text(QStringLiteral("PreCode"));
  kind.format = rs->Text(QStringLiteral("Format"));
  return true;
}

TileLine rowOf(const rooms::clsHotel& h) {
  return TileLine{h.Code, h.name, h.GroupName, h.BillCode, h.Agio, h.OriginPrice, h.Price, h.HourJF != 0, h.RateType};
}

// The open bill of the tile, loaded over the working record.
bool loadBill(params::AccountSession& session, const QString& billCode, rooms::clsHotel& work) {
  core::RecordsetPtr rs = session.db().OpenRecordset(QStringLiteral("Select * From Hotel_BKKD Where BillCode=?"), {billCode});
  if (!rs) return false;
  if (!rs->Eof()) work.Serial(true, *rs);
  return true;
}

bool loadLines(params::AccountSession& session, const QString& table, const QString& billCode, DeskBill& bill) {
  return rooms::mdlHotel::LoadPropMtlRs(session, table.isEmpty() ? QStringLiteral("Hotel_XFMX") : table, billCode,
                                       bill.lines);
}

// The main tile and the tiles attached to it, with their open bills.
bool loadGroup(params::AccountSession& session, DeskBill& bill) {
  const rooms::clsHotel& t = bill.tile;
  const int mainID = t.ParentID != 0 ? t.ParentID : t.ID;
  core::RecordsetPtr rs = session.db().OpenRecordset(
      QStringLiteral("Select Code, BillCode From %1 Where (ID=? Or ParentID=?) And State=? Order By ParentID, Code")
          .arg(bill.itemTable),
      {mainID, mainID, Code(rooms::TileState::Open)});
  if (!rs) return false;
  for (; !rs->Eof(); rs->MoveNext())
    bill.tiles.push_back(TileLine{rs->Text(QStringLiteral("Code")), {}, {}, rs->Text(QStringLiteral("BillCode")),
                                  {}, {}, {}, {}, {}});
  return true;
}

}  // namespace

bool PrepareDeskBill(params::AccountSession& session, core::DbTool& sysDb, int orderListID, int msgID,
                     const rooms::clsHotel& tile, DeskBill& bill) {
  bill = DeskBill();
  bill.msgID = msgID;
  bill.tile = tile;
  bill.work = tile;
  bill.operType = tile.FlagF;
  rooms::clsHotel& w = bill.work;
  const int soft = session.softID();
  if (msgID == Code(Op::Book) && (soft == 26 || soft == 27 || soft == 29)) w.IsHotel = 1;
  const bool room = soft == 21 || (soft != 22 && w.IsHotel == 1);
  bill.guestRoom = w.IsHotel == 1 || soft == 21;
  bill.word = soft == 22 ? QStringLiteral("餐桌") : room ? QStringLiteral("房间") : QStringLiteral("手牌");
  bill.itemTable = soft == 22   ? QStringLiteral("CY_Table")
                   : room       ? QStringLiteral("Hotel")
                   : soft == 24 ? QStringLiteral("YL_Hotel")
                                : QStringLiteral("YL_SP");
  if (!readKind(sysDb, orderListID, bill.kind)) {
    kConsumptionPrepareLog.Error(QStringLiteral("LoadOrderEx"), QStringLiteral("MSGID=%1").arg(msgID), sysDb.LastError());
    return false;
  }
  const QDateTime now = platform::Now();
  bool ok = true;
  switch (Op(msgID)) {
    case Op::Open:
      w.BillCode = proposeCode(session, bill.kind.headerTable, bill.kind);
      w.BillDate = now;
      w.EndDate = now.addDays(1);
      if (w.IsHotel != 0 || soft == 21) {
        w.YZDays = 1;
        w.YJMoney = w.PriceYJ * Decimal(w.YZDays);
      }
      w.OriginPrice = (soft != 21 || w.HourJF != 0) ? w.PriceHour : w.PriceDay;
      w.Price = w.OriginPrice;
      w.Agio = 1;
      w.CusCount = 1;
      bill.tiles = {rowOf(w)};
      break;
    case Op::Book:
      if (w.FlagF != 3) {
        w.BillCode = proposeCode(session, bill.kind.headerTable, bill.kind);
        w.BillDate = now;
        w.BeginDate = now.addDays(1);
        w.EndDate = now.addDays(2);
        w.CusCount = 1;
      }
      if (!w.Code.isEmpty()) bill.tiles = {rowOf(w)};
      break;
    case Op::AddConsumption:
    case Op::Registration:
      ok = loadBill(session, tile.BillCode, w) && loadLines(session, bill.kind.lineTable, tile.BillCode, bill);
      break;
    case Op::Deposit:
      ok = loadBill(session, tile.BillCode, w);
      w.BillCode = proposeCode(session, QStringLiteral("Hotel_YJGL"), bill.kind);
      w.YJMoney = 0;
      w.XZDays = 0;
      break;
    case Op::Checkout:
      if (tile.FlagF == 3 || !tile.JSState.isEmpty()) {
        // A settlement reopened: its bills are those linked to it.
        core::RecordsetPtr rs = session.db().OpenRecordset(
            QStringLiteral("Select Code, BillCode From Hotel_BKKD Where RelBillCode=? Order By Code"), {tile.BillCode});
        ok = rs != nullptr;
        for (; rs && !rs->Eof(); rs->MoveNext())
          bill.tiles.push_back(TileLine{rs->Text(QStringLiteral("Code")), {}, {}, rs->Text(QStringLiteral("BillCode")),
                                        {}, {}, {}, {}, {}});
      } else {
        ok = loadBill(session, tile.BillCode, w) && loadGroup(session, bill);
        // The group is the tile's: found by the tile's own ID and parent
        // link, not by those of its bill row, which the load put in `w`.
        rooms::clsHotel group = w;
        group.ID = tile.ID;
        group.ParentID = tile.ParentID;
        group.IsHotel = tile.IsHotel;
        rooms::mdlHotel::CalcHotels(session, group, true);
        w.TotalPrice = group.TotalPrice;
        w.YJMoney = group.YJMoney;
        w.TotalSumHK = group.TotalSumHK;
        w.BillCode = proposeCode(session, bill.kind.headerTable, bill.kind);
      }
      for (const TileLine& t : bill.tiles) ok = ok && loadLines(session, bill.kind.lineTable, t.billCode, bill);
      break;
    case Op::QuickBill:
      w.BillCode = proposeCode(session, QStringLiteral("Hotel_BKKD"), bill.kind);
      w.BillDate = now;
      break;
    case Op::Merge:
      // The merge starts from the tile it was asked on; more come from the tree.
      bill.tiles = {rowOf(tile)};
      [[fallthrough]];
    case Op::Split:
      // The parent links live in the tiles' own table.
      bill.kind.headerTable = bill.itemTable;
      break;
    case Op::ChangeTile:
      if (bill.kind.itemTableEx.isEmpty()) bill.kind.itemTableEx = bill.itemTable;
      break;
    default: break;
  }
  if (!ok) kConsumptionPrepareLog.Error(QStringLiteral("LoadOrderEx"), QStringLiteral("MSGID=%1").arg(msgID), session.db().LastError());
  w.BillMan = session.user().name;
  return ok;
}

QString AddDeskTile(params::AccountSession& session, DeskBill& bill, const QString& code) {
  for (const TileLine& t : bill.tiles)
    if (t.code == code) return QStringLiteral("该") + bill.word + QStringLiteral("已经选择！");
  if (!core::DbTool::IsValidIdentifier(bill.itemTable)) return {};
  core::RecordsetPtr rs = session.db().OpenRecordset(
      QStringLiteral("Select * From %1 Where Code=?").arg(core::DbTool::QuoteIdentifier(bill.itemTable)), {code});
  if (!rs || rs->Eof()) return {};
  rooms::clsHotel tile;
  tile.Serial(true, *rs);
  if (Op(bill.msgID) == Op::Open && tile.State != Code(rooms::TileState::Available) &&
      tile.State != Code(rooms::TileState::Reserved))
    return code + QStringLiteral("已经开单,不能重复开单！");
  // The tile's own prices: the opening charges each tile at its own.
  tile.OriginPrice = (session.softID() != 21 || tile.HourJF != 0) ? tile.PriceHour : tile.PriceDay;
  tile.Price = tile.OriginPrice;
  tile.Agio = 1;
  bill.tiles.push_back(rowOf(tile));
  return {};
}

}  // namespace billwindow::desk
