#pragma once
// A generic keyed item without behaviour. Each dictionary decides what its
// fields hold (see ValueDicts.h for the value-list dictionaries).

#include <QString>

#include "core/Decimal.h"

namespace params {

class clsCalcParm {
 public:
  QString Key;
  QString Code;
  QString name;
  QString Func;
  core::Decimal Value;
  QString Format;
};

}  // namespace params
