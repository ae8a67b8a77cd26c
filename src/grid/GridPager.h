#pragma once
// The pages of a list read by the database, for a window that moves from
// page to page. Rows are in ascending order of one unique key (ID): a page
// next to one already read is found by that key ("ID > last shown",
// "ID >= first of that page", "ID < first of the page after it"), which
// costs the same on the last page of a million rows as on the first; a page
// further away is read by OFFSET, counted from the end when the records have
// been counted and the page is nearer the end.

#include <QHash>
#include <QString>
#include <QVariant>
#include <QVariantList>

#include "core/db/DbTool.h"

namespace grid {

class GridPager {
 public:
  // `sql`: "Select … From … [Where …]" (values bound to its "?") without
  // ORDER BY; its rows must carry `keyField`.
  GridPager(core::DbTool& db, QString sql, QVariantList params, QString keyField, int pageSize);

  // The records of page n (from 1); nullptr when the query fails.
  core::RecordsetPtr OpenPage(int pageNo);
  // Records of the query, counted once (-1 when the count fails).
  qint64 RecordCount();
  int PageSize() const { return pageSize_; }
  // Pages in the order of `orderColumns` ("Code Asc,Name", columns of the
  // query's rows), ties by the key. With one order column a page next to one
  // read is found by that column and the key ("Code > last shown, or the
  // same Code and a larger key"); other pages, and orders of several
  // columns, are read by OFFSET.
  void SetOrder(const QString& orderColumns);
  // Pages by descending key (newest records first).
  void SetKeyDescending(bool descending);
  // Forgets the pages read (after records were added or deleted).
  void Reset();

 private:
  // Rows after page n when it is best read from the end, else -1.
  qint64 rowsAfter(int pageNo) const;
  // A page in the one-column order, next to a page read when it can be.
  core::RecordsetPtr openOrdered(int pageNo);

  core::DbTool& db_;
  QString sql_, key_;
  QVariantList params_;
  int pageSize_;
  QString order_;
  bool descending_ = false;
  qint64 count_ = -2;
  QHash<int, QVariant> first_, last_;  // keys at the edges of pages read
  QString orderColumn_;  // the one order column ("" with none or several)
  bool orderDesc_ = false;
  QHash<int, QVariant> firstOrder_, lastOrder_;  // its values at those edges
};

}  // namespace grid
