#include "rooms/mdlHotelOps.h"

#include <memory>

#include "core/DbGlobals.h"
#include "core/Globals.h"
#include "core/db/DbTool.h"
#include "core/db/Recordset.h"
#include "core/mdlFile.h"
#include "grid/FlexGridModel.h"

namespace rooms::mdlHotel {

namespace {

void logError(const QString& procedure, const QString& text) {
  core::mdlFile::WriteErrorLog(QStringLiteral("mdlHotel"), procedure, QString(), text);
}

// Step of a command within its family; 0 when it opens no bill.
int stepOf(int cmdID) {
  switch (cmdID) {
    case cmdReserve: return 1;
    case cmdOpenBill: return 2;
    case cmdAddConsume: return 3;
    case cmdDeposit: return 4;
    case cmdCheckout: return 5;
    case cmdMergeBills: return 6;
    case cmdSplitBill: return 7;
    case cmdChangeGuest: return 8;
    case cmdTakeAway: return 9;
    case cmdChangeRoom: return 10;
    case cmdExpense: return 13;
    default: return 0;
  }
}

}  // namespace

int GetOrderTypeByCmd(int cmdID, int roomFlag) {
  int family = roomFlag != 0 ? 21 : core::gSoftID;
  if (family != 21 && family != 22 && family != 24) family = 26;
  const int step = stepOf(cmdID);
  if (step == 0) return 0;
  // Take-away bills of rooms, tables and leisure rooms are all catering bills.
  if (cmdID == cmdTakeAway && family != 26) family = 22;
  return family * 100 + step;
}

HotelPtr GetHotelByCode(const QString& value, const QString& source, const QString& column) {
  core::DbTool* db = core::gDbAdo.get();
  const bool isQuery = source.toLower().contains(QStringLiteral("select"));
  if (!db || !core::DbTool::IsValidIdentifier(column) || (!isQuery && !core::DbTool::IsValidIdentifier(source))) {
    logError(QStringLiteral("GetHotelByCode"), QStringLiteral("无效的来源或列: %1 %2").arg(source, column));
    return {};
  }
  const QString sql = (isQuery ? source + QStringLiteral(" And ") : QStringLiteral("Select * From %1 Where ").arg(source)) +
                      column + QStringLiteral(" =?");
  core::RecordsetPtr rs = db->OpenRecordset(sql, {value});
  if (!rs) {
    logError(QStringLiteral("GetHotelByCode"), db->LastError());
    return {};
  }
  if (rs->Eof()) return {};
  auto hotel = std::make_shared<clsHotel>();
  hotel->Code = value;
  hotel->Serial(true, *rs);
  return hotel;
}

void LoadHotelInfo(grid::FlexGridModel& grid, core::DbTool& db, const QString& sql, const QVariantList& params) {
  core::RecordsetPtr rs = db.OpenRecordset(sql, params);
  if (!rs) {
    logError(QStringLiteral("LoadHotelInfo"), db.LastError());
    return;
  }
  for (; !rs->Eof(); rs->MoveNext()) {
    const int r = grid.Rows();
    grid.setRows(r + 1);
    auto hotel = std::make_shared<clsHotel>();
    hotel->Serial(true, *rs);
    hotel->UpdatePrice();
    if (!hotel->SerialGridRow(true, grid, r)) {
      logError(QStringLiteral("LoadHotelInfo"), QStringLiteral("房间行写入失败: ") + hotel->Code);
      return;
    }
  }
}

NextStepWindows& NextStep() {
  static NextStepWindows windows;
  return windows;
}

void ShowNextHotelOrder(int finishedCmd, const HotelPtr& hotel) {
  NextStepWindows& w = NextStep();
  if (w.unloadDlg) w.unloadDlg(QStringLiteral("dlgOrder"));
  if (!hotel) return;
  int next = 0;
  if (finishedCmd == cmdOpenBill) next = cmdAddConsume;
  else if (finishedCmd == cmdAddConsume) next = cmdCheckout;
  else return;
  const int orderType = GetOrderTypeByCmd(next, hotel->IsHotel);
  if (w.showConsumptionBill) w.showConsumptionBill(hotel, orderType, next);
}

}  // namespace rooms::mdlHotel
