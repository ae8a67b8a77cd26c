/*
 * Computes the contract analyses by month and by period. The monthly one collects sums from
 * several queries in a map in memory, one entry per contract or group, derives further columns,
 * replaces the login's rows in a work table in one transaction and reads them back as the result.
 * The period one writes nothing and computes its columns within a single query. Both put the
 * caller's condition text into their SQL, so bound values must be listed in the order in which
 * their question marks appear.
 */
#include "modules/ContractAnalyses.h"

#include <array>
#include <functional>
#include <map>
#include <optional>

#include <QStringList>

#include "core/Decimal.h"
#include "core/ModuleLog.h"
#include "core/db/IdCounter.h"
#include "core/db/ScopedTransaction.h"
#include "grid/mdlGridExCache.h"

namespace modules {

namespace {

const core::ModuleLog kContractLog(QStringLiteral("mdlRpt"));
using core::Decimal;

// The grouping of a monthly analysis: its group columns; one row per
// contract for 4140.
QStringList GroupColumns(int gridType) {
  // Every grouping but that of 4140 begins with XMName; the area lookup relies on this when it
  // takes the first group value as the project name.
  switch (gridType) {
    case 4140:
      return {QStringLiteral("Code")};
    case 4141:
    case 4145:
      return {QStringLiteral("XMName"), QStringLiteral("GCLBCode"), QStringLiteral("GCLB"), QStringLiteral("Vender")};
    case 4144:
      return {QStringLiteral("XMName"), QStringLiteral("Vender")};
    default:
      return {QStringLiteral("XMName")};
  }
}

// One row of the work table while it is computed.
struct PlanRow {
  QStringList group;  // the group columns' values
  // Filled for 4140 only, where a row stands for one contract.
  qint64 objId = 0;
  // The names are written to the work table as they are, so a new entry needs a column of that
  // name there.
  QHash<QString, Decimal> money;  // by column name
  // Stays false when the project is not in HT_XMB; the area columns are then not written.
  bool hasAreas = false;
  Decimal areas[4];  // GCJZMJ, GCJRMJ, GCKGJZMJ, GCKGJRMJ
  // These three are set together, and only when GCKGJZMJ is above zero, as it is the divisor.
  std::optional<Decimal> dfPrice, ksdbl, ksPrice;
  // By category code 1 to 8, written to Price1 to Price8.
  QHash<int, Decimal> categoryPrice;
  int orderNo = 0;
};

// The same columns in the same order must be used for every query of a run, or its rows do not
// find their entry. The key is also stored as NameX.
QString KeyOf(const core::Recordset& rs, const QStringList& group) {
  QString key;
  for (const QString& g : group) key += rs.Text(g);
  return key;
}

}  // namespace

// The result ends in "And", so the caller has to add one more term. Empty text gives "1=1 And ",
// and "and Code = ?" gives "1=1 and Code = ? And ".
QString ConditionPrefix(const fields::SqlCondition& cond) {
  const QString text = cond.text.trimmed();
  if (text.isEmpty()) return QStringLiteral("1=1 And ");
  if (text.left(3).compare(QStringLiteral("and"), Qt::CaseInsensitive) == 0)
    return QStringLiteral("1=1 ") + text + QStringLiteral(" And ");
  return text + QStringLiteral(" And ");
}

// Finds the value bound to the first question mark after the column's name, by counting the marks
// before it. In "Name = ? And Vender like ?" the mark after Vender has one before it, so params[1]
// is taken, and "%abc%" comes back as "abc". A missing column, mark or parameter gives empty text.
QString ConditionValue(const fields::SqlCondition& cond, const QString& column) {
  const int at = cond.text.indexOf(column, 0, Qt::CaseInsensitive);
  if (at < 0) return {};
  const int mark = cond.text.indexOf(QLatin1Char('?'), at);
  if (mark < 0) return {};
  const int index = int(cond.text.left(mark).count(QLatin1Char('?')));
  if (index >= cond.params.size()) return {};
  QString value = cond.params[index].toString();
  // A "like" condition binds the text between its wildcards.
  while (value.startsWith(QLatin1Char('%'))) value.remove(0, 1);
  while (value.endsWith(QLatin1Char('%'))) value.chop(1);
  return value;
}

ContractRun AnlyHTSFByMonth(core::DbTool& db, int gridType, const QString& projectName, const QDateTime& begin,
                            const QDateTime& end, const fields::SqlCondition& cond, int loginId) {
  ContractRun run;
  if ((gridType == 4141 || gridType == 4145) && projectName.isEmpty()) {
    // The report browser shows it as a warning.
    run.error = QStringLiteral("还未选定项目，请先选择项目!");
    return run;
  }
  // Takes the error text before anything else uses the connection and drops the result, so that a
  // failed run carries an error and no rows. Within the write part it is returned before the
  // commit.
  const auto failed = [&]() {
    run.error = db.LastError();
    run.result.reset();
    kContractLog.Error(QStringLiteral("AnlyHTSFByMonth"), db.LastSql(), run.error);
    return run;
  };
  // The project name serves for this row and for the check above. It does not narrow the analysis,
  // which is filtered by the condition alone.
  if (gridType == 4141) {
    run.project = db.OpenRecordset(QStringLiteral("Select * From HT_XMB Where Name = ?"), {projectName});
    if (!run.project) return failed();
  }
  const QStringList group = GroupColumns(gridType);
  const QString g = group.join(QStringLiteral(", "));
  const QString p = ConditionPrefix(cond);
  const QVariantList cp = cond.params;
  const bool perContract = gridType == 4140;

  // Months of the period, counted across a year end; twelve columns at most.
  const QDate first(begin.date().year(), begin.date().month(), 1);
  // From 15 November 2023 to 3 February 2024 this is 12 + 2 - 11 + 1 = 4 months. A period that
  // ends before it begins still counts as one.
  const int months = std::max(1, int((end.date().year() - first.year()) * 12 + end.date().month() - first.month() + 1));
  if (gridType == 4140 || gridType == 4144)
    for (int i = 0; i < std::min(months, 12); ++i) {
      const QDate m = first.addMonths(i);
      run.monthCaptions << QStringLiteral("付款计划\r%1年%2月").arg(m.year()).arg(m.month());
    }

  // The groups with their contract sums.
  std::map<QString, PlanRow> rows;
  // Used as SQL text and, split at the comma and space, as the list of columns to read, so the
  // separator must stay exactly like this.
  const QString sums = QStringLiteral("TotalPrice, BZRate, AuthMoney, AuthDiffMoney, SumWSFMoney, SumYSFMoney, SumCont");
  const QStringList sumCols = sums.split(QStringLiteral(", "));
  QString fill;
  if (perContract) {
    fill = QStringLiteral("Select ID, Code, %1 From HTB Where %2 1=1").arg(sums, p);
  } else {
    QStringList summed;
    // BZRate is not added up over contracts, so grouped rows have no value for it and its column
    // is left unset.
    for (const QString& c : sumCols)
      if (c != QStringLiteral("BZRate")) summed << QStringLiteral("Sum(%1) As %1").arg(c);
    // Contracts without a project name are left out of the grouped analyses.
    fill = QStringLiteral("Select %1, %2 From HTB Where %3 XMName <> '' Group By %1").arg(g, summed.join(QStringLiteral(", ")), p);
  }
  core::RecordsetPtr rs = db.OpenRecordset(fill, cp);
  if (!rs) return failed();
  for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext()) {
    // Only this loop creates entries. The later queries look entries up, so plan or receipt sums
    // of a group without a contract here are dropped.
    PlanRow& row = rows[KeyOf(*rs, group)];
    for (const QString& c : group) row.group << rs->Text(c);
    if (perContract) row.objId = rs->Int(QStringLiteral("ID"));
    for (const QString& c : sumCols)
      if (perContract || c != QStringLiteral("BZRate")) row.money[c] = rs->Dec(c);
  }
  // Runs a query that returns the group columns and hands each record to `add` together with its
  // entry. The condition's parameters come first and the query's own after them, as in the SQL.
  // False means that the query failed; finding no match is no failure.
  const auto addTo = [&](const QString& sql, const QVariantList& params, const std::function<void(PlanRow&, core::Recordset&)>& add) {
    const core::RecordsetPtr r = db.OpenRecordset(sql, params);
    if (!r) return false;
    for (r->MoveFirst(); !r->Eof(); r->MoveNext()) {
      const auto it = rows.find(KeyOf(*r, group));
      if (it != rows.end()) add(it->second, *r);
    }
    return true;
  };
  // The plan month by month.
  const bool planOk = addTo(
      QStringLiteral("Select %1, Year(YSDate) As LYear, Month(YSDate) As LMonth, Sum(YSMoney) As YSM From v_HT_SFJH "
                     "Where %2 YSDate >= ? And YSDate <= ? Group By %1, Year(YSDate), Month(YSDate)")
          .arg(g, p),
      cp + QVariantList{begin, end}, [&](PlanRow& row, core::Recordset& r) {
        // Numbers the months from the first one: with a start in November 2023, February 2024
        // gives 12 + 2 - 11 + 1 = 4 and goes to YSFM4.
        const int i = int((r.Int(QStringLiteral("LYear")) - first.year()) * 12 + r.Int(QStringLiteral("LMonth")) - first.month() + 1);
        // The work table takes twelve months, so later ones are left out here and thus also out of
        // SumYSFM.
        if (i >= 1 && i <= 12) row.money[QStringLiteral("YSFM%1").arg(i)] += r.Dec(QStringLiteral("YSM"));
      });
  if (!planOk) return failed();
  // The three ten-day parts of the first month.
  const QDateTime parts[] = {QDateTime(first, QTime(0, 0)), QDateTime(first.addDays(10), QTime(0, 0)),
                             QDateTime(first.addDays(20), QTime(0, 0)), QDateTime(first.addMonths(1), QTime(0, 0))};
  // The parts are days 1 to 10, 11 to 20 and 21 to the month's end. Each stops one second before
  // the next begins, so midnight is not counted twice. They start on the first of the month even
  // when the period begins later, unlike the monthly plan above.
  for (int i = 0; i < 3; ++i) {
    const bool ok = addTo(QStringLiteral("Select %1, Sum(YSMoney) As YSM From v_HT_SFJH Where %2 YSDate >= ? And YSDate <= ? "
                                         "Group By %1")
                              .arg(g, p),
                          cp + QVariantList{parts[i], parts[i + 1].addSecs(-1)}, [&](PlanRow& row, core::Recordset& r) {
                            row.money[QStringLiteral("YSFD%1").arg(i + 1)] = r.Dec(QStringLiteral("YSM"));
                          });
    if (!ok) return failed();
  }
  // Receipts and signed contracts of the first month, both ends counted.
  const QVariantList firstMonth = cp + QVariantList{parts[0], parts[3]};
  if (!addTo(QStringLiteral("Select %1, Sum(SSMoney) As SFKMoney From v_HTSFB Where %2 SSDate >= ? And SSDate <= ? Group By %1").arg(g, p),
             firstMonth, [](PlanRow& row, core::Recordset& r) { row.money[QStringLiteral("CurSFKMoney")] = r.Dec(QStringLiteral("SFKMoney")); }) ||
      !addTo(QStringLiteral("Select %1, Sum(TotalPrice) As QDMoney From HTB Where %2 BillDate >= ? And BillDate <= ? Group By %1").arg(g, p),
             firstMonth, [](PlanRow& row, core::Recordset& r) { row.money[QStringLiteral("CurQDMoney")] = r.Dec(QStringLiteral("QDMoney")); }))
    return failed();

