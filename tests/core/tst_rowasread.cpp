// A save changes only what its window read: the row versions the database
// keeps (raised by every change of a row and of the rows that belong to it,
// whoever writes them), the update that states what it expects, and the
// check that holds the rows and compares them with what was read. On both
// engines, two connections standing for two desks.

#include <QtTest>

#include <latch>
#include <thread>

#include "core/Decimal.h"
#include "core/ShippedData.h"
#include "core/db/DbTool.h"
#include "core/db/RowAsRead.h"
#include "core/db/ScopedTransaction.h"
#include "core/helpers/TestDb.h"
#include "support/TestDatabases.h"
#include "support/TestRegistry.h"

namespace {

using core::Decimal;

// A bill and its lines, the bill's version following both.
const char* const kBills =
    "CREATE TABLE Bill (ID INTEGER NOT NULL PRIMARY KEY, BillCode VARCHAR(20), Total MONEY DEFAULT 0, "
    "Guest VARCHAR(20), Since DATETIME, RowVer INTEGER NOT NULL DEFAULT 0);\n"
    "CREATE TABLE Line (ID INTEGER NOT NULL PRIMARY KEY, BillCode VARCHAR(20), SumP MONEY DEFAULT 0, "
    "PrintFlag INTEGER DEFAULT 0);\n"
    "CREATE ROW VERSION ON Bill;\n"
    "CREATE ROW VERSION ON Bill (BillCode) FROM Line (BillCode) WHEN (SumP);\n";

int versionOf(core::DbTool& db, const QString& bill) {
  return db.Scalar(QStringLiteral("Select RowVer From Bill Where BillCode=?"), {bill}).toInt();
}

}  // namespace

class TestRowAsRead : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void versionMovesWithRowAndLines_data() { testsupport::AddEngineRows(); }
  void versionMovesWithRowAndLines();
  void staleUpdateChangesNothing_data() { testsupport::AddEngineRows(); }
  void staleUpdateChangesNothing();
  void checkRefusesRowAnotherDeskChanged_data();
  void checkRefusesRowAnotherDeskChanged();
  void checkHoldsRowsUntilCommit();
  void olderSetGainsRowVersions_data() { testsupport::AddEngineRows(); }
  void olderSetGainsRowVersions();

 private:
  bool open(core::DbTool& db, int engine, const QString& name) {
    if (!testdb::OpenFresh(db, engine, dir_, name + QString::number(++opened_))) return false;
    return db.ExecuteScript(QString::fromLatin1(kBills)) &&
           db.Execute(QStringLiteral("Insert Into Bill (ID, BillCode, Total, Guest, Since) Values (1, 'A', 10, 'Li', ?)"),
                      {QDateTime(QDate(2026, 5, 1), QTime(14, 0))}) &&
           db.Execute(QStringLiteral("Insert Into Bill (ID, BillCode, Total, Guest) Values (2, 'B', 0, 'Wang')"));
  }
  QTemporaryDir dir_;
  int opened_ = 0;
};

