#pragma once
// The voucher print-out of selected asset records: the selection must share
// one form (final approval, at most 8 rows, one department, fund subject,
// fund management department, asset source and voucher code, one asset
// kind); it gets its accounting voucher at the first print, and the
// template is filled with the voucher row as header and every record of the
// voucher as detail lines.

#include <QString>

namespace core {
class DbTool;
}
namespace grid {
class FlexGridModel;
}

namespace modules {

// How the run ended, for the caller and the tests; every refusal has shown
// its message already.
enum class VoucherPrintEnd { Done, Refused, Cancelled, Failed };

struct VoucherPrintRequest {
  int gridType = 0;
  int permId = 0;        // the calling window's permission id (operation 7 is checked)
  QString templatePath;  // the page's report template (.tab)
  int mode = 0;          // 0 preview, 1 design, 2 export to an Excel file
  bool direct = false;   // print without showing the preview
  QString billMan;       // the logged-in user, the voucher's bill man
};

// The record table vouchered and the source the detail lines come from for
// a record type; both empty for the types without a voucher.
struct VoucherSource {
  QString table;
  QString detail;
};
VoucherSource VoucherSourceOf(int gridType);

// Prints the selected rows of `grid` (a record grid with column keys). A new
// voucher's code is written into the rows' CWCode cells as well.
VoucherPrintEnd PrintPreviewGrid(core::DbTool& db, core::DbTool& sys, grid::FlexGridModel& grid,
                                 const VoucherPrintRequest& request);

}  // namespace modules
