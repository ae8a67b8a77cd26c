#pragma once
// The recent-items lists of combo boxes (folder and user-name histories):
// a new item goes first, one already listed keeps its place, the oldest fall
// off the end.

#include <QString>

class QComboBox;

namespace core {

inline constexpr int kComboHistoryItems = 8;

// Adds the text unless the list holds it in any letter case; returns its index.
int AddToComboBoxList(QComboBox* combo, const QString& text, int maxItems = kComboHistoryItems);

}  // namespace core
