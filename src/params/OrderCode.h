#pragma once
// Bill numbers and record codes drawn from a code format: a prefix (with
// "[DeptCode]" replaced by the user's department code), the bill date in one
// of several layouts, often the login id, and a running number counted from
// the stored rows. A drawn code is not reserved: saving is what takes it, so
// a save that inserts a coded row goes through SaveWithUniqueCode, which
// draws the next code when another workstation took this one meanwhile (the
// code columns of the bill tables are unique).

#include <functional>
#include <memory>
#include <optional>

#include <QDate>
#include <QString>
#include <QVariantList>

#include "params/BillTables.h"

namespace core {
class DbTool;
class Recordset;
}

namespace params {

// Reads a bill date text: "2024-05-06", "2024/5/6", "2024.05.06", with or
// without a time. Invalid when it is none of these.
QDate ParseBillDate(const QString& text);

// True / false when the code is / is not stored in table.column; nullopt
// when the check itself failed (which never counts as a free code).
std::optional<bool> IsCodeTaken(core::DbTool& db, const QString& table, const QString& column, const QString& code);

// The first of `codes` (in their order) not stored in table.column: its
// index, -1 when every one is stored, nullopt when the check failed. One
// statement for the whole batch.
std::optional<int> FirstFreeCode(core::DbTool& db, const QString& table, const QString& column, const QStringList& codes);

// The candidate codes as rows of a Values list, "(0, ?), (1, ?) ...", each
// numbered by its place (column1) with its code bound (column2); the codes
// are appended to `values`.
QString CodeCandidateRows(const QStringList& codes, QVariantList& values);

// Picks among candidate codes given in order, a batch at a time: the index of
// the first it takes, -1 for none of them, nullopt when it could not tell.
using CodePicker = std::function<std::optional<int>(const QStringList& codes)>;

struct CodedSave {
  bool ok = false;
  QString code;   // the code the row was saved with
  QString error;  // why it was not saved
};

// Saves a new row whose code must be unique. `insert(code)` writes the row
// (it runs inside its own savepoint); when it fails and the code has been
// taken meanwhile, `drawCode()` draws the next code and the save runs again.
// Any other failure ends it. `code` is the code drawn when the bill opened.
CodedSave SaveWithUniqueCode(core::DbTool& db, const QString& table, const QString& codeColumn, QString code,
                             const std::function<QString()>& drawCode,
                             const std::function<bool(const QString& code)>& insert, int maxAttempts = 20);

}  // namespace params

namespace params::mdlSystem {

// The new code of a bill of `orderType`, or "" on failure. An empty
// `billDate` becomes today; a date starting with non-digits is rewritten as
// yyyy-mm-dd (the caller's variable receives the change). A front-desk kind
// is numbered in the table that keeps its codes (BillCodeStoreOf).
QString GetOrderCode(core::DbTool& db, int orderType, const QString& prefix, const QString& format, QString& billDate);

// GetOrderCodeEx in two halves, for a caller that sends the count with its
// other reads in one exchange: `sql()` counts and checks the first batch of
// candidates at once (empty where the draw cannot go so: SQLite, inside a
// transaction, a picker, a count by ID or a picture of the user's own); Take
// draws from its answer, and where that tells nothing (no statement, it
// failed, or every candidate was taken) walks on as GetOrderCodeEx does.
class OrderCodeDraw {
 public:
  OrderCodeDraw(core::DbTool& db, int masterID, const QString& table, const QString& codeColumn,
                const QString& prefix, const QString& format, QString& date, const QString& dateColumn,
                const params::CodePicker& pick = {});
  ~OrderCodeDraw();
  OrderCodeDraw(const OrderCodeDraw&) = delete;
  OrderCodeDraw& operator=(const OrderCodeDraw&) = delete;

  const QString& sql() const;
  const QVariantList& params() const;
  QString Take(const std::shared_ptr<core::Recordset>& answer, QStringList* following = nullptr);

 private:
  struct Plan;
  std::unique_ptr<Plan> plan_;
};

// The new code of a row of `table` (code column `codeColumn`, counted by
// `dateColumn`; "" counts every row), or "" on failure. For the year and
// month patterns the caller's `date` receives the start of the counting window.
// The codes after the count are checked a batch at a time (one statement per
// batch). `pick`, when given, takes the place of that check: it passes over
// the codes stored or being saved by another workstation at this moment.
// `following`, when given, receives the fifteen codes after the new one,
// unchecked: where a save finds its code taken, they are the next to try,
// without counting again.
QString GetOrderCodeEx(core::DbTool& db, int masterID, const QString& table, const QString& codeColumn,
                       const QString& prefix, const QString& format, QString& date, const QString& dateColumn,
                       const params::CodePicker& pick = {}, QStringList* following = nullptr);

// Steps the TP_OrderCode counter of a kind up (step 1) or down (any other
// step); counters at 0 or below stay.
void UpdateOrderNumber(core::DbTool& db, int orderType, int step);

}  // namespace params::mdlSystem
