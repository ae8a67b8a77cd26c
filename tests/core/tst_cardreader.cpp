// Member cards through the simulated reader: the card number of block 4,
// the key of CardHexKey, the messages of each failure, and no reader calls
// at all when no reader is configured.

#include <QtTest>

#include "core/card/SimCardReader.h"
#include "core/card/mdlICCard.h"
#include "core/SeamRegistry.h"
#include "core/mdlReg.h"
#include "support/ScriptedPrompter.h"
#include "support/TempProgramFolder.h"
#include "support/TestRegistry.h"

using core::CardKey;
using core::SimCardReader;
namespace card = core::mdlICCard;

namespace {

QByteArray Block(const char* hex) { return QByteArray::fromHex(hex); }

// Cards with this key are readable in the tests that leave CardHexKey empty, so it has to equal
// the key that InitCardKey() falls back to.
const CardKey kTransportKey{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
// The same six bytes as the setting text "A0A1A2A3A4A5". It serves as the wrong key while the
// setting is empty and as the right one in keyComesFromTheSetting().
const CardKey kShopKey{0xA0, 0xA1, 0xA2, 0xA3, 0xA4, 0xA5};

}  // namespace

class TestCardReader : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  // QtTest runs this once before the first init(), which already writes settings and so needs the
  // paths in place.
  void initTestCase() {
    core::mdlReg::InitSettingPaths(QStringLiteral("SOFTWARE\\Orvasoft\\tvbath"), QStringLiteral("Postion"),
                                   QStringLiteral("Setting"), QStringLiteral("WzdFile"), QStringLiteral("RecentFile"));
  }
  void init();
  void cleanup();
  void hexKeys_data();
  void hexKeys();
  void cardNumberOfBlockFour_data();
  void cardNumberOfBlockFour();
  void failures();
  void wrongKeyLeavesTheMessage();
  void keyComesFromTheSetting();
  void noReaderConfiguredCallsNothing();
  void closingTwiceCallsNothingMore();
  void readBeforeTheStartUpOpenedTheReaderSaysSo();

 private:
  // Installs a simulated reader and opens it; the reader stays owned by the module.
  SimCardReader* openSim();

  testsupport::TempProgramFolder folder_;
};

// Runs before each test and each data row. Some tests write these two settings, and without the
// reset a later test would start with their key or their reader kind.
void TestCardReader::init() {
  core::mdlReg::WriteAppSetting(QStringLiteral("CardReaderKind"), QString());
  core::mdlReg::WriteAppSetting(QStringLiteral("CardHexKey"), QString());
}

// The close comes first so that it still reaches the installed reader; after that the module lets
// go of it, and the next test starts without one.
void TestCardReader::cleanup() {
  card::CloseCardReader();
  card::UseCardReader(nullptr);
}

// The raw pointer is taken before the move empties sim, and it must not be used once another
// reader is installed. InitCardKey() picks up CardHexKey here, so a test that wants its own key
// writes the setting before calling this. Returns null when opening fails, which callers check
// first.
SimCardReader* TestCardReader::openSim() {
  auto sim = std::make_unique<SimCardReader>();
  SimCardReader* raw = sim.get();
  card::UseCardReader(std::move(sim));
  card::InitCardKey();
  return card::OpenCardReader() ? raw : nullptr;
}

// Keys are read as six pairs of characters. "F 0 G1 Z12345" splits into "F ", "0 ", "G1", " Z",
// "12", "34" and gives 0F 00 00 00 12 34; the thirteenth character, 5, is ignored.
void TestCardReader::hexKeys_data() {
  QTest::addColumn<QString>("key");
  QTest::addColumn<QByteArray>("bytes");
  QTest::newRow("transport key") << "FFFFFFFFFFFF" << QByteArray::fromHex("FFFFFFFFFFFF");
  QTest::newRow("lower case") << "a0a1a2a3a4a5" << QByteArray::fromHex("A0A1A2A3A4A5");
  // Padded with blanks to 12 characters: the blank pairs give 0.
  QTest::newRow("short key") << "A0A1        " << QByteArray::fromHex("A0A100000000");
  // A pair stops at its first non-hex character.
  QTest::newRow("F blank") << "F 0 G1 Z12345" << QByteArray::fromHex("0F0000001234");
}

