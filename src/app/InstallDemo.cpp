// The demo bath house: a simulated card reader that starts empty, so a
// checkout is charged to the member's stored-value card only when a card
// (the demo member's is 8001) is put on it.

#include <memory>

#include "app/InstallServices.h"
#include "core/card/SimCardReader.h"
#include "core/card/mdlICCard.h"
#include "platform/Paths.h"

namespace app {

void InstallDemo() {
  // Installed before the settings are read: the demo's reader takes the
  // place of any configured one for this run.
  if (!platform::DemoRequested()) return;
  core::mdlICCard::UseCardReader(std::make_unique<core::SimCardReader>());
}

}  // namespace app
