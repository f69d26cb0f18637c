// The mobile content road through the real windows at 1366x768, typed and
// clicked as the office does: Mobility → "Check Lists", a "SAFETY" check
// list with a group and two questions; "Style Templates", a "CHECKLIST"
// subject on the demo's service sheet picking "SAFETY"; "Guide
// Definitions", a slide with HTML notes; "Inquiry Packs", the demo's
// customer inquiry copied in its pack and displayed for "Harbour Marine"; File → "Email Form Errors ", the demo fitter's service sheet
// corrected. The rows stored are read back, and each window lies whole on
// the screen.
#include "roadtest.h"

#include "common/frmqrylookup.h"
#include "core/frmmain.h"
#include "platform/ui/grideditors.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTextBrowser>
#include <QToolButton>
#include "platform/ui/dbcontrols.h"
#include "crm/frmhtmlviewer.h"
#include "common/frmannouncements.h"
#include "service/mobility/contentpacks.h"
#include "service/mobility/frmchecklists.h"
#include "service/mobility/frminqparams.h"
#include "service/mobility/frminquirycontent.h"
#include "service/mobility/frminquirypacks.h"
#include "service/mobility/frmemailformerrors.h"
#include "service/mobility/frmstyletemplates.h"

namespace {

using service::TfrmCheckLists;
using service::TfrmEmailFormErrors;

// The steps share one database and one main window, so their order matters: checkLists() stores
// the "SAFETY" list that styleTemplates() later picks. A step opens its own window, works through
// it, reads the stored rows back with SQL and closes the window before the next step starts.
class MobilityRoadTest : public demotest::ScreenRoadTest {
protected:
    // A new row of the page's grid, its cells typed in turn, saved.
    void addRow(TfrmCheckLists *f, ui::TGridDBTableView *view, db::DataSet *rows,
                const QList<std::pair<QString, QString>> &cells)
    {
        // The same acAdd also starts a new check list in checkLists(), so the grid takes the focus
        // first. The state check below then proves that the new row began in the data set passed
        // in, before anything is typed.
        view->setFocus(Qt::MouseFocusReason);
        settle();
        f->acAdd->trigger();
        settle();
        ASSERT_EQ(rows->state(), db::DataSetState::Insert);
        // Cells are typed in the order given, and recNo() is asked again for each one, so the
        // typing follows the current row. A column left out of the list keeps whatever the screen
        // fills in itself, which the callers rely on for group and sequence.
        for (const auto &[field, text] : cells)
            ROAD_STEP(typeIntoCell(view, rows->recNo(), field, text));
        ROAD_STEP(saveQuietly(f));
        // A save that left the row pending would still show the right text in the grid; the data
        // set must be out of its edit state before the next row is added.
        EXPECT_FALSE(rows->isEditing());
    }

