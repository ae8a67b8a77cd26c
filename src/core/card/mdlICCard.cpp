/*
 * Keeps one card reader for the whole process and reads member numbers through it. InitCardKey
 * stores the key, OpenCardReader makes the reader, opens it and fixes the read parameters,
 * ReadCardNo selects, authenticates and reads, and CloseCardReader ends the session. All of them
 * share the State behind S(), whose handle tells how far this has come.
 */
#include "core/card/mdlICCard.h"

#include <QCoreApplication>

#include "core/card/PcscCardReader.h"
#include "core/card/SimCardReader.h"
#include "core/SeamRegistry.h"
#include "core/mdlReg.h"

namespace core {

std::unique_ptr<CardReader> MakeCardReader(const QString& kind, const QString& readerName) {
  // Blanks and case do not matter: " PCSC " selects the PC/SC reader.
  const QString k = kind.trimmed().toLower();
  if (k == QLatin1String("pcsc")) return std::make_unique<PcscCardReader>(readerName);
  if (k == QLatin1String("sim")) return std::make_unique<SimCardReader>();
  return nullptr;
}

}  // namespace core

namespace core::mdlICCard {

namespace {

constexpr int kBeepLength = 20;
constexpr int kRequestMode = 1;
constexpr int kKeyMode = 0;
constexpr int kBlock = 4;
constexpr int kSector = 1;

struct State {
  std::unique_ptr<CardReader> reader;
  // Tells "settings not looked at yet" from "looked at, and they name no reader"; the pointer is
  // null in both cases.
  bool readerMade = false;
  int handle = 0;  // 0 before the first open, negative after a failure, -1 after a close
  QString cardKey;
  QString keyCopy;  // 12 characters
  int authBlock = 0;
  int sectorIndex = 0;
  int requestMode = 0;
};

State& S() {
  // Built on first use, so it does not depend on the order of static initialisers.
  static State s;
  return s;
}

QString Setting(const char* name, const QString& dft = {}) {
  return core::mdlReg::ReadAppSetting(QString::fromLatin1(name), dft).toString();
}

// The start-up opens the reader (the program's road in src/app); a read
// before that is a reader nobody opened, not one that failed.
const int kDeclared = [] {
  core::seams::Declare(QStringLiteral("core"), QStringLiteral("InitCardKey"), [] { return !S().cardKey.isEmpty(); });
  return core::seams::Declare(QStringLiteral("core"), QStringLiteral("OpenCardReader"),
                              [] { return S().handle != 0 || !HasCardReader(); });
}();

}  // namespace

// An installed reader counts even when the setting is empty.
bool HasCardReader() { return !Setting("CardReaderKind").trimmed().isEmpty() || S().reader; }

void UseCardReader(std::unique_ptr<CardReader> reader) {
  // The previous reader is destroyed here, so pointers obtained from Reader() end with it.
  S().reader = std::move(reader);
  S().readerMade = S().reader != nullptr;
  // Another reader is one nobody has opened yet.
  S().handle = 0;
}

CardReader* Reader() {
  State& s = S();
  // Settings are consulted once; a later change shows only after UseCardReader(nullptr).
  if (!s.readerMade) {
    s.reader = MakeCardReader(Setting("CardReaderKind"), Setting("CardReaderName"));
    s.readerMade = true;
  }
  return s.reader.get();
}

void InitCardKey() {
  // An empty setting is no key either: the cards' transport key serves.
  const QString key = Setting("CardHexKey").trimmed();
  S().cardKey = key.isEmpty() ? QStringLiteral("FFFFFFFFFFFF") : key;
}

bool OpenCardReader() {
  State& s = S();
  // Marks the attempt before anything can fail, so a later read does not report the start-up step
  // as missing.
  s.handle = -1;
  CardReader* r = Reader();
  if (!r) return false;
  s.handle = r->Init(0, 115200);
  if (s.handle < 0) return false;
  if (r->Beep(s.handle, kBeepLength) != 0) return false;
  s.authBlock = kBlock;
  s.sectorIndex = kSector;
  s.requestMode = kRequestMode;
  // The key is copied at opening, so a later InitCardKey takes effect at the next open. Short keys
  // are padded: "A0B1" becomes the bytes A0 B1 00 00 00 00.
  s.keyCopy = s.cardKey.left(12).leftJustified(12, QLatin1Char(' '));
  return true;
}

bool ReadCardNo(QString& cardNo, QString& message) {
  State& s = S();
  CardReader* r = s.reader.get();
  if (s.handle == 0 && HasCardReader()) core::seams::ReportMissing(QStringLiteral("core"), QStringLiteral("OpenCardReader"));
  if (s.handle <= 0 || !r) {
    message = QStringLiteral("设备还未连接!");
    return false;
  }
  quint32 serial = 0;
  if (r->Card(s.handle, s.requestMode, serial) != 0) {
    message = QStringLiteral("Call rf_card() error. Exit  无卡!");
    return false;
  }
  CardKey key{};
  HexKeyToBytes(s.keyCopy, key);
  // A refused key leaves the message as it was.
  if (r->AuthenticationKey(s.handle, kKeyMode, s.authBlock, key) != 0) return false;
  QString data;
  // Sector 1 times 4 is block 4, the same block that was authenticated.
  if (r->ReadHex(s.handle, s.sectorIndex * 4, data) != 0) {
    message = QStringLiteral("Call rf_read_hex error.Exit!");
    return false;
  }
  data = data.left(32);
  qsizetype first = 0;
  while (first < data.size() && data.at(first) == QLatin1Char('0')) ++first;
  // Filled before the closing beep, which can still make the call return false; go by the return
  // value.
  cardNo = data.mid(first);
  message = QStringLiteral("成功读出数据");
  if (r->Beep(s.handle, kBeepLength) != 0) {
    message = QStringLiteral("Call rf_beep() error.Exit!");
    return false;
  }
  // Pending events run inside this call, so their handlers may come back into this module; no
  // shared state is used afterwards.
  QCoreApplication::processEvents();
  return true;
}

void CloseCardReader() {
  State& s = S();
  if (s.handle <= 0 || !s.reader) return;
  s.reader->Reset(s.handle, 10);
  s.reader->Exit(s.handle);
  // Not 0, which would make the next read look like a forgotten start-up step. It also turns a
  // second close into a no-op.
  s.handle = -1;
}

void HexKeyToBytes(const QString& key, CardKey& bytes) {
  const auto hexValue = [](QChar c) -> int {
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9') return u - u'0';
    if (u >= u'a' && u <= u'f') return u - u'a' + 10;
    if (u >= u'A' && u <= u'F') return u - u'A' + 10;
    return -1;
  };
  // Past the end of a short key mid() gives nothing and the byte is 0. "1G" gives 1, "G1" gives 0
  // and "FF" gives 255, the largest value a pair can reach.
  for (int i = 0; i < 6; ++i) {
    int value = 0;
    for (const QChar c : key.mid(2 * i, 2)) {
      const int digit = hexValue(c);
      if (digit < 0) break;
      value = value * 16 + digit;
    }
    bytes[size_t(i)] = quint8(value);
  }
}

}  // namespace core::mdlICCard
