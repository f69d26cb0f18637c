// The inquiry packs: the body the database renders for an inquiry (its
// listing, chart and scorecard, refused when a stored fragment is more than
// one SELECT, every value escaped), the copy of an inquiry under a pack, and
// the screen driven as a user drives it: pack names, "Content Creation",
// numbering of statistics and "Inquiry Parameters".
#include "mobilitytest.h"

#include "core/messagedialog.h"
#include "crm/frmhtmlviewer.h"
#include "common/frmannouncements.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/grideditors.h"
#include "service/mobility/frminqparams.h"
#include "service/mobility/frminquirycontent.h"
#include "service/mobility/frminquirypacks.h"

#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>

namespace {

using service::TfrmInquiryPacks;

// Runs Action on the next modal dialog once it shows; a dialog Action
// leaves open is rejected, so that a failing test cannot hang.
void onNextModal(std::function<void(QDialog *dialog)> Action)
{
    // A modal dialog blocks the call that opens it, so the test must arm this timer before
    // triggering the action; the ticks then arrive in the dialog's own event loop. With qApp as
    // parent the timer is freed at exit even if no dialog comes.
    auto *timer = new QTimer(qApp);
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, Action] {
        auto *d = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        // Until a visible modal dialog is found the timer keeps running, and the next tick 5 ms
        // later looks again.
        if (!d || !d->isVisible())
            return;
        // Stopping comes before Action because Action may process events itself, as the display
        // test does with settle(); another tick would then run it a second time on the same
        // dialog.
        timer->stop();
        timer->deleteLater();
        // Action may close the dialog and so lead to its deletion. The guarded pointer turns null
        // in that case, and the check after Action does not touch a dead object.
        QPointer<QDialog> dialog(d);
        Action(d);
        if (dialog && dialog->isVisible())
            dialog->reject();
    });
    timer->start();
}

class InquiryPacksTest : public mobilitytest::MobilityTest {
protected:
    // Pack FIELD with a customer inquiry of a listing (header: the chosen
    // customer, detail: its type) and two statistics.
    void addFieldPack()
    {
        exec("insert into MOBILITYINQUIRYPACKS (PACKNAME) values ('FIELD')");
        // The header fragment is bound to the selected customer and the detail fragment to the
        // header's key, so the listing shows one customer however many exist. No line counts are
        // given here.
        exec("insert into MOBILITYINQUIRYPACKCONTENT (PACKNAME, INQUIRYTYPE, INQUIRYNAME, INQUIRYSEQUENCE, "
             "LISTINGHEADING, HEADERLINE, HEADERKEY, HEADERSQL, DETAILLINE, DETAILSQL, SCORECARDHEADING) values "
             "('FIELD', 'CUSTOMERINQUIRY', 'Customer Summary', 10, 'Customer', 'CUSTOMER', 'CUSTOMER', "
             "'CUSTOMERMASTER where CUSTOMER = :SELECTEDVALUE', 'CUSTOMERTYPE', "
             "'CUSTOMERMASTER where CUSTOMER = :HEADERKEY', 'Figures')");
        // The highlight needs more than 2 customers, so a test that wants to see red has to add at
        // least three.
        addStatistic("FIELD", "Customer Summary", 10, "Customers", "count(*)", "CUSTOMERMASTER", "Greater Than", "2",
                     "Red");
        // RDB$DATABASE is Firebird's system table with a single row, which makes the expression
        // yield exactly one value.
        addStatistic("FIELD", "Customer Summary", 20, "Asked by", "cast(:EMPLOYEE as varchar(50))", "RDB$DATABASE",
                     nullptr, nullptr, nullptr);
    }

