// Storage of a bill header: one mapping between the header and the columns of
// every header table, walked in the row's column order.

#include <QHash>

#include "bills/clsOrder.h"
#include "core/db/DbValue.h"
#include "core/db/Recordset.h"
#include "goods/GoodsValues.h"
#include "platform/Clock.h"

namespace bills {

using core::Decimal;

namespace {

enum class Kind { Text, Number, Int, StrictInt, StrictNumber, DateIfSet, BillDate, YHMoney, OrderType };

struct Rule {
  Kind kind = Kind::Text;
  QString clsOrder::*text = nullptr;
  Decimal clsOrder::*num = nullptr;
  int clsOrder::*whole = nullptr;
  QDateTime clsOrder::*date = nullptr;
  bool load = true;
  bool save = true;
};

Rule T(QString clsOrder::*m, bool load = true, bool save = true) {
  Rule r;
  r.kind = Kind::Text;
  r.text = m;
  r.load = load;
  r.save = save;
  return r;
}
Rule N(Decimal clsOrder::*m, Kind k = Kind::Number, bool save = true) {
  Rule r;
  r.kind = k;
  r.num = m;
  r.save = save;
  return r;
}
Rule I(int clsOrder::*m, Kind k = Kind::Int, bool load = true, bool save = true) {
  Rule r;
  r.kind = k;
  r.whole = m;
  r.load = load;
  r.save = save;
  return r;
}
Rule D(QDateTime clsOrder::*m, Kind k) {
  Rule r;
  r.kind = k;
  r.date = m;
  return r;
}
Rule Special(Kind k) {
  Rule r;
  r.kind = k;
  return r;
}

const QHash<QString, Rule>& rules() {
  static const QHash<QString, Rule> map = [] {
    QHash<QString, Rule> m;
    m.insert("id", I(&clsOrder::ID, Kind::StrictInt, true, false));
    m.insert("objid", I(&clsOrder::ObjID, Kind::Int, false, true));
    m.insert("code", T(&clsOrder::Code));
    m.insert("relbillcode", T(&clsOrder::RelBillCode));
    m.insert("indepartment", T(&clsOrder::InDepartMent));
    m.insert("outdepartment", T(&clsOrder::OutDepartMent));
    m.insert("customercode", T(&clsOrder::CustomerCode));
    m.insert("vender", T(&clsOrder::Vender));
    m.insert("customer", T(&clsOrder::Customer));
    m.insert("linkman", T(&clsOrder::LinkMan));
    m.insert("linkcall", T(&clsOrder::LinkCall));
    m.insert("corpaddress", T(&clsOrder::CorpAddress));
    m.insert("corpfax", T(&clsOrder::CorpFax));
    m.insert("headship", T(&clsOrder::HeadShip));
    m.insert("dhdate", D(&clsOrder::DHDate, Kind::DateIfSet));
    m.insert("jhdate", D(&clsOrder::JHDate, Kind::DateIfSet));
    m.insert("jhaddress", T(&clsOrder::JHAddress));
    m.insert("totalsumhk", N(&clsOrder::TotalSumHK));
    m.insert("totalprice", N(&clsOrder::TotalPrice));
    m.insert("yhmoney", Special(Kind::YHMoney));
    m.insert("yusfk", N(&clsOrder::YUSFK));
    m.insert("realsfmoney", N(&clsOrder::RealSFMoney));
    m.insert("ysfmoney", N(&clsOrder::YSFMoney));
    m.insert("ytmoney", N(&clsOrder::YTMoney));
    m.insert("flage", I(&clsOrder::FlagE));
    m.insert("jstypeex", T(&clsOrder::JSTypeEx, false, true));
    m.insert("empcode", T(&clsOrder::EmpCode));
    m.insert("empman", T(&clsOrder::EmpMan));
    m.insert("bgman", T(&clsOrder::BGMan));
    m.insert("ysman", T(&clsOrder::YSMan));
    m.insert("checkflag", I(&clsOrder::CheckFlag));
    m.insert("oldcode", T(&clsOrder::OldCode));
    m.insert("checkcode", T(&clsOrder::CheckCode));
    m.insert("moneytype", T(&clsOrder::MoneyType));
    m.insert("flagy", I(&clsOrder::FlagY));
    m.insert("flagf", I(&clsOrder::FlagF));
    m.insert("ddstate", T(&clsOrder::DDState));
    m.insert("remark", T(&clsOrder::Remark));
    m.insert("reamrk", T(&clsOrder::Remark, true, false));
    m.insert("ordercaption", T(&clsOrder::OrderCaption));
    m.insert("shtype", T(&clsOrder::SHType));
    m.insert("jhqx", I(&clsOrder::JHQX, Kind::StrictInt));
    m.insert("inck", T(&clsOrder::InCK));
    m.insert("branch", T(&clsOrder::Branch));
    m.insert("outck", T(&clsOrder::OutCK));
    m.insert("srtype", T(&clsOrder::SRType));
    m.insert("zctype", T(&clsOrder::ZCType));
    QString clsOrder::*custom[10] = {&clsOrder::Custom1, &clsOrder::Custom2, &clsOrder::Custom3, &clsOrder::Custom4,
                                     &clsOrder::Custom5, &clsOrder::Custom6, &clsOrder::Custom7, &clsOrder::Custom8,
                                     &clsOrder::Custom9, &clsOrder::Custom10};
    for (int i = 0; i < 10; ++i) m.insert(QStringLiteral("custom%1").arg(i + 1), T(custom[i]));
    m.insert("htcode", T(&clsOrder::HTCode));
    m.insert("projname", T(&clsOrder::ProjName));
    m.insert("inaccount", T(&clsOrder::InAccount));
    m.insert("outaccount", T(&clsOrder::OutAccount));
    m.insert("fkmode", T(&clsOrder::FKMode));
    m.insert("skmode", T(&clsOrder::SKMode));
    m.insert("fktype", I(&clsOrder::FKType, Kind::StrictInt));
    m.insert("sktype", I(&clsOrder::SKType, Kind::StrictInt));
    m.insert("tktype", I(&clsOrder::TKType));
    m.insert("fktypet", T(&clsOrder::FKTypeT));
    m.insert("sktypet", T(&clsOrder::SKTypeT));
    m.insert("tktypet", T(&clsOrder::TKTypeT));
    m.insert("jstype", I(&clsOrder::JSType));
    m.insert("sfktimelimit", I(&clsOrder::SFKTimeLimit));
    m.insert("agiotype", T(&clsOrder::AgioType));
    m.insert("agio", N(&clsOrder::Agio, Kind::StrictNumber));
    m.insert("yhagio", N(&clsOrder::Agio, Kind::StrictNumber, false));
    m.insert("cess", N(&clsOrder::Cess, Kind::StrictNumber));
    m.insert("changetype", T(&clsOrder::ChangeType));
    m.insert("invoicetype", T(&clsOrder::InvoiceType));
    m.insert("inouttype", I(&clsOrder::InOutType));
    m.insert("zzcxtype", I(&clsOrder::ZZCXType));
    m.insert("totaljf", N(&clsOrder::TotalJF));
    m.insert("ordertype", Special(Kind::OrderType));
    m.insert("flowid", I(&clsOrder::FlowID, Kind::StrictInt));
    m.insert("authstatus", T(&clsOrder::AuthStatus));
    m.insert("billman", T(&clsOrder::BillMan));
    m.insert("authman", T(&clsOrder::AuthMan));
    m.insert("billdate", D(&clsOrder::BillDate, Kind::BillDate));
    m.insert("authdate", D(&clsOrder::AuthDate, Kind::DateIfSet));
    return m;
  }();
  return map;
}

// A strict number: the whole value must be a number; nullopt keeps the field.
std::optional<Decimal> strictNumber(const QVariant& v) {
  if (!v.isValid() || v.isNull()) return std::nullopt;
  if (v.typeId() == QMetaType::QString) return Decimal::Parse(v.toString());
  return Decimal::FromVariant(v);
}

int wholeOf(Decimal d, int fallback) {
  int out = 0;
  return goods::values::WholeNumber(d, out) ? out : fallback;
}

struct LoadState {
  bool sawSumHK = false;
  bool sawPrice = false;
};

void loadColumn(clsOrder& o, const Rule& r, const QVariant& v, LoadState& st, const QString& name) {
  switch (r.kind) {
    case Kind::Text: o.*r.text = core::dbvalue::ToText(v); return;
    case Kind::Number:
      o.*r.num = goods::values::NumberOf(v);
      if (name == QLatin1String("totalsumhk")) st.sawSumHK = true;
      if (name == QLatin1String("totalprice")) st.sawPrice = true;
      return;
    case Kind::Int: o.*r.whole = wholeOf(goods::values::NumberOf(v), o.*r.whole); return;
    case Kind::StrictInt:
      if (const auto d = strictNumber(v)) o.*r.whole = wholeOf(*d, o.*r.whole);
      return;
    case Kind::StrictNumber:
      if (const auto d = strictNumber(v)) o.*r.num = *d;
      return;
    case Kind::DateIfSet:
    case Kind::BillDate: o.*r.date = goods::values::DateOf(v); return;
    case Kind::YHMoney: {
      const Decimal d = goods::values::NumberOf(v);
      // A stored surcharge (TotalPrice above TotalSumHK by the stored
      // magnitude) keeps its TotalPrice instead of turning into a discount.
      if (st.sawSumHK && st.sawPrice && o.TotalPrice == o.TotalSumHK + d) return;
      o.SetYHMoney(d);
      return;
    }
    case Kind::OrderType: o.SetOrderType(wholeOf(goods::values::NumberOf(v), o.OrderType())); return;
  }
}

// The value a column receives; an invalid QVariant leaves the column as it is.
QVariant saveValue(clsOrder& o, const Rule& r) {
  switch (r.kind) {
    case Kind::Text: return goods::values::Text(o.*r.text);
    case Kind::Number:
    case Kind::StrictNumber: return QVariant::fromValue(o.*r.num);
    case Kind::Int:
    case Kind::StrictInt: return o.*r.whole;
    case Kind::DateIfSet: return (o.*r.date).isValid() ? QVariant(o.*r.date) : QVariant();
    case Kind::BillDate:
      if (!(o.*r.date).isValid()) {
        const QDateTime now = platform::Now();
        o.*r.date = QDateTime(now.date(), QTime(now.time().hour(), now.time().minute(), now.time().second()));
      }
      return o.*r.date;
    case Kind::YHMoney: return QVariant::fromValue(o.YHMoney());
    case Kind::OrderType: return o.OrderType();
  }
  return {};
}

}  // namespace

void clsOrder::Serial(bool bLoad, core::Recordset& rs) {
  LoadState st;
  for (int i = 0; i < rs.FieldCount(); ++i) {
    const QString name = rs.FieldName(i).toLower();
    const auto it = rules().constFind(name);
    if (it == rules().constEnd()) {
      if (HasSCD && mcSCD) mcSCD->SerialRsField(bLoad, rs, i);
      if (HasCW && mCW) mCW->SerialRsField(bLoad, rs, i);
      continue;
    }
    const Rule& r = *it;
    if (bLoad) {
      if (r.load) loadColumn(*this, r, rs.Field(i), st, name);
    } else if (r.save) {
      const QVariant v = saveValue(*this, r);
      if (v.isValid()) rs.SetField(i, v);
    }
  }
}

}  // namespace bills
