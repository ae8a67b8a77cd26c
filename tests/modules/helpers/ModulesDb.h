#pragma once
// Helpers of the module tests over the shipped account set (RecordsDb).

#include <QString>
#include <QStringList>

#include "records/helpers/RecordsDb.h"

namespace modulestest {

// A trigger that refuses inserting rows of `table` whose `column` is `value`.
bool RefuseInsertWhere(recordstest::RecordsDb& b, const QString& table, const QString& column, int value);

}  // namespace modulestest

namespace modulestest {

// Drops the refusing triggers of RefuseInsertWhere and RefuseDeleteWhere
// from the tables.
void DropRefusals(recordstest::RecordsDb& b, const QStringList& tables);

}  // namespace modulestest
