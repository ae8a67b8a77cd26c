#pragma once
// What the goods procedures take from their neighbours: the open account set,
// the system parameters and user settings they read, and the main window's
// progress display. The neighbours install their side once; until then the
// defaults below apply (the shipped parameter values).

#include <functional>

#include <QString>

namespace core {
class DbTool;
}

namespace goods {

// The list price a sales line starts from (user setting DftPriceType, stored
// as the number; any other number counts as the sale price).
enum class PriceLevel : int { SalePrice = 0, Price1 = 1, Price2 = 2, CustomersLastPrice = 3 };

struct GoodsParms {
  int MoneyLen = 2;       // Pub_ParmSet MoneyLen: decimals of money sums
  int AllowZeroKC = 1;    // Pub_ParmSet AllowZeroKC: 0 refuses a negative stock (KC = stock, 库存)
  int DftPriceType = 0;   // user setting DftPriceType: a PriceLevel
  QString BaseMoney;      // base currency of the account set
};

// The values in force. With a provider installed (the parameter loader of the
// account set), its answer; otherwise the values last set.
GoodsParms Parms();
void SetParms(const GoodsParms& parms);
void SetParmsProvider(std::function<GoodsParms()> provider);
// The values of the open account set's parameters and the user settings;
// the main window installs it as the provider when it opens an account set.
GoodsParms ParmsOfAccountSet();

// The open account set (core::gDbAdo); null when none is open.
core::DbTool* AccountDb();

// The main window's progress display (core::Progress; nothing shows until
// the main window installs its sink).
void ProgressOn(const QString& caption);
void ProgressValue(int percent);
void ProgressOff(const QString& caption);

}  // namespace goods
