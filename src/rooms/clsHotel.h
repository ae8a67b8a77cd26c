#pragma once
// One tile of the front desk (hand card, guest room, leisure room or catering
// table) together with the bill open on it: the tile, the guest and stay, and
// the settlement money, in one flat record. The record owns nothing and keeps
// no state beyond its fields; its operations are the small rules the board,
// the bill window, charging and printing share.
//
// Money, prices, rates and amounts are exact decimals; date-times are
// QDateTime (an invalid one is not set), as in clsMtl and clsOrder.
//
// Field names are the columns' (pinyin initials): YZ/XZDays planned and
// extended days, YDLKDate expected departure, RZState stay word, YJ deposit,
// DJQ voucher, SS to receive, QD signed for, SK paid by card, YH discount,
// BKZF tendered by the guest, ZL change, GZ on account, JSState settlement
// word, mbTYJ deposit refunded, HourJF charged by the hour, SK/FKMode payment
// modes, TotalSumHK the lines before discount.

#include <memory>

#include <QDateTime>
#include <QMetaType>
#include <QString>

#include "core/Decimal.h"
#include "rooms/RoomCodes.h"

namespace core {
class DbTool;
class Recordset;
}
namespace bills {
class HeaderControls;
}
namespace grid {
class FlexGridModel;
}

namespace rooms {

class clsHotel;
using HotelPtr = std::shared_ptr<clsHotel>;

class clsHotel : public std::enable_shared_from_this<clsHotel> {
 public:
  using Decimal = core::Decimal;

  int ID = 0;
  int OrderType = 0;
  int ObjID = 0;
  int OrderNo = 0;
  int ParentID = 0;
  QString ParentCode;
  QString BillCode;
  QString Code;
  QString name;
  QString GroupName;
  int State = 0;
  QString RoomTel;
  QString GateKeyCode;
  QString Address;
  int ForeColor = 0;
  QString BackColor;
  QDateTime BeginDate;
  QDateTime EndDate;
  int YZDays = 1;
  int XZDays = 0;
  QDateTime YDLKDate;
  QString BillMan;
  QDateTime BillDate;
  QDateTime RemainTimes;
  QString RZState;
  int AutoCancel = 0;
  QString OutDepartMent;
  QString InDepartMent;
  QString Remark;
  int FlagF = 0;
  Decimal ZLMoney;
  QString EmpMan;
  QString OrderCaption;
  Decimal MinConsume;
  Decimal MaxMans;
  Decimal PriceDay;
  Decimal PriceHalf;
  Decimal PriceHour;
  Decimal PriceYJ;
  Decimal OriginPrice;
  Decimal Price;
  int AmountBed = 0;
  int CanHourJF = 0;
  Decimal TotalSumHK;
  Decimal TotalPrice;
  QString InvoiceFlag;
  Decimal YJMoney;
  Decimal DJQMoney;
  Decimal mSSMoney;
  Decimal QDMoney;
  Decimal SKMoney;
  Decimal mYHMoney;
  Decimal BKZFMoney;
  QString JSState;
  int mbTYJ = 0;
  int HourJF = 0;
  QString SKMode;
  QString FKMode;
  QString Sex;
  QString CusSource;
  QString CusType;
  QString CusGrade;
  QString CusArea;
  QString Grade;
  QString CustomerCode;
  QString Customer;
  QString CorpName;
  int CusCount = 1;
  QString CusAddress;
  QString Tel;
  QString IDClass;
  QString IDNumber;
  QString IDCard;
  QString AgioType;
  Decimal Agio = 1;
  Decimal Cess;
  QString ChangeType;
  int InOutType = 0;
  QString InvoiceType;
  int ZZCXType = 0;
  Decimal TotalJF;
  QString InCK;
  QString OutCK;
  QString InAccount;
  QString OutAccount;
  int RateType = 0;
  int IsHotel = 0;
  int FJCount = 0;
  bool IsKTV = false;
  QString Custom1;
  QString Custom2;
  QString Custom3;
  QString Custom4;
  QString Custom5;
  Decimal GZMoney;

  // ---- Money rules ------------------------------------------------------------
  // The discount: |TotalSumHK - TotalPrice| rounded to 2 decimals.
  Decimal YHMoney() const;
  // Sets the discount: TotalPrice = TotalSumHK - v.
  void SetYHMoney(Decimal dYHMoeny);
  // Still to be received, by settlement word and deposit, rounded to 2
  // decimals; the unrounded amount stays in mSSMoney.
  Decimal SSMoney();
  // Change to hand back (negative when the guest tendered too little).
  Decimal GetZLMoney();

  // ---- Price, state, time -----------------------------------------------------
  // Time passed since BeginDate, as days with a fraction ("1.25"); empty when
  // BeginDate is not set.
  QString HasXHSJ() const;
  // Code + "yymmddhhmmss" of now, also stored in BillCode.
  QString GenNewBillCode();
  void UpdatePrice();
  Decimal GetOriginPrice();
  // The state word; a null QString for a number outside 0..6.
  QString GetStrState() const;
  // Time used since BeginDate ("1天1小时0分" for edition 21, else "25小时0分");
  // a BeginDate not set is first set to now. Empty text below one minute.
  QString GetYYTime(int lType);
  // A leisure room open longer than its booked hours less 20 minutes.
  bool IsOverTime() const;
  // A copy of every field.
  HotelPtr Clone() const;

  // ---- Storage (clsHotelSerial.cpp) -------------------------------------------
  // bLoad: the current row into the record; else the record into the row.
  void Serial(bool bLoad, core::Recordset& rs);
  // The record as a new row of `table`, as Serial writes it, in one bound
  // insert over the table's columns the connection already knows (no
  // reading of the table's shape first).
  bool InsertRow(core::DbTool& db, const QString& table);
  // The same insert, left out when a unique key of the table (its code)
  // already holds the record's value: `inserted` tells which. A server
  // waits for another desk's uncommitted row of the same code and then
  // leaves this one out, so the caller can draw the next code in the same
  // transaction instead of failing it.
  bool InsertRowUnlessTaken(core::DbTool& db, const QString& table, bool& inserted);
  // That insert's statement and values, for a caller that sends it together
  // with other statements; false when the table has none of its columns.
  bool InsertStatement(core::DbTool& db, const QString& table, QString& sql, QVariantList& values);
  // The columns of `table` the record fills and their values (what
  // InsertRow writes), for a caller that writes several rows in one
  // statement; false when the table has none of its columns.
  bool InsertValues(core::DbTool& db, const QString& table, QStringList& columns, QVariantList& values);
  // bLoad: the record into the header controls; else the controls into the
  // record. A null set does nothing. Always true.
  bool SerialControls(bool bLoad, bills::HeaderControls* mCtrlItems);

  // ---- Board texts and room grid rows (clsHotelBoard.cpp) ---------------------
  // Tile text; lShowState 1 shows the state word, the group and the charging.
  QString GetCellText(int lShowState);
  // The information text of the tile for the software number lType.
  QString GetDetailText(int lType);
  // Codes of the tiles attached to this one, six to a line; sets FJCount.
  QString GetChildCodeList();
  // bLoad: the record into row lRow of a room grid (and the row data to the
  // record, when it is held by a HotelPtr); else the row into the record.
  // False when a strict number cell stopped the reading.
  bool SerialGridRow(bool bLoad, grid::FlexGridModel& Grid, int lRow);
};

}  // namespace rooms

Q_DECLARE_METATYPE(rooms::HotelPtr)
