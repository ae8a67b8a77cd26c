#pragma once
// The fonts a sheet is painted with on a device.
//
// Qt keeps one glyph engine for all fonts of a face and pixel size, and a
// font that loads it writes the engine's point size as seen at its own
// device's resolution. A sheet's point sizes are scaled to the device (a
// 9 pt cell asks 2.88 pt on a 300 dpi PDF, the pixel size the screen's 9 pt
// has), so a sheet painted on paper could leave the program's menus and
// windows drawing their text at 2.88 pt for the rest of the run. On a device
// whose resolution is not the screen's, the sheet's fonts keep glyph engines
// of their own.

#include <QFont>

class QPaintDevice;

namespace reports {

QFont DeviceFont(QFont font, const QPaintDevice* device);

}  // namespace reports
