#pragma once
// The module command dispatcher: the id of an icon on a module command page
// (a number space of its own) is checked against the user's rights and then
// turned into the window that serves it: a bill window, a record list, a
// dictionary or type editor, the report browser, the bill finder, the record
// editor in add mode, another command page or a service. The windows belong
// to later subsystems: each fills its member of NavServices once at start-up
// (a window of its own for an id can also be registered in the module space
// of CommandRegistry, which comes first). An action whose window is not
// there yet tells the user so.

#include <functional>

#include <QList>
#include <QString>
#include <QVariantList>

namespace shell::mdlNav {

// One call on the record list window, in order.
struct ListSetting {
  enum Kind {
    MsgID, ShowProp, ShowNav, ShowTree, SqlCont, AuthState, AuthAuthBatch, BrowState, PropID, LoadAll, ShowSelObj,
    Parm, Caption
  } kind;
  int number = 0;  // numbers and flags (1 / 0)
  QString text;    // SqlCont, Parm, Caption
  QVariantList params;  // SqlCont: the values of its "?", in order
};

// How the record list window is set up: by software number (Init) or by a
// configuration row (InitEx with the table, empty = TypeList).
struct ListSpec {
  bool byRow = false;
  int number = 0;
  QString table;
  bool newInstance = false;
  bool modal = false;
  QList<ListSetting> settings;
};

struct FinderSpec {
  enum Init { Keep, OrderType, Auth } init = Keep;
  int orderType = 0;
  int msgID = 0;  // 0 = not set
};

struct NavServices {
  // A new bill window on the OrderList row, with its message id.
  std::function<void(int orderType, int roleID)> newOrderDlg;
  std::function<void(const ListSpec&)> showList;
  // The dictionary editor on the account set: key, table, navigation shown, modal.
  std::function<void(const QString& key, const QString& table, bool showNav, bool modal)> showDictionary;
  // The type editor on a TypeList row (on the system database when asked), display mode.
  std::function<void(int typeID, bool systemDb, int displayMode)> showTypeEditor;
  // The report browser: report, table, report-tree roots, navigation shown, show-debug parameter (-1 none).
  std::function<void(int anlyType, const QString& table, const QString& rptIndex, bool showNav, int debugParm)>
      showReportWindow;
  // mdlRpt.ShowReport: the report browser over AnlyList with the product's roots.
  std::function<void(int anlyType, bool showNav)> showReport;
  std::function<void(const FinderSpec&)> showFinder;
  // The record editor adding a record (operation 2); it tests operation 2 of the message id itself.
  std::function<void(int gridType, const QString& table, const QString& groupTable, int msgID, int parentID)>
      addRecord;
  // A command page (the main window's dlgCommand): the first open page of
  // that caption comes to the front, otherwise a new page opens.
  std::function<void(int page, const QString& caption)> showCommandPage;
};

NavServices& Services();

// The table's entry of an id: what kind of action, for the documentation and tests.
enum class Kind { None, Bill, MapList, List, Dictionary, TypeEditor, Report, Finder, AddRecord, Page, Service,
                  Companion, NoAction };
Kind KindOf(int id);

void WinCmdMsg(int msgID, const QString& wParam = {}, const QString& lParam = {});
void ShowOrderDlg(int orderType, int roleID);
void ShowCommandPage(int page, const QString& caption);
void ShowCustomerList(int msgID);

// The ids of the companion programs and their files in the program folder.
QString CompanionProgram(int id);

}  // namespace shell::mdlNav
