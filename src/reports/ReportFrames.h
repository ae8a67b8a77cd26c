#pragma once
// The condition strip of the report browser apart from its widgets: which
// controls the condition frame of a report's condition kind shows, the
// period lists of the year frames, the group table behind a grid type's
// group condition, and how a condition control's list is loaded on its
// first focus.

#include <QList>
#include <QString>

namespace reports {

inline constexpr int kConditionFrames = 7;

struct FrameLayout {
  bool visible = false;  // false: the kind has no frame (no date condition)
  bool start = false;    // the start picker is shown
  bool end = false;      // the end picker is shown
  bool year = false;     // the year box with its spinner
  bool period = false;   // the period list
  QString dateFormat;    // the pickers' display format
};
// The frame of a condition kind; kinds below 0 or above 6 have none.
FrameLayout ConditionFrameLayout(int sqlConType);

struct PeriodItem {
  QString caption;
  int data = 0;
};
// The period list of the year frames: the twelve months of frame 1, the
// four quarters of frame 6; empty for the others.
QList<PeriodItem> PeriodItems(int sqlConType);

// The group table of a grid type's group condition ("Pub_CusGroup" …),
// empty when the grid type lies in none of the ranges.
QString GetTableGroup(int gridType);

// How a condition control's list is loaded when it first takes the focus.
enum class ConditionListLoad {
  GroupTable,  // the rows of the grid type's group table, once
  Region,      // the shared region lists, at every focus
  Nothing,     // a city: its list follows the province
  Once,        // the field's own list (or the date ranges), once
};
ConditionListLoad ConditionListLoadOf(const QString& fieldName);

}  // namespace reports
