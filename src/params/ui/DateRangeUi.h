#pragma once
// The date-range presets on the widgets of search bars: the search button's
// drop-down menu, the two date pickers, the date-range combo.

#include <QString>

class QComboBox;
class QDateTimeEdit;
class QToolButton;

namespace params::mdlSystem {

// Gives the button its drop-down menu of the thirteen presets (each action
// carries its key as data and object name). Built once per button: a button
// whose "tag" property is 1 keeps its menu. `mode` is 0 or 1 (date field or
// not); both build the same menu.
void InitDateButtonMenu(QToolButton* button, int mode);
// Sets the pickers from a menu key (any case): start first, then end. An
// unknown key or an unreadable DayTimeStart is logged and changes nothing.
void TbrButtonMenuClick(const QString& key, QDateTimeEdit* start, QDateTimeEdit* end);
// Adds 所有, 本年至今, 本月至今, 自定义 with their item data, without clearing.
void LoadDateRangeList(QComboBox* combo);
// Sets the pickers from the combo's text.
void SetDateRangeByName(QComboBox* combo, QDateTimeEdit* start, QDateTimeEdit* end);

}  // namespace params::mdlSystem
