#pragma once
// The splash window shown while the system initialises: a drawn picture with
// the program title, the version and a status line. It takes no input.

#include <functional>

#include <QWidget>

class QLabel;

namespace app {

// How the title fits: the label's font size and its text.
struct SplashTitle {
  int fontSize = 24;
  QString text;
};

// Title width (in twips, measured with the window's font) above 2000: size 20;
// above 2500: size 16 on two lines, the maker's folder name, then the product
// name moved right by one blank per 360 twips the first line is wider (the
// one-line title when the product name is the wider).
SplashTitle LayoutSplashTitle(const QString& title, const QString& corpFolder, const QString& softName,
                              const std::function<int(const QString&)>& textWidthTwips);

class frmSplash final : public QWidget {
  Q_OBJECT
 public:
  explicit frmSplash(QWidget* parent = nullptr);

  // The text width in twips with the window's font.
  int TextWidthTwips(const QString& text) const;

 private:
  void FormLoad();

  QWidget* imgSplash_ = nullptr;
  QLabel* lblTilte_ = nullptr;
  QLabel* lblVersion_ = nullptr;
  QLabel* lblStatus_ = nullptr;
};

}  // namespace app
