#pragma once
// Receipt and payment bills from the receivables and payables lists,
// without the window: the mode of each list, the unpaid amount of a row,
// the checks of an edited settle flag or amount, the runs of marked rows
// (one new bill per run), and the generation, which writes all of it in one
// transaction: the new headers, one fee line per marked row, the settled
// amount of every source bill and the partners' totals. A failure writes
// nothing. Amounts are re-checked against the stored unpaid amount, so a
// settlement made meanwhile at another desk is refused.

#include <functional>
#include <optional>

#include <QDateTime>
#include <QList>
#include <QString>

#include "core/Decimal.h"

namespace core {
class DbTool;
}

namespace finder {

struct SettleMode {
  int msgId = 1404;
  int sourceType = 41;   // the bills settled
  int billType = 81;     // the bills written
  QString partnerKey;    // "Customer" / "Vender"
  QString word;          // "收款" / "付款"
  bool receipts = true;  // the cash account is the receiving one
};
// 1404 the receivables list; any other id the payables list.
SettleMode SettleModeOf(int msgId);

// One row of the list, read from its cells.
struct SettleRow {
  QString code;          // the source bill
  QString partner;       // its Customer / Vender cell
  QString customerCode;  // as the list shows it; the generation takes the stored bill's
  QDateTime billDate;    // invalid when the list has none
  core::Decimal total, settled, returned, prepaid;  // TotalPrice, YSFMoney, YTMoney, YUSFK
  core::Decimal now;     // BCSFMoney: the amount to settle now
  core::Decimal unpaid() const { return total - settled - returned - prepaid; }
  bool marked() const { return now > core::Decimal(); }
};

// A stretch of marked rows of one partner, in list order: unmarked rows
// between them do not end it.
struct SettleRun {
  QString partner;
  QList<int> rows;       // indexes of the marked rows
  core::Decimal total;
};
QList<SettleRun> RunsOf(const QList<SettleRow>& rows);
// The rows with their amounts to settle rounded to the money decimals, as
// the bills store them: a line, its header and the source bill's settled
// amount all hold the same figure (33.333 typed settles 33.33). An amount
// that rounds to 0 leaves its row unmarked.
QList<SettleRow> RoundedRows(QList<SettleRow> rows, int moneyLen);
core::Decimal GrandTotal(const QList<SettleRun>& runs);

// The plain decimal text of an amount ("350", "12.5").
QString AmountText(const core::Decimal& amount);
QString ConfirmText(const SettleMode& mode, const core::Decimal& total);
QString NothingMarkedText(const SettleMode& mode);
QString NoUnpaidText();
QString OverUnpaidText();

// An amount typed into BCSFMoney: refused (the editor stays open) above the
// unpaid amount; a row without unpaid amount takes nothing (its cell is
// emptied); otherwise the cell takes the number the text begins with.
struct AmountEdit {
  bool cancel = false;
  QString warning;
  QString cellText;
};
AmountEdit CheckAmountEdit(const core::Decimal& unpaid, const QString& typed);

// The settle flag switched: on takes the whole unpaid amount (refused when
// there is none); off empties the amount.
struct FlagEdit {
  bool cancel = false;
  QString warning;
  QString amountText;
};
FlagEdit CheckFlagEdit(const core::Decimal& unpaid, bool switchingOn);

// What the generation needs of the bill records; the program gives the
// bills module's (finder/SettlementBooks.h).
struct NewBillRequest {
  int sourceType = 0;
  QString sourceCode;    // the header copied
  int billType = 0;
  QDateTime billDate;
  QString billMan;
  bool receipts = true;
  QString customerCode;  // the partner's code on the stored source bills
  core::Decimal total;
};
struct NewBill {
  QString code;
  int id = 0;
};
struct SettlementBooks {
  // Writes a new unaudited, valid header outside any approval flow, copied
  // from the source bill with the request's values; nullopt (and why) when
  // the source cannot be read or the header not written.
  std::function<std::optional<NewBill>(const NewBillRequest&, QString* why)> addBill;
  // The source bills' settled amounts from their fee lines (a run's sources,
  // each once).
  std::function<bool(const QStringList& sourceCodes, int billType, int sourceType)> updateSettled;
  // The partner totals of the new bill's partner.
  std::function<bool(int billType, const QString& code)> updatePartner;
};

struct SettleContext {
  QString userName;
  QDateTime now;
  int moneyLen = 2;      // decimals of the amounts settled
};

struct GenerationResult {
  bool ok = false;
  QString why;                  // a failure: nothing was written
  QList<NewBill> bills;         // in the order of the runs
};

// Writes one bill per run. `rows` are the list's rows; only marked ones
// count. All or nothing.
GenerationResult GenerateSettlements(core::DbTool& db, const SettleMode& mode, const QList<SettleRow>& rows,
                                     const SettleContext& context, const SettlementBooks& books);

}  // namespace finder
