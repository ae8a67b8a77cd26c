#pragma once
// The group-tree picker ("树形选择"): the user picks one group of a group
// table; the pick goes to the asking window's SetControlText ("", the
// group's text, its id). Unless told the user has all rights, only the
// groups of the user's data scope are shown and accepted.

#include <QDialog>

#include "fields/PickerTarget.h"

namespace core {
class DbTool;
}
namespace dictionaries::ui {
class IndexTreeView;
}

namespace records::ui {

class dlgTree final : public QDialog {
  Q_OBJECT

 public:
  explicit dlgTree(QWidget* parent = nullptr);

  // `db`: the account set whose group table the tree shows.
  void Init(core::DbTool& db, fields::PickerTarget* caller, const QString& table, int msgID, qint64 currentID);
  void SetAllRight(int flag) { allRight_ = flag; }
  // Loads the tree and selects the current group (the showing does it once).
  void Load();
  // Picks the selected group; false (window open) when refused.
  bool Pick();
  dictionaries::ui::IndexTreeView* tree() const { return tree_; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  QString scope(int withAncestors) const;

  core::DbTool* db_ = nullptr;
  fields::PickerTargetRef caller_;
  QString table_;
  int msgID_ = 0;
  qint64 currentID_ = 0;
  int allRight_ = 0;
  bool loaded_ = false;
  dictionaries::ui::IndexTreeView* tree_ = nullptr;
};

// mdlDoc's PickTreeNode: a fresh picker shown modally.
void PickTreeNode(QWidget* owner, fields::PickerTarget& caller, core::DbTool& db, int msgID, qint64 currentID,
                  const QString& table, int allRight);

}  // namespace records::ui