    // A statistic is tied to its inquiry by pack and inquiry name, not by type or sequence, so two
    // content rows of the same name in one pack share it. Null arguments are stored as SQL NULL.
    void addStatistic(const char *pack, const char *inquiry, int seq, const char *name, const char *value,
                      const char *from, const char *condition, const char *highlight, const char *colour)
    {
        auto text = [](const char *t) { return t ? QVariant(QLatin1String(t)) : QVariant(); };
        exec("insert into MOBILITYINQUIRYPACKSTATS (PACKNAME, INQUIRYNAME, STATISTICSSEQUENCE, STATISTICSNAME, "
             "STATISTICSVALUE, STATISTICSSQL, HIGHLIGHTCONDITION, HIGHLIGHTVALUE, HIGHLIGHTCOLOUR) values "
             "(:P, :I, :S, :N, :V, :F, :C, :H, :O)",
             {{"P", text(pack)}, {"I", text(inquiry)}, {"S", seq}, {"N", text(name)}, {"V", text(value)},
              {"F", text(from)}, {"C", text(condition)}, {"H", text(highlight)}, {"O", text(colour)}});
    }

    void addCustomer(const QString &name, const QString &type = QStringLiteral("Retail"))
    {
        exec("insert into CUSTOMERMASTER (CUSTOMER, CUSTOMERTYPE) values (:C, :T)", {{"C", name}, {"T", type}});
    }

    TfrmInquiryPacks *open() { return openTitled<TfrmInquiryPacks>("acInquiryPacks", "Inquiry Packs"); }

    // The screen on the contents page of its first pack.
    TfrmInquiryPacks *openContents()
    {
        auto *f = open();
        if (!f)
            return nullptr;
        // Changing the page can be turned down by the screen, as happens when there is no pack, so
        // the current page is checked after the events have settled. A null return means the
        // screen did not open, and callers assert on it.
        f->pcMaster->setCurrentWidget(f->linesPage(0));
        settle();
        EXPECT_EQ(f->pcMaster->currentWidget(), f->linesPage(0));
        return f;
    }

    QString rowsOf(const char *pack)
    {
        // The inner select orders by SYSUNIQUEID so that the text follows the order of insertion,
        // not of sequence: a copy made later stands at the end, as in "Jobs=40 Customer
        // Summary=50".
        return committed(QStringLiteral("select list(INQUIRYNAME || '=' || INQUIRYSEQUENCE, ' ') from (select * from "
                                        "MOBILITYINQUIRYPACKCONTENT where PACKNAME = :P order by SYSUNIQUEID)"),
                         {{"P", QLatin1String(pack)}})
            .toString();
    }
};

TEST_F(InquiryPacksTest, TheBodyShowsTheListingAndTheScorecardEscaped)
{
    addCustomer("<b>A&B</b>", "Trade & Retail");
    addCustomer("Harbour Marine");
    addCustomer("Coast Fishing");
    addFieldPack();
    // The selected value is passed as the plain stored name, not escaped, because it has to match
    // CUSTOMER in the header fragment; escaping belongs to the output only.
    const QString body = service::GetInquiryHTMLBody("Ana Ruiz", "CUSTOMERINQUIRY", "Customer Summary", "<b>A&B</b>");
    // The chosen customer's row, its detail, and no markup of the stored text.
    EXPECT_TRUE(body.contains("<b>&lt;b&gt;A&amp;B&lt;/b&gt;</b>")) << body.toStdString();
    EXPECT_TRUE(body.contains("Trade &amp; Retail")) << body.toStdString();
    EXPECT_FALSE(body.contains("<b>A&B</b>"));
    // The other two customers are counted by the statistic but are outside the listing's
    // restriction, so their names must not appear.
    EXPECT_FALSE(body.contains("Harbour Marine"));
    // Three customers are more than 2: highlighted red; the employee reaches
    // the statistic as its parameter.
    EXPECT_TRUE(body.contains("<td style=\"color:#c00000\">3</td>")) << body.toStdString();
    EXPECT_TRUE(body.contains("<td>Asked by</td><td>Ana Ruiz</td>")) << body.toStdString();
    // Sequence 10 comes before sequence 20 in the scorecard.
    EXPECT_LT(body.indexOf("Customers"), body.indexOf("Asked by"));
}

