#pragma once
// Filling a template before it is computed, as the template conventions of
// its fixed cells ask:
//   (1,1) user string "1000"        the caller's grid is copied into the sheet
//   (1,1) user string "1001"/"1003" nothing is bound or copied
//   (1,1) user number 1             header and detail are bound together
//   (1,2) user number n             detail filled up with blank records to a multiple of n
//   (2,1) user number r             first caption row of a grid copy (at least 3)
//   (2,2) user string               the sub-table list "row,recordType|row,recordType"
//   user number 1005                image cell: its text names a picture
//   any other user string           parameter cell (see CalcRptUserValue)

#include <functional>
#include <vector>

#include <QImage>
#include <QString>
#include <QVariantHash>

#include "core/db/DbTool.h"
#include "reports/templates/DataTable.h"
#include "reports/templates/Report.h"
#include "reports/templates/Sheet.h"

namespace grid {
class FlexGridModel;
}

namespace reports {

// The parameter dictionary: lower-case keys to values (text, numbers, dates).
using Parms = QVariantHash;

inline constexpr int kImageCellNumber = 1005;

namespace fill {

enum class DataKind { Bound, GridCopy, Unbound };
// What the template's cell (1,1) asks for.
DataKind DataKindOf(const Sheet& sheet);

// A caption of two lines that repeat ("金额\r金额") becomes one line.
QString MergeText(const QString& text);

// Copies the visible columns of the grid (captions and rows) into the sheet
// from row max(3, user number of (2,1)); sets "rpttitle" to a non-empty title.
// False without a grid.
bool BuildGridRptData(Sheet& sheet, const grid::FlexGridModel* grid, const QString& title, Parms& parms);

// The rows to bind as the template asks: header and detail for a
// header-and-detail template that has a header (detail filled up with
// blank records by (1,2)), else the detail alone (the header comes back null).
void BindRecordsets(const Sheet& sheet, DataTable& header, DataTable& detail);

// Where the sub-tables come from: the record types (DBTblList) in the
// system database, their rows in the account set.
struct SubTableSource {
  core::DbTool* system = nullptr;
  core::DbTool* account = nullptr;
};

struct SubTableResult {
  QStringList warnings;  // one per missing field and record, for the user
  QStringList errors;    // logged failures
};

SubTableResult BuildSubRptList(Sheet& sheet, const DataTable& header, const SubTableSource& source);
SubTableResult BuildSubRpt(Sheet& sheet, int rowStart, int recordType, const DataTable& header,
                           const SubTableSource& source);

// How image cells find their pictures: files by path, or in server mode
// addresses under the web base.
struct ImageOptions {
  bool serverMode = false;
  std::function<QString(const QString& relativePath)> webAddress;  // server mode
  // Loads a picture from a file path or (isAddress) a web address; a null image when it cannot.
  std::function<QImage(const QString& source, bool isAddress)> load;
};
// Files from disk; addresses fetched over HTTP with a time limit.
QImage LoadImageSource(const QString& source, bool isAddress);

// Puts the pictures of the image cells in and clears their texts. Returns
// the sources that could not be read.
QStringList LoadCellImages(Report& report, const ImageOptions& options);

// Picture mode: the sheet shows only the picture, over cell (2,2).
void PrintPicture(Sheet& sheet, const QImage& picture);

}  // namespace fill

namespace mdlRpt {

// Replaces the text of every parameter cell (a cell whose trimmed, lower-case
// user string is not empty) by the value of that key; a user string of keys
// joined by "|" gets the values of the keys present, one after the other.
void CalcRptUserValue(Sheet& sheet, const Parms& parms);

}  // namespace mdlRpt
}  // namespace reports
