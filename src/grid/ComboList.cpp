/*
 * Parses a column's list text into items and then translates between what a cell keeps and what it
 * shows, in both directions.
 */
#include "grid/ComboList.h"

#include <QStringList>

#include "grid/CellText.h"

namespace grid {

ComboList ComboList::Parse(const QString& listText) {
  ComboList list;
  if (listText.isEmpty()) return list;
  if (listText == QLatin1String("...")) {
    list.button_ = true;
    return list;
  }
  QString body = listText;
  if (body.startsWith(QLatin1Char('|'))) {
    list.typing_ = true;
    body.remove(0, 1);
  }
  if (body.endsWith(QLatin1Char('|'))) body.chop(1);
  // A lone "|" ends here as an empty list that accepts typing, while "||" goes on to the split and
  // yields one empty item.
  if (body.isEmpty() && !listText.startsWith(QLatin1String("||"))) return list;
  const QStringList parts = body.split(QLatin1Char('|'));
  list.items_.reserve(parts.size());
  for (const QString& p : parts) {
    Item it;
    const int semi = p.indexOf(QLatin1Char(';'));
    // A code needs at least one character, so "#;x" stays a plain item. Only the first semicolon
    // separates, later ones belong to the text.
    if (p.startsWith(QLatin1Char('#')) && semi > 1) {
      it.stored = p.mid(1, semi - 1);
      it.text = p.mid(semi + 1);
      it.hasCode = true;
      list.hasCodes_ = true;
    } else {
      it.stored = p;
      it.text = p;
    }
    list.items_.push_back(it);
  }
  return list;
}

int ComboList::indexOfStored(const QString& stored) const {
  for (int i = 0; i < items_.size(); ++i)
    if (items_[i].stored == stored) return i;
  if (!hasCodes_) return -1;
  // Exact text has been tried on every item by now, so a numeric match cannot displace it.
  const auto n = ParseNumber(stored);
  if (!n) return -1;
  for (int i = 0; i < items_.size(); ++i) {
    if (!items_[i].hasCode) continue;
    const auto c = ParseNumber(items_[i].stored);
    if (c && *c == *n) return i;
  }
  return -1;
}

QString ComboList::textFor(const QString& stored) const {
  if (!hasCodes_) return stored;
  const int i = indexOfStored(stored);
  return i < 0 ? stored : items_[i].text;
}

std::optional<QString> ComboList::storedFor(const QString& text) const {
  for (const Item& it : items_)
    if (it.text == text) return it.stored;
  // A list without items restricts nothing, so any text is accepted.
  if (typing_ || items_.isEmpty()) return text;
  return std::nullopt;
}

}  // namespace grid
