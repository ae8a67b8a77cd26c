#pragma once
// The sheet of a report template: rows × columns of cells addressed (row,
// column) from 1, each with a text, a formula, two user values (a number and
// a string) that the system's template conventions read, a look and an
// optional picture; merged ranges; row heights and column widths in pixels
// (at 96 dots per inch); fixed header rows repeated on every printed page; a
// detail zone that repeats once per detail record when the report is
// computed; and the page set-up. Nothing here draws: the painter and the
// outputs read it.

#include <memory>
#include <optional>
#include <vector>

#include <QHash>
#include <QImage>
#include <QString>

#include "reports/templates/CellStyle.h"

namespace reports {

struct CellPicture {
  QImage image;
  QString source;  // file path or web address it came from
};
using PicturePtr = std::shared_ptr<const CellPicture>;

struct Cell {
  QString text;
  QString formula;  // "=..." ; empty: none
  QString userString;
  int userNumber = 0;
  int style = 0;  // into the sheet's style table; 0 is the default look
  PicturePtr picture;  // drawn inside the cell (its merged area)
};

// A block of cells, bounds inclusive, counted from 1.
struct CellRange {
  int r1 = 1, c1 = 1, r2 = 1, c2 = 1;
  CellRange() = default;
  CellRange(int row1, int col1, int row2, int col2);  // any order
  static CellRange Single(int r, int c) { return {r, c, r, c}; }
  bool Contains(int r, int c) const { return r >= r1 && r <= r2 && c >= c1 && c <= c2; }
  bool Intersects(const CellRange& o) const { return r1 <= o.r2 && o.r1 <= r2 && c1 <= o.c2 && o.c1 <= c2; }
  bool IsSingle() const { return r1 == r2 && c1 == c2; }
  int Rows() const { return r2 - r1 + 1; }
  int Cols() const { return c2 - c1 + 1; }
  bool operator==(const CellRange&) const = default;
};

// A picture laid over the sheet, its top-left corner at a cell's top-left.
struct FloatingPicture {
  int row = 1, col = 1;
  PicturePtr picture;
};

// A chart drawn over a block of cells from the figures of another block:
// the first column of the data names the categories, every further column
// is a series named by its first row. A pie shows the first series.
enum class ChartKind { Column = 0, Line = 1, Pie = 2 };

struct SheetChart {
  ChartKind kind = ChartKind::Column;
  CellRange place;  // the cells it covers
  CellRange data;
  QString title;
  bool operator==(const SheetChart&) const = default;
};

// Paper and page rules of the printed sheet. Lengths in millimetres.
struct PageSetup {
  QString paper = QStringLiteral("A4");  // A3, A4, A5, B5, Letter or Custom
  double paperWidth = 210, paperHeight = 297;  // Custom only
  bool landscape = false;
  double marginLeft = 15, marginTop = 15, marginRight = 15, marginBottom = 15;
  bool fitWidth = true;  // a sheet wider than the paper is scaled down to fit
  bool centerHorizontally = true;
  int detailRowsPerPage = 0;  // body rows per page; 0: as many as fit
  int footerRows = 0;          // the last rows, printed at the foot of every page
  int preFooterRows = 0;       // the rows above the footer, printed after the body of every page
  bool operator==(const PageSetup&) const = default;
};

class Sheet {
 public:
  static constexpr int kDefaultRowHeight = 22;
  static constexpr int kDefaultColWidth = 80;

  explicit Sheet(int rows = 20, int cols = 8);

  // ---- size
  int Rows() const { return int(cells_.size()); }
  void SetRows(int n);
  int Cols() const { return cols_; }
  void SetCols(int n);
  bool IsValid(int r, int c) const { return r >= 1 && r <= Rows() && c >= 1 && c <= cols_; }

  // ---- cells (reads outside the sheet give an empty cell; writes outside it do nothing)
  const Cell& At(int r, int c) const;
  QString Text(int r, int c) const { return At(r, c).text; }
  void SetText(int r, int c, const QString& text);
  QString Formula(int r, int c) const { return At(r, c).formula; }
  // An empty formula clears it; a formula without "=" gets one.
  void SetFormula(int r, int c, const QString& formula);
  int UserNumber(int r, int c) const { return At(r, c).userNumber; }
  void SetUserNumber(const CellRange& range, int value);
  QString UserString(int r, int c) const { return At(r, c).userString; }
  void SetUserString(const CellRange& range, const QString& value);
  PicturePtr Picture(int r, int c) const { return At(r, c).picture; }
  void SetPicture(int r, int c, PicturePtr picture);
  // Text, formula and picture of the cells go; looks and user values stay.
  void ClearContents(const CellRange& range);

