// The discount right of the bill window on every road that changes a
// discount: refused without operation 3 of the window's rights id, with the
// message, and allowed with it.

#include <QtTest>

#include "billwindow/DiscountRight.h"
#include "support/ScriptedPrompter.h"
#include "support/TestRegistry.h"

using billwindow::DiscountPlace;

// Tests the decision in two layers. NeedsDiscountRight says whether a place and key touch a
// discount at all; DiscountRight then asks a callback about the window's id and the operation, and
// reports a refusal through the prompter. The table feeds both layers, once with a callback that
// denies and once with one that permits. The last test covers AllowsDiscount, which takes no place
// or key.
class TestDiscountRight : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void discountPaths_data();
  void discountPaths();
  void refusedWithoutOperation3();
};

// Places are stored as int and cast back to DiscountPlace in discountPaths().
void TestDiscountRight::discountPaths_data() {
  QTest::addColumn<int>("place");
  QTest::addColumn<QString>("key");
  QTest::addColumn<bool>("consumption");
  QTest::addColumn<bool>("needs");
  const int header = int(DiscountPlace::Header), line = int(DiscountPlace::Line), room = int(DiscountPlace::RoomRow);
  // These three rows differ only in case: the key is matched without regard to it.
  QTest::newRow("header agio") << header << "agio" << false << true;
  QTest::newRow("header Agio") << header << "Agio" << false << true;
  QTest::newRow("header AGIO") << header << "AGIO" << false << true;
  QTest::newRow("header yhmoney") << header << "YHMoney" << false << true;
  QTest::newRow("header agiotype") << header << "agiotype" << false << true;
  QTest::newRow("header memgrade") << header << "MemGrade" << false << true;
  // The whole key has to match. "yhagio" and "agio2" contain "agio" but need no right.
  QTest::newRow("header yhagio") << header << "yhagio" << false << false;
  QTest::newRow("header agio2") << header << "agio2" << false << false;
  QTest::newRow("header remark") << header << "Remark" << false << false;
  QTest::newRow("line Agio") << line << "Agio" << false << true;
  QTest::newRow("line price") << line << "Price" << false << false;
  // The price keys of a line count as a discount only in a consumption bill; the same "Price" in
  // the row above, with the flag off, is free.
  QTest::newRow("line price consumption") << line << "Price" << true << true;
  QTest::newRow("line list price consumption") << line << "OriginPrice" << true << true;
  QTest::newRow("line deal price consumption") << line << "CJPrice" << true << true;
  QTest::newRow("line list price of a goods bill") << line << "OriginPrice" << false << false;
  QTest::newRow("line amount") << line << "Amount" << true << false;
  QTest::newRow("room agio") << room << "Agio" << true << true;
  QTest::newRow("room price") << room << "Price" << true << true;
  QTest::newRow("room originprice") << room << "OriginPrice" << true << true;
  // Being a room row is not enough: the key still decides, and the number of days is no discount.
  QTest::newRow("room days") << room << "Days" << true << false;
  QTest::newRow("command") << int(DiscountPlace::Command) << "Agio" << false << true;
}

void TestDiscountRight::discountPaths() {
  QFETCH(int, place);
  QFETCH(QString, key);
  QFETCH(bool, consumption);
  QFETCH(bool, needs);
  QCOMPARE(billwindow::NeedsDiscountRight(DiscountPlace(place), key, consumption), needs);

  testsupport::ScriptedPrompter prompter;
  QList<std::pair<int, int>> asked;
  // The callback answers true for "denied", the reverse of what a permission check might suggest.
  // It also notes each question for the checks below.
  const billwindow::DiscountRight denied(1164, QStringLiteral("张三"), [&](int id, int oper) {
    asked.append({id, oper});
    return true;
  });
  QCOMPARE(denied.Allows(DiscountPlace(place), key, consumption), !needs);
  if (needs) {
    // Exactly one question, with the window's id first and the operation second.
    QCOMPARE(asked, (QList<std::pair<int, int>>{{1164, 3}}));
    QCOMPARE(prompter.lastMessage(), billwindow::DiscountDeniedMessage(QStringLiteral("张三")));
  } else {
    // A key that needs no right must pass before the callback is reached, so even a callback that
    // denies everything is neither asked nor able to raise a message.
    QVERIFY(asked.isEmpty());
    QVERIFY(prompter.asked().isEmpty());
  }
  // False from the callback means not denied, so every row passes here, whether or not it needs
  // the right.
  const billwindow::DiscountRight granted(1164, QStringLiteral("张三"), [](int, int) { return false; });
  QVERIFY(granted.Allows(DiscountPlace(place), key, consumption));
}

void TestDiscountRight::refusedWithoutOperation3() {
  testsupport::ScriptedPrompter prompter;
  // Denies just the pair 1164 and 3, so a wrong id or operation passed by AllowsDiscount would let
  // the call through and fail the test.
  const billwindow::DiscountRight right(1164, QStringLiteral("王五"),
                                        [](int id, int oper) { return id == 1164 && oper == 3; });
  QVERIFY(!right.AllowsDiscount());
  const QString text = prompter.lastMessage();
  // Only the start and end of the message are compared: the user's name from the constructor and
  // the closing question about logging in as someone else.
  QVERIFY(text.startsWith(QStringLiteral("用户王五没有对该操作的权限")));
  QVERIFY(text.endsWith(QStringLiteral("是否以其他用户登录？")));
  // Same callback, another window id: the denial for 1164 must not carry over to 1166.
  const billwindow::DiscountRight other(1166, QStringLiteral("王五"),
                                        [](int id, int oper) { return id == 1164 && oper == 3; });
  QVERIFY(other.AllowsDiscount());
}

TV_TEST_GUILESS_MAIN(TestDiscountRight)
#include "tst_discountright.moc"
