/*
 * Passes goods picked in the catalogue to the window that asked for them. The caller's type and
 * the text box flag decide a PickRoute, and HandBack turns that route into the matching call on
 * the caller. PickOne and PickSelection both end there, working on copies of the goods.
 */
#include "catalogue/GoodsPicker.h"

namespace catalogue {

namespace {
// The cast of a null caller gives null, so a missing caller counts as no catalogue; HandBack then
// answers NotHandled.
bool IsCatalogue(const fields::PickerTarget* caller) { return dynamic_cast<const BomPickerTarget*>(caller) != nullptr; }
}  // namespace

PickRoute DoubleClickRoute(bool textBoxFlag, const fields::PickerTarget* caller) {
  if (textBoxFlag) return PickRoute::SetMtl;
  return InsertRoute(caller);
}

PickRoute InsertRoute(const fields::PickerTarget* caller) {
  return IsCatalogue(caller) ? PickRoute::InsertMtlBom : PickRoute::InsertMtl;
}

fields::PickAnswer HandBack(const fields::PickerTargetRef& caller, goods::clsMtl& line, PickRoute route) {
  fields::PickerTarget* target = caller.get();
  if (!target) return fields::PickAnswer::NotHandled;
  switch (route) {
    case PickRoute::SetMtl:
      return target->SetMtl(line);
    case PickRoute::InsertMtlBom:
      // The route arrives separately from the caller, so the type is checked again; a mismatch is
      // answered, not called.
      if (auto* bom = dynamic_cast<BomPickerTarget*>(target)) return bom->InsertMtlBom(line);
      return fields::PickAnswer::NotHandled;
    case PickRoute::InsertMtl:
      return target->InsertMtl(line);
  }
  return fields::PickAnswer::NotHandled;
}

fields::PickAnswer PickOne(const fields::PickerTargetRef& caller, goods::clsMtl line, bool textBoxFlag) {
  line.SetOriginPrice(line.SalePrice);
  return HandBack(caller, line, DoubleClickRoute(textBoxFlag, caller.get()));
}

int PickSelection(const fields::PickerTargetRef& caller, const QList<goods::clsMtl>& lines) {
  int taken = 0;
  const PickRoute route = InsertRoute(caller.get());
  for (goods::clsMtl line : lines) {
    // Only Done counts: three goods with one refused give 2.
    if (HandBack(caller, line, route) == fields::PickAnswer::Done) ++taken;
  }
  // The caller is fetched again, as it may be gone by now.
  if (fields::PickerTarget* target = caller.get()) target->RefreshLineNumbers();
  return taken;
}

QString ComponentRefusal(const QStringList& componentCodes, const QString& parentCode, const QString& code) {
  // Case is ignored here: "a1" is refused when "A1" is already a component.
  for (const QString& c : componentCodes)
    if (c.compare(code, Qt::CaseInsensitive) == 0)
      return QStringLiteral("编码【") + code + QStringLiteral("】 已经存在！请重新选择!");
  if (!parentCode.isEmpty() && parentCode == code)
    return QStringLiteral("编码【") + code + QStringLiteral("】 跟主编码相同，请重新选择!");
  return {};
}

}  // namespace catalogue
