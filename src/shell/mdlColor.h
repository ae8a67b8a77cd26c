#pragma once
// The state colours: one text / background pair per front-desk tile state and
// a few other objects, kept in the colour table of the account set
// (SoftParm.TableColor, rows of SoftParm.ColorObjID). Element ID + 1 of the
// arrays holds the colours of row ID, so the board paints a tile of state s
// with gForeColors[s + 1] / gBackColors[s + 1]. The states are those the
// board stores: 0 可供, 1 开单, 2 预订, 3 清洁, 4 维修, 5 保留, 6 停用.
// Colour values are the classic integers: red + 256 * green + 65536 * blue,
// negative values name system colours (0x80000005 the window background).

#include <array>
#include <memory>

#include <QColor>
#include <QString>

namespace core {
class DbTool;
class Recordset;
}

namespace shell {

inline constexpr int kStateColorCount = 22;
extern std::array<qint32, kStateColorCount> gForeColors;
extern std::array<qint32, kStateColorCount> gBackColors;

// The setting that holds element 10 of gBackColors (row 9, the object background).
inline constexpr char kObjBackColorSetting[] = "ObjBackColor9";
inline constexpr qint32 kWindowBackgroundColor = qint32(0x80000005u);

// A classic colour value as a QColor; system colours from the application palette.
// (The colour page of the options dialog is shell/ui/mdlColorGrid.h.)
QColor OleColor(qint32 value);
qint32 ToOleColor(const QColor& color);
// The pair of a tile state (0..20).
QColor StateForeColor(int state);
QColor StateBackColor(int state);

namespace mdlColor {

// Loads both arrays from the colour table of the account set `db`. Nothing
// happens while ColorObjID is 0. A row ID outside -1..20 stops the load with
// one error-log line; the rows before it stay loaded.
void InitGridColorDispFromDB(core::DbTool& db);
// The rows of the colour table in order; nullptr when the table name is no
// identifier or the read fails.
std::shared_ptr<core::Recordset> OpenColorRows(core::DbTool& db);

// "恢复默认颜色": slots 1..11 of both arrays from SysInfo.ini, section Color
// (ForeColor / BackColor, default 0).
void LoadIniColor();

}  // namespace mdlColor
}  // namespace shell
