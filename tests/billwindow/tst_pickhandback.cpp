// A record chosen in a list picker handed back into the bill header: the
// served field shows it, partners are found by the picked code (two of one
// name), a name nobody has leaves the code empty, the source bill's box
// shows its code, a contract fills its fields, and the members stand for
// the customers of edition 22.

#include <QtTest>

#include "billwindow/PickHandback.h"
#include "bills/HeaderControls.h"
#include "bills/clsOrder.h"
#include "bills/helpers/BillsTestDb.h"
#include "support/TestDatabases.h"
#include "support/TestRegistry.h"

namespace {

// A single table-driven slot hands one picked record to SetPickedRecord and then checks the order
// object and the header boxes separately, because the two need not agree. Expected values are
// written as "field=value" pairs and split again in the slot. OrderField turns the field name of a
// pair into the matching order member; a name it does not know yields "<unknown>", so a mistyped
// row fails and does not pass unnoticed.
QString OrderField(const bills::clsOrder& o, const QString& field) {
  if (field == QLatin1String("Vender")) return o.Vender;
  if (field == QLatin1String("Customer")) return o.Customer;
  if (field == QLatin1String("CustomerCode")) return o.CustomerCode;
  if (field == QLatin1String("OldCode")) return o.OldCode;
  if (field == QLatin1String("HTCode")) return o.HTCode;
  if (field == QLatin1String("ProjName")) return o.ProjName;
  return QStringLiteral("<unknown>");
}

}  // namespace

class TestPickHandback : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void pickedRecordFillsTheHeader_data();
  void pickedRecordFillsTheHeader();
};

void TestPickHandback::pickedRecordFillsTheHeader_data() {
  QTest::addColumn<int>("engine");
  QTest::addColumn<int>("softID");
  QTest::addColumn<QString>("pickKey");
  QTest::addColumn<QString>("code");
  QTest::addColumn<QString>("text");
  QTest::addColumn<qint64>("id");
  // order field = value, ...; box = text, ...
  QTest::addColumn<QStringList>("orderFields");
  QTest::addColumn<QStringList>("boxes");
  for (int engine : {0, 1}) {
    const char* e = engine == 0 ? "sqlite" : "pg";
    // Both vendors carry this name, so looking it up by name would find V01; the picked code must
    // win. The box is jsdw, yet the order keeps the name in Vender.
    QTest::addRow("%s: vendor of a shared name by its code", e)
        << engine << 27 << "jsdw" << "V'02" << "同名商行" << qint64(0)
        << QStringList{"Vender=同名商行", "CustomerCode=V'02"} << QStringList{"jsdw=同名商行", "customercode=V'02"};
    // The picked code is empty here, so the name decides and the first of the two vendors, V01, is
    // taken.
    QTest::addRow("%s: vendor by name when the code names nobody", e)
        << engine << 27 << "vender" << "" << "同名商行" << qint64(0)
        << QStringList{"CustomerCode=V01"} << QStringList{"customercode=V01"};
    // The name is kept as picked even though nobody has it, but the code must be emptied in both
    // places, or it would still point to some other partner.
    QTest::addRow("%s: customer nobody has", e)
        << engine << 27 << "customer" << "" << "无名氏" << qint64(0)
        << QStringList{"Customer=无名氏", "CustomerCode="} << QStringList{"customer=无名氏", "customercode="};
    // Here order and header differ: the order receives the member's code M02 while the
    // customercode box stays empty.
    QTest::addRow("%s: customer of edition 22 is a member", e)
        << engine << 22 << "customer" << "M02" << "王五" << qint64(0)
        << QStringList{"Customer=王五", "CustomerCode=M02"} << QStringList{"customer=王五", "customercode="};
    // The picked text is longer than the code, and it is the code alone that goes into the order
    // and the box.
    QTest::addRow("%s: source bill shows its code", e)
        << engine << 27 << "OldCode" << "CG001" << "采购订单CG001" << qint64(0)
        << QStringList{"OldCode=CG001"} << QStringList{"oldcode=CG001"};
    // This row carries a record ID, which matches the HTB row stored with ID 7. Picking through
    // projname also fills the contract code.
    QTest::addRow("%s: contract by its ID", e)
        << engine << 27 << "projname" << "HT-7" << "改造工程" << qint64(7)
        << QStringList{"HTCode=HT-7", "ProjName=改造工程"} << QStringList{"htcode=HT-7", "projname=改造工程"};
  }
}

void TestPickHandback::pickedRecordFillsTheHeader() {
  BILLS_OPEN(b);
  QFETCH(int, softID);
  QFETCH(QString, pickKey);
  QFETCH(QString, code);
  QFETCH(QString, text);
  QFETCH(qint64, id);
  QFETCH(QStringList, orderFields);
  QFETCH(QStringList, boxes);
  QVERIFY(b.addVender(QStringLiteral("V01"), QStringLiteral("同名商行")));
  QVERIFY(b.addVender(QStringLiteral("V'02"), QStringLiteral("同名商行")));
  QVERIFY(b.addMember(1, QStringLiteral("M01"), QStringLiteral("王五")));
  // The second member shares the name 王五 with M01, so the edition 22 row proves that the code was
  // used and not the name.
  QVERIFY(b.addMember(2, QStringLiteral("M02"), QStringLiteral("王五")));
  QVERIFY(b.insert(QStringLiteral("HTB"), {{"ID", 7}, {"Code", "HT-7"}, {"Name", "改造工程"}}));

  bills::MemoryHeaderControls header;
  // Every box exists in every row, whichever picker is served, so a call may write to boxes other
  // than its own.
  for (const char* f : {"jsdw", "vender", "customer", "customercode", "oldcode", "htcode", "projname"})
    header.Add(QLatin1String(f), bills::kTextBox);
  bills::clsOrder order;
  billwindow::SetPickedRecord(b.db(), softID, order, &header, {pickKey, code, text, id});
  for (const QString& pair : orderFields) {
    const QString field = pair.section(QLatin1Char('='), 0, 0);
    // Everything after the first equals sign is the value. A pair such as "CustomerCode="
    // therefore yields an empty string and checks that the field is blank.
    QCOMPARE(OrderField(order, field), pair.section(QLatin1Char('='), 1));
  }
  for (const QString& pair : boxes) {
    const QString field = pair.section(QLatin1Char('='), 0, 0);
    // The control is tested before its text is read, and the message names the field, since the
    // loop alone would not tell which pair failed.
    QVERIFY2(header.Control(field), qPrintable(field));
    QCOMPARE(header.Control(field)->Text(), pair.section(QLatin1Char('='), 1));
  }
}

TV_TEST_GUILESS_MAIN(TestPickHandback)
#include "tst_pickhandback.moc"
