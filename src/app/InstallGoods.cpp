// The goods and bill modules' services: the parameters and user settings
// the goods procedures follow, the goods lines and size groups of the grid
// routines (goods-mode import, batch edit, Enter on the last line,
// renumbering, size columns), and the bill window that derived bills open in
// (not available until that window is built).

#include "app/InstallServices.h"
#include "bills/mdlJxcNextOrder.h"
#include "goods/GoodsContext.h"
#include "goods/GridGoodsServices.h"
#include "goods/mdlJxcColorSize.h"
#include "grid/GridHooks.h"
#include "shell/CommandRegistry.h"

namespace app {

void InstallGoods() {
  goods::SetParmsProvider(goods::ParmsOfAccountSet);
  grid::SetGoodsLineServices(goods::GridGoodsLineServices());
  grid::SetSizeGroupSource(&goods::mdlJxc::SizeGroupSizes);
  bills::SetBillWindowOpener([](const bills::clsOrder& order, int orderListID, bool, int, bills::SeeMode) {
    shell::CommandRegistry::ShowNotAvailable(orderListID, order.OrderCaption);
  });
}

}  // namespace app
