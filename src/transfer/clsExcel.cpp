#include "transfer/clsExcel.h"

#include "platform/ShellService.h"
#include "transfer/XlsxReader.h"
#include "transfer/XlsxWriter.h"

namespace transfer {

namespace {
double gTwipsPerPixel = 15.0;
}  // namespace

double clsExcel::TwipsPerPixel() { return gTwipsPerPixel; }
void clsExcel::SetTwipsPerPixel(double twips) { gTwipsPerPixel = twips > 0 ? twips : 15.0; }

bool CellAddress(const QString& address, int* row, int* col) {
  int c = 0, i = 0;
  const QString a = address.trimmed().toUpper();
  for (; i < a.size() && a[i] >= u'A' && a[i] <= u'Z'; ++i) c = c * 26 + (a[i].unicode() - u'A' + 1);
  bool ok = false;
  const int r = a.mid(i).toInt(&ok);
  if (c == 0 || !ok || r < 1) return false;
  *row = r - 1;
  *col = c - 1;
  return true;
}

bool clsExcel::OpenExcelBook(const QString& sFileName, bool isVisible) {
  book_.reset();
  path_.clear();
  auto read = ReadXlsx(sFileName, &error_);
  if (!read) return false;
  if (read->sheets.isEmpty()) read->sheets.append(Sheet{QStringLiteral("Sheet1")});
  book_ = std::move(read);
  path_ = sFileName;
  visible_ = isVisible;
  return true;
}

bool clsExcel::CloseExcel(bool bSaveBooks) {
  if (!book_) return false;
  bool ok = true;
  if (bSaveBooks) ok = WriteXlsx(*book_, path_, &error_);
  if (ok && visible_) platform::ShellService::instance().openPath(path_);
  book_.reset();
  return ok;
}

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

void clsExcel::SetRowHeight(int n, int rowStart, int rowEnd, double twips) {
  Sheet* s = sheet(n);
  if (!s || rowStart < 1 || rowEnd < rowStart || twips < 0) return;
  for (int r = rowStart; r <= rowEnd; ++r) s->rowHeights.insert(r - 1, twips / TwipsPerPixel());
}

double clsExcel::GetRowHeight(int n, int row) const {
  const Sheet* s = sheet(n);
  return s ? s->rowHeights.value(row - 1) * TwipsPerPixel() : 0;
}

void clsExcel::SetColumnWidthByColumn(int n, int columnStart, int columnEnd, double twips) {
  Sheet* s = sheet(n);
  if (!s || columnStart < 1 || columnEnd < columnStart || twips < 0) return;
  for (int c = columnStart; c <= columnEnd; ++c) s->colWidths.insert(c - 1, twips / TwipsPerPixel());
}

void clsExcel::SetPageBreakByRow(int n, int row) {
  if (Sheet* s = sheet(n); s && row > 1 && !s->rowBreaks.contains(row - 1)) s->rowBreaks.append(row - 1);
}

void clsExcel::SetPageSetupMargin(int n, double top, double bottom, double left, double right, double header,
                                  double footer) {
  if (Sheet* s = sheet(n)) s->margins = PageMargins{left, right, top, bottom, header, footer};
}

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

bool clsExcel::ReadPageSetupMarinByFileName(const QString& sFileName) {
  clsExcel other;
  if (!other.OpenExcelBook(sFileName)) {
    error_ = other.LastError();
    return false;
  }
  if (!other.ReadPageSetupMarin(1)) return false;
  mLeftMargin = other.mLeftMargin;
  mRightMargin = other.mRightMargin;
  mTopMargin = other.mTopMargin;
  mBottomMargin = other.mBottomMargin;
  mHeaderMargin = other.mHeaderMargin;
  mFooterMargin = other.mFooterMargin;
  return true;
}

}  // namespace transfer
