#include "goods/mdlMtlStock.h"

#include <algorithm>
#include <map>
#include <set>

#include <QHash>
#include <QSet>

#include "core/Globals.h"
#include "core/db/DbTool.h"
#include "core/db/ScopedTransaction.h"
#include "core/mdlFile.h"
#include "dictionaries/mdlIndex.h"
#include "goods/GoodsContext.h"
#include "goods/GoodsLogs.h"
#include "goods/GoodsValues.h"

namespace goods {

params::CalcParmDict gCKDict;

namespace mdlMtl {

using core::DbTool;
using core::Decimal;

namespace {

QString stockView() { return core::gUseYLStockView == 1 ? QStringLiteral("v_cjkcYL") : QStringLiteral("v_cjkc"); }

// The warehouse name a stock figure is kept under: a line written without a
// warehouse (the desk's default warehouse left empty) stands under '' in the
// stock views, rows loaded without the column under NULL; both are the one
// figure of no warehouse, kept under ''. A null name bound into "CKName = ?"
// matched no row, so every refresh added one more cache row for the pair.
QString warehouseKey(const QString& ckName) {
  const QString key = ckName.trimmed();
  return key.isNull() ? QStringLiteral("") : key;
}

// The condition on a row's CKName for the warehouse `key` (one value bound,
// the key): no warehouse takes in '' and NULL alike.
QString warehouseIs(const QString& key) {
  return key.isEmpty() ? QStringLiteral("(CKName = ? Or CKName Is Null)") : QStringLiteral("CKName = ?");
}

QString zeroStockMessage(const clsMtl& line, const QString& ckName, Decimal stock) {
  return QStringLiteral("  商品[") + line.Code + QStringLiteral("  ") + line.name + QStringLiteral("]在仓库 [") + ckName +
         QStringLiteral("]中当前库存为 [ ") + values::StockNumberText(stock) + QStringLiteral("],将出现负库存") +
         values::StockNumberText(line.CurCkSumAmount) + QStringLiteral("小于零!") + QStringLiteral("\n\n") +
         QStringLiteral(" 因为您在系统选项中设置了不允许零库存出库,整张单据将无法保存，请您先增加该商品库存再做出库操作！") +
         QStringLiteral("\n\n") +
         QStringLiteral("您可以在【系统维护】-【系统选项】中的【常规】设置中 【仓库选项设置】中设置 是否运行负库存出库！");
}

// Services, rooms and room charges carry no stock.
bool holdsStock(const clsMtl& line) {
  return !line.IsKind(LineKind::Service) && !line.IsKind(LineKind::Room) && !line.IsKind(LineKind::RoomCharge);
}

struct PairStock {
  Decimal stock;  // without the bill
  Decimal up, down;
  Decimal moved;  // the bill's lines so far
};

QString trimBlanks(const QString& s) {
  int b = 0, e = int(s.size());
  while (b < e && s[b] == ' ') ++b;
  while (e > b && s[e - 1] == ' ') --e;
  return s.mid(b, e - b);
}

}  // namespace

namespace {

Outcome checkLines(const QString& ckName, const std::vector<clsMtl*>& lines, int direction, bool replaceStored) {
  const QString proc = QStringLiteral("IsValidMtlEx");
  DbTool* db = AccountDb();
  auto unreadable = [&](const QString& sql, const QString& error) {
    kMtlLog.Error(proc, sql, error);
    return Outcome::Failed(error);
  };
  if (!db) return unreadable({}, QStringLiteral("没有打开的帐套"));
  // The stock and limits of all the goods, read per bill in two statements
  // (not two per goods).
  std::map<QString, QStringList> codesOfBill;
  for (const clsMtl* line : lines) {
    if (!line) continue;
    QStringList& codes = codesOfBill[line->BillCode];
    if (!codes.contains(line->Code)) codes << line->Code;
  }
  std::map<std::pair<QString, QString>, PairStock> pairs;  // (code, bill) -> stock
  constexpr int kCheckCodesPerRead = 500;
  for (const auto& [bill, codes] : codesOfBill)
    for (int from = 0; from < codes.size(); from += kCheckCodesPerRead) {
      const QStringList part = codes.mid(from, kCheckCodesPerRead);
      const QString marks = QStringList(part.size(), QStringLiteral("?")).join(QStringLiteral(", "));
      QVariantList params{ckName};
      for (const QString& code : part) params << code;
      // The stock as the edition keeps it (the front desk's sales counted
      // where they are), without the bill's stored lines when the lines
      // checked take their place.
      const QString stockSql =
          QStringLiteral("Select CLCode, Sum(Amount*IOType) as SumAmount From %1 Where CkName = ? And CLCode In (%2)%3 "
                         "Group By CLCode")
              .arg(stockView(), marks, replaceStored ? QStringLiteral(" And BillCode <> ?") : QString());
      core::RecordsetPtr sums =
          db->OpenRecordset(stockSql, replaceStored ? params + QVariantList{bill} : params);
      if (!sums) return unreadable(stockSql, db->LastError());
      for (const QString& code : part) pairs[{code, bill}] = PairStock{};
      for (; !sums->Eof(); sums->MoveNext())
        pairs[{sums->Text(QStringLiteral("CLCode")), bill}].stock = values::NumberOf(sums->Field(1));
      const QString limitSql =
          QStringLiteral("Select CLCode, UpAmount, DownAmount From JXC_CKCJB Where CKName = ? And CLCode In (%1) Order By ID")
              .arg(marks);
      core::RecordsetPtr limits = db->OpenRecordset(limitSql, params);
      if (!limits) return unreadable(limitSql, db->LastError());
      QSet<QString> limited;  // the first row of a pair holds its limits
      for (; !limits->Eof(); limits->MoveNext()) {
        const QString code = limits->Text(QStringLiteral("CLCode"));
        if (limited.contains(code)) continue;
        limited.insert(code);
        PairStock& p = pairs[{code, bill}];
        p.up = limits->Dec(QStringLiteral("UpAmount"));
        p.down = limits->Dec(QStringLiteral("DownAmount"));
      }
    }
  const bool allowNegative = Parms().AllowZeroKC != 0;
  Outcome out;
  for (clsMtl* line : lines) {
    if (!line) continue;
    PairStock& p = pairs[{line->Code, line->BillCode}];
    p.moved += Decimal(direction) * line->Amount();
    line->CurCkSumAmount = p.stock + p.moved;
    line->UpAmount = p.up;
    line->DownAmount = p.down;
    const QString warning = line->GetWarnMsg(ckName);
    if (holdsStock(*line) && !allowNegative && line->CurCkSumAmount.isNegative()) {
      Outcome refused = Outcome::Failed(zeroStockMessage(*line, ckName, p.stock));
      refused.notes = out.notes;
      return refused;
    }
    if (!warning.isEmpty()) out.notes << warning;
  }
  return out;
}

}  // namespace

Outcome IsValidMtlsEx(const QString& ckName, const std::vector<MtlPtr>& lines, int direction, bool replaceStored) {
  std::vector<clsMtl*> raw;
  raw.reserve(lines.size());
  for (const MtlPtr& m : lines) raw.push_back(m.get());
  return checkLines(ckName, raw, direction, replaceStored);
}

Outcome IsValidMtlEx(const QString& ckName, clsMtl& line, int direction) {
  return checkLines(ckName, {&line}, direction, true);
}

void InitCKInfo() {
  gCKDict.Clear();
  DbTool* db = AccountDb();
  if (!db) return;
  core::RecordsetPtr rs = db->OpenRecordset(QStringLiteral("Select * From JXC_CK Order By OrderNo, ID"));
  if (!rs) return kMtlLog.Error(QStringLiteral("InitCKInfo"), {}, db->LastError());
  for (; !rs->Eof(); rs->MoveNext()) {
    auto item = std::make_shared<params::clsCalcParm>();
    item->Code = rs->Text(QStringLiteral("Code"));
    item->name = rs->Text(QStringLiteral("Name"));
    gCKDict.Add(item->name + 'K', item);
  }
}

void ResetCKInfo() { gCKDict.Clear(); }

QString GetCKAmountInfo(clsMtl& line, bool refresh, int kind) {
  const bool batches = kind == 1;
  QString& cached = batches ? line.CKPHAmountInfo : line.CKAmountInfo;
  if (!refresh && !cached.isEmpty()) return cached;
  if (gCKDict.Count() == 0) InitCKInfo();
  QString text = line.Code + '|' + line.name + QStringLiteral("\n");
  DbTool* db = AccountDb();
  if (gCKDict.Count() > 0 && db) {
    QStringList marks;
    QVariantList params;
    for (int i = 0; i < gCKDict.Count(); ++i) {
      marks << QStringLiteral("?");
      params << gCKDict.ItemAt(i)->name;
    }
    params << line.Code;
    const QString sql = QStringLiteral("Select * From %1 Where CKName In (%2) And CLCode = ? Order By ID")
                            .arg(batches ? QStringLiteral("JXC_CKCJBPH") : QStringLiteral("JXC_CKCJB"), marks.join(','));
    core::RecordsetPtr rs = db->OpenRecordset(sql, params);
    if (!rs) {
      kMtlLog.Error(QStringLiteral("GetCKAmountInfo"), {}, db->LastError());
      cached.clear();
      return {};
    }
    for (; !rs->Eof(); rs->MoveNext()) {
      const Decimal amount = rs->Dec(QStringLiteral("Amount"));
      if (amount.isZero()) continue;
      text += QStringLiteral("仓库:") + rs->Text(QStringLiteral("CKName"));
      if (batches) text += QStringLiteral("|批号:") + rs->Text(QStringLiteral("PiHao"));
      text += QStringLiteral("|当前库存：") + amount.toString() + QStringLiteral("\n");
    }
  }
  cached = text;
  return text;
}

QString GetCKAmountTip(clsMtl& line, bool refresh) {
  line.CKAmountInfo = GetCKAmountInfo(line, refresh, 0);
  const QString header = line.Code + '|' + line.name + QStringLiteral("\n");
  const QString batches = trimBlanks(line.CKPHAmountInfo);
  if (!batches.isEmpty() && batches != header) return line.CKPHAmountInfo;
  return line.CKAmountInfo;
}

namespace {

// The stock of a goods in a warehouse from the stock view, leaving out one
// bill when it is named; false (sql holds the statement) when the read failed.
bool stockInWarehouse(DbTool& db, const QString& ckName, const QString& code, const QString& leaveOutBill,
                      Decimal& stock, QString& sql) {
  sql = QStringLiteral("Select Sum(IOType*Amount) As SumAmount From %1 Where %2 And CLCode = ?").arg(stockView(), warehouseIs(ckName));
  QVariantList params{ckName, code};
  if (!leaveOutBill.isEmpty()) {
    sql += QStringLiteral(" And BillCode <> ?");
    params << leaveOutBill;
  }
  const QVariant sum = db.Scalar(sql, params);
  if (!sum.isValid() && !db.LastError().isEmpty()) return false;
  stock = values::NumberOf(sum);
  return true;
}

}  // namespace

bool UpdateCKKCStock(const QString& warehouse, const QString& code, const QString& leaveOutBill, Decimal& stock) {
  const QString ckName = warehouseKey(warehouse);
  DbTool* db = AccountDb();
  if (!db) return false;
  QString sql;
  if (!stockInWarehouse(*db, ckName, code, leaveOutBill, stock, sql)) {
    kMtlLog.Error(QStringLiteral("UpdateCKKC"), sql, db->LastError());
    return false;
  }
  // A figure without a bill is not the running stock: the row is marked so
  // that the next bill moving the pair recomputes it instead of moving it.
  if (!db->Execute(QStringLiteral("Update JXC_CKCJB Set Amount = ?, GG = ? Where %1 And CLCode = ?").arg(warehouseIs(ckName)),
                   {QVariant::fromValue(stock), leaveOutBill.isEmpty() ? QStringLiteral("1") : QString(), ckName, code})) {
    kMtlLog.Error(QStringLiteral("UpdateCKKC"), {}, db->LastError());
    return false;
  }
  return true;
}

namespace {

// The codes of the lines, each once; `repeated` when a code came twice.
QStringList codesOfLines(const std::vector<clsMtl*>& lines, bool& repeated) {
  QStringList codes;
  QSet<QString> seen;
  repeated = false;
  for (const clsMtl* line : lines) {
    if (!line) continue;
    if (seen.contains(line->Code)) {
      repeated = true;
      continue;
    }
    seen.insert(line->Code);
    codes << line->Code;
  }
  return codes;
}

// "?, ?, ?" for n values.
QString stockMarks(int n) { return QStringList(n, QStringLiteral("?")).join(QStringLiteral(", ")); }

constexpr int kStockCodesPerRead = 500;

// The stock cache rows of a warehouse's goods as read: each goods' rows,
// oldest first, with the first non-zero limits.
struct PairRows {
  std::vector<qint64> ids;
  Decimal up, down;
};

// The read of the goods' stock summed from the stock view (Part 0) and of
// their cache rows (Part 1, oldest first), at most kStockCodesPerRead goods;
// `ckName` a warehouseKey.
core::DbTool::Together stockRowsRead(const QString& ckName, const QStringList& part) {
  const QString marks = stockMarks(int(part.size()));
  QVariantList params{ckName};
  for (const QString& code : part) params << code;
  return core::DbTool::Together(
      QStringLiteral("Select 0 As Part, 0 As ID, CLCode, Sum(IOType*Amount) As Amount, 0 As UpAmount, 0 As DownAmount "
                     "From %1 Where %3 And CLCode In (%2) Group By CLCode "
                     "Union All Select 1, ID, CLCode, 0, UpAmount, DownAmount From JXC_CKCJB "
                     "Where %3 And CLCode In (%2) Order By 1, 2")
          .arg(stockView(), marks, warehouseIs(ckName)),
      params + params, true);
}

void takeStockRows(core::Recordset& rs, std::map<QString, Decimal>& stock, std::map<QString, PairRows>& rows) {
  for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
    const QString code = rs.Text(QStringLiteral("CLCode"));
    if (rs.Int(QStringLiteral("Part")) == 0) {
      stock[code] = values::NumberOf(rs.Field(QStringLiteral("Amount")));
      continue;
    }
    PairRows& p = rows[code];
    p.ids.push_back(rs.Int(QStringLiteral("ID")));
    if (p.up.isZero()) p.up = rs.Dec(QStringLiteral("UpAmount"));
    if (p.down.isZero()) p.down = rs.Dec(QStringLiteral("DownAmount"));
  }
}

// The figures read written into the goods' cache rows: one row stays per
// pair, a missing one is added, duplicates (two workstations adding a pair
// at once) merge into the oldest, which keeps the limits the rows carried.
// With `atCommit` the figures of the rows kept go to the server with the
// unit's commit (nothing in the unit reads them back before).
bool writeStockRows(DbTool& db, const QString& ckName, const QStringList& codes, std::map<QString, Decimal>& stock,
                    const std::map<QString, PairRows>& rows, bool atCommit) {
  int missing = 0;
  for (const QString& code : codes) missing += rows.count(code) ? 0 : 1;
  qint32 nextID = missing > 0 ? dictionaries::mdlIndex::GetNextIDs(&db, QStringLiteral("JXC_CKCJB"), QString(), missing) : 0;
  if (missing > 0 && nextID <= 0) return false;
  for (const QString& code : codes) {
    const auto stockValue = QVariant::fromValue(stock[code]);
    const auto r = rows.find(code);
    if (r == rows.end()) {
      if (!db.Execute(QStringLiteral("Insert Into JXC_CKCJB (ID, CKName, CLCode, Amount, UpAmount, DownAmount, GG) "
                                     "Values (?, ?, ?, ?, 0, 0, '1')"),
                      {nextID++, ckName, code, stockValue}))
        return false;
      continue;
    }
    const qint64 keepId = r->second.ids.front();
    if (r->second.ids.size() > 1 &&
        !db.Execute(QStringLiteral("Delete From JXC_CKCJB Where %1 And CLCode = ? And ID <> ?").arg(warehouseIs(ckName)),
                    {ckName, code, keepId}))
      return false;
    const QString update = QStringLiteral("Update JXC_CKCJB Set GG = '1', Amount = ?, UpAmount = ?, DownAmount = ? Where ID = ?");
    const QVariantList values{stockValue, QVariant::fromValue(r->second.up), QVariant::fromValue(r->second.down), keepId};
    if (!(atCommit ? db.ExecuteAtCommit(update, values) : db.Execute(update, values))) return false;
  }
  return true;
}

// The goods' stock in the warehouse summed from the stock view, written into
// their cache rows (writeStockRows). Runs in the caller's unit.
bool recomputeStockRows(DbTool& db, const QString& warehouse, const QStringList& codes, std::map<QString, Decimal>& stock,
                        bool atCommit = false) {
  const QString ckName = warehouseKey(warehouse);
  std::map<QString, PairRows> rows;
  for (int from = 0; from < codes.size(); from += kStockCodesPerRead) {
    const core::DbTool::Together read = stockRowsRead(ckName, codes.mid(from, kStockCodesPerRead));
    core::RecordsetPtr rs = db.OpenRecordset(read.sql, read.params);
    if (!rs) return false;
    takeStockRows(*rs, stock, rows);
  }
  return writeStockRows(db, ckName, codes, stock, rows, atCommit);
}

// Each line's CurCkSumAmount after lines written one after another: the
// stock of its goods less what the lines after it moved (`moved`: each
// line's movement by ID, as the stock view counts it).
void setStockAfterLines(const std::vector<clsMtl*>& lines, std::map<QString, Decimal>& stock,
                        const std::map<qint64, Decimal>& moved) {
  std::map<QString, Decimal> later;
  for (auto it = lines.rbegin(); it != lines.rend(); ++it) {
    clsMtl* line = *it;
    if (!line) continue;
    line->CurCkSumAmount = stock[line->Code] - later[line->Code];
    const auto c = moved.find(line->ID);
    if (c != moved.end()) later[line->Code] += c->second;
  }
}

// The movements of the bill's lines in the warehouse, by line ID.
core::DbTool::Together ownMovesRead(const QString& ckName, const QString& bill) {
  return core::DbTool::Together(
      QStringLiteral("Select ID, IOType*Amount As Moved From v_cjkc Where %1 And BillCode = ?").arg(warehouseIs(ckName)),
      {ckName, bill}, true);
}

void takeOwnMoves(core::Recordset& rs, std::map<qint64, Decimal>& moved) {
  for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) moved[rs.Int(QStringLiteral("ID"))] = values::NumberOf(rs.Field(1));
}

// Recomputes at once, in a unit of its own (see RefreshStockCaches).
bool refreshFromHistory(DbTool& db, const QString& ckName, const std::vector<clsMtl*>& lines, const QString& writtenBill,
                        bool atCommit = false) {
  bool repeated = false;
  const QStringList codes = codesOfLines(lines, repeated);
  if (codes.isEmpty()) return true;
  core::ScopedTransaction tx(db);
  if (!tx.ok()) return false;
  std::map<QString, Decimal> stock;
  if (!recomputeStockRows(db, ckName, codes, stock, atCommit)) return false;
  // Lines just written one after another each hold the stock after
  // themselves: the movements of the bill's later lines of the same goods
  // are left out (as the stock view counts them).
  std::map<qint64, Decimal> moved;
  if (repeated && !writtenBill.isEmpty()) {
    const core::DbTool::Together read = ownMovesRead(ckName, writtenBill);
    core::RecordsetPtr own = db.OpenRecordset(read.sql, read.params);
    if (!own) return false;
    takeOwnMoves(*own, moved);
  }
  setStockAfterLines(lines, stock, moved);
  return tx.Commit();
}

using StockPair = std::pair<QString, QString>;  // (warehouse, goods code)

// A column of the current row by its place, as text.
QString textAt(const core::Recordset& rs, int column) { return core::dbvalue::ToText(rs.Field(column)); }

// The innermost open StockMoves of this thread.
thread_local StockMoves::Impl* tOpenStockMoves = nullptr;

}  // namespace

