#pragma once
// The related-bill picker's search without its window: which source bills
// a bill kind may take over (from which table, for which partner), the
// conditions of the picker's search panel, and the source query. Typed
// texts are bound; column names come from the grid layouts (checked).

#include <optional>

#include <QDate>
#include <QList>
#include <QString>

#include "finder/SqlText.h"

namespace finder {

// The message when a bill kind has no sources.
QString NoSourceMessage();

struct RelSource {
  QString table;        // the source table (or the relation table)
  SqlPiece partner;     // the partner and kind condition ("" when none)
  int keptKind = 0;     // the source kind kept after the search (0: none)
  QString lineTable;    // the lines of a source bill ("" when none)
  int lineGridType = 0;
  bool settledToo = false;  // returns list settled source bills too (33, 42)
  bool relation = false;    // the rows of a relation table
};

// The source of a bill kind and source kind; `vendor` and `customer` are
// the bill's partner texts (the workshop for 4703 and 4704). A relation
// table (order type -1) lists its own rows. nullopt when the kind has no
// sources.
std::optional<RelSource> RelSourceOf(int orderType, int relKind, const QString& vendor, const QString& customer,
                                     const QString& relationTable = {});

// One query field of the search panel as the window read it.
struct QueryFieldInput {
  enum class ColumnKind { Text, Number, Boolean };
  QString key;                  // the column key (the field's tag)
  QString text;                 // what the box shows
  std::optional<qint64> chosen; // the stored number of the chosen entry
  ColumnKind kind = ColumnKind::Text;
};

struct FieldConditionOptions {
  bool fuzzy = false;            // texts are contained rather than equal
  bool barcodeRange = false;     // the barcode lies between CusText1 and CusText2
  QString ownDepartment;         // the user's department ("" none)
  bool allDepartments = true;    // the user may look at other departments
};

struct FieldConditions {
  SqlPiece condition;            // pieces each beginning with " And "
  bool departmentRestricted = false;  // another department was asked for and refused
};

// The conditions of the query fields, in their order. "所有" or an empty
// text adds nothing; a numeric or group field compares the chosen entry's
// number, and finds nothing when no entry is chosen; a text with ";" is one
// group of contained parts joined with or.
FieldConditions FieldConditionsOf(const QList<QueryFieldInput>& fields, const FieldConditionOptions& options);

// The whole condition of the panel: the date field (from configuration)
// from the start day's 00:00:00 to the end day's 23:59:59, and the field
// conditions. Empty when there is no date field.
SqlPiece PanelCondition(const QString& dateField, const QDate& start, const QDate& end, const SqlPiece& fields);

struct RelQueryOptions {
  bool auditedOnly = false;  // only audited bills may be taken over
  int dbVersion = 18;
  QString billMan;           // "" for every bill man
};

// The source query of a source with the panel's condition.
SqlPiece RelSourceQuery(const RelSource& source, const SqlPiece& panel, const RelQueryOptions& options);

}  // namespace finder
