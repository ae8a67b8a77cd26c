// Keys typed into the bill header: the discount right on every discount
// field in any letter case, Enter on a customer found by name whose code
// differs (it fills the header), a partial name through the pick list, a
// cancelled pick list, and the figures of tax, booked days, amounts paid,
// discount and begin date; the arrows of a number box.

#include <QtTest>

#include "billwindow/HeaderEvents.h"
#include "bills/HeaderControls.h"
#include "bills/clsOrder.h"
#include "bills/helpers/BillsTestDb.h"
#include "rooms/clsHotel.h"
#include "support/TestDatabases.h"
#include "support/TestRegistry.h"

using billwindow::HeaderKey;

// Sends key codes to the header's key handler and checks its result, the order or room record
// behind the header, and the boxes it fills. Each key test builds a context that points at local
// records and controls, with lambdas standing in for the discount right, the pick list and the
// line update; these locals must outlive the call. On Enter the handler takes the typed text,
// works out the dependent figures and writes them back to the header. The number box arrows are
// tested apart, as a plain function from text to text.
class TestHeaderEvents : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void discountFieldsNeedTheRight_data();
  void discountFieldsNeedTheRight();
  void customerByName_data();
  void customerByName();
  void enterComputesTheField_data();
  void enterComputesTheField();
  void arrowsStepTheNumberBox_data();
  void arrowsStepTheNumberBox();
};

void TestHeaderEvents::discountFieldsNeedTheRight_data() {
  QTest::addColumn<QString>("field");
  QTest::addColumn<int>("key");
  QTest::addColumn<bool>("refused");
  QTest::newRow("agio, a digit") << "agio" << int('8') << true;
  QTest::newRow("Agio in capitals") << "Agio" << int('8') << true;
  // 13 is the Enter key: the amount field refuses it just as the other discount fields refuse
  // characters.
  QTest::newRow("discount amount, Enter") << "YHMoney" << 13 << true;
  QTest::newRow("discount kind") << "agiotype" << int('a') << true;
  QTest::newRow("member grade") << "memgrade" << int('a') << true;
  // The contrast row: an ordinary field lets the key through without asking for the right.
  QTest::newRow("remark") << "remark" << int('a') << false;
}

void TestHeaderEvents::discountFieldsNeedTheRight() {
  QFETCH(QString, field);
  QFETCH(int, key);
  QFETCH(bool, refused);
  bills::clsOrder order;
  order.Agio = 1;
  bills::MemoryHeaderControls header;
  header.Add(field, bills::kTextBox).text = QStringLiteral("0.5");
  billwindow::HeaderKeyContext ctx;
  ctx.order = &order;
  ctx.header = &header;
  int asked = 0;
  // Denies the right and counts the questions, so the test can tell a field that asks once from
  // one that does not ask.
  ctx.mayDiscount = [&asked] {
    ++asked;
    return false;
  };
  // The handler takes the key by reference and sets it to 0 when it drops it; the copy keeps the
  // fetched value for the comparison.
  int keyAscii = key;
  const HeaderKey r = billwindow::HeaderKeyPress(ctx, field, bills::kTextBox, QStringLiteral("0.5"), keyAscii);
  QCOMPARE(r == HeaderKey::Dropped, refused);
  QCOMPARE(keyAscii, refused ? 0 : key);
  QCOMPARE(asked, refused ? 1 : 0);
  // The box says 0.5, yet the order keeps its discount of 1 because the refused key must not carry
  // the box into the record.
  QCOMPARE(order.Agio.toString(), QStringLiteral("1"));
}

void TestHeaderEvents::customerByName_data() {
  QTest::addColumn<int>("engine");
  QTest::addColumn<QString>("typed");
  QTest::addColumn<QString>("picked");  // the pick list's answer; "-" cancelled
  QTest::addColumn<int>("result");
  QTest::addColumn<QString>("code");
  QTest::addColumn<QString>("name");
  for (int engine : {0, 1}) {
    const char* e = engine == 0 ? "sqlite" : "pg";
    // The pick list would answer with a cancel here, so stepping on proves that the whole name was
    // found without it. The code C'01 then comes from the customer found, not from the typed text.
    QTest::addRow("%s: whole name, code differs", e)
        << engine << "O'Brien" << "-" << int(HeaderKey::SteppedOn) << "C'01" << "O'Brien";
    // "Bri" occurs in both O'Brien and Brigitte but is the whole name of neither; the picked code
    // C02 decides for Brigitte.
    QTest::addRow("%s: part of a name, picked", e)
        << engine << "Bri" << "C02" << int(HeaderKey::SteppedOn) << "C02" << "Brigitte";
    // A cancel ends the key and leaves the order's code and name empty.
    QTest::addRow("%s: pick list cancelled", e) << engine << "Bri" << "-" << int(HeaderKey::Ended) << "" << "";
  }
}

