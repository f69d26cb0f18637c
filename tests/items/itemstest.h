#pragma once
// Shared set-up of the item screens' tests: a company copy with an
// administrator signed in and the main data module connected to it, modal
// windows answered by timers and every message answered and recorded (the
// set-up screens' fixture), plus what item tests often need.

#include "../setup/setuptest.h"

#include "common/frmqrylookup.h"
#include "core/screenregistry.h"
#include "platform/ui/dbgrid.h"

#include <QPushButton>

#include <map>

namespace itemstest {

class ItemsTest : public setuptest::SetupTest {
protected:
    void TearDown() override
    {
        for (core::TfrmPlaceholder *p : core::OpenPlaceholders())
            delete p;
        // The stand-ins hold on to this test's lists; every test registers
        // the routines of the program again.
        for (const auto &[routine, calls] : stubCalls)
            core::RegisterOpenRoutine(routine, {});
        SetupTest::TearDown();
    }

    // The calls of an open routine, recorded instead of opening its screen.
    QList<QVariantList> &stubRoutine(const QString &routine)
    {
        QList<QVariantList> &calls = stubCalls[routine];
        core::RegisterOpenRoutine(routine, [&calls](const QVariantList &args) {
            calls << args;
            return QVariant();
        });
        return calls;
    }
    // A map keeps each list where it is as more routines are stubbed.
    std::map<QString, QList<QVariantList>> stubCalls;

    // The next pick list: the first row that holds the text is chosen with
    // OK; the list's title is kept in pickedListTitle.
    void pickRowHolding(const QString &text)
    {
        whenModal([this, text](QWidget *modal) {
            auto *lookup = qobject_cast<common::TfrmqryLookup *>(modal);
            ASSERT_NE(lookup, nullptr) << "no pick list";
            pickedListTitle = lookup->windowTitle();
            ui::TGridDBTableView *view = lookup->DBView;
            for (int r = 0; r < view->dataModel()->rowCount(); ++r)
                for (int c = 0; c < int(view->columns().size()); ++c)
                    if (view->dataModel()->text(r, c) == text) {
                        view->setFocusedRow(r);
                        lookup->btnClose->click();
                        return;
                    }
            ADD_FAILURE() << "no row holds " << text.toStdString();
        });
    }
    QString pickedListTitle;

    // The next pick list: its title and the first column of its rows are
    // kept, and row Choose is chosen with OK.
    void readPickList(QString &Title, QStringList &Offered, int Choose)
    {
        whenModal([&Title, &Offered, Choose](QWidget *modal) {
            auto *lookup = qobject_cast<common::TfrmqryLookup *>(modal);
            ASSERT_NE(lookup, nullptr) << "no pick list";
            Title = lookup->windowTitle();
            for (int r = 0; r < lookup->DBView->dataModel()->rowCount(); ++r)
                Offered << lookup->DBView->dataModel()->text(r, 0);
            lookup->DBView->setFocusedRow(Choose);
            lookup->btnClose->click();
        });
    }

    // The text of the last message shown, or empty.
    static QString lastMessageText()
    {
        const auto shown = ui::shownMessages();
        return shown.isEmpty() ? QString() : shown.last().text;
    }
};

} // namespace itemstest
