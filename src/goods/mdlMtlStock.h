#pragma once
// Stock per warehouse and batch. Stock is never kept as a running balance: it
// is Sum(Amount*IOType) over the movement views, by warehouse name and goods
// code. JXC_CKCJB keeps the last such sum of each pair (the stock cache) beside
// the pair's limits.
//
// Which view: the check before saving reads v_cjio; the stock-take book
// quantity and the cache refresh read v_cjkcYL (front-desk consumption
// included) when core::gUseYLStockView is 1, v_cjkc otherwise.

#include <vector>

#include <QString>

#include "goods/LineGrid.h"
#include "goods/Outcome.h"
#include "goods/clsMtl.h"
#include "params/clsCalcParm.h"

namespace goods {

// Warehouses by Name + "K" (item Code and name), in OrderNo order; loaded on
// first need.
extern params::CalcParmDict gCKDict;

namespace mdlMtl {

// May the lines of one bill be saved as moving through the warehouse
// (direction 1 in, -1 out)? Each line's BillCode is the bill's code. A line is
// checked against the stock the bill leaves after it and every earlier line
// of the same goods: the bill's stored lines are left out, its lines as they
// are now counted. Sets CurCkSumAmount, UpAmount, DownAmount and KCFlag of
// each line; the stock-limit warnings come back as notes for the window. With
// AllowZeroKC 0 a goods line (not a service, room or room-charge line) that
// leaves a negative stock fails the check, the reason saying why (the
// warnings of the lines before it kept as notes). Fails (logged) when the
// stock cannot be read. Nothing is shown here.
Outcome IsValidMtlsEx(const QString& ckName, const std::vector<MtlPtr>& lines, int direction);
// The same for one line.
Outcome IsValidMtlEx(const QString& ckName, clsMtl& line, int direction);

// Loads gCKDict from JXC_CK; ResetCKInfo empties it (a new account set).
void InitCKInfo();
void ResetCKInfo();
// The stock text of the line's goods: a header line "Code|name" and one line
// per warehouse (kind 0) or batch (kind 1) holding stock. Cached on the line
// (CKAmountInfo / CKPHAmountInfo) until asked with refresh. "" when the stock
// cannot be read.
QString GetCKAmountInfo(clsMtl& line, bool refresh, int kind);
// The tip beside a goods grid: the batch text when one was asked for and
// holds batches, else the warehouse text.
QString GetCKAmountTip(clsMtl& line, bool refresh);

// The book quantity of a stock-take: the stock of the goods in the warehouse
// without the bill `leaveOutBill` (none when empty), from the stock view;
// also written into the pair's cache row when it has one. False when it
// cannot be read.
bool UpdateCKKCStock(const QString& ckName, const QString& code, const QString& leaveOutBill, core::Decimal& stock);

// A stock-take line in its grid row: the book quantity (QMAmount) from the
// stock without `leaveOutBill`, the counted quantity (PDAmount) set to it
// while still 0, and the difference as the line's Amount; line and cells of
// the columns the grid has. Also rewrites the pair's cache amount.
void UpdateCKKC(LineGrid& grid, const QString& ckName, clsMtl& line, int row, const QString& leaveOutBill);
// Every line of the grid, leaving out no bill.
void UpdateCKKCAll(LineGrid& grid, const QString& ckName);

// Called by the bill window after it writes a line into a row; offers no
// batch list here and changes nothing.
inline void UpdatePHByMtl(LineGrid&, const QString&, clsMtl&, int, int, const QString&) {}

// Recomputes the stock of the line's goods in the warehouse into the line's
// CurCkSumAmount and the pair's cache row (GG "1"): one row stays per pair,
// keeping its limits (the first non-zero limits of merged duplicates), and a
// missing row is added. One transaction; false when it failed (nothing
// changed, the reason in the account set's LastError).
bool RefreshStockCache(const QString& ckName, clsMtl& line);
// The same for the goods of several lines at once (each pair once). With
// `writtenBill` the lines were just written, in this order, under that bill:
// each line's CurCkSumAmount is the stock after it, leaving out the bill's
// later lines, as if the stock had been refreshed after each line.
bool RefreshStockCaches(const QString& ckName, const std::vector<clsMtl*>& lines, const QString& writtenBill);

}  // namespace mdlMtl
}  // namespace goods