void TestHeaderEvents::customerByName() {
  BILLS_OPEN(b);
  QFETCH(QString, typed);
  QFETCH(QString, picked);
  QFETCH(int, result);
  QFETCH(QString, code);
  QFETCH(QString, name);
  QVERIFY(b.addCustomer(QStringLiteral("C'01"), QStringLiteral("O'Brien")));
  QVERIFY(b.addCustomer(QStringLiteral("C02"), QStringLiteral("Brigitte")));
  bills::clsOrder order;
  bills::MemoryHeaderControls header;
  // A combo box keeps its text in its combo part, unlike the text boxes, whose text is set
  // directly.
  header.Add(QStringLiteral("customer"), bills::kComboBox).combo.text = typed;
  header.Add(QStringLiteral("customercode"), bills::kTextBox);
  billwindow::HeaderKeyContext ctx;
  ctx.db = &b.db();
  ctx.order = &order;
  ctx.header = &header;
  QString listedFor;
  // Answers with a code, or with nullopt for a cancel, and notes the table and text it was asked
  // for so that the test can see whether the list opened.
  ctx.pickPartner = [&](const QString& text, const billwindow::PartnerTable& t) -> std::optional<QString> {
    listedFor = t.table + QLatin1Char(':') + text;
    if (picked == QLatin1String("-")) return std::nullopt;
    return picked;
  };
  int enter = 13;
  // Compared as int because the data column holds the result as a plain int.
  QCOMPARE(int(billwindow::HeaderKeyPress(ctx, QStringLiteral("customer"), bills::kComboBox, typed, enter)), result);
  QCOMPARE(order.CustomerCode, code);
  QCOMPARE(order.Customer, name);
  QCOMPARE(header.Control(QStringLiteral("customercode"))->Text(), code);
  // The pick list opens only when nobody has the typed name.
  QCOMPARE(listedFor.isEmpty(), typed == QLatin1String("O'Brien"));
  // After a cancel the expected name is empty and the combo is left unchecked, as it may still
  // show the typed text.
  if (!name.isEmpty()) QCOMPARE(header.Control(QStringLiteral("customer"))->Text(), name);
}

void TestHeaderEvents::enterComputesTheField_data() {
  QTest::addColumn<QString>("field");
  QTest::addColumn<QString>("typed");
  QTest::addColumn<QString>("box");       // the header box to read afterwards
  QTest::addColumn<QString>("expected");  // its text
  QTest::addColumn<QString>("linesGot");  // "key=value" handed to every line, or empty
  // Half days round to the even number: 2.5 becomes 2, and 2 * 100 gives 200, where rounding up
  // would give 300.
  QTest::newRow("booked days 2.5 give 2") << "yzdays" << "2.5" << "TotalPrice" << "200" << "";
  // The same rule takes 3.5 up to 4, so 4 * 100 = 400.
  QTest::newRow("booked days 3.5 give 4") << "yzdays" << "3.5" << "YJMoney" << "400" << "";
  QTest::newRow("extended days") << "xzdays" << "1" << "TotalPrice" << "100" << "";
  // The change is what was paid less the 300 due: 500 - 300 = 200.
  QTest::newRow("paid by the guest") << "bkzfmoney" << "500" << "ZLMoney" << "200" << "";
  // The field is typed in lower case but the lines receive the key as Cess. An empty box name
  // means that no header text is compared.
  QTest::newRow("tax rate to the lines") << "cess" << "17" << "" << "" << "Cess=17";
  // The room is held 28 minutes 48 seconds past the begin date, that is 1728 seconds or 0.02 of a
  // day.
  QTest::newRow("begin date holds the room") << "begindate" << "2026-12-14 10:00:00" << "RemainTimes"
                                             << "2026-12-14 10:28:48" << "";
  QTest::newRow("plain field moves on") << "remark" << "x" << "" << "" << "";
}

void TestHeaderEvents::enterComputesTheField() {
  QFETCH(QString, field);
  QFETCH(QString, typed);
  QFETCH(QString, box);
  QFETCH(QString, expected);
  QFETCH(QString, linesGot);
  rooms::clsHotel room;
  room.PriceYJ = 100;
  room.TotalPrice = 300;
  room.TotalSumHK = 300;
  bills::MemoryHeaderControls header;
  // The header shows the room record; what is typed is read from it first.
  header.Add(QStringLiteral("TotalPrice"), bills::kTextBox).text = QStringLiteral("300");
  header.Add(QStringLiteral("YJMoney"), bills::kTextBox).text = QStringLiteral("0");
  header.Add(QStringLiteral("ZLMoney"), bills::kTextBox);
  header.Add(QStringLiteral("RemainTimes"), bills::kDatePicker);
  billwindow::HeaderKeyContext ctx;
  ctx.room = &room;
  ctx.header = &header;
  ctx.consumption = true;
  QString handed;
  // Keeps the latest call; an empty string afterwards means the lines were not touched, which all
  // rows but the tax rate expect.
  ctx.updateLinesAll = [&handed](const QString& key, const core::Decimal& v) { handed = key + '=' + v.toString(); };
  int enter = 13;
  QCOMPARE(billwindow::HeaderKeyPress(ctx, field, bills::kTextBox, typed, enter), HeaderKey::SteppedOn);
  if (!box.isEmpty()) QCOMPARE(header.Control(box)->Text(), expected);
  QCOMPARE(handed, linesGot);
}

void TestHeaderEvents::arrowsStepTheNumberBox_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<int>("step");
  QTest::addColumn<bool>("up");
  QTest::addColumn<QString>("result");
  QTest::newRow("up") << "12" << 5 << true << "17";
  // There is no floor at zero: 3 - 5 gives -2.
  QTest::newRow("down below zero") << "3" << 5 << false << "-2";
  // Text without a number counts as 0, so one step down by 2 gives -2.
  QTest::newRow("letters only") << "abc" << 2 << false << "-2";
  QTest::newRow("decimals kept") << "1.5" << 1 << true << "2.5";
}

void TestHeaderEvents::arrowsStepTheNumberBox() {
  QFETCH(QString, text);
  QFETCH(int, step);
  QFETCH(bool, up);
  QFETCH(QString, result);
  QCOMPARE(billwindow::StepNumberText(text, step, up), result);
}

TV_TEST_GUILESS_MAIN(TestHeaderEvents)
#include "tst_headerevents.moc"