TEST_F(InquiryPacksTest, TheListingKeepsToItsRestrictionCounts)
{
    for (const char *c : {"Alpha", "Beta", "Gamma"})
        addCustomer(QLatin1String(c));
    // The detail fragment ignores :HEADERKEY on purpose. Sorted descending and cut to one row, it
    // gives Gamma under each header, which makes the two counts, 2 for headers and 1 for details,
    // visible separately.
    exec("insert into MOBILITYINQUIRYPACKCONTENT (PACKNAME, INQUIRYTYPE, INQUIRYNAME, INQUIRYSTYLE, HEADERLINE, "
         "HEADERSQL, HEADERLINECOUNT, DETAILLINE, DETAILSQL, DETAILLINECOUNT) values ('FIELD', 'INTERNALINQUIRY', "
         "'All', 'Listing', 'CUSTOMER', 'CUSTOMERMASTER order by CUSTOMER', 2, 'CUSTOMER', "
         "'CUSTOMERMASTER order by CUSTOMER desc', 1)");
    const QString body = service::GetInquiryHTMLBody("", "INTERNALINQUIRY", "All", "");
    // Two header rows (Alpha, Beta), each with one detail row (Gamma).
    EXPECT_EQ(body.count("<tr><td colspan=\"2\">"), 2) << body.toStdString();
    EXPECT_EQ(body.count("<td></td><td>Gamma</td>"), 2) << body.toStdString();
    EXPECT_TRUE(body.contains("<b>Alpha</b>"));
    EXPECT_TRUE(body.contains("<b>Beta</b>"));
    // Header text is bold and detail text is not, so a bold Gamma would mean that a third header
    // row had slipped past the count of 2.
    EXPECT_FALSE(body.contains("<b>Gamma</b>"));
}

TEST_F(InquiryPacksTest, AFragmentThatIsNotOneSelectIsRefusedAndRunsNothing)
{
    addItem("BOLT", "Bolt");
    addCustomer("Harbour Marine");
    struct Case {
        const char *column, *text;
    };
    // The fragments differ in position as well as in text. The HEADERLINE case completes a select
    // inside the column list and comments out what follows with "--", so the column expressions
    // must be checked too, not just the from clauses. The CHARTSQL case has nothing but a trailing
    // semicolon.
    for (const Case &c : {Case{"HEADERSQL", "CUSTOMERMASTER; delete from ITEMMASTER"},
                          Case{"HEADERLINE", "CUSTOMER from CUSTOMERMASTER; delete from ITEMMASTER --"},
                          Case{"DETAILSQL", "ITEMMASTER; delete from ITEMMASTER"},
                          Case{"CHARTSQL", "ITEMMASTER;"}}) {
        SCOPED_TRACE(c.column);
        exec("delete from MOBILITYINQUIRYPACKCONTENT");
        // The row starts with valid fragments in all columns and the update below spoils just one,
        // so a refusal can be put down to the column named in the trace.
        exec("insert into MOBILITYINQUIRYPACKCONTENT (PACKNAME, INQUIRYTYPE, INQUIRYNAME, HEADERLINE, HEADERSQL, "
             "DETAILLINE, DETAILSQL, CHARTSERIESONEVALUE, CHARTSQL) values ('FIELD', 'CUSTOMERINQUIRY', 'Bad', "
             "'CUSTOMER', 'CUSTOMERMASTER', 'ITEMCODE', 'ITEMMASTER', 'ITEMCODE', 'ITEMMASTER')");
        // A column name cannot be a bound parameter and is put in with arg(); the fragment itself
        // is bound, so its semicolon is stored as data and not run here.
        exec(QStringLiteral("update MOBILITYINQUIRYPACKCONTENT set %1 = :T").arg(QLatin1String(c.column)),
             {{"T", QLatin1String(c.text)}});
        QString refused;
        try {
            // The service call reports the refusal as core::RecordRefused carrying the bare
            // sentence, hence the exact comparison. If nothing is thrown, refused stays empty and
            // the comparison fails.
            service::GetInquiryHTMLBody("", "CUSTOMERINQUIRY", "Bad", "Harbour Marine");
        } catch (const core::RecordRefused &e) {
            refused = e.text();
        }
        EXPECT_EQ(refused, "The inquiry's SQL must be a single SELECT");
        EXPECT_EQ(count("select count(*) from ITEMMASTER"), 1);
    }
    // A statistic's fragment is checked as well.
    exec("update MOBILITYINQUIRYPACKCONTENT set CHARTSQL = 'ITEMMASTER'");
    // The content row of the last case is still there with its CHARTSQL made valid again, so this
    // statistic, joined to it by the name Bad, is the only fragment left to refuse.
    addStatistic("FIELD", "Bad", 10, "Items", "count(*)", "ITEMMASTER; delete from ITEMMASTER", nullptr, nullptr,
                 nullptr);
    EXPECT_THROW(service::GetInquiryHTMLBody("", "CUSTOMERINQUIRY", "Bad", "Harbour Marine"), core::RecordRefused);
    EXPECT_EQ(count("select count(*) from ITEMMASTER"), 1);
}