  // Project areas and prices.
  const bool areas = gridType != 4140 && gridType != 4144;
  // The order gives the indexes their meaning: areas[2] is GCKGJZMJ and areas[3] is GCKGJRMJ in
  // the price formulas below.
  const QStringList areaCols{QStringLiteral("GCJZMJ"), QStringLiteral("GCJRMJ"), QStringLiteral("GCKGJZMJ"), QStringLiteral("GCKGJRMJ")};
  if (areas) {
    const core::RecordsetPtr xm = db.OpenRecordset(QStringLiteral("Select Name, %1 From HT_XMB").arg(areaCols.join(QStringLiteral(", "))));
    if (!xm) return failed();
    // All projects are read once and looked up by name, which saves a query per row.
    QHash<QString, std::array<Decimal, 4>> byName;
    for (xm->MoveFirst(); !xm->Eof(); xm->MoveNext())
      byName.insert(xm->Text(QStringLiteral("Name")), {xm->Dec(areaCols[0]), xm->Dec(areaCols[1]), xm->Dec(areaCols[2]), xm->Dec(areaCols[3])});
    for (auto& [key, row] : rows) {
      const auto it = byName.constFind(row.group.value(0));
      if (it == byName.constEnd()) continue;
      row.hasAreas = true;
      for (int i = 0; i < 4; ++i) row.areas[i] = (*it)[i];
      // Example: a TotalPrice of 1,000,000 with areas of 5,000 and 4,000 gives a DFPrice of 200, a
      // KSDBL of 0.8 and a KSPrice of 200 * (2 - 0.8) = 240.
      if (row.areas[2] > Decimal(0)) {
        row.dfPrice = row.money.value(QStringLiteral("TotalPrice")) / row.areas[2];
        row.ksdbl = row.areas[3] / row.areas[2];
        row.ksPrice = *row.dfPrice * (Decimal(2) - *row.ksdbl);
      }
    }
  }
  // Must follow the area step, since it divides by an area set there. The query returns one record
  // per project and category, and all of a project's records land in its single entry.
  if (gridType == 4143) {
    // A category price only where the work table has the category's column.
    const bool ok = addTo(QStringLiteral("Select XMName, GCLBCode, Sum(TotalPrice) As SumTotalPrice From HTB Where %1 1=1 "
                                         "Group By XMName, GCLBCode")
                              .arg(p),
                          cp, [](PlanRow& row, core::Recordset& r) {
                            bool number = false;
                            const int code = r.Text(QStringLiteral("GCLBCode")).toInt(&number);
                            // The code "3" fills Price3; a code that is no number or lies outside
                            // 1 to 8 is skipped, as is a project without that area.
                            if (number && code >= 1 && code <= 8 && row.areas[2] > Decimal(0))
                              row.categoryPrice[code] = r.Dec(QStringLiteral("SumTotalPrice")) / row.areas[2];
                          });
    if (!ok) return failed();
  }

