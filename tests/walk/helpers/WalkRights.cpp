#include "walk/helpers/WalkRights.h"

#include <map>

#include "admin/PermRights.h"
#include "bills/Namings.h"
#include "core/DbGlobals.h"
#include "core/Globals.h"
#include "core/db/DbTool.h"
#include "params/AccountSession.h"
#include "params/ParamGlobals.h"
#include "params/Permissions.h"
#include "walk/helpers/WalkDraw.h"

namespace walktest {

namespace {

QSet<QString> tables(std::initializer_list<QSet<QString>> parts) {
  QSet<QString> out;
  for (const QSet<QString>& p : parts) out.unite(p);
  return out;
}

// The tables of the desk, by what they hold.
const QSet<QString> kTiles{"yl_sp", "hotel", "yl_hotel"};
const QSet<QString> kBill{"hotel_bkkd", "hotel_xfmx"};
const QSet<QString> kStock{"jxc_ckcjb"};
const QSet<QString> kTechnicians{"yl_js"};
const QSet<QString> kDeposits{"hotel_yjgl"};
const QSet<QString> kMembers{"member"};
const QSet<QString> kSettlements{"hotel_sfb"};
const QSet<QString> kBookings{"hotel_order"};
const QSet<QString> kGoodsBills{"jxc_iock", "jxc_iockcjb", "jxc_sfb"};

const QSet<QString> kPartners{"pub_vender", "pub_customer"};
const QSet<QString> kGoods{"pub_cjb"};

// Rows that name a record by its key (a member's card, a partner's code and
// name, a goods' code), as the registry of naming columns has them: carried
// when its code changes.
QSet<QString> carriedBy(std::initializer_list<bills::RecordKind> kinds) {
  QSet<QString> out;
  for (const bills::RecordKind kind : kinds)
    for (const bills::Naming& n : bills::NamingsOf(kind))
      if (n.keyColumn || n.nameColumn) out.insert(QString::fromUtf8(n.table).toLower());
  return out;
}
const QSet<QString> kMemberNamings = carriedBy({bills::RecordKind::Member});
const QSet<QString> kPartnerNamings = carriedBy({bills::RecordKind::Vendor, bills::RecordKind::Customer});
const QSet<QString> kGoodsNamings = carriedBy({bills::RecordKind::Goods});

// A bill of the office: its header and lines, the stock it moves, the
// partner's totals, the goods' prices and costs it posts.
const QSet<QString> kOfficeBill = tables({kGoodsBills, kStock, kPartners, kGoods});

// A checkout settles the group: its bills and lines, the added lines and
// their stock, the technicians it frees, the deposits it hands back, the
// member's card, the tiles and what they were booked for.
const QSet<QString> kCheckout =
    tables({kSettlements, kBill, kStock, kTechnicians, kDeposits, kMembers, kTiles, kBookings});

// What each command's writes own (an operation of its own as command * 100
// + operation). A record's code changed carries into every row naming it,
// so a re-code owns those rows too.
const std::map<int, QSet<QString>>& owners() {
  static const std::map<int, QSet<QString>> m{
      {1162, tables({kTiles, kBill, kDeposits, kBookings})},                      // 宾客开单
      {1163, tables({kTiles, kBookings, kDeposits, kBill})},                      // 宾客预订
      {1164, tables({kBill, kStock, kTechnicians, kTiles})},                      // 增加消费 and its line commands
      {1165, tables({kDeposits, kBill, kMembers})},                               // 续退押金
      {1166, kCheckout},                                                          // 宾客结账
      {1167, tables({kBill, kTiles})},                                            // 合并账单
      {1168, tables({kBill, kTiles})},                                            // 拆分账单
      {1170, kTiles},                                                             // 房态更改
      {1171, tables({kBill, kTiles, kStock, kTechnicians})},                      // 更换房间
      {1173, tables({kBill, kTiles})},                                            // 修改登记
      {1180, kCheckout},                                                          // 快餐外卖
      {116204, tables({kBill, kStock, kTechnicians, kDeposits, kMembers, kTiles})},  // 删除当前开单
      {1172, QSet<QString>{"hotel_jbgl"}},                                        // 交班管理
      {1178, tables({kBookings, kTiles})},                                        // 预订管理
      {1179, kCheckout},                                                          // 挂帐管理
      {1195, kCheckout},                                                          // 历史明细
      {1249, QSet<QString>{"sys_permission"}},                                    // 操作员管理
      {1189, tables({kMembers, {"mem_pay", "mem_group"}, kMemberNamings})},       // 会员管理
      {1190, tables({kPartners, kPartnerNamings})},                               // 客户管理
      {1243, tables({kPartners, kPartnerNamings})},                               // 供应商管理
      {1245, tables({kGoods, kGoodsNamings})},                                    // 商品资料
      {1198, tables({kTechnicians, kBill})},                                      // 技师设置
      {1199, kTiles}, {1176, kTiles},                                             // 手牌设置, 客房设置
      // Payments and receipts made from the payables and receivables.
      {1082, tables({kGoodsBills, kPartners})}, {1085, tables({kGoodsBills, kPartners})},
      // The office's bills by their kinds' commands: purchase and its
      // return, sales and its return, price change, stock-take.
      {1381, kOfficeBill}, {1080, kOfficeBill}, {1084, kOfficeBill}, {1086, kOfficeBill}, {1049, kOfficeBill},
      {1382, kOfficeBill},
      {kUpkeepRoad, tables({kTiles, kBill, kTechnicians, kBookings})},
      {kTabBillRoad, tables({kOfficeBill, kMembers})},
      // An asset, its pieces, its approval steps.
      {kAssetRoad, QSet<QString>{"equipment", "equip_mx", "oa_authstep", "oa_flowauthlist"}},
  };
  return m;
}

}  // namespace

QString Need::text() const {
  QString t = QStringLiteral("%1/%2").arg(command).arg(oper);
  if (authorised) t += QStringLiteral(" (authorised)");
  else if (!held) t += QStringLiteral(" (denied)");
  return t;
}

const QSet<QString>& OwnedTables(int command, int oper) {
  static const QSet<QString> none;
  const auto& m = owners();
  if (command > 0)
    if (const auto own = m.find(command * 100 + oper); own != m.end()) return own->second;
  const auto found = m.find(command);
  return found == m.end() ? none : found->second;
}

QStringList UnownedWrites(const QStringList& changed, const Needs& needs) {
  bool manager = false;
  QSet<QString> owned;
  for (const Need& n : needs)
    if (n.held || n.authorised) {
      manager = manager || (n.owner ? n.owner : n.command) == kManagerRoad;
      owned.unite(OwnedTables(n.owner ? n.owner : n.command, n.oper));
    }
  QStringList out;
  if (manager) return out;
  for (const QString& line : changed)
    if (!owned.contains(line.section(QLatin1Char(' '), 0, 0).toLower())) out << line;
  return out;
}

bool DrawRights(core::DbTool& db, int holder, quint32 seed, QString* held) {
  QList<admin::PermRow> rows;
  if (!admin::LoadPermRows(db, params::gRoleStrIndex, core::gSoftID, holder, rows)) return false;
  Draw d(seed);
  // How open-handed the manager is this time.
  const int percent = d.between(35, 90);
  QStringList desk;
  for (admin::PermRow& r : rows) {
    const bool administrator = r.msgID == params::kUserSettingsCommand || r.msgID == params::kOperatorsRightCommand;
    for (int k : admin::PermColumns()) r.ticks[k] = !administrator && (k == 1 || d.chance(percent));
    if (r.msgID >= 1162 && r.msgID <= 1180) {
      QString ops;
      for (int k : {2, 3, 4}) ops += r.ticks[k] ? QString::number(k) : QStringLiteral("-");
      desk << QStringLiteral("%1:%2").arg(r.msgID).arg(ops);
    }
  }
  if (held) *held = QStringLiteral("%1% of rights; desk %2").arg(percent).arg(desk.join(QLatin1Char(' ')));
  return admin::SavePermissions(db, holder, core::gSoftID, rows, {});
}

struct UserLogin::Saved {
  params::SessionUser program, desk;
};

UserLogin::UserLogin(params::AccountSession& session, const QString& name, int id)
    : session_(session), saved_(new Saved{params::gUser, session.user()}) {
  params::SessionUser u = saved_->desk;
  u.name = name;
  u.loginID = id;
  session_.SetUser(u);
  params::gUserName = name;
  params::gLoginID = id;
  params::mdlSystem::InitUserPermAll();
}

UserLogin::~UserLogin() {
  params::gUser = saved_->program;
  session_.SetUser(saved_->desk);
  params::mdlSystem::ClearUserPermissions();
  delete saved_;
}

}  // namespace walktest