TEST_F(InquiryPacksTest, ACopyGoesAfterTheTargetPacksLastInquiry)
{
    addFieldPack();
    exec("insert into MOBILITYINQUIRYPACKS (PACKNAME) values ('OFFICE')");
    // The target's last sequence is 40, not 10, so the copy has to land on 50; a number carried
    // over from the source or counted from the rows would show up as wrong.
    exec("insert into MOBILITYINQUIRYPACKCONTENT (PACKNAME, INQUIRYTYPE, INQUIRYNAME, INQUIRYSEQUENCE) values "
         "('OFFICE', 'JOBINQUIRY', 'Jobs', 40)");
    service::CopyInquiryContent("FIELD", "CUSTOMERINQUIRY", "Customer Summary", "OFFICE");
    service::CopyInquiryContent("FIELD", "CUSTOMERINQUIRY", "Customer Summary", "FIELD");
    EXPECT_EQ(rowsOf("OFFICE"), "Jobs=40 Customer Summary=50");
    EXPECT_EQ(rowsOf("FIELD"), "Customer Summary=10 Customer Summary=20");
    // The fragment is copied as text, with its parameter name still unbound.
    EXPECT_EQ(committed("select HEADERSQL from MOBILITYINQUIRYPACKCONTENT where PACKNAME = 'OFFICE' and "
                        "INQUIRYNAME = 'Customer Summary'")
                  .toString(),
              "CUSTOMERMASTER where CUSTOMER = :SELECTEDVALUE");
    // The statistics go with a copy into another pack; within the pack the
    // copy shares them, and they are not doubled.
    EXPECT_EQ(count("select count(*) from MOBILITYINQUIRYPACKSTATS where PACKNAME = 'OFFICE'"), 2);
    EXPECT_EQ(count("select count(*) from MOBILITYINQUIRYPACKSTATS where PACKNAME = 'FIELD'"), 2);
}

TEST_F(InquiryPacksTest, DeletedPacksAndInquiriesLeaveNoStatisticsBehind)
{
    addFieldPack();
    // FIELD now has the inquiry at 10 and at 20, both relying on the same two statistics.
    service::CopyInquiryContent("FIELD", "CUSTOMERINQUIRY", "Customer Summary", "FIELD");
    exec("insert into MOBILITYINQUIRYPACKS (PACKNAME) values ('OFFICE')");
    service::CopyInquiryContent("FIELD", "CUSTOMERINQUIRY", "Customer Summary", "OFFICE");
    // One of the two rows of the inquiry gone: the other keeps the statistics.
    exec("delete from MOBILITYINQUIRYPACKCONTENT where PACKNAME = 'FIELD' and INQUIRYSEQUENCE = 20");
    EXPECT_EQ(count("select count(*) from MOBILITYINQUIRYPACKSTATS where PACKNAME = 'FIELD'"), 2);
    exec("delete from MOBILITYINQUIRYPACKCONTENT where PACKNAME = 'FIELD'");
    // With the last content row of that name gone, nothing refers to the statistics any more and
    // they go too, without a delete of their own.
    EXPECT_EQ(count("select count(*) from MOBILITYINQUIRYPACKSTATS where PACKNAME = 'FIELD'"), 0);
    // Only the pack is deleted here. Its contents must follow, and the statistics with them.
    exec("delete from MOBILITYINQUIRYPACKS where PACKNAME = 'OFFICE'");
    EXPECT_EQ(count("select count(*) from MOBILITYINQUIRYPACKCONTENT where PACKNAME = 'OFFICE'"), 0);
    EXPECT_EQ(count("select count(*) from MOBILITYINQUIRYPACKSTATS where PACKNAME = 'OFFICE'"), 0);
}

