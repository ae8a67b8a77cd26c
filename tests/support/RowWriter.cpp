#include "support/RowWriter.h"

#include <QStringList>

#include "core/db/DbTool.h"

namespace testsupport {

core::Decimal D(const char* text) { return core::Decimal::Parse(QString::fromLatin1(text)).value(); }
QVariant V(const char* text) { return QVariant::fromValue(D(text)); }

bool RowWriter::insert(const QString& table, const QVariantMap& row) {
  QStringList cols, marks;
  QVariantList values;
  for (auto it = row.begin(); it != row.end(); ++it) {
    cols << it.key();
    marks << QStringLiteral("?");
    values << it.value();
  }
  return exec(QStringLiteral("Insert Into %1 (%2) Values (%3)").arg(table, cols.join(','), marks.join(',')), values);
}

bool RowWriter::exec(const QString& sql, const QVariantList& params) {
  const bool ok = rowDb().Execute(sql, params);
  if (!ok) error_ = rowDb().LastError();
  return ok;
}

QVariant RowWriter::scalar(const QString& sql, const QVariantList& params) { return rowDb().Scalar(sql, params); }

core::Decimal RowWriter::dec(const QString& sql, const QVariantList& params) {
  return core::Decimal::FromVariant(rowDb().Scalar(sql, params));
}

int RowWriter::count(const QString& sql, const QVariantList& params) { return rowDb().Scalar(sql, params).toInt(); }

}  // namespace testsupport
