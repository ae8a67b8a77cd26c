/*
 * Plays a reader and one card in memory, logging each reader call before it is checked. PutCard
 * sets the card; Card must then select it and AuthenticationKey accept the key before ReadHex
 * gives data, as the selection and the authenticated block are the state passed between them.
 */
#include "core/card/SimCardReader.h"

namespace core {

namespace {
constexpr int kSimHandle = 7;
constexpr int kSimFail = 1;
}  // namespace

void SimCardReader::PutCard(quint32 serial, const CardKey& key, const QHash<int, QByteArray>& blocks) {
  cardPresent_ = true;
  serial_ = serial;
  key_ = key;
  blocks_ = blocks;
  // A new card starts unselected, even if the one before it was in use.
  selected_ = false;
  authenticatedBlock_ = -1;
}

int SimCardReader::Init(int, int) {
  calls_ << QStringLiteral("Init");
  return unplugged_ ? -1 : kSimHandle;
}

int SimCardReader::Beep(int handle, int) {
  calls_ << QStringLiteral("Beep");
  return handle == kSimHandle && !beepFails_ ? 0 : kSimFail;
}

int SimCardReader::Card(int handle, int, quint32& serial) {
  calls_ << QStringLiteral("Card");
  selected_ = handle == kSimHandle && cardPresent_;
  // Selecting again drops the earlier authentication, whether or not a card is found.
  authenticatedBlock_ = -1;
  if (!selected_) return kSimFail;
  serial = serial_;
  return 0;
}

int SimCardReader::AuthenticationKey(int handle, int, int block, const CardKey& key) {
  calls_ << QStringLiteral("AuthenticationKey");
  if (handle != kSimHandle || !selected_ || key != key_) return kSimFail;
  // Stored as a block but compared by sector: 4 opens blocks 4 to 7, and 8 is refused.
  authenticatedBlock_ = block;
  return 0;
}

int SimCardReader::ReadHex(int handle, int block, QString& data) {
  calls_ << QStringLiteral("ReadHex");
  // A block can be read only in the sector that was authenticated.
  if (handle != kSimHandle || !selected_ || authenticatedBlock_ < 0 || block / 4 != authenticatedBlock_ / 4) return kSimFail;
  QByteArray bytes = blocks_.value(block);
  // Pads or cuts to 16 bytes, so an unset block reads as 32 zeros.
  bytes = bytes.leftJustified(16, '\0', true);
  data = QString::fromLatin1(bytes.toHex().toUpper());
  return 0;
}

int SimCardReader::Reset(int handle, int) {
  calls_ << QStringLiteral("Reset");
  selected_ = false;
  return handle == kSimHandle ? 0 : kSimFail;
}

int SimCardReader::Exit(int handle) {
  calls_ << QStringLiteral("Exit");
  return handle == kSimHandle ? 0 : kSimFail;
}

}  // namespace core
