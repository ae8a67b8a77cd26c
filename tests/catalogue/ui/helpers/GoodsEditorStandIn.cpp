/*
 * Drives the real record editor without a modal loop: the constructor installs an opener that
 * builds the form, loads it, runs the test's fill and saves. Each request is logged before the
 * fill runs, so a test can compare what was asked with what was stored. The fill reaches fields by
 * name through the static helpers.
 */
#include "catalogue/ui/helpers/GoodsEditorStandIn.h"

#include "app/InstallServices.h"
#include "catalogue/ui/helpers/GoodsWindowRows.h"
#include "core/DbGlobals.h"
#include "fields/ui/ControlItem.h"
#include "fields/ui/ControlItems.h"
#include "recordeditor/RecordType.h"
#include "recordeditor/ui/dlgInputEx.h"
#include "records/RecordEditor.h"

namespace cataloguewin {

EditorStandIn::EditorStandIn(Fill fill) : fill_(std::move(fill)) {
  records::SetRecordEditorOpener([this](QWidget* parent, params::AccountSession& s, int type, int mode, qint64 id) {
    EditorCall c{type, mode, id, records::CurrentLaunch().groupID, {}, {}};
    const auto recordType = recordeditor::LoadRecordType(*core::gDbSys, type);
    if (!recordType) {
      calls << c;
      return false;
    }
    recordeditor::ui::dlgInputEx d(s, *recordType, mode, c.group, id, parent);
    const bool loaded = d.Load();
    if (loaded) {
      c.code = Text(d, "Code");
      c.name = Text(d, "Name");
    }
    // Logged even when loading failed; code and name are then empty and the fill does not run.
    calls << c;
    if (!loaded) return false;
    fill_(d);
    if (shot) {
      d.show();
      // A failed save leaves the flag set, so the next form tries again.
      shot = !SaveShot(d, QStringLiteral("catalogue_goods_editor.png"));
    }
    return d.SaveData(true) && d.Editor().mRet == 1;
  });
}

// The installed opener captured this object's address, so it has to be replaced before the object
// goes.
EditorStandIn::~EditorStandIn() { app::InstallRecords(); }

QString EditorStandIn::Text(recordeditor::ui::dlgInputEx& d, const char* field) {
  fields::ControlItem* item = d.Items().GetItem(QString::fromLatin1(field));
  return item ? item->Text() : QString();
}

void EditorStandIn::Set(recordeditor::ui::dlgInputEx& d, const char* field, const QString& text) {
  if (fields::ControlItem* item = d.Items().GetItem(QString::fromLatin1(field))) item->SetText(text);
}

}  // namespace cataloguewin