  // The derived columns, then the rows of this login.
  core::ScopedTransaction tx(db);
  // Rows are kept per login, so one user's run does not replace another's. Delete and insert share
  // the transaction, so a run that fails on the way does not commit the deletion.
  if (!tx.ok() || !db.Execute(QStringLiteral("Delete From HT_SFJHEx Where LoginID = ?"), {loginId})) return failed();
  // Without groups no ids are drawn; the old rows are still removed and the result is empty.
  if (!rows.empty()) {
    // Draws one id per row in a single step; the rows take them in turn, starting from the first.
    const auto firstId = core::DrawIds(db, QStringLiteral("HT_SFJHEx"), QStringLiteral("ID"), int(rows.size()));
    const core::RecordsetPtr out = db.OpenRecordset(QStringLiteral("Select * From HT_SFJHEx Where 1=-1"));
    if (!firstId || !out) return failed();
    out->SetBatch(true);
    int n = 0;
    for (auto& [key, row] : rows) {
      auto& m = row.money;
      // Months without a plan read as zero.
      Decimal plan;
      for (int i = 1; i <= 12; ++i) plan += m.value(QStringLiteral("YSFM%1").arg(i));
      m[QStringLiteral("SumYSFM")] = plan;
      m[QStringLiteral("SumWSFMJ")] = m.value(QStringLiteral("SumWSFMoney")) - plan;
      m[QStringLiteral("SumJDWSF")] = m.value(QStringLiteral("SumCont")) - m.value(QStringLiteral("SumYSFMoney"));
      // With a TotalPrice of 1000, an AuthDiffMoney of 50 and a SumYSFMoney of 600, SumGD1 is 350.
      // SumGD2 needs that value, so it has to come after: a SumWSFMoney of 400 makes it 50.
      m[QStringLiteral("SumGD1")] = m.value(QStringLiteral("TotalPrice")) - m.value(QStringLiteral("AuthDiffMoney")) - m.value(QStringLiteral("SumYSFMoney"));
      m[QStringLiteral("SumGD2")] = m.value(QStringLiteral("SumWSFMoney")) - m.value(QStringLiteral("SumGD1"));
      m[QStringLiteral("SumGD3")] = m.value(QStringLiteral("TotalPrice")) - m.value(QStringLiteral("AuthDiffMoney")) - m.value(QStringLiteral("SumWSFMoney"));
      m[QStringLiteral("SumGD4")] = m.value(QStringLiteral("SumCont")) - m.value(QStringLiteral("SumYSFMoney"));
      m[QStringLiteral("SumGD5")] = m.value(QStringLiteral("SumWSFMoney")) - plan;
      bool ok = out->AddNew() && out->SetField(QStringLiteral("ID"), *firstId + n) && out->SetField(QStringLiteral("NameX"), key) &&
                out->SetField(QStringLiteral("LoginID"), loginId);
      // Raised between two uses: IDs count from firstId + 0, while OrderNO starts at 1.
      ++n;
      if (perContract) ok = ok && out->SetField(QStringLiteral("ObjID"), row.objId);
      else ok = ok && out->SetField(QStringLiteral("OrderNO"), n);
      // Code is not written as a column of its own; for 4140 it is the whole key and is stored as
      // NameX.
      for (int i = 0; i < group.size() && ok; ++i)
        if (group[i] != QStringLiteral("Code")) ok = out->SetField(group[i], row.group[i]);
      for (auto it = m.cbegin(); it != m.cend() && ok; ++it) ok = out->SetField(it.key(), QVariant::fromValue(it.value()));
      if (row.hasAreas)
        for (int i = 0; i < 4 && ok; ++i) ok = out->SetField(areaCols[i], QVariant::fromValue(row.areas[i]));
      // Testing one of the three is enough because they are set together.
      if (row.dfPrice && ok)
        ok = out->SetField(QStringLiteral("DFPrice"), QVariant::fromValue(*row.dfPrice)) &&
             out->SetField(QStringLiteral("KSDBL"), QVariant::fromValue(*row.ksdbl)) &&
             out->SetField(QStringLiteral("KSPrice"), QVariant::fromValue(*row.ksPrice));
      for (auto it = row.categoryPrice.cbegin(); it != row.categoryPrice.cend() && ok; ++it)
        ok = out->SetField(QStringLiteral("Price%1").arg(it.key()), QVariant::fromValue(it.value()));
      if (!ok || !out->Update()) return failed();
    }
    // The rows were added in batch mode, so this call has to succeed before the commit.
    if (!out->UpdateBatch()) return failed();
  }
  if (!tx.Commit()) return failed();
  // The contract analysis is read through a view, the grouped ones straight from the work table.
  const QString list = perContract ? QStringLiteral("v_HT_SFJHEx") : QStringLiteral("HT_SFJHEx");
  run.result = db.OpenRecordset(QStringLiteral("Select * From %1 Where LoginID = ?%2")
                                    .arg(list, grid::mdlGridEx::GetGridOrderBy(gridType, true)),
                                {loginId});
  if (!run.result) return failed();
  return run;
}

