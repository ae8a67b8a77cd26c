/*
 * Answers prompts without a user: a request is reduced to one entry on stderr, and a fixed
 * cancelling answer is returned at once, so the caller does not wait.
 */
#include "platform/HeadlessPrompter.h"

#include <cstdio>

namespace platform {

namespace {
// Text and newline go out in one buffer, flushed before the answer is returned.
void writeLine(const QString& line) {
  const QByteArray bytes = line.toUtf8() + '\n';
  std::fwrite(bytes.constData(), 1, bytes.size(), stderr);
  std::fflush(stderr);
}
}  // namespace

QString HeadlessPrompter::MessageLine(const MessageRequest& r) {
  const QString title = r.title.isEmpty() ? defaultTitle() : r.title;
  // The two-argument arg() fills title and text in one pass, so a "%3" inside the title is not
  // replaced. Icon 16, title "T" and text "x" give "MsgBox[icon=16][T] x".
  return QStringLiteral("MsgBox[icon=%1][%2] %3").arg(static_cast<int>(r.icon)).arg(title, r.text);
}

Answer HeadlessPrompter::message(const MessageRequest& r) {
  writeLine(MessageLine(r));
  switch (r.buttons) {
    case Buttons::Ok: return Ok;
    case Buttons::YesNo: return No;
    case Buttons::AbortRetryIgnore: return Abort;
    // OkCancel, YesNoCancel and RetryCancel end here.
    default: return Cancel;
  }
}

std::optional<QString> HeadlessPrompter::input(const InputRequest& r) {
  writeLine(QStringLiteral("InputBox[%1] %2").arg(r.title, r.prompt));
  return std::nullopt;
}

QStringList HeadlessPrompter::files(const FileRequest& r) {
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

}  // namespace platform
