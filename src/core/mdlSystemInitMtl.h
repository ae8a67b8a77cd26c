#pragma once
// Preparing a newly created account set: the company information rows, the
// administrator's empty password as a salted hash, and the goods groups and
// goods of the default goods file.

#include <QList>
#include <QPair>
#include <QString>

namespace core::mdlSystem {

// Single-user edition: `location` is the account-set file, user and database
// name are empty. Network edition (gDBType not 0): the server, its login and
// the new database's name; the server password is gDBPwd. A set that does not
// open is left as the template made it; nothing is shown.
void DBInitMtl(const QString& location, const QString& userName, const QString& dbName);

// Replaces the goods groups and goods of the account set with those of the
// default goods file (gDftDBMtlFile in the data folder), all or nothing.
void DBImportMtl(const QString& location, const QString& userName, const QString& dbName);

// The company rows a new account set receives (Code, Cont), in the order written.
QList<QPair<QString, QString>> NewAccountSetCompanyInfo();

}  // namespace core::mdlSystem
