/*
 * Reads a page's tiles from the database and lays them into the grid model, then finds them there
 * again. LoadTiles fills the light records that FillTileGrid places through DrawTile, and each
 * cell keeps its record as data, which TileAt and FindTileCell read back. LoadTileRecord fetches
 * one complete record when an operation needs it. LoadChildGroups supplies the group trees under
 * the same permission scope that limits the tiles.
 */
#include "frontdesk/BoardTiles.h"

#include "core/ModuleLog.h"
#include "core/db/DbTool.h"
#include "core/db/Recordset.h"
#include "grid/FlexGridModel.h"
#include "grid/GridHooks.h"
#include "grid/GridTypes.h"
#include "params/AccountSession.h"
#include "params/ScopeFilters.h"

namespace frontdesk {

namespace {

const core::ModuleLog kBoardTilesLog(QStringLiteral("frmHotel"));
constexpr quint32 kWhite = 0xFFFFFF;

// Keeps the bits of a negative colour code: -1 becomes 4294967295 (0xFFFFFFFF).
QVariant colorValue(qint32 code) { return QVariant::fromValue(quint32(code)); }

}  // namespace

// A field that is not listed here is not read by LoadTiles, so anything new that the cells or
// menus show needs its column added.
QString TileColumns() {
  // Text: Code, state, group, parent, guest, remark, hourly; colours and
  // menus: State, BillCode; departure mark: YDLKDate; over time (leisure
  // rooms): BeginDate, YZDays; finding and the trees: ID, ObjID, ParentID.
  return QStringLiteral("ID, Code, Name, ObjID, State, BillCode, ParentID, ParentCode, GroupName, Customer, Remark, "
                        "HourJF, YDLKDate, BeginDate, YZDays");
}

namespace {

// What the page adds to every record it reads.
void markTile(rooms::clsHotel& tile, const PageTables& t, int page) {
  // Derived from the page's view and not from the row, so both loaders call this after Serial has
  // filled the record.
  tile.IsKTV = t.view.compare(QStringLiteral("v_yl_hotel"), Qt::CaseInsensitive) == 0;
  if (page == kRoomPage) tile.IsHotel = 1;
}

}  // namespace

bool LoadTiles(params::AccountSession& session, const TileQuery& query, std::vector<rooms::HotelPtr>& tiles) {
  // Cleared before the query, so a failure leaves an empty list; the return value tells it from a
  // page without tiles.
  tiles.clear();
  const PageTables t = PageTablesOf(session.softID(), query.page);
  const QString scope = params::mdlSystem::GetGroupPermWhere(t.groupTable, QStringLiteral("ObjID"), 0, 0);
  const QString sql = TilesSql(t.view, scope, query.stateFilter, query.group, TileColumns());
  core::RecordsetPtr rs = session.db().OpenRecordset(sql);
  if (!rs) {
    kBoardTilesLog.Error(QStringLiteral("LoadMainRs"), sql, session.db().LastError());
    return false;
  }
  tiles.reserve(size_t(rs->RecordCount()));
  for (; !rs->Eof(); rs->MoveNext()) {
    auto tile = std::make_shared<rooms::clsHotel>();
    tile->Serial(true, *rs);
    markTile(*tile, t, query.page);
    tiles.push_back(std::move(tile));
  }
  return true;
}

rooms::HotelPtr LoadTileRecord(params::AccountSession& session, int page, const QString& code) {
  const PageTables t = PageTablesOf(session.softID(), page);
  const QString sql = QStringLiteral("Select * From %1 Where Code=?").arg(t.view);
  core::RecordsetPtr rs = session.db().OpenRecordset(sql, {code});
  if (!rs) {
    kBoardTilesLog.Error(QStringLiteral("LoadMainRs"), sql, session.db().LastError());
    return {};
  }
  // No such tile is an ordinary answer and is not logged, unlike the failed query above; callers
  // get null for both.
  if (rs->Eof()) return {};
  auto tile = std::make_shared<rooms::clsHotel>();
  tile->Serial(true, *rs);
  markTile(*tile, t, page);
  return tile;
}

// Sets every property of the cell on each call, so a redraw leaves nothing behind from the earlier
// state.
void DrawTile(grid::FlexGridModel& grid, int row, int col, const rooms::HotelPtr& tile,
              const params::StateColors& colors, const TileLook& look) {
  using namespace grid;
  grid.setCell(CellForeColor, row, col, row, col, colorValue(colors.Fore(tile->State)));
  // The page flag is tested first, so other pages do not evaluate the over-time rule. Only the
  // background turns white; the text keeps the colour of its state.
  const bool overTime = look.leisureRooms && tile->IsOverTime();
  grid.setCell(CellBackColor, row, col, row, col,
               overTime ? QVariant::fromValue(kWhite) : colorValue(colors.Back(tile->State)));
  // The cell wraps on line feeds; the record's text separates lines by CR.
  QString text = tile->GetCellText(look.showState);
  text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  grid.setTextMatrix(row, col, text);
  grid.setCell(CellData, row, col, row, col, QVariant::fromValue(tile));
  if (DepartureSoon(tile->YDLKDate, look.now)) {
    const QImage mark = GridImage(kDepartureMark);
    // Without a loaded image the key itself is stored, so the cell still records that it is
    // marked.
    grid.setCell(CellPicture, row, col, row, col, mark.isNull() ? QVariant(kDepartureMark) : QVariant(mark));
  } else {
    // Needed on a redraw, where the cell may still hold an earlier mark.
    grid.setCell(CellPicture, row, col, row, col, QVariant());
  }
}

void FillTileGrid(grid::FlexGridModel& grid, const std::vector<rooms::HotelPtr>& tiles,
                  const params::StateColors& colors, const TileLook& look) {
  // At least one column, because the count is the divisor for the cell positions below.
  const int columns = look.columns < 1 ? 1 : look.columns;
  // Must be paired with EndBulk at the end; an early return added in between would leave the model
  // in bulk mode.
  grid.BeginBulk();
  grid.setRows(0);
  grid.setCols(0);
  // Without fixed rows and columns the positions computed from the tile index are grid positions
  // with no offset.
  grid.setFixedRows(0);
  grid.setFixedCols(0);
  grid.setRows(RowCount(int(tiles.size()), columns));
  grid.setCols(columns);
  for (int c = 0; c < columns; ++c) {
    grid.setColWidth(c, look.colWidth);
    grid.setColAlignment(c, grid::AlignLeftCenter);
  }
  int i = 0;
  for (const rooms::HotelPtr& tile : tiles) {
    // With 8 columns, the tile at index 9 goes to row 1 (9 / 8), column 1 (9 % 8).
    DrawTile(grid, i / columns, i % columns, tile, colors, look);
    ++i;
  }
  grid.EndBulk();
}

rooms::HotelPtr TileAt(const grid::FlexGridModel& grid, int row, int col) {
  if (!grid.IsValidRow(row) || !grid.IsValidCol(col)) return {};
  const QVariant v = grid.Cell(grid::CellData, row, col, row, col);
  // Cells after the last tile in the bottom row hold no record, so the type is checked before it
  // is taken out.
  return v.canConvert<rooms::HotelPtr>() ? v.value<rooms::HotelPtr>() : rooms::HotelPtr();
}

// Within a row the first match counts, but later rows are still searched and overwrite it: matches
// in rows 0 and 3 give row 3. Without a match `row` and `col` keep their old values.
bool FindTileCell(const grid::FlexGridModel& grid, const QString& code, int& row, int& col) {
  bool found = false;
  const QString wanted = code.toUpper();
  for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
    for (int c = grid.FixedCols(); c < grid.Cols(); ++c) {
      const rooms::HotelPtr tile = TileAt(grid, r, c);
      if (tile && tile->Code.toUpper() == wanted) {
        row = r;
        col = c;
        found = true;
        break;  // the rest of this row is not searched
      }
    }
  }
  return found;
}

