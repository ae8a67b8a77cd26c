#include "goods/mdlMtlStock.h"

#include <map>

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

Outcome checkLines(const QString& ckName, const std::vector<clsMtl*>& lines, int direction) {
  const QString proc = QStringLiteral("IsValidMtlEx");
  DbTool* db = AccountDb();
  auto unreadable = [&](const QString& sql, const QString& error) {
    kMtlLog.Error(proc, sql, error);
    return Outcome::Failed(error);
  };
  if (!db) return unreadable({}, QStringLiteral("没有打开的帐套"));
  const QString stockSql = QStringLiteral(
      "Select Sum(Amount*IOType) as SumAmount From v_cjio Where CkName = ? And CLCode = ? And BillCode <> ?");
  const QString limitSql = QStringLiteral("Select * From JXC_CKCJB Where CKName = ? And CLCode = ? Order By ID");
  std::map<std::pair<QString, QString>, PairStock> pairs;  // (code, bill) -> stock
  const bool allowNegative = Parms().AllowZeroKC != 0;
  Outcome out;
  for (clsMtl* line : lines) {
    if (!line) continue;
    const auto key = std::make_pair(line->Code, line->BillCode);
    auto it = pairs.find(key);
    if (it == pairs.end()) {
      PairStock p;
      const QVariant sum = db->Scalar(stockSql, {ckName, line->Code, line->BillCode});
      if (!sum.isValid() && !db->LastError().isEmpty()) return unreadable(stockSql, db->LastError());
      p.stock = values::NumberOf(sum);
      core::RecordsetPtr limits = db->OpenRecordset(limitSql, {ckName, line->Code});
      if (!limits) return unreadable(limitSql, db->LastError());
      if (!limits->Eof()) {
        p.up = limits->Dec(QStringLiteral("UpAmount"));
        p.down = limits->Dec(QStringLiteral("DownAmount"));
      }
      it = pairs.emplace(key, p).first;
    }
    PairStock& p = it->second;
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

Outcome IsValidMtlsEx(const QString& ckName, const std::vector<MtlPtr>& lines, int direction) {
  std::vector<clsMtl*> raw;
  raw.reserve(lines.size());
  for (const MtlPtr& m : lines) raw.push_back(m.get());
  return checkLines(ckName, raw, direction);
}

Outcome IsValidMtlEx(const QString& ckName, clsMtl& line, int direction) { return checkLines(ckName, {&line}, direction); }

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
  sql = QStringLiteral("Select Sum(IOType*Amount) As SumAmount From %1 Where CKName = ? And CLCode = ?").arg(stockView());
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

bool UpdateCKKCStock(const QString& ckName, const QString& code, const QString& leaveOutBill, Decimal& stock) {
  DbTool* db = AccountDb();
  if (!db) return false;
  QString sql;
  if (!stockInWarehouse(*db, ckName, code, leaveOutBill, stock, sql)) {
    kMtlLog.Error(QStringLiteral("UpdateCKKC"), sql, db->LastError());
    return false;
  }
  if (!db->Execute(QStringLiteral("Update JXC_CKCJB Set Amount = ? Where CKName = ? And CLCode = ?"),
                   {QVariant::fromValue(stock), ckName, code})) {
    kMtlLog.Error(QStringLiteral("UpdateCKKC"), {}, db->LastError());
    return false;
  }
  return true;
}

bool RefreshStockCaches(const QString& warehouse, const std::vector<clsMtl*>& lines, const QString& writtenBill) {
  DbTool* db = AccountDb();
  if (!db) return false;
  const QString ckName = warehouse.trimmed();
  QStringList codes;
  QSet<QString> seen;
  bool repeated = false;
  for (const clsMtl* line : lines) {
    if (!line) continue;
    if (seen.contains(line->Code)) {
      repeated = true;
      continue;
    }
    seen.insert(line->Code);
    codes << line->Code;
  }
  if (codes.isEmpty()) return true;
  core::ScopedTransaction tx(*db);
  if (!tx.ok()) return false;
  // The goods' stock from the stock view and their stock rows, read for all
  // the goods at once (a bill saves every line's goods).
  struct PairRows {
    std::vector<qint64> ids;  // oldest first
    Decimal up, down;         // the first non-zero limits
  };
  std::map<QString, Decimal> stock;
  std::map<QString, PairRows> rows;
  constexpr int kCodesPerRead = 500;
  for (int from = 0; from < codes.size(); from += kCodesPerRead) {
    const QStringList part = codes.mid(from, kCodesPerRead);
    const QString marks = QStringList(part.size(), QStringLiteral("?")).join(QStringLiteral(", "));
    QVariantList params{ckName};
    for (const QString& code : part) params << code;
    core::RecordsetPtr sums = db->OpenRecordset(
        QStringLiteral("Select CLCode, Sum(IOType*Amount) As SumAmount From %1 Where CKName = ? And CLCode In (%2) "
                       "Group By CLCode")
            .arg(stockView(), marks),
        params);
    if (!sums) return false;
    for (; !sums->Eof(); sums->MoveNext()) stock[sums->Text(QStringLiteral("CLCode"))] = values::NumberOf(sums->Field(1));
    core::RecordsetPtr have = db->OpenRecordset(
        QStringLiteral("Select ID, CLCode, UpAmount, DownAmount From JXC_CKCJB Where CKName = ? And CLCode In (%1) Order By ID")
            .arg(marks),
        params);
    if (!have) return false;
    for (; !have->Eof(); have->MoveNext()) {
      PairRows& p = rows[have->Text(QStringLiteral("CLCode"))];
      p.ids.push_back(have->Int(QStringLiteral("ID")));
      if (p.up.isZero()) p.up = have->Dec(QStringLiteral("UpAmount"));
      if (p.down.isZero()) p.down = have->Dec(QStringLiteral("DownAmount"));
    }
  }
  // Lines just written one after another each hold the stock after
  // themselves: the movements of the bill's later lines of the same goods
  // are left out (as the stock view counts them).
  std::map<qint64, Decimal> counted;
  if (repeated && !writtenBill.isEmpty()) {
    core::RecordsetPtr own = db->OpenRecordset(
        QStringLiteral("Select ID, IOType*Amount As Moved From v_cjkc Where CKName = ? And BillCode = ?"), {ckName, writtenBill});
    if (!own) return false;
    for (; !own->Eof(); own->MoveNext()) counted[own->Int(QStringLiteral("ID"))] = values::NumberOf(own->Field(1));
  }
  std::map<QString, Decimal> later;
  for (auto it = lines.rbegin(); it != lines.rend(); ++it) {
    clsMtl* line = *it;
    if (!line) continue;
    line->CurCkSumAmount = stock[line->Code] - later[line->Code];
    const auto c = counted.find(line->ID);
    if (c != counted.end()) later[line->Code] += c->second;
  }
  // One row per pair: a missing one is added, duplicates (two workstations
  // adding a pair at once) merge into the oldest, which keeps the limits
  // the rows carried.
  int missing = 0;
  for (const QString& code : codes) missing += rows.count(code) ? 0 : 1;
  qint32 nextID = missing > 0 ? dictionaries::mdlIndex::GetNextIDs(db, QStringLiteral("JXC_CKCJB"), QString(), missing) : 0;
  for (const QString& code : codes) {
    const auto stockValue = QVariant::fromValue(stock[code]);
    const auto r = rows.find(code);
    if (r == rows.end()) {
      if (!db->Execute(QStringLiteral("Insert Into JXC_CKCJB (ID, CKName, CLCode, Amount, UpAmount, DownAmount, GG) "
                                      "Values (?, ?, ?, ?, 0, 0, '1')"),
                       {nextID++, ckName, code, stockValue}))
        return false;
      continue;
    }
    const qint64 keepId = r->second.ids.front();
    if (r->second.ids.size() > 1 &&
        !db->Execute(QStringLiteral("Delete From JXC_CKCJB Where CKName = ? And CLCode = ? And ID <> ?"),
                     {ckName, code, keepId}))
      return false;
    if (!db->Execute(QStringLiteral("Update JXC_CKCJB Set GG = '1', Amount = ?, UpAmount = ?, DownAmount = ? Where ID = ?"),
                     {stockValue, QVariant::fromValue(r->second.up), QVariant::fromValue(r->second.down), keepId}))
      return false;
  }
  return tx.Commit();
}

bool RefreshStockCache(const QString& warehouse, clsMtl& line) { return RefreshStockCaches(warehouse, {&line}, {}); }

}  // namespace mdlMtl
}  // namespace goods
