#pragma once
// Every message box, input box and file/folder/colour dialog of the system goes
// through this service. The program installs the Qt one (platform/ui) at
// start-up; tests install the scripted prompter of tests/support and assert
// what was asked. While none is installed the headless one answers.
//
// Messages break their lines with "\n"; the short forms below turn a bare
// "\r" or "\r\n" of older texts into "\n", which a Qt message box breaks on.

#include <optional>

#include <QColor>
#include <QString>
#include <QStringList>

namespace platform {

// Button sets and answers keep the classic message-box numbering so that the
// front-desk code reads like its rules ("Yes" is 6, "No" is 7).
enum class Buttons { Ok = 0, OkCancel = 1, AbortRetryIgnore = 2, YesNoCancel = 3, YesNo = 4, RetryCancel = 5 };
enum class Icon { None = 0, Critical = 16, Question = 32, Warning = 48, Information = 64 };
enum Answer { Ok = 1, Cancel = 2, Abort = 3, Retry = 4, Ignore = 5, Yes = 6, No = 7 };

struct MessageRequest {
  QString text;
  QString title;  // empty: the program title
  Buttons buttons = Buttons::Ok;
  Icon icon = Icon::None;
  int defaultButton = 1;  // 1 = first button, 2 = second, 3 = third
};

struct InputRequest {
  QString prompt;
  QString title;
  QString defaultText;
  bool password = false;
};

struct FileRequest {
  QString title;
  QString filter;      // "desc|*.ext|desc|*.a;*.b" pairs
  QString initialFolder;
  QString fileName;
  QString defaultSuffix;
  bool save = false;
  bool multiple = false;
  bool confirmOverwrite = true;
};

class PromptService {
 public:
  virtual ~PromptService() = default;

  virtual Answer message(const MessageRequest& request) = 0;
  // nullopt when the user cancelled.
  virtual std::optional<QString> input(const InputRequest& request) = 0;
  // Chosen paths; empty when cancelled. A save dialog returns at most one.
  virtual QStringList files(const FileRequest& request) = 0;
  // The chosen folder, or an empty text.
  virtual QString folder(const QString& title, const QString& startFolder) = 0;
  virtual std::optional<QColor> color(const QColor& initial, const QString& title) = 0;

  static PromptService& instance();
  // Installs a prompter (not owned); nullptr goes back to none.
  static void setInstance(PromptService* service);
  static bool installed();

  // The title of every box that names none: the program title.
  static QString defaultTitle();
  static void setDefaultTitle(const QString& title);
};

// The text with every line break as "\n".
QString MessageText(const QString& text);

// Short forms used across the system.
Answer MsgBox(const QString& text, Buttons buttons = Buttons::Ok, Icon icon = Icon::None, const QString& title = {});
inline void Info(const QString& text, const QString& title = {}) { MsgBox(text, Buttons::Ok, Icon::Information, title); }
inline void Warn(const QString& text, const QString& title = {}) { MsgBox(text, Buttons::Ok, Icon::Warning, title); }
inline void Error(const QString& text, const QString& title = {}) { MsgBox(text, Buttons::Ok, Icon::Critical, title); }
// Yes/No question; true for Yes.
bool AskYesNo(const QString& text, const QString& title = {}, int defaultButton = 1);
std::optional<QString> InputBox(const QString& prompt, const QString& title = {}, const QString& defaultText = {});

}  // namespace platform