    void checkLists()
    {
        QPointer<TfrmCheckLists> f = openFromMenu<TfrmCheckLists>(main->MobilityMenu,
                                                                  QStringLiteral("acMobilityCheckLists"),
                                                                  QStringLiteral("Check Lists"));
        ASSERT_TRUE(f);
        fitsTheScreen(f);
        picture(f, QStringLiteral("mobility-check-lists"));
        // On the list page Add starts a new check list and turns to the entry page. The list is
        // saved before any group or question is added under it.
        f->acAdd->trigger();
        settle();
        ASSERT_EQ(f->pcMaster->currentWidget(), f->tsEntry);
        ROAD_STEP(type(f->findChild<QWidget *>(QStringLiteral("edtName")), QStringLiteral("SAFETY")));
        ROAD_STEP(type(f->findChild<QWidget *>(QStringLiteral("edtDescription")), QStringLiteral("Site safety")));
        ROAD_STEP(saveQuietly(f));
        f->pcMaster->setCurrentWidget(f->linesPage(0));
        settle();
        ASSERT_EQ(f->pcMaster->currentWidget(), f->linesPage(0));
        // Only the name is typed for the group. Its sequence number comes from the screen and
        // shows up later as GROUPSEQ 10 on the questions.
        ROAD_STEP(addRow(f, f->linesView(0), f->qryGroups_, {{"GROUPNAME", "PPE"}}));
        f->pcMaster->setCurrentWidget(f->linesPage(1));
        settle();
        ASSERT_EQ(f->pcMaster->currentWidget(), f->linesPage(1));
        fitsTheScreen(f, {QStringLiteral("DBEntryView")});
        ROAD_STEP(addRow(f, f->linesView(1), f->qryItems_, {{"GROUPNAME", "PPE"}, {"CHECKITEM", "Hard hat worn"}}));
        // GROUPNAME is left out on purpose: this row tests that a new question takes over "PPE"
        // from the one before it.
        ROAD_STEP(addRow(f, f->linesView(1), f->qryItems_, {{"CHECKITEM", "Boots worn"}}));
        picture(f, QStringLiteral("mobility-check-list-items"));
        // The second question follows the first into its group, after it.
        EXPECT_EQ(rows(QStringLiteral("select CHECKITEM, GROUPNAME, GROUPSEQ, CHECKITEMSEQ from CHECKLISTITEMS "
                                      "where CHECKNAME = 'SAFETY' order by CHECKITEMSEQ")),
                  QStringLiteral("Hard hat worn|PPE|10|10;Boots worn|PPE|10|20"));
        f->close();
        settle();
    }

    // The mobility screen of the action on that record's first lines page
    // (both lying whole on the screen), a new row started there; null when
    // a step failed.
    template <class Screen>
    Screen *newRowOnLinesPage(const char *action, const char *title, const char *keyField, const char *key)
    {
        // The ASSERT_ macros of GoogleTest return without a value and so cannot be used in a
        // function that returns a pointer. Failures here are recorded with ADD_FAILURE and a null
        // goes back, which the caller's ASSERT_TRUE turns into a stop.
        Screen *f = openFromMenu<Screen>(main->MobilityMenu, QLatin1String(action), QLatin1String(title));
        if (!f)
            return nullptr;
        fitsTheScreen(f);
        // The lines page shows the lines of the current master record, so the record has to be
        // found before the page is turned; otherwise the new row would land under another style or
        // guide.
        if (!f->qryMaster_->locate(QLatin1String(keyField), QLatin1String(key))) {
            ADD_FAILURE() << "the list lacks " << key;
            return nullptr;
        }
        settle();
        f->pcMaster->setCurrentWidget(f->linesPage(0));
        settle();
        if (f->pcMaster->currentWidget() != f->linesPage(0)) {
            ADD_FAILURE() << "the lines page of " << key << " did not show";
            return nullptr;
        }
        // DBEntryView is named because its columns may be wider than the pane and scroll sideways;
        // the rest of the window still has to fit.
        fitsTheScreen(f, {QStringLiteral("DBEntryView")});
        f->linesView(0)->setFocus(Qt::MouseFocusReason);
        settle();
        f->acAdd->trigger();
        settle();
        // The data set is tested for null before its state is read. Insert state proves that Add
        // started a line and not a new master record.
        if (!f->linesDataSet(0) || f->linesDataSet(0)->state() != db::DataSetState::Insert) {
            ADD_FAILURE() << "Add started no row on " << title;
            return nullptr;
        }
        // The row is still unsaved at this point: the caller types its cells and saves it.
        return f;
    }

