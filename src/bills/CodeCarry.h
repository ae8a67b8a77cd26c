#pragma once
// The one way a key that other rows name changes: a goods' code, a vendor's
// or customer's code and name, a member's card number, a technician's,
// a staff member's, a tile's or a warehouse's key. The rows that name each
// kind are the registry's (bills/Namings.h); a key written into the record
// alone leaves them behind (the stock under the old code, a vendor's debts
// under a code nobody has, a running service under a technician nobody is).
// ChangeCodes writes the new keys into the records and carries every row
// that names an old one, then recomputes the totals those rows make, all in
// one transaction; or it refuses, changing nothing, while it cannot carry
// them (no key to carry to, another record's key, rows that already name the
// new key).
//
// Every road that changes such a key calls it: re-coding a list, the goods
// catalogue's 重编 and 修改货品, the record editor's save (and the list's
// record form, which saves through it), the batch edit and an import that
// merges records.

#include <functional>
#include <optional>

#include <QList>
#include <QString>

#include "bills/Namings.h"
#include "grid/mdlGridExBatch.h"

namespace core {
class DbTool;
}

namespace bills {

// The kind whose records the table keeps (any case); nullopt for any other.
std::optional<CodeOwner> CodeOwnerOfTable(const QString& table);
QString OwnerTable(CodeOwner owner);

struct CodeChange {
  qint64 id = 0;  // the record
  QString oldCode;
  QString newCode;
  // Kinds named by their name beside the key (partners, staff): the name
  // before and after (the same when it stays); other kinds leave both empty.
  QString oldName;
  QString newName;
};

struct CodeCarryResult {
  bool ok = false;
  QString reason;  // why nothing changed
  int carried = 0;  // rows of other tables that now name the new codes
};

// Inside the caller's transaction when one is open (its failure then fails
// the caller's), else in one of its own. Changes that change nothing are
// passed over. The records' Code (and a partner's Name) are written too, so
// a caller that wrote the row already loses nothing by calling it after.
CodeCarryResult ChangeCodes(core::DbTool& db, CodeOwner owner, const QList<CodeChange>& changes);

// Why ChangeCodes would refuse these changes (empty when it would not): for
// a window that asks before it writes.
QString CodeChangeRefusal(core::DbTool& db, CodeOwner owner, const QList<CodeChange>& changes);

// Why the new codes of `column` of `table` cannot be written: two of them
// alike, or one another record holds (a record of the same run that gives
// its code up does not count). Empty when they can. The one clash check of
// every re-code: ChangeCodes' refusal starts with it, and a re-code of a
// column no row names (a bar code) asks it alone.
QString NewCodeClash(core::DbTool& db, const QString& table, const QString& column, const QList<CodeChange>& changes);

// The batch edit of a list (grid::mdlGridEx::GridBatchEdit): never the ID,
// nor a key other rows name (NamedColumnOf: every record's Code, a member's
// card number, a warehouse's name), nor a column `computed` names; a name
// that rows carry beside the key (a vendor's, a customer's) is written
// through ChangeCodes.
grid::mdlGridEx::BatchEditRules CodeBatchRules(const QString& table,
                                               std::function<bool(const QString& column)> computed = {});

// The stored key and name of record `id` of the kind's table; false when
// there is none.
bool StoredCode(core::DbTool& db, CodeOwner owner, qint64 id, QString& code, QString& name);

}  // namespace bills
