#pragma once
// Scripts run through the general host on a fresh company copy, and what
// they leave in API_VARIANT_OUT and API_STRING_OUT.
#include "scripttest.h"
#include "platform/ui/messagebox.h"
#include "scripting/host/dmscripter.h"

#include <gtest/gtest.h>

namespace scripttest {

class ScriptRunTest : public CompanyTest {
protected:
    // Runs the text as the script "T"; its messages start afresh.
    bool run(const QString &Text)
    {
        ui::clearShownMessages();
        QString status, position;
        return scripting::RunGeneralScript(QStringLiteral("T"), Text, false, status, position);
    }
    // What `Expression` gives, through API_VARIANT_OUT.
    QVariant valueOf(const QString &Expression)
    {
        const QString text = QStringLiteral("begin\n  API_VARIANT_OUT := ") + Expression + QStringLiteral(";\nend.");
        EXPECT_TRUE(run(text)) << Expression.toStdString() << ": "
                               << messageTexts().join(QLatin1Char('|')).toStdString();
        return scripting::scripter().ApiVariantOut;
    }
    // The same for a text, through API_STRING_OUT.
    QString textOf(const QString &Expression)
    {
        const QString text = QStringLiteral("begin\n  API_STRING_OUT := ") + Expression + QStringLiteral(";\nend.");
        EXPECT_TRUE(run(text)) << Expression.toStdString() << ": "
                               << messageTexts().join(QLatin1Char('|')).toStdString();
        return scripting::scripter().ApiStringOut;
    }
    // A text as a Pascal string literal.
    static QString quoted(const QString &Text)
    {
        return QLatin1Char('\'') + QString(Text).replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
    }
};

} // namespace scripttest