struct StockMoves::Impl {
  DbTool& db;
  Impl* parent = nullptr;
  bool finished = false;
  QStringList bills;                      // tracked codes
  QSet<QString> written;                  // tracked codes whose movements are their noted lines
  std::map<StockPair, Decimal> before;    // the tracked bills' movements when tracked
  std::set<StockPair> exact;              // recomputed from history at Finish
  struct Noted {
    QString ckName;
    clsMtl* line;
    qint64 id;
    // The line as it was written, for a bill tracked as written.
    QString bill, lineCk;
    Decimal moved;  // direction × quantity; zero when it moves nothing
  };
  std::vector<Noted> noted;               // refreshes asked, in order

  explicit Impl(DbTool& d) : db(d) {}

  bool tracks(const QString& bill) const { return !bill.isEmpty() && bills.contains(bill); }

  // Every movement row of the bills in the stock view: (warehouse, goods,
  // bill, line ID, quantity with its direction).
  struct Movement {
    StockPair pair;
    QString bill;
    qint64 id;
    Decimal moved;
  };
  bool readMovements(const QStringList& codes, std::vector<Movement>& out) {
    for (int from = 0; from < codes.size(); from += kStockCodesPerRead) {
      const QStringList part = codes.mid(from, kStockCodesPerRead);
      QVariantList params;
      for (const QString& code : part) params << code;
      core::RecordsetPtr rs = db.OpenRecordset(
          QStringLiteral("Select CKName, CLCode, BillCode, ID, IOType*Amount As Moved From %1 Where BillCode In (%2)")
              .arg(stockView(), stockMarks(int(part.size()))),
          params);
      if (!rs) return false;
      // By place: the columns are the statement's own.
      for (; !rs->Eof(); rs->MoveNext())
        out.push_back({{textAt(*rs, 0), textAt(*rs, 1)}, textAt(*rs, 2), values::NumberOf(rs->Field(3)).toInt64(),
                       values::NumberOf(rs->Field(4))});
    }
    return true;
  }