void TestCardReader::hexKeys() {
  QFETCH(QString, key);
  QFETCH(QByteArray, bytes);
  CardKey out{};
  card::HexKeyToBytes(key, out);
  // The length is given because a key may hold zero bytes: "short key" would otherwise end after
  // A0 A1.
  QCOMPARE(QByteArray(reinterpret_cast<const char*>(out.data()), 6), bytes);
}

// A block is 16 bytes, or 32 hex digits, and the card number is those digits without the leading
// zeros. For "six digits", 26 zeros go and 1A2B3C stays.
void TestCardReader::cardNumberOfBlockFour_data() {
  QTest::addColumn<QByteArray>("block4");
  QTest::addColumn<QString>("cardNo");
  QTest::newRow("six digits") << Block("000000000000000000000000001A2B3C") << "1A2B3C";
  QTest::newRow("eight digits") << Block("000000000000000000000000A0000001") << "A0000001";
  QTest::newRow("inner zeros stay") << Block("00000000000000000000000000100200") << "100200";
  // No digit is left, so the number is empty, yet the read still counts as a success with the
  // usual message.
  QTest::newRow("all zeros") << Block("00000000000000000000000000000000") << "";
  QTest::newRow("full block") << Block("123456789ABCDEF0123456789ABCDEF0") << "123456789ABCDEF0123456789ABCDEF0";
}

void TestCardReader::cardNumberOfBlockFour() {
  QFETCH(QByteArray, block4);
  QFETCH(QString, cardNo);
  SimCardReader* sim = openSim();
  QVERIFY(sim);
  // Block 0 is filled with FF so that reading the wrong block would show up as a wrong number.
  sim->PutCard(0x11223344, kTransportKey, {{4, block4}, {0, Block("FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF")}});
  // Opening has already logged Init and Beep; clearing them leaves just the calls of the read for
  // the comparison below.
  sim->ClearCalls();
  QString number = QStringLiteral("old"), message;
  QVERIFY(card::ReadCardNo(number, message));
  QCOMPARE(number, cardNo);
  QCOMPARE(message, QStringLiteral("成功读出数据"));
  QCOMPARE(sim->Calls(), (QStringList{"Card", "AuthenticationKey", "ReadHex", "Beep"}));
}

void TestCardReader::failures() {
  SimCardReader* sim = openSim();
  QVERIFY(sim);
  QString number = QStringLiteral("kept"), message;
  // No card in the field.
  QVERIFY(!card::ReadCardNo(number, message));
  QCOMPARE(message, QStringLiteral("Call rf_card() error. Exit  无卡!"));
  QCOMPARE(number, QStringLiteral("kept"));
  // The beep after the read fails: false, but the number is already set.
  sim->PutCard(1, kTransportKey, {{4, Block("00000000000000000000000000000777")}});
  // Set only after openSim(), because opening beeps too and here the beep at the end of the read
  // is the one to fail.
  sim->SetBeepFails(true);
  QVERIFY(!card::ReadCardNo(number, message));
  QCOMPARE(message, QStringLiteral("Call rf_beep() error.Exit!"));
  QCOMPARE(number, QStringLiteral("777"));
  // A reader that never opened.
  card::CloseCardReader();
  card::UseCardReader(nullptr);
  auto unplugged = std::make_unique<SimCardReader>();
  // Has to happen before the move, since no pointer to this reader is kept.
  unplugged->SetUnplugged(true);
  card::UseCardReader(std::move(unplugged));
  QVERIFY(!card::OpenCardReader());
  QVERIFY(!card::ReadCardNo(number, message));
  QCOMPARE(message, QStringLiteral("设备还未连接!"));
}