TEST_F(InquiryPacksTest, ANewPackNeedsANameNoOtherHasAndItsContentsNameIt)
{
    addFieldPack();
    refreshReads();
    auto *f = open();
    ASSERT_NE(f, nullptr);
    f->acAdd->execute();
    settle();
    ASSERT_EQ(f->pcMaster->currentWidget(), f->tsEntry);
    // The name is compared without regard to case, so "field" clashes with the stored FIELD.
    for (const char *name : {"FIELD", "field"}) {
        SCOPED_TRACE(name);
        typeInto(f, "edtPackName", QLatin1String(name));
        // Without clearing, the second name could pass on the message left by the first.
        ui::clearShownMessages();
        f->acSave->execute();
        settle();
        EXPECT_EQ(lastMessageText(), "Sorry - Duplicates are not allowed");
        // A refused save keeps the record in insert state with the typed name, which is why the
        // loop can type the next name without pressing Add again.
        EXPECT_EQ(f->qryMasterEntry_->state(), db::DataSetState::Insert);
        EXPECT_EQ(f->qryMasterEntry_->fieldByName("PACKNAME").asString(), QLatin1String(name));
    }
    EXPECT_EQ(count("select count(*) from MOBILITYINQUIRYPACKS"), 1);
    // The pending insert has to be given up first, so that the page checks below work on the
    // stored pack FIELD.
    f->acCancel->execute();
    settle();
    // Delete works on the list and the contents, never on the Detail page.
    f->pcMaster->setCurrentWidget(f->tsEntry);
    settle();
    EXPECT_FALSE(f->acDelete->isEnabled());
    f->pcMaster->setCurrentWidget(f->linesPage(0));
    settle();
    ASSERT_EQ(f->pcMaster->currentWidget(), f->linesPage(0));
    EXPECT_EQ(f->findChild<QGroupBox *>("gbContents")->title(), "Pack Name: FIELD");
    EXPECT_TRUE(f->acDelete->isEnabled());
}

TEST_F(InquiryPacksTest, WithNoPackNeitherDetailNorContentsCanBeEntered)
{
    auto *f = open();
    ASSERT_NE(f, nullptr);
    // The cast gives both pages the common type QWidget*, which the braced list needs. Each switch
    // must end back on the list.
    for (QWidget *page : {static_cast<QWidget *>(f->tsEntry), f->linesPage(0)}) {
        f->pcMaster->setCurrentWidget(page);
        settle();
        EXPECT_EQ(f->pcMaster->currentWidget(), f->tsList);
    }
}

