#pragma once
// The system options window: a page tree on the left, the pages beside it
// (stock and documents, files, colours, operation, room charging, version
// and connection, printing), and OK / Cancel / Apply. The values and Apply
// live in admin/SysOptions.h; this window shows them, asks, and calls it.

#include <QDialog>
#include <QHash>
#include <QPointer>

#include "admin/SysOptions.h"
#include "params/AccountSession.h"

class QLabel;
class QStackedWidget;
class QTreeWidget;
class QTreeWidgetItem;
class QTableWidget;
class QWidget;

namespace grid {
class FlexGrid;
}

namespace admin::ui {

class dlgSysSet : public QDialog {
  Q_OBJECT
 public:
  // 0 while open; 1 after Apply (also through OK); 2 after Cancel.
  int ModalResult = 0;
  // The page last shown; Apply stores it as setting "SysKey".
  QString mstrCurSysKey;
  bool IsChangeColor = false;

  explicit dlgSysSet(params::AccountSessionPtr session, QWidget* parent = nullptr);

  // Stores the page to open at ("" keeps the remembered one).
  static void Init(const QString& strKey);
  // The open window, or a new one (refused with the administrator warning:
  // nullptr), shown modeless beside the main window.
  static dlgSysSet* Show(params::AccountSessionPtr session, QWidget* owner);
  static dlgSysSet* Current();

  // Apply; false (the window says why and names the box) when nothing was stored.
  bool Apply();
  // The page of a node key ("05K"); false for a key without a node.
  bool ShowPage(const QString& key);
  QString PageTitle() const;
  QWidget* CurrentPage() const;

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void buildPages();
  void fill();
  SysOptions collect() const;
  void selectTreeKey(const QString& key);
  void onNodeClicked(QTreeWidgetItem* item);
  void fillFolders();
  void pickFolder(int row);
  void fillPrinters();
  void updateConnectionFrame();
  void updatePrinterFrame();

  params::AccountSessionPtr session_;
  SysOptions loaded_;
  QTreeWidget* tree_ = nullptr;
  QLabel* caption_ = nullptr;
  QStackedWidget* pages_ = nullptr;
  QHash<QString, QWidget*> pageOfKey_;
  QTableWidget* folders_ = nullptr;
  QTableWidget* printers_ = nullptr;
  grid::FlexGrid* colors_ = nullptr;
};

}  // namespace admin::ui
