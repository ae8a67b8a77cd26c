#pragma once
// A workbook held in memory: what the readers load and the writer saves.
// Cells are numbers (double) or texts (QString); an invalid QVariant is an
// empty cell. Rows and columns count from 0 here; the Excel-style helpers
// that count from 1 convert at their edge.

#include <optional>
#include <vector>

#include <QList>
#include <QMap>
#include <QString>
#include <QVariant>
#include <QVariantList>

namespace transfer {

// The largest sheet a workbook may address (Excel's own limits): a cell
// past them is no cell of a workbook, whatever a file claims.
inline constexpr int kMaxSheetRows = 1048576;
inline constexpr int kMaxSheetCols = 16384;
// The cells a sheet read from a file may hold (rows are kept dense, so a
// few far-apart cells count as the whole rows up to them): a hostile file
// cannot make the program take all its memory.
inline constexpr qsizetype kMaxSheetCells = 4'000'000;

struct PageMargins {
  // Inches, as the workbook stores them.
  double left = 0.7, right = 0.7, top = 0.75, bottom = 0.75, header = 0.3, footer = 0.3;
  bool operator==(const PageMargins&) const = default;
};

// A drawn shape of a sheet, in the sheet's points: a line from (x1, y1) to
// (x2, y2), or the box of the other kinds. The writer draws each one as a
// picture at its place.
struct SheetShape {
  enum class Kind { Line, Rectangle, Ellipse, Arc, Text };
  Kind kind = Kind::Line;
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  double weight = 1.2;
  bool flipHorizontal = false, flipVertical = false;
  QString text;
};

struct Sheet {
  QString name;
  std::vector<QVariantList> rows;
  int boldRows = 0;                 // the first rows are headings
  QMap<int, double> rowHeights;     // points
  QMap<int, double> colWidths;      // characters
  std::optional<PageMargins> margins;
  QList<int> rowBreaks;             // a page break above these rows
  QList<int> colBreaks;             // a page break left of these columns
  QMap<QString, QString> names;     // workbook names on this sheet: name → "C12" or "C:C"
  QList<SheetShape> shapes;
  qsizetype cellsHeld = 0;          // the places SetValue has made

  int RowCount() const { return int(rows.size()); }
  int ColCount() const;
  QVariant Value(int row, int col) const;
  // The cell as text: numbers in their shortest decimal form.
  QString Text(int row, int col) const;
  // False (nothing changed) for a place outside the sheet's limits, or
  // one that would take the sheet past kMaxSheetCells.
  bool SetValue(int row, int col, const QVariant& value);
};

// A sheet's cells as the texts a grid shows them (Sheet::Text of each),
// read straight from a file without a sheet of values between: what the
// import's source grid takes. Rows hold texts only as far as they have
// cells; the same cell limit as Sheet applies.
struct SheetTexts {
  QString name;
  std::vector<std::vector<QString>> rows;
  qsizetype cellsHeld = 0;

  int RowCount() const { return int(rows.size()); }
  int ColCount() const;
  bool SetText(int row, int col, QString&& text);
};
// The texts of a sheet's cells.
SheetTexts TextsOf(const Sheet& sheet);

struct Workbook {
  QList<Sheet> sheets;
  // The sheet of that name (not case-sensitive); nullptr when none.
  const Sheet* Find(const QString& name) const;
  Sheet* Find(const QString& name);
};

// What the user is told of a workbook that cannot be read as one: damaged,
// truncated, or claiming more than a workbook can hold.
QString DamagedWorkbookText();

// A number as the shortest decimal text that reads back as the same number.
QString NumberText(double value);
// "A" for 0, "Z" for 25, "AA" for 26, ...
QString ColumnLetters(int col);

}  // namespace transfer
