/*
 * Builds parameterised SQL for fixtures and runs it on the database that rowDb() supplies. An
 * insert first looks for goods the row names and adds a missing catalogue record, then writes the
 * row itself through exec, which keeps the error text.
 */
#include "support/RowWriter.h"

#include <QStringList>

#include "core/db/DbTool.h"

namespace testsupport {

core::Decimal D(const char* text) { return core::Decimal::Parse(QString::fromLatin1(text)).value(); }
QVariant V(const char* text) { return QVariant::fromValue(D(text)); }

namespace {

// The goods a line row names, when it names any (not a room line, nor a
// room's minimum-consumption top-up).
QString NamedGoods(const QString& table, const QVariantMap& row) {
  const QString t = table.toLower();
  if (t != QLatin1String("jxc_iockcjb") && t != QLatin1String("hotel_xfmx") && t != QLatin1String("jxc_ckcjb")) return {};
  QString code;
  int mtlType = 0, isRoom = 0;
  QString name;
  for (auto it = row.begin(); it != row.end(); ++it) {
    const QString k = it.key().toLower();
    if (k == QLatin1String("clcode")) code = it.value().toString();
    else if (k == QLatin1String("mtltype")) mtlType = it.value().toInt();
    else if (k == QLatin1String("isroom")) isRoom = it.value().toInt();
    else if (k == QLatin1String("clname")) name = it.value().toString();
  }
  if (t == QLatin1String("hotel_xfmx") &&
      (isRoom == 1 || mtlType == 2 || mtlType == 6 || name == QStringLiteral("最低消费补差价")))
    return {};
  // Trimming only decides whether the code is blank; the code is returned with its spaces, as the
  // row will store it.
  return code.trimmed().isEmpty() ? QString() : code;
}

}  // namespace

bool RowWriter::insert(const QString& table, const QVariantMap& row) {
  const QString goods = NamedGoods(table, row);
  if (!goods.isEmpty() && rowDb().TableExists(QStringLiteral("Pub_CJB")) &&
      count(QStringLiteral("Select Count(*) From Pub_CJB Where Code=?"), {goods}) == 0) {
    // On an empty catalogue Max(ID) is null and reads as 0, so the first ID is 1; after 41 comes
    // 42.
    const qint64 id = scalar(QStringLiteral("Select Max(ID) From Pub_CJB")).toLongLong() + 1;
    if (!exec(QStringLiteral("Insert Into Pub_CJB (ID, Code, Name) Values (?, ?, ?)"), {id, goods, goods})) return false;
  }
  QStringList cols, marks;
  QVariantList values;
  for (auto it = row.begin(); it != row.end(); ++it) {
    cols << it.key();
    marks << QStringLiteral("?");
    values << it.value();
  }
  // One pass over the map fills all three lists, so columns and values stay paired: {A: 1, B: 2}
  // gives "(A,B) Values (?,?)". Table and column names go in as plain text, only values are bound.
  return exec(QStringLiteral("Insert Into %1 (%2) Values (%3)").arg(table, cols.join(','), marks.join(',')), values);
}

bool RowWriter::exec(const QString& sql, const QVariantList& params) {
  const bool ok = rowDb().Execute(sql, params);
  // A later success does not clear the text, so error() means something only after a false return.
  if (!ok) error_ = rowDb().LastError();
  return ok;
}

QVariant RowWriter::scalar(const QString& sql, const QVariantList& params) { return rowDb().Scalar(sql, params); }

core::Decimal RowWriter::dec(const QString& sql, const QVariantList& params) {
  return core::Decimal::FromVariant(rowDb().Scalar(sql, params));
}

int RowWriter::count(const QString& sql, const QVariantList& params) { return rowDb().Scalar(sql, params).toInt(); }

}  // namespace testsupport
