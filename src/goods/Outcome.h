#pragma once
// What a procedure of the goods, bill and room modules answers instead of
// showing a message: whether it did its work, why not, what the user should
// read afterwards, and a question for the window when the work needs the
// user's yes first (the window asks it and calls again with the answer).

#include <QString>
#include <QStringList>

namespace goods {

struct Outcome {
  bool ok = true;
  QString reason;        // why the work was not done
  QStringList notes;     // warnings for the user when it was done
  QString question;      // asked before anything was done; ok is false then

  explicit operator bool() const { return ok; }
  bool asks() const { return !question.isEmpty(); }

  static Outcome Done() { return {}; }
  static Outcome Failed(const QString& why) { return {false, why, {}, {}}; }
  static Outcome Ask(const QString& text) { return {false, {}, {}, text}; }
};

}  // namespace goods
