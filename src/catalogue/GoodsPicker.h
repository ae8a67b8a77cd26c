#pragma once
// The catalogue as goods picker: where a picked goods goes on the window
// that opened it, and the checks of a component picked for the bill of
// material of the catalogue's current goods.

#include <QList>
#include <QString>
#include <QStringList>

#include "fields/PickerTarget.h"
#include "goods/clsMtl.h"

namespace catalogue {

// A catalogue window as the caller of a second catalogue: it takes picked
// goods as components of its bill of material.
class BomPickerTarget : public fields::PickerTarget {
 public:
  virtual fields::PickAnswer InsertMtlBom(const goods::clsMtl& line) = 0;
};

enum class PickRoute { SetMtl, InsertMtlBom, InsertMtl };

// A double-click: the text box that asked for it, else a component of a
// calling catalogue, else a new line of the caller.
PickRoute DoubleClickRoute(bool textBoxFlag, const fields::PickerTarget* caller);
// "插入商品": components for a calling catalogue, lines for every other caller.
PickRoute InsertRoute(const fields::PickerTarget* caller);

// Hands one goods to the caller by the route; NotHandled when the caller is
// gone or takes nothing of that kind.
fields::PickAnswer HandBack(const fields::PickerTargetRef& caller, goods::clsMtl& line, PickRoute route);

// The double-click: the list price becomes the sale price, then the route.
fields::PickAnswer PickOne(const fields::PickerTargetRef& caller, goods::clsMtl line, bool textBoxFlag);
// "插入商品": every selected goods as it is, then the caller renumbers its lines.
int PickSelection(const fields::PickerTargetRef& caller, const QList<goods::clsMtl>& lines);

// Why a goods cannot become a component (empty when it can): already among
// the components, or the parent goods itself.
QString ComponentRefusal(const QStringList& componentCodes, const QString& parentCode, const QString& code);

}  // namespace catalogue