    // The demo's service sheet takes a "CHECKLIST" subject that picks the
    // check list just made.
    void styleTemplates()
    {
        QPointer<service::TfrmStyleTemplates> f = newRowOnLinesPage<service::TfrmStyleTemplates>(
            "acMobilityStyleTemplates", "Style Templates", "STYLENAME", "SERVICE SHEET");
        ASSERT_TRUE(f);
        ui::TGridDBTableView *view = f->linesView(0);
        // The new row's number is read once and serves both for typing and for building the model
        // index of the option cell below, so the row must stay current until it is saved.
        const int row = f->qryTemplates_->recNo();
        // The subject type goes in before the option, because the pick expected from the option's
        // button is the one for check lists.
        ROAD_STEP(typeIntoCell(view, row, QStringLiteral("SUBJECTTYPE"), QStringLiteral("CHECKLIST")));
        ROAD_STEP(typeIntoCell(view, row, QStringLiteral("SUBJECTDESCRIPTION"), QStringLiteral("Site safety")));
        const QModelIndex cell = view->model()->index(row, columnOf(view, QStringLiteral("SUBJECTOPTION")));
        view->setFocus();
        view->setCurrentIndex(cell);
        view->edit(cell);
        // indexWidget() gives the editor that edit() has just opened in the cell. The cast yields
        // null when no editor opened or when it is one without a button.
        auto *editor = qobject_cast<ui::TButtonEdit *>(view->indexWidget(cell));
        ASSERT_NE(editor, nullptr) << "no pick button on the subject's option";
        // The handler has to be in place before the button is clicked. Should the dialog never
        // come, the handler never runs, and the dialogSeen check further down reports it.
        onDialog(QStringLiteral("Select a Checklist"), [](QWidget *w) {
            auto *lookup = qobject_cast<common::TfrmqryLookup *>(w);
            ASSERT_TRUE(lookup);
            // Every column of a row is compared, so the search does not depend on where the lookup
            // places the check list's name. The match is on the whole text.
            for (int r = 0; r < lookup->DBView->dataModel()->rowCount(); ++r)
                for (int c = 0; c < int(lookup->DBView->columns().size()); ++c)
                    if (lookup->DBView->dataModel()->text(r, c) == QLatin1String("SAFETY")) {
                        lookup->DBView->setFocusedRow(r);
                        // Closing the lookup with this button takes the focused row as the pick,
                        // which is how "SAFETY" reaches SUBJECTOPTION.
                        lookup->btnClose->click();
                        return;
                    }
            ADD_FAILURE() << "SAFETY is not offered";
        });
        editor->clickButton(0);
        settle();
        EXPECT_TRUE(dialogSeen[QStringLiteral("Select a Checklist")]);
        // The pick may have closed the cell's editor, so it is looked up again instead of using
        // the earlier pointer. Return goes to the editor if there still is one, otherwise to the
        // grid.
        QTest::keyClick(view->indexWidget(cell) ? view->indexWidget(cell) : view, Qt::Key_Return);
        settle();
        ROAD_STEP(saveQuietly(f));
        picture(f, QStringLiteral("mobility-style-template-subject"));
        // SUBJECTSEQ was not typed; the screen has to number the new subject 70. A second subject
        // with the same description would add another record to the text and fail the comparison.
        EXPECT_EQ(rows(QStringLiteral("select SUBJECTSEQ, SUBJECTOPTION from SERVICESHEETTEMPLATES where "
                                      "STYLENAME = 'SERVICE SHEET' and SUBJECTDESCRIPTION = 'Site safety'")),
                  QStringLiteral("70|SAFETY"));
        f->close();
        settle();
    }

