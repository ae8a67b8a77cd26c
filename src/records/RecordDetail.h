#pragma once
// Small services of a list window's current record: its detail text, rows
// with duplicate codes or names, its default print photo, and the web
// address of one of its attachments.

#include <optional>

#include <QString>
#include <QUrl>

namespace core {
class DbTool;
class Recordset;
}
namespace grid {
class FlexGridModel;
class clsGridDisp;
}

namespace records {

// The two texts of a detail-text tab: one line "caption: value" per shown
// column of the layout, positions 1..19 in the first, the rest in the
// second; the layout's last column is never shown.
struct DetailTexts {
  QString first;
  QString second;
};
// nullopt when there is no record (the boxes keep their text).
std::optional<DetailTexts> FillDetailInfo(const core::Recordset* record, const grid::clsGridDisp& layout);
// The same with the cached layout of the grid type; nullopt (logged) when
// the grid type has none.
std::optional<DetailTexts> FillDetailInfo(const core::Recordset* record, int gridType);

// Rows of the table or view whose `field` value occurs more than once; the
// names come from configuration and must be identifiers (empty otherwise).
QString FindSameRowsSql(const QString& field, const QString& table);
// Loads those rows into the grid; false when a name is refused.
bool FindSameRows(core::DbTool& db, grid::FlexGridModel& grid, const QString& field, const QString& table);

// The stored path of the attachment row: FilePath "/" FileName "." FileExt.
QString AttachmentPath(const grid::FlexGridModel& grid, int row);
// Makes the attachment of the grid's row the record's default print photo
// (ImgUrl); false for a fixed row or a failed write.
bool SetDftImgUrl(core::DbTool& db, qint64 recordID, const grid::FlexGridModel& grid, int row, const QString& table);

// The web address of a relative attachment path under the published base
// (ServerHTTP): "http://" is put in front of a base without it, one trailing
// "/" of the base is dropped, and each part of the path is percent-encoded.
// An invalid URL for a path with ".." parts, or a base that is not http(s).
QUrl GetHttpUrl(const QString& serverHttp, const QString& path);
// Opens the attachment of the grid's row in the browser through the shell;
// false (nothing opened) when its address is refused.
bool OpenGridFileUrl(const QString& serverHttp, const grid::FlexGridModel& grid, int row);

}  // namespace records
