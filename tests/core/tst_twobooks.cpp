// Two books open in one process (an account set and the system database, as
// the program and the window tests hold them): work on the first — numbers
// drawn inside transactions, the first of them making the counter table,
// rows written in a batch, more distinct statements than a connection keeps
// prepared, a table made and dropped — leaves the second reading all its
// rows, whether read during that work or after, and again after both books
// are closed and opened anew in the same process.

#include <QtTest>

#include "core/db/DbTool.h"
#include "core/db/IdCounter.h"
#include "core/db/Recordset.h"
#include "core/db/ScopedTransaction.h"
#include "support/ShippedDb.h"
#include "support/TestDatabases.h"
#include "support/TestRegistry.h"

namespace {

const QString kTwoBooksCount = QStringLiteral("Select count(*) From DBTblList");

// Each count a fresh recordset reads, and what Scalar reads: both must see
// one row with the whole count.
QString twoBooksRead(core::DbTool& sys) {
  core::RecordsetPtr rs = sys.OpenRecordset(kTwoBooksCount);
  if (!rs) return QStringLiteral("<no recordset: %1>").arg(sys.LastError());
  if (rs->Eof()) return QStringLiteral("<no row>");
  const QString viaRecordset = rs->Field(0).toString();
  const QVariant viaScalar = sys.Scalar(kTwoBooksCount);
  if (!viaScalar.isValid()) return QStringLiteral("<no scalar: %1>").arg(sys.LastError());
  return viaRecordset + '/' + viaScalar.toString();
}

}  // namespace

class TestTwoBooks : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void secondBookReadsAfterWorkOnTheFirst_data();
  void secondBookReadsAfterWorkOnTheFirst();

 private:
  QTemporaryDir dir_;
};

void TestTwoBooks::secondBookReadsAfterWorkOnTheFirst_data() { testsupport::AddEngineRows(); }

void TestTwoBooks::secondBookReadsAfterWorkOnTheFirst() {
  QFETCH(int, engine);
  if (engine == 1) TV_REQUIRE_PG();
  const QString expected = QStringLiteral("12/12");
  for (int opening = 0; opening < 2; ++opening) {
    const QString folder = dir_.filePath(QStringLiteral("%1-%2").arg(testsupport::EngineName(engine)).arg(opening));
    QVERIFY(QDir().mkpath(folder));
    core::DbTool book;
    core::DbTool sys;
    QVERIFY2(testsupport::OpenFreshDb(book, engine, folder, QStringLiteral("book")), qPrintable(book.LastError()));
    QVERIFY2(testsupport::OpenFreshDb(sys, engine, folder, QStringLiteral("sys")), qPrintable(sys.LastError()));
    QVERIFY(sys.Execute(QStringLiteral("Create Table DBTblList (ID Integer Primary Key, tblName Varchar(50))")));
    for (int id = 1; id <= 12; ++id)
      QVERIFY(sys.Execute(QStringLiteral("Insert Into DBTblList (ID, tblName) Values (?, ?)"),
                          {id, QStringLiteral("T%1").arg(id)}));
    QCOMPARE(twoBooksRead(sys), expected);

    QVERIFY(book.Execute(QStringLiteral("Create Table TwoBooksDoc (ID Integer Primary Key, Note Varchar(20))")));
    for (int round = 0; round < 3; ++round) {
      core::ScopedTransaction tx(book);
      QVERIFY(tx.ok());
      const auto first = core::DrawIds(book, QStringLiteral("TwoBooksDoc"), QStringLiteral("ID"), 5);
      QVERIFY2(first, qPrintable(book.LastError()));
      core::RecordsetPtr rs = book.OpenRecordset(QStringLiteral("Select * From TwoBooksDoc Where 1=2"));
      QVERIFY(rs);
      rs->SetBatch(true);
      for (int i = 0; i < 5; ++i) {
        QVERIFY(rs->AddNew());
        rs->SetField(QStringLiteral("ID"), *first + i);
        rs->SetField(QStringLiteral("Note"), QStringLiteral("r%1").arg(round));
        QVERIFY2(rs->Update(), qPrintable(rs->LastError()));
      }
      QVERIFY2(rs->UpdateBatch(), qPrintable(rs->LastError()));
      // Read on the other book while this one's transaction is open.
      QCOMPARE(twoBooksRead(sys), expected);
      QVERIFY(tx.Commit());
    }
    // More distinct statements than either connection keeps prepared.
    for (int i = 0; i < 260; ++i) {
      QVERIFY(book.Scalar(QStringLiteral("Select count(*) From TwoBooksDoc Where ID > %1").arg(i)).isValid());
      if (i % 65 == 0) QCOMPARE(twoBooksRead(sys), expected);
    }
    QVERIFY(book.Execute(QStringLiteral("Create Table TwoBooksTmp (ID Integer Primary Key)")));
    QVERIFY(book.Execute(QStringLiteral("Drop Table TwoBooksTmp")));
    QCOMPARE(book.Scalar(QStringLiteral("Select count(*) From TwoBooksDoc")).toInt(), 15);
    QCOMPARE(twoBooksRead(sys), expected);
    // The second book's own draws and writes leave the first reading too.
    {
      core::ScopedTransaction tx(sys);
      QVERIFY(core::DrawIds(sys, QStringLiteral("DBTblList"), QStringLiteral("ID")));
      tx.Rollback();
    }
    QCOMPARE(twoBooksRead(sys), expected);
    QCOMPARE(book.Scalar(QStringLiteral("Select count(*) From TwoBooksDoc")).toInt(), 15);
  }
}

TV_TEST_GUILESS_MAIN(TestTwoBooks)
#include "tst_twobooks.moc"
