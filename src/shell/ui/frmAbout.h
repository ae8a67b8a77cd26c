#pragma once
// The About window: version, support contacts and the home page link.

#include <QDialog>

class QLabel;

namespace shell {

class frmAbout final : public QDialog {
  Q_OBJECT
 public:
  explicit frmAbout(QWidget* owner = nullptr);

  // "版本：3.7.2 小版本号：6"
  static QString VersionText();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;

 private:
  void setLinkHot(bool hot);
  QLabel* lblUrl_ = nullptr;
};

}  // namespace shell
