/*
 * Decides whether an edit or command on a bill counts as a discount and, if so, whether the user
 * may give it. Edits that are no discount pass without a permission check; a refused one shows a
 * warning before false is returned, so the user has been told by then.
 */
#include "billwindow/DiscountRight.h"

#include "params/Permissions.h"
#include "platform/PromptService.h"

namespace billwindow {

namespace {
constexpr int kDiscountOper = 3;

bool IsOneOf(const QString& key, std::initializer_list<const char*> names) {
  for (const char* n : names)
    if (key.compare(QLatin1String(n), Qt::CaseInsensitive) == 0) return true;
  return false;
}
}  // namespace

bool NeedsDiscountRight(DiscountPlace place, const QString& key, bool consumption) {
  const QString k = key.trimmed();
  switch (place) {
    case DiscountPlace::Header:
      return IsOneOf(k, {"agio", "yhmoney", "agiotype", "memgrade"});
    case DiscountPlace::Line:
      // The price fields of a line count only with consumption set: "Price" needs no right without
      // it, "Agio" needs it either way.
      return IsOneOf(k, {"agio"}) || (consumption && IsOneOf(k, {"price", "originprice", "cjprice", "uprice1", "uprice2"}));
    case DiscountPlace::RoomRow:
      return IsOneOf(k, {"agio", "price", "originprice"});
    case DiscountPlace::Command:
      return true;
  }
  return false;
}

QString DiscountDeniedMessage(const QString& userName) {
  return QStringLiteral("用户") + userName +
         QStringLiteral("没有对该操作的权限，执行该操作需要有结账修改的权限 ,请联系管理员为您开通权限！") +
         QStringLiteral("\n\n是否以其他用户登录？");
}

DiscountRight::DiscountRight(int msgID, QString userName, DeniedFn denied)
    : msgID_(msgID), user_(std::move(userName)), denied_(std::move(denied)) {
  // Without a function from the caller the system-wide check is used, so denied_ can be called
  // later without testing it.
  if (!denied_) denied_ = [](int permID, int oper) { return params::mdlSystem::IsOperDenied(permID, oper); };
}

bool DiscountRight::AllowsDiscount() const {
  // denied_ answers true for a refusal, hence the negation.
  if (!denied_(msgID_, kDiscountOper)) return true;
  platform::Warn(DiscountDeniedMessage(user_));
  return false;
}

bool DiscountRight::Allows(DiscountPlace place, const QString& key, bool consumption) const {
  if (!NeedsDiscountRight(place, key, consumption)) return true;
  return AllowsDiscount();
}

}  // namespace billwindow
