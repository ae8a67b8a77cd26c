/*
 * Decides which parameters and which database connection goods code works with. A pointer names
 * the session in force; SessionScope sets it and puts the previous one back, so scopes nest like a
 * stack. Parms starts from the provider's answer or the stored values and lays the session's own
 * figures over them, and AccountDb follows the same pointer.
 */
#include "goods/GoodsContext.h"

#include <algorithm>

#include "core/DbGlobals.h"
#include "core/Progress.h"
#include "core/SeamRegistry.h"
#include "params/AccountSession.h"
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

// One pointer per thread: a scope entered on one thread does not reach work handed to another.
const params::AccountSession*& scoped() {
  thread_local const params::AccountSession* session = nullptr;
  return session;
}

// Without the provider the goods procedures would follow the shipped
// defaults, not the open set's parameters.
const int kParmsSeam = core::seams::Declare(QStringLiteral("goods"), QStringLiteral("SetParmsProvider"),
                                            [] { return static_cast<bool>(provider()); });

}  // namespace

// Only the address is kept, so the session must outlive the scope.
SessionScope::SessionScope(const params::AccountSession& session) : previous_(scoped()) { scoped() = &session; }
SessionScope::~SessionScope() { scoped() = previous_; }
const params::AccountSession* ScopedSession() { return scoped(); }

GoodsParms Parms() {
  GoodsParms p = provider() ? provider()() : stored();
  if (const params::AccountSession* s = scoped()) {
    // Only these two come from the session; DftPriceType and BaseMoney stay as the provider or the
    // stored values gave them.
    p.MoneyLen = s->params().MoneyLen;
    p.AllowZeroKC = s->params().AllowZeroKC;
  }
  return p;
}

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
bool HasParmsProvider() { return static_cast<bool>(provider()); }

core::DbTool* AccountDb() { return scoped() ? &scoped()->db() : core::gDbAdo.get(); }

void ProgressOn(const QString& caption) { core::Progress::On(caption); }
// Capped above only: 130 shows as 100, a negative value passes unchanged.
void ProgressValue(int percent) { core::Progress::Value(std::min(percent, 100)); }
void ProgressOff(const QString&) { core::Progress::Off(); }

}  // namespace goods