// Whatever writes the bill or its lines moves the bill's version; what does
// not change it (a no-op update that only holds the row, a printed mark)
// leaves it, and a stale version written back cannot take it back.
void TestRowAsRead::versionMovesWithRowAndLines() {
  QFETCH(int, engine);
  if (engine == 1) TV_REQUIRE_PG();
  core::DbTool db;
  QVERIFY2(open(db, engine, QStringLiteral("ver")), qPrintable(db.LastError()));
  QVERIFY(core::HasRowVersion(db, QStringLiteral("Bill")));
  QVERIFY(!core::HasRowVersion(db, QStringLiteral("Line")));
  QCOMPARE(versionOf(db, QStringLiteral("A")), 0);
  struct Step {
    const char* sql;
    int a, b;  // the versions after it
  };
  const Step steps[] = {
      {"Update Bill Set Guest='Zhao' Where BillCode='A'", 1, 0},
      {"Update Bill Set Guest=Guest Where BillCode='A'", 1, 0},
      {"Update Bill Set Total=Total Where BillCode In ('A','B')", 1, 0},
      {"Update Bill Set RowVer=0 Where BillCode='A'", 1, 0},
      {"Update Bill Set RowVer=0, Total=12 Where BillCode='A'", 2, 0},
      {"Insert Into Line (ID, BillCode, SumP) Values (1, 'A', 5)", 3, 0},
      {"Insert Into Line (ID, BillCode, SumP) Values (2, 'A', 6)", 4, 0},
      {"Update Line Set PrintFlag=1 Where BillCode='A'", 4, 0},
      {"Update Line Set SumP=7 Where ID=1", 5, 0},
      {"Update Line Set SumP=SumP Where BillCode='A'", 5, 0},
      {"Update Line Set BillCode='B' Where ID=2", 6, 1},
      {"Delete From Line Where ID=2", 6, 2},
  };
  for (const Step& s : steps) {
    QVERIFY2(db.Execute(QString::fromLatin1(s.sql)), qPrintable(db.LastError()));
    QVERIFY2(versionOf(db, QStringLiteral("A")) == s.a && versionOf(db, QStringLiteral("B")) == s.b, s.sql);
  }
  // Exact steps on a fresh bill: each change one step, a no-op none.
  int was = versionOf(db, QStringLiteral("B"));
  QVERIFY(db.Execute(QStringLiteral("Update Bill Set Guest=Guest, Total=Total Where BillCode='B'")));
  QCOMPARE(versionOf(db, QStringLiteral("B")), was);
  QVERIFY(db.Execute(QStringLiteral("Update Bill Set Guest='Sun' Where BillCode='B'")));
  QCOMPARE(versionOf(db, QStringLiteral("B")), was + 1);
  QVERIFY(db.Execute(QStringLiteral("Update Line Set PrintFlag=0")));
  QCOMPARE(versionOf(db, QStringLiteral("B")), was + 1);
  // A transaction rolled back takes its raises with it.
  {
    core::ScopedTransaction tx(db);
    QVERIFY(db.Execute(QStringLiteral("Insert Into Line (ID, BillCode, SumP) Values (3, 'B', 1)")));
  }
  QCOMPARE(versionOf(db, QStringLiteral("B")), was + 1);
}

// Two desks read the bill at one version; the first one's save moves it, the
// second one's update, stating the version it read, changes no row.
void TestRowAsRead::staleUpdateChangesNothing() {
  QFETCH(int, engine);
  if (engine == 1) TV_REQUIRE_PG();
  core::DbTool a, b;
  QVERIFY2(open(a, engine, QStringLiteral("stale")), qPrintable(a.LastError()));
  testdb::SameTarget(b, a);
  QVERIFY(b.Open());
  const QVariant read = a.Scalar(QStringLiteral("Select RowVer From Bill Where BillCode='A'"));
  const core::RowRead asRead = core::RowRead::Of(QStringLiteral("Bill"), QStringLiteral("BillCode"), QStringLiteral("A"))
                                   .SawVersion(read)
                                   .Saw(QStringLiteral("Guest"), QStringLiteral("Li"));
  const auto save = [&](core::DbTool& db, const QString& guest) {
    QVariantList values{guest, QStringLiteral("A")};
    const QString sql = QStringLiteral("Update Bill Set Guest=? Where BillCode=?") + core::AsReadClause(asRead, values);
    return db.Execute(sql, values) ? db.RowsAffected() : -1;
  };
  QCOMPARE(save(a, QStringLiteral("Zhao")), 1);
  QCOMPARE(save(b, QStringLiteral("Qian")), 0);
  QCOMPARE(a.Scalar(QStringLiteral("Select Guest From Bill Where BillCode='A'")).toString(), QStringLiteral("Zhao"));
  // An empty text read compares with a stored empty or null one.
  core::RowRead empty = core::RowRead::Of(QStringLiteral("Bill"), QStringLiteral("ID"), 2).Saw(QStringLiteral("Since"), QVariant());
  QVariantList values{2};
  QVERIFY(a.Execute(QStringLiteral("Update Bill Set Total=3 Where ID=?") + core::AsReadClause(empty, values), values));
  QCOMPARE(a.RowsAffected(), 1);
}

