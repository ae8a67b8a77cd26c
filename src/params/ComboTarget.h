#pragma once
// What the value lists fill: a drop-down list of display texts, each with a
// stored number, a selection, a text and a tag. ListCombo keeps it in
// memory (grid cell lists, tests); QComboTarget (ComboTargetQt.h) puts it
// into a QComboBox.

#include <QList>
#include <QString>

namespace params {

class ComboTarget {
 public:
  virtual ~ComboTarget() = default;
  virtual void Clear() = 0;
  // Adds a display text; returns the index of the new item.
  virtual int AddItem(const QString& text) = 0;
  virtual void SetItemData(int index, qint64 data) = 0;
  virtual int ListCount() const = 0;
  virtual void SetListIndex(int index) = 0;
  virtual QString Text() const = 0;
  virtual void SetText(const QString& text) = 0;
  virtual QString Tag() const = 0;
  virtual void SetTag(const QString& tag) = 0;
  // Selects the choice remembered for this list (last item when the
  // remembered index lies past the end).
  virtual void RestoreChoice() = 0;
};

class ListCombo final : public ComboTarget {
 public:
  struct Item {
    QString text;
    qint64 data = 0;
    bool operator==(const Item&) const = default;
  };

  QList<Item> items;
  int listIndex = -1;
  QString text;
  QString tag;
  int remembered = 0;  // what RestoreChoice selects

  void Clear() override {
    items.clear();
    listIndex = -1;
    text.clear();
  }
  int AddItem(const QString& t) override {
    items.append({t, 0});
    return int(items.size()) - 1;
  }
  void SetItemData(int index, qint64 data) override {
    if (index >= 0 && index < items.size()) items[index].data = data;
  }
  int ListCount() const override { return int(items.size()); }
  void SetListIndex(int index) override {
    if (index < 0 || index >= items.size()) return;
    listIndex = index;
    text = items[index].text;
  }
  QString Text() const override { return text; }
  void SetText(const QString& t) override { text = t; }
  QString Tag() const override { return tag; }
  void SetTag(const QString& t) override { tag = t; }
  void RestoreChoice() override {
    if (!items.isEmpty()) SetListIndex(qBound(0, remembered, int(items.size()) - 1));
  }
  QStringList Texts() const {
    QStringList out;
    for (const Item& i : items) out << i.text;
    return out;
  }
};

}  // namespace params
