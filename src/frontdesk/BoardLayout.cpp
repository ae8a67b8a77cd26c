/*
 * Holds the board's calculations apart from any widget: the edition and page select the tables,
 * the grid width gives the columns, and the same edition number picks the wording of the totals.
 * CountStates is the one function here that queries the database; its counts feed OccupancyRate
 * through TotalsText, while the SQL builders only return text for the caller to run. BoardClock
 * alone keeps state between calls, and its results depend on Tick being called once a second.
 */
#include "frontdesk/BoardLayout.h"

#include "core/Decimal.h"
#include "core/ModuleLog.h"
#include "core/db/DbTool.h"
#include "core/db/Recordset.h"

namespace frontdesk {

namespace {

const core::ModuleLog kBoardLayoutLog(QStringLiteral("frmHotel"));

// a / b for b > 0 rounded to the nearest whole number, halves to even.
qint64 divideHalfEven(qint64 a, qint64 b) {
  qint64 q = a / b;
  qint64 r = a % b;
  // C++ division truncates toward zero, so a negative remainder is moved up to get the floor
  // first. For -5 / 2, q goes from -2 to -3 and r from -1 to 1; the tie below then lifts the odd
  // -3 to -2.
  if (r < 0) {
    r += b;
    --q;
  }
  // On an exact half only an odd quotient moves up: 5 / 2 stays 2, while 7 / 2 goes from 3 to 4.
  if (2 * r > b || (2 * r == b && (q % 2) != 0)) ++q;
  return q;
}

bool isHandCardEdition(int softID) { return softID == 26 || softID == 27 || softID == 29; }

}  // namespace

PageTables PageTablesOf(int softID, int page) {
  const PageTables rooms{QStringLiteral("Hotel"), QStringLiteral("Hotel_Group"), QStringLiteral("v_Hotel")};
  const PageTables tables{QStringLiteral("CY_Table"), QStringLiteral("CY_TableGroup"), QStringLiteral("v_CY_Table")};
  const PageTables leisure{QStringLiteral("YL_Hotel"), QStringLiteral("YL_HotelGroup"), QStringLiteral("V_YL_Hotel")};
  const PageTables cards{QStringLiteral("YL_SP"), QStringLiteral("YL_SPGroup"), QStringLiteral("v_YL_SP")};
  switch (softID) {
    case 21: return rooms;
    case 22: return tables;
    case 24: return page == kRoomPage ? rooms : leisure;
    default:
      if (isHandCardEdition(softID)) return page == kRoomPage ? rooms : cards;
      return cards;
  }
}

QString CountedTable(int softID, int page) {
  if (softID == 24) return QStringLiteral("YL_Hotel");
  return PageTablesOf(softID, page).itemTable;
}

QString ObjectWord(int softID) { return softID == 22 ? QStringLiteral("餐桌") : QStringLiteral("房间"); }

int ColumnCount(int gridWidth, int colWidth) {
  // Must come before the division, which needs a positive divisor. With the 600 fallback, a width
  // of 9000 leaves 8800 usable, 14.67 columns, so 15.
  if (colWidth <= 0) colWidth = 600;
  const qint64 usable = qint64(gridWidth) - 200;
  const qint64 columns = usable > 0 ? divideHalfEven(usable, colWidth) : 0;
  return columns < 8 ? 8 : int(columns);
}

int RowCount(int tiles, int columns) {
  if (tiles <= 0 || columns <= 0) return 0;
  // Rounds up so that a partly filled last row still counts: 17 tiles in 8 columns give 24 / 8 = 3
  // rows.
  return (tiles + columns - 1) / columns;
}

QString TilesSql(const QString& view, const QString& scope, int stateFilter, int group, const QString& columns) {
  // The 1=1 keeps the Where valid without a scope, so the conditions below can simply be added
  // with And.
  QString where = scope.trimmed().isEmpty() ? QStringLiteral("1=1") : scope;
  if (stateFilter != -1) where += QStringLiteral(" And State = %1").arg(stateFilter);
  if (group == 0)
    return QStringLiteral("Select %1 From %2 Where %3 Order By GroupOrderNo, OrderNo").arg(columns, view, where);
  // The three texts go in with one call, which leaves %4 for the group number.
  return QStringLiteral("Select %1 From %2 Where %3 And ObjID=%4 Order By ObjID, OrderNo").arg(columns, view, where).arg(group);
}

bool DepartureSoon(const QDateTime& departure, const QDateTime& now) {
  // secsTo returns 0 for an invalid date, which would pass the test below and mark the tile.
  if (!departure.isValid()) return false;
  // A past departure gives a negative difference and is marked too; exactly 600 seconds is not yet
  // soon.
  return now.secsTo(departure) < 10 * 60;
}

std::optional<StateCounts> CountStates(core::DbTool& db, const QString& table) {
  // A table name cannot be bound as a parameter, so it is checked before it goes into the text.
  if (!core::DbTool::IsValidIdentifier(table)) return std::nullopt;
  core::RecordsetPtr rs =
      db.OpenRecordset(QStringLiteral("Select State, Count(*) As SumF From %1 Group By State").arg(table));
  if (!rs) {
    kBoardLayoutLog.Error(QStringLiteral("UpdateTotalMsg"), table, db.LastError());
    return std::nullopt;
  }
  StateCounts c;
  for (; !rs->Eof(); rs->MoveNext()) {
    const int n = int(rs->Int(QStringLiteral("SumF")));
    c.total += n;
    switch (int(rs->Int(QStringLiteral("State")))) {
      case 0: c.free += n; break;
      case 1: c.open += n; break;
      case 2: c.reserved += n; break;
      case 3: c.cleaning += n; break;
      case 6: c.disabled += n; break;
      default: break;  // repair and kept count in the total only
    }
  }
  return c;
}

QString OccupancyRate(const StateCounts& counts) {
  if (counts.total <= 0) return QStringLiteral("0");
  // Hundredths of a per cent, rounded once from the exact ratio.
  const qint64 hundredths = divideHalfEven(qint64(counts.open) * 10000, counts.total);
  // With 2 of 3 tiles open, 20000 / 3 rounds to 6667 hundredths, shown as 66.67.
  return (core::Decimal(static_cast<long long>(hundredths)) / core::Decimal(100)).toString();
}

QString TotalsText(int softID, const StateCounts& c) {
  if (c.total == 0) return {};
  const QString w = ObjectWord(softID);
  const QString gap = QStringLiteral("\r\r");
  const QString rateLabel = softID == 21 ? QStringLiteral("总入住率:") : QStringLiteral("上座率:");
  return w + QStringLiteral("总数:") + QString::number(c.total) + gap + QStringLiteral("当前可供:") +
         QString::number(c.free) + gap + QStringLiteral("当前占用:") + QString::number(c.open) + gap +
         QStringLiteral("当前预订:") + QString::number(c.reserved) + gap + QStringLiteral("当前清理:") +
         QString::number(c.cleaning) + gap + QStringLiteral("当前停用:") + QString::number(c.disabled) + gap +
         rateLabel + OccupancyRate(c) + QStringLiteral("%");
}

QString TechniciansSql(TechnicianFilter filter) {
  // The running-service conditions sit inside the subquery; in the outer Where they would drop the
  // technicians without a service, whom the left join keeps. The single question mark takes the
  // value from TechniciansParams.
  QString sql = QStringLiteral(
      "Select J.Code As JSCode, J.Name, J.JSState, X.* From YL_JS As J Left Join "
      "(Select datediff('n', ?, XQDate) As LeftTime, V.* From v_HotelXF As V "
      "Where V.MtlType=1 And V.RZState='正在消费') As X On J.Code = X.CodeEx");
  switch (filter) {
    case TechnicianFilter::Busy: sql += QStringLiteral(" Where J.JSState='忙'"); break;
    case TechnicianFilter::Idle: sql += QStringLiteral(" Where J.JSState='闲'"); break;
    case TechnicianFilter::All: break;
  }
  return sql + QStringLiteral(" Order By J.Code");
}

QVariantList TechniciansParams(const QDateTime& now) { return {now}; }

BoardClock::Step BoardClock::Tick(int dbType) {
  Step step;
  // Tested before the increment, so a count of 120 is first seen on the 121st call. The reload is
  // tested after it, so the default 30 reloads on the 30th call, and its check for 0 also guards
  // the modulo.
  step.upkeep = ticks_ != 0 && ticks_ % 120 == 0;
  ++ticks_;
  // A single-user set has no other workstation whose changes need fetching.
  step.reload = autoRefresh_ != 0 && ticks_ % autoRefresh_ == 0 && dbType == 1;
  return step;
}

int BoardClock::ParseAutoRefresh(const QString& text) {
  // Halves go to the even number, so 2.5 gives 2 and 3.5 gives 4. A negative number is returned as
  // it is; SetAutoRefresh turns it into 0.
  const core::Decimal d = core::Decimal::LeadingNumber(text.trimmed());
  return int(d.round(0, core::Decimal::Rounding::HalfEven).toInt64());
}

}  // namespace frontdesk
