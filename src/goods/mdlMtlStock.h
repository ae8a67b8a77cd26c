#pragma once
// Stock per warehouse and batch. Stock is Sum(Amount*IOType) over the
// movement views, by warehouse name and goods code. JXC_CKCJB keeps that sum
// of each pair (the stock cache) beside the pair's limits: recomputed from
// history by a refresh, moved by a bill's own quantities when the bill is
// saved, deleted or voided (StockMoves).
//
// Which view: the check before saving, the stock-take book quantity and the
// cache refresh read v_cjkcYL (front-desk consumption included) when
// core::gUseYLStockView is 1, v_cjkc otherwise.

#include <memory>
#include <optional>
#include <vector>

#include <QString>
#include <QStringList>

#include "core/Decimal.h"
#include "core/db/DbTool.h"
#include "goods/LineGrid.h"
#include "goods/Outcome.h"
#include "goods/clsMtl.h"
#include "params/clsCalcParm.h"

namespace core {
class DbTool;
}

namespace goods {

// Warehouses by Name + "K" (item Code and name), in OrderNo order; loaded on
// first need.
extern params::CalcParmDict gCKDict;

namespace mdlMtl {

// May the lines of one bill be saved as moving through the warehouse
// (direction 1 in, -1 out)? Each line's BillCode is the bill's code. A line is
// checked against the stock the bill leaves after it and every earlier line
// of the same goods: the bill's stored lines are left out, its lines as they
// are now counted (`replaceStored`); or, where only the lines added now are
// checked (the front desk's added consumption), the stored lines stay
// counted and the lines are added to them. Sets CurCkSumAmount, UpAmount, DownAmount and KCFlag of
// each line; the stock-limit warnings come back as notes for the window. With
// AllowZeroKC 0 a goods line (not a service, room or room-charge line) that
// leaves a negative stock fails the check, the reason saying why (the
// warnings of the lines before it kept as notes). Fails (logged) when the
// stock cannot be read. Nothing is shown here.
Outcome IsValidMtlsEx(const QString& ckName, const std::vector<MtlPtr>& lines, int direction,
                      bool replaceStored = true);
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
// Inside a StockMoves scope a refresh of lines of the scope's bills is only
// noted (the scope's Finish sets the cache and CurCkSumAmount); one of other
// lines is done at once and its pairs recomputed again at Finish.
// `atCommit`: inside the caller's transaction the figures of the cache rows
// that exist go to the server with its commit (the caller reads none of them
// back before). A warehouse left empty is the pair's '' as the movements
// hold it.
bool RefreshStockCaches(const QString& ckName, const std::vector<clsMtl*>& lines, const QString& writtenBill,
                        bool atCommit = false);
// RefreshStockCaches outside a StockMoves scope in two halves, so that its
// reads can go to the server with other statements (DbTool::RunTogether):
// Plan gives the reads (false when the refresh is not to be split: inside a
// StockMoves scope, more goods than one read takes); once they ran,
// Finish writes the cache rows and the lines' CurCkSumAmount from their rows.
// `added`: the lines were all just added under `writtenBill` and no other
// line of it changed: each pair's cache row moves by their movements
// instead of the goods' whole history being summed again (a pair whose row
// cannot be taken as the running figure is still summed).
struct StockRefresh {
  QString ckName;
  std::vector<clsMtl*> lines;
  QString writtenBill;
  QStringList codes;
  bool repeated = false;
  bool added = false;
  std::vector<core::DbTool::Together> reads;
};
bool PlanStockRefresh(const QString& ckName, const std::vector<clsMtl*>& lines, const QString& writtenBill,
                      StockRefresh& plan, bool added = false);
bool FinishStockRefresh(StockRefresh& plan, bool atCommit);

// The stock cache kept by movement. A bill's save, delete or void opens a
// StockMoves in its transaction before it changes anything and tracks the
// bill's code; while the scope is open, refreshes of that bill's lines are
// noted instead of re-summing the goods' whole history, and Finish (still
// inside the transaction) moves each pair's cache row by what the tracked
// bills' own movements changed: their sum in the stock view after, less the
// sum before. A pair whose row cannot be taken as the running figure (none,
// several, or not written by a refresh or a move: GG other than "1") is
// recomputed from history, as is every pair a refresh of other lines touched
// meanwhile. Each noted line's CurCkSumAmount is then what a refresh right
// after it would have set: the stock after it, without the later lines.
// Scopes nest (a derived bill's earlier copy deleted inside a save); each
// finishes on its own. Noted lines must live until Finish. A scope that is
// not finished (the unit failed) writes nothing.
class StockMoves {
 public:
  explicit StockMoves(core::DbTool& db);
  ~StockMoves();
  StockMoves(const StockMoves&) = delete;
  StockMoves& operator=(const StockMoves&) = delete;

  // A stored bill about to change: its movements as they stand are read now.
  // False (logged) when they cannot be read.
  bool Track(const QString& billCode);
  // A bill code with no movements so far (a new bill's code).
  void TrackNew(const QString& billCode);
  // A new bill's code whose movements will be exactly its lines noted in
  // this scope (each with its warehouse, direction and quantity as noted;
  // a line of a void bill or with no direction moves nothing): Finish takes
  // them from the notes instead of reading them back. For a save that
  // writes all of a valid bill's lines itself and notes each.
  void TrackWritten(const QString& billCode);
  // Moves the caches and sets the noted lines' stock; false when a read or
  // write failed (the reason in the account set's LastError).
  bool Finish();

  struct Impl;

 private:
  std::unique_ptr<Impl> d_;
};

// A pair whose cache row differs from its stock summed from history.
struct StockDrift {
  QString ckName, code;
  core::Decimal cached, summed;
};
// Every pair whose cached amount (several rows: their sum; none: 0) is not
// its stock summed from the stock view; pairs with neither a row nor any
// movement are not listed. Empty when all agree; nullopt when a read failed.
std::optional<std::vector<StockDrift>> StockCacheDrift(core::DbTool& db);
// Every drifting pair (StockCacheDrift) written again from its movements
// into its one running row, in the caller's unit (after movements were
// cleared in bulk). False when a step failed.
bool RecomputeStockCache(core::DbTool& db);

}  // namespace mdlMtl
}  // namespace goods
