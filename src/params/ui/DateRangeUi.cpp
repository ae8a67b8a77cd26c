/*
 * Connects the date presets to the widgets of a search bar. A menu key or the combo's text is
 * turned into a range by the date-range functions, and Apply then writes both ends into the
 * pickers. When no range comes back, both pickers keep their values.
 */
#include "params/ui/DateRangeUi.h"

#include <QAction>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QMenu>
#include <QToolButton>

#include "core/mdlFile.h"
#include "params/DateRange.h"
#include "platform/Clock.h"

namespace params::mdlSystem {

namespace {

// A picker whose range is narrower than the preset (1900 for "所有") is
// widened rather than clamping the value.
void Set(QDateTimeEdit* picker, const QDateTime& value) {
  if (!picker) return;
  if (value < picker->minimumDateTime()) picker->setMinimumDateTime(value);
  if (value > picker->maximumDateTime()) picker->setMaximumDateTime(value);
  picker->setDateTime(value);
}

void Apply(const DateRange& r, QDateTimeEdit* start, QDateTimeEdit* end) {
  Set(start, r.start);
  Set(end, r.end);
}

}  // namespace

void InitDateButtonMenu(QToolButton* button, int /*mode*/) {
  if (!button) return;
  button->setPopupMode(QToolButton::MenuButtonPopup);
  // The tag alone is not enough: a tagged button whose menu is gone gets a new one.
  if (button->property("tag").toInt() == 1 && button->menu()) return;
  QMenu* menu = button->menu();
  if (!menu) {
    menu = new QMenu(button);
    button->setMenu(menu);
  }
  // An untagged button may already have a menu; it is reused, and its former entries are dropped.
  menu->clear();
  for (const DateMenuItem& item : DateMenuItems()) {
    QAction* a = menu->addAction(item.caption);
    a->setObjectName(item.key);
    a->setData(item.key);
  }
  button->setProperty("tag", 1);
}

void TbrButtonMenuClick(const QString& key, QDateTimeEdit* start, QDateTimeEdit* end) {
  const QTime dayStart = DayTimeStart();
  // The start of the day is checked first, so with an invalid time the key is not looked up and
  // the log names the time as the cause.
  const auto r = dayStart.isValid() ? MenuPresetRange(key, platform::Today(), dayStart) : std::nullopt;
  if (!r) {
    core::mdlFile::WriteErrorLog(QStringLiteral("mdlSystem"), QStringLiteral("TbrButtonMenuClick"), QString(),
                                 dayStart.isValid() ? QStringLiteral("unknown date preset: ") + key
                                                    : QStringLiteral("DayTimeStart is no time of day"));
    return;
  }
  Apply(*r, start, end);
}

void LoadDateRangeList(QComboBox* combo) {
  if (!combo) return;
  for (const DateRangeName& n : DateRangeNames()) combo->addItem(n.name, n.data);
}

void SetDateRangeByName(QComboBox* combo, QDateTimeEdit* start, QDateTimeEdit* end) {
  if (!combo) return;
  // The text is resolved against the current moment, not just today's date as for the menu
  // presets.
  if (const auto r = NamedRange(combo->currentText(), platform::Now())) Apply(*r, start, end);
}

}  // namespace params::mdlSystem
