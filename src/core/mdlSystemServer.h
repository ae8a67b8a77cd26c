#pragma once
// Databases the network edition makes on its server: the account-set
// template and the management database, built from the shipped sources
// when missing, and new account sets copied from the template. Also the
// single-user edition's counterpart: a new account-set file copied from the
// template file.

#include <QString>

namespace core {
class DbTool;
}

namespace core::mdlSystem {

// The server's template database ("tmptv").
QString ServerTemplateName();

// Makes `database` on the server that `server` names (its FileName, user
// and password) from one shipped database ("tmptv", "mng") when it does not
// exist; a half-built database is dropped again. True when it exists.
bool EnsureServerDatabase(const DbTool& server, const QString& database, const QString& shippedName,
                          QString* error = nullptr);

// A new account-set database `code` copied from the template (made first
// when missing). The caller initialises it (DBInitMtl).
bool CreateServerAccountSet(const DbTool& server, const QString& code, QString* error = nullptr);

// A new database file `to` as a consistent copy of the database file `from`
// (which may be open elsewhere). `to` must not exist.
bool CopyDatabaseFile(const QString& from, const QString& to, QString* error = nullptr);

}  // namespace core::mdlSystem
