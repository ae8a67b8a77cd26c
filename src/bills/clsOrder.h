#pragma once
// The header of one bill of every ordinary bill kind: orders, stock bills,
// requisitions, production bills, accounting vouchers, receipt and payment
// bills. One class serves every header table: Serial moves it to and from the
// current row of a header-table recordset by column name, so the columns it
// knows are the column format of the header tables.
//
// Money, quantities and rates are exact decimals; dates are date-times (an
// invalid one is an empty date). The guest bill of a room, table or hand card
// is stored from the room record, not through this class.
//
// Field names are the columns' (pinyin initials): DH/JHDate arrival and
// delivery, JHQX delivery term, TotalSumHK lines before discount, YUSFK
// advance, YSF/YT received or paid and returned so far, FlagE/F/Y void or
// executed / carried out / other, DDState allocation, In/OutCK warehouses,
// SR/ZCType income and expense kinds, HTCode contract, SK/FK/TK receipt,
// payment and refund, YH discount, ZZCX assembly or disassembly.

#include <memory>

#include <QDateTime>
#include <QString>

#include "core/Decimal.h"

namespace core {
class Recordset;
}

namespace bills {

class HeaderControl;
class HeaderControls;

// The optional extension of a header for production bills and vouchers:
// columns and header controls the header does not know itself. A voucher
// gets its numbers (VoucherNumbers) when it takes its order type; nothing
// attaches one to a production bill; an empty slot does nothing.
class OrderExtension {
 public:
  virtual ~OrderExtension() = default;
  virtual void SerialRsField(bool bLoad, core::Recordset& rs, int index) = 0;
  virtual void SerialCtrlItem(bool bLoad, HeaderControl& control) = 0;
  virtual int FlagFinish() const { return 0; }
};

// The numbers of an accounting voucher: its running number in the month
// (CertOrderNo) and its voucher number (CertNo), kept in the header table's
// columns and shown in header fields of those names. A header table without
// the columns (an older account set) keeps nothing.
class VoucherNumbers final : public OrderExtension {
 public:
  int CertOrderNo = 0;
  int CertNo = 0;
  void SerialRsField(bool bLoad, core::Recordset& rs, int index) override;
  void SerialCtrlItem(bool bLoad, HeaderControl& control) override;

 private:
  int* slot(const QString& name);
};

class clsOrder {
 public:
  using Decimal = core::Decimal;

  int ID = 0;     // row of the bill in its header table; 0 for a bill never saved
  int ObjID = 0;  // record (customer, vendor, member …) the bill was made from
  QString Code;
  QString RelBillCode;
  QString InDepartMent;
  QString OutDepartMent;
  QString CustomerCode;
  QString Vender;
  QString Customer;
  QString LinkMan;
  QString LinkCall;
  QString CorpAddress;
  QString CorpFax;
  QString HeadShip;
  QDateTime DHDate;  // arrival date
  QDateTime JHDate;  // delivery date
  QString JHAddress;
  Decimal TotalSumHK;   // lines before discount
  Decimal TotalPrice;   // due after discount
  Decimal YUSFK;        // paid or received in advance on an order
  Decimal RealSFMoney;  // actually to be received or paid
  int FlagE = 0;        // 0 normal, 1 executed, -1 void
  // Checkout amounts: never stored with the header (the room record keeps its own).
  Decimal DJQMoney;
  Decimal SSMoney;
  Decimal QDMoney;
  Decimal SKMoney;
  Decimal BKZFMoney;
  QString JSTypeEx;
  Decimal YSFMoney;  // received or paid so far against the bill
  Decimal YTMoney;   // returned against the bill
  QString EmpCode;
  QString EmpMan;
  QString BGMan;
  QString YSMan;
  int CheckFlag = 0;  // 1 audited
  QString OldCode;    // the bill this one was generated from
  QString CheckCode;
  QString MoneyType;
  int FlagY = 0;
  int FlagF = 0;  // 1: every line taken over by later bills
  QString DDState;
  QString Remark;
  QString OrderCaption;
  QString SHType;
  int JHQX = 0;
  QString InCK;  // receiving warehouse
  QString Branch;
  QString OutCK;  // issuing warehouse
  QString SRType;
  QString ZCType;
  QString Custom1, Custom2, Custom3, Custom4, Custom5, Custom6, Custom7, Custom8, Custom9, Custom10;
  QString HTCode;
  QString ProjName;
  QString InAccount;
  QString OutAccount;
  QString FKMode;
  QString SKMode;
  int FKType = 0;
  int SKType = 0;
  int TKType = 0;
  QString FKTypeT;
  QString SKTypeT;
  QString TKTypeT;
  int JSType = 0;
  QString JSState;  // not stored
  int SFKTimeLimit = 0;
  QString AgioType;
  Decimal Agio;  // discount factor, 1 = none
  Decimal Cess;
  QString ChangeType;
  int InOutType = 0;  // 1 incoming, -1 outgoing
  QString InvoiceType;
  int ZZCXType = 0;  // order type 58: 0 assembly, other disassembly
  Decimal TotalJF;
  QString MemGrade;  // not stored
  bool HasRelOrder = false;
  int OperType = 0;  // bill window: 2 new, 3 modify, 4 delete, 9 void, 5 approve
  int FlowID = 0;
  QString AuthStatus;
  QString BillMan;
  QDateTime BillDate;
  QString AuthMan;
  QDateTime AuthDate;
  bool HasSCD = false;  // a production bill (4701 to 4704)
  std::shared_ptr<OrderExtension> mcSCD;
  bool HasCW = false;  // an accounting voucher (5101)
  std::shared_ptr<OrderExtension> mCW;

  // The discount: |TotalSumHK - TotalPrice| to 2 decimals. A TotalSumHK of 0
  // is first set to TotalPrice (so reading changes the record).
  Decimal YHMoney();
  // Sets the discount: TotalPrice = TotalSumHK - v (TotalSumHK = TotalPrice + v first when 0).
  void SetYHMoney(Decimal v);
  // Change to hand back at checkout: BKZFMoney - SSMoney to 2 decimals.
  Decimal GetZLMoney() const;
  // Still open: TotalPrice - YSFMoney - YTMoney - YUSFK.
  Decimal WSFMoney() const;

  int OrderType() const { return orderType_; }
  // Stores the type; 4701 to 4704 set HasSCD, 5101 sets HasCW (neither is
  // cleared) and gives the voucher its numbers (VoucherNumbers in mCW).
  void SetOrderType(int v);

  // Loads the record from (true) or saves it into (false) the current row,
  // column by column in the row's order, by lower-cased name. Columns the
  // row lacks are not visited; columns the header does not know go to the
  // extension slots. Saving writes no ID and an empty BillDate as now.
  void Serial(bool bLoad, core::Recordset& rs);

  // The bill header and the header controls (clsOrderControls.cpp).
  bool SerilaControl(bool bLoad, HeaderControls* controls);
  bool LoadControls(HeaderControls& controls);
  // False (after its message) when a check fails; the fields of the controls
  // before the failing one stay written.
  bool SaveControls(HeaderControls* controls);

  // A copy of the bill's content: the same ID and code, audit, execution and
  // paid amounts fresh; a builder of a derived bill sets its own.
  clsOrder Clone() const;

 private:
  int orderType_ = 0;
};

using OrderPtr = std::shared_ptr<clsOrder>;

}  // namespace bills
