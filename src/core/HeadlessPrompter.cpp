/*
 * Turns each request into a line of text, writes it to stderr and returns a fixed answer at once,
 * so callers go down the path they have for a user who cancels. Nothing blocks and no state is
 * kept between calls.
 */
#include "core/HeadlessPrompter.h"

#include <cstdio>

namespace core {

namespace {
void writeLine(const QString& line) {
  const QByteArray bytes = line.toUtf8() + '\n';
  std::fwrite(bytes.constData(), 1, bytes.size(), stderr);
  // Flushed at once, so the line is out even if the run dies right after it.
  std::fflush(stderr);
}
}  // namespace

QString HeadlessPrompter::MessageLine(const platform::MessageRequest& r) {
  const QString title = r.title.isEmpty() ? defaultTitle() : r.title;
  // Title and text go in through one arg() call, so a title that holds "%3" stays as it is and is
  // not filled with the text.
  return QStringLiteral("MsgBox[icon=%1][%2] %3").arg(static_cast<int>(r.icon)).arg(title, r.text);
}

platform::Answer HeadlessPrompter::message(const platform::MessageRequest& r) {
  writeLine(MessageLine(r));
  switch (r.buttons) {
    case platform::Buttons::Ok: return platform::Ok;
    case platform::Buttons::YesNo: return platform::No;
    // Retry could send a caller that loops until it succeeds round without end.
    case platform::Buttons::AbortRetryIgnore: return platform::Abort;
    default: return platform::Cancel;
  }
}

std::optional<QString> HeadlessPrompter::input(const platform::InputRequest& r) {
  writeLine(QStringLiteral("InputBox[%1] %2").arg(r.title, r.prompt));
  // An empty optional means cancelled; an empty string would read as a confirmed empty entry.
  return std::nullopt;
}

QStringList HeadlessPrompter::files(const platform::FileRequest& r) {
  writeLine(QStringLiteral("FileDialog[%1]").arg(r.title));
  return {};
}

QString HeadlessPrompter::folder(const QString& title, const QString&) {
  writeLine(QStringLiteral("FolderDialog[%1]").arg(title));
  return {};
}

std::optional<QColor> HeadlessPrompter::color(const QColor&, const QString& title) {
  writeLine(QStringLiteral("ColorDialog[%1]").arg(title));
  return std::nullopt;
}

}  // namespace core
