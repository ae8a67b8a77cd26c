#pragma once
// Helpers of the module tests over the shipped account set (RecordsDb).

#include <memory>

#include <QString>
#include <QStringList>

#include "records/helpers/RecordsDb.h"

// Opens the class's account set of the row's engine (the class's member
// fixture(engine) keeps one per engine and empties the tables its tests use).
#define MODULES_DB_OPEN(b)                      \
  QFETCH(int, engine);                          \
  if (engine == 1) TV_REQUIRE_PG();             \
  recordstest::RecordsDb& b = fixture(engine);  \
  QVERIFY2(b.db().IsOpen(), qPrintable(b.error()))

namespace modulestest {

// The account set of an engine in `slot`, opened at the first call.
recordstest::RecordsDb& OpenOnce(std::unique_ptr<recordstest::RecordsDb>& slot, int engine);

// A trigger that refuses writing (event "INSERT" or "UPDATE") the rows of
// `table` whose new `column` is `value`.
bool RefuseWriteWhere(recordstest::RecordsDb& b, const QString& event, const QString& table, const QString& column,
                      int value);

}  // namespace modulestest

namespace modulestest {

// Drops the refusing triggers of RefuseWriteWhere and RefuseDeleteWhere
// from the tables.
void DropRefusals(recordstest::RecordsDb& b, const QStringList& tables);

}  // namespace modulestest
