#pragma once
// The workbook automation the export and import code uses, over a workbook
// held in memory: OpenExcelBook loads one .xlsx file, the operations change
// it, CloseExcel(true) writes it back to that file (complete or not at
// all) and to no other. Sizes cross this interface in twips and become the
// workbook's units through the screen's twips per pixel (15 at 96 dpi);
// positions and shapes are in the sheet's points. Sheets, rows and columns
// count from 1. A key is a name of the workbook (a head given to a column,
// a cell name) or an address. Macros do not run here: RunMarco fails.

#include <optional>

#include <QString>
#include <QVariant>

#include "transfer/Workbook.h"

namespace transfer {

// Six print margins of a report (header, footer, top, bottom, left, right).
struct PrintMargins {
  double header = 0, footer = 0, top = 0, bottom = 0, left = 0, right = 0;
};

class clsExcel {
 public:
  double mHeaderMargin = 0, mFooterMargin = 0, mTopMargin = 0, mBottomMargin = 0, mLeftMargin = 0, mRightMargin = 0;

  // False (nothing loaded, nothing will be written) for a file that cannot
  // be read as a workbook.
  bool OpenExcelBook(const QString& sFileName, bool isVisible = false);
  // Writes the opened book back when asked; false when that failed. The
  // book is released either way.
  bool CloseExcel(bool bSaveBooks);
  bool IsOpen() const { return book_.has_value(); }
  QString LastError() const { return error_; }

  int SheetCount() const;
  QString SheetName(int sheetNumber) const;  // 1-based; empty when none

  // Cells: by letter, by number, by key; an unknown key reads nothing and
  // writes nothing.
  void SetCell(int sheetNumber, int row, int column, const QVariant& vData);
  QVariant GetCellValue(int sheetNumber, const QString& address) const;  // "C12"
  QVariant GetCell(int sheetNumber, int row, const QString& column) const;
  QVariant GetCellByColumn(int sheetNumber, int row, int column) const;
  QVariant GetCellByKey(int sheetNumber, const QString& key, int row) const;
  // The key's column number; 0 when the key names nothing.
  int GetColumnByKey(int sheetNumber, const QString& key) const;
  void WriteToCell(const QVariant& value, int sheetNumber, const QString& column, int row);
  void WriteToCellByColumn(const QVariant& value, int sheetNumber, int column, int row);
  void WriteToCellByKey(const QVariant& value, int sheetNumber, const QString& key, int row);
  // A cell name is stored as "NAME" followed by the caller's text.
  void WriteCellName(const QString& name, int sheetNumber, const QString& column, int row);
  void WriteCellNameByColumn(const QString& name, int sheetNumber, int column, int row);
  void WriteCellNameByKey(const QString& name, int sheetNumber, const QString& key, int row);
  // The cell's name less "NAME"; empty when it has none.
  QString GetCellName(int sheetNumber, const QString& column, int row) const;
  QString GetCellNameByColumn(int sheetNumber, int column, int row) const;
  // The cell named so ("NAME" added unless the text begins with it).
  QVariant GetCellByName(int sheetNumber, const QString& name) const;
  // A head is a name given to a whole column.
  void WriteToHead(const QString& head, int sheetNumber, const QString& column);
  void WriteToHeadByColumn(const QString& head, int sheetNumber, int column);

  // Widths and heights in twips.
  void SetRowHeight(int sheetNumber, int rowStart, int rowEnd, double twips);
  double GetRowHeight(int sheetNumber, int row) const;  // twips; 0 when unset
  void SetColumnWidth(int sheetNumber, const QString& columnStart, const QString& columnEnd, double twips);
  void SetColumnWidthByColumn(int sheetNumber, int columnStart, int columnEnd, double twips);
  void SetColumnWidthByKey(int sheetNumber, const QString& startKey, const QString& endKey, double twips);
  double GetColumnWidth(int sheetNumber, const QString& column) const;  // twips; 0 when unset
  double GetColumnWidthByColumn(int sheetNumber, int column) const;
  double GetColumnWidthByKey(int sheetNumber, const QString& key) const;

