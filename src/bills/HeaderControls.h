#pragma once
// The header controls of the bill window as the bill header needs them: a set
// of controls, each bound to a header field by name. The run-time control
// sets of the dynamic field forms provide this interface; until they exist,
// MemoryHeaderControls (below) is the in-memory set the tests and headless
// callers use. Nothing here shows a window.

#include <memory>
#include <vector>

#include <QDateTime>
#include <QList>
#include <QString>

#include "params/ComboTarget.h"

namespace bills {

// Control kinds, as the field forms number them.
enum HeaderControlType {
  kLabel = -1, kTextBox = 0, kComboBox = 1, kDatePicker = 2, kCheckBox = 3, kButton = 4, kPicture = 5, kUpDown = 6
};

// The drop-down list of a combo control: entries with a text and an item
// number, a selection (-1 none), an editable text.
class HeaderCombo : public params::ComboTarget {
 public:
  virtual int ListIndex() const = 0;
  virtual qint64 ItemData(int index) const = 0;
  virtual QString ItemText(int index) const = 0;
  virtual void SetFocus() = 0;
  virtual void SetEnabled(bool on) = 0;
};

class HeaderControl {
 public:
  virtual ~HeaderControl() = default;
  virtual QString FieldName() const = 0;
  virtual int ControlType() const = 0;
  // The combo's list has been loaded.
  virtual bool IsLoadList() const = 0;
  virtual void SetIsLoadList(bool on) = 0;
  // By kind: a text box its text, a combo box its text, a date picker its
  // date ("yyyy-MM-dd" or with " HH:mm:ss"; set only with a date), a check
  // box "0" / "1" (set: the number of the text); other kinds "" and nothing.
  virtual QString Text() const = 0;
  virtual void SetText(const QString& text) = 0;
  // The focus to the text box or the combo box.
  virtual void SetFocus() = 0;
  virtual void SetEnabled(bool on) = 0;
  // The typed parts; null / false when the control has none.
  virtual HeaderCombo* Combo() = 0;
  virtual bool HasTextBox() const = 0;
  virtual void SetTextBoxText(const QString& text) = 0;
  virtual void SetTextBoxEnabled(bool on) = 0;
  virtual bool HasDatePicker() const = 0;
  virtual QDateTime DateValue() const = 0;
  virtual void SetDateValue(const QDateTime& value) = 0;
};

class HeaderControls {
 public:
  virtual ~HeaderControls() = default;
  // Labels are kept apart and not counted.
  virtual int Count() const = 0;
  // Position 1 to Count, in the order the controls were added; null outside.
  virtual HeaderControl* Item(int index) = 0;
  // The first control bound to the field (any case); null when none.
  HeaderControl* GetItem(const QString& fieldName) {
    for (int i = 1; i <= Count(); ++i)
      if (HeaderControl* c = Item(i); c && c->FieldName().compare(fieldName, Qt::CaseInsensitive) == 0) return c;
    return nullptr;
  }
};

// ---- In memory ------------------------------------------------------------------

class MemoryCombo final : public HeaderCombo {
 public:
  struct Entry {
    QString text;
    qint64 data = 0;
  };
  QList<Entry> entries;
  int listIndex = -1;
  QString text;
  QString tag;
  int remembered = 0;
  bool enabled = true;
  bool focused = false;

  void Clear() override;
  int AddItem(const QString& t) override;
  void SetItemData(int index, qint64 data) override;
  int ListCount() const override { return int(entries.size()); }
  void SetListIndex(int index) override;
  QString Text() const override { return text; }
  void SetText(const QString& t) override { text = t; }
  QString Tag() const override { return tag; }
  void SetTag(const QString& t) override { tag = t; }
  void RestoreChoice() override;
  int ListIndex() const override { return listIndex; }
  qint64 ItemData(int index) const override { return entries.value(index).data; }
  QString ItemText(int index) const override { return entries.value(index).text; }
  void SetFocus() override { focused = true; }
  void SetEnabled(bool on) override { enabled = on; }
};

class MemoryControl final : public HeaderControl {
 public:
  MemoryControl(const QString& fieldName, int type) : field_(fieldName), type_(type) {}

  QString FieldName() const override { return field_; }
  int ControlType() const override { return type_; }
  bool IsLoadList() const override { return loaded_; }
  void SetIsLoadList(bool on) override { loaded_ = on; }
  QString Text() const override;
  void SetText(const QString& text) override;
  void SetFocus() override { focused = true; }
  void SetEnabled(bool on) override { enabled = on; }
  HeaderCombo* Combo() override { return type_ == kComboBox ? &combo : nullptr; }
  bool HasTextBox() const override { return type_ == kTextBox; }
  void SetTextBoxText(const QString& text) override;
  void SetTextBoxEnabled(bool on) override;
  bool HasDatePicker() const override { return type_ == kDatePicker; }
  QDateTime DateValue() const override { return date; }
  void SetDateValue(const QDateTime& value) override;

  // The parts, open for the caller that builds or inspects the set.
  MemoryCombo combo;
  QString text;
  QDateTime date;
  int checked = 0;
  bool enabled = true;
  bool textBoxEnabled = true;
  bool focused = false;

 private:
  QString field_;
  int type_;
  bool loaded_ = false;
};

class MemoryHeaderControls final : public HeaderControls {
 public:
  // Adds a control (labels are kept but not counted); returns it.
  MemoryControl& Add(const QString& fieldName, int type);
  int Count() const override { return int(controls_.size()); }
  HeaderControl* Item(int index) override;
  MemoryControl* Control(const QString& fieldName);

 private:
  std::vector<std::unique_ptr<MemoryControl>> controls_;
  std::vector<std::unique_ptr<MemoryControl>> labels_;
};

}  // namespace bills
