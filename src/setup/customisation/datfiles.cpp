/*
 * Asks for the path of a definition file with one dialog set up for either opening or saving, and
 * gives back the path without touching the file.
 */
#include "setup/customisation/datfiles.h"

#include "platform/ui/grideditors.h"

#include <QFileDialog>

namespace setup {

QString ChooseDatFile(QWidget *Parent, bool Save, const QString &Filter, const QString &Proposed)
{
    QFileDialog dialog(Parent);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(Save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // The converted filter is one string with ";;" between its entries, while setNameFilters wants
    // them as a list.
    dialog.setNameFilters(ui::dialogFilter(Filter).split(QStringLiteral(";;")));
    dialog.setDefaultSuffix(QStringLiteral("dat"));
    // Opening accepts only a file that exists; saving must also allow a new name.
    if (!Save)
        dialog.setFileMode(QFileDialog::ExistingFile);
    if (!Proposed.isEmpty())
        dialog.selectFile(Proposed);
    return dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty() ? dialog.selectedFiles().first()
                                                                                    : QString();
}

} // namespace setup
