/*
 * Reads goods data from the account database and turns the rows into goods lines, flags, sums or
 * codes. Table and column names supplied by callers are checked and quoted before they enter the
 * SQL, while values are bound. Lines taken from v_PubCJB are then priced by PriceLineBySide, which
 * may go on to LoadLastCustomerPrice. The catalogue check runs on a connection the caller hands
 * in: HeldGoodsSelect builds the statement, FirstGoneGoods runs it and FirstNotHeld compares the
 * answer.
 */
#include "goods/mdlMtlLookup.h"

#include "core/db/DbTool.h"
#include "core/db/Recordset.h"
#include "goods/GoodsContext.h"
#include "goods/GoodsValues.h"

namespace goods::mdlMtl {

using core::DbTool;
using core::Decimal;

namespace {

// The first row of a query, or null when it cannot run or finds nothing.
core::RecordsetPtr firstRow(const QString& sql, const QVariantList& params) {
  DbTool* db = AccountDb();
  if (!db) return nullptr;
  core::RecordsetPtr rs = db->OpenRecordset(sql, params);
  // A failed read and an empty result both become null here, so callers of firstRow cannot tell
  // them apart.
  return rs && rs->RecordCount() >= 1 ? rs : nullptr;
}

// Names a caller passes are identifiers of the schema, never typed text.
bool validName(const QString& name) { return DbTool::IsValidIdentifier(name); }

MtlPtr lineFrom(const QString& sql, const QVariantList& params) {
  auto line = std::make_shared<clsMtl>();
  if (core::RecordsetPtr rs = firstRow(sql, params)) {
    // The currency is set after the load, so the base currency stands whatever the row brought.
    line->Serial(true, *rs);
    line->MoneyType = Parms().BaseMoney;
  }
  return line;
}

Decimal sumOf(const QString& sql, const QVariantList& params) {
  DbTool* db = AccountDb();
  return db ? values::NumberOf(db->Scalar(sql, params)) : Decimal();
}

}  // namespace

bool IsExistMtlCode(const QString& code) {
  return firstRow(QStringLiteral("Select Name From Pub_CJB Where Code = ?"), {code}) != nullptr;
}

int GetMtlAgioFlag(const QString& code) {
  core::RecordsetPtr rs = firstRow(QStringLiteral("Select AgioFlag From Pub_CJB Where Code = ?"), {code});
  // A goods whose flag is 0 and a code that is not found give the same answer; use IsExistMtlCode
  // to tell them apart.
  return rs ? values::WholeOr0(values::NumberOf(rs->Field(0))) : 0;
}

MtlPtr GetMtlFromDBByCode(const QString& value, int businessType, const QString& customer, const QString& fieldName) {
  auto line = std::make_shared<clsMtl>();
  // A column name cannot be bound as a parameter, so it must pass this check before it is spliced
  // into the statement.
  if (!validName(fieldName)) return line;
  core::RecordsetPtr rs = firstRow(
      QStringLiteral("Select * From v_PubCJB Where %1 = ?").arg(DbTool::QuoteIdentifier(fieldName)), {value});
  if (!rs) return line;
  line->Serial(true, *rs);
  PriceLineBySide(*line, businessType, customer);
  line->MoneyType = Parms().BaseMoney;
  line->ID = -1;
  return line;
}

void PriceLineBySide(clsMtl& line, int businessType, const QString& customer) {
  if (businessType != kSalesBusiness) {
    line.SetOriginPrice(line.CostPrice);
    return;
  }
  // Levels other than Price1 and Price2 leave SalePrice as the line brought it, and that figure
  // becomes the list price.
  const PriceLevel level = PriceLevel(Parms().DftPriceType);
  if (level == PriceLevel::Price1) line.SalePrice = line.Price1;
  if (level == PriceLevel::Price2) line.SalePrice = line.Price2;
  line.SetOriginPrice(line.SalePrice);
  // Runs last because it replaces the prices set above. Its result can be ignored: when the query
  // fails or finds no sale, the line simply keeps those prices.
  if (level == PriceLevel::CustomersLastPrice && !customer.isEmpty()) LoadLastCustomerPrice(customer, line);
}

bool LoadLastCustomerPrice(const QString& customer, clsMtl& line) {
  DbTool* db = AccountDb();
  if (!db) return false;
  // BillDate decides which sale is newest and the higher ID settles a tie within one date. The ID
  // condition keeps a line already stored in a bill from finding itself.
  core::RecordsetPtr rs = db->OpenRecordset(
      QStringLiteral("Select Top 1 * From v_cjio Where (OrderType = 41 Or OrderType = 44) And Customer = ? "
                     "And CLCode = ? And Unit = ? And ID <> ? Order By BillDate Desc, ID Desc"),
      {customer, line.Code, line.Unit, line.ID});
  if (!rs) return false;
  if (rs->RecordCount() < 1) return true;
  const Decimal price = values::NumberOf(rs->Field(QStringLiteral("Price")));
  line.SalePrice = price;
  // The list price first: set after the deal price it would apply the
  // discount to the customer's price a second time.
  line.SetOriginPrice(price);
  line.SetCJPrice(values::NumberOf(rs->Field(QStringLiteral("CJPrice"))));
  line.SetPrice(price);
  return true;
}

MtlPtr GetMtlFromDBByBarCode(const QString& barCode, const QString& table) {
  if (!validName(table)) return std::make_shared<clsMtl>();
  return lineFrom(QStringLiteral("Select * From %1 Where BarCode = ?").arg(DbTool::QuoteIdentifier(table)), {barCode});
}

MtlPtr GetMtlByField(const QString& value, const QString& table, const QString& field) {
  if (!validName(table) || !validName(field)) return std::make_shared<clsMtl>();
  return lineFrom(QStringLiteral("Select * From %1 Where %2 = ?")
                      .arg(DbTool::QuoteIdentifier(table), DbTool::QuoteIdentifier(field)),
                  {value});
}

QString GetMtlCodeByAntiCode(const QString& antiCode, QString& barCode, MtlPtr& line) {
  // Bill and goods code must both match in the join, since one bill can hold several goods and one
  // goods can stand in many bills.
  core::RecordsetPtr rs = firstRow(
      QStringLiteral("Select C.CusText1, C.CusText2, C.CusText3, C.CusText4, C.CusText5, C.ObjID, C.CLName, A.* "
                     "From JXC_IOCKCJBAnti AS A Inner Join JXC_IOCKCJB AS C "
                     "On (A.BillCode = C.BillCode And A.CLCode = C.CLCode) Where C.IOType = 1 And A.AntiCode = ?"),
      {antiCode});
  if (!rs) return {};
  // Created only once a row is known to exist, so a null line stays null when the code is not
  // found.
  if (!line) line = std::make_shared<clsMtl>();
  line->Serial(true, *rs);
  barCode = rs->Text(QStringLiteral("BarCode"));
  return rs->Text(QStringLiteral("CLCode"));
}

// The sum keeps the sign of the direction: two rows of Amount 3 with ioType -1 give -6, not 6.
Decimal GetSumAmountByBarCode(const QString& barCode, const QString& table, int ioType) {
  if (!validName(table)) return {};
  return sumOf(QStringLiteral("Select Sum(Amount*IOType) From %1 Where BarCode = ? And IOType = ?")
                   .arg(DbTool::QuoteIdentifier(table)),
               {barCode, ioType});
}

// Both directions net out: 5 received (IOType 1) and 2 issued (IOType -1) give 5 - 2 = 3.
Decimal GetSumAmountByBarCodeEx(const QString& barCode, const QString& table) {
  if (!validName(table)) return {};
  return sumOf(QStringLiteral("Select Sum(Amount*IOType) From %1 Where BarCode = ?").arg(DbTool::QuoteIdentifier(table)),
               {barCode});
}

// Codes A, empty, A, B leave A and B in both lists and "In (?,?)" in the statement. The marks are
// counted from `asked` but the bindings come from `values`, so both lists should arrive empty, as
// FirstGoneGoods passes them.
QString HeldGoodsSelect(core::DbTool& db, const QStringList& codes, QStringList& asked, QVariantList& values) {
  for (const QString& code : codes)
    if (!code.isEmpty() && !asked.contains(code)) {
      asked << code;
      values << code;
    }
  if (asked.isEmpty()) return {};
  return QStringLiteral("Select Code From Pub_CJB Where Code In (%1)")
             .arg(QStringList(asked.size(), QStringLiteral("?")).join(QLatin1Char(','))) +
         (db.engine() == core::Engine::Postgres ? QStringLiteral(" For Share") : QString());
}

QString FirstNotHeld(const QStringList& asked, const QStringList& held) {
  // Walks in the order asked, so the code reported is the earliest one missing. The comparison is
  // exact, letter case included.
  for (const QString& code : asked)
    if (!held.contains(code)) return code;
  return {};
}

std::optional<QString> FirstGoneGoods(core::DbTool& db, const QStringList& codes) {
  QStringList asked;
  QVariantList values;
  // One statement for all of them: the desk's OK waits on few exchanges.
  const QString sql = HeldGoodsSelect(db, codes, asked, values);
  if (sql.isEmpty()) return QString();
  const core::RecordsetPtr rs = db.OpenRecordset(sql, values);
  if (!rs) return std::nullopt;
  QStringList held;
  for (; !rs->Eof(); rs->MoveNext()) held << rs->Text(QStringLiteral("Code"));
  return FirstNotHeld(asked, held);
}

QString GoneGoodsMessage(const QString& code) {
  return QStringLiteral("商品[") + code + QStringLiteral("]已不存在（编码已被修改），请重新选择该商品！");
}

}  // namespace goods::mdlMtl