  // A pair recomputed from history while this scope (and those around it)
  // is open has the scope's earlier movements in it already.
  void markExact(const StockPair& pair) {
    for (Impl* s = this; s; s = s->parent) s->exact.insert(pair);
  }
};

StockMoves::StockMoves(DbTool& db) : d_(std::make_unique<Impl>(db)) {
  d_->parent = tOpenStockMoves;
  tOpenStockMoves = d_.get();
}

StockMoves::~StockMoves() {
  // Scopes close innermost first; an unfinished one leaves its notes unused.
  if (tOpenStockMoves == d_.get()) tOpenStockMoves = d_->parent;
}

bool StockMoves::Track(const QString& billCode) {
  if (billCode.isEmpty() || d_->tracks(billCode)) return true;
  std::vector<Impl::Movement> rows;
  if (!d_->readMovements({billCode}, rows)) {
    kMtlLog.Error(QStringLiteral("StockMoves"), billCode, d_->db.LastError());
    return false;
  }
  for (const Impl::Movement& m : rows) d_->before[m.pair] += m.moved;
  d_->bills << billCode;
  return true;
}

void StockMoves::TrackNew(const QString& billCode) {
  if (!billCode.isEmpty() && !d_->tracks(billCode)) d_->bills << billCode;
}

void StockMoves::TrackWritten(const QString& billCode) {
  if (billCode.isEmpty() || d_->tracks(billCode)) return;
  d_->bills << billCode;
  d_->written.insert(billCode);
}

