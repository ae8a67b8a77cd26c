#pragma once
// The error log of the room module: every procedure logs under "mdlHotel".

#include <QString>

#include "core/mdlFile.h"

namespace rooms::mdlHotel {

inline void LogError(const QString& procedure, const QString& extra, const QString& text) {
  core::mdlFile::WriteErrorLog(QStringLiteral("mdlHotel"), procedure, extra, text);
}

}  // namespace rooms::mdlHotel
