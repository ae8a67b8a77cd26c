#pragma once
// The preview of a filled report: its printed pages one below the other,
// each drawn only when it comes into view.

#include <memory>

#include <QScrollArea>

#include "reports/templates/Pages.h"

namespace reports::ui {

class PageView : public QScrollArea {
  Q_OBJECT

 public:
  explicit PageView(QWidget* parent = nullptr);

  void SetReport(std::shared_ptr<const Report> report, const Pagination* pages);
  void Clear();
  double Zoom() const { return zoom_; }
  void SetZoom(double zoom);
  int PageCount() const;
  // The page whose top is nearest the view's top (from 0).
  int CurrentPage() const;
  void ShowPage(int index);

 private:
  class Canvas;
  Canvas* canvas_;
  double zoom_ = 1.0;
};

}  // namespace reports::ui
