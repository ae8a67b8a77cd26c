/*
 * Stores and reads the cells of in-memory sheets and turns numbers and column positions into text.
 * Sheet and SheetTexts grow on demand through their setters, which share one limit check and keep
 * a running count in cellsHeld. Code that changes `rows` directly bypasses that count, so it has
 * to keep it in step itself.
 */
#include "transfer/Workbook.h"

#include <algorithm>

#include <QLocale>

namespace transfer {

int Sheet::ColCount() const {
  int n = 0;
  for (const QVariantList& r : rows) n = std::max(n, int(r.size()));
  return n;
}

QVariant Sheet::Value(int row, int col) const {
  // Any place outside the stored cells reads as an invalid QVariant, the same as an empty cell, so
  // callers need no range check.
  if (row < 0 || row >= RowCount() || col < 0) return {};
  const QVariantList& r = rows[size_t(row)];
  return col < r.size() ? r[col] : QVariant();
}

QString Sheet::Text(int row, int col) const {
  const QVariant v = Value(row, col);
  if (v.typeId() == QMetaType::Double) return NumberText(v.toDouble());
  return v.toString();
}

namespace {

// Counts the places a cell at (row, col) adds to a sheet of `rowCount`
// rows whose row `row` holds `have` places; false past the limits.
bool ReserveSheetPlace(qsizetype& held, int rowCount, qsizetype have, int row, int col) {
  if (row < 0 || col < 0 || row >= kMaxSheetRows || col >= kMaxSheetCols) return false;
  // Each new row costs one place even when it stays empty, so a far-down cell cannot add rows for
  // free. With 2 rows, a cell at (4, 2) adds 3 rows and 3 cells, 6 places in total.
  const qsizetype newRows = row >= rowCount ? qsizetype(row) + 1 - rowCount : 0;
  const qsizetype newCells = newRows + (col >= have ? col + 1 - have : 0);
  if (held + newCells > kMaxSheetCells) return false;
  held += newCells;
  return true;
}

}  // namespace

bool Sheet::SetValue(int row, int col, const QVariant& value) {
  const qsizetype have = row >= 0 && row < RowCount() ? rows[size_t(row)].size() : 0;
  // The check precedes any resizing, so a refusal leaves the rows untouched and the casts below
  // never see a negative index.
  if (!ReserveSheetPlace(cellsHeld, RowCount(), have, row, col)) return false;
  if (row >= RowCount()) rows.resize(size_t(row) + 1);
  QVariantList& r = rows[size_t(row)];
  while (r.size() <= col) r.append(QVariant());
  r[col] = value;
  return true;
}

int SheetTexts::ColCount() const {
  size_t n = 0;
  for (const auto& r : rows) n = std::max(n, r.size());
  return int(n);
}

bool SheetTexts::SetText(int row, int col, QString&& text) {
  const qsizetype have = row >= 0 && row < RowCount() ? qsizetype(rows[size_t(row)].size()) : 0;
  if (!ReserveSheetPlace(cellsHeld, RowCount(), have, row, col)) return false;
  if (row >= RowCount()) rows.resize(size_t(row) + 1);
  std::vector<QString>& r = rows[size_t(row)];
  if (r.size() <= size_t(col)) r.resize(size_t(col) + 1);
  r[size_t(col)] = std::move(text);
  return true;
}

SheetTexts TextsOf(const Sheet& sheet) {
  SheetTexts t;
  t.name = sheet.name;
  t.cellsHeld = sheet.cellsHeld;
  t.rows.resize(sheet.rows.size());
  for (int r = 0; r < sheet.RowCount(); ++r) {
    const qsizetype n = sheet.rows[size_t(r)].size();
    t.rows[size_t(r)].reserve(size_t(n));
    for (int c = 0; c < n; ++c) t.rows[size_t(r)].push_back(sheet.Text(r, c));
  }
  return t;
}

const Sheet* Workbook::Find(const QString& name) const {
  // The first match wins. The pointer leads into `sheets` and must not be kept across changes to
  // that list.
  for (const Sheet& s : sheets)
    if (s.name.compare(name, Qt::CaseInsensitive) == 0) return &s;
  return nullptr;
}

Sheet* Workbook::Find(const QString& name) {
  for (Sheet& s : sheets)
    if (s.name.compare(name, Qt::CaseInsensitive) == 0) return &s;
  return nullptr;
}

QString DamagedWorkbookText() {
  return QStringLiteral("当前导入Excel文件不是预期格式，请用Excel程序打开文件，重新保存一下再导入！");
}

QString NumberText(double value) {
  // Negative zero compares equal to 0 and also gives "0".
  if (value == 0) return QStringLiteral("0");
  return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

QString ColumnLetters(int col) {
  QString s;
  // Letters have no zero digit, hence the n - 1 at each step. For col 27, n is 28: 27 % 26 gives
  // B, n becomes 1, which gives A, so the result is "AB".
  for (int n = col + 1; n > 0; n = (n - 1) / 26) s.prepend(QChar(u'A' + (n - 1) % 26));
  return s;
}

}  // namespace transfer
