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

void Sheet::SetValue(int row, int col, const QVariant& value) {
  if (row < 0 || col < 0) return;
  if (row >= RowCount()) rows.resize(size_t(row) + 1);
  QVariantList& r = rows[size_t(row)];
  while (r.size() <= col) r.append(QVariant());
  r[col] = value;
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
