#pragma once
// 自定义: the toolbar's customisation over the command library. The library's
// categories on the left, the commands of the chosen one in the middle, the
// standard toolbar's buttons on the right (ticked while shown). 添加 puts
// the chosen command on the toolbar behind the chosen button (at the end
// when none is chosen), 删除 takes the chosen button off, 上移 / 下移 move
// it; a tick shows or hides a button without taking it off. Every change
// is made on the toolbar at once; the main window keeps the layout when it
// closes.

#include <QDialog>

class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace shell {

class frmMain;

class dlgCustomize final : public QDialog {
  Q_OBJECT
 public:
  explicit dlgCustomize(frmMain& main);

  QListWidget* lstCategories = nullptr;
  QListWidget* lstCommands = nullptr;
  QListWidget* lstToolBar = nullptr;
  QPushButton* cmdAdd = nullptr;
  QPushButton* cmdRemove = nullptr;
  QPushButton* cmdUp = nullptr;
  QPushButton* cmdDown = nullptr;
  QPushButton* cmdClose = nullptr;

  // Chooses a category by its name and a command of it by its id; false
  // when the library offers none such.
  bool SelectCommand(const QString& category, int id);

 private:
  void fillCommands();
  void fillToolBar(int current);
  void addCommand();
  void removeButton();
  void moveButton(int step);

  frmMain& main_;
  bool filling_ = false;
};

}  // namespace shell
