#pragma once
// Shared set-up of the supplier, employee and contact screens' tests: the
// customer screens' fixture (a company copy with an administrator signed
// in, the company options loaded, modal windows and messages answered)
// and what these tests often do.

#include "crmtest.h"

#include "core/maindm.h"
#include "platform/db/dataset.h"
#include "platform/ui/actions.h"
#include "platform/ui/dbcontrols.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QTabWidget>

namespace partytest {

class PartyTest : public crmtest::CrmTest {
protected:

    template <class T = QWidget> static T *child(QWidget *f, const QString &name)
    {
        T *w = f->findChild<T *>(name);
        EXPECT_NE(w, nullptr) << name.toStdString();
        return w;
    }

    static void typeInto(QWidget *f, const QString &name, const QString &text)
    {
        auto *e = child<QLineEdit>(f, name);
        if (!e)
            return;
        e->setFocus();
        e->selectAll();
        QTest::keyClicks(e, text);
    }

    static void press(QWidget *f, Qt::Key key)
    {
        QWidget *at = QApplication::focusWidget();
        QTest::keyClick(at && f->isAncestorOf(at) ? at : f, key);
    }
};

} // namespace partytest
