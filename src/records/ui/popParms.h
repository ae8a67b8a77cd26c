#pragma once
// The pop-up value editor: a small modal window under a grid cell that gives
// the cell free text (mode 0), a list choice (modes 1 and 3) or a goods code
// picked from the goods groups (mode 2, the quick goods picker: "置空"
// yields an empty text, "查找" the text "Find").

#include <QDialog>

#include "records/PopParms.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QTabWidget;
class QCheckBox;

namespace core {
class DbTool;
}
namespace dictionaries::ui {
class IndexTreeView;
}
namespace grid {
class FlexGrid;
}

namespace records::ui {

class popParms final : public QDialog {
  Q_OBJECT

 public:
  explicit popParms(QWidget* parent = nullptr);

  void Init(const QString& title, const QString& result, int mode, core::DbTool* db);

  int ModalResult = 0;  // 1 confirmed, 2 cancelled
  QString ResultText;

  // Confirms as Enter does; false (window open) when nothing is chosen.
  bool Confirm();
  // The toolbar keys: "null", "find", "ok", "close".
  void ToolbarClick(const QString& key);
  // Shows the goods of a group (0 and 1: every goods); nothing when it is
  // the group shown already.
  void LoadGroup(qint64 group);

  QLineEdit* txtParm() const { return txt_; }
  QListWidget* lstParm() const { return lst_; }
  grid::FlexGrid* grdPage() const { return goods_; }
  grid::FlexGrid* grdProp(int i) const { return props_[i]; }
  dictionaries::ui::IndexTreeView* treeGroup() const { return tree_; }
  QCheckBox* chkShowCK() const { return showCK_; }

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void reject() override;

 private:
  void loadProp(int tab);

  core::DbTool* db_ = nullptr;
  PopMode mode_ = PopMode::Text;
  QList<PopListItem> items_;
  qint64 currentGroup_ = -1;
  QLabel* title_ = nullptr;
  QLineEdit* txt_ = nullptr;
  QListWidget* lst_ = nullptr;
  QWidget* goodsPane_ = nullptr;
  dictionaries::ui::IndexTreeView* tree_ = nullptr;
  grid::FlexGrid* goods_ = nullptr;
  QTabWidget* tabs_ = nullptr;
  grid::FlexGrid* props_[3] = {nullptr, nullptr, nullptr};
  QCheckBox* showProp_ = nullptr;
  QCheckBox* showCK_ = nullptr;
};

}  // namespace records::ui
