#include "fields/ui/mdlControlSplitter.h"

#include <numeric>
#include <optional>

#include <QEvent>
#include <QPointer>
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

// The smallest share of an open pane: a stored size from a larger window,
// or from a page saved while hidden, must not squeeze the pane or its
// neighbour to nothing.
int UsableSize(int together) { return qMin(together / 2, qMax(60, together / 6)); }

// The neighbouring pane gives or takes the difference, so that the others
// keep their sizes. An open pane (twips above 0) and its neighbour both keep
// a usable size.
void SetPaneSize(QSplitter* s, int index, int twips) {
  QList<int> sizes = s->sizes();
  int wanted = qMax(0, ToPixels(twips));
  const int other = index + 1 < sizes.size() ? index + 1 : index - 1;
  if (other >= 0) {
    const int together = sizes[other] + sizes[index];
    if (wanted > 0 && together > 0) {
      // A pane that asks for a least size of its own (a bill's header) keeps it.
      const auto least = [&](int pane) {
        const QWidget* w = s->widget(pane);
        const int own = s->orientation() == Qt::Vertical ? qMax(w->minimumHeight(), w->minimumSizeHint().height())
                                                         : qMax(w->minimumWidth(), w->minimumSizeHint().width());
        return qMin(together / 2, qMax(UsableSize(together), own));
      };
      wanted = qBound(least(index), wanted, together - least(other));
    }
    sizes[other] = qMax(0, together - wanted);
  }
  sizes[index] = wanted;
  s->setSizes(sizes);
}

// A splitter not shown yet has no sizes of its own (its page is hidden or
// its window not laid out): the stored size is given again when it first
// shows, against the room it has then.
class SizeOnShow final : public QObject {
 public:
  SizeOnShow(QSplitter* s, int index, int twips) : QObject(s), splitter_(s), index_(index), twips_(twips) {
    s->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == splitter_ && (event->type() == QEvent::Show || event->type() == QEvent::Resize) &&
        splitter_->isVisible()) {
      const QList<int> sizes = splitter_->sizes();
      if (std::accumulate(sizes.cbegin(), sizes.cend(), 0) > 0) {
        splitter_->removeEventFilter(this);
        SetPaneSize(splitter_, index_, twips_);
        deleteLater();
      }
    }
    return false;
  }

 private:
  QPointer<QSplitter> splitter_;
  int index_;
  int twips_;
};

void RestorePaneSize(QSplitter* s, int index, int twips) {
  SetPaneSize(s, index, twips);
  if (twips > 0 && !s->isVisible()) new SizeOnShow(s, index, twips);
}

}  // namespace

bool RegLoadSaveElasticPos(const QString& rowName, QSplitter* splitter, int sizeKind, int index, int& state,
                           int firstTwips) {
  if (!core::gDbSys) return kSRegNameLog.Fail(QStringLiteral("RegLoadSaveElasticPos"), QStringLiteral("no system database"));
  return RegLoadSaveElasticPos(*core::gDbSys, rowName, splitter, sizeKind, index, state, firstTwips);
}

bool RegLoadSaveElasticPos(core::DbTool& sys, const QString& rowName, QSplitter* splitter, int sizeKind, int index,
                           int& state, int firstTwips) {
  const QString procedure = QStringLiteral("RegLoadSaveElasticPos");
  const auto current = PaneSize(splitter, sizeKind, index);
  if (!current) return kSRegNameLog.Fail(procedure, QStringLiteral("no pane %1 of kind %2").arg(index).arg(sizeKind));
  const std::optional<PaneState> stored = LoadPaneState(sys, rowName, sizeKind);
  if (!stored) return false;
  state = stored->state;
  // Without a stored size an open pane takes its first size, or keeps the
  // size its window gave it (a page not shown yet has none to give back).
  if (state == 1 && !stored->size) {
    if (firstTwips > 0) RestorePaneSize(splitter, index, firstTwips);
    return true;
  }
  RestorePaneSize(splitter, index, state == 1 ? *stored->size : 0);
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
