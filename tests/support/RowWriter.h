#pragma once
// Small row writers over an open database for test fixtures: insert a row
// from a column map, run a statement, read one value. Values are bound; the
// last failure's text stays in error().

#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

#include "core/Decimal.h"

namespace core {
class DbTool;
}

namespace testsupport {

class RowWriter {
 public:
  QString error() const { return error_; }

  // A row of a bill's, the desk's or the stock's lines (JXC_IOCKCJB,
  // Hotel_XFMX, JXC_CKCJB) that names goods the catalogue lacks brings them
  // along (a Pub_CJB row of that code): the books hold every code a line
  // names to a goods record, and a fixture's lines sell goods it has.
  bool insert(const QString& table, const QVariantMap& row);
  bool exec(const QString& sql, const QVariantList& params = {});
  QVariant scalar(const QString& sql, const QVariantList& params = {});
  core::Decimal dec(const QString& sql, const QVariantList& params = {});
  int count(const QString& sql, const QVariantList& params = {});

 protected:
  // The database the writers use; set by the fixture once it is open.
  virtual core::DbTool& rowDb() = 0;
  ~RowWriter() = default;
  QString error_;
};

// A decimal from a literal of a test ("12.50").
core::Decimal D(const char* text);
// The same number as a value for a row or a bound parameter.
QVariant V(const char* text);

}  // namespace testsupport
