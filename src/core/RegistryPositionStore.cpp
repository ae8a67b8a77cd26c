// Window places kept in the registry (before start-up moves them to the
// system database): one key per window with its state and place.

#include "core/PositionStore.h"
#include "core/mdlReg.h"
#include "platform/Registry.h"

namespace core {

namespace {
// These names are the stored format: after a rename, values saved earlier would no longer be
// found.
const QString kState = QStringLiteral("State");
const QString kLeft = QStringLiteral("Left");
const QString kTop = QStringLiteral("Top");
const QString kWidth = QStringLiteral("Width");
const QString kHeight = QStringLiteral("Height");
}  // namespace

PositionStore::LoadStatus RegistryPositionStore::Load(const QString& windowKey, WindowPlace& place) {
  const QString key = baseKey_ + '\\' + windowKey;
  // Tested first because the reads below fall back to a default and so can't show that there is no
  // record.
  if (!platform::Registry::KeyExists(key)) return LoadStatus::Missing;
  place.State = mdlReg::ReadDwordValue(key, kState, place.State);
  // The caller's value serves as the default: with Left absent from the key, a Left of 600 on
  // entry stays 600.
  place.Left = mdlReg::ReadDwordValue(key, kLeft, place.Left);
  place.Top = mdlReg::ReadDwordValue(key, kTop, place.Top);
  place.Width = mdlReg::ReadDwordValue(key, kWidth, place.Width);
  place.Height = mdlReg::ReadDwordValue(key, kHeight, place.Height);
  return LoadStatus::Found;
}

bool RegistryPositionStore::Save(const QString& windowKey, const WindowPlace& place, bool withPlace) {
  const QString key = baseKey_ + '\\' + windowKey;
  if (!platform::Registry::CreateKey(key)) return false;
  bool ok = platform::Registry::WriteDword(key, kState, place.State);
  // On a new key this leaves State alone in the record, and a later Load takes the place from its
  // caller's defaults.
  if (withPlace) {
    // The write stands before "&& ok" so that it runs even after an earlier one failed; the other
    // way round, one failure would skip the remaining values. Any failure still makes the result
    // false.
    ok = platform::Registry::WriteDword(key, kLeft, place.Left) && ok;
    ok = platform::Registry::WriteDword(key, kTop, place.Top) && ok;
    ok = platform::Registry::WriteDword(key, kWidth, place.Width) && ok;
    ok = platform::Registry::WriteDword(key, kHeight, place.Height) && ok;
  }
  return ok;
}

}  // namespace core
