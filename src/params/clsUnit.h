#pragma once
// A unit conversion or a currency: one `name` equals dXS of BaseUnit (for a
// currency, dXS is its rate to the base currency).

#include <QString>

#include "core/Decimal.h"

namespace params {

class clsUnit {
 public:
  QString BaseUnit;
  core::Decimal dXS;
  QString name;
};

}  // namespace params
