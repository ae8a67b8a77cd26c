#pragma once
// Answers a record editor shown through the modal service like a user:
// fills its fields by name, notes its caption and presses one button.

#include <QMap>
#include <QPushButton>
#include <QStringList>
#include <QtTest>

#include "core/ui/ModalDialog.h"
#include "fields/ui/ControlItem.h"
#include "fields/ui/ControlItems.h"
#include "recordeditor/ui/dlgInputEx.h"

namespace editortest {

inline core::Modal::Handler AnswerEditor(QMap<QString, QString> texts, QString button, QStringList* shown) {
  return [texts = std::move(texts), button = std::move(button), shown](QDialog& d) {
    auto* editor = qobject_cast<recordeditor::ui::dlgInputEx*>(&d);
    QVERIFY(editor);
    shown->append(editor->windowTitle());
    for (auto it = texts.cbegin(); it != texts.cend(); ++it) {
      fields::ControlItem* item = editor->Items().GetItem(it.key());
      QVERIFY2(item, qPrintable(it.key()));
      item->SetText(it.value());
    }
    auto* press = editor->findChild<QPushButton*>(button);
    QVERIFY(press);
    press->click();
  };
}

}  // namespace editortest
