#include "dictionaries/ui/NotAvailable.h"

#include "platform/PromptService.h"

namespace dictionaries::ui {

namespace {
RecordAdder& adder() {
  static RecordAdder a;
  return a;
}
}  // namespace

QString NotAvailableMessage(const QString& caption) {
  return QStringLiteral("【") + caption + QStringLiteral("】功能暂不可用：本版本尚未安装该功能模块。");
}

void ShowNotAvailable(const QString& caption) {
  platform::MsgBox(NotAvailableMessage(caption), platform::Buttons::Ok, platform::Icon::Information);
}

void SetRecordAdder(RecordAdder a) { adder() = std::move(a); }
const RecordAdder& GetRecordAdder() { return adder(); }

}  // namespace dictionaries::ui
