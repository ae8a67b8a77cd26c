// Storage of a goods line: one mapping between the line and the columns of any
// table or query that holds goods lines or goods (the line tables, the
// front-desk consumption lines, the goods master and its views, price files).

#include <functional>

#include "core/db/DbValue.h"
#include "core/db/FieldMap.h"
#include "core/db/Recordset.h"
#include "goods/GoodsLogs.h"
#include "goods/clsMtl.h"
#include "platform/Clock.h"

namespace goods {

using core::Decimal;

namespace {

using core::FieldDir;
using Map = core::FieldMap<clsMtl>;

// Midnight of the current day, the same form the constructor gives XQDate. It is a function, so
// dateOr can ask for the day at each save.
QDateTime today() { return QDateTime(platform::Today(), QTime(0, 0)); }

// makeMap hands this to Refused. It only writes the column name and the error text to the log, and
// it has no result through which it could change what the map does next.
void logColumn(const QString& column, const QString& error) {
  kMtlRecordLog.Error(QStringLiteral("Serial"), QStringLiteral("sFiled=") + column,
                      QStringLiteral("可能是数据库字段长度不够") + error);
}

// A quantity or price kept behind a setter (they recompute one another, so
// the row's column order decides, as it always did).
Map::Loader through(void (clsMtl::*setter)(Decimal)) {
  // Captures the member pointer, not a line: the line arrives with each call, so one loader serves
  // them all. The value goes through the setter, so loading a price or unit part has the same side
  // effects as setting it by hand.
  return [setter](clsMtl& m, const QVariant& v) {
    (m.*setter)(core::fieldvalue::NumberOf(v));
    return true;
  };
}
// The counterpart of through() for const getters. Getters that are not const, such as Price(), go
// through derived() instead.
Map::Saver value(Decimal (clsMtl::*getter)() const) {
  return [getter](clsMtl& m) { return (m.*getter)().toVariant(); };
}
// A date stored with a default when the line has none.
Map::Saver dateOr(QDateTime clsMtl::*member, const std::function<QDateTime()>& fallback) {
  // The fallback is called at save time and only when the date is invalid. The map is built once,
  // so a date taken while building it would be written for every later save. The default goes to
  // the column alone; the line's own field stays invalid.
  return [member, fallback](clsMtl& m) { return QVariant((m.*member).isValid() ? m.*member : fallback()); };
}
Map::Loader dateInto(QDateTime clsMtl::*member) {
  return [member](clsMtl& m, const QVariant& v) {
    // Assigned without a validity check, so an invalid result replaces the date the line had,
    // including one set by the constructor.
    m.*member = core::fieldvalue::DateOf(v);
    return true;
  };
}
// Derived values are written for reports and never read back.
Map& derived(Map& map, const char* column, Decimal (*of)(clsMtl&)) {
  // The empty loader is what keeps these columns from being read back. The function takes a
  // changeable line because Price() and the sums built on it store the last taxed price. It is a
  // plain function pointer, so the lambdas passed in cannot capture anything.
  return map.Custom(QLatin1String(column), {}, [of](clsMtl& m) { return of(m).toVariant(); });
}

// Builds the whole column mapping. A field that is to be stored needs an entry here, and a line in
// Clone() as well if copies are to carry it. Fields without an entry, such as CustomerID, KCFlag
// and IsSaved, are neither loaded nor saved by Serial.
Map makeMap() {
  Map m;
  // Two pairs of columns share one field: Code with CLCode, and Name with CLName. Saving offers
  // the same text to both names. Fields with no side effects are bound directly, while Custom is
  // used where a setter, a default date or a conversion has to run.
  m.Int(QStringLiteral("OrderNo"), &clsMtl::OrderNo)
      .Int(QStringLiteral("ID"), &clsMtl::ID)
      .Int(QStringLiteral("ObjID"), &clsMtl::ObjID)
      .Int(QStringLiteral("CheckFlag"), &clsMtl::CheckFlag)
      .Text(QStringLiteral("AuthMan"), &clsMtl::AuthMan)
      .Date(QStringLiteral("AuthDate"), &clsMtl::AuthDate)
      .Text(QStringLiteral("BillMan"), &clsMtl::BillMan)
      .Date(QStringLiteral("BillDate"), &clsMtl::BillDate)
      .Int(QStringLiteral("RowLevel"), &clsMtl::RowLevel)
      .Int(QStringLiteral("ParentID"), &clsMtl::ParentID)
      .Int(QStringLiteral("IOType"), &clsMtl::IOType)
      // CLCode, the line tables' goods code, wins over Code (see Serial).
      .Text(QStringLiteral("Code"), &clsMtl::Code)
      .Text(QStringLiteral("CLCode"), &clsMtl::Code)
      .Text(QStringLiteral("ParentCode"), &clsMtl::ParentCode)
      .Int(QStringLiteral("MtlType"), &clsMtl::MtlType)
      .Text(QStringLiteral("BarCode"), &clsMtl::BarCode)
      .Text(QStringLiteral("Color"), &clsMtl::Color)
      .Text(QStringLiteral("SizeEx"), &clsMtl::SizeEx)
      .Text(QStringLiteral("PinPai"), &clsMtl::PinPai)
      .Text(QStringLiteral("PiHao"), &clsMtl::PiHao)
      .Text(QStringLiteral("FCode"), &clsMtl::FCode)
      .Text(QStringLiteral("SNPre"), &clsMtl::SNPre)
      .Int(QStringLiteral("SNLen"), &clsMtl::SNLen)
      .Text(QStringLiteral("PosCode"), &clsMtl::PosCode)
      .Text(QStringLiteral("MoneyType"), &clsMtl::MoneyType)
      .Text(QStringLiteral("SName"), &clsMtl::sName)
      .Text(QStringLiteral("Name"), &clsMtl::name)
      .Text(QStringLiteral("CLName"), &clsMtl::name)
      .Int(QStringLiteral("GroupID"), &clsMtl::GroupID)
      .Text(QStringLiteral("GroupName"), &clsMtl::GroupName)
      .Text(QStringLiteral("BillCode"), &clsMtl::BillCode)
      .Text(QStringLiteral("RelBillCode"), &clsMtl::RelBillCode)
      .Custom(QStringLiteral("RelBillDate"), dateInto(&clsMtl::RelBillDate), dateOr(&clsMtl::RelBillDate, platform::Now))
      .Int(QStringLiteral("RelOrderType"), &clsMtl::RelOrderType)
      .Text(QStringLiteral("ProductArea"), &clsMtl::ProductArea)
      .Text(QStringLiteral("Provide"), &clsMtl::Provide)
      .Text(QStringLiteral("XHType"), &clsMtl::XHType)
      .Text(QStringLiteral("Unit"), &clsMtl::Unit)
      .Text(QStringLiteral("CodeEx"), &clsMtl::CodeEx)
      .Custom(QStringLiteral("Amount"), through(&clsMtl::SetAmount), value(&clsMtl::Amount))
      .Number(QStringLiteral("AmountExec"), &clsMtl::AmountExec)
      .Number(QStringLiteral("PDAmount"), &clsMtl::PDAmount)
      .Number(QStringLiteral("UpAmount"), &clsMtl::UpAmount)
      .Number(QStringLiteral("DownAmount"), &clsMtl::DownAmount)
      .Custom(QStringLiteral("CJPrice"), through(&clsMtl::SetCJPrice), value(&clsMtl::CJPrice))
      .Custom(QStringLiteral("OriginPrice"), through(&clsMtl::SetOriginPrice), value(&clsMtl::OriginPrice))
      .Number(QStringLiteral("BuyPrice"), &clsMtl::BuyPrice)
      .Number(QStringLiteral("CostPrice"), &clsMtl::CostPrice)
      .Number(QStringLiteral("SalePrice"), &clsMtl::SalePrice)
      .Number(QStringLiteral("Price1"), &clsMtl::Price1)
      .Number(QStringLiteral("Price2"), &clsMtl::Price2)
      .Custom(QStringLiteral("Agio"), through(&clsMtl::SetAgio), value(&clsMtl::Agio))
      .Number(QStringLiteral("Cess"), &clsMtl::Cess)
      .Text(QStringLiteral("DefaultCK"), &clsMtl::DefaultCK)
      .Int(QStringLiteral("AgioFlag"), &clsMtl::AgioFlag)
      .Int(QStringLiteral("TDFlag"), &clsMtl::TDFlag)
      .Text(QStringLiteral("EmpMan"), &clsMtl::EmpMan)
      .Int(QStringLiteral("IsRoom"), &clsMtl::IsRoom)
      .Int(QStringLiteral("RateType"), &clsMtl::RateType)
      .Text(QStringLiteral("Remark"), &clsMtl::Remark)
      .Text(QStringLiteral("Memos"), &clsMtl::Memos)
      .Int(QStringLiteral("UseDate"), &clsMtl::UseDate)
      .Date(QStringLiteral("ExpDate"), &clsMtl::ExpDate)
      // A line saved without a time of consumption is consumed now.
      .Custom(QStringLiteral("XFDate"), dateInto(&clsMtl::XFDate),
              [](clsMtl& l) {
                // Unlike dateOr, this also sets the line's own field, so the line in memory agrees
                // with the stored row and a second save writes the same time again.
                if (!l.XFDate.isValid()) l.XFDate = platform::Now();
                return QVariant(l.XFDate);
              })
      .Text(QStringLiteral("CKName"), &clsMtl::CKName)
      .Number(QStringLiteral("JF"), &clsMtl::JF)
      .Number(QStringLiteral("CusVal1"), &clsMtl::CusVal1)
      .Number(QStringLiteral("CusVal2"), &clsMtl::CusVal2)
      .Number(QStringLiteral("CusVal3"), &clsMtl::CusVal3)
      .Text(QStringLiteral("CusText1"), &clsMtl::CusText1)
      .Text(QStringLiteral("CusText2"), &clsMtl::CusText2)
      .Text(QStringLiteral("CusText3"), &clsMtl::CusText3)
      .Text(QStringLiteral("CusText4"), &clsMtl::CusText4)
      .Text(QStringLiteral("CusText5"), &clsMtl::CusText5)
      .Custom(QStringLiteral("XQDate"), dateInto(&clsMtl::XQDate), dateOr(&clsMtl::XQDate, today))
      // An open line stores the classic "never" date.
      .Custom(QStringLiteral("SJJHDate"), dateInto(&clsMtl::SJJHDate),
              dateOr(&clsMtl::SJJHDate, [] { return QDateTime(QDate(1901, 1, 1), QTime(0, 0)); }))
      .Int(QStringLiteral("StopJS"), &clsMtl::StopJS)
      .Int(QStringLiteral("HourJF"), &clsMtl::HourJF)
      .Int(QStringLiteral("ColorID"), &clsMtl::ColorID)
      .Int(QStringLiteral("SizeGroupID"), &clsMtl::SizeGroupID)
      .Int(QStringLiteral("ColorGroupID"), &clsMtl::ColorGroupID)
      .Number(QStringLiteral("JS"), &clsMtl::JS)
      .Custom(QStringLiteral("FZUnit"),
              [](clsMtl& l, const QVariant& v) {
                // The setter ignores an empty text, so such a column leaves the line's units as
                // they were. Any other text also sets the factors that SetUAmount2 and SetUPrice1
                // work with; while the first factor is 0, SetUPrice1 does nothing.
                l.SetFZUnit(core::dbvalue::ToText(v));
                return true;
              },
              [](clsMtl& l) { return core::fieldvalue::TextValue(l.FZUnit()); })
      .Custom(QStringLiteral("UAmount1"), through(&clsMtl::SetUAmount1), value(&clsMtl::UAmount1))
      .Custom(QStringLiteral("UAmount2"), through(&clsMtl::SetUAmount2), value(&clsMtl::UAmount2))
      .Custom(QStringLiteral("UBAmount"), through(&clsMtl::SetUBAmount), value(&clsMtl::UBAmount))
      .Custom(QStringLiteral("UPrice1"), through(&clsMtl::SetUPrice1), value(&clsMtl::UPrice1))
      .Int(QStringLiteral("PrintFlag"), &clsMtl::PrintFlag)
      .Int(QStringLiteral("EditFlag"), &clsMtl::EditFlag)
      .Refused(&logColumn);
  // Worked out afresh from the deal price and the tax rate at each save: 100 at 13 percent is
  // written as 113.
  derived(m, "Price", [](clsMtl& l) { return l.Price(); });
  derived(m, "SumCess", [](clsMtl& l) { return l.SumCess(); });
  derived(m, "SumP", [](clsMtl& l) { return l.SumP(); });
  // Adds the three user-defined amounts to the taxed sum: two pieces at 113 with a CusVal1 of 5
  // give 231.
  derived(m, "SumPEx", [](clsMtl& l) { return l.SumPEx(); });
  derived(m, "SumJF", [](clsMtl& l) { return l.SumJF(); });
  return m;
}

const Map& map() {
  // Built on first use and then shared by all lines. The language makes this initialisation happen
  // once even with several threads, and the map is const afterwards.
  static const Map m = makeMap();
  return m;
}

}  // namespace

// Both directions use the one map, so a column added there works for loading and saving alike.
// Saving is not free of effects on the line: it may fill in XFDate, and working out Price
// refreshes the stored taxed price.
void clsMtl::Serial(bool bLoad, core::Recordset& rs) {
  if (!bLoad) {
    map().Save(*this, rs);
    return;
  }
  map().Load(*this, rs);
  // The line tables name the goods CLCode; a row with both keeps CLCode.
  const int clCode = rs.FieldIndex(QStringLiteral("CLCode"));
  // Both columns load into the one Code field, so CLCode is read again after the map has finished:
  // a row with Code "A1" and CLCode "B2" ends with "B2". A field can be read only on a current
  // row, hence the tests for both ends of the recordset.
  if (clCode >= 0 && !rs.Eof() && !rs.Bof()) Code = core::dbvalue::ToText(rs.Field(clCode));
}

// Copies field by field into a newly constructed line, so whatever is not assigned here keeps a
// new line's value, among them ObjID, PreID, KCFlag and IsSaved. The ID is carried over, so
// original and copy share it. Quantities and prices go through their setters, which recompute one
// another, and their order below therefore matters.
MtlPtr clsMtl::Clone() const {
  auto c = std::make_shared<clsMtl>();
  c->ID = ID;
  c->StopJS = StopJS;
  c->CheckFlag = CheckFlag;
  c->CustomerID = CustomerID;
  c->OrderNo = OrderNo;
  c->BillCode = BillCode;
  c->RelBillCode = RelBillCode;
  c->Code = Code;
  c->EditFlag = EditFlag;
  c->MoneyType = MoneyType;
  c->IsRoom = IsRoom;
  c->RateType = RateType;
  c->CodeEx = CodeEx;
  c->BarCode = BarCode;
  c->Color = Color;
  c->SizeEx = SizeEx;
  c->PinPai = PinPai;
  c->PiHao = PiHao;
  c->SNLen = SNLen;
  c->SNPre = SNPre;
  c->PosCode = PosCode;
  c->FCode = FCode;
  // Comes before the unit parts and the unit price, because it sets the factors they are computed
  // with.
  c->SetFZUnit(fzUnit_);
  c->SetUAmount1(uAmount1_);
  // Recomputes the quantity of a multi-unit line, so the first unit's part has to be in place
  // already.
  c->SetUAmount2(uAmount2_);
  // Has an effect only with a first factor, and then only for a while: the price setters further
  // down replace the deal price it sets.
  c->SetUPrice1(UPrice1());
  c->name = name;
  c->GroupName = GroupName;
  c->ProductArea = ProductArea;
  c->Provide = Provide;
  c->Unit = Unit;
  c->XHType = XHType;
  c->MtlType = MtlType;
  // Has to follow SetUAmount2, whose recomputed quantity would otherwise replace the original's
  // figure.
  c->SetAmount(amount_);
  c->UpAmount = UpAmount;
  c->DownAmount = DownAmount;
  c->BuyPrice = BuyPrice;
  c->SalePrice = SalePrice;
  c->CostPrice = CostPrice;
  c->SetAgio(agio_);
  // Can stand anywhere among the price setters, since the tax rate is read only when a taxed price
  // or tax sum is asked for.
  c->Cess = Cess;
  c->Price1 = Price1;
  c->Price2 = Price2;
  c->DefaultCK = DefaultCK;
  // Follows SetAgio so that the product uses the copied discount: 100 at 0.8 gives 80.
  c->SetOriginPrice(originPrice_);
  // Last of the three, because both setters before it overwrite the deal price. With a list price
  // present it derives the discount again from the two prices, here 80 / 100 = 0.8.
  c->SetCJPrice(cjPrice_);
  c->UseDate = UseDate;
  c->BillMan = BillMan;
  c->EmpMan = EmpMan;
  c->AgioFlag = AgioFlag;
  c->TDFlag = TDFlag;
  c->Remark = Remark;
  c->CusText1 = CusText1;
  c->CusText2 = CusText2;
  c->CusText3 = CusText3;
  c->CusText4 = CusText4;
  c->CusText5 = CusText5;
  c->CusVal1 = CusVal1;
  c->CusVal2 = CusVal2;
  c->CusVal3 = CusVal3;
  c->HourJF = HourJF;
  c->ColorID = ColorID;
  c->SizeGroupID = SizeGroupID;
  c->ColorGroupID = ColorGroupID;
  c->JS = JS;
  c->Memos = Memos;
  // The constructor stamped the copy with the current time and day; this and the next line put the
  // original's dates back, even invalid ones.
  c->XFDate = XFDate;
  c->XQDate = XQDate;
  c->SJJHDate = SJJHDate;
  return c;
}

}  // namespace goods
