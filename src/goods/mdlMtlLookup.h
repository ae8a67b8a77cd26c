#pragma once
// Goods lookups for bill entry: does a code exist, may it be discounted, which
// goods line does a code, barcode, batch or other field value give (priced by
// the user's price level and, for sales, the customer's last price), which
// goods an anti-counterfeit code belongs to, and the stock of one serial
// barcode. All read the open account set and write nothing; a lookup that
// finds nothing (or cannot run) answers false, 0, an empty text or a fresh
// line with an empty Code.

#include <optional>

#include <QString>
#include <QStringList>
#include <QVariant>

#include "core/Decimal.h"
#include "goods/clsMtl.h"

namespace core {
class DbTool;
}

namespace goods::mdlMtl {

// Business type of a sales bill (OrderList.BusinessType).
inline constexpr int kSalesBusiness = 2;

bool IsExistMtlCode(const QString& code);
// The first of the codes that no goods of the catalogue holds any more (its
// code was changed, 重编 or 修改货品, while a window held it): empty when
// every one is held, nullopt when the catalogue could not be read. On the
// server the goods found stay held until the caller's transaction ends, so
// a change of their codes waits for it and carries what it wrote.
std::optional<QString> FirstGoneGoods(core::DbTool& db, const QStringList& codes);
// The read FirstGoneGoods sends, for a caller that folds it into a statement
// of its own (its rows: Code): `asked` takes the codes asked, each once,
// `values` their values; empty when there is nothing to ask.
QString HeldGoodsSelect(core::DbTool& db, const QStringList& codes, QStringList& asked, QVariantList& values);
// The first of the codes asked that the codes read do not hold; empty when none.
QString FirstNotHeld(const QStringList& asked, const QStringList& held);
// The refusal of a save whose lines name such a code.
QString GoneGoodsMessage(const QString& code);
// The goods' AgioFlag; 0 when not found.
int GetMtlAgioFlag(const QString& code);
// A new line from the goods view v_PubCJB whose `fieldName` column ("Code",
// "BarCode" …) equals the value. Sales lines take the list price of the
// price level (DftPriceType), other business types the cost price; MoneyType
// is the base currency and ID -1 (not stored in any bill yet).
MtlPtr GetMtlFromDBByCode(const QString& value, int businessType, const QString& customer, const QString& fieldName);
// The list price of a line for a bill's side: the sales side (business type
// 2) by the price level DftPriceType (the customer's last price for level 3
// when a customer is given), every other side the cost price.
void PriceLineBySide(clsMtl& line, int businessType, const QString& customer);
// The customer's newest sales price (order types 41 and 44) of the line's goods
// and unit: SalePrice, OriginPrice and the taxed price from its Price, the
// deal price from its CJPrice. False when the query fails (the line is then
// unchanged); true otherwise, found or not.
bool LoadLastCustomerPrice(const QString& customer, clsMtl& line);
// A new line from the first row of `table` with that BarCode (its ID kept).
MtlPtr GetMtlFromDBByBarCode(const QString& barCode, const QString& table);
// A new line from the first row of `table` whose `field` equals the value.
MtlPtr GetMtlByField(const QString& value, const QString& table, const QString& field);
// The goods code of an anti-counterfeit code received on an incoming stock
// line; the line (created when null) is loaded from that row and `barCode`
// gets its barcode. "" when not found, and nothing changes.
QString GetMtlCodeByAntiCode(const QString& antiCode, QString& barCode, MtlPtr& line);
// Sum(Amount*IOType) of one serial barcode in a line table or view: of one
// direction, or over both (the balance).
core::Decimal GetSumAmountByBarCode(const QString& barCode, const QString& table, int ioType);
core::Decimal GetSumAmountByBarCodeEx(const QString& barCode, const QString& table);

}  // namespace goods::mdlMtl
