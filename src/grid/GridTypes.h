#pragma once
// Codes shared by the grid control and the grid code built on it. The numbers
// are the ones stored in the layout tables and used by the grid routines, so
// they stay as plain ints wherever a caller passes them through.

#include <QtGlobal>
#include <qnamespace.h>

namespace grid {

// Sizes in the grid API are twips: 1440 twips = 96 device-independent pixels.
inline constexpr int kTwipsPerPixel = 15;
inline int TwipsToPixels(int twips) { return twips <= 0 ? 0 : (twips + kTwipsPerPixel / 2) / kTwipsPerPixel; }
inline int PixelsToTwips(int px) { return px * kTwipsPerPixel; }

// Default width of a column nobody sized (twips).
inline constexpr int kDefaultColWidth = 960;

// Properties of Cell(property, row1, col1, row2, col2).
enum CellProperty {
  CellText = 0,
  CellAlignment = 2,
  CellPicture = 3,
  CellChecked = 5,     // 0 no box, 1 checked, 2 unchecked
  CellBackColor = 6,   // colour number: red + 256*green + 65536*blue, or 0x800000xx system colour
  CellForeColor = 7,
  CellFontBold = 13,
  CellValue = 18,       // numeric value of the cell
  CellTextDisplay = 19, // what the cell shows (format, combo text applied); read only
  CellData = 20,        // hidden data value of the cell, any QVariant
};

// Column data types (variant type numbers).
enum DataTypeCode {
  TypeEmpty = 0,
  TypeInteger = 2,
  TypeLong = 3,
  TypeSingle = 4,
  TypeDouble = 5,
  TypeCurrency = 6,
  TypeDate = 7,
  TypeString = 8,
  TypeBoolean = 11,
  TypeDecimal = 14,
};
inline bool IsNumericType(int t) { return t == 2 || t == 3 || t == 4 || t == 5 || t == 6 || t == 14; }

// Alignment codes: horizontal left/centre/right x vertical top/centre/bottom.
enum AlignmentCode {
  AlignLeftTop = 0, AlignLeftCenter = 1, AlignLeftBottom = 2,
  AlignCenterTop = 3, AlignCenterCenter = 4, AlignCenterBottom = 5,
  AlignRightTop = 6, AlignRightCenter = 7, AlignRightBottom = 8,
  AlignGeneral = 9,  // text left, numbers right
};
// Qt alignment flags of an alignment code (codes out of range: left, centred).
inline Qt::Alignment AlignmentFlags(int code) {
  if (code < 0 || code > 8) code = AlignLeftCenter;
  const Qt::Alignment h = code / 3 == 1 ? Qt::AlignHCenter : code / 3 == 2 ? Qt::AlignRight : Qt::AlignLeft;
  const Qt::Alignment v = code % 3 == 0 ? Qt::AlignTop : code % 3 == 2 ? Qt::AlignBottom : Qt::AlignVCenter;
  return h | v;
}

// Merge modes of MergeCells.
enum MergeMode {
  MergeNever = 0,
  MergeFree = 1,
  MergeRestrictRows = 2,
  MergeRestrictColumns = 3,
  MergeRestrictAll = 4,
  MergeFixedOnly = 5,
};

// Relations of an outline node to another row (GetNodeRow, AddNode).
enum NodeRelation {
  NodeParent = 1,
  NodeFirstChild = 2,
  NodeLastChild = 3,
  NodeFirstSibling = 4,
  NodeLastSibling = 5,
  NodeNextSibling = 6,
  NodePreviousSibling = 7,
};

// Moves of an outline node among its siblings (MoveNode).
enum NodeMove {
  NodeMoveUp = 2,
  NodeMoveDown = 3,
  NodeMoveFirst = 4,
  NodeMoveLast = 5,
};

// IsCollapsed values.
enum CollapsedState { OutlineExpanded = 0, OutlineCollapsed = 2 };

// OutlineBar styles: 0 none; any other draws the +/- tree in OutlineCol.
enum OutlineBarStyle { OutlineBarNone = 0, OutlineBarComplete = 1, OutlineBarSimple = 2,
                       OutlineBarSymbols = 3, OutlineBarCompleteLeaf = 4, OutlineBarSimpleLeaf = 5 };

// Editable: 0 read only, 1 keyboard starts editing, 2 keyboard and mouse.
enum EditableMode { EditNone = 0, EditKeyboard = 1, EditKeyboardMouse = 2 };

// SelectionMode.
enum SelectionModeCode { SelFree = 0, SelByRow = 1, SelByColumn = 2, SelListBox = 3 };

}  // namespace grid
