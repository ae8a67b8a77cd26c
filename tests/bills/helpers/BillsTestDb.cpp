/*
 * Sets up the books a bill test works in and builds the bills, lines and grids it saves. open()
 * comes first: it opens both databases, publishes them with the user and settings as program
 * globals, and builds the session from the same values; the row writers and tune() rely on it. A
 * test then typically makes a Header, gives it a partner, puts Lines into a GoodsGrid and saves
 * through the session. The destructor checks the books and withdraws the globals.
 */
#include "bills/helpers/BillsTestDb.h"

#include <QDir>
#include <QStringList>

#include "bills/mdlJxcBillSave.h"
#include "core/DbGlobals.h"
#include "core/Globals.h"
#include "core/db/Recordset.h"
#include "goods/GoodsContext.h"
#include "goods/mdlMtlGrid.h"
#include "goods/mdlMtlStock.h"
#include "params/ParamGlobals.h"
#include "params/ValueDicts.h"
#include "params/mdlSysSetting.h"
#include "support/ShippedDb.h"
#include "support/BooksCheck.h"

namespace billstest {

Books::Books() : db_(std::make_shared<core::DbTool>()), sys_(std::make_shared<core::DbTool>()) {}

// The check needs the connection, so it runs before anything is released. A global is cleared only
// while it still points to this object's database, which leaves one installed by someone else
// alone.
Books::~Books() {
  if (db_) testsupport::CheckBooksAtEnd(*db_);
  if (core::gDbAdo == db_) core::gDbAdo.reset();
  if (core::gDbSys == sys_) core::gDbSys.reset();
}

bool Books::open(int engine) {
  // Counts across all Books of the process, so each call gets its own folder (b1, b2, ...) and a
  // second open() never meets the files of the first.
  static int n = 0;
  const QString folder = dir_.path() + QStringLiteral("/b%1").arg(++n);
  QDir().mkpath(folder);
  if (!testsupport::OpenShippedDb(*db_, engine, folder, QStringLiteral("tmptv"), &error_)) return false;
  if (!testsupport::OpenShippedDb(*sys_, 0, folder, QStringLiteral("sys"), &error_)) return false;
  // The globals change only after both databases have opened; a failed open() leaves them as they
  // were.
  core::gDbAdo = db_;
  core::gDbSys = sys_;
  core::gDBVer = 18;
  core::gUseYLStockView = 1;
  core::gComputerName = QStringLiteral("QIANTAI-1");
  core::gLocalIP = QStringLiteral("192.168.1.20");
  core::gWinUser = QStringLiteral("cashier");
  params::gUserName = QStringLiteral("张三");
  params::gLoginID = 1;
  params::gAutoLog = 1;
  params::gGoodsPriceCalcType = 0;
  params::gTHAutoCalcDD = 1;
  params::gAutoBuildLLD = 0;
  params::gAutoCalcCMtlAmount = 0;
  params::mdlSystem::gMemGradeDict.Clear();
  goods::mdlMtl::ResetCKInfo();
  // The session holds its own copy of user and parameters. A test that changes a global afterwards
  // does not change the session, which is how saveFollowsItsSession tells the two apart; use
  // tune() to change the session.
  params::AccountSession::Parts parts;
  parts.user.name = params::gUserName;
  parts.user.loginID = params::gLoginID;
  parts.params.GoodsPriceCalcType = 0;
  parts.params.THAutoCalcDD = 1;
  parts.params.AutoBuildLLD = 0;
  parts.params.AllowZeroKC = 1;
  parts.params.MoneyLen = 2;
  parts.softID = 27;
  session_ = std::make_unique<params::AccountSession>(db_, parts);
  // The warehouse the bills of these books move stock in is on file beside
  // the shipped ones: the rows name warehouses that exist.
  return fileWarehouse(QStringLiteral("主仓库"));
}

// Changes a copy and hands it back whole, so parameters the callback leaves alone keep their
// values. Needs the session open() makes.
void Books::tune(const std::function<void(params::SystemParams&)>& change) {
  params::SystemParams p = session_->params();
  change(p);
  session_->SetParams(p);
}

bool Books::addGoods(const QString& code, const QString& name, const QVariantMap& more) {
  static int id = 500;
  QVariantMap row = more;
  // These keys go in after the copy of `more`, so an ID, Code or Name given there is overwritten.
  // The first goods gets 501, and numbering runs on across the Books of one process.
  row.insert(QStringLiteral("ID"), ++id);
  row.insert(QStringLiteral("Code"), code);
  row.insert(QStringLiteral("Name"), name);
  return insert(QStringLiteral("Pub_CJB"), row);
}

bool Books::addVender(const QString& code, const QString& name) {
  static int id = 0;
  return insert(QStringLiteral("Pub_Vender"), {{"ID", ++id}, {"Code", code}, {"Name", name}});
}

bool Books::addCustomer(const QString& code, const QString& name) {
  static int id = 0;
  return insert(QStringLiteral("Pub_Customer"), {{"ID", ++id}, {"Code", code}, {"Name", name}});
}

bool Books::catalogueGoods(const QString& code, const QString& name) {
  return count(QStringLiteral("Select Count(*) From Pub_CJB Where Code=?"), {code}) > 0 || addGoods(code, name);
}

// An empty name counts as done and writes nothing, as does a name already on file. The ID is read
// from the table because shipped rows already hold some: a highest ID of 3 gives 4, an empty table
// gives 1.
bool Books::fileWarehouse(const QString& name) {
  if (name.isEmpty() || count(QStringLiteral("Select Count(*) From JXC_CK Where Name=?"), {name}) > 0) return true;
  const qint64 id = scalar(QStringLiteral("Select Coalesce(Max(ID), 0) + 1 From JXC_CK")).toLongLong();
  return insert(QStringLiteral("JXC_CK"), {{"ID", id}, {"Code", QString::number(id)}, {"Name", name}, {"OrderNo", id}});
}

bool Books::addMember(int id, const QString& code, const QString& name) {
  return insert(QStringLiteral("Member"), {{"ID", id}, {"Code", code}, {"Name", name}});
}

bills::clsOrder Header(int orderType, const QString& code, const char* total) {
  bills::clsOrder o;
  o.SetOrderType(orderType);
  o.Code = code;
  o.BillDate = QDateTime(QDate(2026, 1, 15), QTime(9, 30));
  o.BillMan = QStringLiteral("张三");
  o.TotalPrice = D(total);
  o.Agio = core::Decimal(1);
  // Receipts (1, 31, 35 ...) move stock into 主仓库 and issues (2, 33, 41 ...) out of it. Other
  // kinds, such as the money bills 71 and 81, keep the default direction and name no warehouse.
  switch (orderType) {
    case 1:
    case 31:
    case 35:
    case 42:
    case 47:
    case 52:
    case 56: o.InOutType = 1; o.InCK = QStringLiteral("主仓库"); break;
    case 2:
    case 33:
    case 41:
    case 43:
    case 46:
    case 51: o.InOutType = -1; o.OutCK = QStringLiteral("主仓库"); break;
    default: break;
  }
  o.OrderCaption = QStringLiteral("单据%1").arg(orderType);
  return o;
}

// The code goes into CustomerCode for both sorts of partner; only the name's field depends on the
// type, so that must be set before: 31 fills Vender, 41 fills Customer.
void SetPartner(bills::clsOrder& o, const QString& code, const QString& name) {
  const int t = o.OrderType();
  o.CustomerCode = code;
  if (t == 1 || t == 31 || t == 33 || t == 36 || t == 71) o.Vender = name;
  else o.Customer = name;
}

goods::MtlPtr Line(const QString& code, const char* amount, const char* price) {
  auto m = std::make_shared<goods::clsMtl>();
  m->ID = -1;
  m->Code = code;
  m->name = QStringLiteral("商品") + code;
  m->Unit = QStringLiteral("瓶");
  m->SetAmount(D(amount));
  m->SetOriginPrice(D(price));
  return m;
}

}  // namespace billstest

