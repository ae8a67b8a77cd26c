/*
 * Keeps header controls and their combo lists as plain values in memory. A control's type decides
 * which of its parts Text and SetText use, and setters meant for another type do nothing. Controls
 * are looked up by position or field name, while labels sit in a list of their own that neither
 * lookup searches.
 */
#include "bills/HeaderControls.h"

#include "goods/GoodsValues.h"

namespace bills {

void MemoryCombo::Clear() {
  entries.clear();
  listIndex = -1;
  text.clear();
}

int MemoryCombo::AddItem(const QString& t) {
  entries.append({t, 0});
  return int(entries.size()) - 1;
}

void MemoryCombo::SetItemData(int index, qint64 data) {
  if (index >= 0 && index < entries.size()) entries[index].data = data;
}

void MemoryCombo::SetListIndex(int index) {
  if (index < -1 || index >= entries.size()) return;
  listIndex = index;
  // Clearing the selection with -1 leaves the edited text as it was.
  if (index >= 0) text = entries[index].text;
}

void MemoryCombo::RestoreChoice() {
  // A remembered position past the end falls back to the last entry: 5 among 3 entries selects 2.
  if (!entries.isEmpty()) SetListIndex(qBound(0, remembered, int(entries.size()) - 1));
}

QString MemoryControl::Text() const {
  switch (type_) {
    case kTextBox: return text;
    case kComboBox: return combo.Text();
    case kDatePicker: return goods::values::DateText(date);
    case kCheckBox: return QString::number(checked);
    default: return {};
  }
}

void MemoryControl::SetText(const QString& t) {
  switch (type_) {
    case kTextBox: text = t; break;
    case kComboBox: combo.SetText(t); break;
    case kDatePicker:
      // Text that yields no valid date keeps the previous one.
      if (const QDateTime d = goods::values::DateOf(t); d.isValid()) date = d;
      break;
    case kCheckBox: checked = goods::values::WholeOr0(core::Decimal::LeadingNumber(t)); break;
    default: break;
  }
}

void MemoryControl::SetTextBoxText(const QString& t) {
  if (type_ == kTextBox) text = t;
}

void MemoryControl::SetTextBoxEnabled(bool on) {
  if (type_ == kTextBox) textBoxEnabled = on;
}

void MemoryControl::SetDateValue(const QDateTime& value) {
  if (type_ == kDatePicker) date = value;
}

MemoryControl& MemoryHeaderControls::Add(const QString& fieldName, int type) {
  auto c = std::make_unique<MemoryControl>(fieldName, type);
  // The control lives on the heap, so this reference survives the move and later growth of the
  // list.
  MemoryControl& ref = *c;
  (type == kLabel ? labels_ : controls_).push_back(std::move(c));
  return ref;
}

HeaderControl* MemoryHeaderControls::Item(int index) {
  // Positions count from 1, the vector from 0.
  return index >= 1 && index <= Count() ? controls_[size_t(index - 1)].get() : nullptr;
}

MemoryControl* MemoryHeaderControls::Control(const QString& fieldName) {
  for (auto& c : controls_)
    if (c->FieldName().compare(fieldName, Qt::CaseInsensitive) == 0) return c.get();
  return nullptr;
}

}  // namespace bills