bool StockMoves::Finish() {
  Impl& s = *d_;
  if (s.finished) return true;
  s.finished = true;
  if (tOpenStockMoves == d_.get()) tOpenStockMoves = s.parent;
  DbTool& db = s.db;
  // What the tracked bills moved, pair by pair, and each line's own part.
  std::vector<Impl::Movement> after;
  QStringList readBack;
  for (const QString& bill : s.bills)
    if (!s.written.contains(bill)) readBack << bill;
  if (!readBack.isEmpty() && !s.readMovements(readBack, after)) return false;
  if (!s.written.isEmpty()) {
    // The lines of a bill tracked as written, each once (its last note).
    QSet<qint64> seen;
    for (auto it = s.noted.rbegin(); it != s.noted.rend(); ++it)
      if (s.written.contains(it->bill) && !seen.contains(it->id)) {
        seen.insert(it->id);
        if (!it->moved.isZero()) after.push_back({{it->lineCk, it->line->Code}, it->bill, it->id, it->moved});
      }
  }

  // Each pair met gets a place, in the order met; what is known of it is
  // kept there.
  struct CacheRow {
    qint64 id;
    Decimal amount;
    bool running;
  };
  struct Pair {
    StockPair key;
    Decimal delta;  // what the tracked bills moved
    bool wanted = false;  // its cache row is moved or recomputed
    bool exact = false;   // recomputed from history
    std::vector<CacheRow> rows;
    Decimal stock;  // after Finish
    Decimal later;  // what the lines noted after the one at hand moved
  };
  std::vector<Pair> pairs;
  QHash<StockPair, int> place;
  place.reserve(qsizetype(after.size() + s.before.size() + s.noted.size() + s.exact.size()));
  const auto at = [&](const StockPair& key) -> Pair& {
    const auto found = place.constFind(key);
    if (found != place.constEnd()) return pairs[size_t(*found)];
    place.insert(key, int(pairs.size()));
    pairs.push_back(Pair{key, {}, false, false, {}, {}, {}});
    return pairs.back();
  };
  pairs.reserve(after.size() + s.before.size() + s.noted.size() + s.exact.size());
  for (const auto& [key, moved] : s.before) {
    Pair& p = at(key);
    p.delta -= moved;
  }
  QHash<std::pair<QString, qint64>, Decimal> lineMoved;  // (warehouse, line ID)
  lineMoved.reserve(qsizetype(after.size()));
  for (const Impl::Movement& m : after) {
    Pair& p = at(m.pair);
    p.delta += m.moved;
    lineMoved[{m.pair.first, m.id}] += m.moved;
  }
  for (Pair& p : pairs)
    if (!p.delta.isZero()) p.wanted = true;
  for (const Impl::Noted& n : s.noted) at({n.ckName, n.line->Code}).wanted = true;
  for (const StockPair& key : s.exact) {
    Pair& p = at(key);
    p.wanted = p.exact = true;
  }

  // The cache rows of those goods, in any order: a pair with more than one
  // row is recomputed, which keeps the oldest.
  QStringList codes;
  {
    QSet<QString> seen;
    for (const Pair& p : pairs)
      if (p.wanted && !seen.contains(p.key.second)) {
        seen.insert(p.key.second);
        codes << p.key.second;
      }
  }
  if (codes.isEmpty()) return true;
  for (int from = 0; from < codes.size(); from += kStockCodesPerRead) {
    const QStringList part = codes.mid(from, kStockCodesPerRead);
    QVariantList params;
    for (const QString& code : part) params << code;
    core::RecordsetPtr rs = db.OpenRecordset(
        QStringLiteral("Select ID, CKName, CLCode, Amount, GG From JXC_CKCJB Where CLCode In (%1)")
            .arg(stockMarks(int(part.size()))),
        params);
    if (!rs) return false;
    for (; !rs->Eof(); rs->MoveNext()) {
      const auto found = place.constFind(StockPair{textAt(*rs, 1), textAt(*rs, 2)});
      if (found == place.constEnd() || !pairs[size_t(*found)].wanted) continue;
      pairs[size_t(*found)].rows.push_back(
          {values::NumberOf(rs->Field(0)).toInt64(), values::NumberOf(rs->Field(3)), textAt(*rs, 4).trimmed() == QLatin1String("1")});
    }
  }
  // Move the running figures; recompute the rest.
  std::map<QString, QStringList> recompute;  // warehouse -> goods
  const bool serialWriter = db.DbType() == 0;
  std::vector<std::pair<qint64, Decimal>> moves;  // row ID, quantity (SQLite: the new figure)
  moves.reserve(pairs.size());
  for (Pair& p : pairs) {
    if (!p.wanted) continue;
    const bool running = !p.exact && p.rows.size() == 1 && p.rows.front().running;
    if (!running) {
      recompute[p.key.first] << p.key.second;
      continue;
    }
    p.stock = p.rows.front().amount + p.delta;
    if (!p.delta.isZero()) moves.emplace_back(p.rows.front().id, serialWriter ? p.stock : p.delta);
  }
  // Many rows in one statement. On PostgreSQL a row moves in place (Amount +
  // quantity), so that another workstation's move of it in between is kept;
  // a SQLite save holds the write lock from its start, so the figure read is
  // current and is written whole (its numbers are binary fractions: adding
  // to them again and again would drift from the sum).
  // SQLite walks the cases one after another for each row: past some twenty
  // rows a statement costs more than two of half its size. PostgreSQL takes
  // more at once, each statement being a round trip.
  const size_t movesPerStatement = serialWriter ? 25 : 100;
  for (size_t from = 0; from < moves.size(); from += movesPerStatement) {
    const size_t to = std::min(moves.size(), from + movesPerStatement);
    QString cases;
    QVariantList params;
    QVariantList ids;
    for (size_t i = from; i < to; ++i) {
      cases += QStringLiteral(" When ID = ? Then ?");
      params << moves[i].first << QVariant::fromValue(moves[i].second);
      ids << moves[i].first;
    }
    params << ids;
    const QString sql = serialWriter ? QStringLiteral("Update JXC_CKCJB Set Amount = Case%1 Else Amount End Where ID In (%2)")
                                     : QStringLiteral("Update JXC_CKCJB Set Amount = Amount + Case%1 Else 0 End Where ID In (%2)");
    if (!db.Execute(sql.arg(cases, stockMarks(int(to - from))), params))
      return false;
  }
  for (const auto& [ckName, goodsCodes] : recompute) {
    std::map<QString, Decimal> summed;
    if (!recomputeStockRows(db, ckName, goodsCodes, summed)) return false;
    for (const QString& code : goodsCodes) {
      at({ckName, code}).stock = summed[code];
      // A figure summed now already holds what the scopes around this one
      // moved so far: they sum it again rather than move it.
      if (s.parent) s.parent->markExact({ckName, code});
    }
  }
  // Each noted line: the stock after it, without what the lines noted after
  // it moved there; a line noted again later keeps the later figure.
  QSet<const clsMtl*> done;
  done.reserve(qsizetype(s.noted.size()));
  for (auto it = s.noted.rbegin(); it != s.noted.rend(); ++it) {
    Pair& p = at({it->ckName, it->line->Code});
    if (!done.contains(it->line)) {
      done.insert(it->line);
      it->line->CurCkSumAmount = p.stock - p.later;
    }
    const auto m = lineMoved.constFind({it->ckName, it->id});
    if (m != lineMoved.constEnd()) p.later += *m;
  }
  return true;
}

