/*
 * Turns the id of a module-page icon into one call on a window service. WinCmdMsg checks the
 * user's right, offers the id to handlers registered in the module space, and then looks it up in
 * one static table after another. A hit is converted into plain arguments or a ListSpec and passed
 * to the matching function in Services(), which has to be filled beforehand or the user is told
 * the window is not available. KindOf asks the same tables without running anything, and its None
 * answer decides whether an id is handed on to the main-window commands.
 */
#include "shell/mdlNav.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include "core/Decimal.h"
#include "core/Globals.h"
#include "core/mdlReg.h"
#include "grid/LikeMatch.h"
#include "params/ParamGlobals.h"
#include "params/Permissions.h"
#include "params/SysLock.h"
#include "params/ValueLists.h"
#include "params/mdlSoftParm.h"
#include "platform/Paths.h"
#include "platform/PromptService.h"
#include "platform/ShellService.h"
#include "shell/CommandId.h"
#include "shell/CommandRegistry.h"

namespace shell::mdlNav {

namespace {
using S = ListSetting;

// Command id to bill type, the orderType that ShowOrderDlg hands on: 1047 opens type 52. Ids may
// share a type, as 1056 and 1381 do with 31, so the map cannot be inverted.
const QHash<int, int>& billTable() {
  static const QHash<int, int> t{
      {1047, 52}, {1049, 54}, {1051, 55},   {1056, 31},   {1063, 61},   {1064, 62},   {1079, 35},
      {1080, 33}, {1081, 36}, {1082, 71},   {1083, 2},    {1084, 41},   {1085, 81},   {1086, 42},
      {1087, 43}, {1088, 45}, {1089, 44},   {1090, 51},   {1091, 53},   {1092, 58},   {1094, 57},
      {1095, 63}, {1221, 1},  {1268, 64},   {1381, 31},   {1382, 56},   {1400, 4881}, {1401, 4871},
      {1402, 4841}, {1403, 4831}, {1474, 7}, {1475, 8},   {1485, 6},    {1601, 2453}, {1602, 2451},
      {1603, 5},  {1604, 3},  {1605, 4},    {1611, 9},    {1612, 101},  {1613, 10}, {1614, 5101}};
  return t;
}

// The one list of the map shown with its property area.
constexpr int kCustomerListWithProperties = 1206;

// Command id to the row number ShowCustomerList passes to byRow with an empty table name; 1497,
// for instance, gives row 414.
const QHash<int, int>& customerMap() {
  static const QHash<int, int> t{{1206, 610}, {1497, 414}, {1503, 407}, {1504, 408}, {1506, 409},
                                 {1507, 410}, {1508, 404}, {1509, 411}, {1510, 412}, {1511, 413},
                                 {1513, 416}, {1514, 417}, {1610, 78},  {1806, 415}};
  return t;
}

ListSpec byNumber(int soft, QList<ListSetting> settings, bool fresh = false) {
  return ListSpec{false, soft, QString(), fresh, false, std::move(settings)};
}
ListSpec byRow(int row, const QString& table, QList<ListSetting> settings, bool fresh = false) {
  return ListSpec{true, row, table, fresh, false, std::move(settings)};
}
ListSetting msg(int id) { return {S::MsgID, id, {}}; }
ListSetting flag(S::Kind k, bool on) { return {k, on ? 1 : 0, {}}; }

// The shared list windows of the table: the initialisation and the settings
// after it (the message id is the command's own unless given); lParam as the
// command page passed it.
struct SharedList {
  bool byRow = false;
  int number = 0;
  const char* table = "";
  int msgID = 0;  // 0: the command id
  QList<ListSetting> before, after;  // settings before / after the message id
  bool sqlFromLParam = false;
};

// Members left out at the end of a row take the defaults of SharedList: {true, 71} means a row of
// the default table, the command's own id as message id and no further settings. Row 1470 names
// 1476 instead, so both commands open row 402 under message id 1476.
const QHash<int, SharedList>& sharedLists() {
  static const QHash<int, SharedList> t{
      {1220, {true, 4139, "DBTblList", 0, {}, {{S::ShowNav, 1, {}}}}},
      {1244, {false, 7, "", 0, {}, {{S::ShowProp, 0, {}}}}},
      {1310, {true, 7016, "DBTblList"}},
      {1311, {true, 7020, "DBTblList"}},
      {1312, {false, 7, "", 0, {}, {{S::ShowProp, 1, {}}}}},
      {1313, {true, 7019, "DBTblList"}},
      {1314, {true, 7021, "DBTblList"}},
      {1315, {true, 7018, "DBTblList"}},
      {1316, {true, 71}},
      {1470, {true, 402, "", 1476}},
      {1476, {true, 402}},
      {1477, {true, 401}},
      {1479, {true, 404}},
      {1491, {false, 82, "", 0, {{S::ShowProp, 1, {}}}, {}, true}},
      {1493, {true, 406}},
      {1495, {true, 403}},
      {1704, {false, 3}},
      {Code(ModuleCommandId::RemindProgram), {false, 34, "", 0, {{S::AuthState, 2, {}}}}},
      {1714, {false, 5}},
      {8111, {true, 8111}},
  };
  return t;
}

std::optional<ListSpec> sharedList(int id, const QString& lParam) {
  const auto it = sharedLists().constFind(id);
  if (it == sharedLists().constEnd()) return std::nullopt;
  // A copy, since the table is shared by all later calls. For 1491 the result is ShowProp 1, MsgID
  // 1491, then SqlCont with lParam.
  QList<ListSetting> settings = it->before;
  settings << msg(it->msgID ? it->msgID : id) << it->after;
  if (it->sqlFromLParam) settings << ListSetting{S::SqlCont, 0, lParam};
  return it->byRow ? byRow(it->number, QString::fromLatin1(it->table), settings)
                   : byNumber(it->number, settings);
}

// Whether a comma list of user names (approvers) holds `name` as a whole
// entry: the condition with its bound values. A name never matches another
// that merely contains it, and "%" or "_" in it match themselves.
ListSetting nameInList(const QString& column, const QString& name, const QString& rest) {
  const QString contains = grid::LikeContainsPattern(name);
  // Cuts the first and last character, the wildcards around the escaped name, so that the commas
  // can be placed between name and wildcard below.
  const QString escaped = contains.mid(1, contains.size() - 2);
  const QString like = QStringLiteral(" Or ") + column + QStringLiteral(" like ?") + grid::LikeEscapeClause();
  ListSetting s{S::SqlCont, 0, QStringLiteral("(") + column + QStringLiteral("=?") + like + like + like +
                                   QStringLiteral(")") + rest};
  // One value for each question mark, in this order: whole list, first entry, last entry, entry in
  // the middle. For Li the patterns are "Li,%", "%,Li" and "%,Li,%", so the list "Lin,Wu" matches
  // none of them.
  s.params = {name, escaped + QStringLiteral(",%"), QStringLiteral("%,") + escaped,
              QStringLiteral("%,") + escaped + QStringLiteral(",%")};
  return s;
}

// The three approval lists of the logged-in user.
ListSpec approvalList(ModuleCommandId which) {
  const QString& name = params::gUserName;
  const QString rest = QStringLiteral(" And ParentID=0");
  // Starts with navigation and properties off and the tree on; later settings of the same kind
  // appended below take over because the list is applied in sequence.
  QList<ListSetting> s{flag(S::ShowNav, false), flag(S::ShowProp, false), {S::ShowTree, 1, {}}};
  ListSetting cond{S::SqlCont, 0, {}};
  if (which == ModuleCommandId::MyApprovals) {
    cond = nameInList(QStringLiteral("nextauthman"), name, rest);
  } else if (which == ModuleCommandId::MyBills) {
    cond = ListSetting{S::SqlCont, 0, QStringLiteral("BillMan=?") + rest, {name}};
    s << flag(S::ShowNav, true);
  } else {
    cond = nameInList(QStringLiteral("AuthEdManList"), name, rest);
    s << ListSetting{S::BrowState, 1, {}} << flag(S::ShowNav, false);
  }
  // The condition goes in ahead of the approval settings, and the property area is switched on
  // last. AuthState is 1 for the bills waiting for this user and 0 for the other two lists.
  s << cond << ListSetting{S::AuthState, which == ModuleCommandId::MyApprovals ? 1 : 0, {}}
    << ListSetting{S::AuthAuthBatch, 1, {}} << flag(S::ShowProp, true);
  return byRow(4213, QStringLiteral("DBTblList"), s, true);
}

// The list windows opened as new instances.
std::optional<ListSpec> newList(int id, const QString& wParam, const QString& lParam) {
  if (id == 1242) {
    QList<ListSetting> s;
    if (wParam == QLatin1String("HideProp")) s << flag(S::ShowProp, false);
    s << msg(id) << ListSetting{S::PropID, 2, {}};
    return byNumber(2, s, true);
  }
  if (id == 1243) {
    // wParam is compared as a whole, so one call can hide the properties or the navigation but not
    // both. lParam goes through unchanged as the SQL condition.
    QList<ListSetting> s{{S::PropID, 1, {}}};
    if (wParam == QLatin1String("HideProp")) s << flag(S::ShowProp, false);
    if (wParam == QLatin1String("HideNav")) s << flag(S::ShowNav, false);
    s << msg(id) << ListSetting{S::SqlCont, 0, lParam};
    return byNumber(1, s, true);
  }
  // The message id is that of RemindProgram, not 1432.
  if (id == 1432)
    return byRow(8164, QStringLiteral("DBTblList"), {msg(Code(ModuleCommandId::RemindProgram)), flag(S::ShowProp, true),
                                                      flag(S::ShowNav, true)},
                 true);
  for (ModuleCommandId list : {ModuleCommandId::MyApprovals, ModuleCommandId::MyBills, ModuleCommandId::ApprovedByMe})
    if (id == Code(list)) return approvalList(list);
  return std::nullopt;
}

struct Dict {
  QString key;
  QString table;
  bool nav;
  bool modal;
  int check;  // a second right test of 1246 first
};

// Keys of the value lists: a fixed list id, or the list of a field code
// (Custom1 …) looked up when the command runs.
struct DictRow {
  const char* key;        // "82K", "Bank"; empty with a field code
  const char* fieldCode;  // the list of this field code
  const char* table;
  bool nav;
  bool modal;
  int check;
};

const QHash<int, DictRow>& dictionaries() {
  const char* detail = "Pub_TypeDetail";
  static const QHash<int, DictRow> t{
      {1067, {"82K", "", detail, false, false, 0}},    {1071, {"Bank", "", detail, true, false, 0}},
      {1295, {"71K", "", detail, true, false, 1246}},  {1296, {"72K", "", detail, true, false, 1246}},
      {1297, {"83K", "", detail, true, false, 0}},     {1298, {"81K", "", detail, true, false, 0}},
      {1317, {"131K", "", "GZ_GZSZ", false, false, 0}}, {1406, {"82K", "", detail, false, false, 0}},
      {1409, {"141K", "", detail, false, false, 0}},   {1410, {"142K", "", detail, false, false, 0}},
      {1416, {"123K", "", detail, false, false, 0}},   {1417, {"124K", "", detail, false, false, 0}},
      {1500, {"197K", "", detail, false, true, 0}},    {1516, {"", "Custom1", detail, false, false, 0}},
      {1517, {"", "Custom2", detail, false, false, 0}}, {1518, {"", "Custom3", detail, false, false, 0}},
  };
  return t;
}

// DictionaryByField has no row in the table because its key comes from wParam, hence the separate
// test. An id accepted here must get a value from dictionary(), which WinCmdMsg dereferences
// untested.
bool isDictionary(int id) { return dictionaries().contains(id) || id == Code(ModuleCommandId::DictionaryByField); }

QString fieldListKey(const QString& fieldCode) {
  // Builds the same form as the fixed keys: list id 82 becomes 82K.
  return QString::number(params::mdlSystem::GetTypeListID(fieldCode)) + 'K';
}

std::optional<Dict> dictionary(int id, const QString& wParam) {
  const QString detail = QStringLiteral("Pub_TypeDetail");
  if (id == Code(ModuleCommandId::DictionaryByField)) {
    // Without a field code the key stays empty and navigation is shown; with one, the key selects
    // that field's list and navigation is hidden.
    if (wParam.isEmpty()) return Dict{QString(), detail, true, false, 0};
    return Dict{fieldListKey(wParam), detail, false, false, 0};
  }
  const auto it = dictionaries().constFind(id);
  if (it == dictionaries().constEnd()) return std::nullopt;
  // Tests the first character, so an empty string means a fixed key. The lookup happens on each
  // call since the table is built once and would freeze the id found at that time.
  const QString key = *it->fieldCode ? fieldListKey(QString::fromLatin1(it->fieldCode)) : QString::fromLatin1(it->key);
  return Dict{key, QString::fromLatin1(it->table), it->nav, it->modal, it->check};
}

struct Report {
  int anly;
  QString table;
  bool productRoots;
  bool nav;
  bool debugParm;
};

std::optional<Report> report(int id) {
  const QString ex = QStringLiteral("AnlyListEx");
  const QString list = QStringLiteral("AnlyList");
  // Report numbers are relative to their table: 1238 and 1309 both ask for 2, one in AnlyListEx
  // and the other in AnlyList.
  static const QHash<int, Report> t{
      {1237, {1, ex, true, true, false}},    {1238, {2, ex, true, true, false}},  {1239, {3, ex, true, true, false}},
      {1240, {5, ex, true, true, false}},    {1309, {2, list, true, true, false}}, {1418, {74, list, true, false, false}},
      {1656, {315, list, false, false, true}},
  };
  const auto it = t.constFind(id);
  if (it == t.constEnd()) return std::nullopt;
  return *it;
}

struct Finder {
  FinderSpec spec;
  int check;         // a second right test, 0 none
  QString listIndex;  // the setting OrderListIndex, empty = not written
};

std::optional<Finder> finder(int id) {
  using F = FinderSpec;
  // Command 1607, for example, needs the right to 1474 as well, stores 7 as OrderListIndex and
  // opens the finder on order type 7 without a message id. The four commands with a list index
  // keep it equal to their order type.
  static const QHash<int, Finder> t{
      {1076, {{F::Keep, 0, 0}, 0, {}}},
      {1404, {{F::OrderType, 41, 1404}, 0, {}}},
      {1405, {{F::OrderType, 31, 1405}, 0, {}}},
      {1473, {{F::Auth, 0, 1473}, 0, {}}},
      {1606, {{F::OrderType, 9, 0}, 0, QStringLiteral("9")}},
      {1607, {{F::OrderType, 7, 0}, 1474, QStringLiteral("7")}},
      {1608, {{F::OrderType, 4, 0}, 1605, QStringLiteral("4")}},
      {1609, {{F::OrderType, 1, 0}, 1221, QStringLiteral("1")}},
  };
  const auto it = t.constFind(id);
  if (it == t.constEnd()) return std::nullopt;
  return *it;
}

struct AddRec {
  QString table;
  int gridType;
  QString group;
  int msgID;
  int parentID;
};

std::optional<AddRec> addRecord(int id) {
  const QString htb = QStringLiteral("HTB");
  // Rows may differ in a single value: 1499 and 1505 share table, grid type, group and message id
  // and are told apart by the parent id, 0 or -1.
  static const QHash<int, AddRec> t{
      {1478, {QStringLiteral("HT_SJSQD"), 4088, {}, 1507, 0}},
      {1486, {QStringLiteral("HT_FJ_ANLY"), 4072, htb, 1504, 0}},
      {1487, {QStringLiteral("HT_FJ_GQX"), 4074, htb, 1511, 0}},
      {1488, {QStringLiteral("HT_FJ_SGFA"), 4076, htb, 1509, 0}},
      {1492, {QStringLiteral("HT_FJ_GXB"), 4073, htb, 1510, 0}},
      {1494, {QStringLiteral("HT_FJ_DSQD"), 4078, htb, 0, 0}},
      {1498, {QStringLiteral("HT_FJ_GCZJ"), 4080, htb, 1513, 0}},
      {1499, {QStringLiteral("HT_FJ_GSHY"), 4081, htb, 1506, 0}},
      {1501, {htb, 4048, QStringLiteral("HT_Group"), 1491, 0}},
      {1502, {QStringLiteral("HT_FBJH"), 4087, htb, 1503, 0}},
      {1505, {QStringLiteral("HT_FJ_GSHY"), 4081, htb, 1506, -1}},
      {1512, {htb, 4104, htb, 1491, -3}},
      {1804, {QStringLiteral("Equip_IOM"), 6027, {}, 0, 0}},
      {1805, {QStringLiteral("Equip_IOM"), 6073, {}, 0, 0}},
  };
  const auto it = t.constFind(id);
  if (it == t.constEnd()) return std::nullopt;
  return *it;
}

// Ids known to do nothing. WinCmdMsg reaches this test through KindOf, where the NoAction answer
// keeps them from being offered to the main-window commands. The ranges have gaps: 1826 and 1829
// are not among them.
bool isNoAction(int id) {
  return id == 1219 || id == 1433 || (id >= 1540 && id <= 1550) || id == 1619 || id == 1623 || id == 1625 ||
         (id >= 1811 && id <= 1825) || id == 1827 || id == 1828 || (id >= 1830 && id <= 1833) || id == 1841 ||
         id == 1842 || (id >= 1851 && id <= 1855);
}

using M = ModuleCommandId;

// Membership leads to runService; an id added here also needs a handler there or in the registry,
// otherwise the user gets the not-available message.
bool isService(int id) {
  static const QSet<int> ids{Code(M::SystemLog),     Code(M::SystemLogEx),      Code(M::UserRights),
                             Code(M::AdministratorRight), Code(M::SystemOptions), Code(M::ChangePassword),
                             Code(M::CompanyInfo),   Code(M::PayrollPeriod),    Code(M::Backup),
                             Code(M::BackupEx),      Code(M::Restore),          Code(M::RestoreEx),
                             Code(M::LockAccountSet), Code(M::GoodsWindow),     Code(M::SharedFolder)};
  return ids.contains(id);
}

// The type editors: TypeList row, on the system database, display mode.
struct TypeEditor {
  int typeID;
  bool systemDb;
  int displayMode;
};

std::optional<TypeEditor> typeEditor(int id) {
  static const QHash<int, TypeEditor> t{
      {1218, {79, false, 0}}, {1303, {21, false, 0}}, {1355, {27, false, 0}}, {1357, {30, true, 1}}};
  const auto it = t.constFind(id);
  if (it == t.constEnd()) return std::nullopt;
  return *it;
}

// The command pages: page number and caption.
std::optional<std::pair<int, QString>> commandPage(int id) {
  if (id == Code(M::GoodsPage)) return std::make_pair(16, QStringLiteral("物资管理"));
  if (id == Code(M::MaterialsPage)) return std::make_pair(18, QStringLiteral("物资管理"));
  return std::nullopt;
}

// The same five ids are the keys in CompanionProgram; one added here alone would get an empty
// path.
bool isCompanion(int id) {
  return id == Code(M::SmsProgram) || id == Code(M::UpdateProgram) || id == Code(M::RemindProgram) ||
         id == Code(M::CardToolProgram) || id == Code(M::DataToolProgram);
}

// Runs a window of a later subsystem, or says it is not there yet.
template <class F, class... A>
void call(const F& service, int id, A&&... args) {
  // An empty std::function would throw when called, so it is tested first. The id serves the
  // message and is not passed to the service.
  if (service) service(std::forward<A>(args)...);
  else CommandRegistry::ShowNotAvailable(id, QString());
}

void openSharedFolder() {
  const QString folder = params::gServerSharePath;
  if (!folder.isEmpty() && QFileInfo(folder).isDir()) {
    platform::ShellService::instance().openPath(folder);
    return;
  }
  platform::MsgBox(QStringLiteral("无法打开") + folder + QStringLiteral("请确保能够正确访问该共享资源\n") +
                       QStringLiteral("可在【工具】-【系统选项】-【文件设置】设置共享资源"),
                   platform::Buttons::Ok, platform::Icon::Warning);
}

// Takes the services in order of precedence: the two done here, the extra rights tests, a handler
// in the module space, the matching main-window command and last the not-available message.
// WinCmdMsg has tested the right to id before calling.
void runService(int id, const QString& wParam, const QString& lParam) {
  const auto which = static_cast<M>(id);
  if (which == M::LockAccountSet) {
    params::mdlSystem::ProcSysLock();
    return;
  }
  if (which == M::SharedFolder) {
    openSharedFolder();
    return;
  }
  // Both rights are needed: lacking either one leads to the same single ShowDenied.
  if (which == M::UserRights &&
      (params::mdlSystem::IsOperDenied(Code(M::UserRights), 1) || params::mdlSystem::IsOperDenied(Code(M::AdministratorRight), 1))) {
    CommandRegistry::ShowDenied();
    return;
  }
  if (which == M::AdministratorRight && params::mdlSystem::IsOperDeniedMsg(Code(M::AdministratorRight), 1)) return;
  // The dialogs of administration and the core services register their
  // openers; a page command that does what a main-window command does runs
  // that command's handler (one registry for both).
  if (CommandRegistry::Run(CommandContext{id, QString(), wParam, lParam}, CommandRegistry::Space::Module)) return;
  // The main window numbers its commands separately, so the context carries the translated id:
  // both Backup and BackupEx run as CommandId::Backup.
  if (const std::optional<CommandId> main = SameAsMainCommand(which)) {
    const CommandContext context{Code(*main), QString(), wParam, lParam};
    if (CommandRegistry::Run(context, CommandRegistry::Space::Main)) return;
  }
  CommandRegistry::ShowNotAvailable(id, QString());
}

void runCompanion(int id, const QString& lParam) {
  const QString path = CompanionProgram(id);
  if (id == Code(M::SmsProgram) || id == Code(M::UpdateProgram)) {
    // Started without looking first; a failure is not reported.
    platform::ShellService::instance().startProgram(path, {}, platform::ProgramFolder());
    return;
  }
  if (QFileInfo(path).isFile()) {
    platform::ShellService::instance().startProgram(path, {}, platform::ProgramFolder());
    return;
  }
  // Reached when the program file is missing. The reminder falls back to its list window; the card
  // and data tools do nothing. The dereference relies on the RemindProgram row in sharedLists.
  if (id == Code(M::RemindProgram)) call(Services().showList, id, *sharedList(id, lParam));
}
}  // namespace

// One instance for the whole program, created at the first call, so start-up code can fill it
// regardless of the order in which static objects are built.
NavServices& Services() {
  static NavServices services;
  return services;
}

QString CompanionProgram(int id) {
  static const QHash<int, QString> files{{Code(M::SmsProgram), QStringLiteral("TvSms")},
                                         {Code(M::UpdateProgram), QStringLiteral("TvUpdate")},
                                         {Code(M::RemindProgram), QStringLiteral("TvRemind")},
                                         {Code(M::CardToolProgram), QStringLiteral("TvCardTool")},
                                         {Code(M::DataToolProgram), QStringLiteral("TvDataTool")}};
  const auto it = files.constFind(id);
  return it == files.constEnd() ? QString() : platform::ProgramFolder() + QLatin1Char('/') + *it;
}

// The id alone decides membership, so the lookups get empty parameters. The companion test stands
// before the lists because RemindProgram is in both and must count as a companion, as in
// WinCmdMsg. Handlers in CommandRegistry are not consulted: an id known there alone yields None.
Kind KindOf(int id) {
  if (billTable().contains(id)) return Kind::Bill;
  if (customerMap().contains(id)) return Kind::MapList;
  if (isCompanion(id)) return Kind::Companion;
  if (sharedList(id, {}) || newList(id, {}, {})) return Kind::List;
  if (isDictionary(id)) return Kind::Dictionary;
  if (typeEditor(id)) return Kind::TypeEditor;
  if (report(id) || id == Code(M::ReportBrowser)) return Kind::Report;
  if (finder(id)) return Kind::Finder;
  if (addRecord(id)) return Kind::AddRecord;
  if (commandPage(id)) return Kind::Page;
  if (isService(id)) return Kind::Service;
  if (isNoAction(id)) return Kind::NoAction;
  return Kind::None;
}

void WinCmdMsg(int msgID, const QString& wParam, const QString& lParam) {
  // Operation 1 of the command's own right guards every route below; some targets test further
  // rights on top.
  if (params::mdlSystem::IsOperDeniedMsg(msgID, 1)) return;
  const int id = msgID;
  if (CommandRegistry::Run(CommandContext{id, QString(), wParam, lParam}, CommandRegistry::Space::Module)) return;

  if (const auto it = billTable().constFind(id); it != billTable().constEnd()) {
    ShowOrderDlg(*it, id);
    return;
  }
  if (customerMap().contains(id)) {
    ShowCustomerList(id);
    return;
  }
  // Has to precede sharedList, which also holds RemindProgram and would open the list even with
  // the program installed.
  if (isCompanion(id)) {
    runCompanion(id, lParam);
    return;
  }
  if (auto spec = sharedList(id, lParam)) {
    call(Services().showList, id, *spec);
    return;
  }
  if (auto spec = newList(id, wParam, lParam)) {
    call(Services().showList, id, *spec);
    return;
  }
  if (isDictionary(id)) {
    // Tested by hand instead of through call(), so that a missing editor is reported before the
    // second right is examined.
    if (!Services().showDictionary) {
      CommandRegistry::ShowNotAvailable(id, QString());
      return;
    }
    const std::optional<Dict> d = dictionary(id, wParam);
    // For 1295 and 1296 the right to 1246 is required too; 0 skips the test.
    if (d->check && params::mdlSystem::IsOperDeniedMsg(d->check, 1)) return;
    Services().showDictionary(d->key, d->table, d->nav, d->modal);
    return;
  }
  if (const auto t = typeEditor(id)) {
    call(Services().showTypeEditor, id, t->typeID, t->systemDb, t->displayMode);
    return;
  }
  if (id == Code(M::ReportBrowser)) {
    // A positive number in wParam names the report, opened without navigation; anything else opens
    // the browser with -1 and navigation. Halves round to the even neighbour, so 2.5 asks for
    // report 2 and 3.5 for report 4.
    const core::Decimal n = core::Decimal::LeadingNumber(wParam);
    if (n > core::Decimal(0)) {
      const int anly = int(n.round(0, core::Decimal::Rounding::HalfEven).toInt64());
      call(Services().showReport, id, anly, false);
    } else {
      call(Services().showReport, id, -1, true);
    }
    return;
  }
  if (const auto page = commandPage(id)) {
    ShowCommandPage(page->first, page->second);
    return;
  }
  if (auto r = report(id)) {
    call(Services().showReportWindow, id, r->anly, r->table, r->productRoots ? params::gRptStrIndex : QString(), r->nav,
         r->debugParm ? core::gShowDebug : -1);
    return;
  }
  if (auto f = finder(id)) {
    if (!Services().showFinder) {
      CommandRegistry::ShowNotAvailable(id, QString());
      return;
    }
    if (f->check && params::mdlSystem::IsOperDeniedMsg(f->check, 1)) return;
    // Written after both tests and before the finder opens: a refused command leaves the setting
    // untouched, and an accepted one has it in place when the finder starts.
    if (!f->listIndex.isEmpty()) core::mdlReg::WriteAppSetting(QStringLiteral("OrderListIndex"), f->listIndex);
    Services().showFinder(f->spec);
    return;
  }
  if (auto a = addRecord(id)) {
    // The arguments are not in the order of AddRec: the grid type goes before the table.
    call(Services().addRecord, id, a->gridType, a->table, a->group, a->msgID, a->parentID);
    return;
  }
  if (isService(id)) {
    runService(id, wParam, lParam);
    return;
  }
  // A page icon of a main-window command (page 18's plan commands, the staff
  // lists) runs that command's opener; an id with a page action of its own
  // never reaches here.
  if (KindOf(id) == Kind::None) CommandRegistry::Run(CommandContext{id, QString(), wParam, lParam}, CommandRegistry::Space::Main);
  // The ids without an action, and every id nobody serves, do nothing more.
}

// Tests the right itself because it can be called without WinCmdMsg; coming from there, the same
// right is tested twice.
void ShowOrderDlg(int orderType, int roleID) {
  if (params::mdlSystem::IsOperDeniedMsg(roleID, 1)) return;
  call(Services().newOrderDlg, roleID, orderType, roleID);
}

void ShowCustomerList(int msgID) {
  // msgID has to be a key of customerMap: value() answers 0 for another id, and row 0 would be
  // requested. No right is tested here; WinCmdMsg does that before calling.
  const int row = customerMap().value(msgID);
  QList<ListSetting> s;
  if (msgID == kCustomerListWithProperties) s << flag(S::ShowProp, true);
  s << msg(msgID);
  call(Services().showList, msgID, byRow(row, QString(), s));
}

// The page number appears twice: first as the id for a not-available message, then as the
// service's argument.
void ShowCommandPage(int page, const QString& caption) { call(Services().showCommandPage, page, page, caption); }

}  // namespace shell::mdlNav

namespace shell {

// An empty answer means the module command has no counterpart, and runService then reports it as
// not available.
std::optional<CommandId> SameAsMainCommand(ModuleCommandId id) {
  switch (id) {
    case ModuleCommandId::Backup:
    case ModuleCommandId::BackupEx: return CommandId::Backup;
    case ModuleCommandId::Restore:
    case ModuleCommandId::RestoreEx: return CommandId::Restore;
    case ModuleCommandId::SystemLog:
    case ModuleCommandId::SystemLogEx: return CommandId::SystemLog;
    default: return std::nullopt;
  }
}

}  // namespace shell
