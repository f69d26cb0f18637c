// The small master screens of production, containers and supply as their
// users work them: cross-contamination matrices and their item lists, the
// content rules of a container type, the off-site containers inquiry, the
// sub-contractor settings of a supplier's employees, and the support
// partner's dialog.
#include "masterstest.h"

#include "common/lookupvalues.h"
#include "crm/crmservices.h"
#include "crm/masters/frmcontentgroupmatrix.h"
#include "crm/masters/frmcrosscontamination.h"
#include "crm/masters/frmoffsitecontainers.h"
#include "crm/masters/frmsuppliersubcontractors.h"
#include "crm/masters/frmtarvanesupport.h"
#include "platform/os/shell.h"

#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>

namespace {

using crm::TfrmContentGroupMatrix;
using crm::TfrmCrossContamination;

// Runs four small screens and the support dialog against a real database. A test stores its rows
// with exec, calls refreshReads, opens the screen by the name of its menu action and works its
// widgets. Results are read from the form's own data sets for what the user sees, and through
// committed for what was stored. Grid entry goes through addRow, which leaves the row for the
// caller to save, and the dialog's handlers must be set before the call that opens it.
class SmallMastersTest : public masterstest::MastersTest {
protected:
    void TearDown() override
    {
        // The support test's opener captures a local list by reference, so it is removed before
        // anything else is torn down.
        os::setDesktopOpener({});
        MastersTest::TearDown();
    }

    // A grid row typed in as the user does: Add, the cell, Save.
    void addRow(ui::TScreenForm *f, ui::TGridDBTableView *view, const QString &field, const QString &text)
    {
        // The grid is entered first because Add works on the list in use; the matrix screen has
        // two, and its currentList follows the one entered.
        enter(view);
        f->acAdd->execute();
        // The row number is read after Add, when the current index stands on the new row. Saving
        // is left to the caller, which lets the content rules test add two rows and save once.
        typeIntoCell(view, view->currentIndex().row(), columnOf(view, field), text);
        settle();
    }

    // Returns one value as text, so checks on several fields join them with '|' in the SQL and
    // compare a single string.
    QString column(const QString &sql) const { return committed(sql).toString(); }
};

// --------------------------------------------------------- cross contamination

TEST_F(SmallMastersTest, MatrixListsTakeItemCodesAsTheItemMasterHoldsThem)
{
    addItem("BOLT-M8", "Steel bolt M8 x 40 zinc plated");
    addItem("NUT-M8", "Hex nut M8");
    refreshReads();
    auto *f = openFromAction<TfrmCrossContamination>("acCrossContamination");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->windowTitle(), "Cross Contamination");
    f->acAdd->execute();
    EXPECT_EQ(f->pcMaster->currentWidget(), f->tsEntry);
    EXPECT_TRUE(child(f, "edtCrossName")->isEnabled());
    typeInto(f, "edtCrossName", "NUTS-BOLTS");
    typeInto(f, "edtFirstListCaption", "Bolts");
    typeInto(f, "edtSecondListCaption", "Nuts");
    // Moves the focus off the last caption, as a user leaving the field does, before the page is
    // changed.
    press(f, Qt::Key_Tab);
    // Save is not pressed here. Going to the matrix page is what stores the new header, and the
    // next check finds it committed with the status Active, which nobody typed.
    f->pcMaster->setCurrentWidget(f->tsMatrix);
    QCoreApplication::processEvents();
    ASSERT_EQ(f->pcMaster->currentWidget(), f->tsMatrix);
    EXPECT_EQ(column("select CROSSSTATUS from CROSSCONTAMINATION where CROSSNAME = 'NUTS-BOLTS'"), "Active");
    // Once stored the name is locked. The rows of the lists carry it as CROSSNAME, as the check on
    // the first saved row shows.
    EXPECT_FALSE(child(f, "edtCrossName")->isEnabled());
    EXPECT_EQ(qobject_cast<QGroupBox *>(f->findChild<QWidget *>("gbMatrix1"))->title(), "Bolts");
    EXPECT_EQ(qobject_cast<QGroupBox *>(f->findChild<QWidget *>("gbMatrix2"))->title(), "Nuts");
    EXPECT_EQ(f->currentList(), 0);
    // The box frame marks the list in use. It starts on list 0 and must be gone from there once a
    // row is added to list 1.
    EXPECT_EQ(f->listView(0)->frameShape(), QFrame::Box);

