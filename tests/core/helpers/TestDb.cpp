/*
 * Prepares databases for the core tests and turns query results into text that a single comparison
 * can check. A test opens a database, may load a script and CSV rows into it, and reads it back
 * with Rows. The helpers hold no state of their own and work on the DbTool the caller passes in.
 */
#include "core/helpers/TestDb.h"

#include <QFile>

#include "core/db/Recordset.h"
#include "support/TestDatabases.h"

namespace testdb {

bool OpenFresh(core::DbTool& db, int engine, const QTemporaryDir& dir, const QString& name) {
  return testsupport::OpenFreshDatabase(db, engine, dir.path() + '/' + name + QStringLiteral(".sys"));
}

void SameTarget(core::DbTool& db, const core::DbTool& other) {
  db.SetDbType(other.DbType());
  db.SetFileName(other.FileName());
  db.SetDBName(other.DBName());
  db.SetUserName(other.UserName());
  db.SetPassword(other.Password());
}

// The script runs first so that it can create the tables the CSV rows go into; a failure stops the
// loading without undoing earlier steps here.
bool LoadFixture(core::DbTool& db, const QString& script, const QStringList& csvTables) {
  QFile f(QStringLiteral(TV_TEST_DATA_DIR "/") + script + QStringLiteral(".sql"));
  if (!f.open(QIODevice::ReadOnly)) return false;
  if (!db.ExecuteScript(QString::fromUtf8(f.readAll()))) return false;
  for (const QString& t : csvTables)
    if (!db.LoadCsvRows(t, QStringLiteral(TV_TEST_DATA_DIR "/") + t + QStringLiteral(".csv"))) return false;
  return true;
}

QString Rows(core::DbTool& db, const QString& sql, const QVariantList& params) {
  core::RecordsetPtr rs = db.OpenRecordset(sql, params);
  if (!rs) return QStringLiteral("<null recordset: %1>").arg(db.LastError());
  QStringList rows;
  for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext()) {
    QStringList f;
    for (int i = 0; i < rs->FieldCount(); ++i) f << core::dbvalue::ToText(rs->Field(i));
    rows << f.join('|');
  }
  return rows.join(';');
}

QString EngineName(int engine) { return engine == 0 ? QStringLiteral("sqlite") : QStringLiteral("pg"); }

}  // namespace testdb
