// Front-desk operations: the bill type of a command and a room record by one
// column value. The next step after an open-bill or add-consumption bill is
// a desk operation of its own (tests/frontdesk/tst_boardops.cpp).

#include <QtTest>

#include "rooms/helpers/OpsBooks.h"
#include "rooms/mdlHotelOps.h"
#include "support/TestDatabases.h"
#include "support/TestRegistry.h"

using namespace rooms;

// Two table-driven tests cover the step from a desk command to its bill type and the lookup of a
// room record by one column. The first feeds the edition through the global core::gSoftID, so it
// has to leave that global as the rest of the program expects it. The second repeats one set of
// lookups on both database engines.
class TestOps : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void orderTypeOfCommand_data();
  void orderTypeOfCommand();
  void recordByColumnValue_data();
  void recordByColumnValue();
};

// The room flag can override the edition: command 1162 in edition 27 gives 2602 with flag 0, but
// 2102 with flag 21. An expected 0 means that the command has no bill type there.
void TestOps::orderTypeOfCommand_data() {
  QTest::addColumn<int>("softID");
  QTest::addColumn<int>("roomFlag");
  QTest::addColumn<int>("cmd");
  QTest::addColumn<int>("orderType");
  QTest::newRow("hand card open bill") << 27 << 0 << 1162 << 2602;
  QTest::newRow("guest room page (flag 21)") << 27 << 21 << 1162 << 2102;
  QTest::newRow("guest room record (IsHotel 1)") << 27 << 1 << 1166 << 2105;
  QTest::newRow("catering checkout") << 22 << 0 << 1166 << 2205;
  QTest::newRow("leisure expense") << 24 << 0 << 1194 << 2413;
  QTest::newRow("leisure change room") << 24 << 0 << 1171 << 2410;
  QTest::newRow("other edition reserve") << 29 << 0 << 1163 << 2601;
  QTest::newRow("take-away of a guest room") << 27 << 21 << 1180 << 2209;
  QTest::newRow("take-away of a table") << 22 << 0 << 1180 << 2209;
  QTest::newRow("take-away of a leisure room") << 24 << 0 << 1180 << 2209;
  QTest::newRow("take-away of a hand card") << 27 << 0 << 1180 << 2609;
  QTest::newRow("room state change has none") << 27 << 0 << 1170 << 0;
  QTest::newRow("no bill in a room family") << 21 << 0 << 1172 << 0;
  QTest::newRow("no bill on a table") << 22 << 0 << 1174 << 0;
}

void TestOps::orderTypeOfCommand() {
  QFETCH(int, softID);
  QFETCH(int, roomFlag);
  QFETCH(int, cmd);
  // The edition is no argument of GetOrderTypeByCmd, so it must be in the global before the call.
  core::gSoftID = softID;
  QTEST(mdlHotel::GetOrderTypeByCmd(cmd, roomFlag), "orderType");
  core::gSoftID = 27;
}

void TestOps::recordByColumnValue_data() {
  QTest::addColumn<int>("engine");
  QTest::addColumn<QString>("value");
  QTest::addColumn<QString>("source");
  QTest::addColumn<QString>("column");
  QTest::addColumn<QString>("code");  // empty: no record
  QTest::addColumn<int>("state");
  struct Row {
    const char* name;
    const char* value;
    const char* source;
    const char* column;
    const char* code;
    int state;
  };
  // The source may be a table, a view or a whole Select. A failed lookup is marked by an empty
  // code; its state is then not compared.
  const Row rows[] = {
      {"tile by code", "K02", "YL_SP", "Code", "K02", 0},
      {"board view by code", "K01", "v_YL_SP", "Code", "K01", 1},
      {"bill by bill code", "K01", "Hotel_BKKD", "BillCode", "K01", 1},
      {"query in capitals", "一楼", "SELECT * FROM YL_SP WHERE State=0", "Address", "K02", 0},
      {"first of several rows", "一楼", "Select * From YL_SP Where ID>0", "Address", "K01", 1},
      {"no match", "K99", "YL_SP", "Code", "", 0},
      {"quote in the value stays a value", "K01' Or '1'='1", "YL_SP", "Code", "", 0},
      {"missing table", "K01", "NoSuchTable", "Code", "", 0},
      {"column that is no name", "K01", "YL_SP", "Code=Code Or 1", "", 0},
  };
  // Nine lookups on two engines give 18 rows; the engine name in front keeps their tags apart.
  for (int engine : {0, 1})
    for (const Row& r : rows)
      QTest::newRow(qPrintable(testsupport::EngineName(engine) + ": " + r.name))
          << engine << QString::fromUtf8(r.value) << QString::fromUtf8(r.source) << QString(r.column)
          << QString(r.code) << r.state;
}

void TestOps::recordByColumnValue() {
  OPS_OPEN(b);
  QFETCH(QString, value);
  QFETCH(QString, source);
  QFETCH(QString, column);
  QFETCH(QString, code);
  QFETCH(int, state);
  const HotelPtr h = mdlHotel::GetHotelByCode(value, source, column);
  // A missing table or a bad column name ends in the same null pointer as a search without a
  // match, so callers need one check before they use the record.
  QCOMPARE(bool(h), !code.isEmpty());
  if (!h) return;
  QCOMPARE(h->Code, code);
  QCOMPARE(h->State, state);
}

TV_TEST_GUILESS_MAIN(TestOps)
#include "tst_ops.moc"
