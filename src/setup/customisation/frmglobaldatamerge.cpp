/*
 * Opens the modal merge dialog, but only once the check for exclusive use of the company database
 * has passed.
 */
#include "setup/customisation/frmglobaldatamerge.h"

#include "common/screenprep.h"
#include "core/sessions.h"

#include <QApplication>

namespace setup {

void ShowGlobalDataMerge()
{
    if (!core::CheckExclusiveDatabaseUse(true))
        return;
    TfrmGlobalDataMerge form(QApplication::activeWindow());
    common::PrepareScreen(&form);
    form.exec();
}

} // namespace setup