// The reader holds the default key while the card wants kShopKey. Unlike the failures above, this
// one writes no message, so a caller sees whatever text it passed in.
void TestCardReader::wrongKeyLeavesTheMessage() {
  SimCardReader* sim = openSim();
  QVERIFY(sim);
  sim->PutCard(1, kShopKey, {{4, Block("00000000000000000000000000000042")}});
  QString number = QStringLiteral("kept"), message = QStringLiteral("before");
  QVERIFY(!card::ReadCardNo(number, message));
  QCOMPARE(message, QStringLiteral("before"));
  QCOMPARE(number, QStringLiteral("kept"));
}

void TestCardReader::keyComesFromTheSetting() {
  // Written before openSim(), which loads the key.
  core::mdlReg::WriteAppSetting(QStringLiteral("CardHexKey"), QStringLiteral("A0A1A2A3A4A5"));
  SimCardReader* sim = openSim();
  QVERIFY(sim);
  sim->PutCard(1, kShopKey, {{4, Block("00000000000000000000000000000042")}});
  QString number, message;
  QVERIFY(card::ReadCardNo(number, message));
  QCOMPARE(number, QStringLiteral("42"));
}

void TestCardReader::noReaderConfiguredCallsNothing() {
  card::UseCardReader(nullptr);
  QVERIFY(!card::HasCardReader());
  QVERIFY(!card::Reader());
  QVERIFY(!card::OpenCardReader());
  QString number = QStringLiteral("kept"), message;
  QVERIFY(!card::ReadCardNo(number, message));
  QCOMPARE(message, QStringLiteral("设备还未连接!"));
  card::CloseCardReader();
  // The setting makes the simulated reader.
  core::mdlReg::WriteAppSetting(QStringLiteral("CardReaderKind"), QStringLiteral("sim"));
  // With no reader handed in, the module goes by CardReaderKind, now "sim". The same call at the
  // top of the test found the kind empty and gave no reader.
  card::UseCardReader(nullptr);
  QVERIFY(card::HasCardReader());
  QVERIFY(dynamic_cast<SimCardReader*>(card::Reader()));
}

void TestCardReader::closingTwiceCallsNothingMore() {
  SimCardReader* sim = openSim();
  QVERIFY(sim);
  QCOMPARE(sim->Calls(), (QStringList{"Init", "Beep"}));
  card::CloseCardReader();
  card::CloseCardReader();
  // The second close adds nothing. The simulated reader can still be asked because closing does
  // not release it.
  QCOMPARE(sim->Calls(), (QStringList{"Init", "Beep", "Reset", "Exit"}));
  QString number, message;
  QVERIFY(!card::ReadCardNo(number, message));
  QCOMPARE(message, QStringLiteral("设备还未连接!"));
}

void TestCardReader::readBeforeTheStartUpOpenedTheReaderSaysSo() {
  // Nothing opened the reader at start-up: every read answered "设备还未连接!"
  // as if the reader had failed, and nobody learnt why.
  core::seams::ResetReported();
  testsupport::ScriptedPrompter prompter;
  // Installed without openSim(), because the opening is the very step this test leaves out.
  card::UseCardReader(std::make_unique<SimCardReader>());
  QVERIFY(core::seams::Missing().contains(QStringLiteral("core.OpenCardReader")));
  QString number, message;
  QVERIFY(!card::ReadCardNo(number, message));
  QCOMPARE(message, QStringLiteral("设备还未连接!"));
  // The one failed read brings exactly one prompt, naming the start-up step that was not done.
  QCOMPARE(prompter.messageTexts(), QStringList{core::seams::MissingMessage("core", "OpenCardReader")});
  QVERIFY(card::OpenCardReader());
  QVERIFY(!core::seams::Missing().contains(QStringLiteral("core.OpenCardReader")));
  core::seams::ResetReported();
}

TV_TEST_GUILESS_MAIN(TestCardReader)
#include "tst_cardreader.moc"
