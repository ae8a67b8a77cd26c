/*
 * Turns front-desk commands into order types and room rows into clsHotel records, either one
 * record by a column value or a whole query into the grid. Both loaders fill the record through
 * Serial and log a failed query instead of passing its error on. NextStep holds the window
 * functions that the program installs, and the seam declared at the end reports whether the bill
 * window is among them.
 */
#include "rooms/mdlHotelOps.h"

#include <memory>
#include <optional>

#include "core/DbGlobals.h"
#include "core/Globals.h"
#include "core/SeamRegistry.h"
#include "core/db/DbTool.h"
#include "core/db/Recordset.h"
#include "goods/GoodsContext.h"
#include "grid/FlexGridModel.h"
#include "rooms/HotelLog.h"

namespace rooms::mdlHotel {

namespace {

using bills::DeskCommand;
using bills::DeskFamily;
using bills::DeskStep;

// Step of a command within its family; none when it opens no bill.
std::optional<DeskStep> stepOf(int cmdID) {
  // There is no default case: a command not listed here falls out of the switch, and
  // GetOrderTypeByCmd then answers 0. A new command that opens a bill needs its own case.
  switch (DeskCommand(cmdID)) {
    case DeskCommand::Reserve: return DeskStep::Reserve;
    case DeskCommand::OpenBill: return DeskStep::OpenBill;
    case DeskCommand::AddConsume: return DeskStep::AddConsume;
    case DeskCommand::Deposit: return DeskStep::Deposit;
    case DeskCommand::Checkout: return DeskStep::Checkout;
    case DeskCommand::MergeBills: return DeskStep::MergeBills;
    case DeskCommand::SplitBill: return DeskStep::SplitBill;
    case DeskCommand::ChangeGuest: return DeskStep::ChangeGuest;
    case DeskCommand::TakeAway: return DeskStep::TakeAway;
    case DeskCommand::ChangeRoom: return DeskStep::ChangeRoom;
    case DeskCommand::Expense: return DeskStep::Expense;
  }
  return std::nullopt;
}

}  // namespace

// For example, edition 24 with roomFlag 0 keeps the leisure family, while any other roomFlag makes
// it the guest-room family. A take-away in edition 24 moves on to the table family, so its type is
// 2200 plus the step.
int GetOrderTypeByCmd(int cmdID, int roomFlag) {
  // The running edition's number is its family (21 guest rooms, 22 tables,
  // 24 leisure rooms); every other edition keeps hand cards.
  int edition = roomFlag != 0 ? int(DeskFamily::GuestRoom) : core::gSoftID;
  DeskFamily family = DeskFamily(edition);
  if (family != DeskFamily::GuestRoom && family != DeskFamily::Table && family != DeskFamily::LeisureRoom)
    family = DeskFamily::HandCard;
  const std::optional<DeskStep> step = stepOf(cmdID);
  if (!step) return 0;
  // Take-away bills of rooms, tables and leisure rooms are all catering bills.
  if (*step == DeskStep::TakeAway && family != DeskFamily::HandCard) family = DeskFamily::Table;
  return bills::DeskOrderType(family, *step);
}

HotelPtr GetHotelByCode(const QString& value, const QString& source, const QString& column) {
  core::DbTool* db = goods::AccountDb();
  // A source containing "select" in any letter case is taken as a query text. It must already have
  // a Where clause, since the condition is joined to it with " And ".
  const bool isQuery = source.toLower().contains(QStringLiteral("select"));
  // Table and column names cannot be bound as values, so they are checked as identifiers before
  // they enter the text; only the searched value is bound.
  if (!db || !core::DbTool::IsValidIdentifier(column) || (!isQuery && !core::DbTool::IsValidIdentifier(source))) {
    kHotelLog.Error(QStringLiteral("GetHotelByCode"), QString(), QStringLiteral("无效的来源或列: %1 %2").arg(source, column));
    return {};
  }
  const QString sql = (isQuery ? source + QStringLiteral(" And ") : QStringLiteral("Select * From %1 Where ").arg(source)) +
                      column + QStringLiteral(" =?");
  core::RecordsetPtr rs = db->OpenRecordset(sql, {value});
  if (!rs) {
    kHotelLog.Error(QStringLiteral("GetHotelByCode"), QString(), db->LastError());
    return {};
  }
  // No match is a normal answer and is not logged, so a caller that gets null can tell it from an
  // error only by the log.
  if (rs->Eof()) return {};
  auto hotel = std::make_shared<clsHotel>();
  hotel->Code = value;
  hotel->Serial(true, *rs);
  return hotel;
}

void LoadHotelInfo(grid::FlexGridModel& grid, core::DbTool& db, const QString& sql, const QVariantList& params) {
  core::RecordsetPtr rs = db.OpenRecordset(sql, params);
  if (!rs) {
    kHotelLog.Error(QStringLiteral("LoadHotelInfo"), QString(), db.LastError());
    return;
  }
  for (; !rs->Eof(); rs->MoveNext()) {
    const int r = grid.Rows();
    // The row is added before it is filled: when SerialGridRow fails, this last row stays in the
    // grid and the remaining records are not loaded.
    grid.setRows(r + 1);
    auto hotel = std::make_shared<clsHotel>();
    hotel->Serial(true, *rs);
    hotel->UpdatePrice();
    if (!hotel->SerialGridRow(true, grid, r)) {
      kHotelLog.Error(QStringLiteral("LoadHotelInfo"), QString(), QStringLiteral("房间行写入失败: ") + hotel->Code);
      return;
    }
  }
}

NextStepWindows& NextStep() {
  // Created at the first call and shared by all callers, so it can be used while other static
  // objects are still being set up.
  static NextStepWindows windows;
  return windows;
}

namespace {
// The constant exists for its initialiser, which declares the seam before the program's main work.
// Only showConsumptionBill decides whether it counts as installed; unloadDlg is not tested.
const int kNextStepSeam =
    core::seams::Declare(QStringLiteral("rooms"), QStringLiteral("NextStep"), [] { return bool(NextStep().showConsumptionBill); });
}  // namespace

}  // namespace rooms::mdlHotel
