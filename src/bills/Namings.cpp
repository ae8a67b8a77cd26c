#include "bills/Namings.h"

#include <QHash>

#include "core/db/DbTool.h"
#include "core/db/Recordset.h"
#include "core/mdlReg.h"

namespace bills {

namespace {

using R = NamingRole;

QString Utf8(const char* s) { return QString::fromUtf8(s); }

// The desk's lines that sell goods or services: not its room lines, nor a
// room's minimum-consumption top-up (they name the room).
const char* const kDeskGoodsLines =
    "(IsRoom Is Null Or IsRoom=0) And (MtlType Is Null Or MtlType Not In (2,6)) "
    "And (CLName Is Null Or CLName<>'最低消费补差价')";
// The desk's lines that charge a tile, of the bills that `bills` picks:
// its room-charge lines and a room's minimum-consumption top-up (a leisure
// room taken as a line is its own).
#define TV_TILE_LINES(bills)                                                                 \
  "BillCode In (Select BillCode From Hotel_BKKD Where " bills ") And (MtlType Is Null Or MtlType<>2) " \
  "And (IsRoom=1 Or MtlType=6 Or CLName='最低消费补差价')"
#define TV_TILE_DEPOSITS(bills) "RelBillCode In (Select BillCode From Hotel_BKKD Where " bills ")"
#define TV_HAND_CARD_BILLS "IsHotel Is Null Or IsHotel<>1"
#define TV_GUEST_ROOM_BILLS "IsHotel=1"

// Which rows the books hold to a record that exists (Naming::held): every
// row, or none (a row outside the books: an order line, a request, a
// picture).
const char* const kEvery = "1=1";
const char* const kNone = nullptr;
// A bill still open at the desk.
const char* const kOpenBills = "RZState='正在消费'";
// The bills that are not a guest room's name a hand card, or, in the
// editions of leisure rooms and catering tables, one of those tiles.
const char* const kHandCardBills =
    "RZState='正在消费' And Code Not In (Select Code From YL_Hotel) And Code Not In (Select Code From CY_Table)";

Naming Books(const char* table, const char* key, const char* what, const char* held, const char* where = nullptr,
             const char* keepsWhile = nullptr, const char* reads = nullptr) {
  return Naming{table, key, nullptr, nullptr, where, R::Books, what, keepsWhile, held, reads};
}
Naming BooksById(const char* table, const char* id, const char* what, const char* held, const char* where = nullptr) {
  return Naming{table, nullptr, nullptr, id, where, R::Books, what, nullptr, held};
}
Naming Reference(const char* table, const char* key, const char* what, const char* held = kNone,
                 const char* where = nullptr, const char* reads = nullptr) {
  return Naming{table, key, nullptr, nullptr, where, R::Reference, what, nullptr, held, reads};
}
Naming Part(const char* table, const char* key, const char* id, const char* what) {
  return Naming{table, key, nullptr, id, nullptr, R::Part, what, nullptr, kNone};
}

// The headers of every bill kind: they name a vendor or a customer by code
// and name together, and their staff by code and name.
const char* const kHeaders[] = {"JXC_Order", "JXC_IOCK", "JXC_SFB", "JXC_SQD", "CW_Cert",
                                "SC_JHD",    "SC_JGD",   "SC_FYD",  "SC_YSD"};
// The lines of every goods bill kind; the stock bills' lines move stock.
const char* const kLineTables[] = {"JXC_IOCKCJB", "JXC_OrderCJB", "JXC_SQDetail",
                                   "SC_FYDetail", "SC_JGDetail",  "SC_YSDetail"};
bool MovesStock(const char* lines) { return qstrcmp(lines, "JXC_IOCKCJB") == 0; }

QList<Naming> GoodsNamings() {
  QList<Naming> l;
  for (const char* t : kLineTables) {
    l << Books(t, "CLCode", "单据明细", MovesStock(t) ? kEvery : kNone);
    // A line of a set names the set's goods too.
    l << Books(t, "ParentCode", "单据明细", kNone);
  }
  l << Books("JXC_IOCKCJBAnti", "CLCode", "防伪码记录", kNone) << Books("JXC_IOCKCJBEx", "CLCode", "单据明细", kNone)
    << Books("Hotel_XFMX", "CLCode", "消费明细", kEvery, kDeskGoodsLines, nullptr, "IsRoom,MtlType,CLName")
    << Books("JXC_CKCJB", "CLCode", "库存", kEvery, nullptr, "Amount<>0", "Amount")
    << Books("JXC_CKCJBPH", "CLCode", "批次库存", kEvery, nullptr, "Amount<>0", "Amount")
    << Books("JXC_CostBase", "CLCode", "成本记录", kEvery)
    // A component of another goods' bill of material; its own is its part.
    << Reference("SC_BOM", "Code", "其他商品的物料结构", kNone, "ParentCode Is Null Or ParentCode<>Code", "ParentCode")
    << Part("SC_BOM", "ParentCode", nullptr, "物料结构") << Part("Pub_CJPrice", "Code", nullptr, "附加价格")
    << Part("Pub_CJImg", nullptr, "ObjID", "图片");
  return l;
}

// A vendor's or customer's bills; `nameColumn` the header's partner column,
// `held` the order types of each header table whose code names one.
QList<Naming> PartnerNamings(const char* nameColumn, const QHash<QString, const char*>& held) {
  QList<Naming> l;
  for (const char* t : kHeaders)
    l << Naming{t, "CustomerCode", nameColumn, nullptr, nullptr, R::Books, "单据", nullptr, held.value(Utf8(t), kNone)};
  return l;
}

// Purchases and payments name a vendor; sales and receipts a customer (a
// member's bills name him, not a customer).
const QHash<QString, const char*>& VendorBills() {
  static const QHash<QString, const char*> held{{"JXC_Order", "OrderType In (1,9)"},
                                                 {"JXC_IOCK", "OrderType In (31,33,36)"},
                                                 {"JXC_SFB", "OrderType=71"}};
  return held;
}
const QHash<QString, const char*>& CustomerBills() {
  static const QHash<QString, const char*> held{{"JXC_Order", "OrderType=2"},
                                                 {"JXC_IOCK", "OrderType In (41,42,44,48)"},
                                                 {"JXC_SFB", "OrderType=81"}};
  return held;
}

QList<Naming> VendorNamings() {
  QList<Naming> l = PartnerNamings("Vender", VendorBills());
  // Records that name their vendor by name alone: carried with his name,
  // never read as his code.
  for (const char* t : {"HTB", "Equip_ZCIO", "HT_SFJHEx"})
    l << Naming{t, nullptr, "Vender", nullptr, nullptr, R::Reference, "合同或资产记录"};
  l << Part("VEN_GRADE", nullptr, "ObjID", "供应商评分");
  return l;
}

QList<Naming> MemberNamings() {
  // The desk's rows name a member by his card number; his top-ups by his
  // ID; his points bills by both (a goods bill of his tab names him by its
  // ObjID alone, which the member totals read). Only the member kinds'
  // bills are his: a vendor's or customer's bill of the same code and ID is
  // theirs, and his card's change leaves it alone.
  return {Books("Hotel_SFB", "CustomerCode", "结账单", kEvery),
          Books("Hotel_BKKD", "CustomerCode", "消费单", kEvery),
          Books("Hotel_YJGL", "CustomerCode", "押金记录", kEvery),
          Books("Hotel_Order", "CustomerCode", "预定记录", kEvery),
          Naming{"JXC_IOCK", "CustomerCode", nullptr, "ObjID", "OrderType In (46,47)", R::Books, "会员单据", nullptr,
                 kEvery, "OrderType"},
          BooksById("Mem_Pay", "ObjID", "充值记录", kEvery),
          Part("Mem_Rel", nullptr, "ObjID", "联系记录"),
          Part("Mem_Pic", nullptr, "ObjID", "图片"),
          Part("Mem_File", nullptr, "ObjID", "附件")};
}

QList<Naming> StaffNamings() {
  QList<Naming> l;
  for (const char* t : kHeaders)
    l << Naming{t, "EmpCode", "EmpMan", nullptr, nullptr, R::Books, "单据", nullptr, kNone};
  l << BooksById("GZ_GZDetail", "EmpID", "工资明细", kEvery) << Part("GZ_ZTRYB", nullptr, "EmpID", "工资帐套人员")
    << Part("RS_Pic", nullptr, "ObjID", "图片") << Part("RS_DDGL", nullptr, "ObjID", "调动记录")
    << Part("RS_KQB", nullptr, "ObjID", "考勤记录");
  return l;
}

QList<Naming> WarehouseNamings() {
  // The stock is held where it lies: the stock rows and the lines that move
  // it; a header's warehouses are its lines'.
  QList<Naming> l{Books("JXC_CKCJB", "CKName", "库存", kEvery, nullptr, "Amount<>0", "Amount"),
                  Books("JXC_CKCJBPH", "CKName", "批次库存", kEvery, nullptr, "Amount<>0", "Amount"),
                  Books("Hotel_XFMX", "CKName", "消费明细", kEvery)};
  for (const char* t : kLineTables) l << Books(t, "CKName", "单据明细", MovesStock(t) ? kEvery : kNone);
  for (const char* t : kHeaders) l << Books(t, "InCK", "单据", kNone) << Books(t, "OutCK", "单据", kNone);
  for (const char* t : {"Hotel_BKKD", "Hotel_SFB"})
    l << Books(t, "InCK", "消费单", kNone) << Books(t, "OutCK", "消费单", kNone);
  l << Books("Hotel_Order", "InCK", "预定记录", kNone) << Books("Hotel_Order", "OutCK", "预定记录", kNone);
  l << Reference("Pub_CJB", "DefaultCK", "商品的默认仓库");
  // The assets lie in a warehouse: the register, its pieces, their
  // additions and scrapping, and the pieces' transfers and issues.
  for (const char* t : {"EquipMent", "Equip_MX", "Equip_FS", "Equip_BF"}) l << Reference(t, "CKName", "资产记录");
  for (const char* t : {"Equip_MXDB", "Equip_MXCK"})
    l << Reference(t, "InCK", "资产调拨记录") << Reference(t, "OutCK", "资产调拨记录");
  return l;
}

// The desk's rows of the bills of one kind of tile; `bills` picks the
// tile's bills among Hotel_BKKD's (hand cards and guest rooms share them).
// The books hold the bills open now to their tile (`held`); a past bill
// names the tile it was on.
QList<Naming> TileNamings(const char* table, const char* bills, const char* lines, const char* deposits,
                          const char* held) {
  return {Books("Hotel_BKKD", "Code", "消费单", held, bills, nullptr, "IsHotel,RZState"),
          Books("Hotel_SFB", "Code", "结账单", kNone, bills, nullptr, "IsHotel"),
          Books("Hotel_Order", "Code", "预定记录", kNone, bills, nullptr, "IsHotel"),
          Books("Hotel_YJGL", "Code", "押金记录", kNone, deposits, nullptr, "RelBillCode"),
          Books("Hotel_XFMX", "CLCode", "消费明细", kNone, lines, nullptr, "BillCode,MtlType,IsRoom,CLName"),
          // A tile attached to another names its main tile.
          Reference(table, "ParentCode", "联台", kEvery)};
}

QList<Naming> RateListNamings() {
  // A tile's list is the one its next room line takes.
  QList<Naming> l;
  for (const char* t : {"YL_SP", "Hotel", "YL_Hotel", "CY_Table"})
    l << Naming{t, nullptr, nullptr, "RateType", "RateType<>0", R::Reference, "房台设置", nullptr, kEvery};
  for (const char* t : {"Hotel_BKKD", "Hotel_SFB", "Hotel_Order", "Hotel_XFMX"})
    l << BooksById(t, "RateType", "消费单", kNone, "RateType<>0");
  return l;
}

struct Registry {
  QList<KindInfo> kinds;
  QHash<int, QList<Naming>> namings;
};

const Registry& TheRegistry() {
  static const Registry r = [] {
    Registry g;
    g.kinds = {{RecordKind::Goods, "Pub_CJB", "Code", nullptr, "商品资料", false},
               {RecordKind::Vendor, "Pub_Vender", "Code", "Name", "供应商资料", true},
               {RecordKind::Customer, "Pub_Customer", "Code", "Name", "客户资料", true},
               {RecordKind::Member, "Member", "Code", nullptr, "会员资料", true},
               {RecordKind::Technician, "YL_JS", "Code", nullptr, "技师资料", false},
               {RecordKind::Staff, "RS_Employee", "Code", "Name", "人员资料", false},
               {RecordKind::Warehouse, "JXC_CK", "Name", nullptr, "仓库", false},
               {RecordKind::HandCard, "YL_SP", "Code", nullptr, "手牌", false},
               {RecordKind::GuestRoom, "Hotel", "Code", nullptr, "客房", false},
               {RecordKind::LeisureRoom, "YL_Hotel", "Code", nullptr, "包厢", false},
               {RecordKind::RateList, "YL_RateList", "Code", nullptr, "计费方式", false}};
    g.namings[int(RecordKind::Goods)] = GoodsNamings();
    g.namings[int(RecordKind::Vendor)] = VendorNamings();
    g.namings[int(RecordKind::Customer)] = PartnerNamings("Customer", CustomerBills());
    g.namings[int(RecordKind::Member)] = MemberNamings();
    // A service line names the technician who gives it.
    g.namings[int(RecordKind::Technician)] = {
        Books("Hotel_XFMX", "CodeEx", "服务明细", kEvery, "MtlType=1", nullptr, "MtlType")};
    g.namings[int(RecordKind::Staff)] = StaffNamings();
    g.namings[int(RecordKind::Warehouse)] = WarehouseNamings();
    g.namings[int(RecordKind::HandCard)] = TileNamings("YL_SP", TV_HAND_CARD_BILLS, TV_TILE_LINES(TV_HAND_CARD_BILLS),
                                                       TV_TILE_DEPOSITS(TV_HAND_CARD_BILLS), kHandCardBills);
    g.namings[int(RecordKind::GuestRoom)] = TileNamings("Hotel", TV_GUEST_ROOM_BILLS, TV_TILE_LINES(TV_GUEST_ROOM_BILLS),
                                                        TV_TILE_DEPOSITS(TV_GUEST_ROOM_BILLS), kOpenBills);
    // A leisure room is taken into a bill as a line of it.
    g.namings[int(RecordKind::LeisureRoom)] = {
        Books("Hotel_XFMX", "CLCode", "消费明细", "BillCode In (Select BillCode From Hotel_BKKD Where RZState='正在消费')",
              "MtlType=2", nullptr, "MtlType,BillCode"),
        Reference("YL_Hotel", "ParentCode", "联台", kEvery)};
    g.namings[int(RecordKind::RateList)] = RateListNamings();
    return g;
  }();
  return r;
}

#undef TV_TILE_LINES
#undef TV_TILE_DEPOSITS
#undef TV_HAND_CARD_BILLS
#undef TV_GUEST_ROOM_BILLS

bool Lacks(const QStringList& has, const char* column) {
  return column && !has.contains(Utf8(column), Qt::CaseInsensitive);
}

// The rows of a naming that keep a record (its keeping filter applied).
QString KeepingCondition(const Naming& n, const RecordKey& record, QVariantList& values) {
  QString c = NamingCondition(n, record, values);
  if (n.keepsWhile) c += QStringLiteral(" And (") + Utf8(n.keepsWhile) + QLatin1Char(')');
  return c;
}

// A naming by a column the registry matches on: one that can keep a record
// (a name alone is no code).
bool Keeps(const Naming& n) { return n.role != NamingRole::Part && (n.keyColumn || n.idColumn); }

}  // namespace

QString DeskGoodsLines() { return Utf8(kDeskGoodsLines); }

const QList<RecordKind>& AllKinds() {
  static const QList<RecordKind> all = [] {
    QList<RecordKind> l;
    for (const KindInfo& k : TheRegistry().kinds) l << k.kind;
    return l;
  }();
  return all;
}

const KindInfo& InfoOf(RecordKind kind) {
  for (const KindInfo& k : TheRegistry().kinds)
    if (k.kind == kind) return k;
  return TheRegistry().kinds.first();
}

QString KindTable(RecordKind kind) { return Utf8(InfoOf(kind).table); }
QString KindCaption(RecordKind kind) { return Utf8(InfoOf(kind).caption); }

std::optional<RecordKind> KindOfTable(const QString& table) {
  const QString t = table.trimmed();
  for (const KindInfo& k : TheRegistry().kinds)
    if (t.compare(Utf8(k.table), Qt::CaseInsensitive) == 0) return k.kind;
  return std::nullopt;
}

const QList<Naming>& NamingsOf(RecordKind kind) {
  static const QList<Naming> none;
  const auto it = TheRegistry().namings.constFind(int(kind));
  return it == TheRegistry().namings.cend() ? none : *it;
}

QList<Naming> NamingsIn(core::DbTool& db, RecordKind kind) {
  QList<Naming> out;
  QHash<QString, QStringList> columns;
  for (const Naming& n : NamingsOf(kind)) {
    const QString table = Utf8(n.table).toLower();
    if (!columns.contains(table)) columns.insert(table, db.TableColumns(Utf8(n.table)));
    const QStringList& has = columns[table];
    if (has.isEmpty() || Lacks(has, n.keyColumn) || Lacks(has, n.nameColumn) || Lacks(has, n.idColumn)) continue;
    bool reads = true;
    for (const QString& c : n.reads ? Utf8(n.reads).split(QLatin1Char(',')) : QStringList())
      reads = reads && has.contains(c, Qt::CaseInsensitive);
    if (!reads) continue;
    out << n;
  }
  return out;
}

NamedColumn NamedColumnOf(const QString& table, const QString& column) {
  const std::optional<RecordKind> kind = KindOfTable(table);
  if (!kind) return NamedColumn::None;
  const KindInfo& k = InfoOf(*kind);
  const QString c = column.trimmed();
  if (c.compare(QLatin1String("ID"), Qt::CaseInsensitive) == 0) return NamedColumn::Id;
  if (c.compare(Utf8(k.keyColumn), Qt::CaseInsensitive) == 0) return NamedColumn::Key;
  if (k.nameColumn && c.compare(Utf8(k.nameColumn), Qt::CaseInsensitive) == 0) return NamedColumn::Name;
  return NamedColumn::None;
}

bool IsNamedColumn(const QString& table, const QString& column) {
  return NamedColumnOf(table, column) != NamedColumn::None;
}

std::optional<RecordKey> StoredRecord(core::DbTool& db, RecordKind kind, qint64 id) {
  const KindInfo& k = InfoOf(kind);
  const QString name = k.nameColumn ? Utf8(k.nameColumn) : Utf8(k.keyColumn);
  const core::RecordsetPtr rs = db.OpenRecordset(
      QStringLiteral("Select %1 As K, %2 As N From %3 Where ID=?").arg(Utf8(k.keyColumn), name, Utf8(k.table)), {id});
  if (!rs || rs->Eof()) return std::nullopt;
  return RecordKey{id, rs->Text(QStringLiteral("K")), k.nameColumn ? rs->Text(QStringLiteral("N")) : QString()};
}

QString NamingCondition(const Naming& n, const RecordKey& record, QVariantList& values) {
  QStringList parts;
  if (n.keyColumn) {
    parts << Utf8(n.keyColumn) + QStringLiteral("=?");
    values << record.key;
  }
  if (n.nameColumn) {
    parts << Utf8(n.nameColumn) + QStringLiteral("=?");
    values << record.name;
  }
  if (n.idColumn) {
    parts << Utf8(n.idColumn) + QStringLiteral("=?");
    values << record.id;
  }
  if (n.where) parts << QLatin1Char('(') + Utf8(n.where) + QLatin1Char(')');
  return parts.join(QStringLiteral(" And "));
}

std::optional<QList<Keeper>> KeepersOf(core::DbTool& db, RecordKind kind, const RecordKey& record) {
  QList<Keeper> out;
  for (const Naming& n : NamingsIn(db, kind)) {
    if (!Keeps(n)) continue;
    QVariantList values;
    const QString sql = QStringLiteral("Select Count(*) From ") + Utf8(n.table) + QStringLiteral(" Where ") +
                        KeepingCondition(n, record, values);
    const core::RecordsetPtr rs = db.OpenRecordset(sql, values);
    if (!rs || rs->Eof()) return std::nullopt;
    const qint64 rows = rs->Field(0).toLongLong();
    if (rows > 0) out << Keeper{Utf8(n.what), Utf8(n.table), rows};
  }
  return out;
}

QString KeptRefusal(RecordKind kind, const RecordKey& record, const QList<Keeper>& keepers, bool renaming) {
  if (keepers.isEmpty()) return {};
  QStringList what;
  for (const Keeper& k : keepers) {
    const QString item = k.what + QLatin1Char('(') + k.table + QLatin1Char(')');
    if (!what.contains(item)) what << item;
  }
  QString who = record.key;
  if (!record.name.isEmpty() && record.name != record.key) who += QLatin1Char(' ') + record.name;
  return KindCaption(kind) + QStringLiteral("[") + who + QStringLiteral("]已被") + what.join(QStringLiteral("、")) +
         (renaming ? QStringLiteral("使用，不能改名！") : QStringLiteral("使用，不能删除！"));
}

std::optional<QString> InUseRefusal(core::DbTool& db, const QString& table, qint64 id, const QString& column) {
  const std::optional<RecordKind> kind = KindOfTable(table);
  if (!kind) return std::nullopt;
  const bool renaming = !column.isEmpty();
  const NamedColumn named = renaming ? NamedColumnOf(table, column) : NamedColumn::None;
  if (renaming && named != NamedColumn::Key && named != NamedColumn::Name) return std::nullopt;
  const std::optional<RecordKey> record = StoredRecord(db, *kind, id);
  if (!record || record->key.trimmed().isEmpty()) return std::nullopt;
  // The front desk sells from the warehouse the system options name.
  if (*kind == RecordKind::Warehouse &&
      core::mdlReg::ReadAppSetting(QStringLiteral("DftCK"), QString()).toString() == record->key)
    return QStringLiteral("仓库【") + record->key + QStringLiteral("】是系统选项中的默认仓库") +
           (renaming ? QStringLiteral("，不能改名！") : QStringLiteral("，不能删除！"));
  const std::optional<QList<Keeper>> keepers = KeepersOf(db, *kind, *record);
  if (!keepers) return KindCaption(*kind) + QStringLiteral("的使用情况无法读取：") + db.LastError();
  const QString why = KeptRefusal(*kind, *record, *keepers, renaming);
  if (why.isEmpty()) return std::nullopt;
  return why;
}

QString KeptCondition(core::DbTool& db, RecordKind kind, const QString& alias) {
  const KindInfo& k = InfoOf(kind);
  QStringList exists;
  for (const Naming& n : NamingsIn(db, kind)) {
    if (!Keeps(n)) continue;
    QStringList link;
    if (n.keyColumn) link << QStringLiteral("N.%1=%2.%3").arg(Utf8(n.keyColumn), alias, Utf8(k.keyColumn));
    if (n.nameColumn && k.nameColumn) link << QStringLiteral("N.%1=%2.%3").arg(Utf8(n.nameColumn), alias, Utf8(k.nameColumn));
    if (n.idColumn) link << QStringLiteral("N.%1=%2.ID").arg(Utf8(n.idColumn), alias);
    if (n.where) link << QLatin1Char('(') + Utf8(n.where) + QLatin1Char(')');
    if (n.keepsWhile) link << QLatin1Char('(') + Utf8(n.keepsWhile) + QLatin1Char(')');
    exists << QStringLiteral("Exists (Select 1 From %1 N Where %2)").arg(Utf8(n.table), link.join(QStringLiteral(" And ")));
  }
  if (exists.isEmpty()) return QStringLiteral("1=0");
  return QLatin1Char('(') + exists.join(QStringLiteral(" Or ")) + QLatin1Char(')');
}

bool DeleteParts(core::DbTool& db, RecordKind kind, const RecordKey& record) {
  for (const Naming& n : NamingsIn(db, kind)) {
    if (!n.keyColumn && !n.idColumn) continue;  // a name alone may be another's
    QString condition;
    QVariantList values;
    if (n.role == NamingRole::Part) {
      condition = NamingCondition(n, record, values);
    } else if (n.keepsWhile) {
      condition = NamingCondition(n, record, values) + QStringLiteral(" And Not (") + Utf8(n.keepsWhile) + QLatin1Char(')');
    } else {
      continue;
    }
    if (!db.Execute(QStringLiteral("Delete From ") + Utf8(n.table) + QStringLiteral(" Where ") + condition, values))
      return false;
  }
  return true;
}

qint64 RowsNamingKey(core::DbTool& db, RecordKind kind, const QString& key, const QString& name, bool withName) {
  qint64 total = 0;
  for (Naming n : NamingsIn(db, kind)) {
    if (!n.keyColumn) continue;  // a name alone is no code, an ID no key
    if (n.idColumn) continue;    // rows that name the record's ID as well belong to a record
    if (!withName) n.nameColumn = nullptr;
    QVariantList values;
    const core::RecordsetPtr rs = db.OpenRecordset(QStringLiteral("Select Count(*) From ") + Utf8(n.table) +
                                                       QStringLiteral(" Where ") +
                                                       NamingCondition(n, RecordKey{0, key, name}, values),
                                                   values);
    if (!rs || rs->Eof()) return -1;
    total += rs->Field(0).toLongLong();
  }
  return total;
}

bool NamesHeldRecord(const QString& table, const QString& column) {
  for (const RecordKind kind : AllKinds())
    for (const Naming& n : NamingsOf(kind)) {
      const char* named = n.keyColumn ? n.keyColumn : n.idColumn;
      if (n.held && named && table.compare(Utf8(n.table), Qt::CaseInsensitive) == 0 &&
          column.compare(Utf8(named), Qt::CaseInsensitive) == 0)
        return true;
    }
  return false;
}

QString MissingNamedRecord(core::DbTool& db, const QString& table, const QString& column, qint64 id) {
  if (!NamesHeldRecord(table, column)) return {};
  for (const RecordKind kind : AllKinds())
    for (const Naming& n : NamingsIn(db, kind)) {
      // A name alone is no key; rows outside the books name what they like.
      const char* named = n.keyColumn ? n.keyColumn : n.idColumn;
      if (!n.held || !named || table.compare(Utf8(n.table), Qt::CaseInsensitive) != 0 ||
          column.compare(Utf8(named), Qt::CaseInsensitive) != 0)
        continue;
      // Only a row this naming holds (a service line names a technician;
      // another line's column is free text), as it stands after the write.
      QString sql = QStringLiteral("Select %1 From %2 Where ID=? And (%3)").arg(Utf8(named), Utf8(n.table), Utf8(n.held));
      if (n.where) sql += QStringLiteral(" And (%1)").arg(Utf8(n.where));
      const core::RecordsetPtr row = db.OpenRecordset(sql, {id});
      if (!row || row->Eof()) continue;
      const KindInfo& k = InfoOf(kind);
      QString shown;
      QVariant value;
      QString byColumn;
      if (n.keyColumn) {
        shown = row->Text(Utf8(named)).trimmed();
        if (shown.isEmpty()) continue;
        value = shown;
        byColumn = Utf8(k.keyColumn);
      } else {
        const qint64 rid = row->Int(Utf8(n.idColumn));
        if (rid == 0) continue;
        shown = QString::number(rid);
        value = rid;
        byColumn = QStringLiteral("ID");
      }
      const QVariant held =
          db.Scalar(QStringLiteral("Select Count(*) From %1 Where %2=?").arg(Utf8(k.table), byColumn), {value});
      if (!held.isValid()) return KindCaption(kind) + QStringLiteral("无法读取：") + db.LastError();
      if (held.toLongLong() > 0) continue;
      return QStringLiteral("%1[%2]不存在，不能保存！").arg(KindCaption(kind), shown);
    }
  return {};
}

}  // namespace bills
