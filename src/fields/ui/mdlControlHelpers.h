#pragma once
// Small control services of every window: recent-entry lists of combo boxes,
// emptying a window's inputs, and the Cut / Copy / Paste commands of the
// main window on the active control.

#include <QString>

class QComboBox;
class QWidget;

namespace fields::mdlControl {

// Keeps a recent-entry list (8 entries, newest first): a text already listed
// in any letter case keeps its place; a new one goes first and the ninth
// entry goes (one per addition). Returns the text's index.
int AddToComboBoxList(QComboBox* combo, const QString& text);
// Text boxes (single and multi-line plain text) of the window become empty,
// date pickers show now; everything else is left alone.
void ClearFormCtrls(QWidget* form);

// Cut, paste and copy on a grid (its cell or open cell editor), a text box
// or a multi-line text (read-only ones only copy; password boxes never give
// their text away), an editable combo box, or a control that offers the
// invokable methods OnCut / OnPaste / OnCopy. Other controls are left alone.
void EditCut(QWidget* control);
// The control the edit commands act on for a focused widget: the grid that
// holds it (the grid's view or its open cell editor), else the widget.
QWidget* CommandTarget(QWidget* focus);
void EditPaste(QWidget* control);
void EditCopy(QWidget* control);

}  // namespace fields::mdlControl
