#include "goods/GoodsContext.h"

#include <algorithm>

#include "core/DbGlobals.h"
#include "core/Progress.h"
#include "params/ParamGlobals.h"
#include "params/ValueDicts.h"
#include "params/mdlSysSetting.h"

namespace goods {

namespace {
GoodsParms& stored() {
  static GoodsParms p;
  return p;
}
std::function<GoodsParms()>& provider() {
  static std::function<GoodsParms()> f;
  return f;
}
}  // namespace

GoodsParms Parms() { return provider() ? provider()() : stored(); }

GoodsParms ParmsOfAccountSet() {
  GoodsParms p;
  p.MoneyLen = params::gMoneyLen;
  p.AllowZeroKC = params::gAllowZeroKC;
  p.DftPriceType = params::gDftPriceType;
  p.BaseMoney = params::mdlSystem::gBaseMoney;
  return p;
}
void SetParms(const GoodsParms& parms) { stored() = parms; }
void SetParmsProvider(std::function<GoodsParms()> f) { provider() = std::move(f); }

core::DbTool* AccountDb() { return core::gDbAdo.get(); }

void ProgressOn(const QString& caption) { core::Progress::On(caption); }
void ProgressValue(int percent) { core::Progress::Value(std::min(percent, 100)); }
void ProgressOff(const QString&) { core::Progress::Off(); }

}  // namespace goods
