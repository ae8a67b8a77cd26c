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

struct PageMargins {
  // Inches, as the workbook stores them.
  double left = 0.7, right = 0.7, top = 0.75, bottom = 0.75, header = 0.3, footer = 0.3;
  bool operator==(const PageMargins&) const = default;
};

struct Sheet {
  QString name;
  std::vector<QVariantList> rows;
  int boldRows = 0;                 // the first rows are headings
  QMap<int, double> rowHeights;     // points
  QMap<int, double> colWidths;      // characters
  std::optional<PageMargins> margins;
  QList<int> rowBreaks;             // a page break above these rows

  int RowCount() const { return int(rows.size()); }
  int ColCount() const;
  QVariant Value(int row, int col) const;
  // The cell as text: numbers in their shortest decimal form.
  QString Text(int row, int col) const;
  void SetValue(int row, int col, const QVariant& value);
};

struct Workbook {
  QList<Sheet> sheets;
  // The sheet of that name (not case-sensitive); nullptr when none.
  const Sheet* Find(const QString& name) const;
  Sheet* Find(const QString& name);
};

// A number as the shortest decimal text that reads back as the same number.
QString NumberText(double value);
// "A" for 0, "Z" for 25, "AA" for 26, ...
QString ColumnLetters(int col);

}  // namespace transfer
