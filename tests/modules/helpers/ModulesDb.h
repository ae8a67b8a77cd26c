#pragma once
// Helpers of the module tests over the shipped account set (RecordsDb).

#include <QString>
#include <QStringList>

#include "records/helpers/RecordsDb.h"

namespace modulestest {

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
