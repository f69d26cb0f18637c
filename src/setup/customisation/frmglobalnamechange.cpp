/*
 * Opens the modal rename dialog, but only once the check for exclusive use of the company database
 * has passed.
 */
#include "setup/customisation/frmglobalnamechange.h"

#include "common/screenprep.h"
#include "core/sessions.h"

#include <QApplication>

namespace setup {

void ShowGlobalNameChange()
{
    if (!core::CheckExclusiveDatabaseUse(true))
        return;
    TfrmGlobalNameChange form(QApplication::activeWindow());
    common::PrepareScreen(&form);
    form.exec();
}

} // namespace setup
