#pragma once
// The databases the program ships (system, account-set template, language,
// management, default goods file) are built from the text sources in data/,
// embedded in the program. One builder serves both engines: the build makes
// the SQLite files from it, and the network edition makes its template and
// management databases on the server from it.

#include <QString>
#include <QStringList>

namespace core {
class DbTool;

namespace ShippedData {

// Source folder names of the shipped databases.
inline const QString kSystem = QStringLiteral("sys");
inline const QString kTemplate = QStringLiteral("tmptv");
inline const QString kLanguage = QStringLiteral("lan");
inline const QString kManagement = QStringLiteral("mng");
inline const QString kGoods = QStringLiteral("mtl");
// Template of the goods exchange file; price files are copies of it.
inline const QString kExchange = QStringLiteral("xmtl");
// Rows of the demo bath house (tiles, technicians, rate lists, goods), loaded
// into a new account set when the demo is asked for; no database of its own.
inline const QString kDemo = QStringLiteral("demo");

// All six, in the order a fresh installation makes them.
QStringList Names();

// The file a shipped database has in the Data folder ("tvcfg.sys" for "sys").
QString FileName(const QString& name);

// Where the sources are read from: the copy embedded in the program unless
// SetSourceRoot() pointed elsewhere (the build tool and tests use the tree).
QString SourceRoot();
void SetSourceRoot(const QString& folder);

// The schema scripts of a database in build order, and its row files.
QStringList SchemaFiles(const QString& name);
QStringList RowFiles(const QString& name);

// Fills an open, empty database with the schema and rows of one shipped
// database, all or nothing. False with the reason in `error`.
bool Build(DbTool& db, const QString& name, QString* error = nullptr);

// Makes a new SQLite file of a shipped database (the file must not exist).
bool CreateSqliteFile(const QString& path, const QString& name, QString* error = nullptr);

// An account set made before row versions were kept gets them (the
// template's row-version script: the columns and what raises them), all or
// nothing; one that has them is left alone. False with the reason.
bool EnsureRowVersions(DbTool& db, QString* error = nullptr);

// Adds the demo rows to an open account set, all or nothing.
bool LoadDemoRows(DbTool& db, QString* error = nullptr);

// The shipped SysInfo.ini text.
QByteArray SysInfoIni();

}  // namespace ShippedData
}  // namespace core
