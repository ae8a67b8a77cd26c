#pragma once
// The functions of the translated dialect that SQLite lacks, registered on one
// connection. They give the same answers as the PostgreSQL functions of
// Dialect::PostgresFunctionsSql(); the clock functions read platform::Now().

struct sqlite3;

namespace core {

bool RegisterSqliteFunctions(sqlite3* db);

}  // namespace core
