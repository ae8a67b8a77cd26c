#include "rooms/TileLinks.h"

#include <QString>

#include "core/db/DbTool.h"
#include "core/db/Recordset.h"
#include "core/db/ScopedTransaction.h"

namespace rooms::mdlHotel {

bool RelinkNestedTiles(core::DbTool& db, QString* error) {
  core::ScopedTransaction tx(db);
  const auto fail = [&] {
    if (error) *error = db.LastError();
    tx.Rollback();
    return false;
  };
  if (!tx.ok()) return fail();
  for (const char* name : {"YL_SP", "Hotel", "CY_Table", "YL_Hotel"}) {
    const QString table = QString::fromLatin1(name);
    if (!db.TableExists(table)) continue;
    // Each pass lifts the tiles one level, to their main tile's main tile; a
    // chain is as long as the tiles of its group at most (a ring of
    // attachments, which no merge writes, stops there).
    const QString lift =
        QStringLiteral("Update %1 Set ParentID=(Select P.ParentID From %1 P Where P.ID=%1.ParentID), "
                       "ParentCode=(Select P.ParentCode From %1 P Where P.ID=%1.ParentID) "
                       "Where ParentID<>0 And Exists (Select 1 From %1 P Where P.ID=%1.ParentID And P.ParentID<>0 "
                       "And P.ID<>%1.ID)")
            .arg(table);
    core::RecordsetPtr count = db.OpenRecordset(QStringLiteral("Select Count(*) From %1").arg(table));
    if (!count) return fail();
    const qint64 tiles = count->Eof() ? 0 : count->Field(0).toLongLong();
    for (qint64 pass = 0; pass < tiles; ++pass) {
      if (!db.Execute(lift)) return fail();
      if (db.RowsAffected() == 0) break;
    }
  }
  return tx.Commit() || fail();
}

}  // namespace rooms::mdlHotel
