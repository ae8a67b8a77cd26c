#pragma once
// A deposit row of a guest bill (Hotel_YJGL) written under a code of its
// own: the deposit handed back when a bill is deleted, and what an
// on-account checkout received, kept when its settlement is replaced.

#include <optional>
#include <utility>

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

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

// What members' cards hold in the bill's deposit (their card rows, net of
// what went back to them): member code and amount, for every member with
// something left. nullopt when the rows could not be read.
std::optional<QList<std::pair<QString, core::Decimal>>> CardPartsOf(core::DbTool& db, const QString& bill);

// Hands the bill's deposit back inside the caller's unit, rows like `back`
// (its bill, tile, date, user, remark; its amount and mode are set here):
// what a member's card paid goes back to that card, the rest in cash, so the
// handover counts only the cash. The members whose cards got money back are
// added to `cardMembers` (their totals are the caller's to recompute). True
// when nothing was deposited.
bool HandBackDepositRows(core::DbTool& db, DepositRow back, QStringList& cardMembers);

}  // namespace rooms::mdlHotel
