// The service office's road through "Customer Assets" at 1366x768, typed
// and clicked as a user does: Service → "Customer Assets", Add, "Create
// Asset From Scratch" COPIER-HM2, Harbour Marine's copier typed and saved;
// "Planning && History" and "Service Plans" → ANNUAL, its three services
// created; then Add again, COPIER-HM1 copied to COPIER-HM3 with its
// planned schedule. The rows stored are read back, and each window lies
// whole on the screen.
#include "roadtest.h"

#include "common/frmqrylookup.h"
#include "core/frmmain.h"
#include "crm/assets/frmbatchserviceplans.h"
#include "crm/assets/frmcustomerassets.h"
#include "crm/assets/frmnewcustomerasset.h"
#include "platform/ui/dbcontrols.h"

#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>

namespace {

using crm::TfrmCustomerAssets;
using crm::TfrmNewCustomerAsset;

// Makes two customer assets through the same creation dialog, one from scratch and one as a copy,
// and compares the stored rows with what was typed or copied. Dialogs are worked by handlers
// registered before the click that opens them, and each handler sets a flag, so a dialog that
// never appears fails the test instead of passing unnoticed. The wait for a modal window is raised
// around those clicks and put back afterwards. The helpers here type text, drive the creation
// dialog and read an asset's schedule.
class AssetsRoadTest : public demotest::ScreenRoadTest {
protected:
    // Text typed into the dialog's editor one key at a time.
    static void typeKeys(QWidget *editor, const QString &text)
    {
        // Focus comes first, then the old text is selected so that the first key replaces it. An
        // editor that is not itself a line edit is searched for one inside it.
        editor->setFocus();
        if (auto *line = qobject_cast<QLineEdit *>(editor))
            line->selectAll();
        else if (auto *inner = editor->findChild<QLineEdit *>())
            inner->selectAll();
        // Events are processed after each key, so whatever the editor does in response is done
        // before the next one arrives.
        for (QChar c : text) {
            QTest::keyClicks(editor, QString(c));
            QCoreApplication::processEvents();
        }
    }
    // Add on the screen; Drive works the creation dialog, then OK.
    void addThrough(TfrmCustomerAssets *f, const std::function<void(TfrmNewCustomerAsset *)> &Drive)
    {
        // Set only by the handler; without it, a click on Add that opened nothing would skip every
        // check inside.
        bool shown = false;
        modalWaitMs = 20000;
        // The handler holds references to locals of this method, Drive and shown among them, so it
        // must have run before the method returns. The class test keeps it from answering some
        // other modal window.
        whenModalUp([](QWidget *w) { return qobject_cast<TfrmNewCustomerAsset *>(w) != nullptr; },
                    [&](QWidget *w) {
                        // Guarded, because the dialog may be gone by the time a later step looks
                        // at it; the wait for activation also ends early in that case.
                        QPointer<TfrmNewCustomerAsset> d(static_cast<TfrmNewCustomerAsset *>(w));
                        shown = true;
                        d->activateWindow();
                        (void)QTest::qWaitFor([d] { return !d || d->isActiveWindow(); }, 10000);
                        EXPECT_EQ(d->windowTitle(), QStringLiteral("Customer Asset Creation"));
                        fitsTheScreen(d);
                        Drive(d);
                        picture(d, QStringLiteral("assets-creation"));
                        // OK is pressed here and not in Drive, so a caller only fills in the
                        // dialog and leaves it open.
                        if (d)
                            QTest::mouseClick(d->btnOK, Qt::LeftButton);
                    });
        ROAD_STEP(click(f, QStringLiteral("Add")));
        settle();
        // Back to the short wait, so that later steps do not inherit the 20 seconds.
        modalWaitMs = 1500;
        EXPECT_TRUE(shown) << shownSince(0).toStdString();
    }
    QString schedule(const char *asset, const char *columns)
    {
        // The column list is pasted in as text while the asset name is bound as a parameter.
        // Sorting by planned date gives the rows a fixed order to compare with.
        return rows(QStringLiteral("select %1 from CUSTASSETSCHEDULE where CUSTASSETNAME = :N order by PLANNEDDATE")
                        .arg(QLatin1String(columns)),
                    {{QStringLiteral("N"), QLatin1String(asset)}});
    }
};

TEST_F(AssetsRoadTest, AnAssetMadeFromScratchGivenItsServicePlanAndAnotherCopiedWithItsSchedule)
{
    auto *f = openFromMenu<TfrmCustomerAssets>(main->ServiceMenu, QStringLiteral("acCustomerAssets"),
                                               QStringLiteral("Customer Assets"));
    ASSERT_TRUE(f);
    fitsTheScreen(f);
    picture(f, QStringLiteral("assets-list"));

    // From scratch: the name in the dialog, then customer and description
    // on the Detail page, saved.
    addThrough(f, [](TfrmNewCustomerAsset *d) {
        // Scratch is expected to be chosen when the dialog opens, so it is not clicked.
        EXPECT_TRUE(d->rbScratch->isChecked());
        typeKeys(d->edtNewAsset, QStringLiteral("COPIER-HM2"));
    });
    ASSERT_EQ(f->pcMaster->currentWidget(), f->tsEntry);
    type(editor(f, "edtCustomer"), QStringLiteral("Harbour Marine"));
    type(editor(f, "edtDescription"), QStringLiteral("Second copier, front office"));
    fitsTheScreen(f);
    picture(f, QStringLiteral("assets-new"));
    saveQuietly(f);
    // Customer and description were typed; the status Active and the 30 reminder days were not, so
    // they check what the screen fills in by itself.
    EXPECT_EQ(rows(QStringLiteral("select CUSTOMER, CUSTASSETDESCRIPTION, CUSTASSETSTATUS, REMINDERDAYS from "
                                  "CUSTOMERASSETMASTER where CUSTASSETNAME = 'COPIER-HM2'")),
              QStringLiteral("Harbour Marine|Second copier, front office|Active|30"));

    // "Planning && History", "Service Plans": ANNUAL picked, its three
    // services (3, 6 and 12 months) created from today, not confirmed.
    f->pcMaster->setCurrentWidget(f->tsPlanning);
    settle();
    fitsTheScreen(f);
    bool plans = false;
    modalWaitMs = 20000;
    whenModalUp([](QWidget *w) { return qobject_cast<crm::TfrmBatchServicePlans *>(w) != nullptr; },
                [&](QWidget *w) {
                    QPointer<crm::TfrmBatchServicePlans> p(static_cast<crm::TfrmBatchServicePlans *>(w));
                    plans = true;
                    p->activateWindow();
                    (void)QTest::qWaitFor([p] { return !p || p->isActiveWindow(); }, 10000);
                    EXPECT_EQ(p->windowTitle(), QStringLiteral("Batch Entry - Service Plans"));
                    typeKeys(p->edtServicePlanCode, QStringLiteral("ANNUAL"));
                    // Tab goes to whichever widget has the focus, which may be a line edit inside
                    // the code editor. Leaving the field is what brings up the plan's services,
                    // counted next.
                    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                    settle();
                    EXPECT_EQ(p->DBPlanView->dataModel()->rowCount(), 3);
                    fitsTheScreen(p);
                    picture(p, QStringLiteral("assets-service-plans"));
                    if (p)
                        QTest::mouseClick(p->btnCreate, Qt::LeftButton);
                    settle();
                });
    // Comes after the handler is registered, since the dialog is worked while this click is
    // running.
    ROAD_STEP(f->btnServicePlans->click());
    settle();
    modalWaitMs = 1500;
    EXPECT_TRUE(plans) << shownSince(0).toStdString();
    const QDate today = QDate::currentDate();
    // addMonths keeps the day where it can and otherwise takes the last day of the month: from 31
    // January the first date is 30 April, the second 31 July. The dates rise, so they match the
    // order of the query.
    EXPECT_EQ(schedule("COPIER-HM2", "PLANNEDDATE, CONFIRMATIONSTATUS"),
              today.addMonths(3).toString(Qt::ISODate) + QStringLiteral("|NotConfirmed;")
                  + today.addMonths(6).toString(Qt::ISODate) + QStringLiteral("|NotConfirmed;")
                  + today.addMonths(12).toString(Qt::ISODate) + QStringLiteral("|NotConfirmed"));
    // The screen's own planned list must show the same three rows without being reopened.
    EXPECT_EQ(f->planningRows(TfrmCustomerAssets::Planned)->recordCount(), 3);
    picture(f, QStringLiteral("assets-planning"));

    // A copy of COPIER-HM1 with its planned schedule: its planned service
    // unconfirmed, its equipment and its "Meter" reading name; none of its
    // readings or movements.
    f->pcMaster->setCurrentWidget(f->tsList);
    settle();
    bool looked = false;
    addThrough(f, [&](TfrmNewCustomerAsset *d) {
        d->rbCopy->click();
        settle();
        // Registered from inside the creation dialog's handler, as the lookup opens on top of that
        // dialog. The class test tells the two apart.
        whenModalUp([](QWidget *m) { return qobject_cast<common::TfrmqryLookup *>(m) != nullptr; },
                    [&](QWidget *m) {
                        auto *lookup = static_cast<common::TfrmqryLookup *>(m);
                        ui::TGridDBTableView *view = lookup->DBView;
                        // Looks through every cell, so the position of the name column does not
                        // matter; the flag stops at the first match.
                        for (int r = 0; r < view->dataModel()->rowCount(); ++r)
                            for (int c = 0; c < int(view->columns().size()); ++c)
                                if (!looked && view->dataModel()->text(r, c) == QLatin1String("COPIER-HM1")) {
                                    view->setFocusedRow(r);
                                    looked = true;
                                }
                        // Pressed even when the name was not found, so the lookup does not stay
                        // open; the miss is reported after the dialog is done.
                        lookup->btnClose->click();
                    });
        // Opens the lookup, so the handler above has to be in place already.
        d->edtCopyFromAsset->clickButton(0);
        settle();
        typeKeys(d->edtCopyNewAsset, QStringLiteral("COPIER-HM3"));
        typeKeys(d->edtAssetNumber, QStringLiteral("SN-4472"));
        d->chbxIncPlannedSchedule->click();
        settle();
    });
    EXPECT_TRUE(looked) << "COPIER-HM1 was not offered to copy";
    EXPECT_EQ(f->pcMaster->currentWidget(), f->tsEntry);
    EXPECT_EQ(f->qryMasterEntry_->fieldByName(QStringLiteral("CUSTASSETNAME")).asString(), QStringLiteral("COPIER-HM3"));
    // The customer comes from COPIER-HM1 and the number from the dialog, while the last two
    // columns record where the copy came from.
    EXPECT_EQ(rows(QStringLiteral("select CUSTOMER, CUSTASSETNUMBER, SOURCETYPE, SOURCEREFERENCE from "
                                  "CUSTOMERASSETMASTER where CUSTASSETNAME = 'COPIER-HM3'")),
              QStringLiteral("Harbour Marine|SN-4472|Copy|COPIER-HM1"));
    // A single row without a trailing separator: one planned service was copied, and it starts
    // unconfirmed.
    EXPECT_EQ(schedule("COPIER-HM3", "CONFIRMATIONSTATUS"), QStringLiteral("NotConfirmed"));
    EXPECT_EQ(rows(QStringLiteral("select EQUIPMENTNAME from EQUIPMENTMASTER where CUSTASSETNAME = 'COPIER-HM3'")),
              QStringLiteral("Toner unit"));
    // Tracking rows belong to the history of the source asset, so the copy must start with 0.
    EXPECT_EQ(rows(QStringLiteral("select count(*) from CUSTOMERASSETTRACKING where CUSTASSETNAME = 'COPIER-HM3'")),
              QStringLiteral("0"));
    fitsTheScreen(f);
    picture(f, QStringLiteral("assets-copy"));
    f->close();
    settle();
}

} // namespace