// The SQL text and the list of bound values are built side by side: every piece of text with
// question marks appends its values at that moment. Moving or reusing a piece without calling its
// lambda again would shift all values after it.
ContractRun AnlyHTSFByPeriod(core::DbTool& db, int gridType, const QDateTime& begin, const QDateTime& end,
                             const fields::SqlCondition& cond) {
  ContractRun run;
  // Fetches no rows; it is used only for the names of the view's columns.
  const core::RecordsetPtr shape = db.OpenRecordset(QStringLiteral("Select * From v_HTB Where 1=-1"));
  if (!shape) {
    run.error = db.LastError();
    kContractLog.Error(QStringLiteral("AnlyHTSFByMonth"), db.LastSql(), run.error);
    return run;
  }
  // The period values in place of the stored columns of the same names.
  QVariantList params;
  // The later of contract start and period start. Its text has two question marks, hence the value
  // is added twice on each call.
  const auto qjBegin = [&]() {
    params << begin << begin;
    return QStringLiteral("(Case When BeginDate < ? Then ? Else BeginDate End)");
  };
  const auto qjEnd = [&]() {
    params << end << end;
    return QStringLiteral("(Case When EndDate > ? Then ? Else EndDate End)");
  };
  // The difference appears twice in the text, so both ends are produced twice. Separate variables
  // fix the order of the calls; as arguments of a single call they could be evaluated in any order
  // and mix up the values. For a period of 1 to 31 March and a contract from 10 March to 15 April
  // the result is 21; an end on or before the start gives 0.
  const auto days = [&](const std::function<QString()>& from) {
    const QString a = from();
    const QString b = qjEnd();
    const QString c = from();
    const QString d = qjEnd();
    return QStringLiteral("(Case When datediff('d', %1, %2) > 0 Then datediff('d', %3, %4) Else 0 End)").arg(a, b, c, d);
  };
  // Counts from the contract's own start instead of the period's. For a contract running since 1
  // January 2023 and a period of 1 to 31 March 2023 that is 89 days against 30.
  const auto start = [] { return QStringLiteral("BeginDate"); };
  QStringList columns;
  // Going through the view's own columns keeps their order and passes on unchanged those that are
  // not recomputed.
  for (const QString& f : shape->FieldNames()) {
    const QString name = f.toLower();
    if (name == QStringLiteral("qjbegindate")) columns << qjBegin() + QStringLiteral(" As QJBeginDate");
    else if (name == QStringLiteral("qjenddate")) columns << qjEnd() + QStringLiteral(" As QJEndDate");
    else if (name == QStringLiteral("amount")) columns << days(qjBegin) + QStringLiteral(" As Amount");
    else if (name == QStringLiteral("cusval1")) columns << days(qjBegin) + QStringLiteral(" * Price As CusVal1");
    else if (name == QStringLiteral("cusval2")) columns << days(start) + QStringLiteral(" As CusVal2");
    else if (name == QStringLiteral("sumysfmoney")) columns << days(start) + QStringLiteral(" * Price As SumYSFMoney");
    else columns << core::DbTool::QuoteIdentifier(f);
  }
  // Unlike in ConditionPrefix no "And" is added at the end, because nothing follows the condition
  // here.
  const QString text = cond.text.trimmed();
  QString where;
  if (!text.isEmpty())
    where = text.left(3).compare(QStringLiteral("and"), Qt::CaseInsensitive) == 0 ? QStringLiteral(" Where 1=1 ") + text
                                                                                   : QStringLiteral(" Where ") + text;
  // The columns stand before the condition in the statement, so their values precede the
  // condition's.
  run.result = db.OpenRecordset(QStringLiteral("Select %1 From v_HTB%2%3")
                                    .arg(columns.join(QStringLiteral(", ")), where, grid::mdlGridEx::GetGridOrderBy(gridType, true)),
                                params + cond.params);
  if (!run.result) {
    run.error = db.LastError();
    kContractLog.Error(QStringLiteral("AnlyHTSFByMonth"), db.LastSql(), run.error);
  }
  return run;
}

}  // namespace modules
