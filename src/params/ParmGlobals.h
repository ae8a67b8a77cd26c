#pragma once
// Parameters of the account set held in memory (loaded with the system
// parameters).

#include <QString>

namespace params {

// StrBarCodeMode: the letters that split a weighing scale's barcode.
extern QString gStrBarCodeMode;

}  // namespace params