    // The demo's pump guide takes a fourth slide with notes typed as HTML.
    void guideDefinitions()
    {
        QPointer<service::TfrmGuideDefinitions> f = newRowOnLinesPage<service::TfrmGuideDefinitions>(
            "acGuideDefinitions", "Guide Definitions", "GUIDENAME", "PUMP SERVICE");
        ASSERT_TRUE(f);
        ui::TGridDBTableView *view = f->linesView(0);
        // The slide is saved with its name alone first, so the notes below are an edit of a stored
        // row, with a save of their own.
        ROAD_STEP(typeIntoCell(view, f->qryContent_->recNo(), QStringLiteral("SLIDENAME"), QStringLiteral("Seal")));
        ROAD_STEP(saveQuietly(f));
        // The notes typed on the "Text" tab, shown as rich text on "HTML".
        f->pcNotes->setCurrentIndex(1);
        settle();
        f->memNotes->setFocus();
        // Selecting everything makes the typing replace any text already in the memo instead of
        // adding to it.
        f->memNotes->selectAll();
        QTest::keyClicks(f->memNotes, QStringLiteral("<b>Check</b> the seal"));
        settle();
        ROAD_STEP(saveQuietly(f));
        f->pcNotes->setCurrentIndex(0);
        settle();
        // Plain text drops the markup only if it was read as HTML: "<b>Check</b> the seal" becomes
        // "Check the seal". The stored column, checked below, must keep the tags as typed.
        EXPECT_EQ(f->htmlNotes->toPlainText(), QStringLiteral("Check the seal"));
        picture(f, QStringLiteral("mobility-guide-slide"));
        EXPECT_EQ(rows(QStringLiteral("select SLIDESEQUENCE, SLIDENOTES from MOBILITYGUIDESLIDES where "
                                      "GUIDENAME = 'PUMP SERVICE' and SLIDENAME = 'Seal'")),
                  QStringLiteral("40|<b>Check</b> the seal"));
        f->close();
        settle();
    }

