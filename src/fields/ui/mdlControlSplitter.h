#pragma once
// The size of one pane of a splitter and whether it is open, kept in a row
// of RegPostion of the system database (columns Name, State, Width, Height
// only). Windows name the row after themselves and the splitter
// ("frmDocumentelcMain"). Sizes are twips; a size of 20 or less is never
// stored, so a collapsed pane keeps its last open size.

#include <QString>

#include "fields/PaneSizeStore.h"

class QSplitter;

namespace core {
class DbTool;
}

namespace fields::mdlControl {

// Size kinds (fields::kElasticRowHeight, kElasticColWidth): the height of
// pane `index` of a vertical splitter, or the width of pane `index` of a
// horizontal one.
using fields::kElasticColWidth;
using fields::kElasticRowHeight;

// Restores the pane from its row (state 1 open at the stored size, any other
// state collapsed); without a row (or a size in it) the pane takes
// `firstTwips` when that is above 0, else keeps its size, and `state` is 1.
// False (logged) when the row cannot be read or the splitter has no such pane.
bool RegLoadSaveElasticPos(const QString& rowName, QSplitter* splitter, int sizeKind, int index, int& state,
                           int firstTwips = 0);
bool RegLoadSaveElasticPos(core::DbTool& sys, const QString& rowName, QSplitter* splitter, int sizeKind, int index,
                           int& state, int firstTwips = 0);
// Stores the state and, when it is above 20 twips, the pane's size.
bool RegSaveElasticPos(const QString& rowName, QSplitter* splitter, int sizeKind, int index, int state);
bool RegSaveElasticPos(core::DbTool& sys, const QString& rowName, QSplitter* splitter, int sizeKind, int index,
                       int state);

}  // namespace fields::mdlControl
