#include "transfer/Workbook.h"

#include <QLocale>

namespace transfer {

int Sheet::ColCount() const {
  int n = 0;
  for (const QVariantList& r : rows) n = std::max(n, int(r.size()));
  return n;
}

QVariant Sheet::Value(int row, int col) const {
  if (row < 0 || row >= RowCount() || col < 0) return {};
  const QVariantList& r = rows[size_t(row)];
  return col < r.size() ? r[col] : QVariant();
}

QString Sheet::Text(int row, int col) const {
  const QVariant v = Value(row, col);
  if (v.typeId() == QMetaType::Double) return NumberText(v.toDouble());
  return v.toString();
}

bool Sheet::SetValue(int row, int col, const QVariant& value) {
  if (row < 0 || col < 0 || row >= kMaxSheetRows || col >= kMaxSheetCols) return false;
  const qsizetype newRows = row >= RowCount() ? qsizetype(row) + 1 - RowCount() : 0;
  const qsizetype have = row < RowCount() ? rows[size_t(row)].size() : 0;
  const qsizetype newCells = newRows + (col >= have ? col + 1 - have : 0);
  if (cellsHeld + newCells > kMaxSheetCells) return false;
  cellsHeld += newCells;
  if (newRows > 0) rows.resize(size_t(row) + 1);
  QVariantList& r = rows[size_t(row)];
  while (r.size() <= col) r.append(QVariant());
  r[col] = value;
  return true;
}

const Sheet* Workbook::Find(const QString& name) const {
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
  if (value == 0) return QStringLiteral("0");
  return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

QString ColumnLetters(int col) {
  QString s;
  for (int n = col + 1; n > 0; n = (n - 1) / 26) s.prepend(QChar(u'A' + (n - 1) % 26));
  return s;
}

}  // namespace transfer
