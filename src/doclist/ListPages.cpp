/*
 * Holds one loaded list as a pager, its current page and the counts behind the caption. Load must
 * succeed before MoveTo or RowsChanged has any effect, since both give up without a pager. The
 * total is taken in Load and afterwards only adjusted by RowsChanged; MoveTo leaves it alone.
 */
#include "doclist/ListPages.h"

#include "core/ModuleLog.h"
#include "core/db/Recordset.h"
#include "doclist/ListQuery.h"
#include "grid/GridPager.h"

namespace doclist {

namespace {

const core::ModuleLog kListPagesLog("frmDocument");
constexpr int kMinPageSize = 10;

// Rounds up, so 21 rows at 10 per page make 3 pages; an empty list has 0 pages.
int PagesOf(qint64 count, int size) { return count <= 0 ? 0 : int((count + size - 1) / size); }

}  // namespace

int PageSizeOf(const QString& typed) {
  bool ok = false;
  const int n = typed.trimmed().toInt(&ok);
  return std::max(ok ? n : 0, kMinPageSize);
}

ListPages::ListPages() = default;
ListPages::~ListPages() = default;

bool ListPages::Load(core::DbTool& db, const LoadStatement& st, int pageSize) {
  // Everything is cleared first, so a failed load leaves Loaded() false and not the previous
  // list's pages.
  pager_.reset();
  page_.reset();
  curPage_ = 1;
  pageCount_ = 0;
  count_ = 0;
  error_.clear();
  pageSize_ = std::max(pageSize, kMinPageSize);
  if (!st.ok) {
    error_ = st.error;
    kListPagesLog.Error(QStringLiteral("LoadMainGrid"), st.error);
    return false;
  }
  auto pager = std::make_unique<grid::GridPager>(db, st.PagerSql(), st.params, QStringLiteral("ID"), pageSize_);
  if (st.newestFirst) pager->SetKeyDescending(true);
  else if (!st.pageOrder.isEmpty()) pager->SetOrder(st.pageOrder);
  // A negative count means the query failed; a count of zero still opens page 1, so an empty list
  // is not taken for an error.
  const qint64 count = pager->RecordCount();
  core::RecordsetPtr page = count < 0 ? nullptr : pager->OpenPage(1);
  if (!page) {
    error_ = db.LastError();
    kListPagesLog.Error(QStringLiteral("LoadMainGrid"), st.Sql(), error_);
    return false;
  }
  pager_ = std::move(pager);
  page_ = page;
  count_ = count;
  pageCount_ = PagesOf(count_, pageSize_);
  return true;
}

ListPages::Moved ListPages::MoveTo(Move move) {
  Moved m;
  if (!pager_) return m;
  int target = curPage_;
  switch (move) {
    case Move::First:
      target = 1;
      break;
    case Move::Next:
      if (curPage_ >= pageCount_) {
        m.message = QStringLiteral("已经是最末页了");
        return m;
      }
      target = curPage_ + 1;
      break;
    case Move::Pre:
      if (curPage_ <= 1) {
        m.message = QStringLiteral("已经是最前页了");
        return m;
      }
      target = curPage_ - 1;
      break;
    case Move::Last:
      // An empty list has 0 pages, yet page 1 is still the one to open.
      target = std::max(pageCount_, 1);
      break;
    case Move::Refresh:
      break;
  }
  core::RecordsetPtr page = pager_->OpenPage(target);
  if (!page) {
    kListPagesLog.Error(QStringLiteral("tbrPage_ButtonClick"), QString::number(target), QStringLiteral("page not read"));
    return m;
  }
  // Position and page change together and only after a successful read, so a failure leaves the
  // shown page current.
  curPage_ = target;
  page_ = page;
  m.page = page;
  return m;
}

void ListPages::RowsChanged(qint64 delta) {
  if (!pager_) return;
  count_ = std::max<qint64>(count_ + delta, 0);
  pageCount_ = PagesOf(count_, pageSize_);
}

QString ListPages::Caption() const {
  return QStringLiteral("当前页[%1]共[%2]页：共[%3]条记录").arg(curPage_).arg(pageCount_).arg(count_);
}

}  // namespace doclist
