#pragma once
// What the goods, bill and room procedures take from their neighbours: the
// account session they work in, the system parameters and user settings they
// read, and the main window's progress display.
//
// The session: an entry point that is handed one (saving a bill, saving the
// consumption lines of a front-desk bill, charging) enters it with a
// SessionScope for as long as it runs, so that everything it calls below
// works on that session's connection and parameters. Outside any scope the
// program's open account set and parameters serve.

#include <functional>

#include <QString>

namespace core {
class DbTool;
}
namespace params {
class AccountSession;
}

namespace goods {

class SessionScope {
 public:
  explicit SessionScope(const params::AccountSession& session);
  ~SessionScope();
  SessionScope(const SessionScope&) = delete;
  SessionScope& operator=(const SessionScope&) = delete;

 private:
  const params::AccountSession* previous_;
};
// The session of the innermost scope; null outside every scope.
const params::AccountSession* ScopedSession();

// The list price a sales line starts from (user setting DftPriceType, stored
// as the number; any other number counts as the sale price).
enum class PriceLevel : int { SalePrice = 0, Price1 = 1, Price2 = 2, CustomersLastPrice = 3 };

struct GoodsParms {
  int MoneyLen = 2;       // Pub_ParmSet MoneyLen: decimals of money sums
  int AllowZeroKC = 1;    // Pub_ParmSet AllowZeroKC: 0 refuses a negative stock (KC = stock, 库存)
  int DftPriceType = 0;   // user setting DftPriceType: a PriceLevel
  QString BaseMoney;      // base currency of the account set
};

// The values in force: inside a session scope the session's parameters (with
// the user settings of the provider); otherwise, with a provider installed
// (the program installs ParmsOfAccountSet at start-up), its answer, else the
// values last set.
GoodsParms Parms();
void SetParms(const GoodsParms& parms);
void SetParmsProvider(std::function<GoodsParms()> provider);
bool HasParmsProvider();
// The values of the open account set's parameters and the user settings.
GoodsParms ParmsOfAccountSet();

// The scoped session's connection, else the program's open account set;
// null when there is neither.
core::DbTool* AccountDb();

// The main window's progress display (core::Progress; nothing shows until
// the main window installs its sink).
void ProgressOn(const QString& caption);
void ProgressValue(int percent);
void ProgressOff(const QString& caption);

}  // namespace goods
