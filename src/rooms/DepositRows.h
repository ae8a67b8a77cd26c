#pragma once
// A deposit row of a guest bill (Hotel_YJGL) written under a code of its
// own: the deposit handed back when a bill is deleted, and what an
// on-account checkout received, kept when its settlement is replaced.

#include <optional>

#include <QDateTime>
#include <QString>

#include "core/Decimal.h"

namespace core {
class DbTool;
}

namespace rooms::mdlHotel {

struct DepositRow {
  QString bill;  // the guest bill it belongs to (RelBillCode)
  QString code;  // the bill's tile
  QString name;
  bool guestRoom = false;  // the guest rooms' deposit numbering
  core::Decimal amount;    // negative: handed back
  QString mode;            // SKMode
  QDateTime date;
  QString man;
  QString remark;
  QString dept;  // OutDepartMent
  QString customer;  // CustomerCode: the member whose card paid it
};

// Writes the row inside the caller's unit under the next code of the
// deposit kind, numbered for its date. False when it could not be written.
bool AddDepositRow(core::DbTool& db, const DepositRow& row);

// The sum of the bill's deposit rows.
std::optional<core::Decimal> DepositRowsOf(core::DbTool& db, const QString& bill);

}  // namespace rooms::mdlHotel