bool RefreshStockCaches(const QString& warehouse, const std::vector<clsMtl*>& lines, const QString& writtenBill,
                        bool atCommit) {
  DbTool* db = AccountDb();
  if (!db) return false;
  const QString ckName = warehouseKey(warehouse);
  StockMoves::Impl* open = tOpenStockMoves;
  if (open && &open->db == db) {
    bool ours = true;
    for (const clsMtl* line : lines)
      if (line && !open->tracks(line->BillCode.isEmpty() ? writtenBill : line->BillCode)) ours = false;
    if (ours) {
      for (clsMtl* line : lines) {
        if (!line) continue;
        const QString bill = line->BillCode.isEmpty() ? writtenBill : line->BillCode;
        const bool moves = line->IOType != 0 && line->EditFlag > -1;
        open->noted.push_back(
            {ckName, line, line->ID, bill, line->CKName, moves ? Decimal(line->IOType) * line->Amount() : Decimal()});
      }
      return true;
    }
    if (!refreshFromHistory(*db, ckName, lines, writtenBill)) return false;
    for (const clsMtl* line : lines)
      if (line) open->markExact({ckName, line->Code});
    return true;
  }
  return refreshFromHistory(*db, ckName, lines, writtenBill, atCommit);
}

// The cache rows of the goods as they stand, oldest first, with their figure
// and whether it is a running one.
core::DbTool::Together cacheRowsRead(const QString& ckName, const QStringList& codes) {
  QVariantList params{ckName};
  for (const QString& code : codes) params << code;
  return core::DbTool::Together(
      QStringLiteral("Select ID, CLCode, Amount, UpAmount, DownAmount, GG From JXC_CKCJB Where %1 And CLCode In (%2) "
                     "Order By ID")
          .arg(warehouseIs(ckName), stockMarks(int(codes.size()))),
      params, true);
}

