#pragma once
// Small shared services: the SQL Server form of an Access statement, weighing
// scale barcodes, the record type of a group row, pictures from a path.

#include <QImage>
#include <QString>
#include <QVariant>

#include "core/Decimal.h"
#include "core/db/DbTool.h"

namespace params::mdlSystem {

// "#" becomes "'", "time()", "now()" and "date()" become "getdate()" (exact,
// case-sensitive), outside string literals only. The database layer already
// runs Access statements on both engines; this is for text that must read as
// the server dialect.
QString ConvertSqlToServer(const QString& sql);

struct ScaleBarCode {
  QString code;          // goods code
  core::Decimal quantity;
  core::Decimal money;
};
// Splits a scale barcode by the mask: "F" prefix digit, "W" goods code digit,
// "N" quantity digit, "E" money digit (both with two implied decimals), any
// other letter or no letter: ignored.
ScaleBarCode ParseScaleBarCode(const QString& barcode, const QString& mask);
// The same with the account set's mask gStrBarCodeMode, set to the default
// "FFWWWWWNNNNNC" first when it is empty.
ScaleBarCode ParseScaleBarCode(const QString& barcode);

// The GridType of the table's row with that ID in the account set `db` as a
// number, 0 when there is no such row; an invalid QVariant (after a warning
// with the error) when the query fails.
QVariant GetGridTypeByID(core::DbTool& db, const QString& table, qint64 id);

// Loads a picture from a file path (also percent-encoded or a file: URL) or
// an http(s) address. False, and `picture` null, when it does not load.
bool LoadPicturePath(const QString& pathOrUrl, QImage& picture);

}  // namespace params::mdlSystem
