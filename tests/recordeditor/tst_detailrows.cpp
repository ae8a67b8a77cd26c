// The detail rows of a record on both engines: a save keeps the IDs of the
// rows the grid shows (a row the nested editor saved stays one row), adds
// new rows under drawn IDs, deletes the record's rows gone from the grid
// and leaves other records' rows alone; empty numbers are NULL.

#include <QtTest>

#include "core/db/Recordset.h"
#include "core/db/ScopedTransaction.h"
#include "grid/FlexGridModel.h"
#include "recordeditor/DetailRows.h"
#include "recordeditor/helpers/EditorDb.h"
#include "support/TestDatabases.h"
#include "support/TestRegistry.h"

namespace {

const recordeditor::DetailTable kApplyRows{QStringLiteral("Apply_MX"), QString(), QStringLiteral("PID")};

// Row numbers, then ID, Name, Amount and a stray relation column.
void LayOut(grid::FlexGridModel& g, const QList<QStringList>& rows) {
  g.setCols(5);
  g.setFixedCols(1);
  g.setFixedRows(1);
  const QStringList keys{"", "ID", "Name", "Amount", "pid"};
  for (int c = 1; c < keys.size(); ++c) g.setColKey(c, keys[c]);
  g.setRows(1 + int(rows.size()));
  for (int r = 0; r < rows.size(); ++r)
    for (int c = 0; c < rows[r].size(); ++c) g.setTextMatrix(r + 1, c + 1, rows[r][c]);
}

}  // namespace

class TestDetailRows : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void savedRowKeepsItsIdAndGoneRowsAreDeleted_data() { testsupport::AddEngineRows(); }
  void savedRowKeepsItsIdAndGoneRowsAreDeleted();
};

void TestDetailRows::savedRowKeepsItsIdAndGoneRowsAreDeleted() {
  EDITOR_OPEN(b);
  QVERIFY(b.exec("CREATE TABLE Apply_MX (ID INTEGER NOT NULL PRIMARY KEY, PID INTEGER DEFAULT 0, Name VARCHAR(50), "
                 "Amount DECIMAL(18,4))"));
  QVERIFY(b.insert("Apply_MX", {{"ID", 1}, {"PID", 1}, {"Name", "A"}, {"Amount", 1}}));
  QVERIFY(b.insert("Apply_MX", {{"ID", 2}, {"PID", 1}, {"Name", "B"}, {"Amount", 2}}));
  QVERIFY(b.insert("Apply_MX", {{"ID", 3}, {"PID", 2}, {"Name", "C"}, {"Amount", 3}}));

  grid::FlexGridModel g;
  // Row 1 gone, row 2 edited (the number emptied), a new row, and a row that
  // shows another record's ID: it is added as this record's own.
  LayOut(g, {{"2", "B2", "", "77"}, {"", "D", "4.5", ""}, {"3", "X", "9", ""}});
  {
    core::ScopedTransaction tx(b.db());
    QString error;
    QVERIFY2(recordeditor::SaveProp(b.db(), kApplyRows, 1, g, &error), qPrintable(error));
    QVERIFY(tx.Commit());
  }
  QCOMPARE(b.count("Select Count(*) From Apply_MX Where PID=1"), 3);
  QCOMPARE(b.count("Select Count(*) From Apply_MX Where ID=1"), 0);
  QCOMPARE(b.scalar("Select Name From Apply_MX Where ID=2").toString(), QStringLiteral("B2"));
  QVERIFY(b.scalar("Select Amount From Apply_MX Where ID=2").isNull());
  QCOMPARE(b.scalar("Select PID From Apply_MX Where ID=2").toInt(), 1);
  // The other record's row is as it was.
  QCOMPARE(b.scalar("Select Name From Apply_MX Where ID=3").toString(), QStringLiteral("C"));
  QCOMPARE(b.scalar("Select PID From Apply_MX Where ID=3").toInt(), 2);
  // New rows got fresh IDs, written back into the grid.
  const qint64 d = g.TextMatrix(2, 1).toLongLong();
  const qint64 x = g.TextMatrix(3, 1).toLongLong();
  QVERIFY(d > 3 && x > 3 && d != x);
  QCOMPARE(b.scalar("Select Name From Apply_MX Where ID=?", {d}).toString(), QStringLiteral("D"));
  QCOMPARE(b.scalar("Select Name From Apply_MX Where ID=?", {x}).toString(), QStringLiteral("X"));

  // Saving again changes nothing: every row is now known by its ID.
  QVERIFY(recordeditor::SaveProp(b.db(), kApplyRows, 1, g));
  QCOMPARE(b.count("Select Count(*) From Apply_MX"), 4);

  // The rows load back in ID order.
  grid::FlexGridModel loaded;
  LayOut(loaded, {});
  QVERIFY(recordeditor::LoadProp(b.db(), kApplyRows, 1, loaded));
  QCOMPARE(loaded.Rows() - loaded.FixedRows(), 3);
  QCOMPARE(loaded.TextMatrix(1, 2), QStringLiteral("B2"));
}

TV_TEST_GUILESS_MAIN(TestDetailRows)
#include "tst_detailrows.moc"
