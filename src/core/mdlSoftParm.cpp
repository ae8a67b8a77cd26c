/*
 * Fills the product globals and gives the message boxes their default title.
 */
#include "core/mdlSoftParm.h"

#include "core/Globals.h"
#include "platform/PromptService.h"

namespace core::mdlSoftParm {

void InitSoftInfo() {
  gSoftID = 27;
  gSoftCorp = QStringLiteral("Tivasko");
  gSoftCorpName = QStringLiteral("Tivasko软件");
  gSoftCorpFolder = QStringLiteral("Tivasko软件");
  gSoftName = QStringLiteral("洗浴管理系统");
  // Joined from gSoftCorp and gSoftName, so both must be set before it.
  gAppTitle = gSoftCorp + gSoftName;
  gUseYLStockView = 1;
  gEditionFlags[0] = 1;
  gEditionFlags[2] = 0;
  platform::PromptService::setDefaultTitle(gAppTitle);
}

}  // namespace core::mdlSoftParm
