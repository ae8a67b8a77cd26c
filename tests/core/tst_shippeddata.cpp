// The shipped databases build from their sources on both engines, with the
// same tables and columns, and the build-time files are in place.

#include <QtTest>

#include "core/ShippedData.h"
#include "core/db/DbTool.h"
#include "core/db/Recordset.h"
#include "support/PgCluster.h"
#include "support/ShippedDb.h"
#include "support/TestRegistry.h"

using core::DbTool;

// QtTest runs all slots on one object, so tmp_ is one directory shared by both engines' builds and
// the failing one; it goes when the object does.
class TestShippedData : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void embeddedSourcesArePresent();
  void bothEnginesHaveTheSameSchema_data();
  void bothEnginesHaveTheSameSchema();
  void buildTimeFilesOpen();
  void failedBuildLeavesNoFile();

 private:
  QTemporaryDir tmp_;
};

namespace {
// "table(col,col,...)" per table, lower-cased, sorted: what a comparison of
// two engines needs to see.
QStringList shape(DbTool& db, const QString& name) {
  QStringList out;
  // Table and view names come from the CREATE statements in the schema sources, not from the
  // database, so both engines are asked about the same list.
  for (const QString& f : core::ShippedData::SchemaFiles(name)) {
    QFile file(f);
    if (!file.open(QIODevice::ReadOnly)) continue;
    const QString text = QString::fromUtf8(file.readAll());
    static const QRegularExpression re(QStringLiteral("CREATE\\s+(TABLE|VIEW)\\s+(\\w+)"),
                                       QRegularExpression::CaseInsensitiveOption);
    for (auto it = re.globalMatch(text); it.hasNext();) {
      const auto m = it.next();
      const QString t = m.captured(2);
      QStringList cols;
      // Where 1=0 fetches no rows but still gives the field names. A failed query is recorded as
      // t(<missing>), so a table lacking on one engine shows as a difference instead of dropping
      // out.
      if (core::RecordsetPtr rs = db.OpenRecordset(QStringLiteral("Select * From ") + t + QStringLiteral(" Where 1=0")))
        for (const QString& c : rs->FieldNames()) cols << c.toLower();
      else
        cols << QStringLiteral("<missing>");
      out << t.toLower() + '(' + cols.join(',') + ')';
    }
  }
  // Only the tables are sorted; columns keep the order the engine reports, so a different column
  // order fails the comparison too.
  out.sort();
  return out;
}
}  // namespace

void TestShippedData::embeddedSourcesArePresent() {
  // An empty root names no source directory, so the lookups below have to succeed without one.
  core::ShippedData::SetSourceRoot({});
  for (const QString& n : core::ShippedData::Names()) QVERIFY2(!core::ShippedData::SchemaFiles(n).isEmpty(), qPrintable(n));
  QVERIFY(core::ShippedData::SysInfoIni().contains("[DBSet]"));
}

void TestShippedData::bothEnginesHaveTheSameSchema_data() {
  QTest::addColumn<QString>("name");
  for (const QString& n : core::ShippedData::Names()) QTest::newRow(qPrintable(n)) << n;
}

void TestShippedData::bothEnginesHaveTheSameSchema() {
  QFETCH(QString, name);
  TV_REQUIRE_PG();
  DbTool lite, pg;
  QString error;
  QVERIFY2(testsupport::OpenShippedDb(lite, 0, tmp_.path(), name, &error), qPrintable(error));
  QVERIFY2(testsupport::OpenShippedDb(pg, 1, tmp_.path(), name, &error), qPrintable(error));
  const QStringList a = shape(lite, name), b = shape(pg, name);
  // Two empty lists would compare equal, so that case is ruled out first.
  QVERIFY(!a.isEmpty());
  QCOMPARE(a, b);
  // Every row file arrived on both engines with the same count.
  for (const QString& f : core::ShippedData::RowFiles(name)) {
    const QString t = QFileInfo(f).completeBaseName();
    const QString sql = QStringLiteral("Select Count(*) From ") + t;
    QCOMPARE(lite.Scalar(sql).toLongLong(), pg.Scalar(sql).toLongLong());
  }
}

void TestShippedData::buildTimeFilesOpen() {
  // The build put the shipped files beside the program.
  for (const QString& n : core::ShippedData::Names()) {
    DbTool db;
    db.SetDbType(0);
    db.SetFileName(QStringLiteral(TV_BINARY_DIR "/bin/Data/") + core::ShippedData::FileName(n));
    QVERIFY2(db.Open(), qPrintable(db.FileName() + ": " + db.LastError()));
  }
  DbTool sys;
  sys.SetFileName(QStringLiteral(TV_BINARY_DIR "/bin/Data/tvcfg.sys"));
  QVERIFY(sys.Open());
  // A file that opens but lacks its rows fails here: exactly one row must carry this SoftID.
  QCOMPARE(sys.Scalar(QStringLiteral("Select Count(*) From SoftParm Where SoftID=27")).toInt(), 1);
}

void TestShippedData::failedBuildLeavesNoFile() {
  const QString path = tmp_.path() + QStringLiteral("/nothing.sys");
  QString error;
  // An unknown database name makes the build fail. It must then return false, give a reason and
  // leave nothing at the path that could later pass for a database.
  QVERIFY(!core::ShippedData::CreateSqliteFile(path, QStringLiteral("no-such-db"), &error));
  QVERIFY(!error.isEmpty());
  QVERIFY(!QFile::exists(path));
}

TV_TEST_GUILESS_MAIN(TestShippedData)
#include "tst_shippeddata.moc"
