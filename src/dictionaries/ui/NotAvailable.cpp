/*
 * Keeps two program-wide slots, one for the record adder and one for the group scope opener, and
 * words the notice for a function that is not installed. A Set function fills its slot at
 * start-up; a Use function hands out the callable, so callers must test the pointer for null.
 */
#include "dictionaries/ui/NotAvailable.h"

#include "core/SeamRegistry.h"
#include "platform/PromptService.h"

namespace dictionaries::ui {

namespace {
core::Seam<RecordAdder> gRecordAdder("dictionaries", "SetRecordAdder");
core::Seam<GroupScopeOpener> gGroupScopeOpener("dictionaries", "SetGroupScopeOpener");
}  // namespace

QString NotAvailableMessage(const QString& caption) {
  return QStringLiteral("【") + caption + QStringLiteral("】功能暂不可用：本版本尚未安装该功能模块。");
}

void ShowNotAvailable(const QString& caption) {
  platform::MsgBox(NotAvailableMessage(caption), platform::Buttons::Ok, platform::Icon::Information);
}

void SetRecordAdder(RecordAdder adder) { gRecordAdder.Install(std::move(adder)); }
const RecordAdder* UseRecordAdder() { return gRecordAdder.Use(); }

void SetGroupScopeOpener(GroupScopeOpener opener) { gGroupScopeOpener.Install(std::move(opener)); }
const GroupScopeOpener* UseGroupScopeOpener() { return gGroupScopeOpener.Use(); }

}  // namespace dictionaries::ui
