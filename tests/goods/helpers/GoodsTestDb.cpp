/*
 * Opens a database in a temporary folder, publishes it as core::gDbAdo and writes test rows into
 * it. Each writer copies the caller's map, sets the fields that tie the row to its code or bill,
 * and passes it to the inherited insert. A test calls open first and uses the writers only after
 * it has returned true.
 */
#include "goods/helpers/GoodsTestDb.h"

#include <QDateTime>
#include <QDir>

#include "core/DbGlobals.h"
#include "support/ShippedDb.h"
#include "support/BooksCheck.h"

namespace goodstest {

AccountSet::AccountSet() : db_(std::make_shared<core::DbTool>()) {}

// The books are checked while the database still exists. The global is cleared only if it still
// holds this set, so a set opened later stays installed.
AccountSet::~AccountSet() {
  if (db_) testsupport::CheckBooksAtEnd(*db_);
  if (core::gDbAdo == db_) core::gDbAdo.reset();
}

bool AccountSet::open(int engine) {
  static int n = 0;
  const QString folder = dir_.path() + QStringLiteral("/a%1").arg(++n);
  QDir().mkpath(folder);
  if (!testsupport::OpenShippedDb(*db_, engine, folder, QStringLiteral("tmptv"), &error_)) return false;
  core::gDbAdo = db_;
  return true;
}

bool AccountSet::addGoods(const QString& code, const QString& name, const QVariantMap& more) {
  static int id = 100;
  QVariantMap row = more;
  if (!row.contains(QStringLiteral("ID"))) row.insert(QStringLiteral("ID"), ++id);
  row.insert(QStringLiteral("Code"), code);
  row.insert(QStringLiteral("Name"), name);
  return insert(QStringLiteral("Pub_CJB"), row);
}

bool AccountSet::addStockBill(const QString& code, int orderType, const QList<QVariantMap>& lines,
                              const QVariantMap& header) {
  static int id = 0;
  QVariantMap h = header;
  h.insert(QStringLiteral("ID"), ++id);
  h.insert(QStringLiteral("Code"), code);
  h.insert(QStringLiteral("OrderType"), orderType);
  if (!h.contains(QStringLiteral("BillDate"))) h.insert(QStringLiteral("BillDate"), QDateTime(QDate(2026, 1, 10), QTime(9, 0)));
  if (!insert(QStringLiteral("JXC_IOCK"), h)) return false;
  for (QVariantMap line : lines) {
    // Bill lines and consumption lines draw from one counter, starting at 1001, unless the caller
    // gives an ID.
    if (!line.contains(QStringLiteral("ID"))) line.insert(QStringLiteral("ID"), ++nextLineId_);
    line.insert(QStringLiteral("BillCode"), code);
    if (!insert(QStringLiteral("JXC_IOCKCJB"), line)) return false;
  }
  return true;
}

bool AccountSet::addConsumption(const QString& billCode, const QVariantMap& line) {
  QVariantMap row = line;
  if (!row.contains(QStringLiteral("ID"))) row.insert(QStringLiteral("ID"), ++nextLineId_);
  row.insert(QStringLiteral("BillCode"), billCode);
  return insert(QStringLiteral("Hotel_XFMX"), row);
}

}  // namespace goodstest
