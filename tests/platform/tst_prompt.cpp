// The prompt service: one line break ("\n") in every message, whatever the
// text was written with (a bare "\r" used to reach the message box, which
// does not break on it); and the cautious answers while nothing is installed.

#include <QtTest>

#include "platform/PromptService.h"
#include "support/ScriptedPrompter.h"
#include "support/TestRegistry.h"

class TestPrompt : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void bareCarriageReturnBreaksLines_data();
  void bareCarriageReturnBreaksLines();
  void nothingInstalledAnswersCautiously();
};

void TestPrompt::bareCarriageReturnBreaksLines_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<QString>("shown");
  QTest::newRow("bare CR") << "失败！\r原因" << "失败！\n原因";
  QTest::newRow("two CRs") << "a\r\rb" << "a\n\nb";
  QTest::newRow("CR LF") << "a\r\nb" << "a\nb";
  QTest::newRow("LF stays") << "a\nb" << "a\nb";
  QTest::newRow("mixed") << "a\r\n\rb\n" << "a\n\nb\n";
}

void TestPrompt::bareCarriageReturnBreaksLines() {
  QFETCH(QString, text);
  QFETCH(QString, shown);
  testsupport::ScriptedPrompter prompter;
  platform::Warn(text);
  prompter.answerMessage(platform::Yes);
  QVERIFY(platform::AskYesNo(text));
  prompter.answerInput(QStringLiteral("x"));
  QCOMPARE(platform::InputBox(text).value_or(QString()), QStringLiteral("x"));
  QCOMPARE(prompter.messageTexts(), (QStringList{shown, shown}));
  QCOMPARE(prompter.asked().last().text, shown);
}

void TestPrompt::nothingInstalledAnswersCautiously() {
  QVERIFY(!platform::PromptService::installed());
  QCOMPARE(platform::MsgBox(QStringLiteral("q"), platform::Buttons::YesNo), platform::No);
  QCOMPARE(platform::MsgBox(QStringLiteral("q"), platform::Buttons::OkCancel), platform::Cancel);
  QVERIFY(!platform::InputBox(QStringLiteral("q")).has_value());
  {
    testsupport::ScriptedPrompter prompter;
    QVERIFY(platform::PromptService::installed());
  }
  QVERIFY(!platform::PromptService::installed());
}

TV_TEST_GUILESS_MAIN(TestPrompt)
#include "tst_prompt.moc"
