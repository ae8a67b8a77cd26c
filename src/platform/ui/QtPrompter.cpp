/*
 * Turns the program's prompt requests into modal Qt dialogs and translates their results back.
 * Each dialog belongs to the window active at that moment. Cancelling comes back as nullopt, an
 * empty list or an empty string, while message() returns one of its Answer values in any case.
 */
#include "platform/ui/QtPrompter.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

namespace platform {

namespace {
// Null when no window of the program is active; the dialog then has no parent.
QWidget* owner() { return QApplication::activeWindow(); }

QMessageBox::Icon qtIcon(Icon icon) {
  switch (icon) {
    case Icon::Critical: return QMessageBox::Critical;
    case Icon::Question: return QMessageBox::Question;
    case Icon::Warning: return QMessageBox::Warning;
    case Icon::Information: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
  }
}
}  // namespace

Answer QtPrompter::message(const MessageRequest& r) {
  QMessageBox box(qtIcon(r.icon), r.title.isEmpty() ? defaultTitle() : r.title, r.text, QMessageBox::NoButton, owner());
  // Pairs each Qt button with its answer. The same list creates the buttons, numbers them for
  // defaultButton and decodes the click.
  QList<QPair<QMessageBox::StandardButton, Answer>> order;
  switch (r.buttons) {
    case Buttons::Ok: order = {{QMessageBox::Ok, Ok}}; break;
    case Buttons::OkCancel: order = {{QMessageBox::Ok, Ok}, {QMessageBox::Cancel, Cancel}}; break;
    case Buttons::AbortRetryIgnore:
      order = {{QMessageBox::Abort, Abort}, {QMessageBox::Retry, Retry}, {QMessageBox::Ignore, Ignore}};
      break;
    case Buttons::YesNoCancel:
      order = {{QMessageBox::Yes, Yes}, {QMessageBox::No, No}, {QMessageBox::Cancel, Cancel}};
      break;
    case Buttons::YesNo: order = {{QMessageBox::Yes, Yes}, {QMessageBox::No, No}}; break;
    case Buttons::RetryCancel: order = {{QMessageBox::Retry, Retry}, {QMessageBox::Cancel, Cancel}}; break;
  }
  for (int i = 0; i < order.size(); ++i) {
    QPushButton* b = box.addButton(order[i].first);
    // defaultButton counts from 1: for YesNo, 2 preselects No. A number outside the set leaves the
    // choice to Qt.
    if (i + 1 == r.defaultButton) box.setDefaultButton(b);
  }
  box.exec();
  const auto clicked = box.standardButton(box.clickedButton());
  for (const auto& p : order)
    if (p.first == clicked) return p.second;
  // Closed with the close box or Escape: the cancelling answer of the set.
  if (r.buttons == Buttons::YesNo) return No;
  if (r.buttons == Buttons::Ok) return Ok;
  return Cancel;
}

std::optional<QString> QtPrompter::input(const InputRequest& r) {
  bool ok = false;
  const QString text = QInputDialog::getText(owner(), r.title.isEmpty() ? defaultTitle() : r.title, r.prompt,
                                             r.password ? QLineEdit::Password : QLineEdit::Normal, r.defaultText, &ok);
  // The flag separates a cancelled dialog from an accepted empty text, which is returned as an
  // empty string.
  if (!ok) return std::nullopt;
  return text;
}

QString QtPrompter::QtFilter(const QString& filter) {
  const QStringList parts = filter.split('|');
  QStringList out;
  // Reads description and pattern in pairs and drops an unpaired last part.
  // "Text|*.txt|Data|*.a;*.b" becomes "Text (*.txt);;Data (*.a *.b)".
  for (int i = 0; i + 1 < parts.size(); i += 2) {
    QString pattern = parts[i + 1];
    // Qt separates the patterns inside the brackets by spaces, not semicolons.
    pattern.replace(';', ' ');
    out << QStringLiteral("%1 (%2)").arg(parts[i], pattern.trimmed());
  }
  return out.join(QStringLiteral(";;"));
}

QStringList QtPrompter::files(const FileRequest& r) {
  QFileDialog dlg(owner(), r.title, r.initialFolder, QtFilter(r.filter));
  dlg.setAcceptMode(r.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  // Opening a single file uses AnyFile, so the returned name may belong to a file that does not
  // exist; only a multiple choice insists on existing files.
  dlg.setFileMode(r.save ? QFileDialog::AnyFile : (r.multiple ? QFileDialog::ExistingFiles : QFileDialog::AnyFile));
  // Qt appends the suffix only to a name typed without one.
  if (!r.defaultSuffix.isEmpty()) dlg.setDefaultSuffix(r.defaultSuffix);
  if (!r.fileName.isEmpty()) dlg.selectFile(r.fileName);
  if (!r.confirmOverwrite) dlg.setOption(QFileDialog::DontConfirmOverwrite);
  if (dlg.exec() != QDialog::Accepted) return {};
  return dlg.selectedFiles();
}

QString QtPrompter::folder(const QString& title, const QString& startFolder) {
  return QFileDialog::getExistingDirectory(owner(), title, startFolder);
}

std::optional<QColor> QtPrompter::color(const QColor& initial, const QString& title) {
  const QColor c = QColorDialog::getColor(initial, owner(), title);
  // Qt reports a cancelled colour dialog as an invalid colour.
  if (!c.isValid()) return std::nullopt;
  return c;
}

}  // namespace platform
