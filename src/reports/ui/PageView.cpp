/*
 * Shows the pages of a report as one vertical stack in a scroll area. PageView passes report,
 * pagination and zoom on to a single Canvas widget, which sizes itself to the whole stack so that
 * the scroll bars reach every page. Painting, CurrentPage() and ShowPage() rely on the same
 * distance from page to page: the zoomed height plus one gap. The canvas shares ownership of the
 * report but keeps a plain pointer to the pagination, which must live until the next SetReport()
 * or Clear().
 */
#include "reports/ui/PageView.h"

#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>

#include "reports/templates/SheetPainter.h"

namespace reports::ui {

namespace {
constexpr int kGap = 16;
}

class PageView::Canvas : public QWidget {
 public:
  // With this attribute Qt does not erase the background, so paintEvent() has to fill the exposed
  // area itself before anything else.
  explicit Canvas(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_OpaquePaintEvent); }

  void set(std::shared_ptr<const Report> report, const Pagination* pages, double zoom) {
    report_ = std::move(report);
    pages_ = pages;
    zoom_ = zoom;
    relayout();
  }
  void setZoom(double zoom) {
    zoom_ = zoom;
    relayout();
  }
  int count() const { return report_ && pages_ ? pages_->PageCount() : 0; }
  QSizeF pageSize() const { return pages_ ? PaperSize(pages_->Setup()) * zoom_ : QSizeF(); }
  int pageTop(int i) const { return kGap + i * (int(pageSize().height()) + kGap); }

 protected:
  void paintEvent(QPaintEvent* e) override {
    QPainter p(this);
    p.fillRect(e->rect(), QColor(128, 128, 128));
    if (!count()) return;
    const QSizeF size = pageSize();
    const int x = std::max(kGap, int((width() - size.width()) / 2));
    for (int i = 0; i < count(); ++i) {
      const QRect r(x, pageTop(i), int(size.width()), int(size.height()));
      if (r.bottom() < e->rect().top()) continue;
      // Pages run downwards in order, so the first one below the exposed area ends the loop.
      if (r.top() > e->rect().bottom()) break;
      p.fillRect(r.translated(3, 3), QColor(60, 60, 60));
      p.setRenderHint(QPainter::Antialiasing, false);
      PaintPage(p, *report_, *pages_, i, QRectF(r));
    }
  }

 private:
  void relayout() {
    const QSizeF size = pageSize();
    // pageTop(count()) is the end of the stack including its last gap: 3 pages 1000 high need 16 +
    // 3 * 1016 = 3064.
    setMinimumSize(int(size.width()) + 2 * kGap, count() ? pageTop(count()) : 0);
    resize(std::max(minimumWidth(), parentWidget() ? parentWidget()->width() : 0), minimumHeight());
    update();
  }

  std::shared_ptr<const Report> report_;
  const Pagination* pages_ = nullptr;
  double zoom_ = 1.0;
};

PageView::PageView(QWidget* parent) : QScrollArea(parent), canvas_(new Canvas(this)) {
  setObjectName(QStringLiteral("PageView"));
  setWidget(canvas_);
  setWidgetResizable(true);
  setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  setBackgroundRole(QPalette::Dark);
}

void PageView::SetReport(std::shared_ptr<const Report> report, const Pagination* pages) {
  canvas_->set(std::move(report), pages, zoom_);
}

void PageView::Clear() { canvas_->set(nullptr, nullptr, zoom_); }

void PageView::SetZoom(double zoom) {
  zoom_ = std::clamp(zoom, 0.25, 4.0);
  canvas_->setZoom(zoom_);
}

int PageView::PageCount() const { return canvas_->count(); }

int PageView::CurrentPage() const {
  if (!PageCount()) return -1;
  const int y = verticalScrollBar()->value();
  const int step = int(canvas_->pageSize().height()) + kGap;
  // Adding half a step rounds to the nearest page: with a step of 1016, y = 1500 gives (1500 +
  // 508) / 1016 = 1, the second page.
  return std::clamp(step > 0 ? (y + step / 2) / step : 0, 0, PageCount() - 1);
}

void PageView::ShowPage(int index) {
  if (index < 0 || index >= PageCount()) return;
  verticalScrollBar()->setValue(canvas_->pageTop(index) - kGap);
}

}  // namespace reports::ui
