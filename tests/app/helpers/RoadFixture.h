#pragma once
// A program folder for running the start-up road inside a test: a "prog"
// folder inside a temporary folder (so the parent, where RunInfo 1 looks for
// Data, is private too), the shipped files of the build, and the global state
// of the road reset before and after each run.

#include <QString>
#include <QVariantList>

#include "app/mdlMain.h"
#include "platform/PromptService.h"
#include "support/ui/DialogDriver.h"
#include "support/TempProgramFolder.h"

namespace apptest {

// Where the build put Data/*.sys and SysInfo.ini.
QString BuiltFolder();

// Closes what a run left open and clears the state the road sets up once.
void ResetRoadState();

class RoadFixture {
 public:
  RoadFixture();
  ~RoadFixture();

  QString prog() const { return prog_; }
  QString parent() const { return tmp_.path(); }
  QString path(const QString& relative) const { return prog_ + '/' + relative; }

  // Puts the build's shipped files into the program folder.
  bool install();
  void setIni(const QString& section, const QString& key, const QString& value) const;
  QString ini(const QString& section, const QString& key) const;
  // A statement on Data/tvcfg.sys of the program folder.
  bool execSys(const QString& sql, const QVariantList& params = {}) const;
  QString errorLog() const;

  app::mdlMain::RoadResult run(const QString& commandLine = {});

  // The modal windows of the run: the login window is answered as the
  // first user of a new account set (Admin, no password) unless a test
  // queues other answers.
  testsupport::DialogScript& dialogs() { return dialogs_; }

 private:
  testsupport::TempProgramFolder tmp_;
  QString prog_;
  testsupport::DialogScript dialogs_;
};

// Answers through the prompter installed before it and notes, for each
// message, which top-level windows were visible when it was asked.
class WindowsAtPrompt final : public platform::PromptService {
 public:
  explicit WindowsAtPrompt(platform::PromptService& inner);
  ~WindowsAtPrompt() override;

  QList<QStringList> visibleAtMessage;

  platform::Answer message(const platform::MessageRequest& request) override;
  std::optional<QString> input(const platform::InputRequest& r) override { return inner_.input(r); }
  QStringList files(const platform::FileRequest& r) override { return inner_.files(r); }
  QString folder(const QString& t, const QString& s) override { return inner_.folder(t, s); }
  std::optional<QColor> color(const QColor& c, const QString& t) override { return inner_.color(c, t); }

 private:
  platform::PromptService& inner_;
};

}  // namespace apptest
