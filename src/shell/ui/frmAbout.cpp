/*
 * Lays out a fixed-size dialog from positions in twips and keeps one label, lblUrl_, as the link
 * to the home page. The constructor routes that label's events through eventFilter, while moves
 * reaching the dialog itself arrive in mouseMoveEvent; both set the link's look through
 * setLinkHot. A mouse press on the label passes its text to GoWebURL.
 */
#include "shell/ui/frmAbout.h"

#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

#include "core/Globals.h"
#include "core/mdlReg.h"
#include "core/ui/mdlRegPlaces.h"
#include "shell/mdlShellServices.h"

namespace shell {

namespace {
constexpr int kAboutTwips = core::mdlReg::kTwipsPerPixel;
// The build number shown beside the version.
constexpr int kBuildNo = 6;

// Makes a named label owned by parent; the caller sets the text. Each twip figure is divided on
// its own in whole numbers, so fractions of a pixel are dropped.
QLabel* label(QWidget* parent, const char* name, int left, int top, int width, int height) {
  auto* l = new QLabel(parent);
  l->setObjectName(QLatin1String(name));
  l->setGeometry(left / kAboutTwips, top / kAboutTwips, width / kAboutTwips, height / kAboutTwips);
  return l;
}
}  // namespace

QString frmAbout::VersionText() {
  return QStringLiteral("版本：") + core::AppVersion() + QStringLiteral(" 小版本号：") + QString::number(kBuildNo);
}

frmAbout::frmAbout(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("frmAbout"));
  setWindowTitle(QStringLiteral("关于 ") + core::gAppTitle);
  setFixedSize(7368 / kAboutTwips, 4956 / kAboutTwips);
  // Without mouse tracking Qt reports moves only while a button is held. Child widgets don't
  // inherit it, so the link label gets its own below.
  setMouseTracking(true);
  label(this, "lblVersion", 240, 0, 3255, 375)->setText(VersionText());
  label(this, "lblNote", 240, 600, 6492, 252)->setText(core::gAppTitle);
  auto* split = new QFrame(this);
  split->setObjectName(QStringLiteral("frameSplit"));
  split->setFrameShape(QFrame::HLine);
  split->setGeometry(120 / kAboutTwips, 2280 / kAboutTwips, 6255 / kAboutTwips, 135 / kAboutTwips);
  label(this, "lblTelePhone", 240, 2520, 5376, 408)
      ->setText(QStringLiteral("技术支持电话：") + core::gSupportTel + QStringLiteral(" 手机：") + core::gSupportMobile);
  lblUrl_ = label(this, "lblUrl", 240, 3480, 5376, 252);
  lblUrl_->setText(core::gHomeURL);
  lblUrl_->setCursor(Qt::PointingHandCursor);
  lblUrl_->setMouseTracking(true);
  lblUrl_->installEventFilter(this);
  QPalette p = lblUrl_->palette();
  p.setColor(QPalette::WindowText, palette().color(QPalette::Highlight));
  lblUrl_->setPalette(p);
  auto* close = new QPushButton(QStringLiteral("确定"), this);
  close->setObjectName(QStringLiteral("cmdClose"));
  close->setGeometry(6000 / kAboutTwips, 3000 / kAboutTwips, 1095 / kAboutTwips, 375 / kAboutTwips);
  connect(close, &QPushButton::clicked, this, &QDialog::accept);
  core::mdlReg::LoadFormPosition(this);
}

// Off means black and not underlined, so the highlight colour given by the constructor lasts only
// until the first call.
void frmAbout::setLinkHot(bool hot) {
  QPalette p = lblUrl_->palette();
  p.setColor(QPalette::WindowText, hot ? QColor(Qt::red) : QColor(Qt::black));
  lblUrl_->setPalette(p);
  QFont f = lblUrl_->font();
  f.setUnderline(hot);
  lblUrl_->setFont(f);
}

bool frmAbout::eventFilter(QObject* watched, QEvent* event) {
  if (watched == lblUrl_) {
    if (event->type() == QEvent::MouseMove || event->type() == QEvent::Enter) setLinkHot(true);
    // The shown text is itself the address, and a press of any mouse button counts.
    if (event->type() == QEvent::MouseButtonPress) mdlSystem::GoWebURL(lblUrl_->text());
  }
  return QDialog::eventFilter(watched, event);
}

void frmAbout::mouseMoveEvent(QMouseEvent* event) {
  setLinkHot(false);
  QDialog::mouseMoveEvent(event);
}

}  // namespace shell
