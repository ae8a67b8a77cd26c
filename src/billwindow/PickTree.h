#pragma once
// The pick tree beside a front-desk bill's lines, without widgets: the
// items and sub-groups a group shows when it is opened (goods of a goods
// group with their sale price, or the rooms an operation may take), each
// added once however often the group is opened, and what a double click on
// an item does.

#include <QList>
#include <QSet>
#include <QString>

#include "core/db/DbTool.h"

namespace goods {
class LineGrid;
}

namespace billwindow {

struct PickNode {
  QString key;   // group: ID + "K"; item: parent key + ID + "C"
  QString text;
  QString tag;   // item: its Code; group: its ID
  bool group = false;
};

class PickTree {
 public:
  // groupTable: the groups (OrderList.TableGroup); itemTable: the items under
  // them (TableGroupEx); both from configuration.
  PickTree(core::DbTool& db, QString groupTable, QString itemTable, int msgID, bool showCode, int softID);

  // The nodes a group adds the first time it is opened: its items, then its
  // sub-groups. Nodes already in the tree are not added again.
  QList<PickNode> Expand(const QString& groupKey);
  bool Contains(const QString& key) const { return keys_.contains(key); }

 private:
  core::DbTool& db_;
  QString groupTable_, itemTable_;
  int msgID_;
  bool showCode_;
  int softID_;
  QSet<QString> keys_;
};

// The code of an item node: the text before "|" (codes shown), else its tag.
QString PickNodeCode(const PickNode& node);

// What a double click on an item adds, by the window's line kind (1 goods
// and services, 3 room rows) and the item's goods type.
enum class PickAction { None, Goods, Technician, RoomItem, RoomRow };
PickAction PickActionFor(int lineKind, int mtlType);

// The refusal when the room is already a row of the bill ("该房间已经选择！"
// with the tile word); empty otherwise.
QString RoomAlreadyChosen(const goods::LineGrid& grid, const QString& code, const QString& tileWord);

}  // namespace billwindow
