// What the front desk shows of a room record: the tile text, the detail text
// of the selected tile, the list of attached tiles, and a row of a room grid.

#include <QHash>

#include "core/DbGlobals.h"
#include "core/db/DbTool.h"
#include "core/db/Recordset.h"
#include "goods/GoodsContext.h"
#include "grid/FlexGridModel.h"
#include "rooms/RoomDates.h"
#include "rooms/clsHotel.h"

namespace rooms {

namespace {

// Front-desk texts break lines as every text the program shows does.
const QString CR = QStringLiteral("\n");

QString num(core::Decimal v) { return v.toString(); }

// Label, value and breaks, one item of a detail text.
void item(QString& text, const char* label, const QString& value, int breaks = 2) {
  // The breaks come after the value, so the default of 2 leaves a blank line below the item and 1
  // keeps it close to the next.
  text += QString::fromUtf8(label) + value + CR.repeated(breaks);
}

}  // namespace

QString clsHotel::GetCellText(int lShowState) {
  QString text = Code;
  // The group gets its line even when it is empty, whereas the main tile, guest and remark below
  // are left out when they have no text.
  if (lShowState == 1) text += CR + GetStrState() + CR + GroupName;
  if (!ParentCode.isEmpty()) text += CR + QStringLiteral("主:") + ParentCode;
  if (!Customer.isEmpty()) text += CR + Customer;
  if (!Remark.isEmpty()) text += CR + Remark;
  if (lShowState == 1 && State == TileState::Open) text += CR + (HourJF != 0 ? QStringLiteral("钟点房") : QStringLiteral("全天房"));
  return text;
}

// Picks the items by edition first (22 is the table layout, anything else the room layout), then
// by tile state. It is not const because some items are computed on the way: GetYYTime can set
// BeginDate, GetOriginPrice rewrites OriginPrice and GetChildCodeList sets FJCount.
QString clsHotel::GetDetailText(int lType) {
  QString t;
  // Items are evaluated in order: the time used fills an empty BeginDate only
  // after the arrival item has shown it.
  if (lType == 22) {
    item(t, "餐桌编号:", Code);
    if (State == TileState::Open) {
      item(t, "最低消费:", num(MinConsume));
      item(t, "所在区域:", Address);
      item(t, "进店时间:", dates::Text(BeginDate));
      item(t, "已用时间:", GetYYTime(lType));
      item(t, "应收金额:", num(TotalPrice));
    } else if (State == TileState::Reserved) {
      item(t, "预定宾客:", Customer);
      item(t, "宾客电话:", Tel);
      item(t, "预抵时间:", dates::Text(BeginDate));
      item(t, "保留时间:", dates::Text(RemainTimes));
      item(t, "最低消费:", num(MinConsume));
      item(t, "所在区域:", Address);
    } else {
      item(t, "最低消费:", num(MinConsume));
      item(t, "所在区域:", Address);
    }
    return t;
  }
  item(t, "房间编号:", Code);
  if (State == TileState::Open) {
    item(t, "宾客姓名:", Customer, 1);
    // Refreshes OriginPrice from the hour or day price before showing it. The discounted price on
    // the next item is the stored Price and is not recomputed here; UpdatePrice does that.
    item(t, "标准单价:", num(GetOriginPrice()), 1);
    item(t, "折后单价:", num(Price));
    item(t, "房间电话:", RoomTel, 1);
    item(t, "所在区域:", Address);
    item(t, "进店时间:", dates::Text(BeginDate), 1);
    // GetYYTime returns an empty text below one minute, so a tile just opened shows the label
    // alone. Edition 21 reaches this branch and gets its time split into days.
    item(t, "已用时间:", GetYYTime(lType));
    item(t, "已交押金:", num(YJMoney), 1);
    item(t, "应收金额:", num(TotalPrice));
    item(t, CanHourJF != 0 ? "钟点计费:" : "全天房:", num(TotalPrice));
    // Has to come before the next line: building the list is what sets FJCount. The number of
    // attached tiles is then shown only from two up, as a single code speaks for itself.
    item(t, "子房间号:", GetChildCodeList(), 1);
    if (FJCount >= 2) item(t, "子房间数:", QString::number(FJCount));
  } else if (State == TileState::Reserved) {
    item(t, "预定宾客:", Customer);
    item(t, "宾客电话:", Tel);
    item(t, "房间电话:", RoomTel);
    item(t, "所在区域:", Address);
    item(t, "预抵时间:", dates::Text(BeginDate));
    item(t, "预离时间:", dates::Text(EndDate));
    item(t, "保留时间:", dates::Text(RemainTimes));
  } else {
    item(t, "标准单价:", num(GetOriginPrice()));
    item(t, "房间电话:", RoomTel);
    item(t, "所在区域:", Address);
  }
  return t;
}

QString clsHotel::GetChildCodeList() {
  core::DbTool* db = goods::AccountDb();
  if (!db) return {};
  // Guest rooms and the other tiles are read from different views, so IsHotel must be right before
  // the call; the same ID in the other view would be another tile.
  const QString view = IsHotel == 1 ? QStringLiteral("v_Hotel") : QStringLiteral("v_YL_SP");
  core::RecordsetPtr rs =
      db->OpenRecordset(QStringLiteral("select code from %1 where ParentID=? Order By ID").arg(view), {ID});
  // Without a database or a result the list is empty and FJCount keeps its earlier value; it is
  // only written after a complete pass over the rows.
  if (!rs) return {};
  QString text;
  int count = 0;
  for (; !rs->Eof(); rs->MoveNext()) {
    // Each code brings its comma, and the break follows every sixth: seven tiles give six codes
    // with commas, a break, then the seventh, whose comma is cut off after the loop.
    text += rs->Text(QStringLiteral("Code")) + QLatin1Char(',');
    if (++count % 6 == 0) text += CR;
  }
  if (text.endsWith(QLatin1Char(','))) text.chop(1);
  FJCount = count;
  return text;
}

namespace {

// Fields of a room-grid row: how each column key moves in the two directions.
enum class G {
  // Each value needs a key in gridKeys and a case in both switches of SerialGridRow. Neither
  // switch has a default: a value missing from the loading one would blank its cell, and one
  // missing from the reading one would leave its field unchanged.
  Id, ParentId, OrderType, ObjId, ParentCode, BillCode, Code, Name, GroupName, RateType, State, BeginDate, EndDate,
  YdlkDate, YzDays, BillDate, BillMan, Remark, FlagF, PriceDay, PriceHalf, PriceHour, OriginPrice, Price, Agio,
  CanHourJf, HourJf, AmountBed, InvoiceFlag, CustomerCode, Customer, CorpName, Tel, Address, Sex, CusGrade,
  CusSource, CusAddress, CusCount, OrderCaption, SkMoney, IdClass, IdNumber, YjMoney, TotalPrice, ZlMoney,
  YhMoney, BkzfMoney, SsMoney, DjqMoney, QdMoney, JsState, RzState, SkMode, FkMode, TotalSumHk, MinConsume,
  MaxMans
};

// The keys must be in lower case, because SerialGridRow lowers the column key before looking it
// up. The table is built once, on the first call, and shared by all rows.
const QHash<QString, G>& gridKeys() {
  static const QHash<QString, G> keys = {
      {"id", G::Id}, {"parentid", G::ParentId}, {"ordertype", G::OrderType}, {"objid", G::ObjId},
      {"parentcode", G::ParentCode}, {"billcode", G::BillCode}, {"code", G::Code}, {"name", G::Name},
      {"groupname", G::GroupName}, {"ratetype", G::RateType}, {"state", G::State}, {"begindate", G::BeginDate},
      {"enddate", G::EndDate}, {"ydlkdate", G::YdlkDate}, {"yzdays", G::YzDays}, {"billdate", G::BillDate},
      {"billman", G::BillMan}, {"remark", G::Remark}, {"flagf", G::FlagF}, {"priceday", G::PriceDay},
      {"pricehalf", G::PriceHalf}, {"pricehour", G::PriceHour}, {"originprice", G::OriginPrice},
      {"price", G::Price}, {"agio", G::Agio}, {"canhourjf", G::CanHourJf}, {"hourjf", G::HourJf},
      {"amountbed", G::AmountBed}, {"invoiceflag", G::InvoiceFlag}, {"customercode", G::CustomerCode},
      {"customer", G::Customer}, {"corpname", G::CorpName}, {"tel", G::Tel}, {"address", G::Address},
      {"sex", G::Sex}, {"cusgrade", G::CusGrade}, {"cussource", G::CusSource}, {"cusaddress", G::CusAddress},
      {"cuscount", G::CusCount}, {"ordercaption", G::OrderCaption}, {"skmoney", G::SkMoney},
      {"idclass", G::IdClass}, {"idnumber", G::IdNumber}, {"yjmoney", G::YjMoney},
      {"totalprice", G::TotalPrice}, {"zlmoney", G::ZlMoney}, {"yhmoney", G::YhMoney},
      {"bkzfmoney", G::BkzfMoney}, {"ssmoney", G::SsMoney}, {"djqmoney", G::DjqMoney}, {"qdmoney", G::QdMoney},
      {"jsstate", G::JsState}, {"rzstate", G::RzState}, {"skmode", G::SkMode}, {"fkmode", G::FkMode},
      {"totalsumhk", G::TotalSumHk}, {"minconsume", G::MinConsume}, {"maxmans", G::MaxMans}};
  return keys;
}

using Decimal = core::Decimal;

Decimal leading(const QString& s) { return Decimal::LeadingNumber(s); }
// Rounds a half to the even neighbour before narrowing to int, so 2.5 becomes 2 and 3.5 becomes 4.
int whole(const QString& s) { return int(leading(s).round(0, Decimal::Rounding::HalfEven).toInt64()); }
// The whole text must be a number.
bool strictWhole(const QString& s, int& out) {
  // Spaces around the number are allowed. On failure `out` is left as it was, so the field behind
  // it keeps its old value.
  const auto v = Decimal::Parse(s.trimmed());
  if (!v) return false;
  out = int(v->round(0, Decimal::Rounding::HalfEven).toInt64());
  return true;
}

}  // namespace

// Goes by the grid's columns, not by the record's fields: column order does not matter, and a
// field without a column is neither shown nor changed. Fixed columns are passed over, as are keys
// gridKeys does not know.
bool clsHotel::SerialGridRow(bool bLoad, grid::FlexGridModel& Grid, int lRow) {
  for (int c = Grid.FixedCols(); c < Grid.Cols(); ++c) {
    const auto it = gridKeys().constFind(Grid.ColKey(c).toLower());
    if (it == gridKeys().constEnd()) continue;
    if (bLoad) {
      QString v;
      bool write = true;
      switch (*it) {
        // Loading leaves these cells as they are, but the reading half below does take their
        // fields from the cells. Whoever reads a row back must therefore have these cells filled
        // some other way, or leave the columns out.
        case G::Id: case G::ParentId: case G::OrderType: case G::ObjId: case G::ParentCode: case G::FlagF:
        case G::InvoiceFlag: case G::OrderCaption: case G::RzState:
          write = false;
          break;
        case G::BillCode: v = BillCode; break;
        case G::Code: v = Code; break;
        case G::Name: v = name; break;
        case G::GroupName: v = GroupName; break;
        case G::RateType: v = QString::number(RateType); break;
        case G::State: v = QString::number(State); break;
        case G::BeginDate: v = dates::Text(BeginDate); break;
        case G::EndDate: v = dates::Text(EndDate); break;
        case G::YdlkDate: v = dates::Text(YDLKDate); break;
        case G::YzDays: v = QString::number(YZDays); break;
        case G::BillDate: v = dates::Text(BillDate); break;
        case G::BillMan: v = BillMan; break;
        case G::Remark: v = Remark; break;
        case G::PriceDay: v = num(PriceDay); break;
        case G::PriceHalf: v = num(PriceHalf); break;
        case G::PriceHour: v = num(PriceHour); break;
        case G::OriginPrice: v = num(OriginPrice); break;
        case G::Price: v = num(Price); break;
        // Shows a zero rate as 1, in line with UpdatePrice, which charges the full price for it.
        case G::Agio: v = Agio.isZero() ? QStringLiteral("1") : num(Agio); break;
        case G::CanHourJf: v = QString::number(CanHourJF); break;
        case G::HourJf: v = QString::number(HourJF); break;
        case G::AmountBed: v = QString::number(AmountBed); break;
        case G::CustomerCode: v = CustomerCode; break;
        case G::Customer: v = Customer; break;
        case G::CorpName: v = CorpName; break;
        case G::Tel: v = Tel; break;
        case G::Address: v = Address; break;
        case G::Sex: v = Sex; break;
        case G::CusGrade: v = CusGrade; break;
        case G::CusSource: v = CusSource; break;
        case G::CusAddress: v = CusAddress; break;
        case G::CusCount: v = QString::number(CusCount); break;
        case G::SkMoney: v = num(SKMoney); break;
        case G::IdClass: v = IDClass; break;
        case G::IdNumber: v = IDNumber; break;
        case G::YjMoney: v = num(YJMoney); break;
        case G::TotalPrice: v = num(TotalPrice); break;
        // The stored change, not GetZLMoney; the discount and the amount to receive below are
        // computed afresh from the money fields instead.
        case G::ZlMoney: v = num(ZLMoney); break;
        case G::YhMoney: v = num(YHMoney()); break;
        case G::BkzfMoney: v = num(BKZFMoney); break;
        // SSMoney also stores its unrounded result in mSSMoney, so filling a grid that has this
        // column writes to the record.
        case G::SsMoney: v = num(SSMoney()); break;
        case G::DjqMoney: v = num(DJQMoney); break;
        case G::QdMoney: v = num(QDMoney); break;
        case G::JsState: v = JSState; break;
        // An empty SKMode keeps the text already in the cell, while an empty FKMode on the next
        // line clears its cell.
        case G::SkMode: write = !SKMode.isEmpty(); v = SKMode; break;
        case G::FkMode: v = FKMode; break;
        // Rounded for display only, the field keeps its full value; but reading the row back
        // stores the rounded one, so 10.015 comes back as 10.02.
        case G::TotalSumHk: v = num(TotalSumHK.round(2, Decimal::Rounding::HalfEven)); break;
        case G::MinConsume: v = num(MinConsume); break;
        case G::MaxMans: v = num(MaxMans); break;
      }
      if (write) Grid.setTextMatrix(lRow, c, v);
      continue;
    }
    const QString s = Grid.TextMatrix(lRow, c);
    switch (*it) {
      case G::Id: ID = whole(s); break;
      case G::ParentId: ParentID = whole(s); break;
      case G::OrderType: OrderType = whole(s); break;
      case G::ObjId: ObjID = whole(s); break;
      case G::ParentCode: ParentCode = s; break;
      case G::BillCode: BillCode = s; break;
      case G::Code: Code = s; break;
      case G::Name: name = s; break;
      case G::GroupName: GroupName = s; break;
      // One of the two strict cells, with AmountBed. Stopping here leaves the record half read:
      // columns to the left are already taken over, those to the right are not, so after false the
      // record should not be used as if it matched the row.
      case G::RateType: if (!strictWhole(s, RateType)) return false; break;
      case G::State: State = whole(s); break;
      // A text that is no date makes the field invalid, that is, not set. This matches the loading
      // half, which writes an unset date as an empty cell.
      case G::BeginDate: BeginDate = dates::Parse(s); break;
      case G::EndDate: EndDate = dates::Parse(s); break;
      case G::YdlkDate: YDLKDate = dates::Parse(s); break;
      case G::YzDays: YZDays = whole(s); break;
      case G::BillDate: BillDate = dates::Parse(s); break;
      case G::BillMan: BillMan = s; break;
      case G::Remark: Remark = s; break;
      case G::FlagF: FlagF = whole(s); break;
      case G::PriceDay: PriceDay = leading(s); break;
      case G::PriceHalf: PriceHalf = leading(s); break;
      case G::PriceHour: PriceHour = leading(s); break;
      case G::OriginPrice: OriginPrice = leading(s); break;
      case G::Price: Price = leading(s); break;
      case G::CanHourJf: CanHourJF = whole(s); break;
      case G::HourJf: HourJF = whole(s); break;
      case G::AmountBed: if (!strictWhole(s, AmountBed)) return false; break;
      case G::InvoiceFlag: InvoiceFlag = s; break;
      case G::CustomerCode: CustomerCode = s; break;
      case G::Customer: Customer = s; break;
      case G::CorpName: CorpName = s; break;
      case G::Tel: Tel = s; break;
      case G::Address: Address = s; break;
      case G::Sex: Sex = s; break;
      case G::CusGrade: CusGrade = s; break;
      case G::CusSource: CusSource = s; break;
      case G::OrderCaption: OrderCaption = s; break;
      case G::SkMoney: SKMoney = leading(s); break;
      case G::IdClass: IDClass = s; break;
      case G::IdNumber: IDNumber = s; break;
      case G::YjMoney: YJMoney = leading(s); break;
      // TotalPrice and TotalSumHK are read each from its own column, and the discount follows from
      // the two through YHMoney, which is why its own column is not read.
      case G::TotalPrice: TotalPrice = leading(s); break;
      case G::BkzfMoney: BKZFMoney = leading(s); break;
      case G::DjqMoney: DJQMoney = leading(s); break;
      case G::QdMoney: QDMoney = leading(s); break;
      case G::JsState: JSState = s; break;
      case G::RzState: RZState = s; break;
      case G::SkMode: SKMode = s; break;
      case G::FkMode: FKMode = s; break;
      case G::TotalSumHk: TotalSumHK = leading(s); break;
      case G::MinConsume: MinConsume = leading(s); break;
      case G::MaxMans: MaxMans = leading(s); break;
      // Shown only: the record computes them.
      case G::Agio: case G::CusAddress: case G::CusCount: case G::ZlMoney: case G::YhMoney: case G::SsMoney: break;
    }
  }
  if (bLoad) {
    // The lock is empty when no HotelPtr holds the record, as for one on the stack; the cells are
    // then filled but the row data is not set. Otherwise the variant shares ownership of this very
    // record, not a copy, so later changes to it are seen through the row.
    if (HotelPtr self = weak_from_this().lock()) Grid.setRowData(lRow, QVariant::fromValue(self));
  }
  return true;
}

}  // namespace rooms
