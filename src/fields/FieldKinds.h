#pragma once
// How a record field is treated by its classic type code (the codes
// core::Recordset::FieldAdoType reports: 3 integer, 5 double, 131 decimal,
// 7 date, 202 text, 205 binary), truth values of texts, and the web address
// of a stored picture. Shared by the value transfer and the search panels.

#include <optional>

#include <QString>

namespace core {
class Recordset;
}

namespace fields {

// 1 numeric (2 to 6, 14, 16 to 21, 131), 2 date (7, 133 to 135), 3 boolean
// (11), 0 anything else.
int GetFieldKind(int adoType);
bool IsNumericType(int adoType);
// The kind of a recordset field by name; nullopt when the recordset lacks it.
std::optional<int> FieldKindOf(const core::Recordset& rs, const QString& field);

// "True" / "False" (any case) or a number (any number but 0 is true);
// nullopt for the empty text and any other text.
std::optional<bool> TruthValue(const QString& text);
// False for "" and for a text without a truth value.
bool StrToBool(const QString& text);

// The web address of a stored picture: gServerHTTP without a trailing "/",
// "http://" in front when it does not begin with "http", then "/" and the path.
QString GetHttpUrl(const QString& storedPath);

}  // namespace fields
