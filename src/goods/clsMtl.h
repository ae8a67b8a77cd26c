#pragma once
// One line of any bill that carries goods: a goods, service, room, dish,
// room-charge or fee line of a purchase, sales, stock, requisition or
// production bill, and a consumption line of a front-desk bill. A goods grid
// holds one line per data row (shared with whoever put it there).
//
// Plain fields are public. The quantity, the unit parts and the prices are
// kept behind setters because they recompute one another:
//   - CJPrice = OriginPrice x the discount rate (a rate of 0 counts as 1);
//   - Price (with tax) = CJPrice x (1 + Cess / 100), derived on every read;
//   - with a multi-unit text, setting UAmount2 makes Amount = UXS1 x UAmount1
//     + UBAmount + UXS2 x UAmount2.
// Nothing is rounded here: rounding belongs to whoever shows or totals.
// All numbers are exact decimals (6 places).
//
// Field names are the columns' (pinyin initials): CJPrice agreed price, JF
// points, CK warehouse, KC stock, PD counted, QM book quantity, TD returned,
// XFDate start of consumption, XQDate needed or planned end, SJJHDate actual
// delivery, JS pieces (the quantity per piece is PerJS), FZUnit multi-unit
// text, PiHao batch, XH model, StopJS timing stopped, HourJF hourly charge.

#include <memory>

#include <QDateTime>
#include <QString>

#include "core/Decimal.h"

namespace core {
class Recordset;
}

namespace goods {

class clsMtl;
using MtlPtr = std::shared_ptr<clsMtl>;

// What a line is (MtlType, stored as the number): goods, a technician's
// service (JS = technician), a leisure room, a dish, the room charge of a
// front-desk bill, a fee.
enum class LineKind : int { Goods = 0, Service = 1, Room = 2, Dish = 3, RoomCharge = 6, Fee = 7 };

class clsMtl {
 public:
  using Decimal = core::Decimal;

  // A new line: Agio 1, AgioFlag 1, XFDate now, XQDate today.
  clsMtl();

  // ---- Identity in the bill ------------------------------------------------------
  QString ParentCode;   // parent goods of a bill-of-materials line
  int ParentID = 0;     // parent line of a bill-of-materials line
  int ObjID = 0;        // bill or record the line belongs to
  QString BillCode;
  int PreID = 0;        // the ID the line had when the bill saver started
  int ID = 0;           // negative for a line not yet stored (-1 fresh from the goods master)
  int MtlType = 0;  // a LineKind
  LineKind Kind() const { return LineKind(MtlType); }
  bool IsKind(LineKind k) const { return MtlType == int(k); }
  int RowLevel = 0;
  int OrderNo = 0;

  // ---- Goods -----------------------------------------------------------------------
  QString Code;
  QString BarCode;
  QString Color;
  int ColorID = 0;
  QString SizeEx;
  QString PinPai;
  QString SNPre;
  int SNLen = 0;
  QString FCode;
  QString PosCode;
  QString sName;
  QString name;
  int GroupID = 0;
  QString GroupName;
  QString XHType;
  QString MoneyType;
  QString CodeEx;  // technician of a service line
  QString Unit;

  // ---- Quantities and stock --------------------------------------------------------
  Decimal AmountExec;      // executed by later bills
  Decimal QMAmount;        // book quantity at stock-take
  Decimal PDAmount;        // counted quantity at stock-take
  Decimal UpAmount;        // upper stock limit in the line's warehouse; 0 = none
  Decimal DownAmount;      // lower stock limit; 0 = none
  Decimal CurCkSumAmount;  // warehouse stock after this line (stock check)

  // ---- Goods master values ---------------------------------------------------------
  Decimal BuyPrice;
  Decimal CostPrice;
  Decimal SalePrice;
  QString EmpMan;
  Decimal JF;  // points per unit
  QString DefaultCK;
  QString Remark;  // "已退单" on a returned consumption line, "赠" on a gift
  QString Memos;
  int AgioFlag = 1;  // 1: the bill's overall discount applies to this line
  QString Provide;
  QString ProductArea;
  int UseDate = 0;  // shelf life in months
  Decimal Cess;     // tax rate in percent
  Decimal Price1;
  Decimal Price2;
  Decimal PriceNew;  // new price of a price-change line

  // ---- Source bill and partner -------------------------------------------------------
  QString RelBillCode;
  int RelOrderType = 0;
  QDateTime RelBillDate;
  int CustomerID = 0;
  Decimal UnAmountExec;

  // ---- Flags -----------------------------------------------------------------------------
  int KCFlag = 0;  // 1 above the upper stock limit, -1 below the lower
  int IOType = 0;  // 1 into the warehouse, -1 out of it
  int IsRoom = 0;
  int RateType = 0;
  bool IsSaved = false;  // as stored; cleared when the line is added or changed
  int TDFlag = 0;        // 1: consumption line returned
  int CheckFlag = 0;
  QDateTime AuthDate;
  QString AuthMan;
  QString BillMan;
  QDateTime BillDate;
  QString CKName;
  Decimal CusVal1, CusVal2, CusVal3;  // user-defined amounts, added into SumPEx
  QString CusText1, CusText2, CusText3, CusText4, CusText5;
  QDateTime XFDate;    // time of consumption
  QDateTime XQDate;    // end of a technician's service
  QDateTime SJJHDate;  // date the line was fully executed
  Decimal JS;          // pieces the quantity is packed in
  int PrintFlag = 0;
  int EditFlag = 0;  // 1: edited in a grid; -1 on the lines of a void bill
  QString CKAmountInfo;    // cached stock text per warehouse
  QString CKPHAmountInfo;  // cached stock text per batch
  int StopJS = 0;
  int HourJF = 0;
  int SizeGroupID = 0;
  int ColorGroupID = 0;
  QString PiHao;
  QDateTime ExpDate;

