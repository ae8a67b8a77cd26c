#pragma once
// The generation's bill services from the bills module: the new header is
// the source bill's copy written by AddOrder (a unique code of the kind),
// the settled amounts and partner totals its postings.

#include "finder/Settlement.h"

namespace core {
class DbTool;
}

namespace finder {

// `sysDb` is the system database that holds the kinds' OrderList rows.
SettlementBooks SettlementBooksOfBills(core::DbTool& db, core::DbTool& sysDb);

}  // namespace finder
