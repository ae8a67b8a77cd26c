/*
 * Builds the SQL and the bound values for printing a bill, and runs the header query. Header and
 * line queries are made separately from the same PrintRequest, and both split on roomBill:
 * front-desk bills take their codes from the room records, the others need `order`. An empty sql
 * means that no query could be made, and GetPrintSQL turns it into a null recordset. Codes and
 * dates travel as bound values, while table names and the window's amounts are written into the
 * text. BuildRptParm works apart from this and fills a hash of named texts.
 */
#include "bills/mdlJxcPrint.h"

#include "bills/BillsContext.h"
#include "bills/OrderTypes.h"
#include "core/db/Recordset.h"
#include "goods/GoodsLogs.h"

namespace bills::mdlJxc {

namespace {

// Amounts of our own records go into the select list as plain decimals.
QString num(core::Decimal v) { return v.toString(); }

// A table name cannot be bound as a parameter and goes into the SQL text itself, so a name from
// the request has to pass here first; a refused name leaves the query empty.
bool validTable(const QString& t) { return core::DbTool::IsValidIdentifier(t); }

// "BillCode = ? OR BillCode = ?" over the listed bills; empty when none.
QString billList(const QStringList& codes, QVariantList& params) {
  // Placeholders and values grow in step, one pair per code. A code listed twice only repeats a
  // condition and doubles no rows. The result needs brackets around it before an And may follow.
  QStringList parts;
  for (const QString& c : codes) {
    parts << QStringLiteral("BillCode = ?");
    params << c;
  }
  return parts.join(QStringLiteral(" OR "));
}

}  // namespace

PrintQuery GetPrintSQLText(const PrintRequest& q) {
  PrintQuery out;
  const QString t = q.headerTable;
  if (q.roomBill) {
    const PrintRoom& r = q.room;
    switch (DeskCommand(q.command)) {
      case DeskCommand::AddConsume:
        // The first placeholder stands in the select list, so ChildCodeList has to come first in
        // params, before the two values of the Where clause.
        out.sql = QStringLiteral("SELECT ? As CodeList, Hotel_BKKD.* FROM Hotel_BKKD WHERE Hotel_BKKD.Code=? And BillCode =?");
        out.params = {r.ChildCodeList, r.Code, r.BillCode};
        return out;
      case DeskCommand::Deposit:
        out.sql = QStringLiteral(
            "SELECT ? As CodeList,TotalPrice As YJMoney, Hotel_YJGL.* FROM Hotel_YJGL WHERE Hotel_YJGL.Code=? And BillCode =?");
        out.params = {r.ChildCodeList, r.Code, r.BillCode};
        return out;
      case DeskCommand::Checkout:
        // With FlagF 3 the bill codes of the list grid decide what is printed; an empty list falls
        // back to the room's own code and bill.
        if (r.FlagF == 3) {
          QVariantList listParams;
          const QString list = billList(q.billCodes, listParams);
          out.sql = QStringLiteral("SELECT %1 As GZMoney , %2 As ZLMoney ,%3 As YHMoney ,%4 As YJMoney , %5 As BKZFMoney,"
                                   "Hotel_BKKD.* FROM Hotel_BKKD WHERE ")
                        .arg(num(r.GZMoney), num(r.ZLMoney), num(r.YHMoney), num(r.YJMoney), num(r.BKZFMoney));
          // Every bill settled together (the attached tiles' bills carry their own tile codes).
          if (list.isEmpty()) {
            out.sql += QStringLiteral("Hotel_BKKD.Code=? And BillCode =?");
            out.params = {r.Code, r.BillCode};
          } else {
            out.sql += QLatin1Char('(') + list + QLatin1Char(')');
            out.params = listParams;
          }
          return out;
        }
        // A saved checkout reads the header table named in the request, so the name is checked;
        // the branches before and after it read the fixed table Hotel_BKKD.
        if (q.saved) {
          if (!validTable(t)) return out;
          out.sql = QStringLiteral("SELECT %1 As GZMoney , ? As BeginDate, %2 As ZLMoney ,%3 As YJMoney , %4 As BKZFMoney ,"
                                   "%5.* FROM %5 WHERE %5.Code=? And BillCode =?")
                        .arg(num(r.GZMoney), num(r.ZLMoney), num(r.YJMoney), num(r.BKZFMoney), t);
          out.params = {r.BeginDate, r.Code, r.BillCode};
          return out;
        }
        out.sql = QStringLiteral("SELECT %1 As DJQMoney ,%2 As SSMoney , %3 As TotalSumHK ,%4 As TotalPrice ,%5 As ZLMoney ,"
                                 "%6 As YHMoney , %7 As YJMoney ,%8 As BKZFMoney,Hotel_BKKD.*  FROM Hotel_BKKD WHERE "
                                 "Hotel_BKKD.Code=? And BillCode =?")
                      .arg(num(r.DJQMoney), num(r.SSMoney), num(r.TotalSumHK), num(r.TotalPrice), num(r.ZLMoney),
                           num(r.YHMoney), num(r.YJMoney), num(r.BKZFMoney));
        // The bill code comes from the record the window was opened with, the room code from the
        // window's working copy.
        out.params = {r.Code, q.boardRoom.BillCode};
        return out;
      default:
        if (!validTable(t)) return out;
        out.sql = QStringLiteral("SELECT %1 As YJMoney , ? As CodeList, %2.* FROM %2 WHERE %2.Code=? And BillCode =?")
                      .arg(num(r.YJMoney), t);
        out.params = {q.lineCodes.join(QLatin1Char(',')), r.Code, r.BillCode};
        return out;
    }
  }
  // From here on the bill is not a front-desk one and is found by its order's code; without an
  // order the query stays empty.
  if (!validTable(t) || !q.order) return out;
  const QString code = q.order->Code;
  out.params = {code};
  // Stock takes and tables whose names start with SC or CW, in upper or lower case, are read
  // without the joins to Pub_SFType.
  if (q.orderType == OrderType::StockTake || t.toUpper().startsWith(QLatin1String("SC")) || t.toUpper().startsWith(QLatin1String("CW"))) {
    out.sql = QStringLiteral("SELECT %1.* FROM %1 WHERE %1.Code=?").arg(t);
    return out;
  }
  // The type texts join loosely: a type without a text still prints its bill.
  out.sql = QStringLiteral("SELECT %1.*, S.SKTypeEx, F.FKTypeEx, T.TKTypeEx FROM ((%1 LEFT JOIN Pub_SFType AS S ON "
                           "%1.SKType = S.SKType) LEFT JOIN Pub_SFType AS F ON %1.FKType = F.FKType) LEFT JOIN "
                           "Pub_SFType AS T ON %1.TKType = T.TKType WHERE %1.Code=?")
                .arg(t);
  return out;
}

core::RecordsetPtr GetPrintSQL(const PrintRequest& request) {
  core::DbTool* db = AccountDb();
  const PrintQuery q = GetPrintSQLText(request);
  if (!db || q.sql.isEmpty()) return {};
  return db->OpenRecordset(q.sql, q.params);
}

PrintQuery GetPrintPropSQL(const PrintRequest& q) {
  PrintQuery out;
  const QString l = q.lineTable;
  if (!validTable(l)) return out;
  if (q.roomBill) {
    const QString b = q.boardRoom.BillCode.isEmpty() ? q.room.BillCode : q.boardRoom.BillCode;
    QString where;
    // billList adds to out.params only when it has codes, so the fallback below binds exactly one
    // value.
    if (q.command == DeskCommand::Checkout) where = billList(q.billCodes, out.params);
    if (where.isEmpty()) {
      where = QStringLiteral("BillCode =?");
      out.params << b;
    }
    // The brackets hold an Or list together: without them the And of onlyNewLines would bind to
    // the last bill alone. OriginPrice 10, Price 8 and Amount 3 give SumHK 30 and SumYH 6.
    out.sql = QStringLiteral("SELECT *,OriginPrice*Amount As SumHK,Amount * (OriginPrice - Price) As SumYH FROM %1 Where (%2)")
                  .arg(l, where);
    if (q.onlyNewLines == 1) out.sql += QStringLiteral(" And PrintFlag=0 And MtlType<>2 ");
    out.sql += q.byGroup == 1 ? QStringLiteral("  Order By GroupName,OrderNo ") : QStringLiteral("  Order By OrderNo ");
    return out;
  }
  if (!q.order) return out;
  out.params = {q.order->Code};
  if (l == QLatin1String("JXC_OrderCJB") || l == QLatin1String("JXC_IOCKCJB")) {
    // Lines merge only when every Group By field agrees, the prices included: the same goods at 10
    // and at 9 stay two printed lines.
    if (q.mergeSameCodes == 1) {
      out.sql = QStringLiteral("Select CLCode,CodeEx,CLName,XHType,Unit,OriginPrice,Price,CJPrice,Sum(Amount) As Amount,"
                               "Sum(OriginPrice*Amount) As SumHK,Sum(Price*Amount) As SumP,Sum(Cess*Price) As SumCess  From  %1"
                               " Where BillCode =?  Group By CLCode,CodeEx,CLName,XHType,Unit,OriginPrice,Price,CJPrice "
                               "Order By CLCode")
                    .arg(l);
      return out;
    }
    // For a stock take, PDAmount 12 against Amount 10 gives QMAmount 2. In both forms the left
    // join keeps a line whose CLCode is not in v_PubCJB, with a null GroupName.
    if (q.orderType == OrderType::StockTake)
      out.sql = QStringLiteral("SELECT J.*,J.PDAmount-J.Amount As QMAmount, SumP-SumCess As SumHK, V.GroupName FROM %1 AS J "
                               "LEFT JOIN v_PubCJB AS V ON J.CLCode = V.Code Where BillCode =?")
                    .arg(l);
    else
      out.sql = QStringLiteral("SELECT J.*,OriginPrice*J.Amount As SumHK, V.GroupName FROM %1 AS J LEFT JOIN v_PubCJB AS V "
                               "ON J.CLCode = V.Code Where BillCode =?")
                    .arg(l);
    // The lines with IsZZCX=1 are left out here; BuildRptParm supplies the "zz_" parameters from
    // them. Both filters extend the Where clause and so must come before the Order By.
    if (q.orderType == OrderType::AssemblyDisassembly) out.sql += QStringLiteral(" And J.IsZZCX=0");
    if (q.orderType == OrderType::Transfer) out.sql += QStringLiteral(" And IOType<0 ");
    out.sql += QStringLiteral("  Order By J.OrderNo");
    return out;
  }
  if (l == QLatin1String("JXC_SQDetail")) {
    out.sql = QStringLiteral("SELECT * FROM  v_JXC_SQDetail Where BillCode =? Order By OrderNo  ");
    return out;
  }
  out.sql = QStringLiteral("SELECT * FROM  %1 Where BillCode =? Order By OrderNo  ").arg(l);
  return out;
}

void BuildRptParm(QHash<QString, QString>& parms, const clsOrder& order, int orderType, const QString& lineTable) {
  // Emptied before the database check, so without a database the caller gets an empty hash and not
  // the values of the bill before.
  parms = QHash<QString, QString>();
  core::DbTool* db = AccountDb();
  if (!db) return;
  // Uses the first row only, and the first field to claim a key keeps it. Field names are
  // lower-cased, so CorpName of a vendor is found as "v_corpname". A null or empty recordset adds
  // nothing, so a failed partner query costs only its own group.
  auto addRow = [&](const core::RecordsetPtr& rs, const QString& prefix) {
    if (!rs || rs->Eof()) return;
    for (int i = 0; i < rs->FieldCount(); ++i) {
      const QString key = prefix + rs->FieldName(i).toLower();
      if (!parms.contains(key)) parms.insert(key, rs->Text(rs->FieldName(i)));
    }
  };
  auto log = [&] { goods::kJxcLog.Error(QStringLiteral("BuildRptParm"), QString(), db->LastError()); };
  if (!order.Vender.isEmpty()) {
    auto rs = db->OpenRecordset(QStringLiteral("Select *,Code as CorpCode ,Name as CorpName From Pub_Vender Where Name=?"),
                                {order.Vender});
    if (!rs) log();
    addRow(rs, QStringLiteral("v_"));
  }
  if (!order.Customer.isEmpty()) {
    auto rs = db->OpenRecordset(
        QStringLiteral("Select *,Code as CorpCode ,Name as CorpName  From Pub_Customer Where Name=?"), {order.Customer});
    if (!rs) log();
    addRow(rs, QStringLiteral("c_"));
  }
  if (auto rs = db->OpenRecordset(QStringLiteral("Select * From Sys_Info Order By ID"))) {
    for (; !rs->Eof(); rs->MoveNext()) {
      const QString key = QStringLiteral("l_") + rs->Text(QStringLiteral("Code")).toLower();
      // A repeated code ends the procedure: what was gathered stays in `parms`, but no further
      // company rows and no assembly values follow. Codes that differ only in case collide too, as
      // the key is lower-cased.
      if (parms.contains(key)) {
        goods::kJxcLog.Error(QStringLiteral("BuildRptParm"), QString(), QStringLiteral("重复的公司信息: ") + key);
        return;
      }
      parms.insert(key, rs->Text(QStringLiteral("Cont")));
    }
  } else {
    log();
  }
  if (orderType == OrderType::AssemblyDisassembly && validTable(lineTable)) {
    auto rs = db->OpenRecordset(
        QStringLiteral("SELECT *,CJPrice*Amount As SumHK FROM  %1 Where BillCode =?  And %1.IsZZCX=1").arg(lineTable),
        {order.Code});
    if (!rs) log();
    addRow(rs, QStringLiteral("zz_"));
    // Set even when no main line was found, and it replaces a zzcxtype field that the line's row
    // may have brought along.
    parms.insert(QStringLiteral("zz_zzcxtype"), order.ZZCXType == 0 ? QStringLiteral("组装单") : QStringLiteral("拆卸单"));
  }
}

}  // namespace bills::mdlJxc
