/*
 * Talks to a contactless card through the PC/SC service. Init opens a service context and picks a
 * reader, Card connects to the card lying on it, and the key and block commands then go through
 * Transmit over that connection. The flags hasContext_ and hasCard_ guard this order: a call made
 * too early returns a failure without reaching the service. Reset drops the card but keeps the
 * context, while Exit gives up both.
 */
#include "core/card/PcscCardReader.h"

#include <winscard.h>

#include <QByteArray>
#include <QStringList>

namespace core {

namespace {
// Positive on purpose of the callers' tests: mdlICCard takes 0 as never opened and a negative
// handle as failed.
constexpr int kPcscHandle = 1;
constexpr int kPcscFail = 1;

// The readers the service knows, in its order.
QStringList ListReaders(SCARDCONTEXT context) {
  // The first call asks for the length only, the second fills a buffer of that size.
  DWORD length = 0;
  if (SCardListReaders(context, nullptr, nullptr, &length) != SCARD_S_SUCCESS || length == 0) return {};
  QByteArray buffer(int(length), '\0');
  if (SCardListReaders(context, nullptr, buffer.data(), &length) != SCARD_S_SUCCESS) return {};
  QStringList names;
  // The names come as one block, each ended by a zero byte with one more zero at the end, so the
  // split yields empty parts to skip.
  for (const QByteArray& part : buffer.left(int(length)).split('\0'))
    if (!part.isEmpty()) names << QString::fromLocal8Bit(part);
  return names;
}
}  // namespace

PcscCardReader::PcscCardReader(QString readerName) : readerName_(std::move(readerName)) {}

// After an explicit Exit both flags are clear and this releases nothing twice.
PcscCardReader::~PcscCardReader() { Exit(kPcscHandle); }

int PcscCardReader::Init(int, int) {
  SCARDCONTEXT ctx = 0;
  if (SCardEstablishContext(SCARD_SCOPE_SYSTEM, nullptr, nullptr, &ctx) != SCARD_S_SUCCESS) return -1;
  const QStringList readers = ListReaders(ctx);
  // A configured name must match a listed one exactly; there is no fallback to another reader.
  if (readers.isEmpty() || (!readerName_.isEmpty() && !readers.contains(readerName_))) {
    SCardReleaseContext(ctx);
    return -1;
  }
  connectedReader_ = readerName_.isEmpty() ? readers.first() : readerName_;
  context_ = long(ctx);
  hasContext_ = true;
  return kPcscHandle;
}

// PC/SC has no standard beep command; the reader's own signal serves.
int PcscCardReader::Beep(int handle, int) { return handle == kPcscHandle && hasContext_ ? 0 : kPcscFail; }

int PcscCardReader::Card(int handle, int, quint32& serial) {
  if (handle != kPcscHandle || !hasContext_) return kPcscFail;
  // Each call connects anew, so a card changed since the last read is picked up.
  Disconnect(false);
  SCARDHANDLE card = 0;
  DWORD protocol = 0;
  const QByteArray name = connectedReader_.toLocal8Bit();
  if (SCardConnect(SCARDCONTEXT(context_), name.constData(), SCARD_SHARE_SHARED, SCARD_PROTOCOL_T0 | SCARD_PROTOCOL_T1,
                   &card, &protocol) != SCARD_S_SUCCESS)
    return kPcscFail;
  card_ = long(card);
  protocol_ = protocol;
  hasCard_ = true;
  QByteArray uid;
  // The first four bytes form the serial, highest first: 04 A1 B2 C3 gives 0x04A1B2C3. Without an
  // answer serial keeps the caller's value.
  if (Transmit(QByteArray::fromHex("FFCA000000"), &uid) && uid.size() >= 4)
    serial = quint32(quint8(uid[0])) << 24 | quint32(quint8(uid[1])) << 16 | quint32(quint8(uid[2])) << 8 |
             quint32(quint8(uid[3]));
  return 0;
}

int PcscCardReader::AuthenticationKey(int handle, int keyMode, int block, const CardKey& key) {
  if (handle != kPcscHandle || !hasCard_) return kPcscFail;
  QByteArray load = QByteArray::fromHex("FF82000006");
  load.append(reinterpret_cast<const char*>(key.data()), int(key.size()));
  if (!Transmit(load)) return kPcscFail;
  // Key mode 0 authenticates with key A (0x60), any other with key B (0x61).
  QByteArray auth = QByteArray::fromHex("FF860000050100");
  // Block 4 with key mode 0 ends the command in 04 60 00; the last byte names the key slot 0
  // loaded above.
  auth.append(char(block & 0xFF)).append(char(keyMode == 0 ? 0x60 : 0x61)).append(char(0x00));
  return Transmit(auth) ? 0 : kPcscFail;
}

int PcscCardReader::ReadHex(int handle, int block, QString& data) {
  if (handle != kPcscHandle || !hasCard_) return kPcscFail;
  QByteArray read = QByteArray::fromHex("FFB00000");
  // The block number replaces the last header byte, then the length follows: block 4 gives FF B0
  // 00 04 10.
  read[3] = char(block & 0xFF);
  read.append(char(16));
  QByteArray bytes;
  if (!Transmit(read, &bytes) || bytes.size() != 16) return kPcscFail;
  data = QString::fromLatin1(bytes.toHex().toUpper());
  return 0;
}

int PcscCardReader::Reset(int handle, int) {
  if (handle != kPcscHandle) return kPcscFail;
  Disconnect(true);
  return 0;
}

int PcscCardReader::Exit(int handle) {
  if (handle != kPcscHandle) return kPcscFail;
  Disconnect(false);
  if (hasContext_) SCardReleaseContext(SCARDCONTEXT(context_));
  hasContext_ = false;
  return 0;
}

bool PcscCardReader::Transmit(const QByteArray& apdu, QByteArray* response) {
  if (!hasCard_) return false;
  // Room for 256 data bytes and the two status bytes.
  BYTE buffer[258];
  DWORD length = sizeof(buffer);
  const SCARD_IO_REQUEST* pci = protocol_ == SCARD_PROTOCOL_T0 ? SCARD_PCI_T0 : SCARD_PCI_T1;
  if (SCardTransmit(SCARDHANDLE(card_), pci, reinterpret_cast<const BYTE*>(apdu.constData()), DWORD(apdu.size()),
                    nullptr, buffer, &length) != SCARD_S_SUCCESS ||
      length < 2 || buffer[length - 2] != 0x90 || buffer[length - 1] != 0x00)
    return false;
  if (response) *response = QByteArray(reinterpret_cast<const char*>(buffer), int(length - 2));
  return true;
}

void PcscCardReader::Disconnect(bool reset) {
  if (!hasCard_) return;
  SCardDisconnect(SCARDHANDLE(card_), reset ? SCARD_RESET_CARD : SCARD_LEAVE_CARD);
  hasCard_ = false;
}

}  // namespace core
