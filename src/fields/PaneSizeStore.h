#pragma once
// The size of one pane of a splitter and whether it is open, kept in a row
// of RegPostion of the system database (columns Name, State, Width, Height
// only). Windows name the row after themselves and the splitter
// ("frmDocumentelcMain"). Sizes are twips; a size of 20 or less is never
// stored, so a collapsed pane keeps its last open size. The splitter itself
// is the window's (fields/ui/mdlControlSplitter.h).

#include <optional>

#include <QString>

namespace core {
class DbTool;
}

namespace fields {

// Size kinds: the height of a pane of a vertical splitter, or the width of a
// pane of a horizontal one.
inline constexpr int kElasticRowHeight = 4;
inline constexpr int kElasticColWidth = 5;

struct PaneState {
  int state = 1;             // 1 open, anything else collapsed
  std::optional<int> size;   // twips; none without a stored row
};

// The stored state of the row; state 1 and no size when there is no row;
// nullopt (logged) when the row cannot be read.
std::optional<PaneState> LoadPaneState(core::DbTool& sys, const QString& rowName, int sizeKind);
// Stores the state and, when above 20 twips, the size. False (logged) when
// the row cannot be written.
bool SavePaneState(core::DbTool& sys, const QString& rowName, int sizeKind, int state, int sizeTwips);

}  // namespace fields
