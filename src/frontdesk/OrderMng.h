#pragma once
// The bill manager's configuration and rules without its window: the type
// row it is opened with, its mode, toolbar, menus and double-click, the
// bookable-item table, writing an edited line cell, and the record a list
// row opens in the bill window.

#include <optional>
#include <vector>

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>

#include "core/Decimal.h"
#include "rooms/clsHotel.h"

namespace core {
class DbTool;
}
namespace params {
class AccountSession;
}

namespace frontdesk {

// A TypeList row of the system database.
struct ManagerConfig {
  int typeId = 0;
  QString name;
  QString tableName;   // line table ("" = no lines and no line edits)
  QString tableGroup;  // list source: a table or view, or a SELECT ending in a condition
  QString parentKey;   // list column whose value selects the lines
  QString childKey;    // line-table column compared with it
  int gridType = 0;    // line layout (0 = none)
  int gridTypeG = 0;   // list layout and filter fields
  int gridTypeCmb = 0;  // layout whose keys are offered as line codes
  QString viewName;    // the view of the listed records ("v_HotelSFB": settlements)
};
// Nullopt when the row is missing or cannot be read.
std::optional<ManagerConfig> LoadManagerConfig(core::DbTool& sys, int typeId);

enum class ManagerMode { Settled, Bookings, BillsWithLines };
ManagerMode ModeOf(const ManagerConfig& config);

// What a front-desk command opens the manager with: the TypeList row, the
// guest-bill flag and the command whose rights guard the line edits.
struct ManagerOpening {
  int typeId = 0;
  int isHotel = 0;
  int command = 0;
};
// 1178 bookings, 1179 on account, 1195 settled bills; the board toolbar's
// "gzgl" is the on-account list of the guest rooms.
std::optional<ManagerOpening> ManagerOpeningFor(int command, int softID);
ManagerOpening ToolbarOnAccountOpening();

// The table of the bookable items (tiles) of the edition.
QString ManagerItemTable(int softID, int isHotel);

// Toolbar keys shown in the mode, in toolbar order.
QStringList ManagerToolbarKeys(ManagerMode mode);

// Pop-up menus: 0 list of bookings, 1 line grid, 2 list of bills with lines,
// 3 list of settled bills.
struct ManagerMenuEntry {
  QString caption;
  int id = 0;
  bool groupStart = false;
};
std::vector<ManagerMenuEntry> ManagerMenu(int kind);
int ListMenuKind(ManagerMode mode);

// The command a double click on a list row runs: 0 nothing (settled
// bills), 1163 open the booking, 1166 the checkout of the bill.
int DoubleClickCommand(ManagerMode mode);

// An edited cell of the line grid.
struct LineCellEdit {
  QString table;    // the configured line table
  QString key;      // column key
  int dataType = 0;  // 3/5 number, 11 yes/no, other text
  QString text;     // the cell's new stored text
  qint64 id = 0;    // the line's ID
};
struct LineCellWrite {
  bool ok = false;
  QString error;
  QString sql;
  QVariantList params;
  QString name;  // "Code" set to a code of the offered list: the Name written with it
};
// The bound update of one edited cell; `codeNames` maps the offered codes
// to their names. ID and OrderNo are never written.
LineCellWrite LineCellStatement(const LineCellEdit& edit, const QHash<QString, QString>& codeNames);

// Writes an edited cell for a user holding operation 3 of the command that
// opened the manager; a refusal is told, a failure logged. False: the cell
// must show its old text again.
bool WriteLineCell(params::AccountSession& session, int openingCommand, const LineCellEdit& edit,
                   const QHash<QString, QString>& codeNames, QString* name = nullptr);

// The statement of the lines a list row's detail shows. A settlement's row
// (a list of v_HotelSFB) lists the lines of every bill it settled, bill
// after bill as its settling window shows them, so a merged group shows every
// tile's lines; any other row the lines whose child key holds `rowKey`.
// `settlement` is the row's BillCode. Nullopt when the list has no lines or
// they cannot be read (logged).
struct DetailStatement {
  QString sql;
  QVariantList params;
};
std::optional<DetailStatement> DetailLines(core::DbTool& db, const ManagerConfig& config, const QString& rowKey,
                                           const QString& settlement);

// A bill left on account opened for its checkout: what was paid before
// (deposit and takings) is taken as its deposit, so the checkout collects
// what is owed, neither more nor less, and is dated when it collects.
void TakeOwedOnly(rooms::clsHotel& bill, core::Decimal owed);

// The settled list's 修改账单 on a settlement: one left on account opens as
// the on-account list opens it (above); any other is settled again under
// its first date (FlagF 3). Null when it is not found (logged).
rooms::HotelPtr SettlementToReopen(core::DbTool& db, const QString& settlement);

// A list row opened in the bill window.
struct RowOpening {
  rooms::HotelPtr record;  // null: refused or not found
  int orderType = 0;
  QString refusal;  // told to the user
};
// `command` 1162 (a guest bill from a booking), 1163 (the booking) or 1166
// (the checkout of a bill), through the board's gate (DeskOperationAllowed:
// the user's right, then the refusal of the row's tile; refused: no record,
// the user told, `refusal` the tile's). `onAccount` is the row's GZMoney when the list
// has that column: the bill then collects the rest of its total as deposit.
// `isHotel` is the list's guest-room flag; a checkout keeps the bill's own.
RowOpening PlanRowOpening(const ManagerConfig& config, const QString& itemTable, int isHotel, int command,
                          const QString& code, const QString& billCode, const std::optional<core::Decimal>& onAccount);

}  // namespace frontdesk