void TestRowAsRead::checkRefusesRowAnotherDeskChanged_data() {
  QTest::addColumn<int>("engine");
  QTest::addColumn<QString>("change");
  QTest::addColumn<int>("state");
  QTest::addColumn<QString>("column");
  for (int engine : {0, 1}) {
    const QString e = testdb::EngineName(engine);
    QTest::newRow(qPrintable(e + " untouched")) << engine << QString() << int(core::RowState::AsRead) << QString();
    QTest::newRow(qPrintable(e + " money")) << engine << QStringLiteral("Update Bill Set Total=10.01 Where ID=1")
                                            << int(core::RowState::Changed) << QStringLiteral("Total");
    QTest::newRow(qPrintable(e + " date")) << engine << QStringLiteral("Update Bill Set Since=Null Where ID=1")
                                           << int(core::RowState::Changed) << QStringLiteral("Since");
    QTest::newRow(qPrintable(e + " a line")) << engine << QStringLiteral("Insert Into Line (ID, BillCode, SumP) Values (9, 'A', 1)")
                                             << int(core::RowState::Changed) << QStringLiteral("RowVer");
    QTest::newRow(qPrintable(e + " re-coded")) << engine << QStringLiteral("Update Bill Set BillCode='A2' Where ID=1")
                                               << int(core::RowState::Gone) << QString();
    QTest::newRow(qPrintable(e + " deleted")) << engine << QStringLiteral("Delete From Bill Where ID=1")
                                              << int(core::RowState::Gone) << QString();
  }
}

// The window read the bill (money, a date, its version); another desk
// changes it or not; the check tells which, with the message to show.
void TestRowAsRead::checkRefusesRowAnotherDeskChanged() {
  QFETCH(int, engine);
  QFETCH(QString, change);
  QFETCH(int, state);
  QFETCH(QString, column);
  if (engine == 1) TV_REQUIRE_PG();
  core::DbTool a, b;
  QVERIFY2(open(a, engine, QStringLiteral("check")), qPrintable(a.LastError()));
  testdb::SameTarget(b, a);
  QVERIFY(b.Open());
  core::RecordsetPtr rs = a.OpenRecordset(QStringLiteral("Select * From Bill Where ID=1"));
  QVERIFY(rs && !rs->Eof());
  core::RowRead read = core::RowRead::Of(QStringLiteral("Bill"), QStringLiteral("BillCode"), QStringLiteral("A"),
                                         QStringLiteral("账单[A]"));
  read.SawRow(*rs, {QStringLiteral("Total"), QStringLiteral("Since"), core::kRowVersion});
  QCOMPARE(read.seen.size(), 3);
  // The other bill is read too: one statement for both.
  core::RowRead other = core::RowRead::Of(QStringLiteral("Bill"), QStringLiteral("BillCode"), QStringLiteral("B"));
  other.Saw(QStringLiteral("Total"), QVariant::fromValue(Decimal(0))).Saw(QStringLiteral("Since"), QVariant()).SawVersion(0);
  if (!change.isEmpty()) QVERIFY2(b.Execute(change), qPrintable(b.LastError()));
  core::ScopedTransaction tx(a);
  const core::AsRead now = core::CheckAsRead(a, {other, read});
  QCOMPARE(int(now.state), state);
  if (state == int(core::RowState::AsRead)) {
    QVERIFY(now.message.isEmpty());
    return;
  }
  QCOMPARE(now.index, 1);
  QCOMPARE(now.column, column);
  QVERIFY2(now.message.startsWith(QStringLiteral("账单[A]已被")) && now.message.contains(QStringLiteral("本次没有保存")),
           qPrintable(now.message));
}

