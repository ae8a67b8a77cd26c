#pragma once
// The dictionary editor "类别维护": the value lists in a navigation tree on
// the left, the values of the chosen list in a grid (flat lists) or a tree
// (tree lists) on the right. It also picks a value for a field, ticks
// navigation lists, and keeps the groups and rows of a type setting (InitEx).

#include <QDialog>
#include <QSet>

#include "dictionaries/DictionaryLists.h"

class QSplitter;
class QToolBar;

namespace core {
class DbTool;
}
namespace grid {
class FlexGrid;
}

namespace dictionaries::ui {

class IndexTreeView;

class dlgTypeSet final : public QDialog {
  Q_OBJECT
 public:
  // The setting that keeps the key of the list shown last.
  static const QString kLastListSetting;
  // The type settings (InitEx) come from the system database `systemDb`.
  explicit dlgTypeSet(core::DbTool* systemDb, QWidget* parent = nullptr);
  // On the program's system database.
  explicit dlgTypeSet(QWidget* parent = nullptr);
  ~dlgTypeSet() override;

  // Results and configuration, as callers read and set them.
  int ModalResult = 2;
  core::DbTool* mDbAdo = nullptr;
  QString mstrNavIndex;
  int mlngMsgID = 0;

  // `strKey` "197K" (empty: the list used last); `strTableName` the value table.
  void Init(const QString& strKey, core::DbTool* db, const QString& strTableName, bool bShowNav);
  // Type setting `lTypeID` of the system database; `strCu` the group key for 28.
  void InitEx(int lTypeID, const QString& strCu = {});
  void SetMsgID(int lMsgID) { mlngMsgID = lMsgID; }
  void SetParm(bool bShowCheck, const QString& strNavIndex);
  // In check-box mode: the lists (Pub_TypeList ids) that may be ticked; the
  // tree shows them and the entries above them, nothing else.
  void SetOfferedLists(const QSet<qint64>& ids) {
    offered_ = ids;
    restrictOffer_ = true;
  }
  void SetReadMode() { mlngReadMode = 1; }
  void SetGridShowTree(int lGridShowTree) { mlngShowTree = lGridShowTree; }
  int GetGridShowTree() const { return mlngShowTree; }
  void SetParentInfo(QObject* frmParent);

  // The window for the main window's and the modules' commands.
  static void Show(const QString& key, const QString& table, bool showNav, bool modal, QWidget* owner = nullptr);

  bool Load();
  void WinCmdMsg(int iMsgID);
  void ToolCommand(const QString& key);
  // Loads the list or group of a navigation node.
  void LoadList(Node* node);
  // The chosen value in picker mode: the tree's selected node, else the Name of the current row.
  QString ChosenText() const;

  QString Key() const { return mstrKey; }
  const QString& Table() const { return mstrTable; }
  IndexTreeView* treeNavigate() const { return treeNavigate_; }
  IndexTreeView* treeRight() const { return treeRight_; }
  grid::FlexGrid* grdPage() const { return grdPage_; }
  QToolBar* tbrTop() const { return tbrTop_; }
  QSplitter* elcMain() const { return elcMain_; }

 protected:
  void showEvent(QShowEvent* event) override;
  void done(int result) override;

 private:
  core::DbTool* sys_ = nullptr;
  core::DbTool& db() const;
  qint64 listId() const { return IndexTree::NodeID(mstrKey); }
  void loadTreeMode(qint64 id);
  void procType(int oper);
  // True, after telling the user, when the operation of the list's right
  // (the dictionaries' where the list has no command, or a value tree) is
  // refused.
  bool writeDenied(int oper) const;
  void addTreeValue(int addType);
  void deleteTreeValue();
  void validateEdit(int row, int col, bool& cancel);
  void importValues();
  void cellButton(int row, int col);
  void popup(int kind);
  void applyToolbar();

  QString mstrTable = QStringLiteral("Pub_TypeDetail");
  QString mstrTableGroup = QStringLiteral("Pub_TypeList");
  int mlngGridType = kValueLayout;
  QString mstrListName;
  QString mstrKey;
  bool mbShowNav = true;
  int mlngTypeListMode = 0;
  int mlngRptGroupMode = 0;
  bool mbShowCheck = false;
  QObject* mfrmParent = nullptr;
  int mlngPickMode = 0;
  int mlngShowTree = 0;
  int mlngShowCode = 1;
  int mlngReadMode = 0;
  bool loaded_ = false;
  bool refused_ = false;
  bool readOnlyGrid_ = false;
  bool mbWidthChanged = false;
  QSet<qint64> offered_;
  bool restrictOffer_ = false;

  QSplitter* elcMain_ = nullptr;
  QToolBar* tbrTop_ = nullptr;
  IndexTreeView* treeNavigate_ = nullptr;
  IndexTreeView* treeRight_ = nullptr;
  grid::FlexGrid* grdPage_ = nullptr;
};

}  // namespace dictionaries::ui
