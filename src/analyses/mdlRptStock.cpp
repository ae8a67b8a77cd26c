/*
 * Composes the SQL of three stock reports from shared pieces: the movement view, the signed
 * measures and the group keys. The period ledger and the stock-take list are single nested queries
 * run through OpenAnalysis. The detail ledger is instead built inside a transaction in a temporary
 * table, which is then read back in order. Parameters are positional throughout, so each list must
 * follow the order in which the question marks appear in the finished text, with those of the
 * search condition last.
 */
#include "analyses/mdlRptStock.h"

#include "analyses/AnlyCommon.h"
#include "core/Globals.h"
#include "core/db/Recordset.h"
#include "core/db/ScopedTransaction.h"

namespace analyses::mdlRpt {

namespace {

const QString kLedgerProc = QStringLiteral("AnlyCKCJB");
const QString kStockTakeProc = QStringLiteral("AnlyPDCKCJB");
const QString kDetailProc = QStringLiteral("AnlyCJBMX");

// The measures of a ledger: quantity, cost value and the three user values,
// named after the columns they fill.
struct Measure {
  const char* qc;   // opening column
  const char* in;   // in column
  const char* out;  // out column
  const char* bq;   // net change column
  const char* qm;   // closing column
  const char* sum;  // the merged / group sum suffix ("" when not summed there)
};
// The position in this table is the link to kMoved: entry m takes its figures from the column M0
// to M4 that kMoved[m] produces. Both lists must keep the same order.
const Measure kMeasures[] = {
    {"QCAmount", "BQAmountIn", "BQAmountOut", "BQAmount", "QMAmount", "Amount"},
    {"QCSumPrice", "BQSumPriceIn", "BQSumPriceOut", "BQSumPrice", "QMSumPrice", "SumPrice"},
    {"QCCusVal1", "BQCusValIn1", "BQCusValOut1", "BQCusVal1", "QMCusVal1", "CusVal1"},
    {"QCCusVal2", "BQCusValIn2", "BQCusValOut2", "BQCusVal2", "QMCusVal2", ""},
    {"QCCusVal3", "BQCusValIn3", "BQCusValOut3", "BQCusVal3", "QMCusVal3", ""},
};
// The signed movement of each measure in the view.
const char* const kMoved[] = {"Amount*IOType", "Amount*Nz(CostPrice,0)*IOType", "Nz(CusVal1,0)*Amount*IOType",
                              "Nz(CusVal2,0)*Amount*IOType", "Nz(CusVal3,0)*Amount*IOType"};

QString L1(const char* s) { return QString::fromLatin1(s); }

// The log gets the bare error together with the statement; the caller gets the error behind a
// readable prefix.
AnlyResult Failed(const QString& proc, const QString& sql, const QString& error) {
  kAnlyLog.Error(proc, sql, error);
  AnlyResult r;
  r.error = QStringLiteral("统计失败：") + error;
  return r;
}

}  // namespace

// Colour and size are added as a pair, and the batch comes last.
QStringList GroupFieldList(bool sizeColor, bool batch) {
  QStringList f{QStringLiteral("CLCode"), QStringLiteral("Unit"), QStringLiteral("CLName"), QStringLiteral("XHType")};
  if (sizeColor) f << QStringLiteral("Color") << QStringLiteral("SizeEx");
  if (batch) f << QStringLiteral("PiHao");
  return f;
}

// The setting is read at each call, so code that names the view in several statements of one run
// should hold on to one answer, as AnlyCJBMX does.
QString StockView() { return core::gUseYLStockView == 1 ? QStringLiteral("v_cjkcYL") : QStringLiteral("v_cjkc"); }

// The query grows from the inside out: inner classifies and signs each movement, grouped sums them
// per key, ledger derives net change and closing, and the last step shapes the rows. Unit merging
// is tested first, so groupForm has no effect when unitMerge is set.
AnlyResult AnlyCKCJB(core::DbTool& db, const StockLedgerArgs& a) {
  const QStringList keys = GroupKeys(a.groupFields, a.byWarehouse);
  if (!keys.contains(QStringLiteral("CLCode"), Qt::CaseInsensitive))
    return Failed(kLedgerProc, QString(), QStringLiteral("no goods code in the group"));
  // Each movement gets its class once: 0 before the period, 1 in, 2 out, 3 neither.
  QString inner = QStringLiteral("Select ") + NzKeys(keys);
  for (int m = 0; m < 5; ++m) inner += QStringLiteral(", ") + L1(kMoved[m]) + QStringLiteral(" As M%1").arg(m);
  // The date test comes first, so the opening takes in movements of every kind. Within the period
  // the class is apart from the sign: an order type 42 line with IOType 1 and amount 3 has class 2
  // and shows as -3 in the out column, and a type 33 line with IOType -1 and amount 4 shows as -4
  // in the in column. Class 3 enters no column, so it does not reach the closing figure either.
  inner += QStringLiteral(
      ", iif(BillDate < ?, 0, iif((IOType=1 And Nz(OrderType,0)<>42 And Nz(OrderType,0)<>52) Or Nz(OrderType,0)=33, 1, "
      "iif((IOType=-1 And Nz(OrderType,0)<>33) Or Nz(OrderType,0)=42 Or Nz(OrderType,0)=52, 2, 3))) As K From ");
  inner += StockView() + QStringLiteral(" Where BillDate <= ?");
  // The filter sits in the inner query, so without a warehouse key these movements are missing
  // from the opening as well as from the period.
  if (!a.byWarehouse) inner += QStringLiteral(" And Nz(OrderType,0)<>57");
  inner += AndCondition(a.cond);
  // The begin date belongs to the class expression in the select list, the end date to the Where
  // clause, and the condition's values follow because its text is appended last.
  QVariantList params{a.begin, a.end};
  params << a.cond.params;

  QString grouped = QStringLiteral("Select ") + keys.join(QStringLiteral(", "));
  for (int m = 0; m < 5; ++m) {
    const Measure& x = kMeasures[m];
    grouped += QStringLiteral(", Nz(Sum(iif(K=0, M%1, 0)),0) As ").arg(m) + L1(x.qc);
    grouped += QStringLiteral(", Nz(Sum(iif(K=1, M%1, 0)),0) As ").arg(m) + L1(x.in);
    // Outgoing movements are negative in M, so the sign is turned here and the ledger subtracts
    // the column again.
    grouped += QStringLiteral(", Nz(Sum(iif(K=2, -M%1, 0)),0) As ").arg(m) + L1(x.out);
  }
  grouped += QStringLiteral(" From (") + inner + QStringLiteral(") T0 Group By ") + keys.join(QStringLiteral(", "));

  // An outer query is needed because the new columns are computed from aliases of the grouped one.
  // With an opening of 10, in 5 and out 3, the net change is 2 and the closing 12.
  QString ledger = QStringLiteral("Select T1.*");
  for (const Measure& x : kMeasures) {
    ledger += QStringLiteral(", T1.") + L1(x.in) + QStringLiteral("-T1.") + L1(x.out) + QStringLiteral(" As ") + L1(x.bq);
    ledger += QStringLiteral(", T1.") + L1(x.qc) + QStringLiteral("+T1.") + L1(x.in) + QStringLiteral("-T1.") + L1(x.out) +
              QStringLiteral(" As ") + L1(x.qm);
  }
  ledger += QStringLiteral(" From (") + grouped + QStringLiteral(") T1");
  // Only the quantity decides: a row with closing quantity 0 is dropped even if a value remains.
  // The test applies to each ledger row before any units are merged.
  if (a.hideZeroClosing) ledger += QStringLiteral(" Where T1.QCAmount+T1.BQAmountIn-T1.BQAmountOut <> 0");

  // The merged and group forms sum these.
  const auto sums = [](const QString& prefix, const QString& factor) {
    QString s;
    for (const Measure& x : kMeasures) {
      // Measures with an empty suffix, the second and third user value, do not appear in the
      // merged and group forms.
      if (!*x.sum) continue;
      // The comparison goes by content through QByteArray; comparing the two char pointers would
      // not. Only quantities take the unit factor, since a value does not depend on the unit: 3
      // boxes of 12 and 5 pieces make 41 pieces, while their costs are simply added.
      const bool quantity = QByteArray(x.sum) == "Amount";
      for (const char* col : {x.qc, x.bq, x.in, x.out, x.qm}) {
        const QString c = prefix + L1(col);
        s += QStringLiteral(", Sum(") + (quantity && !factor.isEmpty() ? c + '*' + factor : c) + QStringLiteral(") As Sum") +
             L1(col);
      }
    }
    return s;
  };

  QString sql;
  if (a.unitMerge) {
    // A unit name listed twice counts once: its first row (by OrderNo, then ID) converts it.
    const QString firstUnitRow = QStringLiteral(
        "(Select Min(F.ID) From Sys_UnitTran F Where F.Name = U.Name And Coalesce(F.OrderNo, 0) = "
        "(Select Min(Coalesce(G.OrderNo, 0)) From Sys_UnitTran G Where G.Name = U.Name))");
    // The rows of one goods in several units meet in its base unit; values are plain sums.
    const QString factor = QStringLiteral("iif(U.XS Is Null Or U.XS=0, 1, U.XS)");
    QStringList select, group;
    for (const QString& k : keys) {
      if (k.compare(QLatin1String("Unit"), Qt::CaseInsensitive) == 0) {
        // The same expression goes into the select list and the Group By, so that rows whose units
        // lead to one base unit fall into one group.
        const QString e = QStringLiteral("iif(U.BaseUnit Is Null Or U.XS Is Null Or U.XS=0, L.Unit, U.BaseUnit)");
        select << e + QStringLiteral(" As Unit");
        group << e;
      } else {
        select << QStringLiteral("L.") + k;
        group << QStringLiteral("L.") + k;
      }
    }
    // Tying the join to a single unit ID keeps each ledger row from matching several entries of
    // the same name, which would count its sums more than once.
    sql = QStringLiteral("Select ") + select.join(QStringLiteral(", ")) + sums(QStringLiteral("L."), factor) +
          QStringLiteral(" From (") + ledger + QStringLiteral(") L Left Join Sys_UnitTran U On U.Name = L.Unit And U.ID = ") + firstUnitRow +
          QStringLiteral(" Group By ") +
          group.join(QStringLiteral(", ")) + QStringLiteral(" Order By ") + keys.join(QStringLiteral(", "));
  } else if (a.groupForm == 1) {
    // The left join keeps goods that v_Pub_CJB does not know; their prices and group fields are
    // null.
    sql = QStringLiteral("Select A.*, C.CostPrice, C.SalePrice, C.GroupName, C.GroupID From (") + ledger +
          QStringLiteral(") A Left Join v_Pub_CJB C On A.CLCode = C.Code Order By C.GroupID, C.GroupName, ") +
          PrefixedKeys(keys, QStringLiteral("A."));
  } else if (a.groupForm == 2) {
    // No factor is passed here, so quantities in different units are added as they stand.
    sql = QStringLiteral("Select C.GroupName, C.GroupID") + sums(QStringLiteral("A."), QString()) + QStringLiteral(" From (") +
          ledger +
          QStringLiteral(") A Left Join v_Pub_CJB C On A.CLCode = C.Code Group By C.GroupName, C.GroupID Order By C.GroupID, "
                         "C.GroupName");
  } else {
    sql = QStringLiteral("Select * From (") + ledger + QStringLiteral(") T2 Order By ") + keys.join(QStringLiteral(", "));
  }
  // Each form contains the ledger text exactly once, so one parameter list fits them all.
  return OpenAnalysis(db, kLedgerProc, sql, params);
}

// Unlike the period ledger, this needs no classes: the book stock is the plain sum of all signed
// movements before the given moment. A blank warehouse is answered before any query runs.
AnlyResult AnlyPDCKCJB(core::DbTool& db, const QString& warehouse, const QDateTime& now) {
  if (warehouse.trimmed().isEmpty()) {
    AnlyResult r;
    r.error = kNoStockTakeWarehouse;
    return r;
  }
  // The batch is not among the keys, so batches of the same goods are counted together.
  const QStringList keys =
      GroupKeys({QStringLiteral("CLCode"), QStringLiteral("Unit"), QStringLiteral("CLName"), QStringLiteral("XHType"),
              QStringLiteral("Color"), QStringLiteral("SizeEx")},
             true);
  QString book = QStringLiteral("Select ") + keys.join(QStringLiteral(", "));
  const char* const qm[] = {"QMAmount", "QMSumPrice", "QMCusVal1", "QMCusVal2", "QMCusVal3"};
  // The names in qm follow the order of kMoved, as M0 to M4 are matched by index.
  for (int m = 0; m < 5; ++m) book += QStringLiteral(", Nz(Sum(M%1),0) As ").arg(m) + L1(qm[m]);
  QString inner = QStringLiteral("Select ") + NzKeys(keys);
  for (int m = 0; m < 5; ++m) inner += QStringLiteral(", ") + L1(kMoved[m]) + QStringLiteral(" As M%1").arg(m);
  inner += QStringLiteral(" From ") + StockView() + QStringLiteral(" Where BillDate < ? And CKName = ?");
  book += QStringLiteral(" From (") + inner + QStringLiteral(") T0 Group By ") + keys.join(QStringLiteral(", "));
  const QString sql = QStringLiteral("Select A.*, C.CostPrice, C.SalePrice, C.GroupName, C.GroupID From (") + book +
                      QStringLiteral(") A Left Join v_Pub_CJB C On A.CLCode = C.Code Order By C.GroupID, A.CLCode, "
                                     "A.CLName, A.Unit, A.XHType, A.Color, A.SizeEx");
  return OpenAnalysis(db, kStockTakeProc, sql, {now, warehouse.trimmed()});
}

// Each run replaces the temporary table of its connection, so the select text of an earlier result
// reads the newer run's rows once this has been called again on that connection.
DetailLedger AnlyCJBMX(core::DbTool& db, const DetailLedgerArgs& a) {
  DetailLedger out;
  // Only the AnlyResult part of out is overwritten; the cast keeps the derived select and order
  // members out of the assignment.
  const auto fail = [&out](const QString& sql, const QString& error) {
    static_cast<AnlyResult&>(out) = Failed(kDetailProc, sql, error);
    return out;
  };
  const QStringList keys = GroupKeys(a.groupFields, a.byWarehouse);
  if (!keys.contains(QStringLiteral("CLCode"), Qt::CaseInsensitive)) return fail(QString(), QStringLiteral("no goods code"));
  const QString t = kDetailLedgerTable;
  const QString view = StockView();
  const QString cond = AndCondition(a.cond);

  // Dropping, creating and filling the table form one unit. An error on the way returns without
  // reaching Commit.
  core::ScopedTransaction tx(db);
  if (!tx.ok()) return fail(QString(), db.LastError());
  const auto run = [&db](const QString& sql, const QVariantList& params = {}) { return db.Execute(sql, params); };
  QString sql = QStringLiteral("Drop Table If Exists ") + t;
  if (!run(sql)) return fail(sql, db.LastError());
  // ID numbers the rows in the order of insertion and later settles ties in the sort. Columns an
  // insert does not name stay null, such as Customer and BillCode in the opening and closing rows.
  sql = QStringLiteral("Create Temp Table ") + t +
        QStringLiteral(" (ID COUNTER PRIMARY KEY, Kind INTEGER, CKName VARCHAR(100), CLCode VARCHAR(100), Unit VARCHAR(50), "
                       "CLName VARCHAR(250), XHType VARCHAR(250), Color VARCHAR(50), SizeEx VARCHAR(50), PiHao VARCHAR(50), "
                       "Amount MONEY, Sump MONEY, SumHK MONEY, SumPrice MONEY, CusVal1 MONEY, CusVal2 MONEY, CusVal3 MONEY, "
                       "OrderCaption VARCHAR(100), BillDate DATETIME, Customer VARCHAR(250), BillCode VARCHAR(50), "
                       "OrderType INTEGER, CusText1 MEMO, CusText2 MEMO, CusText3 MEMO, CostPrice MONEY, Price MONEY, "
                       "CJPrice MONEY)");
  if (!run(sql)) return fail(sql, db.LastError());

  // Opening and closing rows from one grouped pass each: Q is 0 before the period.
  const char* const moved[] = {"Amount*IOType",
                               "Amount*Nz(CostPrice,0)*IOType",
                               "Amount*Nz(OriginPrice,0)*IOType",
                               "Amount*Nz(Price,0)*IOType",
                               "Amount*Nz(CusVal1,0)*IOType",
                               "Amount*Nz(CusVal2,0)*IOType",
                               "Amount*Nz(CusVal3,0)*IOType"};
  // The seven measures must stand in the same order as Amount to CusVal3 in the column list below,
  // since the insert matches them by position.
  QString inner = QStringLiteral("Select ") + NzKeys(keys);
  for (int m = 0; m < 7; ++m) inner += QStringLiteral(", ") + L1(moved[m]) + QStringLiteral(" As M%1").arg(m);
  inner += QStringLiteral(", iif(BillDate < ?, 0, 1) As K From ") + view + QStringLiteral(" Where BillDate <= ?") + cond;
  const QString columns = QStringLiteral("(Kind, ") + keys.join(QStringLiteral(", ")) +
                          QStringLiteral(", Amount, Sump, SumHK, SumPrice, CusVal1, CusVal2, CusVal3, OrderCaption, BillDate) ");
  // Both passes read the same inner query, so a group gets either both rows or neither. With 10
  // before the period and movements of 5 and -3 in it, the opening row holds 10 and the closing
  // row, which sums without regard to K, holds 12.
  for (int kind : {0, 2}) {
    QString edge = QStringLiteral("Insert Into ") + t + ' ' + columns + QStringLiteral("Select ") + QString::number(kind) +
                   QStringLiteral(", ") + keys.join(QStringLiteral(", "));
    for (int m = 0; m < 7; ++m)
      edge += kind == 0 ? QStringLiteral(", Nz(Sum(iif(K=0, M%1, 0)),0)").arg(m) : QStringLiteral(", Nz(Sum(M%1),0)").arg(m);
    edge += kind == 0 ? QStringLiteral(", '期初', ?") : QStringLiteral(", '期末', ?");
    edge += QStringLiteral(" From (") + inner + QStringLiteral(") T0 Group By ") + keys.join(QStringLiteral(", "));
    // Without movements in the period a group is left out as a whole.
    if (a.hideWithoutMovement) edge += QStringLiteral(" Having Sum(K) > 0");
    // The first value is the date shown in the row and comes first because the select list
    // precedes the subquery; the other two serve K and the Where clause.
    QVariantList params{kind == 0 ? a.begin : a.end, a.begin, a.end};
    params << a.cond.params;
    if (!run(edge, params)) return fail(edge, db.LastError());
  }
  // The insert below names CKName itself, so it must not appear a second time through the keys.
  // This also gives movement rows their warehouse when the ledger is not grouped by it.
  QStringList movedKeys;
  for (const QString& k : keys)
    if (k.compare(QLatin1String("CKName"), Qt::CaseInsensitive) != 0) movedKeys << k;
  // Missing keys are replaced here as in the opening and closing rows; otherwise a movement with a
  // null key would sort apart from its group. The final Order By fixes the order in which the ID
  // column numbers the movements.
  sql = QStringLiteral("Insert Into ") + t + QStringLiteral(" (Kind, Customer, BillCode, OrderType, OrderCaption, BillDate, CKName, ") +
        movedKeys.join(QStringLiteral(", ")) +
        QStringLiteral(", Amount, CusVal1, CusVal2, CusVal3, CusText1, CusText2, CusText3, CostPrice, Price, CJPrice, SumP) "
                       "Select 1, Customer, BillCode, OrderType, OrderCaption, BillDate, Nz(CKName,''), ") +
        NzKeys(movedKeys, false) +
        QStringLiteral(", Amount*IOType, Nz(CusVal1,0)*IOType, Nz(CusVal2,0)*IOType, Nz(CusVal3,0)*IOType, CusText1, CusText2, "
                       "CusText3, CostPrice, Price, CJPrice, Amount*Nz(CostPrice,0) From ") +
        view + QStringLiteral(" Where BillDate >= ? And BillDate <= ?") + cond +
        QStringLiteral(" Order By BillDate, OrderType, ID");
  QVariantList params{a.begin, a.end};
  params << a.cond.params;
  if (!run(sql, params)) return fail(sql, db.LastError());
  // The table is read only after the commit, when opening, movement and closing rows are all in
  // place.
  if (!tx.Commit()) return fail(QString(), db.LastError());

  out.select = QStringLiteral("Select * From ") + t;
  // Kind stands before BillDate so that the opening row stays ahead of movements dated at the very
  // start of the period, and the closing row behind those at its end.
  out.order = keys.join(QLatin1Char(',')) + QStringLiteral(",Kind,BillDate,OrderType");
  // The ID tie-break is added only here; the stored order leaves it out, so whoever builds a query
  // from select and order has to append it to get the same sequence.
  sql = out.select + QStringLiteral(" Order By ") + out.order + QStringLiteral(",ID");
  out.rows = db.OpenRecordset(sql);
  if (!out.rows) return fail(sql, db.LastError());
  out.ok = true;
  return out;
}

}  // namespace analyses::mdlRpt
