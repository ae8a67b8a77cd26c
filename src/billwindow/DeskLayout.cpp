/*
 * Turns a bill's figures and tiles into what the bill window shows, and takes the tile choice and
 * typed prices back into the bill. The amount functions write only to the work record. The two
 * Show functions fill a grid from the bill, and TakeListedTiles goes the other way, rebuilding the
 * bill's tiles from grid rows matched by Code. Nothing is kept between calls.
 */
#include "billwindow/DeskLayout.h"

#include <algorithm>

#include "billwindow/BillTotals.h"
#include "billwindow/ConsumptionDesk.h"
#include "goods/LineGrid.h"
#include "grid/FlexGridModel.h"
#include "grid/GridTypes.h"
#include "rooms/clsHotel.h"

namespace billwindow {

QString DeskCaption(const QString& caption) {
  return caption + QStringLiteral(" 【快捷键 F5增加消费 F7开始结账 F8确定 F9保存 F10打印】");
}

void ProposeTendered(rooms::clsHotel& work) {
  // An amount already entered stays; only zero is replaced.
  if (work.BKZFMoney.isZero()) work.BKZFMoney = work.SSMoney();
}

void OpeningTendered(rooms::clsHotel& work) {
  const core::Decimal due = work.SSMoney();
  if (due >= core::Decimal(0)) {
    work.BKZFMoney = due;
  } else {
    work.BKZFMoney = 0;
    // With -30 due, 0 is tendered and the change is 30.
    work.ZLMoney = core::Decimal(0) - due;
  }
}

void ShowDeskTiles(goods::LineGrid& list, const desk::DeskBill& bill) {
  // One fixed row and three tiles give four rows, filled at 1 to 3.
  list.setRows(list.FixedRows() + int(bill.tiles.size()));
  const auto set = [&list](int row, const QString& key, const QString& text) {
    const int c = list.BoundCol(key);
    // Column 0 is never written, just like a key that is not found.
    if (c > 0) list.setTextMatrix(row, c, text);
  };
  // An unset number leaves the cell blank instead of showing 0.
  const auto number = [](const std::optional<core::Decimal>& v) { return v ? NumberText(*v) : QString(); };
  int row = list.FixedRows();
  for (const desk::TileLine& t : bill.tiles) {
    set(row, QStringLiteral("Code"), t.code);
    set(row, QStringLiteral("Name"), t.name.value_or(QString()));
    set(row, QStringLiteral("GroupName"), t.groupName);
    set(row, QStringLiteral("BillCode"), t.billCode);
    set(row, QStringLiteral("Agio"), number(t.agio));
    set(row, QStringLiteral("OriginPrice"), number(t.originPrice));
    set(row, QStringLiteral("Price"), number(t.price));
    ++row;
  }
}

void ShowOfferedTiles(grid::FlexGridModel& list, const desk::DeskBill& bill) {
  list.setRows(list.FixedRows());
  list.setOutlineCol(1);
  list.setOutlineBar(grid::OutlineBarCompleteLeaf);
  const auto set = [&list](int row, const QString& key, const QString& text) {
    const int c = list.ColIndex(key);
    if (c > 0) list.setTextMatrix(row, c, text);
  };
  for (const desk::TileLine& t : bill.offered) {
    // Rows are appended in the order of the offered tiles, so an attached tile falls under the
    // last main tile before it.
    const int row = list.InsertSubtotalRow(list.Rows(), t.mainCode.isEmpty() ? 0 : 1);
    set(row, QStringLiteral("Code"), t.code);
    set(row, QStringLiteral("Name"), t.name.value_or(QString()));
    set(row, QStringLiteral("GroupName"), t.groupName);
    set(row, QStringLiteral("BillCode"), t.billCode);
  }
}

void TakeListedTiles(const grid::FlexGridModel& lines, desk::DeskBill& bill) {
  const int c = lines.ColIndex(QStringLiteral("Code"));
  std::vector<desk::TileLine> taken;
  for (int r = lines.FixedRows(); c > 0 && r < lines.Rows(); ++r) {
    if (lines.RowHidden(r)) continue;
    const QString code = lines.TextMatrix(r, c);
    const auto same = [&code](const desk::TileLine& t) { return t.code == code; };
    // The bill's own copy wins over the offered one; a code in neither is dropped.
    if (auto kept = std::find_if(bill.tiles.begin(), bill.tiles.end(), same); kept != bill.tiles.end())
      taken.push_back(*kept);
    else if (auto offered = std::find_if(bill.offered.begin(), bill.offered.end(), same); offered != bill.offered.end())
      taken.push_back(*offered);
  }
  // Replaced only after the loop, which still searches the old tiles. The new order is that of the
  // grid's rows.
  bill.tiles = std::move(taken);
}

bool TypeTilePrice(desk::TileLine& tile, const QString& key, const core::Decimal& value) {
  const core::Decimal list = tile.originPrice.value_or(core::Decimal());
  if (key == QLatin1String("Agio")) {
    tile.agio = value;
    // List price 200 at 0.8 gives 160; a typed 0 stays stored as the discount but gives 200.
    tile.price = list * (value.isZero() ? core::Decimal(1) : value);
  } else if (key == QLatin1String("OriginPrice")) {
    tile.originPrice = value;
    // Here a missing or zero discount is itself set to 1.
    if (!tile.agio || tile.agio->isZero()) tile.agio = core::Decimal(1);
    tile.price = *tile.agio * value;
  } else if (key == QLatin1String("Price")) {
    tile.price = value;
    // 150 typed against a list price of 200 gives 0.75.
    if (!list.isZero()) tile.agio = value / list;
  } else {
    return false;
  }
  return true;
}

}  // namespace billwindow
