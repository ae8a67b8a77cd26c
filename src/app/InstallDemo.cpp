// The demo bath house: its member's stored-value card lies on a simulated
// reader, so a checkout in the demo shows the card being read.

#include <memory>

#include "app/InstallServices.h"
#include "core/card/SimCardReader.h"
#include "core/card/mdlICCard.h"
#include "platform/Paths.h"

namespace app {

namespace {

// The card number of the demo member (data/demo/rows/Member.csv).
constexpr char kDemoCardBlock[] = "00000000000000000000000000008001";

}  // namespace

void InstallDemo() {
  // Installed before the settings are read: the demo's reader takes the
  // place of any configured one for this run.
  if (!platform::DemoRequested()) return;
  auto reader = std::make_unique<core::SimCardReader>();
  const core::CardKey transport{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
  reader->PutCard(0x8001, transport, {{4, QByteArray::fromHex(kDemoCardBlock)}});
  core::mdlICCard::UseCardReader(std::move(reader));
}

}  // namespace app
