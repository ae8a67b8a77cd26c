// Storage of a bill header: one record mapper between the header and the
// columns of every header table, walked in the row's column order.

#include <optional>

#include "bills/clsOrder.h"
#include "core/db/FieldMap.h"
#include "core/db/Recordset.h"
#include "platform/Clock.h"

namespace bills {

using core::Decimal;
using core::FieldDir;
using Map = core::FieldMap<clsOrder>;

namespace {

// A strict number: the whole value must be a number; nullopt keeps the field.
std::optional<Decimal> strictNumber(const QVariant& v) {
  // Null and missing values count as "no number", as does text that is not wholly numeric, such as
  // "12a". The caller then keeps the member's present value instead of setting it to 0.
  if (!v.isValid() || v.isNull()) return std::nullopt;
  if (v.typeId() == QMetaType::QString) return Decimal::Parse(v.toString());
  return Decimal::FromVariant(v);
}

// A value that is no number counts as handled and leaves the member alone. Otherwise WholeNumber
// gets the member to fill, and its result becomes the loader's result.
Map::Loader strictInt(int clsOrder::*member) {
  return [member](clsOrder& o, const QVariant& v) {
    const auto d = strictNumber(v);
    return !d || core::fieldvalue::WholeNumber(*d, o.*member);
  };
}
// Reports success even when the value was unusable, so a bad rate neither fails the load nor
// overwrites the member.
Map::Loader strictDecimal(Decimal clsOrder::*member) {
  return [member](clsOrder& o, const QVariant& v) {
    if (const auto d = strictNumber(v)) o.*member = *d;
    return true;
  };
}
Map::Saver intValue(int clsOrder::*member) {
  return [member](clsOrder& o) { return QVariant(o.*member); };
}
Map::Saver decimalValue(Decimal clsOrder::*member) {
  return [member](clsOrder& o) { return (o.*member).toVariant(); };
}
// A date that is not set leaves the column as it is.
Map& dateIfSet(Map& m, const QString& column, QDateTime clsOrder::*member) {
  // The two directions differ: loading always replaces the member with what DateOf makes of the
  // column, while saving an empty date yields an empty value. Clearing a date in the header
  // therefore does not clear the one stored in the row.
  return m.Custom(column,
                  [member](clsOrder& o, const QVariant& v) {
                    o.*member = core::fieldvalue::DateOf(v);
                    return true;
                  },
                  [member](clsOrder& o) { return (o.*member).isValid() ? QVariant(o.*member) : QVariant(); });
}

Map makeMap() {
  // An empty function in place of a loader or saver means the column is not moved in that
  // direction, which is how ID is read but never written. ObjID and JSTypeEx go the other way:
  // they are only saved, so a header loaded from a row keeps whatever it held in them. The order
  // of the entries here carries no meaning, because the row's own column order drives the walk.
  Map m;
  m.Custom(QStringLiteral("ID"), strictInt(&clsOrder::ID), {})
      .Int(QStringLiteral("ObjID"), &clsOrder::ObjID, FieldDir::SaveOnly)
      .Text(QStringLiteral("Code"), &clsOrder::Code)
      .Text(QStringLiteral("RelBillCode"), &clsOrder::RelBillCode)
      .Text(QStringLiteral("InDepartMent"), &clsOrder::InDepartMent)
      .Text(QStringLiteral("OutDepartMent"), &clsOrder::OutDepartMent)
      .Text(QStringLiteral("CustomerCode"), &clsOrder::CustomerCode)
      .Text(QStringLiteral("Vender"), &clsOrder::Vender)
      .Text(QStringLiteral("Customer"), &clsOrder::Customer)
      .Text(QStringLiteral("LinkMan"), &clsOrder::LinkMan)
      .Text(QStringLiteral("LinkCall"), &clsOrder::LinkCall)
      .Text(QStringLiteral("CorpAddress"), &clsOrder::CorpAddress)
      .Text(QStringLiteral("CorpFax"), &clsOrder::CorpFax)
      .Text(QStringLiteral("HeadShip"), &clsOrder::HeadShip)
      .Text(QStringLiteral("JHAddress"), &clsOrder::JHAddress)
      .Number(QStringLiteral("TotalSumHK"), &clsOrder::TotalSumHK)
      .Number(QStringLiteral("TotalPrice"), &clsOrder::TotalPrice)
      // Loaded after the row (see Serial): it depends on the two totals.
      .Custom(QStringLiteral("YHMoney"), {}, [](clsOrder& o) { return o.YHMoney().toVariant(); })
      .Number(QStringLiteral("YUSFK"), &clsOrder::YUSFK)
      .Number(QStringLiteral("RealSFMoney"), &clsOrder::RealSFMoney)
      .Number(QStringLiteral("YSFMoney"), &clsOrder::YSFMoney)
      .Number(QStringLiteral("YTMoney"), &clsOrder::YTMoney)
      .Int(QStringLiteral("FlagE"), &clsOrder::FlagE)
      .Text(QStringLiteral("JSTypeEx"), &clsOrder::JSTypeEx, FieldDir::SaveOnly)
      .Text(QStringLiteral("EmpCode"), &clsOrder::EmpCode)
      .Text(QStringLiteral("EmpMan"), &clsOrder::EmpMan)
      .Text(QStringLiteral("BGMan"), &clsOrder::BGMan)
      .Text(QStringLiteral("YSMan"), &clsOrder::YSMan)
      .Int(QStringLiteral("CheckFlag"), &clsOrder::CheckFlag)
      .Text(QStringLiteral("OldCode"), &clsOrder::OldCode)
      .Text(QStringLiteral("CheckCode"), &clsOrder::CheckCode)
      .Text(QStringLiteral("MoneyType"), &clsOrder::MoneyType)
      .Int(QStringLiteral("FlagY"), &clsOrder::FlagY)
      .Int(QStringLiteral("FlagF"), &clsOrder::FlagF)
      .Text(QStringLiteral("DDState"), &clsOrder::DDState)
      .Text(QStringLiteral("Remark"), &clsOrder::Remark)
      // A misspelt remark column of older sets is read, never written.
      .Text(QStringLiteral("Reamrk"), &clsOrder::Remark, FieldDir::LoadOnly)
      .Text(QStringLiteral("OrderCaption"), &clsOrder::OrderCaption)
      .Text(QStringLiteral("SHType"), &clsOrder::SHType)
      .Custom(QStringLiteral("JHQX"), strictInt(&clsOrder::JHQX), intValue(&clsOrder::JHQX))
      .Text(QStringLiteral("InCK"), &clsOrder::InCK)
      .Text(QStringLiteral("Branch"), &clsOrder::Branch)
      .Text(QStringLiteral("OutCK"), &clsOrder::OutCK)
      .Text(QStringLiteral("SRType"), &clsOrder::SRType)
      .Text(QStringLiteral("ZCType"), &clsOrder::ZCType);
  // Position i belongs to column Custom(i+1): index 0 is Custom1 and index 9 is Custom10. The
  // array has to stay in that order, or values would move to the wrong columns.
  QString clsOrder::*custom[10] = {&clsOrder::Custom1, &clsOrder::Custom2, &clsOrder::Custom3, &clsOrder::Custom4,
                                   &clsOrder::Custom5, &clsOrder::Custom6, &clsOrder::Custom7, &clsOrder::Custom8,
                                   &clsOrder::Custom9, &clsOrder::Custom10};
  for (int i = 0; i < 10; ++i) m.Text(QStringLiteral("Custom%1").arg(i + 1), custom[i]);
  // Agio and YHAgio load into the same member, so in a row that has usable numbers in both, the
  // column that comes later wins. Only Agio is written back.
  m.Text(QStringLiteral("HTCode"), &clsOrder::HTCode)
      .Text(QStringLiteral("ProjName"), &clsOrder::ProjName)
      .Text(QStringLiteral("InAccount"), &clsOrder::InAccount)
      .Text(QStringLiteral("OutAccount"), &clsOrder::OutAccount)
      .Text(QStringLiteral("FKMode"), &clsOrder::FKMode)
      .Text(QStringLiteral("SKMode"), &clsOrder::SKMode)
      .Custom(QStringLiteral("FKType"), strictInt(&clsOrder::FKType), intValue(&clsOrder::FKType))
      .Custom(QStringLiteral("SKType"), strictInt(&clsOrder::SKType), intValue(&clsOrder::SKType))
      .Int(QStringLiteral("TKType"), &clsOrder::TKType)
      .Text(QStringLiteral("FKTypeT"), &clsOrder::FKTypeT)
      .Text(QStringLiteral("SKTypeT"), &clsOrder::SKTypeT)
      .Text(QStringLiteral("TKTypeT"), &clsOrder::TKTypeT)
      .Int(QStringLiteral("JSType"), &clsOrder::JSType)
      .Int(QStringLiteral("SFKTimeLimit"), &clsOrder::SFKTimeLimit)
      .Text(QStringLiteral("AgioType"), &clsOrder::AgioType)
      .Custom(QStringLiteral("Agio"), strictDecimal(&clsOrder::Agio), decimalValue(&clsOrder::Agio))
      // The member discount of older sets is read as the discount.
      .Custom(QStringLiteral("YHAgio"), strictDecimal(&clsOrder::Agio), {})
      .Custom(QStringLiteral("Cess"), strictDecimal(&clsOrder::Cess), decimalValue(&clsOrder::Cess))
      .Text(QStringLiteral("ChangeType"), &clsOrder::ChangeType)
      .Text(QStringLiteral("InvoiceType"), &clsOrder::InvoiceType)
      .Int(QStringLiteral("InOutType"), &clsOrder::InOutType)
      .Int(QStringLiteral("ZZCXType"), &clsOrder::ZZCXType)
      .Number(QStringLiteral("TotalJF"), &clsOrder::TotalJF)
      .Custom(QStringLiteral("OrderType"),
              [](clsOrder& o, const QVariant& v) {
                // Starts from the present type, so that type stands if WholeNumber stores nothing.
                int type = o.OrderType();
                core::fieldvalue::WholeNumber(core::fieldvalue::NumberOf(v), type);
                // Goes through the setter because the type also decides HasSCD and HasCW and gives
                // a voucher its number slot, which the extension columns below depend on.
                o.SetOrderType(type);
                return true;
              },
              [](clsOrder& o) { return QVariant(o.OrderType()); })
      .Custom(QStringLiteral("FlowID"), strictInt(&clsOrder::FlowID), intValue(&clsOrder::FlowID))
      .Text(QStringLiteral("AuthStatus"), &clsOrder::AuthStatus)
      .Text(QStringLiteral("BillMan"), &clsOrder::BillMan)
      .Text(QStringLiteral("AuthMan"), &clsOrder::AuthMan)
      // A bill saved without a date is dated now, to the second.
      .Custom(QStringLiteral("BillDate"),
              [](clsOrder& o, const QVariant& v) {
                o.BillDate = core::fieldvalue::DateOf(v);
                return true;
              },
              [](clsOrder& o) {
                // Saving changes the header too: the date is put into BillDate, so header and row
                // agree afterwards. The time is rebuilt from hour, minute and second, which turns
                // 10:15:30.480 into 10:15:30.
                if (!o.BillDate.isValid()) {
                  const QDateTime now = platform::Now();
                  o.BillDate = QDateTime(now.date(), QTime(now.time().hour(), now.time().minute(), now.time().second()));
                }
                return QVariant(o.BillDate);
              })
      // Columns the header does not know belong to its extensions.
      .Unmapped([](clsOrder& o, core::Recordset& rs, int column, bool load) {
        // Flag and slot are tested anew for each unknown column, so an extension must be in place
        // by the time its column is visited. A header with both extensions passes the column to
        // each of them.
        if (o.HasSCD && o.mcSCD) o.mcSCD->SerialRsField(load, rs, column);
        if (o.HasCW && o.mCW) o.mCW->SerialRsField(load, rs, column);
      });
  // These dates use the free helper, so they are added after the chain. BillDate is not among them
  // because an empty one is filled in on saving rather than left out.
  dateIfSet(m, QStringLiteral("DHDate"), &clsOrder::DHDate);
  dateIfSet(m, QStringLiteral("JHDate"), &clsOrder::JHDate);
  dateIfSet(m, QStringLiteral("AuthDate"), &clsOrder::AuthDate);
  return m;
}

const Map& map() {
  // Built on first use and then shared by all headers. That works because the functions in it
  // capture nothing but member pointers and receive the header as an argument.
  static const Map m = makeMap();
  return m;
}

}  // namespace

void clsOrder::Serial(bool bLoad, core::Recordset& rs) {
  if (!bLoad) {
    map().Save(*this, rs);
    return;
  }
  map().Load(*this, rs);
  // The discount can be applied only now, when both totals are in the header whatever the column
  // order was. Without a YHMoney column or a current row, the totals stay as loaded.
  const int discount = rs.FieldIndex(QStringLiteral("YHMoney"));
  if (discount < 0 || rs.Eof() || rs.Bof()) return;
  const Decimal d = core::fieldvalue::NumberOf(rs.Field(discount));
  // A stored surcharge (TotalPrice above TotalSumHK by the stored magnitude)
  // keeps its TotalPrice instead of turning into a discount.
  const bool withTotals = rs.HasField(QStringLiteral("TotalSumHK")) && rs.HasField(QStringLiteral("TotalPrice"));
  // With TotalSumHK 100, TotalPrice 105 and a stored 5, 105 equals 100 + 5 and the price stays;
  // going on would make it 95. The test is made only when the row has both totals, as otherwise
  // the header's amounts need not come from this row.
  if (withTotals && TotalPrice == TotalSumHK + d) return;
  // The stored discount wins over the stored price: totals of 100 and 90 with a discount of 8 load
  // as TotalPrice 92. If TotalSumHK is 0, it is worked out first, so a price of 92 and a discount
  // of 8 give 100.
  SetYHMoney(d);
}

}  // namespace bills