// The movements of the lines just added, by line ID.
core::DbTool::Together addedMovesRead(const QString& ckName, const QString& bill, const std::vector<clsMtl*>& lines) {
  QVariantList params{ckName, bill};
  QStringList marks;
  for (const clsMtl* line : lines)
    if (line) {
      params << line->ID;
      marks << QStringLiteral("?");
    }
  return core::DbTool::Together(QStringLiteral("Select ID, CLCode, IOType*Amount As Moved From %1 Where %2 And "
                                               "BillCode = ? And ID In (%3)")
                                    .arg(stockView(), warehouseIs(ckName), marks.join(QStringLiteral(", "))),
                                params, true);
}

// The added lines' pairs moved by their movements (StockRefresh::added);
// the pairs with no running row, or several, are summed from history.
bool moveAddedStock(DbTool& db, StockRefresh& plan, bool atCommit) {
  if (plan.reads.size() < 2 || !plan.reads[0].rows || !plan.reads[1].rows) return false;
  std::map<QString, std::vector<std::pair<qint64, Decimal>>> rows;  // code -> (ID, figure), oldest first
  std::map<QString, bool> running;
  for (core::Recordset& rs = *plan.reads[0].rows; !rs.Eof(); rs.MoveNext()) {
    const QString code = rs.Text(QStringLiteral("CLCode"));
    rows[code].emplace_back(rs.Int(QStringLiteral("ID")), rs.Dec(QStringLiteral("Amount")));
    running[code] = rs.Text(QStringLiteral("GG")).trimmed() == QLatin1String("1");
  }
  std::map<QString, Decimal> delta, stock;
  std::map<qint64, Decimal> moved;
  for (core::Recordset& rs = *plan.reads[1].rows; !rs.Eof(); rs.MoveNext()) {
    const Decimal m = values::NumberOf(rs.Field(QStringLiteral("Moved")));
    moved[rs.Int(QStringLiteral("ID"))] = m;
    delta[rs.Text(QStringLiteral("CLCode"))] += m;
  }
  QStringList summed;
  for (const QString& code : plan.codes) {
    const auto r = rows.find(code);
    if (r == rows.end() || r->second.size() != 1 || !running[code]) {
      summed << code;
      continue;
    }
    stock[code] = r->second.front().second + delta[code];
    // By the difference on the server: another desk's drink of the same
    // goods in the meantime is not lost.
    const QString update = QStringLiteral("Update JXC_CKCJB Set Amount = Amount + ? Where ID = ?");
    const QVariantList values{QVariant::fromValue(delta[code]), r->second.front().first};
    if (!delta[code].isZero() && !(atCommit ? db.ExecuteAtCommit(update, values) : db.Execute(update, values)))
      return false;
  }
  if (!summed.isEmpty() && !recomputeStockRows(db, plan.ckName, summed, stock, atCommit)) return false;
  setStockAfterLines(plan.lines, stock, moved);
  return true;
}

