/*
 * Keeps one workbook in memory between opening and closing its file, and answers calls on cells,
 * names, sizes, shapes and page set-up against it. Calls by column letters or by key first become
 * a column number, through ColumnNumber or GetColumnByKey, and end in a method that works by
 * number. Such a method gets its sheet from sheet(), which gives null for a closed book or a bad
 * number, so the call then does nothing or returns an empty value or 0. Rows and columns count
 * from 1 in these calls and from 0 inside a Sheet. Changes to the book reach the disk only through
 * CloseExcel(true).
 */
#include "transfer/clsExcel.h"

#include <cmath>

#include "platform/ShellService.h"
#include "transfer/XlsxReader.h"
#include "transfer/XlsxWriter.h"

namespace transfer {

namespace {
// Shared by every clsExcel object: changing it changes how sizes already stored in any open book
// read back in twips.
double gTwipsPerPixel = 15.0;

// Row and column count from 1 here, while ColumnLetters counts from 0: row 12, column 3 gives
// "C12".
QString CellRef(int row, int col) { return ColumnLetters(col - 1) + QString::number(row); }

// A name looked up as the workbook does: letter case does not count.
std::optional<QString> NamedAddress(const Sheet& s, const QString& name) {
  // Scanned entry by entry, because a lookup by key in the container would tell "total" from
  // "Total".
  for (auto it = s.names.cbegin(); it != s.names.cend(); ++it)
    if (it.key().compare(name, Qt::CaseInsensitive) == 0) return it.value();
  return std::nullopt;
}

// The column an address names: "C12", "C:C" or "C".
int AddressColumn(const QString& address) {
  // Only the part before the colon counts, without its dollar signs: "$C:$C" becomes "C".
  const QString first = address.section(QLatin1Char(':'), 0, 0).trimmed().remove(QLatin1Char('$'));
  int row = 0, col = 0;
  // A full cell address is tried first and its column, counted from 0, is raised by one; "C" alone
  // has no row, fails there and is read as bare letters. Text that is neither gives 0.
  if (CellAddress(first, &row, &col)) return col + 1;
  return ColumnNumber(first);
}

}  // namespace

double clsExcel::TwipsPerPixel() { return gTwipsPerPixel; }
// Zero, a negative value or NaN falls back to 15, so the divisions in SetRowHeight and
// SetColumnWidthByColumn have a positive divisor.
void clsExcel::SetTwipsPerPixel(double twips) { gTwipsPerPixel = twips > 0 ? twips : 15.0; }

int ColumnNumber(const QString& letters) {
  const QString a = letters.trimmed().toUpper();
  // Three letters at most, which also keeps the sum below far from overflow: "ZZZ" would be 18278.
  if (a.isEmpty() || a.size() > 3) return 0;
  int c = 0;
  for (const QChar ch : a) {
    if (ch < u'A' || ch > u'Z') return 0;
    // Base 26 with digits from 1 to 26 and no zero: "AB" is 1 * 26 + 2 = 28.
    c = c * 26 + (ch.unicode() - u'A' + 1);
  }
  return c <= kMaxSheetCols ? c : 0;
}

// Splits the text after its leading letters: "C12" gives "C" and "12", so row 11 and column 2.
// Dollar signs and ranges are refused, since what follows the letters must be a number. The two
// results are written only on success, so callers must test the return value first.
bool CellAddress(const QString& address, int* row, int* col) {
  const QString a = address.trimmed().toUpper();
  int i = 0;
  while (i < a.size() && a[i] >= u'A' && a[i] <= u'Z') ++i;
  const int c = ColumnNumber(a.left(i));
  bool ok = false;
  const int r = a.mid(i).toInt(&ok);
  if (c == 0 || !ok || r < 1 || r > kMaxSheetRows) return false;
  *row = r - 1;
  *col = c - 1;
  return true;
}

// Unset columns count as 8.43 characters: 8.43 * 7 + 5 rounds to 64 pixels, which is 48 points.
// Below one character the width is 12 pixels a character, and both forms give 12 pixels at exactly
// one, so there is no jump between them. A width of 0 gives 0 points, without the padding.
double ColumnPoints(const Sheet& sheet, int col) {
  const double chars = sheet.colWidths.value(col, 8.43);
  if (chars <= 0) return 0;
  // Excel's own rule for its default font: 7 pixels a character and 5 of padding.
  const double pixels = chars < 1 ? std::floor(chars * 12 + 0.5) : std::floor(chars * 7 + 5 + 0.5);
  // 72 points to 96 pixels in an inch.
  return pixels * 0.75;
}

double RowPoints(const Sheet& sheet, int row) { return sheet.rowHeights.value(row, 15.0); }

// The book and path of an earlier opening go first, unsaved, so that after a failure nothing is
// open and no later close can write to the old file.
bool clsExcel::OpenExcelBook(const QString& sFileName, bool isVisible) {
  book_.reset();
  path_.clear();
  auto read = ReadXlsx(sFileName, &error_);
  if (!read) return false;
  // Sheet number 1 must exist in any open book, as callers write to it without asking SheetCount.
  if (read->sheets.isEmpty()) read->sheets.append(Sheet{QStringLiteral("Sheet1")});
  book_ = std::move(read);
  path_ = sFileName;
  visible_ = isVisible;
  return true;
}

// False also when no book is open. The book is released even if the write fails, so its changes
// are then gone and the caller cannot simply try again.
bool clsExcel::CloseExcel(bool bSaveBooks) {
  if (!book_) return false;
  bool ok = true;
  if (bSaveBooks) ok = WriteXlsx(*book_, path_, &error_);
  // Comes after the write, so that the desktop shows the saved content, and is left out when the
  // write failed. With bSaveBooks false the file is shown as it stands on disk.
  if (ok && visible_) platform::ShellService::instance().openPath(path_);
  book_.reset();
  return ok;
}

// The one place where a sheet number is checked and turned into an index from 0. The pointer leads
// into book_ and must not be kept past CloseExcel or another OpenExcelBook.
Sheet* clsExcel::sheet(int n) {
  if (!book_ || n < 1 || n > book_->sheets.size()) return nullptr;
  return &book_->sheets[n - 1];
}

const Sheet* clsExcel::sheet(int n) const {
  if (!book_ || n < 1 || n > book_->sheets.size()) return nullptr;
  return &book_->sheets[n - 1];
}

int clsExcel::SheetCount() const { return book_ ? int(book_->sheets.size()) : 0; }

QString clsExcel::SheetName(int n) const {
  const Sheet* s = sheet(n);
  return s ? s->name : QString();
}

void clsExcel::SetCell(int n, int row, int column, const QVariant& vData) {
  if (Sheet* s = sheet(n); s && row >= 1 && column >= 1) s->SetValue(row - 1, column - 1, vData);
}

QVariant clsExcel::GetCellValue(int n, const QString& address) const {
  int r = 0, c = 0;
  const Sheet* s = sheet(n);
  return s && CellAddress(address, &r, &c) ? s->Value(r, c) : QVariant();
}

// Letters that name no column become 0, which GetCellByColumn answers with an empty value.
QVariant clsExcel::GetCell(int n, int row, const QString& column) const {
  return GetCellByColumn(n, row, ColumnNumber(column));
}

QVariant clsExcel::GetCellByColumn(int n, int row, int column) const {
  const Sheet* s = sheet(n);
  return s && row >= 1 && column >= 1 ? s->Value(row - 1, column - 1) : QVariant();
}

// A name of the workbook wins over an address. Without such a name only text with a colon or a
// final digit is read as an address: "C:C" and "C12" give 3, while a plain "C" gives 0, so that an
// unknown one-word head is not mistaken for column letters.
int clsExcel::GetColumnByKey(int n, const QString& key) const {
  const Sheet* s = sheet(n);
  if (!s || key.trimmed().isEmpty()) return 0;
  if (const auto named = NamedAddress(*s, key)) return AddressColumn(*named);
  return key.contains(QLatin1Char(':')) || key.trimmed().back().isDigit() ? AddressColumn(key) : 0;
}

QVariant clsExcel::GetCellByKey(int n, const QString& key, int row) const {
  const int col = GetColumnByKey(n, key);
  return col > 0 ? GetCellByColumn(n, row, col) : QVariant();
}

void clsExcel::WriteToCell(const QVariant& value, int n, const QString& column, int row) {
  WriteToCellByColumn(value, n, ColumnNumber(column), row);
}

void clsExcel::WriteToCellByColumn(const QVariant& value, int n, int column, int row) { SetCell(n, row, column, value); }

// The key only chooses the column; the row comes from the caller, even where the key is a cell
// name or address with a row of its own.
void clsExcel::WriteToCellByKey(const QVariant& value, int n, const QString& key, int row) {
  if (const int col = GetColumnByKey(n, key); col > 0) SetCell(n, row, col, value);
}

void clsExcel::WriteCellName(const QString& name, int n, const QString& column, int row) {
  WriteCellNameByColumn(name, n, ColumnNumber(column), row);
}

// Nothing is stored for a position off the sheet or a blank name. "Total" at column 2, row 4 is
// kept as "NAMETotal" with the address "B4", the form GetCellNameByColumn compares with.
void clsExcel::WriteCellNameByColumn(const QString& name, int n, int column, int row) {
  Sheet* s = sheet(n);
  if (!s || column < 1 || column > kMaxSheetCols || row < 1 || row > kMaxSheetRows || name.trimmed().isEmpty()) return;
  s->names.insert(QStringLiteral("NAME") + name.trimmed(), CellRef(row, column));
}

void clsExcel::WriteCellNameByKey(const QString& name, int n, const QString& key, int row) {
  if (const int col = GetColumnByKey(n, key); col > 0) WriteCellNameByColumn(name, n, col, row);
}

QString clsExcel::GetCellName(int n, const QString& column, int row) const {
  return GetCellNameByColumn(n, ColumnNumber(column), row);
}

// Names are stored by name, not by cell, so the search runs over the addresses. A head such as
// "C:C" never equals a cell address and is passed over.
QString clsExcel::GetCellNameByColumn(int n, int column, int row) const {
  const Sheet* s = sheet(n);
  if (!s || column < 1 || row < 1) return {};
  const QString ref = CellRef(row, column);
  for (auto it = s->names.cbegin(); it != s->names.cend(); ++it)
    if (it.value().compare(ref, Qt::CaseInsensitive) == 0) {
      const QString name = it.key();
      // Four characters is the length of "NAME"; a name without it is returned whole.
      return name.startsWith(QLatin1String("NAME"), Qt::CaseInsensitive) ? name.mid(4) : name;
    }
  return {};
}

// The name leads to an address and that to the value. A name that stands for a whole column gives
// an empty value, because CellAddress refuses "C:C".
QVariant clsExcel::GetCellByName(int n, const QString& name) const {
  const Sheet* s = sheet(n);
  if (!s) return {};
  const QString full = name.startsWith(QLatin1String("NAME"), Qt::CaseInsensitive) ? name : QStringLiteral("NAME") + name;
  const auto address = NamedAddress(*s, full);
  return address ? GetCellValue(n, *address) : QVariant();
}

void clsExcel::WriteToHead(const QString& head, int n, const QString& column) {
  WriteToHeadByColumn(head, n, ColumnNumber(column));
}

// Heads carry no "NAME" before them, unlike cell names. Column 3 is stored as "C:C", from which
// GetColumnByKey finds 3 again.
void clsExcel::WriteToHeadByColumn(const QString& head, int n, int column) {
  Sheet* s = sheet(n);
  if (!s || column < 1 || column > kMaxSheetCols || head.trimmed().isEmpty()) return;
  const QString letters = ColumnLetters(column - 1);
  s->names.insert(head.trimmed(), letters + QLatin1Char(':') + letters);
}

// Both ends are included. A range that is reversed or off the sheet changes no row at all; 300
// twips at 15 to the pixel are stored as 20.
void clsExcel::SetRowHeight(int n, int rowStart, int rowEnd, double twips) {
  Sheet* s = sheet(n);
  if (!s || rowStart < 1 || rowEnd < rowStart || rowEnd > kMaxSheetRows || twips < 0) return;
  for (int r = rowStart; r <= rowEnd; ++r) s->rowHeights.insert(r - 1, twips / TwipsPerPixel());
}

// An unset row gives 0 here, while RowPoints gives its default of 15 points.
double clsExcel::GetRowHeight(int n, int row) const {
  const Sheet* s = sheet(n);
  return s ? s->rowHeights.value(row - 1) * TwipsPerPixel() : 0;
}

void clsExcel::SetColumnWidth(int n, const QString& columnStart, const QString& columnEnd, double twips) {
  SetColumnWidthByColumn(n, ColumnNumber(columnStart), ColumnNumber(columnEnd), twips);
}

// Takes the range as SetRowHeight does: both ends included, and a reversed one changes nothing.
void clsExcel::SetColumnWidthByColumn(int n, int columnStart, int columnEnd, double twips) {
  Sheet* s = sheet(n);
  if (!s || columnStart < 1 || columnEnd < columnStart || columnEnd > kMaxSheetCols || twips < 0) return;
  for (int c = columnStart; c <= columnEnd; ++c) s->colWidths.insert(c - 1, twips / TwipsPerPixel());
}

// Both keys must be known, and the start key's column must not lie after the end key's, or no
// width changes.
void clsExcel::SetColumnWidthByKey(int n, const QString& startKey, const QString& endKey, double twips) {
  const int first = GetColumnByKey(n, startKey), last = GetColumnByKey(n, endKey);
  if (first > 0 && last > 0) SetColumnWidthByColumn(n, first, last, twips);
}

double clsExcel::GetColumnWidth(int n, const QString& column) const {
  return GetColumnWidthByColumn(n, ColumnNumber(column));
}

double clsExcel::GetColumnWidthByColumn(int n, int column) const {
  const Sheet* s = sheet(n);
  return s && column >= 1 ? s->colWidths.value(column - 1) * TwipsPerPixel() : 0;
}

double clsExcel::GetColumnWidthByKey(int n, const QString& key) const {
  const int col = GetColumnByKey(n, key);
  return col > 0 ? GetColumnWidthByColumn(n, col) : 0;
}

// Adds up the widths of the columns before this one: column 1 lies at 0, column 3 at 96 points
// with default widths. The row is only checked, as it does not move a left edge.
double clsExcel::GetCellLeftByColumn(int n, int column, int row) const {
  const Sheet* s = sheet(n);
  if (!s || column < 1 || row < 1) return 0;
  double x = 0;
  for (int c = 0; c < column - 1; ++c) x += ColumnPoints(*s, c);
  return x;
}

// Adds up the rows above, so the cost grows with the row number. Row 4 lies at 45 points with
// default heights.
double clsExcel::GetCellTopByColumn(int n, int column, int row) const {
  const Sheet* s = sheet(n);
  if (!s || column < 1 || row < 1) return 0;
  double y = 0;
  for (int r = 0; r < row - 1; ++r) y += RowPoints(*s, r);
  return y;
}

// The left edge plus the column's own width; the sheet is checked here too because ColumnPoints
// needs it.
double clsExcel::GetCellRightByColumn(int n, int column, int row) const {
  const Sheet* s = sheet(n);
  return s && column >= 1 && row >= 1 ? GetCellLeftByColumn(n, column, row) + ColumnPoints(*s, column - 1) : 0;
}

double clsExcel::GetCellBottomByColumn(int n, int column, int row) const {
  const Sheet* s = sheet(n);
  return s && column >= 1 && row >= 1 ? GetCellTopByColumn(n, column, row) + RowPoints(*s, row - 1) : 0;
}

double clsExcel::GetCellLeft(int n, const QString& column, int row) const {
  return GetCellLeftByColumn(n, ColumnNumber(column), row);
}
double clsExcel::GetCellTop(int n, const QString& column, int row) const {
  return GetCellTopByColumn(n, ColumnNumber(column), row);
}
double clsExcel::GetCellRight(int n, const QString& column, int row) const {
  return GetCellRightByColumn(n, ColumnNumber(column), row);
}
double clsExcel::GetCellBottom(int n, const QString& column, int row) const {
  return GetCellBottomByColumn(n, ColumnNumber(column), row);
}
double clsExcel::GetCellLeftByKey(int n, const QString& key, int row) const {
  const int col = GetColumnByKey(n, key);
  return col > 0 ? GetCellLeftByColumn(n, col, row) : 0;
}
double clsExcel::GetCellTopByKey(int n, const QString& key, int row) const {
  const int col = GetColumnByKey(n, key);
  return col > 0 ? GetCellTopByColumn(n, col, row) : 0;
}
double clsExcel::GetCellRightByKey(int n, const QString& key, int row) const {
  const int col = GetColumnByKey(n, key);
  return col > 0 ? GetCellRightByColumn(n, col, row) : 0;
}
double clsExcel::GetCellBottomByKey(int n, const QString& key, int row) const {
  const int col = GetColumnByKey(n, key);
  return col > 0 ? GetCellBottomByColumn(n, col, row) : 0;
}

// The new size of the list is the shape's number, counted from 1, which leaves 0 free to mean
// failure.
int clsExcel::addShape(int n, const SheetShape& shape) {
  Sheet* s = sheet(n);
  if (!s) return 0;
  s->shapes.append(shape);
  return int(s->shapes.size());
}

// The end points are not compared, unlike in AddRectangle, since a level, upright or rising line
// is still a line.
int clsExcel::AddLine(int n, double beginX, double beginY, double endX, double endY) {
  SheetShape line{SheetShape::Kind::Line, beginX, beginY, endX, endY, 1.2, false, false, {}};
  return addShape(n, line);
}

// Differs from AddLine only in passing 0.75 instead of 1.2.
int clsExcel::AddLightLine(int n, double beginX, double beginY, double endX, double endY) {
  SheetShape line{SheetShape::Kind::Line, beginX, beginY, endX, endY, 0.75, false, false, {}};
  return addShape(n, line);
}

int clsExcel::AddRectangle(int n, double beginX, double beginY, double endX, double endY) {
  // A box of no or negative size is no shape.
  if (endX <= beginX || endY <= beginY) return 0;
  return addShape(n, SheetShape{SheetShape::Kind::Rectangle, beginX, beginY, endX, endY, 1.2, false, false, {}});
}

int clsExcel::AddEllipse(int n, double beginX, double beginY, double endX, double endY) {
  if (endX <= beginX || endY <= beginY) return 0;
  return addShape(n, SheetShape{SheetShape::Kind::Ellipse, beginX, beginY, endX, endY, 1.2, false, false, {}});
}

int clsExcel::AddArc(int n, double left, double top, double right, double bottom, double xStart, double yStart,
                     double xEnd, double yEnd) {
  // A quarter of the box, turned by where it starts and ends.
  const double w = std::abs(right - left) / 2, h = std::abs(bottom - top) / 2;
  // One point left of the middle of the box. A box from 0,0 to 100,60 gives w = 50, h = 30 and l =
  // 49, so the arc first covers 49 to 99 across and 0 to 30 down.
  const double l = (left + right - 2) / 2;
  if (w <= 0 || h <= 0) return 0;
  SheetShape arc{SheetShape::Kind::Arc, l, top, l + w, top + h, 1.2, false, false, {}};
  // Start and end further apart across than down: the quarter stays in place and is only flipped
  // when it runs from left to right. Equal distances take the other branch.
  if (std::abs(yStart - yEnd) < std::abs(xStart - xEnd)) {
    arc.flipVertical = xStart < xEnd;
  } else {
    arc.y1 -= 1;
    arc.y2 -= 1;
    // Running downwards, the quarter is mirrored and moved to the left half: in the same example x
    // becomes -1 to 49, and y is already -1 to 29.
    if (yStart < yEnd) {
      arc.flipHorizontal = true;
      arc.x1 -= w;
      arc.x2 -= w;
    }
  }
  return addShape(n, arc);
}

int clsExcel::AddText(int n, double beginX, double beginY, const QString& text) {
  // A small box that grows with its text (9 points a character at most).
  const double width = std::max(25.5, 9.0 * double(text.size()));
  return addShape(n, SheetShape{SheetShape::Kind::Text, beginX, beginY, beginX + width, beginY + 10.5, 0, false,
                                false, text});
}

// Gives back a list of its own, so changing it does not alter the sheet.
const QList<SheetShape> clsExcel::Shapes(int n) const {
  const Sheet* s = sheet(n);
  return s ? s->shapes : QList<SheetShape>();
}

// A break above row 1 would divide nothing and is ignored, as is one set twice. The stored number
// is the count of rows before the break: a break above row 21 is kept as 20.
void clsExcel::SetPageBreakByRow(int n, int row) {
  if (Sheet* s = sheet(n); s && row > 1 && row <= kMaxSheetRows && !s->rowBreaks.contains(row - 1))
    s->rowBreaks.append(row - 1);
}

void clsExcel::SetPageBreakByCol(int n, int column) {
  if (Sheet* s = sheet(n); s && column > 1 && column <= kMaxSheetCols && !s->colBreaks.contains(column - 1))
    s->colBreaks.append(column - 1);
}

void clsExcel::SetPageSetupMargin(int n, double top, double bottom, double left, double right, double header,
                                  double footer) {
  // PageMargins takes left and right first, an order unlike that of the parameters. All six are
  // doubles, so a mix-up would compile unnoticed.
  if (Sheet* s = sheet(n)) s->margins = PageMargins{left, right, top, bottom, header, footer};
}

void clsExcel::SetPageSetupMargin(int n) {
  SetPageSetupMargin(n, mTopMargin, mBottomMargin, mLeftMargin, mRightMargin, mHeaderMargin, mFooterMargin);
}

// Does nothing when no book is open, as SheetCount is then 0.
void clsExcel::SetPageSetupMarginEx() {
  for (int n = 1; n <= SheetCount(); ++n) SetPageSetupMargin(n);
}

// On false the six members keep their values.
bool clsExcel::ReadPageSetupMarin(int n) {
  const Sheet* s = sheet(n);
  if (!s || !s->margins) return false;
  mLeftMargin = s->margins->left;
  mRightMargin = s->margins->right;
  mTopMargin = s->margins->top;
  mBottomMargin = s->margins->bottom;
  mHeaderMargin = s->margins->header;
  mFooterMargin = s->margins->footer;
  return true;
}

void clsExcel::ReadPageSetupMarinByExcel(const clsExcel& other) {
  mHeaderMargin = other.mHeaderMargin;
  mFooterMargin = other.mFooterMargin;
  mTopMargin = other.mTopMargin;
  mBottomMargin = other.mBottomMargin;
  mLeftMargin = other.mLeftMargin;
  mRightMargin = other.mRightMargin;
}

// The numbers are copied as they are, so the report must already give them in the unit the page
// set-up uses.
void clsExcel::ReadPageSetupMarinByExcelRpt(const PrintMargins& report) {
  mHeaderMargin = report.header;
  mFooterMargin = report.footer;
  mTopMargin = report.top;
  mBottomMargin = report.bottom;
  mLeftMargin = report.left;
  mRightMargin = report.right;
}

// Reads through a second object, so the book and path held here are untouched and the other file
// is never written. The members change only once both steps have succeeded.
bool clsExcel::ReadPageSetupMarinByFileName(const QString& sFileName) {
  clsExcel other;
  if (!other.OpenExcelBook(sFileName)) {
    error_ = other.LastError();
    return false;
  }
  if (!other.ReadPageSetupMarin(1)) return false;
  ReadPageSetupMarinByExcel(other);
  return true;
}

}  // namespace transfer
