/*
 * Keeps save steps per record type in one map: registering a number again replaces its steps, and
 * looking up an unregistered one adds no entry.
 */
#include "recordeditor/RecordKindSave.h"

#include <map>

namespace recordeditor {

namespace {
std::map<int, RecordKindSave>& kindSaves() {
  static std::map<int, RecordKindSave> saves;
  return saves;
}
}  // namespace

void RegisterRecordKindSave(int recordType, RecordKindSave steps) { kindSaves()[recordType] = std::move(steps); }

const RecordKindSave& RecordKindSaveOf(int recordType) {
  static const RecordKindSave none;
  const auto it = kindSaves().find(recordType);
  return it == kindSaves().end() ? none : it->second;
}

}  // namespace recordeditor