  // ---- looks
  const CellStyle& Style(int r, int c) const { return StyleById(At(r, c).style); }
  int StyleId(int r, int c) const { return At(r, c).style; }
  void SetStyleId(int r, int c, int id);
  const CellStyle& StyleById(int id) const;
  int StyleCount() const { return int(styles_.size()); }
  // The id of that look, added when new.
  int AddStyle(const CellStyle& style);
  // Changes the look of every cell of the range through fn.
  template <class Fn>
  void ModifyStyle(const CellRange& range, Fn fn);
  void SetNumberStyle(const CellRange& range, NumberStyle style, int decimals);
  void SetHAlign(const CellRange& range, HAlign align);
  void SetVAlign(const CellRange& range, VAlign align);
  void DrawBorder(const CellRange& range, BorderKind kind, LineStyle style, QRgb color);
  void ClearBorder(const CellRange& range, BorderKind kind);
  QString DefaultFont() const { return defaultFont_; }
  void SetDefaultFont(const QString& family) { defaultFont_ = family; }

  // ---- rows and columns (pixels; 0 or less sets the default)
  int RowHeight(int r) const;
  void SetRowHeight(int r, int px);
  int ColWidth(int c) const;
  void SetColWidth(int c, int px);
  // New rows at `at` (existing rows from `at` move down); with a pattern
  // row, the new rows take its looks, height and one-row merges.
  void InsertRows(int at, int count, int patternRow = 0);
  void DeleteRows(int first, int count);
  void InsertCols(int at, int count);
  void DeleteCols(int first, int count);
  // Cells of the range move down (InsertCells) or the cells below move up
  // into it (DeleteCells), within the range's columns.
  void InsertCells(const CellRange& range);
  void DeleteCells(const CellRange& range);

  // ---- merges
  bool Merge(const CellRange& range);  // false for a single cell
  void Unmerge(const CellRange& range);  // every merge that meets the range
  // The merged range that holds the cell, or the cell itself.
  CellRange MergedRange(int r, int c) const;
  bool IsMerged(int r, int c) const { return !MergedRange(r, c).IsSingle(); }
  const std::vector<CellRange>& Merges() const { return merges_; }

  // ---- fixed header rows: rows 1..n repeat at the top of every page
  int HeaderRows() const { return headerRows_; }
  // False (nothing changes) when a merged range crosses the foot of row n.
  bool SetHeaderRows(int n);

  // ---- detail zone: rows first..last repeat once per detail record; 0 = none
  int DetailFirst() const { return detailFirst_; }
  int DetailLast() const { return detailLast_; }
  bool HasDetailZone() const { return detailFirst_ > 0 && detailLast_ >= detailFirst_; }
  void SetDetailZone(int first, int last);

  PageSetup& Page() { return page_; }
  const PageSetup& Page() const { return page_; }

  std::vector<FloatingPicture>& FloatingPictures() { return floating_; }
  const std::vector<FloatingPicture>& FloatingPictures() const { return floating_; }

  const std::vector<SheetChart>& Charts() const { return charts_; }
  void AddChart(const SheetChart& chart);
  void SetChart(int index, const SheetChart& chart);
  void RemoveChart(int index);
  // The chart whose place holds the cell; -1 when none.
  int ChartAt(int r, int c) const;

  // The sheet differs from its file (set by every change, cleared by saving).
  bool Modified() const { return modified_; }
  void SetModified(bool on) { modified_ = on; }

 private:
  Cell& edit(int r, int c);
  void touch() { modified_ = true; mergeIndexDirty_ = true; }
  void shiftFormulas(bool rows, int at, int delta);
  void moveRowMerges(int at, int delta);
  void shiftCharts(bool rows, int at, int delta);
  void rebuildMergeIndex() const;

  std::vector<std::vector<Cell>> cells_;  // per row, as wide as its last written cell
  int cols_ = 0;
  std::vector<int> rowHeights_;  // 0: default
  std::vector<int> colWidths_;
  std::vector<CellStyle> styles_;
  QHash<CellStyle, int> styleIndex_;
  std::vector<CellRange> merges_;
  mutable QHash<quint64, int> mergeIndex_;  // covered cell -> merge
  mutable bool mergeIndexDirty_ = true;
  std::vector<FloatingPicture> floating_;
  std::vector<SheetChart> charts_;
  int headerRows_ = 0;
  int detailFirst_ = 0, detailLast_ = 0;
  PageSetup page_;
  QString defaultFont_ = QStringLiteral("宋体");
  bool modified_ = false;
};

template <class Fn>
void Sheet::ModifyStyle(const CellRange& range, Fn fn) {
  for (int r = std::max(1, range.r1); r <= std::min(Rows(), range.r2); ++r)
    for (int c = std::max(1, range.c1); c <= std::min(cols_, range.c2); ++c) {
      CellStyle s = StyleById(At(r, c).style);
      fn(s);
      SetStyleId(r, c, AddStyle(s));
    }
}

// "A1" style addresses: column letters (A … Z, AA …) and the row number.
QString ColumnLetters(int col);
int ColumnFromLetters(const QString& letters);  // 0 when not letters
QString CellAddress(int r, int c);
// "C5" -> (5, 3); nullopt when it is no address.
std::optional<std::pair<int, int>> ParseCellAddress(const QString& text);
// "A1:C5" (or one address) -> the block; nullopt when it is none.
std::optional<CellRange> ParseCellRange(const QString& text);

}  // namespace reports