  // ---- Units and quantity ------------------------------------------------------------
  Decimal Amount() const { return amount_; }
  void SetAmount(Decimal v) { amount_ = v; }
  QString FZUnit() const { return fzUnit_; }
  // An empty text changes nothing; otherwise stores it and sets the factors.
  void SetFZUnit(const QString& text);
  // The factors from the stored multi-unit text: its second and third "="
  // parts read by their leading number; missing parts keep their factors.
  void CalcUnitXS();
  Decimal UXS1() const { return uxs1_; }
  Decimal UXS2() const { return uxs2_; }
  Decimal UBAmount() const { return ubAmount_; }
  void SetUBAmount(Decimal v) { ubAmount_ = v; }
  Decimal UAmount1() const { return uAmount1_; }
  void SetUAmount1(Decimal v) { uAmount1_ = v; }
  Decimal UAmount2() const { return uAmount2_; }
  // Stores and then recomputes the quantity: set UBAmount and UAmount1 first.
  void SetUAmount2(Decimal v);
  Decimal UPrice1() const { return CJPrice() * uxs1_; }
  // Sets CJPrice from a price per first / second unit when that factor is set.
  void SetUPrice1(Decimal v);
  void SetUPrice2(Decimal v);
  // Amount from the unit parts (only with a multi-unit text).
  void CalcSumAmount();
  // The unit parts from Amount. False, and nothing changed, when a non-zero
  // factor rounds to the whole number 0 or the quantity does not fit 32 bits.
  bool CalcFJAmount();
  // Quantity per piece; a JS of 0 becomes 1 first. 0 for a fee line.
  Decimal PerJS();

  // ---- Prices ------------------------------------------------------------------------
  Decimal OriginPrice() const { return originPrice_; }
  void SetOriginPrice(Decimal v);
  Decimal Agio() const { return agio_; }
  void SetAgio(Decimal v);
  Decimal CJPrice() const { return cjPrice_; }
  // Recomputes the discount when a list price is known, else the list price.
  void SetCJPrice(Decimal v);
  // The price with tax, derived from CJPrice and Cess.
  Decimal Price();
  // Stores a price with tax; only a line without a deal price takes its deal
  // price from it. False with a tax rate of -100 (nothing changes).
  bool SetPrice(Decimal v);
  // A typed price with tax: always derives the deal price from it.
  bool UpdatePrice(Decimal v);

  // ---- Sums ----------------------------------------------------------------------------
  Decimal SumHK() const { return CJPrice() * amount_; }
  Decimal SumPrice() const { return SumHK(); }
  // Line amount with tax; 0 for a discount rate of 0.
  Decimal SumP();
  // Quantity from a line amount, when the price is not 0.
  void UpdateSumP(Decimal sum);
  Decimal SumPEx() { return SumP() + CusVal1 + CusVal2 + CusVal3; }
  Decimal SumJF() const { return amount_ * JF; }
  Decimal SumYH() { return (OriginPrice() - Price()) * amount_; }
  Decimal SumDiffPrice() { return (PriceNew - Price()) * amount_; }
  Decimal SumCess() const { return amount_ * CJPrice() * Cess / Decimal(100); }
  Decimal SumLR() { return (Price() - CostPrice) * amount_; }
  Decimal SumLRRate();
  Decimal SumCost() const { return amount_ * CostPrice; }

  // ---- Texts ------------------------------------------------------------------------------
  // The stock-limit warning of the warehouse (CurCkSumAmount, UpAmount and
  // DownAmount set by the stock check); sets KCFlag when a limit is passed.
  QString GetWarnMsg(const QString& ckName);
  // Code, name and "价格:" sale price on three lines: the text of a goods tile.
  QString GetCellText() const;

  // ---- Storage (clsMtlSerial.cpp) ---------------------------------------------------
  // Loads the line from (true) or saves it into (false) the current row of
  // the recordset by lower-cased column name; columns the row lacks are
  // skipped, columns the line does not know are left alone. Save assigns
  // only: the caller adds the row before and updates it after.
  void Serial(bool bLoad, core::Recordset& rs);
  // An independent copy (not marked saved).
  MtlPtr Clone() const;

 private:
  Decimal rate() const { return agio_.isZero() ? Decimal(1) : agio_; }
  Decimal taxFactor() const { return Decimal(1) + Cess / Decimal(100); }

  Decimal amount_;
  QString fzUnit_;
  Decimal ubAmount_, uAmount1_, uAmount2_;
  Decimal uxs1_, uxs2_;
  Decimal originPrice_, cjPrice_, agio_ = Decimal(1);
  Decimal price_;  // last price with tax set or read
};

}  // namespace goods
