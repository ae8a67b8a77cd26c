#pragma once
// The designer on a shipped system database (SQLite: the system database is
// a local file in both editions) with the four grid models of its window.

#include <memory>

#include <QTemporaryDir>
#include <QVariantList>

#include "core/db/DbTool.h"
#include "designer/DBStyle.h"
#include "grid/FlexGridModel.h"

namespace designertest {

class DesignerDb {
 public:
  DesignerDb();
  ~DesignerDb();

  // A fresh shipped system database; false with the reason in error().
  bool open();
  core::DbTool& sys() { return *sys_; }
  QString error() const { return error_; }
  QString folder() const { return dir_.path(); }

  bool exec(const QString& sql, const QVariantList& params = {});
  QVariant scalar(const QString& sql, const QVariantList& params = {});
  int count(const QString& sql, const QVariantList& params = {}) { return scalar(sql, params).toInt(); }

  // The designer service over this database and the fixture's models.
  designer::DBStyle& style(const designer::DesignerSpec& spec);
  designer::DBStyle& style() { return *style_; }

  grid::FlexGridModel page, field, propEx, prop;

 private:
  QTemporaryDir dir_;
  std::shared_ptr<core::DbTool> sys_;
  std::unique_ptr<designer::DBStyle> style_;
  QString error_;
};

// A record type 9001 of module 3 ("测试资料") with its grid 9001 of the
// given column keys and captions ("Key:Caption"), GridDisp ids from 900101.
bool AddRecordType(DesignerDb& d, int id, int rows, int cols, const QStringList& columns, int softID = 3);

// A fresh database with that record type 9001 and the designer on it, its
// type current (module 3); nullptr when the database could not be made.
designer::DBStyle* OpenOnType(DesignerDb& d, int rows, int cols, const QStringList& columns,
                              const QString& parentPath = QStringLiteral("Test"));

}  // namespace designertest
