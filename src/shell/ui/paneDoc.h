#pragma once
// The shortcut pane: one entry per business module over a set of trees; an
// entry opens the module window of its software number. The main window
// creates no docking pane, so nothing shows it yet; it is ready for a side
// pane of the main window.

#include <QWidget>

#include "shell/WinCmdTarget.h"

class QToolBox;
class QTreeWidget;
class QTreeWidgetItem;

namespace shell {

class paneDoc final : public QWidget, public WinCmdTarget {
  Q_OBJECT
 public:
  explicit paneDoc(QWidget* parent = nullptr);

  // The entries: software number and caption, in order.
  struct Item {
    int id;
    QString caption;
  };
  static QList<Item> Items();

  void CreateShortcutBar();
  void WinCmdMsg(int, const QString&, const QString&) override {}
  // Selects the entry of a software number (and opens its module window).
  void SelectItem(int id);
  int SelectedItem() const;
  QTreeWidget* Tree(int index) const { return trees_.value(index); }

 private:
  void SelectedChanged(int position);
  void NodeCheck(QTreeWidgetItem* node);

  QToolBox* wndShortcutBar_ = nullptr;
  QList<QTreeWidget*> trees_;
  bool checking_ = false;
};

}  // namespace shell
