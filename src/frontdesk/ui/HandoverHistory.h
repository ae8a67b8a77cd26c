#pragma once
// The past handovers: the report browser on the stored report that lists
// them, shown modally over the handover dialog.

class QWidget;

namespace frontdesk {

// The stored report (AnlyList) of past handovers.
inline constexpr int kHandoverHistoryReport = 2739;

// Opens the report browser on the past handovers with its report tree,
// modal over `over`, and returns when the user closes it.
void ShowHandoverHistory(QWidget* over);

}  // namespace frontdesk