TEST_F(InquiryPacksTest, ContentCreationAddsNothingWhenCancelledAndLandsOnACopy)
{
    addFieldPack();
    refreshReads();
    auto *f = openContents();
    ASSERT_NE(f, nullptr);
    // Which record Add creates depends on the inner page: on the first it is an inquiry, on page 3
    // a statistic.
    ASSERT_EQ(f->pcInquiry->currentIndex(), 0);

    onNextModal([](QDialog *d) {
        EXPECT_EQ(d->windowTitle(), "Content Creation");
        d->findChild<QPushButton *>("btnCancel")->click();
    });
    f->acAdd->execute();
    settle();
    EXPECT_FALSE(f->qryContents_->isEditing());
    EXPECT_EQ(rowsOf("FIELD"), "Customer Summary=10");

    // The copy option takes the inquiry from the lookup's answer.
    onNextModal([](QDialog *d) {
        auto *dialog = qobject_cast<service::TfrmInquiryContent *>(d);
        ASSERT_NE(dialog, nullptr);
        // The name is out of reach until the copy option is chosen, and even then it is read-only:
        // it can be filled from the lookup but not typed.
        EXPECT_FALSE(dialog->edtInquiryName->isEnabled());
        dialog->rbCopy->click();
        EXPECT_TRUE(dialog->edtInquiryName->isEnabled());
        EXPECT_TRUE(dialog->edtInquiryName->isReadOnly());
        // The lookup's answer is pack, type and name joined by semicolons; only the name is shown,
        // yet all three are needed to find the source.
        dialog->takeInquiry("FIELD;CUSTOMERINQUIRY;Customer Summary");
        EXPECT_EQ(dialog->edtInquiryName->text(), "Customer Summary");
        dialog->btnCreate->click();
    });
    f->acAdd->execute();
    settle();
    EXPECT_EQ(rowsOf("FIELD"), "Customer Summary=10 Customer Summary=20");
    EXPECT_EQ(f->qryContents_->recordCount(), 2);
    // Record numbers start at 0 here, so 1 is the second of two records, the new copy with
    // sequence 20.
    EXPECT_EQ(f->qryContents_->recNo(), 1);
    EXPECT_EQ(f->qryContents_->fieldByName("INQUIRYSEQUENCE").asInt(), 20);

    // From scratch: a new row after the pack's last.
    onNextModal([](QDialog *d) { d->findChild<QPushButton *>("btnCreate")->click(); });
    // Create was clicked with no option chosen, so starting from scratch is the dialog's default.
    // Unlike a copy, which is already stored, this row is only an open insert.
    f->acAdd->execute();
    settle();
    ASSERT_EQ(f->qryContents_->state(), db::DataSetState::Insert);
    // The pack's last sequence is now 20, the copy made above, so the next is 30.
    EXPECT_EQ(f->qryContents_->fieldByName("INQUIRYSEQUENCE").asInt(), 30);
    EXPECT_EQ(f->qryContents_->fieldByName("PACKNAME").asString(), "FIELD");
}

TEST_F(InquiryPacksTest, TheFirstStatisticOfAnInquiryGetsTen)
{
    addFieldPack();
    // Customer Summary already has statistics 10 and 20. If the numbering ran over the whole pack,
    // Stock's first would get 30 instead of 10.
    exec("insert into MOBILITYINQUIRYPACKCONTENT (PACKNAME, INQUIRYTYPE, INQUIRYNAME, INQUIRYSEQUENCE) values "
         "('FIELD', 'PRODUCTINQUIRY', 'Stock', 20)");
    refreshReads();
    auto *f = openContents();
    ASSERT_NE(f, nullptr);
    f->qryContents_->last();
    settle();
    ASSERT_EQ(f->qryContents_->fieldByName("INQUIRYNAME").asString(), "Stock");
    f->pcInquiry->setCurrentIndex(3);
    settle();
    // The second round relies on the first being saved: only a stored 10 leads to 20.
    for (int expected : {10, 20}) {
        SCOPED_TRACE(expected);
        f->acAdd->execute();
        settle();
        ASSERT_EQ(f->qryStatistics_->state(), db::DataSetState::Insert);
        EXPECT_EQ(f->qryStatistics_->fieldByName("STATISTICSSEQUENCE").asInt(), expected);
        // The name is typed into the grid cell as a user would, so the value passes through the
        // cell editor before it is saved.
        typeIntoCell(f->DBStatisticsView, f->qryStatistics_->recNo(), columnOf(f->DBStatisticsView, "STATISTICSNAME"),
                     QStringLiteral("Stat %1").arg(expected));
        ui::clearShownMessages();
        f->acSave->execute();
        settle();
        EXPECT_EQ(lastMessageText(), QString());
    }
    EXPECT_EQ(committed("select list(STATISTICSNAME || '=' || STATISTICSSEQUENCE, ' ') from (select * from "
                        "MOBILITYINQUIRYPACKSTATS where INQUIRYNAME = 'Stock' and PACKNAME = 'FIELD' "
                        "order by SYSUNIQUEID)")
                  .toString(),
              "Stat 10=10 Stat 20=20");
    // Still the two inquiries from the start: Add on the statistics page must not create another
    // one.
    EXPECT_EQ(count("select count(*) from MOBILITYINQUIRYPACKCONTENT"), 2);
}

