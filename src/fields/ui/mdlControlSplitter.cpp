#include "fields/ui/mdlControlSplitter.h"

#include <optional>

#include <QSplitter>

#include "core/DbGlobals.h"
#include "core/ModuleLog.h"
#include "core/db/DbTool.h"
#include "core/mdlFile.h"
#include "core/mdlReg.h"
#include "fields/ui/ControlWidgets.h"

namespace fields::mdlControl {

namespace {

const core::ModuleLog kSRegNameLog(QStringLiteral("sRegName"));

// The pane's size in twips; nullopt when the splitter has no such pane of
// that kind (rows are the panes of a vertical splitter, columns of a
// horizontal one).
std::optional<int> PaneSize(const QSplitter* s, int kind, int index) {
  if (!s) return std::nullopt;
  const Qt::Orientation wanted = kind == kElasticRowHeight ? Qt::Vertical : Qt::Horizontal;
  if ((kind != kElasticRowHeight && kind != kElasticColWidth) || s->orientation() != wanted) return std::nullopt;
  const QList<int> sizes = s->sizes();
  if (index < 0 || index >= sizes.size()) return std::nullopt;
  return sizes[index] * core::mdlReg::kTwipsPerPixel;
}

// The neighbouring pane gives or takes the difference, so that the others
// keep their sizes.
void SetPaneSize(QSplitter* s, int index, int twips) {
  QList<int> sizes = s->sizes();
  const int wanted = qMax(0, ToPixels(twips));
  const int other = index + 1 < sizes.size() ? index + 1 : index - 1;
  if (other >= 0) sizes[other] = qMax(0, sizes[other] + sizes[index] - wanted);
  sizes[index] = wanted;
  s->setSizes(sizes);
}

}  // namespace

bool RegLoadSaveElasticPos(const QString& rowName, QSplitter* splitter, int sizeKind, int index, int& state) {
  if (!core::gDbSys) return kSRegNameLog.Fail(QStringLiteral("RegLoadSaveElasticPos"), QStringLiteral("no system database"));
  return RegLoadSaveElasticPos(*core::gDbSys, rowName, splitter, sizeKind, index, state);
}

bool RegLoadSaveElasticPos(core::DbTool& sys, const QString& rowName, QSplitter* splitter, int sizeKind, int index,
                           int& state) {
  const QString procedure = QStringLiteral("RegLoadSaveElasticPos");
  const auto current = PaneSize(splitter, sizeKind, index);
  if (!current) return kSRegNameLog.Fail(procedure, QStringLiteral("no pane %1 of kind %2").arg(index).arg(sizeKind));
  const std::optional<PaneState> stored = LoadPaneState(sys, rowName, sizeKind);
  if (!stored) return false;
  state = stored->state;
  SetPaneSize(splitter, index, state == 1 ? stored->size.value_or(*current) : 0);
  return true;
}

bool RegSaveElasticPos(const QString& rowName, QSplitter* splitter, int sizeKind, int index, int state) {
  if (!core::gDbSys) return kSRegNameLog.Fail(QStringLiteral("RegSaveElasticPos"), QStringLiteral("no system database"));
  return RegSaveElasticPos(*core::gDbSys, rowName, splitter, sizeKind, index, state);
}

bool RegSaveElasticPos(core::DbTool& sys, const QString& rowName, QSplitter* splitter, int sizeKind, int index,
                       int state) {
  const QString procedure = QStringLiteral("RegSaveElasticPos");
  const auto size = PaneSize(splitter, sizeKind, index);
  if (!size) return kSRegNameLog.Fail(procedure, QStringLiteral("no pane %1 of kind %2").arg(index).arg(sizeKind));
  return SavePaneState(sys, rowName, sizeKind, state, *size);
}

}  // namespace fields::mdlControl
