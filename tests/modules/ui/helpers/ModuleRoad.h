#pragma once
// The module windows as a user reaches them: the command pages the tools
// menu's 物资管理 opens, their icons, the list windows they open, a record
// chosen by a click on its row, a property tab chosen on its tab bar, and
// the record editor answered field by field through its boxes. Pictures of
// the steps go to test-artifacts/modules.

#include <functional>

#include <QString>
#include <QStringList>
#include <QVariantList>

class QDialog;
class QWidget;

namespace doclist {
class frmDocument;
}
namespace recordeditor::ui {
class dlgInputEx;
}

namespace modroad {

// The command page of that caption the main window shows after `command`
// (1826 物资管理); nullptr when none opened.
QWidget* OpenPage(int command, const QString& caption);
// The command page of that caption on the screen; nullptr when none shows.
QWidget* ShownPage(const QString& caption);
// Clicks the icon with that key ("1714K") of the page's main list, or of
// its related-function list. False when the page has no such icon.
bool ClickIcon(QWidget* page, const QString& key, bool related = false);
// The newest visible list window of that module or record type.
doclist::frmDocument* ListOf(int softOrType);
// 工具 › 物资管理, the page's icon `key` (of its related list when
// `related`), the list of that module, then a click on the record with that
// code; nullptr when a step found nothing.
doclist::frmDocument* ListOnRecord(const QString& key, bool related, int softOrType, const QString& code);
// Makes the record with that code the current one by a click on its row
// (the list is reloaded first). False when no row shows it.
bool ClickRecord(doclist::frmDocument& list, const QString& code, const QString& codeKey = QStringLiteral("Code"));
// Opens the record with that code for changing, by a double click on its row.
bool DoubleClickRecord(doclist::frmDocument& list, const QString& code, const QString& codeKey = QStringLiteral("Code"));
// Closes the list window (its MDI frame).
void CloseList(doclist::frmDocument* list);
// Chooses the property tab of that caption by a click on the tab bar.
bool ClickTab(doclist::frmDocument& list, const QString& caption);
// Presses a button of the property toolbar ("Add", "Edit") or a pop-up item
// of the record grid (its caption).
bool ClickPropButton(doclist::frmDocument& list, const QString& key);
// Clicks the button `key` (Add, Edit …) of the list's main toolbar.
bool ClickListButton(doclist::frmDocument& list, const QString& key);
bool ClickRecordMenu(doclist::frmDocument& list, const QString& caption);
// The property grid's row holding `text` in column `key`; -1 when none.
int PropRow(doclist::frmDocument& list, const QString& key, const QString& text);

// The editor's boxes by field name: typed into (text boxes, editable
// combos), chosen (combos, by the item's text), ticked (check boxes).
bool TypeField(recordeditor::ui::dlgInputEx& editor, const QString& field, const QString& text);
// The same for a box of the list window's record form (a tab of that kind).
bool TypeFormField(doclist::frmDocument& list, const QString& field, const QString& text);
bool ChooseField(recordeditor::ui::dlgInputEx& editor, const QString& field, const QString& text);
bool TickField(recordeditor::ui::dlgInputEx& editor, const QString& field, bool on);
QString FieldText(recordeditor::ui::dlgInputEx& editor, const QString& field);
bool FieldEnabled(recordeditor::ui::dlgInputEx& editor, const QString& field);
// Presses a button of the editor's detail page ("AddNew", "Print").
bool ClickDetailButton(recordeditor::ui::dlgInputEx& editor, const QString& key);
// Presses the editor's OK button.
bool PressOK(recordeditor::ui::dlgInputEx& editor);

// Answers the next record editors with `fill` (one call per editor shown,
// in order); true once every answer ran. Messages go to the test's
// prompter.
class EditorAnswers {
 public:
  using Fill = std::function<void(recordeditor::ui::dlgInputEx&)>;
  EditorAnswers();
  ~EditorAnswers();
  void then(Fill fill);
  // Every other modal window shown meanwhile (a preview, a picker).
  void others(std::function<void(QDialog&)> answer) { others_ = std::move(answer); }
  bool allUsed() const;
  int shown() const { return shown_; }

 private:
  QList<Fill> queue_;
  std::function<void(QDialog&)> others_;
  int shown_ = 0;
  struct Scope;
  Scope* scope_ = nullptr;
};

// Saves the window as drawn now under test-artifacts/modules (with "pg-"
// before the name on the network set).
bool Shot(QWidget& window, const QString& name, int engine);

}  // namespace modroad
