/*
 * Asks the company database for a screen's mandatory order scripts and turns the answer into a
 * message and a yes or no.
 */
#include "documents/orderscripts.h"

#include "core/fieldlookups.h"
#include "core/maindm.h"
#include "platform/db/query.h"
#include "platform/db/values.h"

namespace documents {

bool CheckMandatoryOrderScripts(const QString &ScreenName, QString &Message)
{
    const QString names = db::variantText(db::selectValue(
        core::companyDatabase(),
        QStringLiteral("select list(O.SCRIPTNAME, ascii_char(10)) from ORDERSCRIPTS O join CUSTOMSCRIPTS C on "
                       "C.SCRIPTDESCRIPTION=O.SCRIPTNAME where O.SCREENNAME=:S and C.ORDERSCRIPTMANDATORY=1"),
        {{QStringLiteral("S"), ScreenName}}, core::companyReadTransaction()));
    // The heading is written even when no script was found, so the return value is taken from
    // names and not from Message.
    Message = QStringLiteral("Please run the following mandatory order scripts before printing:\n") + names
              + QLatin1Char('\n');
    return !names.trimmed().isEmpty();
}

} // namespace documents
