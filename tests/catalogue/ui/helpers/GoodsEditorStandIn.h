#pragma once
// Stands in for the program's record editor opener: the real editor window
// on the record type asked for, filled by the test, then saved with OK (the
// program shows it modally). Records what it was asked; puts the program's
// opener back when it goes.

#include <functional>

#include <QList>
#include <QString>

namespace recordeditor::ui {
class dlgInputEx;
}

namespace cataloguewin {

struct EditorCall {
  int type = 0, mode = 0;
  qint64 record = 0, group = 0;
  QString code, name;  // as the form showed them when it opened
};

class EditorStandIn {
 public:
  using Fill = std::function<void(recordeditor::ui::dlgInputEx&)>;
  explicit EditorStandIn(Fill fill);
  ~EditorStandIn();
  EditorStandIn(const EditorStandIn&) = delete;
  EditorStandIn& operator=(const EditorStandIn&) = delete;

  static QString Text(recordeditor::ui::dlgInputEx& d, const char* field);
  static void Set(recordeditor::ui::dlgInputEx& d, const char* field, const QString& text);

  QList<EditorCall> calls;
  bool shot = false;  // saves a screenshot of the next form

 private:
  Fill fill_;
};

}  // namespace cataloguewin
