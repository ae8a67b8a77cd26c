// Storage of a goods line: one mapping between the line and the columns of any
// table or query that holds goods lines or goods (the line tables, the
// front-desk consumption lines, the goods master and its views, price files).

#include <limits>
#include <vector>

#include <QHash>
#include <QStringList>

#include "core/db/DbValue.h"
#include "core/db/Recordset.h"
#include "goods/GoodsLogs.h"
#include "goods/GoodsValues.h"
#include "goods/clsMtl.h"
#include "platform/Clock.h"

namespace goods {

using core::Decimal;

namespace {

enum class Col {
  None, OrderNo, Id, ObjId, CheckFlag, AuthMan, AuthDate, BillMan, BillDate, RowLevel, ParentId, IoType, Code,
  ClCode, ParentCode, MtlType, BarCode, Color, SizeEx, PinPai, PiHao, FCode, SnPre, SnLen, PosCode, MoneyType,
  SName, Name, ClName, GroupId, GroupName, BillCode, RelBillCode, RelBillDate, RelOrderType, ProductArea, Provide,
  XhType, Unit, CodeEx, Amount, AmountExec, PdAmount, UpAmount, DownAmount, CjPrice, OriginPrice, BuyPrice,
  CostPrice, SalePrice, Price, Price1, Price2, Agio, Cess, SumCess, DefaultCk, AgioFlag, TdFlag, EmpMan, IsRoom,
  RateType, Remark, Memos, SumP, SumPEx, UseDate, ExpDate, XfDate, CkName, Jf, SumJf, CusVal1, CusVal2, CusVal3,
  CusText1, CusText2, CusText3, CusText4, CusText5, XqDate, SjjhDate, StopJs, HourJf, ColorId, SizeGroupId,
  ColorGroupId, Js, FzUnit, UAmount1, UAmount2, UbAmount, UPrice1, PrintFlag, EditFlag
};

const QHash<QString, Col>& columnMap() {
  static const QHash<QString, Col> map = {
      {"orderno", Col::OrderNo}, {"id", Col::Id}, {"objid", Col::ObjId}, {"checkflag", Col::CheckFlag},
      {"authman", Col::AuthMan}, {"authdate", Col::AuthDate}, {"billman", Col::BillMan},
      {"billdate", Col::BillDate}, {"rowlevel", Col::RowLevel}, {"parentid", Col::ParentId},
      {"iotype", Col::IoType}, {"code", Col::Code}, {"clcode", Col::ClCode}, {"parentcode", Col::ParentCode},
      {"mtltype", Col::MtlType}, {"barcode", Col::BarCode}, {"color", Col::Color}, {"sizeex", Col::SizeEx},
      {"pinpai", Col::PinPai}, {"pihao", Col::PiHao}, {"fcode", Col::FCode}, {"snpre", Col::SnPre},
      {"snlen", Col::SnLen}, {"poscode", Col::PosCode}, {"moneytype", Col::MoneyType}, {"sname", Col::SName},
      {"name", Col::Name}, {"clname", Col::ClName}, {"groupid", Col::GroupId}, {"groupname", Col::GroupName},
      {"billcode", Col::BillCode}, {"relbillcode", Col::RelBillCode}, {"relbilldate", Col::RelBillDate},
      {"relordertype", Col::RelOrderType}, {"productarea", Col::ProductArea}, {"provide", Col::Provide},
      {"xhtype", Col::XhType}, {"unit", Col::Unit}, {"codeex", Col::CodeEx}, {"amount", Col::Amount},
      {"amountexec", Col::AmountExec}, {"pdamount", Col::PdAmount}, {"upamount", Col::UpAmount},
      {"downamount", Col::DownAmount}, {"cjprice", Col::CjPrice}, {"originprice", Col::OriginPrice},
      {"buyprice", Col::BuyPrice}, {"costprice", Col::CostPrice}, {"saleprice", Col::SalePrice},
      {"price", Col::Price}, {"price1", Col::Price1}, {"price2", Col::Price2}, {"agio", Col::Agio},
      {"cess", Col::Cess}, {"sumcess", Col::SumCess}, {"defaultck", Col::DefaultCk}, {"agioflag", Col::AgioFlag},
      {"tdflag", Col::TdFlag}, {"empman", Col::EmpMan}, {"isroom", Col::IsRoom}, {"ratetype", Col::RateType},
      {"remark", Col::Remark}, {"memos", Col::Memos}, {"sump", Col::SumP}, {"sumpex", Col::SumPEx},
      {"usedate", Col::UseDate}, {"expdate", Col::ExpDate}, {"xfdate", Col::XfDate}, {"ckname", Col::CkName},
      {"jf", Col::Jf}, {"sumjf", Col::SumJf}, {"cusval1", Col::CusVal1}, {"cusval2", Col::CusVal2},
      {"cusval3", Col::CusVal3}, {"custext1", Col::CusText1}, {"custext2", Col::CusText2},
      {"custext3", Col::CusText3}, {"custext4", Col::CusText4}, {"custext5", Col::CusText5},
      {"xqdate", Col::XqDate}, {"sjjhdate", Col::SjjhDate}, {"stopjs", Col::StopJs}, {"hourjf", Col::HourJf},
      {"colorid", Col::ColorId}, {"sizegroupid", Col::SizeGroupId}, {"colorgroupid", Col::ColorGroupId},
      {"js", Col::Js}, {"fzunit", Col::FzUnit}, {"uamount1", Col::UAmount1}, {"uamount2", Col::UAmount2},
      {"ubamount", Col::UbAmount}, {"uprice1", Col::UPrice1}, {"printflag", Col::PrintFlag},
      {"editflag", Col::EditFlag}};
  return map;
}

// The columns of a recordset mapped once: loading thousands of rows of one
// query looks the names up only for the first row.
const std::vector<Col>& planFor(const core::Recordset& rs) {
  thread_local QStringList names;
  thread_local std::vector<Col> plan;
  const QStringList current = rs.FieldNames();
  if (!current.isSharedWith(names) || int(plan.size()) != current.size()) {
    names = current;
    plan.clear();
    plan.reserve(size_t(current.size()));
    for (const QString& n : current) plan.push_back(columnMap().value(n.toLower(), Col::None));
  }
  return plan;
}

QDateTime today() { return QDateTime(platform::Today(), QTime(0, 0)); }

void logColumn(const QString& column, const QString& error) {
  kMtlRecordLog.Error(QStringLiteral("Serial"), QStringLiteral("sFiled=") + column,
                               QStringLiteral("可能是数据库字段长度不够") + error);
}

// One column into the line; false when its value does not fit the field.
bool loadColumn(clsMtl& m, Col col, const QVariant& v, bool& sawClCode) {
  int whole = 0;
  auto asWhole = [&]() { return values::WholeNumber(values::NumberOf(v), whole); };
  auto text = [&]() { return core::dbvalue::ToText(v); };
  auto num = [&]() { return values::NumberOf(v); };
  auto date = [&]() { return values::DateOf(v); };
  switch (col) {
    case Col::None: return true;
    case Col::OrderNo: if (!asWhole()) return false; m.OrderNo = whole; return true;
    case Col::Id: if (!asWhole()) return false; m.ID = whole; return true;
    case Col::ObjId: if (!asWhole()) return false; m.ObjID = whole; return true;
    case Col::CheckFlag: if (!asWhole()) return false; m.CheckFlag = whole; return true;
    case Col::AuthMan: m.AuthMan = text(); return true;
    case Col::AuthDate: m.AuthDate = date(); return true;
    case Col::BillMan: m.BillMan = text(); return true;
    case Col::BillDate: m.BillDate = date(); return true;
    case Col::RowLevel: if (!asWhole()) return false; m.RowLevel = whole; return true;
    case Col::ParentId: if (!asWhole()) return false; m.ParentID = whole; return true;
    case Col::IoType: if (!asWhole()) return false; m.IOType = whole; return true;
    case Col::Code: if (!sawClCode) m.Code = text(); return true;
    case Col::ClCode: m.Code = text(); sawClCode = true; return true;
    case Col::ParentCode: m.ParentCode = text(); return true;
    case Col::MtlType: if (!asWhole()) return false; m.MtlType = whole; return true;
    case Col::BarCode: m.BarCode = text(); return true;
    case Col::Color: m.Color = text(); return true;
    case Col::SizeEx: m.SizeEx = text(); return true;
    case Col::PinPai: m.PinPai = text(); return true;
    case Col::PiHao: m.PiHao = text(); return true;
    case Col::FCode: m.FCode = text(); return true;
    case Col::SnPre: m.SNPre = text(); return true;
    case Col::SnLen: if (!asWhole()) return false; m.SNLen = whole; return true;
    case Col::PosCode: m.PosCode = text(); return true;
    case Col::MoneyType: m.MoneyType = text(); return true;
    case Col::SName: m.sName = text(); return true;
    case Col::Name: case Col::ClName: m.name = text(); return true;
    case Col::GroupId: if (!asWhole()) return false; m.GroupID = whole; return true;
    case Col::GroupName: m.GroupName = text(); return true;
    case Col::BillCode: m.BillCode = text(); return true;
    case Col::RelBillCode: m.RelBillCode = text(); return true;
    case Col::RelBillDate: m.RelBillDate = date(); return true;
    case Col::RelOrderType: if (!asWhole()) return false; m.RelOrderType = whole; return true;
    case Col::ProductArea: m.ProductArea = text(); return true;
    case Col::Provide: m.Provide = text(); return true;
    case Col::XhType: m.XHType = text(); return true;
    case Col::Unit: m.Unit = text(); return true;
    case Col::CodeEx: m.CodeEx = text(); return true;
    case Col::Amount: m.SetAmount(num()); return true;
    case Col::AmountExec: m.AmountExec = num(); return true;
    case Col::PdAmount: m.PDAmount = num(); return true;
    case Col::UpAmount: m.UpAmount = num(); return true;
    case Col::DownAmount: m.DownAmount = num(); return true;
    case Col::CjPrice: m.SetCJPrice(num()); return true;
    case Col::OriginPrice: m.SetOriginPrice(num()); return true;
    case Col::BuyPrice: m.BuyPrice = num(); return true;
    case Col::CostPrice: m.CostPrice = num(); return true;
    case Col::SalePrice: m.SalePrice = num(); return true;
    case Col::Price1: m.Price1 = num(); return true;
    case Col::Price2: m.Price2 = num(); return true;
    case Col::Agio: m.SetAgio(num()); return true;
    case Col::Cess: m.Cess = num(); return true;
    case Col::DefaultCk: m.DefaultCK = text(); return true;
    case Col::AgioFlag: if (!asWhole()) return false; m.AgioFlag = whole; return true;
    case Col::TdFlag: if (!asWhole()) return false; m.TDFlag = whole; return true;
    case Col::EmpMan: m.EmpMan = text(); return true;
    case Col::IsRoom: if (!asWhole()) return false; m.IsRoom = whole; return true;
    case Col::RateType: if (!asWhole()) return false; m.RateType = whole; return true;
    case Col::Remark: m.Remark = text(); return true;
    case Col::Memos: m.Memos = text(); return true;
    case Col::UseDate: if (!asWhole()) return false; m.UseDate = whole; return true;
    case Col::ExpDate: m.ExpDate = date(); return true;
    case Col::XfDate: m.XFDate = date(); return true;
    case Col::CkName: m.CKName = text(); return true;
    case Col::Jf: m.JF = num(); return true;
    case Col::CusVal1: m.CusVal1 = num(); return true;
    case Col::CusVal2: m.CusVal2 = num(); return true;
    case Col::CusVal3: m.CusVal3 = num(); return true;
    case Col::CusText1: m.CusText1 = text(); return true;
    case Col::CusText2: m.CusText2 = text(); return true;
    case Col::CusText3: m.CusText3 = text(); return true;
    case Col::CusText4: m.CusText4 = text(); return true;
    case Col::CusText5: m.CusText5 = text(); return true;
    case Col::XqDate: m.XQDate = date(); return true;
    case Col::SjjhDate: m.SJJHDate = date(); return true;
    case Col::StopJs: if (!asWhole()) return false; m.StopJS = whole; return true;
    case Col::HourJf: if (!asWhole()) return false; m.HourJF = whole; return true;
    case Col::ColorId: if (!asWhole()) return false; m.ColorID = whole; return true;
    case Col::SizeGroupId: if (!asWhole()) return false; m.SizeGroupID = whole; return true;
    case Col::ColorGroupId: if (!asWhole()) return false; m.ColorGroupID = whole; return true;
    case Col::Js: m.JS = num(); return true;
    case Col::FzUnit: m.SetFZUnit(text()); return true;
    case Col::UAmount1: m.SetUAmount1(num()); return true;
    case Col::UAmount2: m.SetUAmount2(num()); return true;
    case Col::UbAmount: m.SetUBAmount(num()); return true;
    case Col::UPrice1: m.SetUPrice1(num()); return true;
    case Col::PrintFlag: if (!asWhole()) return false; m.PrintFlag = whole; return true;
    case Col::EditFlag: if (!asWhole()) return false; m.EditFlag = whole; return true;
    // Derived values are written for reports and never read back.
    case Col::Price: case Col::SumCess: case Col::SumP: case Col::SumPEx: case Col::SumJf: return true;
  }
  return true;
}

QVariant dec(Decimal d) { return QVariant::fromValue(d); }
QVariant dateOrNull(const QDateTime& d) { return d.isValid() ? QVariant(d) : QVariant(); }

// The value a column receives from the line; an invalid QVariant for None.
QVariant saveValue(clsMtl& m, Col col) {
  using values::Text;
  switch (col) {
    case Col::None: return {};
    case Col::OrderNo: return m.OrderNo;
    case Col::Id: return m.ID;
    case Col::ObjId: return m.ObjID;
    case Col::CheckFlag: return m.CheckFlag;
    case Col::AuthMan: return Text(m.AuthMan);
    case Col::AuthDate: return dateOrNull(m.AuthDate);
    case Col::BillMan: return Text(m.BillMan);
    case Col::BillDate: return dateOrNull(m.BillDate);
    case Col::RowLevel: return m.RowLevel;
    case Col::ParentId: return m.ParentID;
    case Col::IoType: return m.IOType;
    case Col::Code: case Col::ClCode: return Text(m.Code);
    case Col::ParentCode: return Text(m.ParentCode);
    case Col::MtlType: return m.MtlType;
    case Col::BarCode: return Text(m.BarCode);
    case Col::Color: return Text(m.Color);
    case Col::SizeEx: return Text(m.SizeEx);
    case Col::PinPai: return Text(m.PinPai);
    case Col::PiHao: return Text(m.PiHao);
    case Col::FCode: return Text(m.FCode);
    case Col::SnPre: return Text(m.SNPre);
    case Col::SnLen: return m.SNLen;
    case Col::PosCode: return Text(m.PosCode);
    case Col::MoneyType: return Text(m.MoneyType);
    case Col::SName: return Text(m.sName);
    case Col::Name: case Col::ClName: return Text(m.name);
    case Col::GroupId: return m.GroupID;
    case Col::GroupName: return Text(m.GroupName);
    case Col::BillCode: return Text(m.BillCode);
    case Col::RelBillCode: return Text(m.RelBillCode);
    case Col::RelBillDate: return m.RelBillDate.isValid() ? m.RelBillDate : platform::Now();
    case Col::RelOrderType: return m.RelOrderType;
    case Col::ProductArea: return Text(m.ProductArea);
    case Col::Provide: return Text(m.Provide);
    case Col::XhType: return Text(m.XHType);
    case Col::Unit: return Text(m.Unit);
    case Col::CodeEx: return Text(m.CodeEx);
    case Col::Amount: return dec(m.Amount());
    case Col::AmountExec: return dec(m.AmountExec);
    case Col::PdAmount: return dec(m.PDAmount);
    case Col::UpAmount: return dec(m.UpAmount);
    case Col::DownAmount: return dec(m.DownAmount);
    case Col::CjPrice: return dec(m.CJPrice());
    case Col::OriginPrice: return dec(m.OriginPrice());
    case Col::BuyPrice: return dec(m.BuyPrice);
    case Col::CostPrice: return dec(m.CostPrice);
    case Col::SalePrice: return dec(m.SalePrice);
    case Col::Price: return dec(m.Price());
    case Col::Price1: return dec(m.Price1);
    case Col::Price2: return dec(m.Price2);
    case Col::Agio: return dec(m.Agio());
    case Col::Cess: return dec(m.Cess);
    case Col::SumCess: return dec(m.SumCess());
    case Col::DefaultCk: return Text(m.DefaultCK);
    case Col::AgioFlag: return m.AgioFlag;
    case Col::TdFlag: return m.TDFlag;
    case Col::EmpMan: return Text(m.EmpMan);
    case Col::IsRoom: return m.IsRoom;
    case Col::RateType: return m.RateType;
    case Col::Remark: return Text(m.Remark);
    case Col::Memos: return Text(m.Memos);
    case Col::SumP: return dec(m.SumP());
    case Col::SumPEx: return dec(m.SumPEx());
    case Col::UseDate: return m.UseDate;
    case Col::ExpDate: return dateOrNull(m.ExpDate);
    case Col::XfDate:
      if (!m.XFDate.isValid()) m.XFDate = platform::Now();
      return m.XFDate;
    case Col::CkName: return Text(m.CKName);
    case Col::Jf: return dec(m.JF);
    case Col::SumJf: return dec(m.SumJF());
    case Col::CusVal1: return dec(m.CusVal1);
    case Col::CusVal2: return dec(m.CusVal2);
    case Col::CusVal3: return dec(m.CusVal3);
    case Col::CusText1: return Text(m.CusText1);
    case Col::CusText2: return Text(m.CusText2);
    case Col::CusText3: return Text(m.CusText3);
    case Col::CusText4: return Text(m.CusText4);
    case Col::CusText5: return Text(m.CusText5);
    case Col::XqDate: return m.XQDate.isValid() ? m.XQDate : today();
    case Col::SjjhDate: return m.SJJHDate.isValid() ? m.SJJHDate : QDateTime(QDate(1901, 1, 1), QTime(0, 0));
    case Col::StopJs: return m.StopJS;
    case Col::HourJf: return m.HourJF;
    case Col::ColorId: return m.ColorID;
    case Col::SizeGroupId: return m.SizeGroupID;
    case Col::ColorGroupId: return m.ColorGroupID;
    case Col::Js: return dec(m.JS);
    case Col::FzUnit: return Text(m.FZUnit());
    case Col::UAmount1: return dec(m.UAmount1());
    case Col::UAmount2: return dec(m.UAmount2());
    case Col::UbAmount: return dec(m.UBAmount());
    case Col::UPrice1: return dec(m.UPrice1());
    case Col::PrintFlag: return m.PrintFlag;
    case Col::EditFlag: return m.EditFlag;
  }
  return {};
}

}  // namespace

void clsMtl::Serial(bool bLoad, core::Recordset& rs) {
  if (!rs.IsOpen() || rs.Eof() || rs.Bof()) return;
  const std::vector<Col>& plan = planFor(rs);
  bool sawClCode = false;
  for (int i = 0; i < int(plan.size()); ++i) {
    const Col col = plan[size_t(i)];
    if (col == Col::None) continue;
    if (bLoad) {
      if (!loadColumn(*this, col, rs.Field(i), sawClCode))
        logColumn(rs.FieldName(i), QStringLiteral("数值超出范围"));
    } else if (!rs.SetField(i, saveValue(*this, col))) {
      logColumn(rs.FieldName(i), rs.LastError());
    }
  }
}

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
  c->SetFZUnit(fzUnit_);
  c->SetUAmount1(uAmount1_);
  c->SetUAmount2(uAmount2_);
  c->SetUPrice1(UPrice1());
  c->name = name;
  c->GroupName = GroupName;
  c->ProductArea = ProductArea;
  c->Provide = Provide;
  c->Unit = Unit;
  c->XHType = XHType;
  c->MtlType = MtlType;
  c->SetAmount(amount_);
  c->UpAmount = UpAmount;
  c->DownAmount = DownAmount;
  c->BuyPrice = BuyPrice;
  c->SalePrice = SalePrice;
  c->CostPrice = CostPrice;
  c->SetAgio(agio_);
  c->Cess = Cess;
  c->Price1 = Price1;
  c->Price2 = Price2;
  c->DefaultCK = DefaultCK;
  c->SetOriginPrice(originPrice_);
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
  c->XFDate = XFDate;
  c->XQDate = XQDate;
  c->SJJHDate = SJJHDate;
  return c;
}

}  // namespace goods
