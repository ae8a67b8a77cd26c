/*
 * Reads and writes one window's place as a row found by its key. Load and Save run the same query,
 * and Save adds a row when the key has none.
 */
#include "core/DbPositionStore.h"

#include "core/Decimal.h"
#include "core/db/DbTool.h"
#include "core/db/Recordset.h"

namespace core {

namespace {
const QString kSelect = QStringLiteral("Select * From RegPostion Where Name =?");

// A half goes to the even neighbour: 2.5 gives 2 and 3.5 gives 4. Null or unreadable text gives 0.
qint32 whole(const Recordset& rs, const QString& field) {
  return qint32(Decimal::FromVariant(rs.Field(field)).round(0, Decimal::Rounding::HalfEven).toInt64());
}
}  // namespace

PositionStore::LoadStatus DbPositionStore::Load(const QString& windowKey, WindowPlace& place) {
  const RecordsetPtr rs = db_.OpenRecordset(kSelect, {windowKey});
  // No recordset means the read failed, which is kept apart from a key without a row. In both
  // cases the caller's place is untouched.
  if (!rs) return LoadStatus::Failed;
  if (rs->RecordCount() <= 0) return LoadStatus::Missing;
  rs->MoveFirst();
  place.State = whole(*rs, QStringLiteral("State"));
  place.Left = whole(*rs, QStringLiteral("Left"));
  place.Top = whole(*rs, QStringLiteral("Top"));
  place.Width = whole(*rs, QStringLiteral("Width"));
  place.Height = whole(*rs, QStringLiteral("Height"));
  return LoadStatus::Found;
}

bool DbPositionStore::Save(const QString& windowKey, const WindowPlace& place, bool withPlace) {
  const RecordsetPtr rs = db_.OpenRecordset(kSelect, {windowKey});
  if (!rs) return false;
  if (rs->RecordCount() > 0) {
    rs->MoveFirst();
  } else if (!rs->AddNew()) {
    return false;
  }
  bool ok = rs->SetField(QStringLiteral("Name"), windowKey);
  // The write stands before "&& ok", so one failed field does not keep the later ones from being
  // set, yet the result still ends up false.
  ok = rs->SetField(QStringLiteral("State"), place.State) && ok;
  if (withPlace) {
    ok = rs->SetField(QStringLiteral("Left"), place.Left) && ok;
    ok = rs->SetField(QStringLiteral("Top"), place.Top) && ok;
    ok = rs->SetField(QStringLiteral("Width"), place.Width) && ok;
    ok = rs->SetField(QStringLiteral("Height"), place.Height) && ok;
  }
  return rs->Update() && ok;
}

}  // namespace core
