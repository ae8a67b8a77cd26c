#pragma once
// The generic keyed item of the program's lists and dictionaries; what each
// field holds depends on the dictionary.

#include <QString>

#include "core/Decimal.h"
#include "params/KeyedDict.h"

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

using CalcParmDict = KeyedDict<clsCalcParm>;

}  // namespace params
