#pragma once
// Cutting a computed report into printed pages. The header rows repeat at
// the top of every page, the footer rows at its foot and the pre-footer rows
// right after its body; the body rows between them are cut by their heights
// (and by the rows-per-page rule), never inside a merged block that can
// start on the page. Lengths are sheet pixels (96 per inch).

#include <vector>

#include <QPageSize>
#include <QRectF>
#include <QSizeF>

#include "reports/templates/Report.h"

namespace reports {

// The paper of a page set-up, in sheet pixels.
QSizeF PaperSize(const PageSetup& page);
QPageSize PaperPageSize(const PageSetup& page);
// The printable area on the paper (inside the margins).
QRectF PrintableRect(const PageSetup& page);

struct PageRows {
  int bodyFirst = 0;  // report rows of the body printed on the page
  int bodyLast = -1;
  PageInfo info;
};

class Pagination {
 public:
  Pagination(const Report& report, const PageSetup& page);

  int PageCount() const { return int(pages_.size()); }
  const PageRows& Page(int index) const { return pages_[size_t(index)]; }
  const std::vector<PageRows>& Pages() const { return pages_; }
  // Rows printed on every page.
  int HeaderRows() const { return headerRows_; }
  int PreFooterFirst() const { return preFooterFirst_; }  // 0: none
  int FooterFirst() const { return footerFirst_; }        // 0: none
  int LastRow() const { return lastRow_; }
  // Sheet pixels scale factor that makes the sheet fit the paper's width.
  double Scale() const { return scale_; }
  const PageSetup& Setup() const { return setup_; }
  // The page (from 0) that prints the report row; -1 for rows on every page.
  int PageOfRow(int row) const;

 private:
  std::vector<PageRows> pages_;
  int headerRows_ = 0, preFooterFirst_ = 0, footerFirst_ = 0, lastRow_ = 0;
  double scale_ = 1.0;
  PageSetup setup_;
};

}  // namespace reports
