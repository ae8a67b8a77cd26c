/*
 * Derives a bill's money figures, sets the flags that follow from its kind, and copies bills.
 * YHMoney is not stored: it is the gap between TotalSumHK and TotalPrice, and both its reader and
 * its setter fill TotalSumHK when that is zero. VoucherNumbers moves its two numbers between row,
 * object and header control through one lookup by name.
 */
#include "bills/clsOrder.h"

#include "bills/HeaderControls.h"
#include "bills/OrderTypes.h"
#include "core/db/Recordset.h"

namespace bills {

using core::Decimal;

// Reading can change the bill, so order counts. With TotalSumHK 0 and TotalPrice 95, calling
// SetYHMoney(5) first makes the sum 100 and leaves TotalPrice at 95; reading first fixes the sum
// at 95, and the setter then lowers TotalPrice to 90.
Decimal clsOrder::YHMoney() {
  if (TotalSumHK.isZero()) TotalSumHK = TotalPrice;
  return (TotalSumHK - TotalPrice).abs().round(2, Decimal::Rounding::HalfEven);
}

void clsOrder::SetYHMoney(Decimal v) {
  if (TotalSumHK.isZero()) TotalSumHK = TotalPrice + v;
  TotalPrice = TotalSumHK - v;
}

Decimal clsOrder::GetZLMoney() const { return (BKZFMoney - SSMoney).round(2, Decimal::Rounding::HalfEven); }

Decimal clsOrder::WSFMoney() const { return TotalPrice - YSFMoney - YTMoney - YUSFK; }

void clsOrder::SetOrderType(int v) {
  orderType_ = v;
  // The flags are only raised here; a later change to another kind leaves them set.
  if (IsProductionKind(v)) HasSCD = true;
  if (v == OrderType::Voucher) {
    HasCW = true;
    if (!mCW) mCW = std::make_shared<VoucherNumbers>();
  }
}

int* VoucherNumbers::slot(const QString& name) {
  if (name.compare(QLatin1String("CertOrderNo"), Qt::CaseInsensitive) == 0) return &CertOrderNo;
  if (name.compare(QLatin1String("CertNo"), Qt::CaseInsensitive) == 0) return &CertNo;
  return nullptr;
}

void VoucherNumbers::SerialRsField(bool bLoad, core::Recordset& rs, int index) {
  int* n = slot(rs.FieldName(index));
  if (!n) return;
  if (bLoad) *n = rs.Field(index).toInt();
  else rs.SetField(index, *n);
}

// Loading fills the control from the object, saving reads it back; text that is no whole number
// gives 0.
void VoucherNumbers::SerialCtrlItem(bool bLoad, HeaderControl& control) {
  int* n = slot(control.FieldName());
  if (!n) return;
  if (bLoad) control.SetText(QString::number(*n));
  else *n = control.Text().trimmed().toInt();
}

// Members not listed here, among them TotalSumHK and SSMoney, are not carried over.
clsOrder clsOrder::Clone() const {
  clsOrder n;
  n.ID = ID;
  n.ObjID = ObjID;
  n.Code = Code;
  n.HTCode = HTCode;
  n.ProjName = ProjName;
  n.InDepartMent = InDepartMent;
  n.OutDepartMent = OutDepartMent;
  n.CustomerCode = CustomerCode;
  n.Vender = Vender;
  n.Customer = Customer;
  n.LinkMan = LinkMan;
  n.LinkCall = LinkCall;
  n.DHDate = DHDate;
  n.JHDate = JHDate;
  n.JHAddress = JHAddress;
  n.BillMan = BillMan;
  n.BillDate = BillDate;
  n.AuthMan = AuthMan;
  n.AuthDate = AuthDate;
  n.TotalPrice = TotalPrice;
  n.YUSFK = YUSFK;
  n.RealSFMoney = RealSFMoney;
  n.EmpCode = EmpCode;
  n.EmpMan = EmpMan;
  n.OldCode = OldCode;
  n.CheckCode = CheckCode;
  n.MoneyType = MoneyType;
  n.BGMan = BGMan;
  n.YSMan = YSMan;
  n.FlagF = FlagF;
  n.Remark = Remark;
  // Going through the setter raises the flags and gives a voucher's copy its own VoucherNumbers
  // instead of sharing the source's.
  n.SetOrderType(OrderType());
  n.OrderCaption = OrderCaption;
  n.SHType = SHType;
  n.JHQX = JHQX;
  n.InCK = InCK;
  n.OutCK = OutCK;
  n.SRType = SRType;
  n.ZCType = ZCType;
  n.InAccount = InAccount;
  n.OutAccount = OutAccount;
  n.FKMode = FKMode;
  n.SKMode = SKMode;
  n.FKType = FKType;
  n.SKType = SKType;
  n.TKType = TKType;
  n.JSType = JSType;
  n.JSTypeEx = JSTypeEx;
  n.SFKTimeLimit = SFKTimeLimit;
  n.AgioType = AgioType;
  n.Agio = Agio;
  n.Cess = Cess;
  n.ChangeType = ChangeType;
  n.InOutType = InOutType;
  n.InvoiceType = InvoiceType;
  n.ZZCXType = ZZCXType;
  n.TotalJF = TotalJF;
  n.MemGrade = MemGrade;
  n.HasRelOrder = HasRelOrder;
  n.Custom1 = Custom1;
  n.Custom2 = Custom2;
  n.Custom3 = Custom3;
  n.Custom4 = Custom4;
  n.Custom5 = Custom5;
  n.FKTypeT = FKTypeT;
  n.SKTypeT = SKTypeT;
  n.TKTypeT = TKTypeT;
  return n;
}

}  // namespace bills