    // The field pack's customer inquiry copied into the same pack, then
    // shown for a customer as the device would receive it.
    void inquiryPacks()
    {
        QPointer<service::TfrmInquiryPacks> f = openFromMenu<service::TfrmInquiryPacks>(
            main->MobilityMenu, QStringLiteral("acInquiryPacks"), QStringLiteral("Inquiry Packs"));
        ASSERT_TRUE(f);
        fitsTheScreen(f);
        ASSERT_TRUE(f->qryMaster_->locate(QStringLiteral("PACKNAME"), QStringLiteral("FIELD")));
        settle();
        f->pcMaster->setCurrentWidget(f->linesPage(0));
        settle();
        ASSERT_EQ(f->pcMaster->currentWidget(), f->linesPage(0));
        fitsTheScreen(f, {QStringLiteral("DBEntryView")});
        f->linesView(0)->setFocus(Qt::MouseFocusReason);
        settle();
        // This dialog opens a second one, so its handler registers another handler inside itself.
        // Both are set up before the click that brings up their window.
        onDialog(QStringLiteral("Content Creation"), [this](QWidget *w) {
            auto *d = qobject_cast<service::TfrmInquiryContent *>(w);
            ASSERT_TRUE(d);
            QTest::mouseClick(d->rbCopy, Qt::LeftButton);
            settle();
            // The inquiry can be selected only once "copy" is chosen, so the radio button is
            // clicked first and the button's state is checked before it is used.
            ASSERT_TRUE(d->btnSelectInquiry->isEnabled());
            bool offered = false;
            // The lookup is recognised by its class, not its title. Since the condition has
            // already tested the class, the handler can use a static_cast.
            whenModalUp([](QWidget *l) { return qobject_cast<common::TfrmqryLookup *>(l) != nullptr; },
                        [&offered](QWidget *l) {
                            auto *lookup = static_cast<common::TfrmqryLookup *>(l);
                            for (int r = 0; r < lookup->DBView->dataModel()->rowCount(); ++r)
                                for (int c = 0; c < int(lookup->DBView->columns().size()); ++c)
                                    if (lookup->DBView->dataModel()->text(r, c) == QLatin1String("Customer Summary")) {
                                        offered = true;
                                        lookup->DBView->setFocusedRow(r);
                                        lookup->btnClose->click();
                                        return;
                                    }
                            // Without a match the lookup is closed anyway, so control returns to
                            // the outer handler, where the offered check reports the failure.
                            lookup->close();
                        });
            QTest::mouseClick(d->btnSelectInquiry, Qt::LeftButton);
            settle();
            ASSERT_TRUE(offered) << "the inquiry lookup does not offer Customer Summary";
            EXPECT_EQ(d->edtInquiryName->text(), QStringLiteral("Customer Summary"));
            picture(d, QStringLiteral("mobility-inquiry-content-creation"));
            QTest::mouseClick(d->btnCreate, Qt::LeftButton);
        });
        f->acAdd->trigger();
        settle();
        EXPECT_TRUE(dialogSeen[QStringLiteral("Content Creation")]);
        // The copy is the pack's second row of that inquiry, after the first.
        EXPECT_EQ(rows(QStringLiteral("select INQUIRYNAME, INQUIRYSEQUENCE from MOBILITYINQUIRYPACKCONTENT where "
                                      "PACKNAME = 'FIELD' order by INQUIRYSEQUENCE")),
                  QStringLiteral("Customer Summary|10;Customer Summary|20"));
        // After the copy the grid must stand on the new row, number 20, and not on the original
        // with 10.
        EXPECT_EQ(f->qryContents_->fieldByName(QStringLiteral("INQUIRYSEQUENCE")).asInt(), 20);
        picture(f, QStringLiteral("mobility-inquiry-packs"));
        QString shownText;
        onDialog(QStringLiteral("Inquiry Parameters"), [&shownText](QWidget *w) {
            auto *d = qobject_cast<service::TfrmInqParams *>(w);
            ASSERT_TRUE(d);
            fitsTheScreen(d);
            ASSERT_TRUE(d->edtValue->isVisible());
            ROAD_STEP(type(d->edtValue, QStringLiteral("Harbour Marine")));
            ROAD_STEP(type(d->edtEmployee, QStringLiteral("Workshop Fitter")));
            picture(d, QStringLiteral("mobility-inquiry-parameters"));
            QTest::mouseClick(d->btnOK, Qt::LeftButton);
            settle();
            // The dialog waits for another try while the body is shown.
            EXPECT_TRUE(d->isVisible());
            ASSERT_TRUE(crm::frmHTMLViewer);
            // The text is copied out while the viewer is open; the checks on it run after the
            // dialog has gone.
            shownText = crm::frmHTMLViewer->HTMLViewer->toPlainText();
            fitsTheScreen(crm::frmHTMLViewer.data());
            picture(crm::frmHTMLViewer.data(), QStringLiteral("mobility-inquiry-body"));
            // OK leaves the parameter dialog open, so Cancel is what ends it and lets the display
            // click finish.
            QTest::mouseClick(d->btnCancel, Qt::LeftButton);
        });
        QTest::mouseClick(f->btnDisplay, Qt::LeftButton);
        settle();
        EXPECT_TRUE(dialogSeen[QStringLiteral("Inquiry Parameters")]);
        // Only "Harbour Marine" was typed, so the "(Trade)" must have been added by the inquiry
        // itself and cannot be an echo of the parameter.
        EXPECT_TRUE(shownText.contains(QStringLiteral("Harbour Marine (Trade)"))) << shownText.toStdString();
        EXPECT_TRUE(shownText.contains(QStringLiteral("Workshop Fitter"))) << shownText.toStdString();
        if (crm::frmHTMLViewer)
            crm::frmHTMLViewer->close();
        f->close();
        settle();
    }

