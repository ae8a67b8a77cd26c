#pragma once
// The colour and size groups of the open account set, each with its members,
// held in memory for the bill window, the goods grids and the goods catalogue,
// and their drop-down list texts. Rebuilt each time the main window opens the
// account set's module window; rows changed meanwhile show after the next one.

#include <optional>

#include <QList>
#include <QString>

#include "grid/GridHooks.h"
#include "params/clsCalcParm.h"

namespace goods {

// Members of one group: key member ID + "K"; item Key (the same), Code, name;
// in the member table's OrderNo order.
using MemberDict = params::CalcParmDict;
// Groups: key group ID + "K"; item the group's members; in OrderNo order.
using ColorSizeDict = params::KeyedDict<MemberDict>;

extern ColorSizeDict gColorDict;
// The size groups (FZ_SizeGroup) with their sizes: what the goods grids show
// as size columns.
extern ColorSizeDict gSizeGroupDict;
// "#" + ID + ";" + Name per group, joined by "|": the groups' drop-down list.
extern QString gColorList;
extern QString gSizeList;

namespace mdlJxc {

// Replaces the dictionary and the list text with the groups of the kind
// ("Color" or "Size") and their members. A group or member met twice keeps
// its first entry.
void InitColorSizeDic(const QString& kind, ColorSizeDict& dict, QString& list);
// Replaces the member dictionary with the members of one group.
void InitColorSizeDicChild(const QString& kind, int groupId, MemberDict& dict);
// Colours, then sizes, into the four globals.
void InitColorSizeDicAll();

// The sizes of a size group in order, for the grid's size columns; nullopt
// for a group gSizeGroupDict does not hold.
std::optional<QList<grid::SizeItem>> SizeGroupSizes(int groupId);

}  // namespace mdlJxc
}  // namespace goods
