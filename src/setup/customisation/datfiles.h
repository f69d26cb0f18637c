#pragma once
// The file dialogs of the ".dat" definition files (user-defined tables,
// dashboards): the chosen path, or empty when the dialog was cancelled.

#include <QString>

class QWidget;

namespace setup {

// Filter as the dialogs write it: "Description|*.dat|…".
QString ChooseDatFile(QWidget *Parent, bool Save, const QString &Filter, const QString &Proposed = QString());

} // namespace setup
