#pragma once
// The books of an account set checked as a whole: what the program stores
// about money and stock must add up, whatever road wrote it. Each identity
// is read from the tables afresh and compared with the figures the program
// keeps (settlement totals, tile states, technician states, the stock cache,
// partner and member totals, bill deposits), and the codes the rows name
// with the records they name.
//
// The fixtures of the folders that write money or stock call CheckBooksAtEnd
// as they close their account set, so every test that opens one is held to
// the identities. A test that reproduces a fault and leaves the books broken
// on purpose says so first with BooksBrokenOnPurpose.

#include <vector>

#include <QString>

namespace core {
class DbTool;
}

namespace testsupport {

enum class BooksIdentity {
  Settlements,  // a settlement and the stored lines of the bills it settles, and its parts
  Tiles,        // a tile is open exactly when it holds an open bill; attached tiles hang under open ones
  Technicians,  // busy exactly when a running service of an open bill names him
  StockCache,   // the running stock figures equal the movements they cache
  Partners,     // vendor and customer totals equal their bills
  Members,      // stored value, points and spending equal his top-ups, his bills (the member kinds only) and payments
  Deposits,     // a bill's deposit equals its deposit rows
  Codes,        // every record a row names (bills::Namings, every kind) exists
  Cards,        // no two members share a card number
  PaidOut,      // no settlement collects less than nothing unless its deposits exceed its total
};

QString IdentityName(BooksIdentity identity);

// One broken identity, with the rows that break it.
struct BooksBreak {
  BooksIdentity identity;
  QString what;
};

struct BooksReport {
  bool read = true;  // false: the set could not be read (error says why)
  QString error;
  std::vector<BooksBreak> breaks;
  QString text() const;
};

// Reads the account set and returns every broken identity. Tables the set
// lacks (an older or a partial set) leave their identities out.
BooksReport CheckBooks(core::DbTool& db);

// The current test leaves `identity` broken on purpose (a fault being shown
// as it is, or a road that is not the program's own): the check at its end
// leaves that identity out. `why` is one line.
void BooksBrokenOnPurpose(BooksIdentity identity, const char* why);

// Whether this test executable holds its account sets to the books (set by
// the runner of the folders that write money or stock).
void SetBooksChecked(bool on);
bool BooksChecked();

// The test class running now ("frontdesk.boardops"), set by the runner.
void SetBooksClass(const QString& name);

// Called by a fixture as it closes an account set: checks the books and
// fails the current test with every broken identity. Outside a test
// function the breaks are printed and counted (BooksFailuresOutsideTests).
void CheckBooksAtEnd(core::DbTool& db);
int BooksFailuresOutsideTests();
// How often the books were checked in this process and how long it took.
QString BooksCheckCost();

}  // namespace testsupport
