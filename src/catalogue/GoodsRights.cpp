/*
 * Passes the catalogue's right checks on to params::mdlSystem, after settling which rights id
 * applies.
 */
#include "catalogue/GoodsRights.h"

#include "params/ParamGlobals.h"
#include "params/Permissions.h"

namespace catalogue {

// Zero and negative ids fall back to kGoodsCommand; 1300 stays 1300.
int RightsID(int msgID) { return msgID > 0 ? msgID : kGoodsCommand; }

bool Denied(int msgID, GoodsOper oper) { return params::mdlSystem::IsOperDenied(RightsID(msgID), int(oper)); }

bool DeniedMsg(int msgID, GoodsOper oper) { return params::mdlSystem::IsOperDeniedMsg(RightsID(msgID), int(oper)); }

bool CostPriceVisible() { return !params::mdlSystem::IsCostPriceDenied(); }

// Both rights are required: being denied either one is enough to refuse.
bool DictionarySettingsAllowed() {
  return !params::mdlSystem::IsOperDenied(1249, 1) && !params::mdlSystem::IsOperDenied(1073, 1);
}

QString DictionarySettingsRefusal() {
  return QStringLiteral("用户") + params::gUserName +
         QStringLiteral("没有对该操作的权限，请联系管理员为您开通权限！\n\n"
                        "您也可以 单击 【文件】再选择【用户设置】或者【操作员管理】进行操作授权！");
}

}  // namespace catalogue
