/*
 * Runs three batch commands over the asset tables: scrapping by age, rent of lendings, and
 * splitting an asset into single rows. Each reads and checks its rows before opening the
 * transaction that writes them, so a refusal leaves the asset data untouched and comes back as a
 * message with ok false. A database error is logged instead and returns an empty outcome. Leaving
 * a command before Commit discards what it wrote so far, so a run is kept whole or not at all.
 */
#include "modules/EquipBatch.h"

#include <cmath>

#include <QDate>
#include <QStringList>

#include "core/Decimal.h"
#include "core/ModuleLog.h"
#include "core/db/DbTool.h"
#include "core/db/IdCounter.h"
#include "core/db/Recordset.h"
#include "core/db/ScopedTransaction.h"
#include "platform/Clock.h"

namespace modules {

namespace {

const core::ModuleLog kEquipBatchLog(QStringLiteral("mdlSystem"));
// Serves both as the filter and as the value written, so an asset scrapped by one run is not
// picked up by the next.
const QString kScrapped = QStringLiteral("已报废");

// Used as a return expression, it runs before the caller's ScopedTransaction is destroyed, so it
// logs the statement and error that stopped the command, not those of a rollback.
BatchOutcome Failed(const QString& procedure, core::DbTool& db) {
  kEquipBatchLog.Error(procedure, db.LastSql(), db.LastError());
  return {};
}

// A service life whose end lies beyond the calendar (no date holds it)
// has not run out.
constexpr double kMaxLifeDays = 3'000'000.0;

// What a rent may come to: a money column holds less than ten trillion.
constexpr double kMaxRent = 9'000'000'000'000.0;

}  // namespace

// Collects the expired assets first and then changes them with a single update. The end day itself
// still counts as service: an asset put into use on 2020-01-01 with UseYears 1 ends on 2020-12-31
// and is scrapped from 2021-01-01 on.
BatchOutcome EquipAutoBF(core::DbTool& db) {
  const QDate today = platform::Today();
  // A null BeginDate, UseYears or UseState fails this filter in SQL, so the check for an empty
  // state below only meets blank text.
  const core::RecordsetPtr rs = db.OpenRecordset(
      QStringLiteral("Select ID, Code, Name, BeginDate, UseYears, UseState From EquipMent "
                     "Where BeginDate Is Not Null And UseYears > 0 And UseState <> ? Order By ID"),
      {kScrapped});
  if (!rs) return Failed(QStringLiteral("EquipAutoBF"), db);
  QStringList lines;
  QVariantList ids;
  for (; !rs->Eof(); rs->MoveNext()) {
    // An asset whose state nobody entered is in no known use: it is left
    // for a person to look at rather than scrapped.
    if (rs->Text(QStringLiteral("UseState")).trimmed().isEmpty()) continue;
    // The service life counts 365 days a year from the day put into use.
    const double life = rs->Dec(QStringLiteral("UseYears")).toDouble() * 365.0;
    // Must come before llround and addDays, which need a number in range; written as a negation,
    // it also skips a NaN. 8219 years make 2,999,935 days and pass, 8220 make 3,000,300 and are
    // skipped.
    if (!(life < kMaxLifeDays)) continue;
    // Fractions of a year are rounded to whole days, halves upward: 2.5 years are 912.5 days and
    // count as 913.
    const QDate end = rs->Date(QStringLiteral("BeginDate")).date().addDays(std::llround(life));
    if (!end.isValid() || today <= end) continue;
    ids << rs->Int(QStringLiteral("ID"));
    lines << QStringLiteral("[") + rs->Text(QStringLiteral("Code")) + QStringLiteral("]") + rs->Text(QStringLiteral("Name"));
  }
  BatchOutcome out;
  // An empty list would produce "In ()", which is not valid SQL, so nothing is executed then.
  if (!ids.isEmpty()) {
    QStringList marks;
    for (int i = 0; i < ids.size(); ++i) marks << QStringLiteral("?");
    // The new state is bound first because its marker stands before the id list; three ids give
    // "?,?,?" and four parameters.
    QVariantList params{kScrapped};
    params << ids;
    core::ScopedTransaction tx(db);
    if (!tx.ok() ||
        !db.Execute(QStringLiteral("Update EquipMent Set UseState = ? Where ID In (%1)").arg(marks.join(QLatin1Char(','))),
                    params) ||
        !tx.Commit())
      return Failed(QStringLiteral("EquipAutoBF"), db);
  }
  // Finding nothing to scrap is a success too, with count 0 and its own message.
  out.ok = true;
  out.count = int(ids.size());
  out.message = ids.isEmpty() ? QStringLiteral("无有效的报废资产信息！")
                              : QStringLiteral("自动报废成功，共报废 %1个资产！\n").arg(ids.size()) +
                                    lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
  return out;
}

// Walks the same recordset twice: once to refuse the whole run if one rent is too large, once to
// write. SumRent is overwritten, not added to, so repeating the command on the same day gives the
// same values. Ten days at 25.50 give 255; a lending dated today gives 0.
BatchOutcome EquipAutoCalcRent(core::DbTool& db) {
  const QDate today = platform::Today();
  const core::RecordsetPtr rs = db.OpenRecordset(
      QStringLiteral("Select M.Code, M.DayRent, P.ObjID, P.ID, P.JCDate From v_EquipMent As M Inner Join Equip_IO As P "
                     "On M.ID = P.ObjID Where P.ZCIOType = ? Order By P.ID"),
      {QStringLiteral("借出")});
  if (!rs) return Failed(QStringLiteral("EquipAutoCalcRent"), db);
  // A rent beyond what can be stored is refused before anything is written.
  for (; !rs->Eof(); rs->MoveNext()) {
    const QDateTime lent = rs->Date(QStringLiteral("JCDate"));
    if (!lent.isValid()) continue;
    // Multiplied in double, which has room far beyond kMaxRent, so an excessive product is caught
    // before the exact Decimal multiplication of the second pass.
    const double rent = double(lent.date().daysTo(today)) * rs->Dec(QStringLiteral("DayRent")).toDouble();
    // The absolute value matters because a JCDate after today gives a negative number of days.
    if (std::abs(rent) < kMaxRent) continue;
    BatchOutcome out;
    out.message = QStringLiteral("资产[%1]的日租金[%2]乘以借出天数超出可计算的范围，没有计算任何租金！")
                      .arg(rs->Text(QStringLiteral("Code")), rs->Dec(QStringLiteral("DayRent")).toString());
    return out;
  }
  // The check loop has left the recordset at its end; without this the write loop would do nothing
  // and report no lendings.
  rs->MoveFirst();
  core::ScopedTransaction tx(db);
  if (!tx.ok()) return Failed(QStringLiteral("EquipAutoCalcRent"), db);
  int count = 0;
  for (; !rs->Eof(); rs->MoveNext()) {
    // A lending without its date cannot be charged; the others still are.
    const QDateTime lent = rs->Date(QStringLiteral("JCDate"));
    if (!lent.isValid()) continue;
    const core::Decimal rent = core::Decimal(lent.date().daysTo(today)) * rs->Dec(QStringLiteral("DayRent"));
    if (!db.Execute(QStringLiteral("Update Equip_IO Set SumRent = ? Where ID = ? And ObjID = ?"),
                    {QVariant::fromValue(rent), rs->Int(QStringLiteral("ID")), rs->Int(QStringLiteral("ObjID"))}))
      return Failed(QStringLiteral("EquipAutoCalcRent"), db);
    // Counts written lending rows, so the skipped ones without a date are not in the message.
    ++count;
  }
  if (!tx.Commit()) return Failed(QStringLiteral("EquipAutoCalcRent"), db);
  BatchOutcome out;
  out.ok = true;
  out.count = count;
  out.message = count == 0 ? QStringLiteral("无有效的资产借出信息！")
                           : QStringLiteral("自动计算日租金成功，共有 %1个资产！\n").arg(count);
  return out;
}

// A failed query and a missing row both give the default rule, so a caller cannot tell them apart
// by the result.
CodeRule GetDBTblCodeRule(core::DbTool& sys, int recordTypeId) {
  CodeRule rule;
  const core::RecordsetPtr rs = sys.OpenRecordset(QStringLiteral("Select * From DBTblList Where ID = ?"), {recordTypeId});
  if (!rs || rs->Eof()) return rule;
  rule.table = rs->Text(QStringLiteral("tblName"));
  rule.autoCode = rs->Int(QStringLiteral("AutoCode")) != 0;
  rule.preCode = rs->Text(QStringLiteral("PreCode"));
  rule.format = rs->Text(QStringLiteral("Format"));
  rule.dateField = rs->Text(QStringLiteral("DateField"));
  return rule;
}

QString PiecesRefusal(const core::Decimal& amount) {
  return QStringLiteral("资产数量[%1]超过一次能生成的最大数量%2，没有生成资产明细！")
      .arg(amount.toString())
      .arg(kMaxPieces);
}

QString FractionRefusal(const core::Decimal& amount) {
  return QStringLiteral("资产数量[%1]不是整数，不能拆分成单个资产，没有生成资产明细！").arg(amount.toString());
}

// Takes the target table's name from `sys` but reads the asset and writes the pieces in `db`. The
// checks run from cheap to specific, and the amount is tested for sign, fraction and size before
// it becomes an int.
BatchOutcome EquipAutoBuildFS(core::DbTool& db, core::DbTool& sys, qint64 assetId, int recordType) {
  BatchOutcome out;
  if (assetId <= 0) {
    out.message = QStringLiteral("请选定资产！");
    return out;
  }
  const QString table = GetDBTblCodeRule(sys, recordType).table;
  // The name comes from a data row and has to be put into the SQL text, since an identifier cannot
  // be bound as a parameter; hence this check and the quoting below.
  if (!core::DbTool::IsValidIdentifier(table)) {
    kEquipBatchLog.Error(QStringLiteral("EquipAutoBuildFS"), table, QStringLiteral("no attached-row table"));
    return out;
  }
  const core::RecordsetPtr asset = db.OpenRecordset(QStringLiteral("Select * From EquipMent Where ID = ?"), {assetId});
  if (!asset) return Failed(QStringLiteral("EquipAutoBuildFS"), db);
  if (asset->Eof()) {
    out.message = QStringLiteral("请选定资产！");
    return out;
  }
  const QString refuse = QStringLiteral("只有未提交未审核状态才能做生成操作,切勿重复生成资产明细！");
  const QString quoted = core::DbTool::QuoteIdentifier(table);
  const QVariant made = db.Scalar(QStringLiteral("Select Count(*) From %1 Where ObjID = ?").arg(quoted), {assetId});
  // A count returns a row even for an empty table, so an invalid value means the query failed, not
  // that there are no pieces.
  if (!made.isValid()) return Failed(QStringLiteral("EquipAutoBuildFS"), db);
  // An approved asset, and one split before, are not split (again).
  if (asset->Text(QStringLiteral("AuthStatus")) != QStringLiteral("未提交/未通过") || made.toInt() > 0) {
    out.message = refuse;
    return out;
  }
  const QString code = asset->Text(QStringLiteral("Code"));
  if (code.isEmpty()) {
    out.message = QStringLiteral("资产编码不能为空！");
    return out;
  }
  const core::Decimal typed = asset->Dec(QStringLiteral("Amount"));
  // A negative amount ends as a success with nothing made. Zero goes on instead: it skips the row
  // building and reports 0 pieces.
  if (typed.isNegative()) {
    out.ok = true;
    out.message = QStringLiteral("无有效生成资产！");
    return out;
  }
  // Each piece is one unit: a part of a unit makes no piece, and a rounded
  // count of pieces would never match the registered quantity its
  // submission compares them with.
  if (typed.raw() % core::Decimal::kUnit != 0) {
    out.message = FractionRefusal(typed);
    return out;
  }
  // Tested on the 64-bit value, before the narrowing to int below; 999 passes and 1000 is refused.
  if (typed.toInt64() > kMaxPieces) {
    out.message = PiecesRefusal(typed);
    return out;
  }
  const int n = int(typed.toInt64());
  core::ScopedTransaction tx(db);
  if (!tx.ok()) return Failed(QStringLiteral("EquipAutoBuildFS"), db);
  if (n > 0) {
    // Draws n consecutive ids and returns the first: with 501 and n = 3 the loop assigns 501, 502
    // and 503.
    const auto first = core::DrawIds(db, table, QStringLiteral("ID"), n);
    // The condition is never true, so this loads no rows and only provides the table's columns for
    // AddNew.
    const core::RecordsetPtr rows = db.OpenRecordset(QStringLiteral("Select * From %1 Where 1=-1").arg(quoted));
    if (!first || !rows) return Failed(QStringLiteral("EquipAutoBuildFS"), db);
    rows->SetBatch(true);
    for (int i = 1; i <= n; ++i) {
      // The chain stops at the first step that fails. The number is padded to three digits, so
      // code "A12" and i = 7 give the bar code "A12007"; each piece has Amount 1, so the pieces
      // add up to the asset's amount.
      const bool set = rows->AddNew() && rows->SetField(QStringLiteral("ID"), *first + i - 1) &&
                       rows->SetField(QStringLiteral("Code"), code) &&
                       rows->SetField(QStringLiteral("BarCode"), code + QStringLiteral("%1").arg(i, 3, 10, QLatin1Char('0'))) &&
                       rows->SetField(QStringLiteral("Address"), asset->Field(QStringLiteral("Address"))) &&
                       rows->SetField(QStringLiteral("CKName"), asset->Field(QStringLiteral("CKName"))) &&
                       rows->SetField(QStringLiteral("Amount"), 1) && rows->SetField(QStringLiteral("ObjID"), assetId) &&
                       rows->SetField(QStringLiteral("LYType"), QStringLiteral("入库")) &&
                       rows->SetField(QStringLiteral("DBState"), QStringLiteral("调拨中")) && rows->Update();
      // The error is read from the recordset here, not from the connection as Failed does.
      // Returning before Commit keeps no piece at all.
      if (!set) {
        kEquipBatchLog.Error(QStringLiteral("EquipAutoBuildFS"), table, rows->LastError());
        return {};
      }
    }
    if (!rows->UpdateBatch()) {
      kEquipBatchLog.Error(QStringLiteral("EquipAutoBuildFS"), table, rows->LastError());
      return {};
    }
  }
  if (!tx.Commit()) return Failed(QStringLiteral("EquipAutoBuildFS"), db);
  out.ok = true;
  out.count = n;
  out.message = QStringLiteral("自动生成，共有 %1个资产！\n").arg(n);
  return out;
}

}  // namespace modules