TEST_F(InquiryPacksTest, TheParametersFollowTheInquiryType)
{
    struct Case {
        const char *type, *label;
        int lookup;
        bool shown;
    };
    // The type decides label, lookup number and visibility. An internal inquiry hides the value
    // box altogether, while a type the dialog does not know keeps it under the neutral label,
    // without a lookup.
    for (const Case &c : {Case{"CUSTOMERINQUIRY", "Customer", 1015, true}, Case{"SUPPLIERINQUIRY", "Supplier", 1001, true},
                          Case{"JOBINQUIRY", "Job", 1075, true}, Case{"ASSEMBLYINQUIRY", "Assembly", 1082, true},
                          Case{"DELIVERYINQUIRY", "Delivery", 1048, true}, Case{"PRODUCTINQUIRY", "Product", 1004, true},
                          Case{"INTERNALINQUIRY", "Value", 0, false}, Case{"OTHER", "Value", 0, true}}) {
        SCOPED_TRACE(c.type);
        service::TfrmInqParams d(QLatin1String(c.type), "Any");
        // A child widget counts as visible only once its window is shown, so the visibility checks
        // would be false for every type without this.
        d.show();
        settle();
        EXPECT_EQ(d.windowTitle(), "Inquiry Parameters");
        EXPECT_EQ(d.lblValue->text(), QLatin1String(c.label));
        EXPECT_EQ(d.edtValue->tag(), c.lookup);
        EXPECT_EQ(d.edtValue->isVisible(), c.shown);
        EXPECT_EQ(d.lblValue->isVisible(), c.shown);
        EXPECT_EQ(d.edtEmployee->tag(), 1040);
    }
}

TEST_F(InquiryPacksTest, DisplayShowsTheBodyAndStaysOpen)
{
    crm::RegisterHTMLViewer();
    addCustomer("Harbour Marine");
    addFieldPack();
    exec("insert into MOBILITYINQUIRYPACKCONTENT (PACKNAME, INQUIRYTYPE, INQUIRYNAME, INQUIRYSEQUENCE, "
         "SCORECARDHEADING) values ('FIELD', 'INTERNALINQUIRY', 'Me', 20, 'Mine')");
    // No from clause is given, and the value is still expected in the scorecard: an expression
    // that needs no table can stand alone.
    addStatistic("FIELD", "Me", 10, "Employee", "cast(:EMPLOYEE as varchar(50))", nullptr, nullptr, nullptr, nullptr);
    refreshReads();
    auto *f = openContents();
    ASSERT_NE(f, nullptr);
    f->qryContents_->last();
    settle();
    QString shown;
    bool stayedOpen = false;
    // The locals can be captured by reference because the click on Display does not return until
    // the dialog has closed.
    onNextModal([&](QDialog *d) {
        EXPECT_EQ(d->windowTitle(), "Inquiry Parameters");
        auto *p = qobject_cast<service::TfrmInqParams *>(d);
        ASSERT_NE(p, nullptr);
        EXPECT_FALSE(p->edtValue->isVisible());
        p->edtEmployee->setFocus();
        QTest::keyClicks(p->edtEmployee, "Ana Ruiz");
        p->btnOK->click();
        settle();
        // Read before Cancel is clicked, since this is the only moment that tells whether OK left
        // the dialog open.
        stayedOpen = d->isVisible();
        // If no viewer was created, shown stays empty and the checks at the end fail with a
        // message instead of a crash.
        if (crm::frmHTMLViewer)
            shown = crm::frmHTMLViewer->HTMLViewer->toPlainText();
        p->btnCancel->click();
    });
    f->btnDisplay->click();
    settle();
    EXPECT_TRUE(stayedOpen);
    EXPECT_TRUE(shown.contains("Mine")) << shown.toStdString();
    EXPECT_TRUE(shown.contains("Ana Ruiz")) << shown.toStdString();
    // The viewer is a window apart from the dialog and outlives it, so the test closes it itself.
    if (crm::frmHTMLViewer)
        crm::frmHTMLViewer->close();
}

} // namespace
