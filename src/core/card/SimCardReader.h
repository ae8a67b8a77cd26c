#pragma once
// A card reader without hardware, for tests and the demo: the card in the
// field, its blocks and its key are set by whoever holds the reader, and
// every call is recorded.

#include <QHash>
#include <QStringList>

#include "core/card/CardReader.h"

namespace core {

class SimCardReader final : public CardReader {
 public:
  // The card lying on the reader. Block data are 16 bytes.
  void PutCard(quint32 serial, const CardKey& key, const QHash<int, QByteArray>& blocks);
  void TakeCard() { cardPresent_ = false; }
  // No reader attached: Init fails.
  void SetUnplugged(bool unplugged) { unplugged_ = unplugged; }
  void SetBeepFails(bool fails) { beepFails_ = fails; }

  // "Init", "Beep", "Card", "AuthenticationKey", "ReadHex", "Reset", "Exit" in order.
  const QStringList& Calls() const { return calls_; }
  void ClearCalls() { calls_.clear(); }

  int Init(int port, int baud) override;
  int Beep(int handle, int length) override;
  int Card(int handle, int requestMode, quint32& serial) override;
  int AuthenticationKey(int handle, int keyMode, int block, const CardKey& key) override;
  int ReadHex(int handle, int block, QString& data) override;
  int Reset(int handle, int time) override;
  int Exit(int handle) override;

 private:
  bool unplugged_ = false;
  bool beepFails_ = false;
  bool cardPresent_ = false;
  bool selected_ = false;
  int authenticatedBlock_ = -1;
  quint32 serial_ = 0;
  CardKey key_{};
  QHash<int, QByteArray> blocks_;
  QStringList calls_;
};

}  // namespace core
