#pragma once
// The lines of a bill as the goods procedures and the bill postings see them:
// a grid whose data rows each hold one line object as row data (a goods line,
// a fee line) and whose columns carry keys equal to the line's field names;
// column 0 is the row-number column and is never bound. The names follow the
// grid control's (Rows, ColIndex, TextMatrix …). Rows and columns count from
// 0 with the fixed (header) rows first. An index outside the grid reads as
// empty and writes nothing.
//
// One interface for every line grid of a bill (goods lines, fee lines,
// voucher lines, detail rows): LineTable holds one in memory, ModelLineGrid
// works on the widget-free grid model the bill window shows.

#include <QString>
#include <QVariant>

#include "core/Decimal.h"
#include "goods/clsMtl.h"

namespace goods {

// Cell back colours of goods rows: a line not yet saved, a returned line.
inline constexpr int kNewLineColour = 3859584;       // red 128, green 228, blue 58
inline constexpr int kReturnedLineColour = int(0x80000010);  // system colour: button shadow

class LineGrid {
 public:
  virtual ~LineGrid() = default;

  virtual int Rows() const = 0;
  // Fewer rows drops rows at the end; more appends empty rows.
  virtual void setRows(int n) = 0;
  virtual int FixedRows() const = 0;
  virtual int FixedCols() const { return 1; }
  virtual int Cols() const = 0;
  virtual QString ColKey(int c) const = 0;
  // The column carrying the key (any case); -1 when none does.
  virtual int ColIndex(const QString& key) const = 0;

  // The stored text of a cell (never its formatted display).
  virtual QString TextMatrix(int r, int c) const = 0;
  // Stores a text; the cell holds no number value afterwards.
  virtual void setTextMatrix(int r, int c, const QString& text) = 0;
  // The number of a cell: the value stored with setValueMatrix, else the
  // leading number of its stored text.
  virtual core::Decimal DecimalMatrix(int r, int c) const = 0;
  // Stores a value and its plain text.
  virtual void setValueMatrix(int r, int c, const QVariant& value) = 0;

  // The row data: the line object of the row (see RowMtl), or nothing.
  virtual QVariant RowData(int r) const = 0;
  virtual void setRowData(int r, const QVariant& data) = 0;

  virtual void setCellBackColor(int r1, int c1, int r2, int c2, int colour) = 0;
  // Painting off (false) during a bulk change, on again (true) after it.
  virtual void setRedraw(bool on) = 0;
  // Makes the row current and scrolls it into view.
  virtual void ShowRow(int r) = 0;

  virtual bool IsSelected(int r) const = 0;
  virtual void setIsSelected(int r, bool on) = 0;
  virtual void RemoveItem(int r) = 0;

  // The goods line a row holds (shared with whoever put it there); null when
  // the row holds none. A goods line travels as the grid's row object
  // (MtlRowObject), so the grid's own routines see it too.
  MtlPtr RowMtl(int r) const;
  void setRowMtl(int r, const MtlPtr& line);

  bool IsDataRow(int r) const { return r >= FixedRows() && r < Rows(); }
  // A key bound to a column after the row-number column; -1 otherwise.
  int BoundCol(const QString& key) const {
    const int c = ColIndex(key);
    return c > 0 ? c : -1;
  }
};

}  // namespace goods
