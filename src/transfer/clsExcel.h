#pragma once
// The workbook automation the export and import code uses, over a workbook
// held in memory: OpenExcelBook loads one .xlsx file, the operations change
// it, CloseExcel(true) writes it back to that file (complete or not at
// all) and to no other. Sizes cross this interface in twips and become the
// workbook's points through the screen's twips per pixel (15 at 96 dpi).
// Macros do not run here: RunMarco fails.

#include <optional>

#include <QString>
#include <QVariant>

#include "transfer/Workbook.h"

namespace transfer {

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
  // Sheet, row and column count from 1.
  void SetCell(int sheetNumber, int row, int column, const QVariant& vData);
  QVariant GetCellValue(int sheetNumber, const QString& address) const;  // "C12"
  void SetRowHeight(int sheetNumber, int rowStart, int rowEnd, double twips);
  double GetRowHeight(int sheetNumber, int row) const;  // twips; 0 when unset
  void SetColumnWidthByColumn(int sheetNumber, int columnStart, int columnEnd, double twips);
  // A page break above the row (1-based), on the sheet's page set-up.
  void SetPageBreakByRow(int sheetNumber, int row);
  // Margins in inches, as the page set-up keeps them.
  void SetPageSetupMargin(int sheetNumber, double top, double bottom, double left, double right, double header,
                          double footer);
  // The six members from the sheet's page set-up; false when none is set.
  bool ReadPageSetupMarin(int sheetNumber);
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

  std::optional<Workbook> book_;
  QString path_;
  QString error_;
  bool visible_ = false;
};

// "C12" → row 11, column 2 (from 0); false for no address.
bool CellAddress(const QString& address, int* row, int* col);

}  // namespace transfer
