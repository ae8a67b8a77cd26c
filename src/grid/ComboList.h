#pragma once
// The drop-down list of a grid column, parsed from its list text:
//   "#1;已审核|#0;未审核"   items with a stored code: the cell keeps the code
//                            and shows the text;
//   "男|女"                 plain items: the cell keeps and shows the text;
//   "|a|b"                  a leading bar also accepts typed text;
//   "..."                   no list: the cell shows a button (CellButtonClick);
//   ""                      no list at all.
// A trailing bar ends the list without adding an empty item; an empty item
// elsewhere ("||a|b") is a real choice (clear the cell).

#include <optional>

#include <QString>
#include <QVector>

namespace grid {

class ComboList {
 public:
  struct Item {
    QString stored;   // what the cell keeps (the code, or the text)
    QString text;     // what the list and the cell show
    bool hasCode = false;
  };

  ComboList() = default;
  static ComboList Parse(const QString& listText);

  bool isEmpty() const { return items_.isEmpty() && !button_; }
  bool isButton() const { return button_; }
  bool acceptsTyping() const { return typing_; }
  bool hasCodes() const { return hasCodes_; }
  const QVector<Item>& items() const { return items_; }

  // Text shown for a stored cell text: the matching item's text, or the
  // stored text itself when no item matches. Codes compare as text, or as
  // numbers when both sides are numbers ("1" matches "#1.0;…").
  QString textFor(const QString& stored) const;
  // Index of the item whose stored value matches, -1 when none.
  int indexOfStored(const QString& stored) const;
  // What a cell keeps when the user picks or types this text: the item's
  // stored value, the typed text itself when typing is accepted, nullopt
  // otherwise.
  std::optional<QString> storedFor(const QString& text) const;

 private:
  QVector<Item> items_;
  bool typing_ = false;
  bool button_ = false;
  bool hasCodes_ = false;
};

}  // namespace grid
