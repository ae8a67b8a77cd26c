#pragma once
// The report templates that come with the program (the front desk's bills,
// tickets and handover sheet, the room statistics sheet, the default report
// of each report group). They travel inside the program and are written into
// the report folder, one folder per group, when they are not there yet; a
// template already there, perhaps designed by the user, is never replaced.

#include <QString>
#include <QStringList>

namespace reports {

// "group/name.tab" of every shipped template, sorted.
QStringList ShippedTemplateNames();
// The shipped text of one template ("group/name.tab"); empty when unknown.
QByteArray ShippedTemplateText(const QString& name);

struct TemplateInstall {
  QStringList written;  // "group/name.tab" put into the folder
  QStringList failed;   // "group/name.tab: why"
};
// Writes the shipped templates missing from `reportFolder`.
TemplateInstall InstallShippedTemplates(const QString& reportFolder);

}  // namespace reports
