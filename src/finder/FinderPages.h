#pragma once
// The found bills read into the list a page at a time: a period of tens of
// thousands of bills shows its first rows at once, and the next page is
// read when the user scrolls to the end of what the list holds. The pages
// follow the search's order with the bill's ID as the last key, so no bill
// is shown twice or skipped between pages. The sum row still counts every
// found bill: the columns the header table has are summed by the database.

#include <QHash>
#include <QString>
#include <QStringList>

#include "core/Decimal.h"
#include "core/db/DbTool.h"
#include "finder/OrderSearch.h"

namespace grid {
class FlexGridModel;
}

namespace finder {

// The statement of the search read in pages: its order (none in the plain
// finder) closed by the bill's ID.
SqlPiece FinderPagedQuery(const FinderFilter& f);

class FinderPages {
 public:
  static constexpr int kPageSize = 200;

  // Starts a search: the grid is emptied and the first page loaded. False
  // (logged) when the statement fails; the grid is then left as it was.
  bool Open(core::DbTool& db, const FinderFilter& f, grid::FlexGridModel& grid, int pageSize = kPageSize);
  // Appends the next page; the number of rows appended (0 when every found
  // bill is in, -1 when the read failed).
  int LoadNext(grid::FlexGridModel& grid);
  // Reads every page still unread (export and printing take all rows).
  bool LoadAll(grid::FlexGridModel& grid);
  bool AllLoaded() const { return done_; }
  int RowsLoaded() const { return loaded_; }

  // The footer of the list over every found bill: the grid's own sums of
  // the rows it holds (typed amounts among them), with the columns the
  // header table has, and the unpaid amount made of them, summed by the
  // database while pages are unread.
  void UpdateFooter(grid::FlexGridModel& grid, grid::FlexGridModel& footer);

 private:
  // The database's sums of the header table's columns among `keys`.
  QHash<QString, core::Decimal> ColumnSums(const QStringList& keys);

  core::DbTool* db_ = nullptr;
  SqlPiece paged_, whole_;
  QStringList fields_;  // the columns of the statement's rows
  int pageSize_ = kPageSize;
  int loaded_ = 0;
  bool done_ = true;
  bool summed_ = false;
  QHash<QString, core::Decimal> sums_;
};

}  // namespace finder
