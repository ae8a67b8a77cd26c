#pragma once
// A chosen partner copied into the bill: a member into a front-desk bill's
// working record, and the header fields a customer or vendor fills. The
// partner is found by the code the header already holds when there is one,
// by name only otherwise (names need not be unique).

#include <QList>
#include <QString>

#include "core/Decimal.h"
#include "core/db/DbTool.h"

namespace rooms {
class clsHotel;
}

namespace billwindow {

// The partner of `table` ("Pub_Customer", "Pub_Vender", "Member"): by code
// when the code names one, else the first of that name. Null when the
// query failed; empty when there is none.
core::RecordsetPtr FindPartner(core::DbTool& db, const QString& table, const QString& code, const QString& name);

// A member or customer record into the working record of a front-desk bill;
// returns the discount it brings (an empty or zero YHAgio is no discount, 1).
core::Decimal FillRoomFromMember(rooms::clsHotel& room, core::Recordset& rs);

// The header fields a customer / vendor record fills, with their texts
// (empty for a null); fields whose column the record lacks are left out.
using HeaderValues = QList<std::pair<QString, QString>>;
HeaderValues CustomerHeaderValues(core::Recordset& rs);
HeaderValues VendorHeaderValues(core::Recordset& rs);

}  // namespace billwindow
