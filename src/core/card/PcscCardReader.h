#pragma once
// A PC/SC contactless reader (pcsc-lite) reading Mifare Classic cards with
// the storage-card commands of PC/SC part 3: load key (FF 82), general
// authenticate (FF 86), read binary (FF B0). It needs the pcscd service and
// a reader; it cannot be exercised without hardware, so it stays small.

#include <QString>

#include "core/card/CardReader.h"

namespace core {

class PcscCardReader final : public CardReader {
 public:
  // An empty name takes the first reader the service lists.
  explicit PcscCardReader(QString readerName);
  ~PcscCardReader() override;

  int Init(int port, int baud) override;
  int Beep(int handle, int length) override;
  int Card(int handle, int requestMode, quint32& serial) override;
  int AuthenticationKey(int handle, int keyMode, int block, const CardKey& key) override;
  int ReadHex(int handle, int block, QString& data) override;
  int Reset(int handle, int time) override;
  int Exit(int handle) override;

 private:
  // One command to the card; the response without its status word, or
  // false when the reader failed or the card answered other than 90 00.
  bool Transmit(const QByteArray& apdu, QByteArray* response = nullptr);
  void Disconnect(bool reset);

  QString readerName_;
  QString connectedReader_;
  long context_ = 0;
  long card_ = 0;
  unsigned long protocol_ = 0;
  bool hasContext_ = false;
  bool hasCard_ = false;
};

}  // namespace core
