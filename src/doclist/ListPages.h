#pragma once
// The pages of a loaded list: counted once per load, read page by page by
// the database in the list's order, with the page caption and the answers
// to the page buttons.

#include <memory>

#include <QString>

#include "core/db/DbTool.h"

namespace grid {
class GridPager;
}

namespace doclist {

struct LoadStatement;

// Rows per page from the page-size box: its number, at least 10 (text that
// is no number counts 0).
int PageSizeOf(const QString& typed);

class ListPages {
 public:
  ListPages();
  ~ListPages();

  enum class Move { First, Pre, Next, Last, Refresh };
  struct Moved {
    core::RecordsetPtr page;  // null when the move did not happen or failed
    QString message;          // "已经是最末页了" / "已经是最前页了" when refused
  };

  // Opens the list and its first page; false (logged) when the statement
  // fails, which is not an empty list.
  bool Load(core::DbTool& db, const LoadStatement& st, int pageSize);
  Moved MoveTo(Move move);
  // Records the window added to or took from its grid in place (a record
  // saved from the editor, a deleted row): the count and pages follow.
  void RowsChanged(qint64 delta);

  core::RecordsetPtr CurrentPage() const { return page_; }
  int CurPage() const { return curPage_; }
  int PageCount() const { return pageCount_; }
  int PageSize() const { return pageSize_; }
  qint64 RecordCount() const { return count_; }
  bool Loaded() const { return pager_ != nullptr; }
  // "当前页[n]共[pages]页：共[records]条记录"
  QString Caption() const;
  QString LastError() const { return error_; }

 private:
  std::unique_ptr<grid::GridPager> pager_;
  core::RecordsetPtr page_;
  int curPage_ = 1, pageCount_ = 0, pageSize_ = 10;
  qint64 count_ = 0;
  QString error_;
};

}  // namespace doclist
