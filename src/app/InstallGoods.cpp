// The goods and bill modules' services: the parameters and user settings
// the goods procedures follow, and the bill window that derived bills open
// in (not available until that window is built).

#include "app/InstallServices.h"
#include "bills/mdlJxcNextOrder.h"
#include "goods/GoodsContext.h"
#include "shell/CommandRegistry.h"

namespace app {

void InstallGoods() {
  goods::SetParmsProvider(goods::ParmsOfAccountSet);
  bills::SetBillWindowOpener([](const bills::clsOrder& order, int orderListID, bool, int) {
    shell::CommandRegistry::ShowNotAvailable(orderListID, order.OrderCaption);
  });
}

}  // namespace app
