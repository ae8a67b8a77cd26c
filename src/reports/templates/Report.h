#pragma once
// A computed report: the filled template with its detail zone repeated once
// per detail record and every field and formula worked out. The repeated
// rows are not copied: a row of the report knows the template row and the
// record it shows, and its cells are worked out when asked for, so a report
// of many thousand records is ready at once and each page costs only its
// own rows.
//
// Binding: a field [Name] inside the detail zone reads the zone's record;
// outside it reads the header record, or the first detail record when no
// header is bound. Formulas name template cells; a reference into the zone
// from inside the zone reads the same record's row, from outside it the
// first record's row, and a range over zone rows covers every record.

#include <memory>
#include <optional>
#include <vector>

#include <QDateTime>
#include <QHash>

#include "reports/templates/DataTable.h"
#include "reports/templates/Formula.h"
#include "reports/templates/Sheet.h"

namespace reports {

// What the page being printed is, for Page(), MaxPage() and FieldPageCount().
struct PageInfo {
  int page = 1;
  int pageCount = 1;
  int firstRecord = 0;  // detail records printed on the page (-1 / -2 when none)
  int lastRecord = -1;
};

class Report {
 public:
  struct RowSource {
    int templateRow = 0;
    int record = -1;  // the detail record of a zone row; -1 outside the zone
  };

  // The sheet must be filled already (parameters, grid copy, sub-tables);
  // header may be null. `now` is what Now() shows.
  Report(Sheet sheet, DataTable header, DataTable detail, QDateTime now);

  const Sheet& Layout() const { return sheet_; }
  const DataTable& Header() const { return header_; }
  const DataTable& Detail() const { return detail_; }
  QDateTime ComputedAt() const { return now_; }

  int Rows() const { return rows_; }
  int Cols() const { return sheet_.Cols(); }
  RowSource Source(int row) const;
  // The report row of a template row (for a zone row: of that record); 0
  // when it has none (a zone row without records).
  int RowOf(int templateRow, int record) const;
  int RowHeight(int row) const { return sheet_.RowHeight(Source(row).templateRow); }
  int ColWidth(int col) const { return sheet_.ColWidth(col); }
  // The report rows the zone became: first, count (0 when no zone or no records).
  int DetailFirstRow() const;
  int DetailRowCount() const;

  const Cell& TemplateCell(int row, int col) const;
  const CellStyle& Style(int row, int col) const;
  int UserNumber(int row, int col) const { return TemplateCell(row, col).userNumber; }
  QString UserString(int row, int col) const { return TemplateCell(row, col).userString; }
  CellRange MergedRange(int row, int col) const;
  // Every merged block of the report (zone blocks once per record).
  std::vector<CellRange> Merges() const;

  // The worked-out value (page functions for the given page, or page 1 of 1).
  FValue Value(int row, int col, const PageInfo* page = nullptr) const;
  // The value as the cell shows it, in the cell's number style.
  QString DisplayText(int row, int col, const PageInfo* page = nullptr) const;
  // The value reads as a number (drawn to the right unless aligned otherwise).
  bool IsNumeric(int row, int col, const PageInfo* page = nullptr) const;
  // The value as a number: a number, or a text that reads as one.
  std::optional<double> NumberAt(int row, int col, const PageInfo* page = nullptr) const;
  bool UsesPage(int row, int col) const;
  PicturePtr Picture(int row, int col) const;
  std::vector<FloatingPicture> FloatingPictures() const;

  // Changes after the computation (image cells): the text shown and the picture.
  void SetText(int row, int col, const QString& text);
  void SetPicture(int row, int col, PicturePtr picture);
  // Report cells whose template cell carries the user number (every record
  // of a zone cell).
  std::vector<std::pair<int, int>> CellsWithUserNumber(int number) const;

  // Sum of a detail field over records first..last (blank records count 0).
  core::Decimal FieldSum(const QString& field, int first, int last) const;

 private:
  friend class ReportFormulaContext;
  struct Override {
    bool hasText = false;
    QString text;
    PicturePtr picture;
  };
  std::shared_ptr<const Formula> formulaOf(int templateRow, int col) const;
  FValue compute(int row, int col, const PageInfo* page, int depth) const;

  Sheet sheet_;
  DataTable header_;
  DataTable detail_;
  QDateTime now_;
  int zoneFirst_ = 0, zoneSize_ = 0, records_ = 0, rows_ = 0;
  QHash<quint64, Override> overrides_;
  mutable QHash<quint64, std::shared_ptr<const Formula>> formulas_;
  mutable QHash<quint64, FValue> values_;  // cells outside the zone that do not depend on the page
};

}  // namespace reports