    // Typed in another letter case: stored as the item master holds it,
    // without a description.
    addRow(f, f->listView(0), "CROSSLINECODE", "bolt-m8");
    f->acSave->execute();
    // In SQL a null operand makes the whole joined text null, so the empty description is turned
    // into '-' first. The expected text shows the code in the item master's capitals and no
    // description copied from the item.
    EXPECT_EQ(column("select CROSSLINECODE || '|' || coalesce(CROSSLINEDESCRIPTION, '-') || '|' || CROSSNAME "
                     "from CROSSCONTAMMATRIX1"),
              "BOLT-M8|-|NUTS-BOLTS");

    // A code that names no item is refused and stays to be mended.
    ui::clearShownMessages();
    addRow(f, f->listView(0), "CROSSLINECODE", "NOPE");
    EXPECT_EQ(lastMessageText(), "Sorry - This Item Code does not exist");
    EXPECT_NE(QApplication::focusWidget(), nullptr);
    // The focus staying inside the grid is what lets the user correct the code at once.
    EXPECT_TRUE(f->listView(0)->isAncestorOf(QApplication::focusWidget()));
    // Saving again must not let the refused row through: the count stays at the one row stored
    // before.
    f->acSave->execute();
    EXPECT_EQ(committed("select count(*) from CROSSCONTAMMATRIX1").toInt(), 1);
    // Drops the refused row, which would otherwise still be pending when the next one is added.
    f->acCancel->execute();
    QCoreApplication::processEvents();

    // The same item twice in one list and in the other: nothing forbids it.
    addRow(f, f->listView(0), "CROSSLINECODE", "BOLT-M8");
    addRow(f, f->listView(1), "CROSSLINECODE", "BOLT-M8");
    EXPECT_EQ(f->currentList(), 1);
    EXPECT_EQ(f->listView(0)->frameShape(), QFrame::NoFrame);
    f->acSave->execute();
    // One row from the lower-case entry and one from the repeat make two here, against one in the
    // other list.
    EXPECT_EQ(committed("select count(*) from CROSSCONTAMMATRIX1 where CROSSLINECODE = 'BOLT-M8'").toInt(), 2);
    EXPECT_EQ(committed("select count(*) from CROSSCONTAMMATRIX2 where CROSSLINECODE = 'BOLT-M8'").toInt(), 1);

    // A deleted matrix takes its lists.
    exec("delete from CROSSCONTAMINATION");
    // Adds the row counts of both lists, so 0 means that both are empty. RDB$DATABASE is
    // Firebird's one-row system table, used to select a bare expression.
    EXPECT_EQ(committed("select (select count(*) from CROSSCONTAMMATRIX1) + (select count(*) from "
                        "CROSSCONTAMMATRIX2) from RDB$DATABASE").toInt(),
              0);
}

// With one Active and one InActive matrix stored, the list opens with 1 row and shows 2 after the
// box is ticked.
TEST_F(SmallMastersTest, AnInactiveMatrixIsListedOnlyWhenAskedFor)
{
    exec("insert into CROSSCONTAMINATION (CROSSNAME, CROSSSTATUS, CROSSSTYLE) values ('NUTS-BOLTS', 'Active', "
         "'Not Allowed Together')");
    exec("insert into CROSSCONTAMINATION (CROSSNAME, CROSSSTATUS, CROSSSTYLE) values ('OLD-OILS', 'InActive', "
         "'Clean Between')");
    refreshReads();
    auto *f = openFromAction<TfrmCrossContamination>("acCrossContamination");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->qryMaster_->recordCount(), 1);
    EXPECT_EQ(f->chbxListStatus->text(), "Include In-Active Status");
    f->chbxListStatus->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(f->qryMaster_->recordCount(), 2);
}

