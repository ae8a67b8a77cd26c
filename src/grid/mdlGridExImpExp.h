#pragma once
// Copying one layout (a head row and its detail rows) between the system
// database and a layout file: the grid style file and the shipped layout file.

#include <QString>
#include <QVariant>

namespace core {
class DbTool;
}

namespace grid::mdlGridEx {

// Direction 1 imports from `file` into the system database, -1 exports the
// other way. The head row whose link field equals `key` (its ID when the link
// field is "ObjID") is copied field by field over the target's row, which is
// added when missing; the target's detail rows of the key are replaced by the
// source's: imported ones numbered after the system table's rows, exported
// ones with their own IDs. Fields one side lacks are skipped. One layout is
// all or nothing: a source without the head row, or any failure, changes
// nothing, is logged and gives false. Key 0 does nothing.
bool GridDispImpExpSingle(int direction, const QVariant& key, const QString& headTable, const QString& detailTable,
                          const QString& linkField, core::DbTool& file);

}  // namespace grid::mdlGridEx
