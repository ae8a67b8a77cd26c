/*
 * Reads sheet names and cells from .xls files through FreeXL when the build includes it. Both
 * readers open the book, check that it can be read, fetch the names and, for a sheet, load its
 * cells into a Sheet. Built without the library, the same functions exist but report that the
 * format cannot be read, so callers need no conditional code.
 */
#include "transfer/XlsReader.h"

#include <QFile>

#ifdef TV_HAVE_FREEXL
#include <freexl.h>
#endif

namespace transfer {

namespace {

bool XlsReadFailed(QString* error, const QString& text) {
  if (error) *error = text;
  return false;
}

QString NotAnXlsBook() { return QStringLiteral("文件已损坏或不是有效的.xls文件"); }

#ifdef TV_HAVE_FREEXL

// The open workbook, closed on every path out.
class XlsBook {
 public:
  // The object owns the library handle; a copy would close it a second time.
  XlsBook(const XlsBook&) = delete;
  XlsBook& operator=(const XlsBook&) = delete;
  explicit XlsBook(const QString& path) {
    // A constructor cannot return the failure, so it is kept for Open, which has to be called
    // before Names or Load.
    opened_ = freexl_open(QFile::encodeName(path).constData(), &handle_) == FREEXL_OK;
  }
  ~XlsBook() {
    // Tests the handle rather than opened_, so a handle left behind by a failed open is released
    // too.
    if (handle_) freexl_close(handle_);
  }
  bool Open(QString* error) const {
    if (!opened_) return XlsReadFailed(error, NotAnXlsBook());
    unsigned int protectedBook = 0;
    if (freexl_get_info(handle_, FREEXL_BIFF_PASSWORD, &protectedBook) == FREEXL_OK &&
        protectedBook == FREEXL_BIFF_OBFUSCATED)
      return XlsReadFailed(error, QStringLiteral("电子表格设有密码保护，不能读取"));
    return true;
  }
  std::optional<QStringList> Names(QString* error) const {
    unsigned int count = 0;
    if (freexl_get_info(handle_, FREEXL_BIFF_SHEET_COUNT, &count) != FREEXL_OK) {
      XlsReadFailed(error, NotAnXlsBook());
      return std::nullopt;
    }
    QStringList names;
    // Sheet indexes are passed as unsigned short. Without the cap, index 65536 would wrap to 0 and
    // name the first sheet again.
    for (unsigned int i = 0; i < count && i <= 0xFFFF; ++i) {
      const char* name = nullptr;
      if (freexl_get_worksheet_name(handle_, static_cast<unsigned short>(i), &name) != FREEXL_OK) {
        XlsReadFailed(error, NotAnXlsBook());
        return std::nullopt;
      }
      // A missing name becomes an empty entry instead of being skipped, because positions in this
      // list serve as sheet indexes in Load.
      names << QString::fromUtf8(name ? name : "");
    }
    return names;
  }
  // Cells are added to `s` as they are read, so after a failure it may be partly filled and should
  // be dropped, as ReadXlsSheet does.
  bool Load(int index, Sheet& s, QString* error) const {
    unsigned int lastRow = 0;
    unsigned short lastCol = 0;
    if (freexl_select_active_worksheet(handle_, static_cast<unsigned short>(index)) != FREEXL_OK ||
        freexl_worksheet_dimensions(handle_, &lastRow, &lastCol) != FREEXL_OK)
      return XlsReadFailed(error, NotAnXlsBook());
    // The dimensions count rows and columns, not the last index, despite
    // the library's note; an empty sheet gives 0 and 0.
    for (unsigned int r = 0; r < lastRow; ++r) {
      for (unsigned short c = 0; c < lastCol; ++c) {
        FreeXL_CellValue cell;
        if (freexl_get_cell_value(handle_, r, c, &cell) != FREEXL_OK) return XlsReadFailed(error, NotAnXlsBook());
        const int row = int(r), col = int(c);
        // Stays true for an empty cell, which is not stored; rows therefore end at their last
        // filled cell.
        bool kept = true;
        switch (cell.type) {
          // Integers become double, the one number type that Sheet cells use.
          case FREEXL_CELL_INT: kept = s.SetValue(row, col, double(cell.value.int_value)); break;
          case FREEXL_CELL_DOUBLE: kept = s.SetValue(row, col, cell.value.double_value); break;
          case FREEXL_CELL_TEXT:
          case FREEXL_CELL_SST_TEXT:
          case FREEXL_CELL_DATETIME:
          case FREEXL_CELL_TIME:
            kept = s.SetValue(row, col, QString::fromUtf8(cell.value.text_value ? cell.value.text_value : ""));
            break;
          case FREEXL_CELL_DATE:
            // A pure date gets midnight appended, so it carries a time part as date-time cells do.
            kept = s.SetValue(row, col, QString::fromUtf8(cell.value.text_value ? cell.value.text_value : "") +
                                            QStringLiteral(" 00:00:00"));
            break;
          default: break;  // an empty cell
        }
        // A cell beyond the sheet limits fails the whole read, so the caller never gets a silently
        // shortened sheet.
        if (!kept) return XlsReadFailed(error, NotAnXlsBook());
      }
    }
    return true;
  }

 private:
  const void* handle_ = nullptr;
  bool opened_ = false;
};

#else

QString NoXlsReader() {
  return QStringLiteral("不能读取.xls格式的电子表格，请在电子表格程序中另存为.xlsx格式后再导入！");
}

#endif

}  // namespace

// Fixed at build time, so it can be asked before any file is chosen.
bool XlsReadable() {
#ifdef TV_HAVE_FREEXL
  return true;
#else
  return false;
#endif
}

std::optional<QStringList> XlsSheetNames(const QString& path, QString* error) {
#ifdef TV_HAVE_FREEXL
  const XlsBook book(path);
  if (!book.Open(error)) return std::nullopt;
  return book.Names(error);
#else
  Q_UNUSED(path);
  XlsReadFailed(error, NoXlsReader());
  return std::nullopt;
#endif
}

std::optional<Sheet> ReadXlsSheet(const QString& path, const QString& sheetName, QString* error) {
#ifdef TV_HAVE_FREEXL
  const XlsBook book(path);
  if (!book.Open(error)) return std::nullopt;
  const auto names = book.Names(error);
  if (!names) return std::nullopt;
  int index = -1;
  // An empty name means the first sheet; a book without sheets leaves index at -1 and is reported
  // below.
  if (sheetName.isEmpty()) {
    if (!names->isEmpty()) index = 0;
  } else {
    // The search stops at the first match, since the condition requires index to be still
    // negative.
    for (int i = 0; i < names->size() && index < 0; ++i)
      if (names->at(i).compare(sheetName, Qt::CaseInsensitive) == 0) index = i;
  }
  if (index < 0) {
    XlsReadFailed(error, sheetName.isEmpty() ? QStringLiteral("工作簿中没有工作表")
                                             : QStringLiteral("工作簿中没有名为") + sheetName + QStringLiteral("的工作表"));
    return std::nullopt;
  }
  Sheet s;
  // Takes the spelling from the file, which may differ in case from the name asked for.
  s.name = names->at(index);
  if (!book.Load(index, s, error)) return std::nullopt;
  return s;
#else
  Q_UNUSED(path);
  Q_UNUSED(sheetName);
  XlsReadFailed(error, NoXlsReader());
  return std::nullopt;
#endif
}

}  // namespace transfer