// ------------------------------------------------------------ content rules

TEST_F(SmallMastersTest, ContentRulesTakeThePageTheyAreAddedOnAndTheirContainerType)
{
    // Two types are needed so that the end of the test can show the rules of CRATE staying away
    // from PALLET.
    for (const char *type : {"CRATE", "PALLET"})
        exec("insert into PACKINGCONTAINERTYPES (CONTAINERTYPE) values (:T)", {{"T", QLatin1String(type)}});
    for (const char *group : {"FOOD", "CHEMICAL"})
        exec("insert into PACKINGCONTGROUP (CONTAINERCONTENTGROUP) values (:G)", {{"G", QLatin1String(group)}});
    refreshReads();
    auto *f = openFromAction<TfrmContentGroupMatrix>("acContentGroupMatrix");
    ASSERT_NE(f, nullptr);
    // The toolbar is hidden on the list page and comes up with a rules page, where there is
    // something to add.
    EXPECT_FALSE(f->pnlToolBar->isVisible());
    // Enter on the list opens the restrict rules of its type.
    f->DBView->setFocus();
    press(f, Qt::Key_Return);
    settle();
    EXPECT_EQ(f->pcMaster->currentWidget(), f->rulesPage(TfrmContentGroupMatrix::RestrictTo));
    EXPECT_EQ(f->pcMaster->tabText(f->pcMaster->indexOf(f->tsEntry)), "Restrict To");
    EXPECT_TRUE(f->pnlToolBar->isVisible());
    // The group title names the type whose rules are shown, which confirms that Enter took the
    // list's current row, CRATE.
    EXPECT_EQ(qobject_cast<QGroupBox *>(f->findChild<QWidget *>("gbRestrictTo"))->title(), "Container Type: CRATE");

    f->pcMaster->setCurrentWidget(f->rulesPage(TfrmContentGroupMatrix::ExcludeFrom));
    QCoreApplication::processEvents();
    addRow(f, f->rulesView(TfrmContentGroupMatrix::ExcludeFrom), "CONTAINERCONTENTGROUP", "CHEMICAL");
    f->acSave->execute();
    f->pcMaster->setCurrentWidget(f->rulesPage(TfrmContentGroupMatrix::RestrictTo));
    QCoreApplication::processEvents();
    // CHEMICAL was just saved on the Exclude page. Finding 0 rows here shows that each page reads
    // its own kind of rule, although both kinds are kept in one table.
    EXPECT_EQ(f->rules(TfrmContentGroupMatrix::RestrictTo)->recordCount(), 0);
    // The same group may stand on both pages.
    addRow(f, f->rulesView(TfrmContentGroupMatrix::RestrictTo), "CONTAINERCONTENTGROUP", "CHEMICAL");
    addRow(f, f->rulesView(TfrmContentGroupMatrix::RestrictTo), "CONTAINERCONTENTGROUP", "FOOD");
    f->acSave->execute();
    // Each entry reads type:kind:group. The user typed just the group; the type came from the list
    // and the kind from the page. The inner select sorts the rows so that the joined text is
    // predictable, Exclude before Restrict.
    EXPECT_EQ(column("select list(CONTAINERTYPE || ':' || RESTRICTOREXCLUDE || ':' || CONTAINERCONTENTGROUP, ',') "
                     "from (select * from PACKINGCONTTYPEMATRIX order by RESTRICTOREXCLUDE, CONTAINERCONTENTGROUP)"),
              "CRATE:Exclude:CHEMICAL,CRATE:Restrict:CHEMICAL,CRATE:Restrict:FOOD");
    EXPECT_EQ(f->rules(TfrmContentGroupMatrix::RestrictTo)->recordCount(), 2);

    // Another type: its own rules only, on both pages.
    f->pcMaster->setCurrentWidget(f->tsList);
    QCoreApplication::processEvents();
    // Moves the list to the other type while the list page is showing; the rules pages opened next
    // have to follow it.
    f->qryMaster_->locate("CONTAINERTYPE", "PALLET");
    for (auto page : {TfrmContentGroupMatrix::RestrictTo, TfrmContentGroupMatrix::ExcludeFrom}) {
        f->pcMaster->setCurrentWidget(f->rulesPage(page));
        QCoreApplication::processEvents();
        EXPECT_EQ(f->rules(page)->recordCount(), 0);
    }
}