bool PlanStockRefresh(const QString& warehouse, const std::vector<clsMtl*>& lines, const QString& writtenBill,
                      StockRefresh& plan, bool added) {
  plan = StockRefresh{};
  DbTool* db = AccountDb();
  if (!db || (tOpenStockMoves && &tOpenStockMoves->db == db)) return false;
  plan.ckName = warehouseKey(warehouse);
  plan.lines = lines;
  plan.writtenBill = writtenBill;
  plan.codes = codesOfLines(lines, plan.repeated);
  if (plan.codes.size() > kStockCodesPerRead) return false;
  plan.added = added && !writtenBill.isEmpty() && int(lines.size()) <= kStockCodesPerRead;
  if (plan.added && !plan.codes.isEmpty()) {
    plan.reads.push_back(cacheRowsRead(plan.ckName, plan.codes));
    plan.reads.push_back(addedMovesRead(plan.ckName, writtenBill, lines));
    return true;
  }
  if (!plan.codes.isEmpty()) plan.reads.push_back(stockRowsRead(plan.ckName, plan.codes));
  if (!plan.codes.isEmpty() && plan.repeated && !writtenBill.isEmpty())
    plan.reads.push_back(ownMovesRead(plan.ckName, writtenBill));
  return true;
}

bool FinishStockRefresh(StockRefresh& plan, bool atCommit) {
  if (plan.codes.isEmpty()) return true;
  DbTool* db = AccountDb();
  if (!db || plan.reads.empty() || !plan.reads.front().rows) return false;
  if (plan.added) return moveAddedStock(*db, plan, atCommit);
  std::map<QString, Decimal> stock;
  std::map<QString, PairRows> rows;
  takeStockRows(*plan.reads.front().rows, stock, rows);
  if (!writeStockRows(*db, plan.ckName, plan.codes, stock, rows, atCommit)) return false;
  std::map<qint64, Decimal> moved;
  if (plan.reads.size() > 1) {
    if (!plan.reads[1].rows) return false;
    takeOwnMoves(*plan.reads[1].rows, moved);
  }
  setStockAfterLines(plan.lines, stock, moved);
  return true;
}

