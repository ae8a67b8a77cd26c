#pragma once
// Saves a workbook as .xlsx through libxlsxwriter. The file is written
// whole or not at all: the book goes to "<path>.part" first and replaces
// an existing file only when complete.

#include <QString>

namespace transfer {

struct Workbook;

bool WriteXlsx(const Workbook& book, const QString& path, QString* error = nullptr);

// Replaces `path` with the finished `part` file; removes `part` on failure.
bool ReplaceWithPart(const QString& part, const QString& path, QString* error);

}  // namespace transfer
