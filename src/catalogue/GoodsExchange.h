#pragma once
// The goods exchange file: a whole catalogue (groups, goods and bills of
// material) in a SQLite file made from the template Data/tvMtl.mtl. Export
// writes a database's catalogue into a file, import merges a file's
// catalogue into a database's by goods code, and a file can be opened in
// place of the account set. Rows move column by column by name with their
// IDs, so group links stay valid. Each side is written in one transaction:
// a failure leaves it as it was and says so.

#include <memory>

#include <QString>

#include "core/db/DbTool.h"
#include "goods/Outcome.h"

namespace catalogue {

// The three tables of a catalogue, in the order they are copied.
QStringList ExchangeTables();

// The file at `path` with the window's catalogue of `source`. A file that
// does not exist yet starts as a copy of `templatePath`; an existing one
// keeps its other tables (its price list). The note "保存成功!" only when
// every row was copied.
goods::Outcome ExportCatalogue(core::DbTool& source, const QString& path, const QString& templatePath);

// The refusal of an import for the logged-in user; empty when allowed.
QString ImportRefusal();
// The catalogue of `target` made the file's, all or nothing: the groups are
// the file's; a goods of both takes the file's columns and keeps its ID
// (bills name it by its code); a goods only in the target goes with its
// own parts, unless rows keep it (bills, stock, another goods' bill of
// material): it stays, and the notes name it. The bills of material of the
// file's goods are the file's.
goods::Outcome ImportCatalogue(core::DbTool& target, const QString& path);

// The file opened as a catalogue database (its list view made when
// missing); null when it is no exchange file or does not open.
std::shared_ptr<core::DbTool> OpenExchangeFile(const QString& path);

}  // namespace catalogue
