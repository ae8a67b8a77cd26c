#pragma once
// A contactless (Mifare) card reader as the member-card code drives it: the
// operations of a desktop reader library, in the order the card module
// calls them. Every call but Init returns a status, 0 for success.

#include <array>
#include <memory>

#include <QString>

namespace core {

using CardKey = std::array<quint8, 6>;

class CardReader {
 public:
  virtual ~CardReader() = default;
  // A handle for the other calls; negative when there is no reader.
  virtual int Init(int port, int baud) = 0;
  virtual int Beep(int handle, int length) = 0;
  // Non-zero when no card is in the field.
  virtual int Card(int handle, int requestMode, quint32& serial) = 0;
  virtual int AuthenticationKey(int handle, int keyMode, int block, const CardKey& key) = 0;
  // The block's 16 bytes as 32 hexadecimal characters.
  virtual int ReadHex(int handle, int block, QString& data) = 0;
  virtual int Reset(int handle, int time) = 0;
  virtual int Exit(int handle) = 0;
};

// The reader of the user setting CardReaderKind: "pcsc" (a PC/SC reader,
// named by the setting CardReaderName or the first one found), "sim" (the
// simulated reader); nullptr for "" or anything else (no reader).
std::unique_ptr<CardReader> MakeCardReader(const QString& kind, const QString& readerName);

}  // namespace core
