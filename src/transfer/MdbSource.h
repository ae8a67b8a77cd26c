#pragma once
// Access files (.mdb, .accdb) as import sources through mdbtools, when the
// build has it: the user tables, and a table's rows read whole (numbers as
// doubles, dates as "yyyy-MM-dd HH:mm:ss" texts). Read only.

#include <memory>

#include <QString>

#include "transfer/ImportSource.h"

namespace transfer {

// The build reads Access files.
bool MdbReadable();
// The file as a table source; nullptr with the reason when it is none.
std::unique_ptr<TableSource> OpenMdbSource(const QString& path, QString* error);

}  // namespace transfer