// No container type is stored, so a rule would have nothing to belong to. The screen answers the
// page change by going back to the list, and Add stays disabled.
TEST_F(SmallMastersTest, TheRulePagesNeedAContainerType)
{
    auto *f = openFromAction<TfrmContentGroupMatrix>("acContentGroupMatrix");
    ASSERT_NE(f, nullptr);
    f->pcMaster->setCurrentWidget(f->rulesPage(TfrmContentGroupMatrix::RestrictTo));
    QCoreApplication::processEvents();
    // Checked after the events have run, so it is the page the screen settles on that counts.
    EXPECT_EQ(f->pcMaster->currentWidget(), f->tsList);
    EXPECT_FALSE(f->acAdd->isEnabled());
}

// ------------------------------------------------------- off-site containers

TEST_F(SmallMastersTest, OffSiteContainersCountTheShippedOnesByTheirLastCustomer)
{
    addItem("CRATE", "Returnable crate");
    exec("update ITEMMASTER set PRIMARYSUPPLIER = 'Harbour Fasteners' where ITEMCODE = 'CRATE'");
    exec("insert into PACKINGCONTAINERTYPES (CONTAINERTYPE, ITEMCODE) values ('CRATE', 'CRATE')");
    for (const char *id : {"C1", "C2", "C3", "C4"})
        exec("insert into PACKINGCONTAINERS (CONTAINERID, CONTAINERTYPE) values (:I, 'CRATE')",
             {{"I", QLatin1String(id)}});
    // Records one delivery with its picked containers. The order header is inserted the first time
    // its number is seen, because SO1 is delivered twice, as 901 and 902.
    const auto shipped = [this](const char *order, const char *customer, int delivery, const char *date,
                                const QStringList &containers) {
        if (committed("select count(*) from SALESHEADER where ORDERNUMBER = :O", {{"O", QLatin1String(order)}})
                .toInt() == 0)
            exec("insert into SALESHEADER (ORDERNUMBER, CUSTOMER) values (:O, :C)",
                 {{"O", QLatin1String(order)}, {"C", QLatin1String(customer)}});
        exec("insert into SALESDELIVERYHEADER (DELIVERYNO, ORDERNUMBER, DELIVERYDATE) values (:D, :O, :T)",
             {{"D", delivery}, {"O", QLatin1String(order)}, {"T", QLatin1String(date)}});
        for (const QString &c : containers)
            exec("insert into SALESDELLINESPICKED (ORDERNUMBER, DELIVERYNO, TOCONTAINERID) values (:O, :D, :C)",
                 {{"O", QLatin1String(order)}, {"D", delivery}, {"C", c}});
        // Done last, so that the delivery already has its lines when its status changes.
        exec("update SALESDELIVERYHEADER set DELIVERYSTATUS = 'Shipped' where DELIVERYNO = :D", {{"D", delivery}});
    };
    // C3 went to Harbour Marine first, then to Quay Cafe; C4 is back.
    shipped("SO1", "Harbour Marine", 901, "2026-03-01", {"C3"});
    shipped("SO1", "Harbour Marine", 902, "2026-03-05", {"C1", "C2", "C4"});
    shipped("SO2", "Quay Cafe", 903, "2026-03-06", {"C3"});
    // C4 was in delivery 902 but is not marked Shipped, which is how it counts as returned. That
    // leaves C1, C2 and C3, the quantity of 3 expected below.
    exec("update PACKINGCONTAINERS set CONTAINERSTATUS = 'Shipped' where CONTAINERID in ('C1', 'C2', 'C3')");
    refreshReads();

    auto *f = openFromAction<crm::TfrmOffSiteContainers>("acOffSiteContainers");
    ASSERT_NE(f, nullptr);
    // This screen is an inquiry, so it has no set of master actions, and no status box may show.
    EXPECT_EQ(f->MasterActions, nullptr);
    EXPECT_FALSE(f->chbxListStatus && f->chbxListStatus->isVisible());
    ASSERT_EQ(f->qryMaster_->recordCount(), 1);
    EXPECT_EQ(f->qryMaster_->fieldByName("ITEMCODE").asString() + "|" +
                  f->qryMaster_->fieldByName("ITEMDESCRIPTION").asString() + "|" +
                  f->qryMaster_->fieldByName("ITEMUNIT").asString() + "|" +
                  f->qryMaster_->fieldByName("PRIMARYSUPPLIER").asString() + "|" +
                  f->qryMaster_->fieldByName("OFFSITEQTY").asString(),
              "CRATE|Returnable crate|EA|Harbour Fasteners|3");
    f->showEntryPage();
    QCoreApplication::processEvents();
    EXPECT_EQ(f->pcMaster->currentWidget(), f->tsEntry);
    QStringList customers;
    // Rows are read from the grid's data model with the columns looked up by field name, so moving
    // a column does not break the test. The order of the customers is part of the check.
    for (int r = 0; r < f->DBDetailView->dataModel()->rowCount(); ++r)
        customers << f->DBDetailView->dataModel()->text(r, columnOf(f->DBDetailView, "CUSTOMER")) + "="
                         + f->DBDetailView->dataModel()->text(r, columnOf(f->DBDetailView, "CUSTOMERQTY"));
    // C3 counts for Quay Cafe because delivery 903 is later than 901. Counting it for its first
    // customer would give Harbour Marine 3 and Quay Cafe none.
    EXPECT_EQ(customers, (QStringList{"Harbour Marine=2", "Quay Cafe=1"}));
    // Neither grid lets a figure be changed.
    for (ui::TGridDBTableView *view : {f->DBView, f->DBDetailView}) {
        // Both guards are checked: the grid starts no editor, and each column is read-only in
        // itself.
        EXPECT_EQ(view->editTriggers(), QAbstractItemView::NoEditTriggers);
        for (ui::TGridColumn *c : view->columns())
            EXPECT_TRUE(c->readOnly) << c->fieldName().toStdString();
    }
}

