#pragma once
// Display formats of grid columns. A format only changes what a cell shows:
// the stored text stays what was written (a "#,##0" column shows 1200 as
// "1,200" while its text stays "1200").
//
// Formats are the classic ones the layout tables hold: number patterns
// ("#,##0.00", "0.00", "0%", "#,##0;(#,##0);-"), named formats ("Standard",
// "Fixed", "Currency", "Percent", "General Number", "Scientific",
// "Yes/No", "True/False", "On/Off", "Short Date", "Long Date",
// "General Date", "Short Time", "Long Time") and date patterns in either
// spelling ("yyyy-mm-dd hh:nn:ss", "yyyy-MM-dd HH:mm"). A text that does not
// fit its format (not a number, not a date) shows unchanged.

#include <QString>

namespace grid {

QString FormatCellText(const QString& text, int dataType, const QString& format);

// True when the format formats dates or times.
bool IsDateFormat(const QString& format);

// The Qt date-time pattern of a date format ("yyyy-mm-dd" -> "yyyy-MM-dd").
QString DateFormatToQt(const QString& format);

// A number under a number pattern; exposed for the formats' tests.
QString FormatNumber(double v, const QString& format);

}  // namespace grid
