#pragma once
// Member cards (IC: the contact-less card): the card number lies in block 4
// of a Mifare card, read with
// the key of the user setting CardHexKey (12 hexadecimal digits; the cards'
// transport key FFFFFFFFFFFF when unset). The reader is optional equipment:
// the user setting CardReaderKind ("" none, "pcsc", "sim") says whether
// there is one, and without one no reader function runs at all.
//
// Start-up: InitCardKey, then OpenCardReader when a reader is configured;
// reads while the program runs; the main window's unload: CloseCardReader.
// A failed open is not retried.

#include <array>
#include <memory>

#include <QString>

#include "core/card/CardReader.h"

namespace core::mdlICCard {

// A reader is configured (the setting CardReaderKind names one).
bool HasCardReader();
// Uses this reader from now on (the demo and tests install a simulated one),
// not opened yet; nullptr goes back to the reader of the settings.
void UseCardReader(std::unique_ptr<CardReader> reader);
// The reader in use (made from the settings on first use); nullptr for none.
CardReader* Reader();

// Both are called by the program's start-up; a read before the reader was
// opened names the missing start-up step (core/SeamRegistry.h).
void InitCardKey();
// True when the reader opened and answered its beep.
bool OpenCardReader();
// True when a card was read; cardNo then holds the number: the block's 32
// hexadecimal digits without their leading "0"s (32 zeros give "").
bool ReadCardNo(QString& cardNo, QString& message);
void CloseCardReader();
// Byte i = the hexadecimal pair at 2i+1, 2i+2 (1-based); reading a pair stops
// at its first non-hexadecimal character, and a pair with none gives 0.
void HexKeyToBytes(const QString& key, CardKey& bytes);

}  // namespace core::mdlICCard