  // Where a cell lies on its sheet, in points.
  double GetCellLeft(int sheetNumber, const QString& column, int row) const;
  double GetCellTop(int sheetNumber, const QString& column, int row) const;
  double GetCellRight(int sheetNumber, const QString& column, int row) const;
  double GetCellBottom(int sheetNumber, const QString& column, int row) const;
  double GetCellLeftByColumn(int sheetNumber, int column, int row) const;
  double GetCellTopByColumn(int sheetNumber, int column, int row) const;
  double GetCellRightByColumn(int sheetNumber, int column, int row) const;
  double GetCellBottomByColumn(int sheetNumber, int column, int row) const;
  double GetCellLeftByKey(int sheetNumber, const QString& key, int row) const;
  double GetCellTopByKey(int sheetNumber, const QString& key, int row) const;
  double GetCellRightByKey(int sheetNumber, const QString& key, int row) const;
  double GetCellBottomByKey(int sheetNumber, const QString& key, int row) const;

  // Shapes in points; each returns the shape's number on its sheet (from
  // 1), 0 when there is no such sheet or the box has no size.
  int AddLine(int sheetNumber, double beginX, double beginY, double endX, double endY);
  int AddLightLine(int sheetNumber, double beginX, double beginY, double endX, double endY);
  int AddRectangle(int sheetNumber, double beginX, double beginY, double endX, double endY);
  int AddEllipse(int sheetNumber, double beginX, double beginY, double endX, double endY);
  int AddArc(int sheetNumber, double left, double top, double right, double bottom, double xStart, double yStart,
             double xEnd, double yEnd);
  int AddText(int sheetNumber, double beginX, double beginY, const QString& text);
  const QList<SheetShape> Shapes(int sheetNumber) const;

  // Page breaks: above the row, left of the column (1-based).
  void SetPageBreakByRow(int sheetNumber, int row);
  void SetPageBreakByCol(int sheetNumber, int column);
  // Margins in inches, as the page set-up keeps them.
  void SetPageSetupMargin(int sheetNumber, double top, double bottom, double left, double right, double header,
                          double footer);
  // The six members into the page set-up of one sheet, of every sheet.
  void SetPageSetupMargin(int sheetNumber);
  void SetPageSetupMarginEx();
  // The six members from the sheet's page set-up; false when none is set.
  bool ReadPageSetupMarin(int sheetNumber);
  // The same from another workbook object, and from a report's margins.
  void ReadPageSetupMarinByExcel(const clsExcel& other);
  void ReadPageSetupMarinByExcelRpt(const PrintMargins& report);
  // The same from the first sheet of a workbook file; false when the file
  // cannot be read (the members keep their values).
  bool ReadPageSetupMarinByFileName(const QString& sFileName);
  // Macros cannot run on this workbook.
  bool RunMarco(const QString&) { return false; }
  // A shown book is handed to the desktop when it is closed.
  bool Visible() const { return visible_; }
  void SetVisible(bool on) { visible_ = on; }

  // 15 at 96 dots per inch; tests and other screens set their own.
  static double TwipsPerPixel();
  static void SetTwipsPerPixel(double twips);

 private:
  Sheet* sheet(int sheetNumber);
  const Sheet* sheet(int sheetNumber) const;
  int addShape(int sheetNumber, const SheetShape& shape);

  std::optional<Workbook> book_;
  QString path_;
  QString error_;
  bool visible_ = false;
};

// "C12" → row 11, column 2 (from 0); false for no address.
bool CellAddress(const QString& address, int* row, int* col);
// "C" → 3, "AA" → 27; 0 for no column letters.
int ColumnNumber(const QString& letters);
// A column's width and a row's height in the sheet's points, defaults for
// the unset ones (Excel's 8.43 characters and 15 points).
double ColumnPoints(const Sheet& sheet, int col);
double RowPoints(const Sheet& sheet, int row);

}  // namespace transfer