// -------------------------------------------------------- sub-contractors

TEST_F(SmallMastersTest, SubContractorSettingsAreKeptPerTabForTheSuppliersEmployees)
{
    // The suppliers added with true are the sub-contractors the list should show. Coastal Supply
    // is added without it and must stay out even when inactive ones are included.
    addSupplier("Harbour Fasteners", nullptr, true);
    addSupplier("Coastal Supply");
    addSupplier("Old Yard", nullptr, true);
    exec("update SUPPLIERMASTER set SUPPLIERSTATUS = 'InActive' where SUPPLIER = 'Old Yard'");
    exec("insert into RESOURCEMASTER (RESOURCENAME, RESOURCETYPE, RESOURCESTATUS, SUBCONTRACTORSUPPLIER) values "
         "('Ana Ruiz', 'Employee', 'Active', 'Harbour Fasteners')");
    // Pat Doyle works for another supplier, so a pick list that ignored the supplier would offer
    // two names instead of one.
    exec("insert into RESOURCEMASTER (RESOURCENAME, RESOURCETYPE, RESOURCESTATUS, SUBCONTRACTORSUPPLIER) values "
         "('Pat Doyle', 'Employee', 'Active', 'Coastal Supply')");
    refreshReads();
    auto *f = openFromAction<crm::TfrmSupplierSubContractors>("acSupplierSubContractors");
    ASSERT_NE(f, nullptr);
    EXPECT_FALSE(f->acSave->isEnabled());
    EXPECT_FALSE(f->acAdd->isEnabled());
    // Only the sub-contractors, the inactive one when asked for.
    EXPECT_EQ(f->qryMaster_->recordCount(), 1);
    EXPECT_EQ(f->qryMaster_->fieldByName("SUPPLIER").asString(), "Harbour Fasteners");
    f->chbxListStatus->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(f->qryMaster_->recordCount(), 2);
    // A second click brings the list back to Harbour Fasteners alone, the record the entry page is
    // expected to open on.
    f->chbxListStatus->click();
    QCoreApplication::processEvents();

    f->showEntryPage();
    QCoreApplication::processEvents();
    ASSERT_EQ(f->pcMaster->currentWidget(), f->tsEntry);
    EXPECT_EQ(child<QLineEdit>(f, "edtSupplier")->text(), "Harbour Fasteners");
    f->pcEntryStyle->setCurrentIndex(2);
    QCoreApplication::processEvents();
    // One grid serves the tabs; changing the tab changes its captions, its visible columns and its
    // rows. The checks that follow are for tab 2, the claims.
    ui::TGridDBTableView *view = f->DBSubContractorView;
    EXPECT_EQ(view->columnByFieldName("DESCRIPTORCODE")->caption(), "Descriptor Code used for Claim");
    EXPECT_TRUE(view->columnByFieldName("CLAIMSTYLE")->isVisible());
    EXPECT_FALSE(view->columnByFieldName("LABOURCODE")->isVisible());
    addRow(f, view, "EMPLOYEENAME", "Ana Ruiz");
    f->acSave->execute();
    // Just the employee was typed. The supplier comes from the record shown and the entry style
    // from the tab, giving Harbour Fasteners, Claims and Ana Ruiz.
    EXPECT_EQ(column("select SUPPLIER || '|' || ENTRYSTYLE || '|' || EMPLOYEENAME from EMPLOYEESUBCONTRACTOR"),
              "Harbour Fasteners|Claims|Ana Ruiz");
    EXPECT_TRUE(f->acDelete->isEnabled());
    // Shown on its own tab only.
    f->pcEntryStyle->setCurrentIndex(0);
    QCoreApplication::processEvents();
    // The row is filtered out on this tab, not lost: going back to tab 2 below finds it again.
    EXPECT_EQ(f->qrySubContractors_->recordCount(), 0);
    EXPECT_EQ(view->columnByFieldName("DESCRIPTORCODE")->caption(), "Descriptor Code for Generated Transaction");
    f->pcEntryStyle->setCurrentIndex(2);
    QCoreApplication::processEvents();
    EXPECT_EQ(f->qrySubContractors_->recordCount(), 1);

    // The employees offered are those of the supplier shown.
    EXPECT_EQ(view->columnByFieldName("EMPLOYEENAME")->properties.buttonCaptions.value(0),
              "DS1;qrySubContractors_;SUPPLIER;");
    QString title;
    QStringList offered;
    // Set up before the lookup is called; title and offered are filled while the pick list is open
    // and can be read once the call returns.
    readPickList(title, offered, 0);
    EXPECT_EQ(common::GetLookupValueWithParam(3032, "Harbour Fasteners"), "Ana Ruiz");
    EXPECT_EQ(title, "Select an Employee");
    EXPECT_EQ(offered.size(), 1);
}

