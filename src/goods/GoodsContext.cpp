#include "goods/GoodsContext.h"

#include <algorithm>

#include "core/DbGlobals.h"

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
ProgressHooks& progress() {
  static ProgressHooks h;
  return h;
}
}  // namespace

GoodsParms Parms() { return provider() ? provider()() : stored(); }
void SetParms(const GoodsParms& parms) { stored() = parms; }
void SetParmsProvider(std::function<GoodsParms()> f) { provider() = std::move(f); }

core::DbTool* AccountDb() { return core::gDbAdo.get(); }

void SetProgressHooks(ProgressHooks hooks) { progress() = std::move(hooks); }
void ProgressOn(const QString& caption) {
  if (progress().on) progress().on(caption);
}
void ProgressValue(int percent) {
  if (progress().value) progress().value(std::min(percent, 100));
}
void ProgressOff(const QString& caption) {
  if (progress().off) progress().off(caption);
}

}  // namespace goods