bool RefreshStockCache(const QString& warehouse, clsMtl& line) { return RefreshStockCaches(warehouse, {&line}, {}); }

std::optional<std::vector<StockDrift>> StockCacheDrift(DbTool& db) {
  std::map<StockPair, std::pair<Decimal, Decimal>> both;  // cached, summed
  core::RecordsetPtr cached = db.OpenRecordset(QStringLiteral("Select CKName, CLCode, Amount From JXC_CKCJB"));
  if (!cached) return std::nullopt;
  for (; !cached->Eof(); cached->MoveNext())
    both[{cached->Text(QStringLiteral("CKName")), cached->Text(QStringLiteral("CLCode"))}].first +=
        cached->Dec(QStringLiteral("Amount"));
  core::RecordsetPtr summed = db.OpenRecordset(
      QStringLiteral("Select CKName, CLCode, Sum(IOType*Amount) As SumAmount From %1 Group By CKName, CLCode").arg(stockView()));
  if (!summed) return std::nullopt;
  for (; !summed->Eof(); summed->MoveNext())
    both[{summed->Text(QStringLiteral("CKName")), summed->Text(QStringLiteral("CLCode"))}].second =
        values::NumberOf(summed->Field(2));
  std::vector<StockDrift> out;
  for (const auto& [pair, figures] : both)
    if (figures.first != figures.second) out.push_back({pair.first, pair.second, figures.first, figures.second});
  return out;
}

bool RecomputeStockCache(DbTool& db) {
  const std::optional<std::vector<StockDrift>> drift = StockCacheDrift(db);
  if (!drift) return false;
  // By warehouse, each drifting goods summed again into its one running row.
  std::map<QString, QStringList> byWarehouse;
  for (const StockDrift& d : *drift) {
    // A row under no warehouse is no stock figure (a bill's save drops them).
    if (d.ckName.trimmed().isEmpty()) continue;
    byWarehouse[d.ckName] << d.code;
  }
  for (const auto& [warehouse, codes] : byWarehouse) {
    std::map<QString, Decimal> stock;
    if (!recomputeStockRows(db, warehouse, codes, stock)) return false;
  }
  return true;
}

}  // namespace mdlMtl
}  // namespace goods
