#pragma once
// The business rules that run right after a row of a configured table was
// saved, or rows of it were deleted: chosen by the upper-cased table name
// against a fixed list of labels, first match wins. The member totals are
// built in; the rules of the other modules register themselves by label.
// The rules run inside the caller's transaction: a rule that fails makes
// the whole save fail, so totals are never left behind their rows.

#include <functional>
#include <optional>

#include <QString>
#include <QStringList>

#include "bills/mdlJxcMember.h"
#include "grid/mdlGridExBatch.h"

namespace params {
class AccountSession;
}

namespace fieldrules {

struct AfterSave {
  QString table{};      // the table whose row was saved or deleted, any case
  QString parentTable{};  // the table of the master row (`parentId`); may be empty
  qint64 parentId = 0;  // the master row's ID (the saved row's ObjID)
  qint64 recordId = 0;  // the saved row's ID; 0 after deletes
  QString oldCode{};    // the row's Code as it was loaded (empty for a new row)
  QString oldName{};    // the row's Name as it was loaded
  // The saved top-up's share of its member's totals as it was stored before
  // the save (ReadBeforeSave; none for a new row). Without it the member
  // rule sums all the member's rows again.
  std::optional<bills::mdlJxc::MemberShares> membersBefore{};
  // Why a rule refused the save, in the user's words (a code the bills
  // already name); empty when it failed on a fault, which is logged.
  mutable QString refusal{};
};

using AfterSaveRule = std::function<bool(params::AccountSession& session, const AfterSave& saved)>;

// The label rows in their order; each row holds the labels of one rule.
const QList<QStringList>& AfterSaveLabels();
// The label row the table name selects (upper-cased first); -1 for none.
int AfterSaveRow(const QString& table);

// Replaces the rule of the row that holds `label`. False when no row holds it.
bool RegisterAfterSaveRule(const QString& label, AfterSaveRule rule);

// Runs the rule the table selects. True when there is none, or a row without
// a rule yet; false when the rule failed (its reason logged).
bool UpdateTableAfterSave(params::AccountSession& session, const AfterSave& saved);

// Reads what a rule needs of the row as stored, before the caller writes it
// (`saved.recordId` the row's ID, 0 for a new row): the share of a top-up
// in its member's totals. False when it could not be read.
bool ReadBeforeSave(params::AccountSession& session, AfterSave& saved);

// The member rule: a top-up read before its save (ReadBeforeSave) moves its
// member's totals, and the totals of the member it named before, by what
// the save changed. Otherwise the member whose ID is the parent id gets his
// balance, points, spending, card spending and grade recomputed from all
// his rows.
// A bill (JXC_IOCK) names a member only under a member master row; a
// parent id of no member changes nothing.
bool MemberTotalsAfterSave(params::AccountSession& session, const AfterSave& saved);

// The code rule of members, vendors and customers: a record saved under
// another code (a partner also under another name) than it was loaded with
// takes the rows that name it and its totals along (bills::ChangeCodes).
bool RecordCodeAfterSave(params::AccountSession& session, const AfterSave& saved);

// Money rows a record's totals are computed from (a member's top-ups, a
// contract's receipts and payments: the tables of the rules that keep such
// totals, any case). They are written through their record editor, the
// tab's delete and the import, which run those rules: never copied to other
// records or typed into a tab's table directly.
bool IsMoneyRowTable(const QString& table);

// Columns the after-save rules and the bill writers compute from other rows
// (a member's balance and points, a partner's totals, a contract's or
// project's sums): never typed in or changed in a batch, any case.
bool IsComputedColumn(const QString& table, const QString& column);

// The goods rule: an edited goods record is carried into its copies (bills
// of material, and for goods already on bills the open bills' lines, the
// stock cache and the log) under its old code, inside the save.
bool GoodsCarryAfterSave(params::AccountSession& session, const AfterSave& saved);

}  // namespace fieldrules