    // The whole correction happens inside the dialog handler, because this window comes up as a
    // dialog. It is closed there too, and the stored rows are read only afterwards.
    void emailFormErrors()
    {
        bool shown = false;
        onDialog(QStringLiteral("Email Form Errors "), [this, &shown](QWidget *w) {
            auto *f = qobject_cast<TfrmEmailFormErrors *>(w);
            ASSERT_TRUE(f);
            shown = true;
            settle();
            fitsTheScreen(f);
            picture(f, QStringLiteral("mobility-email-form-errors"));
            ASSERT_TRUE(f->qryParent_->locate(QStringLiteral("EMAILID"), QStringLiteral("field-0001@demo.example"), 0));
            f->DBView->setFocus();
            // Return on the list opens the e-mail found above on the detail page.
            QTest::keyClick(f->DBView, Qt::Key_Return);
            settle();
            ASSERT_EQ(f->pcMaster->currentWidget(), f->tsDetail);
            fitsTheScreen(f, {QStringLiteral("DBEntryView")});
            db::SqlDataSet *rowsShown = f->qryMasterEntry_;
            ASSERT_EQ(rowsShown->recordCount(), 2);
            // The e-mail has two records; the one marked "H" is made current so that typing and
            // ticking go to it and not to the other.
            ASSERT_TRUE(rowsShown->locate(QStringLiteral("HEADERORLINE"), QStringLiteral("H"), 0));
            ROAD_STEP(typeIntoCell(f->DBEntryView, rowsShown->recNo(), QStringLiteral("FIELD1VALUE"),
                                   QStringLiteral("Harbour Marine")));
            // "In Error" taken off with a space, as the user ticks it.
            f->DBEntryView->setFocus();
            f->DBEntryView->setCurrentIndex(f->DBEntryView->model()->index(
                rowsShown->recNo(), columnOf(f->DBEntryView, QStringLiteral("RECORDINERROR"))));
            // Space toggles the box, so this relies on the demo record starting in error; the
            // read-back expects 0.
            QTest::keyClick(f->DBEntryView, Qt::Key_Space);
            settle();
            ROAD_STEP(saveQuietly(f));
            picture(f, QStringLiteral("mobility-email-form-errors-detail"));
            f->close();
        });
        QAction *entry = menuEntry(main->FileMenu, QStringLiteral("acEmailFormErrors"));
        ASSERT_TRUE(entry);
        entry->trigger();
        settle();
        // The flag is set only after the window proved to be of the right class, so a handler that
        // never ran, or met another window, fails here.
        EXPECT_TRUE(shown);
        EXPECT_EQ(rows(QStringLiteral("select FIELD1VALUE, RECORDINERROR from INCOMINGDATA where "
                                      "EMAILID = 'field-0001@demo.example' and HEADERORLINE = 'H'")),
                  QStringLiteral("Harbour Marine|0"));
        // The e-mail's flag is the reading-in's to clear.
        EXPECT_EQ(rows(QStringLiteral("select RECORDERRORS from INCOMINGDATAHEADER where "
                                      "EMAILID = 'field-0001@demo.example'")),
                  QStringLiteral("1"));
    }
};

TEST_F(MobilityRoadTest, FromACheckListToACorrectedEmailedForm)
{
    // This step comes first and runs unconditionally, since the style template's pick needs the
    // "SAFETY" list it stores.
    ROAD_STEP(checkLists());
    // The screens of the road that are still placeholders are passed by,
    // and named when the road ends.
    QStringList notBuilt;
    // A screen counts as built once its open routine is registered under this name; otherwise its
    // title is noted and the road goes on.
    if (core::IsOpenRoutineRegistered(QStringLiteral("ShowStyleTemplates")))
        ROAD_STEP(styleTemplates());
    else
        notBuilt << QStringLiteral("Style Templates");
    if (core::IsOpenRoutineRegistered(QStringLiteral("ShowGuideDefinitions")))
        ROAD_STEP(guideDefinitions());
    else
        notBuilt << QStringLiteral("Guide Definitions");
    if (core::IsOpenRoutineRegistered(QStringLiteral("ShowInquiryPacks")))
        ROAD_STEP(inquiryPacks());
    else
        notBuilt << QStringLiteral("Inquiry Packs");
    ROAD_STEP(emailFormErrors());
    // The skip comes last so that the steps that can run have already made their checks.
    // GoogleTest still reports a failure recorded earlier as a failure, not as a skip.
    if (!notBuilt.isEmpty())
        GTEST_SKIP() << "not built yet, passed by: " << notBuilt.join(QStringLiteral(", ")).toStdString();
}

} // namespace