namespace billstest {

std::unique_ptr<goods::LineTable> GoodsGrid(const std::vector<goods::MtlPtr>& lines) {
  auto g = std::make_unique<goods::LineTable>(
      QStringList{"CLCode", "CLName", "Unit", "Amount", "OriginPrice", "CJPrice", "RelBillCode", "ID"});
  for (const goods::MtlPtr& m : lines) {
    // The old row count is the index of the row about to be added, so the grid must grow before
    // the line is written.
    const int r = g->Rows();
    g->setRows(r + 1);
    goods::mdlMtl::UpdateMtlToGrid(*g, m, r, false);
  }
  return g;
}

// A refused save leaves `loaded` at the last stored state, so the next step still starts from what
// the database holds. `s` keeps a pointer to `loaded`, which must outlive it.
bool SaveStep(Books& b, bills::BillSave& s, bills::clsOrder& loaded, bool fails) {
  if (fails) s.extraWrites = [](core::DbTool&) { return false; };
  const bool saved = bills::mdlJxc::SaveOrderPosted(b.session(), s);
  // Cleared at once, or the refusal would also hit the next step.
  s.extraWrites = nullptr;
  if (saved) {
    loaded = *s.order;
    s.isNew = false;
    s.loaded = &loaded;
  }
  return saved != fails;
}

}  // namespace billstest
