#pragma once
// The ".tab" template file: versioned UTF-8 text, one item per line (see
// docs/report-templates.md). Reading is tolerant of items and keys it does
// not know, so a later version of the same major format still opens.

#include <QByteArray>
#include <QString>

#include "reports/templates/Sheet.h"

namespace reports::tabformat {

inline constexpr int kVersion = 1;
inline constexpr char kMagic[] = "tvbath-report";

struct ReadResult {
  bool ok = false;
  int version = 0;
  QString error;
};

// Replaces the sheet by the template of the text. On failure the sheet is
// left as it was.
ReadResult Read(const QByteArray& text, Sheet& sheet);
QByteArray Write(const Sheet& sheet);

ReadResult LoadFile(const QString& path, Sheet& sheet);
// Written whole or not at all (a failed save keeps the old file).
bool SaveFile(const QString& path, const Sheet& sheet, QString* error = nullptr);

}  // namespace reports::tabformat
