#pragma once
// A custom product's rules script run for a sales line of GATE on order O1
// of Harbour Marine, as the order screen runs it.
#include "scripting/customproductrun.h"
#include "support/testapp.h"

#include <gtest/gtest.h>

namespace scripttest {

// What the script left in CUSTOMPRODUCTDESCRIPTION. With a trace the run
// is a test run; without Succeeded a failed run fails the test.
inline QString runRules(const QString &Body, double Quantity, QStringList *Trace = nullptr, bool *Succeeded = nullptr)
{
    ui::clearShownMessages();
    bool ok = false;
    QString codeType, code = QStringLiteral("GATE"), description, notes;
    scripting::RunSalesCustomProductScript(ok, QStringLiteral("O1"), QStringLiteral("Harbour Marine"), codeType, code,
                                           description, Quantity, 0, Body, notes, Trace, false, false);
    if (Succeeded)
        *Succeeded = ok;
    else if (!ok) {
        QStringList shown;
        for (const ui::MessageRequest &r : ui::shownMessages())
            shown << r.text;
        ADD_FAILURE() << "the rules script failed: " << shown.join(QLatin1Char('|')).toStdString();
    }
    return description;
}

} // namespace scripttest