std::vector<TileGroup> LoadChildGroups(core::DbTool& db, const QString& groupTable, int parentID) {
  std::vector<TileGroup> groups;
  // The table name becomes part of the SQL text, so anything but a plain identifier gives an empty
  // list before a query is built.
  if (!core::DbTool::IsValidIdentifier(groupTable)) return groups;
  QString sql = QStringLiteral("Select ID, Name From %1 Where ParentID=?").arg(groupTable);
  const QString scope = params::mdlSystem::GetGroupPermWhere(groupTable, QStringLiteral("ID"), 0, 0);
  // A blank scope adds nothing; a dangling And would break the statement.
  if (!scope.trimmed().isEmpty()) sql += QStringLiteral(" And ") + scope;
  // ID settles the order of groups that share an OrderNo.
  sql += QStringLiteral(" Order By OrderNo, ID");
  core::RecordsetPtr rs = db.OpenRecordset(sql, {parentID});
  if (!rs) {
    kBoardTilesLog.Error(QStringLiteral("LoadIndex"), sql, db.LastError());
    return groups;
  }
  for (; !rs->Eof(); rs->MoveNext())
    groups.push_back({int(rs->Int(QStringLiteral("ID"))), rs->Text(QStringLiteral("Name"))});
  return groups;
}

QString TreeRootCaption(int softID) {
  if (softID == 21) return QStringLiteral("所有房间");
  if (softID == 22) return QStringLiteral("所有餐桌");
  return QStringLiteral("所有");
}

std::optional<double> ParseFontSize(const QString& text) {
  bool ok = false;
  const double size = text.trimmed().toDouble(&ok);
  // The upper limit is inclusive: 200 is accepted, while 201 and 0 are not.
  if (!ok || size <= 0 || size > 200) return std::nullopt;
  return size;
}

}  // namespace frontdesk