// ------------------------------------------------------------------ support

TEST_F(SmallMastersTest, TheSupportDialogShowsThePartnerAndOpensOnlyWebAndMailLinks)
{
    QList<QUrl> opened;
    os::setDesktopOpener([&opened](const QUrl &url) {
        opened << url;
        return true;
    });
    // No partner recorded: an empty dialog whose links do nothing.
    exec("delete from PARTNERSUPPORT");
    refreshReads();
    int dialogs = 0;
    // Runs while the dialog is open, inside the call to ShowPartnerSupport below. That is why the
    // handler is set first, and why capturing the locals by reference is sound.
    whenModal([&](QWidget *modal) {
        auto *d = qobject_cast<crm::TfrmTarvaneSupport *>(modal);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->windowTitle(), "Tarvane Support");
        EXPECT_TRUE(d->edtPartnerName->text().isEmpty());
        EXPECT_TRUE(d->lnkPartnerWeb->text().isEmpty());
        // Called directly while the partner is blank; the checks after the dialog closes show that
        // nothing was opened and no message was given.
        d->openWebLink();
        d->openEmailLink();
        // A second opening brings this one forward.
        EXPECT_FALSE(crm::ShowPartnerSupport());
        // Counts the dialogs while the first is still open. The nested call returned false, and a
        // count of 1 shows that it made no second window.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (qobject_cast<crm::TfrmTarvaneSupport *>(w))
                ++dialogs;
        d->btnOK->click();
    });
    ui::clearShownMessages();
    // True comes from closing with OK; the last part of the test closes with reject and expects
    // false.
    EXPECT_TRUE(crm::ShowPartnerSupport());
    EXPECT_EQ(dialogs, 1);
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_TRUE(ui::shownMessages().isEmpty());

    exec("insert into PARTNERSUPPORT (PARTNERNAME, PARTNERCONTACT, PARTNERWEB, PARTNEREMAIL, PARTNERNOTES) values "
         "('Harbour IT', 'Sam Lee', 'https://support.example.com', 'help@example.com', 'Mon to Fri')");
    refreshReads();
    whenModal([&](QWidget *modal) {
        auto *d = qobject_cast<crm::TfrmTarvaneSupport *>(modal);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->edtPartnerName->text() + "|" + d->edtPartnerContact->text() + "|" + d->memPartnerNotes->toPlainText(),
                  "Harbour IT|Sam Lee|Mon to Fri");
        EXPECT_TRUE(d->edtPartnerName->isReadOnly());
        // The link text passed is a bare "#", so the address opened has to come from the partner's
        // record. The mail link also gains its mailto: prefix, as the list of opened addresses
        // shows.
        emit d->lnkPartnerWeb->linkActivated("#");
        emit d->lnkPartnerEmail->linkActivated("#");
        // Closes the dialog so that ShowTarvaneSupport can return; without it the test would wait
        // for ever.
        d->reject();
    });
    crm::ShowTarvaneSupport();
    EXPECT_EQ(opened, (QList<QUrl>{QUrl("https://support.example.com"), QUrl("mailto:help@example.com")}));

    // An address that is not a web address is refused as the shell refuses it.
    exec("update PARTNERSUPPORT set PARTNERWEB = 'file:///etc/passwd'");
    refreshReads();
    // Two addresses are still in the list from the part above and would hide whether this one was
    // refused.
    opened.clear();
    whenModal([&](QWidget *modal) {
        auto *d = qobject_cast<crm::TfrmTarvaneSupport *>(modal);
        ASSERT_NE(d, nullptr);
        d->openWebLink();
        d->reject();
    });
    ui::clearShownMessages();
    // The false result comes from the handler's reject; the refusal itself shows in the empty list
    // and the message.
    EXPECT_FALSE(crm::ShowPartnerSupport());
    EXPECT_TRUE(opened.isEmpty());
    // Compared with the shell's own text and then with the literal wording, so a change to the
    // shell's sentence is noticed here as well.
    EXPECT_EQ(lastMessageText(), os::schemeRefusal("file:///etc/passwd"));
    EXPECT_EQ(lastMessageText(),
              "Only web (http, https) and e-mail (mailto) addresses can be opened: file:///etc/passwd");
}

} // namespace