// On a server the check holds the rows: a desk that changes them after the
// check waits for the save's commit, so what it writes comes after, never
// beneath, the save that checked.
void TestRowAsRead::checkHoldsRowsUntilCommit() {
  TV_REQUIRE_PG();
  core::DbTool a, b;
  QVERIFY2(open(a, 1, QStringLiteral("hold")), qPrintable(a.LastError()));
  testdb::SameTarget(b, a);
  QVERIFY(b.Open());
  const core::RowRead read =
      core::RowRead::Of(QStringLiteral("Bill"), QStringLiteral("ID"), 1).Saw(QStringLiteral("Guest"), QStringLiteral("Li"));
  core::ScopedTransaction tx(a);
  QVERIFY(tx.ok());
  QVERIFY(core::CheckAsRead(a, {read}).ok());
  std::latch started(1);
  bool wrote = false;
  std::thread other([&] {
    started.count_down();
    wrote = b.Execute(QStringLiteral("Update Bill Set Guest='Qian' Where ID=1"));
  });
  started.wait();
  // The save writes what it checked and commits; the other desk's change
  // lands on top of it.
  QThread::msleep(100);
  QVERIFY(a.Execute(QStringLiteral("Update Bill Set Guest='Zhao' Where ID=1")));
  QVERIFY(tx.Commit());
  other.join();
  QVERIFY2(wrote, qPrintable(b.LastError()));
  QCOMPARE(a.Scalar(QStringLiteral("Select Guest From Bill Where ID=1")).toString(), QStringLiteral("Qian"));
  QCOMPARE(versionOf(a, QStringLiteral("A")), 2);
}

// An account set made before versions were kept gets them when it opens:
// the guest bills' column (0 for the bills there) and what raises it.
void TestRowAsRead::olderSetGainsRowVersions() {
  QFETCH(int, engine);
  if (engine == 1) TV_REQUIRE_PG();
  core::ShippedData::SetSourceRoot(QStringLiteral(TV_SOURCE_DIR "/data"));
  core::DbTool db;
  QVERIFY(testdb::OpenFresh(db, engine, dir_, QStringLiteral("older")));
  QVERIFY(db.ExecuteScript(QStringLiteral(
      "CREATE TABLE Hotel_BKKD (ID INTEGER NOT NULL PRIMARY KEY, BillCode VARCHAR(50), YJMoney MONEY DEFAULT 0);\n"
      "CREATE TABLE Hotel_XFMX (ID INTEGER NOT NULL PRIMARY KEY, BillCode VARCHAR(50), CLCode VARCHAR(50), "
      "MtlType INTEGER, IsRoom INTEGER, CodeEx VARCHAR(50), Amount MONEY, Agio MONEY, OriginPrice MONEY, CJPrice MONEY, "
      "Price MONEY, SumP MONEY, TDFlag INTEGER, StopJS INTEGER, HourJF INTEGER, RateType INTEGER, XFDate DATETIME, "
      "PrintFlag INTEGER);\n")));
  QVERIFY(db.Execute(QStringLiteral("Insert Into Hotel_BKKD (ID, BillCode) Values (1, 'K1')")));
  QString why;
  QVERIFY2(core::ShippedData::EnsureRowVersions(db, &why), qPrintable(why));
  QCOMPARE(db.Scalar(QStringLiteral("Select RowVer From Hotel_BKKD Where ID=1")).toInt(), 0);
  QVERIFY(db.Execute(QStringLiteral("Insert Into Hotel_XFMX (ID, BillCode, SumP) Values (1, 'K1', 3)")));
  QVERIFY(db.Execute(QStringLiteral("Update Hotel_BKKD Set YJMoney=50 Where ID=1")));
  QCOMPARE(db.Scalar(QStringLiteral("Select RowVer From Hotel_BKKD Where ID=1")).toInt(), 2);
  // Opened again: nothing more to do, the versions stand.
  QVERIFY2(core::ShippedData::EnsureRowVersions(db, &why), qPrintable(why));
  QCOMPARE(db.Scalar(QStringLiteral("Select RowVer From Hotel_BKKD Where ID=1")).toInt(), 2);
}

TV_TEST_GUILESS_MAIN(TestRowAsRead)
#include "tst_rowasread.moc"
