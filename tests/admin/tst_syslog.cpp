// The log viewer's query on both engines: the start moment excluded, the
// end included, the newest rows first and no more than asked for; deletes
// by ID.

#include <QtTest>

#include "admin/SysLog.h"
#include "rooms/helpers/RoomsTestDb.h"
#include "support/TestDatabases.h"
#include "support/TestRegistry.h"

using roomstest::At;

// Works on five log rows placed on and around the two limits of the range, so that a wrong
// comparison at either end adds or loses a named row.
class TestSysLog : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void rangeAndCount_data() { testsupport::AddEngineRows(); }
  void rangeAndCount();
};

void TestSysLog::rangeAndCount() {
  ROOMS_OPEN(d);
  QVERIFY(d.exec("Delete From Sys_Log"));
  const QDateTime start = At(1, 0);
  // The last second of the day, 23:59:59. The row "after" lies one second later and must stay out.
  const QDateTime end = At(10, 23, 59).addSecs(59);
  const std::pair<const char*, QDateTime> rows[] = {
      {"at start", start}, {"inside", At(5, 12)}, {"newest", At(9, 8)}, {"at end", end}, {"after", end.addSecs(1)}};
  for (const auto& [code, when] : rows)
    QVERIFY2(d.exec("Insert Into Sys_Log (BillCode, Operation, OccurTime) Values (?, 'x', ?)", {code, when}),
             qPrintable(d.error()));
  auto codes = [&](int count) {
    QStringList got;
    core::RecordsetPtr rs = admin::OpenSysLog(d.db(), start, end, count);
    // A query that fails gives a marker instead of an empty list, so it can't pass for a range
    // without rows.
    if (!rs) return QStringList{QStringLiteral("failed")};
    for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext()) got << rs->Text(QStringLiteral("BillCode"));
    return got;
  };
  QCOMPARE(codes(500), (QStringList{"at end", "newest", "inside"}));
  // The count must cut after sorting: of the three rows in range, the two latest remain.
  QCOMPARE(codes(2), (QStringList{"at end", "newest"}));

  const int inside = d.scalar("Select ID From Sys_Log Where BillCode='inside'").toInt();
  const int newest = d.scalar("Select ID From Sys_Log Where BillCode='newest'").toInt();
  QVERIFY(admin::DeleteLogRows(d.db(), {inside, newest}));
  QCOMPARE(codes(500), QStringList{"at end"});
  // Five rows less the two deleted. The rows outside the range and "at end" are still there.
  QCOMPARE(d.count("Select Count(*) From Sys_Log"), 3);
}

TV_TEST_GUILESS_MAIN(TestSysLog)
#include "tst_syslog.moc"
