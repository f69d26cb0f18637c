#pragma once
// Driving "Create Order Deposit" as a user does, shared by the order
// screens that open it: typing into its editors key by key and reading its
// record.

#include "documents/document.h"
#include "documents/frmorderdeposit.h"
#include "platform/db/dataset.h"
#include "platform/db/values.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace orderdeposittest {

// Types into an editor of the dialog, each key its own event; Tab leaves
// it unless the test reads it while it is being typed.
inline void typeInto(QWidget *dialog, const char *name, const QString &text, bool leave = true)
{
    auto *edit = dialog->findChild<QWidget *>(QLatin1String(name));
    ASSERT_TRUE(edit) << name;
    edit->setFocus();
    auto *line = qobject_cast<QLineEdit *>(edit);
    if (!line)
        line = edit->findChild<QLineEdit *>();
    ASSERT_TRUE(line) << name;
    line->selectAll();
    QTest::keyClick(line, Qt::Key_Delete);
    QCoreApplication::processEvents();
    for (const QChar ch : text) {
        QTest::keyClicks(line, QString(ch));
        QCoreApplication::processEvents();
    }
    if (leave)
        QTest::keyClick(line, Qt::Key_Tab);
    QCoreApplication::processEvents();
}

inline QString value(documents::TfrmOrderDeposit *d, const char *field)
{
    return db::variantText(d->tblPayNow_->fieldByName(QLatin1String(field)).value()).trimmed();
}

inline db::Money amount(documents::TfrmOrderDeposit *d, const char *field)
{
    return documents::decimalValue(d->tblPayNow_->fieldByName(QLatin1String(field)).value());
}

} // namespace orderdeposittest
