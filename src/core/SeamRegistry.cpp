/*
 * Keeps two process-wide collections, the declared seams with their tests and the ids already
 * shown to the user. Declare fills the first, and Missing runs the tests anew on each call, so its
 * answer follows later installs and resets.
 */
#include "core/SeamRegistry.h"

#include <QSet>

#include "core/ModuleLog.h"
#include "platform/PromptService.h"

namespace core::seams {

namespace {
// Built on first use, because Declare runs from namespace-scope constants of other source files,
// whose order of initialisation is not fixed.
QList<SeamInfo>& list() {
  static QList<SeamInfo> seams;
  return seams;
}
QSet<QString>& shown() {
  static QSet<QString> ids;
  return ids;
}
}  // namespace

int Declare(const QString& module, const QString& name, std::function<bool()> installed) {
  SeamInfo info{module, name, std::move(installed)};
  QList<SeamInfo>& seams = list();
  for (SeamInfo& s : seams)
    if (s.id() == info.id()) {
      // Replaced in place, so order and count stay the same. The loop must end here, as info has
      // been moved from.
      s = std::move(info);
      return int(seams.size());
    }
  seams.append(std::move(info));
  return int(seams.size());
}

QList<SeamInfo> Declared() { return list(); }

QStringList Missing() {
  QStringList out;
  for (const SeamInfo& s : list())
    if (!s.installed || !s.installed()) out << s.id();
  return out;
}

QString MissingMessage(const QString& module, const QString& name) {
  return QStringLiteral("系统服务未安装：") + module + QLatin1Char('.') + name +
         QStringLiteral("\n该功能暂时无法使用，请联系开发商！");
}

void ReportMissing(const QString& module, const QString& name) {
  ModuleLog(module).Error(name, QStringLiteral("seam"), QStringLiteral("服务未安装"));
  // Once per run: a loop over many rows must not bury the user in boxes.
  const QString id = module + QLatin1Char('.') + name;
  if (shown().contains(id)) return;
  // Noted before the box opens, so a report that arrives while it is up adds no second box.
  shown().insert(id);
  platform::Warn(MissingMessage(module, name));
}

void ResetReported() { shown().clear(); }

}  // namespace core::seams
