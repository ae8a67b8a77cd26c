/*
 * Finds a text regardless of case, or inserts it on top, and trims the list from its end.
 */
#include "core/ui/ComboBoxList.h"

#include <QComboBox>

namespace core {

int AddToComboBoxList(QComboBox* combo, const QString& text, int maxItems) {
  int at = combo->findText(text, Qt::MatchFixedString);
  if (at < 0) {
    combo->insertItem(0, text);
    at = 0;
  }
  while (combo->count() > maxItems) combo->removeItem(combo->count() - 1);
  return at;
}

}  // namespace core
