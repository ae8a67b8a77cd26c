/*
 * Looks up a partner record and copies its columns into a room's working record or into a list of
 * header field and text pairs. The lookup hands back an open recordset, and the fill functions
 * read its current row without moving it. A column the record lacks is skipped, so the same code
 * serves tables with different columns.
 */
#include "billwindow/PartnerFill.h"

#include "core/db/Recordset.h"
#include "rooms/clsHotel.h"

namespace billwindow {

namespace {

// Each pair is header field first, record column second. An empty recordset gives an empty list,
// so the caller overwrites nothing.
HeaderValues Values(core::Recordset& rs, const std::initializer_list<std::pair<const char*, const char*>>& map) {
  HeaderValues out;
  if (rs.Eof()) return out;
  for (auto [field, column] : map)
    if (rs.HasField(QLatin1String(column))) out.append({QLatin1String(field), rs.Text(QLatin1String(column))});
  return out;
}

}  // namespace

core::RecordsetPtr FindPartner(core::DbTool& db, const QString& table, const QString& code, const QString& name) {
  // The table name is put into the SQL text, as a placeholder cannot stand for it; it must
  // therefore pass as an identifier and be quoted, while code and name are bound as values.
  if (!core::DbTool::IsValidIdentifier(table)) return {};
  const QString t = core::DbTool::QuoteIdentifier(table);
  if (!code.isEmpty()) {
    core::RecordsetPtr rs = db.OpenRecordset(QStringLiteral("Select * From %1 Where Code=?").arg(t), {code});
    // A null result is returned as it is: only a code query that ran and found no row goes on to
    // the name.
    if (!rs || !rs->Eof()) return rs;
  }
  return db.OpenRecordset(QStringLiteral("Select * From %1 Where Name=? Order By ID").arg(t), {name});
}

core::Decimal FillRoomFromMember(rooms::clsHotel& room, core::Recordset& rs) {
  // Without a record the room stays as it was and its present discount is returned.
  if (rs.Eof()) return room.Agio;
  const auto text = [&rs](const char* column, QString& target) {
    if (rs.HasField(QLatin1String(column))) target = rs.Text(QLatin1String(column));
  };
  text("Code", room.CustomerCode);
  text("Name", room.Customer);
  text("MemGrade", room.CusGrade);
  text("HomeAddress", room.CusAddress);
  text("IDNumber", room.IDNumber);
  text("IDClass", room.IDClass);
  text("Phone", room.Tel);
  text("Sex", room.Sex);
  // A record without this column leaves the room's discount alone; one that has it with 0 or no
  // number sets 1.
  if (rs.HasField(QStringLiteral("YHAgio"))) {
    const core::Decimal agio = core::Decimal::LeadingNumber(rs.Text(QStringLiteral("YHAgio")));
    room.Agio = agio.isZero() ? core::Decimal(1) : agio;
  }
  return room.Agio;
}

HeaderValues CustomerHeaderValues(core::Recordset& rs) {
  return Values(rs, {{"JHAddress", "CorpAddress"},
                     {"LinkMan", "LinkMan"},
                     {"LinkCall", "Phone"},
                     {"Custom1", "CrmCust1"},
                     {"Custom2", "CrmCust2"},
                     {"EmpMan", "BillMan"},
                     {"CorpFax", "CorpFax"},
                     {"CustomerCode", "Code"},
                     // A member's stored value, where the header shows it (the checkout).
                     {"TotalJE", "TotalJE"}});
}

// LinkCall comes from CorpTel here, whereas a customer fills it from Phone.
HeaderValues VendorHeaderValues(core::Recordset& rs) {
  return Values(rs, {{"LinkMan", "LinkMan"},
                     {"LinkCall", "CorpTel"},
                     {"HeadShip", "HeadShip"},
                     {"CorpFax", "CorpFax"},
                     {"CorpAddress", "CorpAddress"},
                     {"CustomerCode", "Code"}});
}

}  // namespace billwindow
