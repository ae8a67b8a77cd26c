#pragma once
// One quantity of a goods line for one colour and size.

#include <QString>

#include "core/Decimal.h"

namespace goods {

class clsMtlSL {
 public:
  QString BillCode;
  QString CLCode;
  int ObjID = 0;
  int SizeID = 0;   // FZ_Size.ID
  int ColorID = 0;  // FZ_Color.ID
  core::Decimal SL;

  // One key per colour and size: "3_12".
  QString Key() const { return QString::number(ColorID) + '_' + QString::number(SizeID); }
};

}  // namespace goods
