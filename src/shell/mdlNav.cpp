#include "shell/mdlNav.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QMdiArea>
#include <QMdiSubWindow>

#include "core/Decimal.h"
#include "core/Globals.h"
#include "core/mdlReg.h"
#include "params/ParamGlobals.h"
#include "params/Permissions.h"
#include "params/SysLock.h"
#include "params/ValueLists.h"
#include "params/mdlSoftParm.h"
#include "platform/Paths.h"
#include "platform/PromptService.h"
#include "platform/ShellService.h"
#include "shell/CommandRegistry.h"
#include "shell/dlgCommand.h"
#include "shell/frmMain.h"

namespace shell::mdlNav {

namespace {
using S = ListSetting;

const QHash<int, int>& billTable() {
  static const QHash<int, int> t{
      {1047, 52}, {1049, 54}, {1051, 55},   {1056, 31},   {1063, 61},   {1064, 62},   {1079, 35},
      {1080, 33}, {1081, 36}, {1082, 71},   {1083, 2},    {1084, 41},   {1085, 81},   {1086, 42},
      {1087, 43}, {1088, 45}, {1089, 44},   {1090, 51},   {1091, 53},   {1092, 58},   {1094, 57},
      {1095, 63}, {1221, 1},  {1268, 64},   {1381, 31},   {1382, 56},   {1400, 4881}, {1401, 4871},
      {1402, 4841}, {1403, 4831}, {1474, 7}, {1475, 8},   {1485, 6},    {1601, 2453}, {1602, 2451},
      {1603, 5},  {1604, 3},  {1605, 4},    {1611, 9},    {1612, 101},  {1613, 10}};
  return t;
}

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

// The shared list windows of the table; lParam and wParam as the command page passed them.
std::optional<ListSpec> sharedList(int id, const QString& lParam) {
  const QString dbt = QStringLiteral("DBTblList");
  switch (id) {
    case 1220: return byRow(4139, dbt, {msg(id), flag(S::ShowNav, true)});
    case 1244: return byNumber(7, {msg(id), flag(S::ShowProp, false)});
    case 1310: return byRow(7016, dbt, {msg(id)});
    case 1311: return byRow(7020, dbt, {msg(id)});
    case 1312: return byNumber(7, {msg(id), flag(S::ShowProp, true)});
    case 1313: return byRow(7019, dbt, {msg(id)});
    case 1314: return byRow(7021, dbt, {msg(id)});
    case 1315: return byRow(7018, dbt, {msg(id)});
    case 1316: return byRow(71, {}, {msg(id)});
    case 1470: return byRow(402, {}, {msg(1476)});
    case 1476: return byRow(402, {}, {msg(id)});
    case 1477: return byRow(401, {}, {msg(id)});
    case 1479: return byRow(404, {}, {msg(id)});
    case 1491: return byNumber(82, {flag(S::ShowProp, true), msg(id), {S::SqlCont, 0, lParam}});
    case 1493: return byRow(406, {}, {msg(id)});
    case 1495: return byRow(403, {}, {msg(id)});
    case 1704: return byNumber(3, {msg(id)});
    case 1711: return byNumber(34, {{S::AuthState, 2, {}}, msg(id)});
    case 1714: return byNumber(5, {msg(id)});
    case 8111: return byRow(8111, {}, {msg(id)});
    default: return std::nullopt;
  }
}

// A user name inside a condition text: quotes doubled, so a name never ends the literal.
QString literal(const QString& text) { return QString(text).replace(QLatin1Char('\''), QStringLiteral("''")); }

std::optional<ListSpec> newList(int id, const QString& wParam, const QString& lParam) {
  switch (id) {
    case 1242: {
      QList<ListSetting> s;
      if (wParam == QLatin1String("HideProp")) s << flag(S::ShowProp, false);
      s << msg(id) << ListSetting{S::PropID, 2, {}};
      return byNumber(2, s, true);
    }
    case 1243: {
      QList<ListSetting> s{{S::PropID, 1, {}}};
      if (wParam == QLatin1String("HideProp")) s << flag(S::ShowProp, false);
      if (wParam == QLatin1String("HideNav")) s << flag(S::ShowNav, false);
      s << msg(id) << ListSetting{S::SqlCont, 0, lParam};
      return byNumber(1, s, true);
    }
    case 1432:
      return byRow(8164, QStringLiteral("DBTblList"), {msg(1711), flag(S::ShowProp, true), flag(S::ShowNav, true)},
                   true);
    case 1431:
    case 1434:
    case 1435: {
      const QString name = literal(params::gUserName);
      QList<ListSetting> s{flag(S::ShowNav, false), flag(S::ShowProp, false), {S::ShowTree, 1, {}}};
      QString cond;
      if (id == 1431) {
        cond = QStringLiteral("nextauthman like '%") + name + QStringLiteral("%'");
      } else if (id == 1434) {
        cond = QStringLiteral("BillMan='") + name + QStringLiteral("'");
        s << flag(S::ShowNav, true);
      } else {
        cond = QStringLiteral(" AuthEdManList like '%") + name + QStringLiteral("%'");
        s << ListSetting{S::BrowState, 1, {}} << flag(S::ShowNav, false);
      }
      s << ListSetting{S::SqlCont, 0, cond + QStringLiteral(" And ParentID=0")}
        << ListSetting{S::AuthState, id == 1431 ? 1 : 0, {}} << ListSetting{S::AuthAuthBatch, 1, {}}
        << flag(S::ShowProp, true);
      return byRow(4213, QStringLiteral("DBTblList"), s, true);
    }
    default: return std::nullopt;
  }
}

bool isDictionary(int id) {
  static const QSet<int> ids{1067, 1071, 1246, 1295, 1296, 1297, 1298, 1317, 1406,
                             1409, 1410, 1416, 1417, 1500, 1516, 1517, 1518};
  return ids.contains(id);
}

struct Dict {
  QString key;
  QString table;
  bool nav;
  bool modal;
  int check;  // a second right test of 1246 first
};

std::optional<Dict> dictionary(int id, const QString& wParam) {
  const QString detail = QStringLiteral("Pub_TypeDetail");
  auto custom = [&](const char* code) {
    return Dict{QString::number(params::mdlSystem::GetTypeListID(QLatin1String(code))) + 'K', detail, false, false, 0};
  };
  switch (id) {
    case 1067: return Dict{QStringLiteral("82K"), detail, false, false, 0};
    case 1071: return Dict{QStringLiteral("Bank"), detail, true, false, 0};
    case 1246:
      if (wParam.isEmpty()) return Dict{QString(), detail, true, false, 0};
      return Dict{QString::number(params::mdlSystem::GetTypeListID(wParam)) + 'K', detail, false, false, 0};
    case 1295: return Dict{QStringLiteral("71K"), detail, true, false, 1246};
    case 1296: return Dict{QStringLiteral("72K"), detail, true, false, 1246};
    case 1297: return Dict{QStringLiteral("83K"), detail, true, false, 0};
    case 1298: return Dict{QStringLiteral("81K"), detail, true, false, 0};
    case 1317: return Dict{QStringLiteral("131K"), QStringLiteral("GZ_GZSZ"), false, false, 0};
    case 1406: return Dict{QStringLiteral("82K"), detail, false, false, 0};
    case 1409: return Dict{QStringLiteral("141K"), detail, false, false, 0};
    case 1410: return Dict{QStringLiteral("142K"), detail, false, false, 0};
    case 1416: return Dict{QStringLiteral("123K"), detail, false, false, 0};
    case 1417: return Dict{QStringLiteral("124K"), detail, false, false, 0};
    case 1500: return Dict{QStringLiteral("197K"), detail, false, true, 0};
    case 1516: return custom("Custom1");
    case 1517: return custom("Custom2");
    case 1518: return custom("Custom3");
    default: return std::nullopt;
  }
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
  switch (id) {
    case 1237: return Report{1, ex, true, true, false};
    case 1238: return Report{2, ex, true, true, false};
    case 1239: return Report{3, ex, true, true, false};
    case 1240: return Report{5, ex, true, true, false};
    case 1309: return Report{2, list, true, true, false};
    case 1418: return Report{74, list, true, false, false};
    case 1656: return Report{315, list, false, false, true};
    default: return std::nullopt;
  }
}

struct Finder {
  FinderSpec spec;
  int check;         // a second right test, 0 none
  QString listIndex;  // the setting OrderListIndex, empty = not written
};

std::optional<Finder> finder(int id) {
  using F = FinderSpec;
  switch (id) {
    case 1076: return Finder{{F::Keep, 0, 0}, 0, {}};
    case 1404: return Finder{{F::OrderType, 41, 1404}, 0, {}};
    case 1405: return Finder{{F::OrderType, 31, 1405}, 0, {}};
    case 1473: return Finder{{F::Auth, 0, 1473}, 0, {}};
    case 1606: return Finder{{F::OrderType, 9, 0}, 0, QStringLiteral("9")};
    case 1607: return Finder{{F::OrderType, 7, 0}, 1474, QStringLiteral("7")};
    case 1608: return Finder{{F::OrderType, 4, 0}, 1605, QStringLiteral("4")};
    case 1609: return Finder{{F::OrderType, 1, 0}, 1221, QStringLiteral("1")};
    default: return std::nullopt;
  }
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
  switch (id) {
    case 1478: return AddRec{QStringLiteral("HT_SJSQD"), 4088, {}, 1507, 0};
    case 1486: return AddRec{QStringLiteral("HT_FJ_ANLY"), 4072, htb, 1504, 0};
    case 1487: return AddRec{QStringLiteral("HT_FJ_GQX"), 4074, htb, 1511, 0};
    case 1488: return AddRec{QStringLiteral("HT_FJ_SGFA"), 4076, htb, 1509, 0};
    case 1492: return AddRec{QStringLiteral("HT_FJ_GXB"), 4073, htb, 1510, 0};
    case 1494: return AddRec{QStringLiteral("HT_FJ_DSQD"), 4078, htb, 0, 0};
    case 1498: return AddRec{QStringLiteral("HT_FJ_GCZJ"), 4080, htb, 1513, 0};
    case 1499: return AddRec{QStringLiteral("HT_FJ_GSHY"), 4081, htb, 1506, 0};
    case 1501: return AddRec{htb, 4048, QStringLiteral("HT_Group"), 1491, 0};
    case 1502: return AddRec{QStringLiteral("HT_FBJH"), 4087, htb, 1503, 0};
    case 1505: return AddRec{QStringLiteral("HT_FJ_GSHY"), 4081, htb, 1506, -1};
    case 1512: return AddRec{htb, 4104, htb, 1491, -3};
    case 1804: return AddRec{QStringLiteral("Equip_IOM"), 6027, {}, 0, 0};
    case 1805: return AddRec{QStringLiteral("Equip_IOM"), 6073, {}, 0, 0};
    default: return std::nullopt;
  }
}

bool isNoAction(int id) {
  return id == 1219 || id == 1433 || (id >= 1540 && id <= 1550) || id == 1619 || id == 1623 || id == 1625 ||
         (id >= 1811 && id <= 1825) || id == 1827 || id == 1828 || (id >= 1830 && id <= 1833) || id == 1841 ||
         id == 1842 || (id >= 1851 && id <= 1855);
}

bool isService(int id) {
  static const QSet<int> ids{1031, 1293, 1073, 1249, 1266, 1292, 1294, 1308, 1186, 1247, 1187, 1248, 1906, 1245, 1419};
  return ids.contains(id);
}

bool isCompanion(int id) { return id == 2 || id == 3 || id == 1711 || id == 1712 || id == 1713; }

// Runs a window of a later subsystem, or says it is not there yet.
template <class F, class... A>
void call(const F& service, int id, A&&... args) {
  if (service) service(std::forward<A>(args)...);
  else CommandRegistry::ShowNotAvailable(id, QString());
}

void runService(int id, const QString& wParam, const QString& lParam) {
  const CommandContext context{id, QString(), wParam, lParam};
  switch (id) {
    case 1906: params::mdlSystem::ProcSysLock(); return;
    case 1419: {
      const QString folder = params::gServerSharePath;
      if (!folder.isEmpty() && QFileInfo(folder).isDir()) {
        platform::ShellService::instance().openPath(folder);
      } else {
        platform::MsgBox(QStringLiteral("无法打开") + folder + QStringLiteral("请确保能够正确访问该共享资源") +
                             QChar(13) + QStringLiteral("可在【工具】-【系统选项】-【文件设置】设置共享资源"),
                         platform::Buttons::Ok, platform::Icon::Warning);
      }
      return;
    }
    case 1073:
      if (params::mdlSystem::IsOperDenied(1073, 1) || params::mdlSystem::IsOperDenied(1249, 1)) {
        CommandRegistry::ShowDenied();
        return;
      }
      break;
    case 1249:
      if (params::mdlSystem::IsOperDeniedMsg(1249, 1)) return;
      break;
    default: break;
  }
  // The dialogs of administration and the core services register their openers.
  if (!CommandRegistry::Run(context, CommandRegistry::Space::Module)) CommandRegistry::ShowNotAvailable(id, QString());
}

void runCompanion(int id, const QString& lParam) {
  const QString path = CompanionProgram(id);
  if (id == 2 || id == 3) {
    // Started without looking first; a failure is not reported.
    platform::ShellService::instance().startProgram(path, {}, platform::ProgramFolder());
    return;
  }
  if (QFileInfo(path).isFile()) {
    platform::ShellService::instance().startProgram(path, {}, platform::ProgramFolder());
    return;
  }
  if (id == 1711) call(Services().showList, id, *sharedList(1711, lParam));
}
}  // namespace

NavServices& Services() {
  static NavServices services;
  return services;
}

QString CompanionProgram(int id) {
  switch (id) {
    case 2: return platform::ProgramFolder() + QStringLiteral("/TvSms");
    case 3: return platform::ProgramFolder() + QStringLiteral("/TvUpdate");
    case 1711: return platform::ProgramFolder() + QStringLiteral("/TvRemind");
    case 1712: return platform::ProgramFolder() + QStringLiteral("/TvCardTool");
    case 1713: return platform::ProgramFolder() + QStringLiteral("/TvDataTool");
    default: return QString();
  }
}

Kind KindOf(int id) {
  if (billTable().contains(id)) return Kind::Bill;
  if (customerMap().contains(id)) return Kind::MapList;
  if (isCompanion(id)) return Kind::Companion;
  if (sharedList(id, {}) || newList(id, {}, {})) return Kind::List;
  if (isDictionary(id)) return Kind::Dictionary;
  if (id == 1218 || id == 1303 || id == 1355 || id == 1357) return Kind::TypeEditor;
  if (report(id) || id == 1077) return Kind::Report;
  if (finder(id)) return Kind::Finder;
  if (addRecord(id)) return Kind::AddRecord;
  if (id == 1175 || id == 1826) return Kind::Page;
  if (isService(id)) return Kind::Service;
  if (isNoAction(id)) return Kind::NoAction;
  return Kind::None;
}

void WinCmdMsg(int msgID, const QString& wParam, const QString& lParam) {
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
    if (!Services().showDictionary) {
      CommandRegistry::ShowNotAvailable(id, QString());
      return;
    }
    const std::optional<Dict> d = dictionary(id, wParam);
    if (d->check && params::mdlSystem::IsOperDeniedMsg(d->check, 1)) return;
    Services().showDictionary(d->key, d->table, d->nav, d->modal);
    return;
  }
  switch (id) {
    case 1218: call(Services().showTypeEditor, id, 79, false, 0); return;
    case 1303: call(Services().showTypeEditor, id, 21, false, 0); return;
    case 1355: call(Services().showTypeEditor, id, 27, false, 0); return;
    case 1357: call(Services().showTypeEditor, id, 30, true, 1); return;
    case 1077: {
      const core::Decimal n = core::Decimal::LeadingNumber(wParam);
      if (n > core::Decimal(0)) {
        const int anly = int(n.round(0, core::Decimal::Rounding::HalfEven).toInt64());
        call(Services().showReport, id, anly, false);
      } else {
        call(Services().showReport, id, -1, true);
      }
      return;
    }
    case 1175: ShowCommandPage(16, QStringLiteral("物资管理")); return;
    case 1826: ShowCommandPage(18, QStringLiteral("物资管理")); return;
    default: break;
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
    if (!f->listIndex.isEmpty()) core::mdlReg::WriteAppSetting(QStringLiteral("OrderListIndex"), f->listIndex);
    Services().showFinder(f->spec);
    return;
  }
  if (auto a = addRecord(id)) {
    call(Services().addRecord, id, a->gridType, a->table, a->group, a->msgID, a->parentID);
    return;
  }
  if (isService(id)) runService(id, wParam, lParam);
  // The ids without an action, and every id not in the table, do nothing more.
}

void ShowOrderDlg(int orderType, int roleID) {
  if (params::mdlSystem::IsOperDeniedMsg(roleID, 1)) return;
  call(Services().newOrderDlg, roleID, orderType, roleID);
}

void ShowCustomerList(int msgID) {
  const int row = customerMap().value(msgID);
  QList<ListSetting> s;
  if (msgID == 1206) s << flag(S::ShowProp, true);
  s << msg(msgID);
  call(Services().showList, msgID, byRow(row, QString(), s));
}

void ShowCommandPage(int page, const QString& caption) {
  frmMain* main = frmMain::Instance();
  if (!main) return;
  if (QWidget* open = main->GetActiveFormByName(QStringLiteral("dlgCommand"))) {
    if (open->windowTitle() == caption) {
      main->Workspace()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(open->parentWidget()));
      return;
    }
  }
  auto* w = new dlgCommand;
  w->Init(page, 1, caption);
  main->ShowMdiChild(w);
}

}  // namespace shell::mdlNav
