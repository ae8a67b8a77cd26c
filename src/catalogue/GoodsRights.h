#pragma once
// The rights of the goods catalogue. A catalogue window checks against the
// rights id its opener gave; one opened without an id (the front desk's
// goods button, a picker opened first) checks against the goods command's
// own id, so opening it another way never lifts a right.

#include <QString>

namespace catalogue {

inline constexpr int kGoodsCommand = 1245;

// Operations of a right check.
enum class GoodsOper : int { View = 1, Add = 2, Edit = 3, Delete = 4, Audit = 5, Execute = 6, Print = 7 };

// The id the checks of a window with `msgID` use.
int RightsID(int msgID);
// True when the logged-in user may not do `oper` in that window.
bool Denied(int msgID, GoodsOper oper);
// The same, the refusal shown first.
bool DeniedMsg(int msgID, GoodsOper oper);
// Cost prices are shown (list column, price tab, editor, exports, prints)
// only to users holding both the audit and the execute right of the goods
// command (params::mdlSystem::IsCostPriceDenied).
bool CostPriceVisible();
// The dictionary settings need the user-settings and operator rights.
bool DictionarySettingsAllowed();
// The refusal of the dictionary settings for the logged-in user.
QString DictionarySettingsRefusal();

}  // namespace catalogue
