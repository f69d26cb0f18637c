// The Types editor: opening a type, its columns and cell editors, saving
// with the type's checks, the company default, the one-row rules tables,
// and the dialogs that name a lookup for a screen filter.

#include "setuptest.h"

#include "common/columnproperties.h"
#include "common/frmqrylookup.h"
#include "common/screenprep.h"
#include "core/screenregistry.h"
#include "core/systemsettings.h"
#include "core/workstation.h"
#include "platform/ui/verticalgrid.h"
#include "setup/typeseditor/frmeditdefault.h"
#include "setup/typeseditor/selecttablename.h"
#include "setup/typeseditor/typecatalogue.h"
#include "setup/typeseditor/typecolumns.h"

#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSpinBox>
#include <QTemporaryFile>
#include <QToolButton>

// Named, not file-local: the fixtures of this file are bases of the
// test classes, which are not file-local.
namespace typeseditortestdetail {

using setup::TfrmEditDefault;

// Works the Types editor with clicks, keys and calls to its button handler, and reads the result
// from the data set, the message list and the committed tables. A test opens a type by number,
// adds or changes a row and saves, cancels or closes. Dialogs are met in two ways: file, folder
// and lookup prompts are replaced by functions that return a prepared answer, and real modal
// windows are handled by a callback given to whenModal() before the step that opens them, because
// that step does not return until the window closes. Column building, colours and the editor
// notation are also tested directly, without an editor window.
class TypesEditorTest : public setuptest::SetupTest {
protected:
    // Every caller has to say whether the default strip is wanted, since it changes the layout
    // being tested. The form comes back prepared and activated, ready to receive keys.
    TfrmEditDefault *open(int type, bool offerDefault, const QString &parentKey = QString())
    {
        auto *f = new TfrmEditDefault(type, offerDefault, parentKey);
        common::PrepareScreen(f);
        EXPECT_TRUE(activate(f));
        return f;
    }

    // Hidden columns are left out and the view's order is kept, so one comparison checks the
    // captions, their order and that no other column is in sight.
    static QStringList visibleCaptions(ui::TGridDBTableView *view)
    {
        QStringList captions;
        for (ui::TGridColumn *c : view->visibleColumns())
            captions << c->caption();
        return captions;
    }

    // As the user types: each key to the widget that has the focus then,
    // with what it sets off delivered before the next.
    static void pressKey(Qt::Key key, Qt::KeyboardModifiers modifiers = {})
    {
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
        QCoreApplication::processEvents();
    }
    static void typeKeys(const QString &text)
    {
        for (const QChar c : text) {
            // toLatin1() limits the text to Latin-1 characters. An empty text sends no key at all,
            // which the test of database refusals uses to leave a code blank.
            QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
            QCoreApplication::processEvents();
        }
    }

    // Returns the newest message since the list was last cleared, whichever step caused it. A test
    // that needs to know a message is new clears the list first or compares the whole list.
    QString lastMessage() const
    {
        const QStringList texts = messageTexts();
        return texts.isEmpty() ? QString() : texts.last();
    }
};

// The checks of the customer types: the caption and default strip, a blank
// row refused, a duplicate that differs only in letter case refused, and
// the default stored for the company.
TEST_F(TypesEditorTest, CustomerTypesSaveAndSetTheCompanyDefault)
{
    TfrmEditDefault *f = open(0, true);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Customer Types"));
    EXPECT_TRUE(f->btnDefault->isVisible());
    EXPECT_EQ(f->btnDefault->text(), QStringLiteral("Set Default"));
    EXPECT_EQ(f->lblDef1->text(), QStringLiteral("Default: "));
    EXPECT_TRUE(f->ListGrid->isVisible());
    EXPECT_FALSE(f->VGrid->isVisible());
    EXPECT_TRUE(f->btnAdd->isVisible());
    EXPECT_TRUE(f->btnDelete->isVisible());
    EXPECT_EQ(visibleCaptions(f->DBView), (QStringList{QStringLiteral("Type"), QStringLiteral("Description")}));
    // Two kinds of system column are told apart here: the user stamps get no column at all, while
    // the key has one that is merely hidden and can still be found by field name.
    EXPECT_EQ(f->DBView->columnByFieldName(QStringLiteral("SYSUSERCREATED")), nullptr);
    EXPECT_FALSE(f->DBView->columnByFieldName(QStringLiteral("SYSUNIQUEID"))->isVisible());

    const int type = columnOf(f->DBView, QStringLiteral("CUSTOMERTYPE"));
    const int description = columnOf(f->DBView, QStringLiteral("TYPEDESCRIPTION"));

    // A blank row is refused with the type's own message and stays open.
    QTest::mouseClick(f->btnAdd, Qt::LeftButton);
    ASSERT_EQ(f->qryTypes_->state(), db::DataSetState::Insert);
    EXPECT_FALSE(f->DBView->column(type)->readOnly);
    // The checks stop at the first failure. With both cells blank the message is about the type,
    // and once the type is filled in the next attempt complains about the description.
    QTest::mouseClick(f->btnSave, Qt::LeftButton);
    EXPECT_EQ(lastMessage(), QStringLiteral("Please enter the Customer Type"));
    EXPECT_EQ(f->qryTypes_->state(), db::DataSetState::Insert);

    typeIntoCell(f->DBView, f->qryTypes_->recNo(), type, QStringLiteral("RETAIL"));
    QTest::mouseClick(f->btnSave, Qt::LeftButton);
    EXPECT_EQ(lastMessage(), QStringLiteral("Please enter a Description"));
    typeIntoCell(f->DBView, f->qryTypes_->recNo(), description, QStringLiteral("Retail customers"));
    QTest::mouseClick(f->btnSave, Qt::LeftButton);
    EXPECT_EQ(f->qryTypes_->state(), db::DataSetState::Browse);
    EXPECT_EQ(committed(QStringLiteral("select count(*) from CUSTOMERTYPES where CUSTOMERTYPE='RETAIL'")).toInt(), 1);
    // Once saved the key can no longer be typed over.
    EXPECT_TRUE(f->DBView->column(type)->readOnly);

    ui::clearShownMessages();
    QTest::mouseClick(f->btnAdd, Qt::LeftButton);
    // Differs from the saved RETAIL in letter case only, so a comparison that minds the case would
    // let it through.
    typeIntoCell(f->DBView, f->qryTypes_->recNo(), type, QStringLiteral("retail"));
    typeIntoCell(f->DBView, f->qryTypes_->recNo(), description, QStringLiteral("Again"));
    QTest::mouseClick(f->btnSave, Qt::LeftButton);
    EXPECT_EQ(lastMessage(), QStringLiteral("Sorry - Duplicates are not allowed"));
    EXPECT_EQ(f->qryTypes_->state(), db::DataSetState::Insert);
    // The refused row keeps its text exactly as typed and stays in insert, so the user can correct
    // it instead of starting over.
    EXPECT_EQ(f->qryTypes_->fieldByName(QStringLiteral("CUSTOMERTYPE")).asString(), QStringLiteral("retail"));
    QTest::mouseClick(f->btnCancel, Qt::LeftButton);
    EXPECT_EQ(committed(QStringLiteral("select count(*) from CUSTOMERTYPES")).toInt(), 1);

    // Set Default writes the current row's type into the company settings.
    ASSERT_TRUE(f->qryTypes_->locate(QStringLiteral("CUSTOMERTYPE"), QStringLiteral("RETAIL")));
    QTest::mouseClick(f->btnDefault, Qt::LeftButton);
    EXPECT_EQ(f->lblDef1->text(), QStringLiteral("Default: RETAIL"));
    EXPECT_EQ(committed(QStringLiteral("select DEFAULTCUSTOMERTYPE from SYSTEMMASTER")).toString(),
              QStringLiteral("RETAIL"));
    // The value is asked for a second time through the settings function, which shows that readers
    // in the running program get the new default and not only those that query the table.
    EXPECT_EQ(core::GetSystemMasterValue(QStringLiteral("DEFAULTCUSTOMERTYPE")), QStringLiteral("RETAIL"));

    // The next opening shows the stored default.
    f->close();
    TfrmEditDefault *again = open(0, true);
    EXPECT_EQ(again->lblDef1->text(), QStringLiteral("Default: RETAIL"));
}

// As a new user meets it: the screen opens at its own size, a duplicate in
// other letters is refused and cancelled, and Close then closes at once,
// without a message and without the cancelled row.
TEST_F(TypesEditorTest, CancelledDuplicateStaysGoneAndCloseCloses)
{
    TfrmEditDefault *f = open(0, true);
    EXPECT_EQ(f->width(), 784);
    EXPECT_EQ(f->height(), 519);
    const int type = columnOf(f->DBView, QStringLiteral("CUSTOMERTYPE"));
    const int description = columnOf(f->DBView, QStringLiteral("TYPEDESCRIPTION"));
    QTest::mouseClick(f->btnAdd, Qt::LeftButton);
    typeIntoCell(f->DBView, f->qryTypes_->recNo(), type, QStringLiteral("RETAIL"));
    typeIntoCell(f->DBView, f->qryTypes_->recNo(), description, QStringLiteral("Retail customers"));
    QTest::mouseClick(f->btnSave, Qt::LeftButton);
    ASSERT_EQ(f->qryTypes_->state(), db::DataSetState::Browse);

    QTest::mouseClick(f->btnAdd, Qt::LeftButton);
    typeIntoCell(f->DBView, f->qryTypes_->recNo(), type, QStringLiteral("retail"));
    typeIntoCell(f->DBView, f->qryTypes_->recNo(), description, QStringLiteral("Again"));
    QTest::mouseClick(f->btnSave, Qt::LeftButton);
    EXPECT_EQ(lastMessage(), QStringLiteral("Sorry - Duplicates are not allowed"));
    QTest::mouseClick(f->btnCancel, Qt::LeftButton);
    EXPECT_EQ(f->qryTypes_->state(), db::DataSetState::Browse);
    // Counts the rows the editor itself holds: the cancelled duplicate has to be gone from the
    // open list, not just absent from the table.
    EXPECT_EQ(f->qryTypes_->recordCount(), 1);

    ui::clearShownMessages();
    // Closing may hide the form or delete it, and both are accepted. The QPointer turns null on
    // deletion, so the form can be asked about afterwards where the plain pointer might be
    // dangling.
    QPointer<TfrmEditDefault> form(f);
    QTest::mouseClick(f->btnOK, Qt::LeftButton);
    // Lets the event loop run for a moment, so that a close or a message that arrives late is also
    // seen by the checks below.
    QTest::qWait(50);
    EXPECT_TRUE(form.isNull() || !form->isVisible());
    EXPECT_TRUE(messageTexts().isEmpty()) << messageTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(committed(QStringLiteral("select count(*) from CUSTOMERTYPES")).toInt(), 1);
}

// Set Default saves a half-typed row first, with its checks.
TEST_F(TypesEditorTest, SetDefaultSavesThePendingRowFirst)
{
    TfrmEditDefault *f = open(1, true);
    QTest::mouseClick(f->btnAdd, Qt::LeftButton);
    typeIntoCell(f->DBView, f->qryTypes_->recNo(), columnOf(f->DBView, QStringLiteral("SUPPLIERTYPE")),
                 QStringLiteral("LOCAL"));
    // With the description still blank, Set Default runs into the row's own check and stops there.
    // The company setting stays empty, so the default is not written ahead of the row it names.
    QTest::mouseClick(f->btnDefault, Qt::LeftButton);
    EXPECT_EQ(lastMessage(), QStringLiteral("Please enter a Description"));
    EXPECT_TRUE(committed(QStringLiteral("select DEFAULTSUPPLIERTYPE from SYSTEMMASTER")).toString().isEmpty());

    typeIntoCell(f->DBView, f->qryTypes_->recNo(), columnOf(f->DBView, QStringLiteral("TYPEDESCRIPTION")),
                 QStringLiteral("Local suppliers"));
    // No click on Save comes between: this one click saves the completed row and then makes it the
    // default.
    QTest::mouseClick(f->btnDefault, Qt::LeftButton);
    EXPECT_EQ(f->lblDef1->text(), QStringLiteral("Default: LOCAL"));
    EXPECT_EQ(committed(QStringLiteral("select DEFAULTSUPPLIERTYPE from SYSTEMMASTER")).toString(),
              QStringLiteral("LOCAL"));
}

// Tax groups have two defaults, each with its own label, menu entry and company column. Setting
// one must leave the other as it was, so purchasing goes first and the sales side is checked to be
// still empty before its turn.
TEST_F(TypesEditorTest, TaxGroupsChooseWhichDefaultToSet)
{
    exec(QStringLiteral("insert into TAXGROUPS (TAXGROUP, GROUPDESCRIPTION) values ('GST', 'Goods and services')"));
    TfrmEditDefault *f = open(29, true);
    EXPECT_EQ(f->lblDef1->text(), QStringLiteral("Sales Default: "));
    EXPECT_TRUE(f->lblDef2->isVisible());
    EXPECT_EQ(f->lblDef2->text(), QStringLiteral("Purchase Default: "));

    // trigger() runs the menu entry without opening the menu. The row inserted above is the only
    // one, so it is the current row that becomes the default.
    f->mnuPurchasing->trigger();
    EXPECT_EQ(f->lblDef2->text(), QStringLiteral("Purchase Default: GST"));
    EXPECT_EQ(f->lblDef1->text(), QStringLiteral("Sales Default: "));
    EXPECT_EQ(committed(QStringLiteral("select DEFAULTPURCTAXGROUP from SYSTEMMASTER")).toString(), QStringLiteral("GST"));
    EXPECT_TRUE(committed(QStringLiteral("select DEFAULTSALESTAXGROUP from SYSTEMMASTER")).toString().isEmpty());

    f->mnuSales->trigger();
    EXPECT_EQ(f->lblDef1->text(), QStringLiteral("Sales Default: GST"));
    EXPECT_EQ(committed(QStringLiteral("select DEFAULTSALESTAXGROUP from SYSTEMMASTER")).toString(), QStringLiteral("GST"));
}

// With no default to offer, the button and its label are hidden and the strip is reduced to a
// narrow edge. The expected height is scaled by the same function as the screen, so the comparison
// holds at any resolution.
TEST_F(TypesEditorTest, WithoutDefaultOrDefinitionTheStripShrinks)
{
    TfrmEditDefault *f = open(1, false);
    EXPECT_FALSE(f->btnDefault->isVisible());
    EXPECT_FALSE(f->lblDef1->isVisible());
    EXPECT_EQ(f->pnlDefault->height(), core::ScaleToScreenDPI(5));

    // A number without a definition opens the editor unconfigured.
    TfrmEditDefault *blank = open(3, false);
    EXPECT_EQ(blank->windowTitle(), QStringLiteral("Types Editor"));
    EXPECT_EQ(blank->DBView->columnCount(), 0);
    // With no definition there is nothing to query, so the data set stays closed. Add has to cope
    // with that: the click passes without a message.
    EXPECT_FALSE(blank->qryTypes_->isActive());
    QTest::mouseClick(blank->btnAdd, Qt::LeftButton);
    EXPECT_TRUE(messageTexts().isEmpty());
}

// A rules type edits its one row in the vertical grid and is never added
// to or deleted from.
TEST_F(TypesEditorTest, RulesTypesEditTheirOneRowInTheVerticalGrid)
{
    TfrmEditDefault *f = open(1013, false);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("General Rules"));
    EXPECT_TRUE(f->VGrid->isVisible());
    EXPECT_FALSE(f->ListGrid->isVisible());
    EXPECT_FALSE(f->btnAdd->isVisible());
    EXPECT_FALSE(f->btnDelete->isVisible());
    // The test inserts nothing, yet there is a row to edit: the editor of a rules type relies on
    // finding exactly one.
    EXPECT_EQ(f->qryTypes_->recordCount(), 1);

    ui::TVerticalGridRow *folder = f->VGrid->rowByFieldName(QStringLiteral("FOLDERPATH"));
    ASSERT_NE(folder, nullptr);
    EXPECT_EQ(folder->caption(), QStringLiteral("Parent Folder Path"));
    EXPECT_EQ(setup::ButtonActionOf(folder), setup::ButtonAction::TypeButton);
    // On a lookup row the tag holds the number of the pick list, the same number that is passed on
    // when the cell's button is pressed.
    EXPECT_EQ(f->VGrid->rowByFieldName(QStringLiteral("BUDGETPIVOTSQL"))->tag(), 1153);
    EXPECT_EQ(f->VGrid->rowByFieldName(QStringLiteral("ASSETCUSTOMERNAME"))->tag(), 1015);
    EXPECT_EQ(f->VGrid->rowByFieldName(QStringLiteral("JOBANDASSEMBLYFOLDERS"))->properties.kind, ui::EditorKind::CheckBox);
    // The key row exists and is only hidden, unlike the user stamp further down, which has no row
    // at all. The null check comes first because the next line dereferences the result.
    ASSERT_NE(f->VGrid->rowByFieldName(QStringLiteral("SYSUNIQUEID")), nullptr);
    EXPECT_FALSE(f->VGrid->rowByFieldName(QStringLiteral("SYSUNIQUEID"))->isVisible());
    // The names other parts read the rules by are no rows of their own and
    // shift no caption.
    EXPECT_EQ(f->VGrid->rowByFieldName(QStringLiteral("JOBANDASSEMBLYCOPY")), nullptr);
    // Captions are handed out by position, so one field too many or too few before these rows
    // would give them a neighbour's caption.
    EXPECT_EQ(f->VGrid->rowByFieldName(QStringLiteral("EMAILONBEHALFOFUSER"))->caption(),
              QStringLiteral("Email Reports on behalf of user email address"));
    EXPECT_EQ(f->VGrid->rowByFieldName(QStringLiteral("DISPLAYBATCHEMAILDIALOG"))->caption(),
              QStringLiteral("Display Outlook Email Dialog when Batch Printing"));
    EXPECT_EQ(f->VGrid->rowByFieldName(QStringLiteral("SYSUSERCREATED")), nullptr);

    // Cancelling the folder browser changes nothing; a folder is written.
    QString folderAnswer;
    // The function captures the answer by reference. It starts out empty, which is what a
    // cancelled browser returns, and later assigning a path changes the answer without installing
    // the function again.
    setup::typesEditorPrompts().PromptFolder = [&] { return folderAnswer; };
    f->TempOnButtonClick(QStringLiteral("FOLDERPATH"), folder);
    // The cancelled browser must not even put the row into edit, or closing the editor would have
    // something to save.
    EXPECT_EQ(f->qryTypes_->state(), db::DataSetState::Browse);
    folderAnswer = QStringLiteral("/srv/jobs");
    f->TempOnButtonClick(QStringLiteral("FOLDERPATH"), folder);
    QTest::mouseClick(f->btnSave, Qt::LeftButton);
    EXPECT_EQ(committed(QStringLiteral("select FOLDERPATH from GENERALRULES")).toString(), QStringLiteral("/srv/jobs"));
}

// The file buttons of a rules type set their filter on the dialog, and the
// filter stays for the general file dialog's later uses.
TEST_F(TypesEditorTest, FileButtonsUseTheirFilters)
{
    TfrmEditDefault *f = open(1012, false);
    QStringList filters;
    // Keeps the filter of each call and answers both with the same path, so the comparison below
    // covers the wording, the order and the number of prompts.
    setup::typesEditorPrompts().PromptFile = [&](const QString &filter, const QString &) {
        filters << filter;
        return QStringLiteral("/etc/ssl/site.pem");
    };
    ui::TVerticalGridRow *cert = f->VGrid->rowByFieldName(QStringLiteral("SSLCERTIFICATEFILENAME"));
    ui::TVerticalGridRow *key = f->VGrid->rowByFieldName(QStringLiteral("SSLKEYFILENAME"));
    ASSERT_NE(cert, nullptr);
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(setup::ButtonActionOf(cert), setup::ButtonAction::TypeButton);
    f->TempOnButtonClick(QStringLiteral("SSLCERTIFICATEFILENAME"), cert);
    f->TempOnButtonClick(QStringLiteral("SSLKEYFILENAME"), key);
    EXPECT_EQ(filters, (QStringList{
                           QStringLiteral("Certificate File (*.cer)|*.cer|Certificate File (*.crt)|*.crt|All Files (*.*)|*.*"),
                           QStringLiteral("Key File (*.pem)|*.pem|Key File (*.key)|*.key|All Files (*.*)|*.*")}));
    QTest::mouseClick(f->btnSave, Qt::LeftButton);
    // Reads back the second of the two buttons: the path was written to the field whose name was
    // passed with the click.
    EXPECT_EQ(committed(QStringLiteral("select SSLKEYFILENAME from CUSTOMSCRIPTPREFERENCES")).toString(),
              QStringLiteral("/etc/ssl/site.pem"));
}

// Custom links are each user's own: the list shows the signed-in user's,
// and a new one is filed under that user.
TEST_F(TypesEditorTest, CustomLinksBelongToTheSignedInUser)
{
    exec(QStringLiteral("insert into CUSTOMLINKS (USERNAME, LINKDESCRIPTION, CUSTOMLINKPATH) "
                        "values ('OTHER', 'Their link', '/tmp/theirs')"));
    TfrmEditDefault *f = open(25, false);
    // The other user's link is in the table but not in the list, so the count of 0 shows that the
    // query is limited to the signed-in user.
    EXPECT_EQ(f->qryTypes_->recordCount(), 0);
    setup::typesEditorPrompts().PromptFile = [](const QString &filter, const QString &) {
        // An expectation inside the function is only tested if the button calls it. The path found
        // in the table at the end is the proof that it did.
        EXPECT_EQ(filter, QStringLiteral("All Files (*.*)|*.*"));
        return QStringLiteral("/home/admin/manual.pdf");
    };
    QTest::mouseClick(f->btnAdd, Qt::LeftButton);
    typeIntoCell(f->DBView, f->qryTypes_->recNo(), columnOf(f->DBView, QStringLiteral("LINKDESCRIPTION")),
                 QStringLiteral("Manual"));
    ui::TGridColumn *file = f->DBView->columnByFieldName(QStringLiteral("CUSTOMLINKPATH"));
    EXPECT_EQ(setup::ButtonActionOf(file), setup::ButtonAction::TypeButton);
    f->TempOnButtonClick(QStringLiteral("CUSTOMLINKPATH"), file);
    QTest::mouseClick(f->btnSave, Qt::LeftButton);
    // Nobody typed a user name: the value was filled in by the editor, and it is the signed-in
    // user, not the owner of the link that was there first.
    EXPECT_EQ(committed(QStringLiteral("select USERNAME from CUSTOMLINKS where LINKDESCRIPTION='Manual'")).toString(),
              QStringLiteral("ADMIN"));
    EXPECT_EQ(committed(QStringLiteral("select CUSTOMLINKPATH from CUSTOMLINKS where LINKDESCRIPTION='Manual'")).toString(),
              QStringLiteral("/home/admin/manual.pdf"));
}

// A lookup cell opens its lookup's pick list with the current value; the
// pick is written, a cancelled pick changes nothing.
TEST_F(TypesEditorTest, LookupCellsWriteThePick)
{
    TfrmEditDefault *f = open(35, false);
    EXPECT_EQ(visibleCaptions(f->DBView),
              (QStringList{QStringLiteral("Customer/Supplier Tax Group"), QStringLiteral("Item/Descriptor Tax Group"),
                           QStringLiteral("Tax Code"), QStringLiteral("Effective From")}));
    ui::TGridColumn *group = f->DBView->columnByFieldName(QStringLiteral("COMPANYTAXGROUP"));
    EXPECT_EQ(group->tag(), 1017);
    EXPECT_EQ(group->properties.kind, ui::EditorKind::ButtonLookup);
    EXPECT_EQ(f->DBView->columnByFieldName(QStringLiteral("TAXCODE"))->tag(), 1022);
    EXPECT_EQ(f->DBView->columnByFieldName(QStringLiteral("EFFECTIVEFROM"))->properties.kind, ui::EditorKind::Date);

    QList<int> asked;
    QString pick;
    // Records which pick list was asked for and returns the text held in pick at that time. While
    // pick is still empty, the call behaves like a cancelled list.
    setup::typesEditorPrompts().PickLookup = [&](int number, const QString &, const QString &) {
        asked << number;
        return pick;
    };
    QTest::mouseClick(f->btnAdd, Qt::LeftButton);
    // Both key columns of the matrix are open on a new row.
    EXPECT_FALSE(f->DBView->columnByFieldName(QStringLiteral("PRODUCTTAXGROUP"))->readOnly);
    f->TempOnButtonClick(QStringLiteral("COMPANYTAXGROUP"), group);
    // The cancelled pick leaves the field null. An empty string would already be a change to the
    // row.
    EXPECT_TRUE(f->qryTypes_->fieldByName(QStringLiteral("COMPANYTAXGROUP")).isNull());
    pick = QStringLiteral("DOMESTIC");
    f->TempOnButtonClick(QStringLiteral("COMPANYTAXGROUP"), group);
    EXPECT_EQ(asked, (QList<int>{1017, 1017}));
    QTest::mouseClick(f->btnSave, Qt::LeftButton);
    EXPECT_EQ(committed(QStringLiteral("select COMPANYTAXGROUP from TAXMATRIX")).toString(), QStringLiteral("DOMESTIC"));
    // Saving locks the key column that Add had opened, so a stored combination can no longer be
    // changed in place.
    EXPECT_TRUE(f->DBView->columnByFieldName(QStringLiteral("PRODUCTTAXGROUP"))->readOnly);
}

// A button whose pick list follows the row's kind puts the row into edit
// only for a pick: a cancelled pick leaves a saved row in browse as it was.
TEST_F(TypesEditorTest, ACancelledPickByKindLeavesTheRowAsItWas)
{
    exec(QStringLiteral("insert into BLOCKEDTIMES (RESOURCETYPE, RESOURCENAME, SYSUNIQUEID) values "
                        "('Employee', 'Ana Ruiz', gen_id(SYSUNIQUEID, 1))"));
    TfrmEditDefault *f = open(164, false);
    ASSERT_EQ(f->qryTypes_->recordCount(), 1);
    ui::TGridColumn *name = f->DBView->columnByFieldName(QStringLiteral("RESOURCENAME"));
    ASSERT_NE(name, nullptr);
    QList<int> asked;
    QString pick;
    // The earlier prompt is kept and put back at the end, because the replacement refers to local
    // variables of this test.
    const auto before = setup::typesEditorPrompts().PickLookup;
    setup::typesEditorPrompts().PickLookup = [&](int number, const QString &, const QString &) {
        asked << number;
        return pick;
    };
    f->TempOnButtonClick(QStringLiteral("RESOURCENAME"), name);
    // The state is the point here: an editor that called edit() before asking would leave the row
    // in edit after a cancelled pick, although its value is unchanged.
    EXPECT_EQ(f->qryTypes_->state(), db::DataSetState::Browse);
    EXPECT_EQ(f->qryTypes_->fieldByName(QStringLiteral("RESOURCENAME")).asString(), QStringLiteral("Ana Ruiz"));
    pick = QStringLiteral("Ben Ito");
    f->TempOnButtonClick(QStringLiteral("RESOURCENAME"), name);
    // Both presses ask for the same list, the one that belongs to the row's kind, Employee. The
    // number comes from the row's data and not from a fixed tag of the column.
    EXPECT_EQ(asked, (QList<int>{1040, 1040}));
    EXPECT_EQ(f->qryTypes_->state(), db::DataSetState::Edit);
    QTest::mouseClick(f->btnSave, Qt::LeftButton);
    EXPECT_EQ(committed(QStringLiteral("select RESOURCENAME from BLOCKEDTIMES")).toString(), QStringLiteral("Ben Ito"));
    setup::typesEditorPrompts().PickLookup = before;
}

// Columns and editors follow the positional captions and editor notations.
TEST_F(TypesEditorTest, ColumnsFollowCaptionsAndEditorSpecifications)
{
    // The table exists for this test only and has one field for each way a column can get its
    // editor: by field type, by domain, by caption, by notation or by being a system field.
    // Captions and notations are matched to the fields by position, so the order of the fields
    // matters.
    exec(QStringLiteral(
        "create table TESTCODES (CODE varchar(20), ID integer, TRACKINGCOLOUR integer, FLAG BOOLEAN_INT, "
        "STATUS ACTIVE_INACTIVE, PICK varchar(30), LOOK varchar(30), FIXED varchar(30), FILEPATH varchar(100), "
        "COMPUTER varchar(50), FTPPASS varchar(50), BLOCKEDSTARTTIME timestamp, NOTES blob sub_type text, "
        "EXTRA varchar(10), SYSUNIQUEID bigint not null primary key, SYSDATECREATED timestamp, "
        "SYSDATEMODIFIED timestamp, SYSUSERCREATED varchar(50), SYSUSERMODIFIED varchar(50))"));
    exec(QStringLiteral("insert into CUSTOMERTYPES (CUSTOMERTYPE) values ('TRADE')"));
    exec(QStringLiteral("insert into CUSTOMERTYPES (CUSTOMERTYPE) values ('RETAIL')"));
    // The three types are inserted out of alphabetical order, and X is excluded by the condition
    // in the notation below. The drop-down then has to offer RETAIL before TRADE and nothing else.
    exec(QStringLiteral("insert into CUSTOMERTYPES (CUSTOMERTYPE) values ('X')"));

    db::SqlDataSet ds(core::dmModule()->IBDatabase);
    ds.setTransaction(core::dmModule()->ReadTransaction);
    ds.setSelectSql(QStringLiteral("select * from TESTCODES"));
    ds.open();
    setup::TypeColumnsSpec spec;
    spec.TypeNumber = 500;
    // Nineteen captions for nineteen fields. The marker that hides a column appears in two
    // spellings, so its letter case must not matter.
    spec.ColumnCaptions = QStringLiteral("Code|Identifier|Tracking Colour|Flag|Status|Pick|Look|Fixed|Filename|"
                                         "Computer Name|Ftp Password|Start|Notes|NotVisible|notvisible|notvisible|"
                                         "notvisible|Created By|Modified By")
                              .split(QLatin1Char('|'));
    // Twelve notations for nineteen fields: the fifth to the eighth belong to STATUS, PICK, LOOK
    // and FIXED, and from NOTES on the fields have none. NONE does not force a plain text cell, as
    // the check box of FLAG and the button of FILEPATH show.
    spec.ColumnEditors = QStringLiteral("NONE|NONE|NONE|NONE|Repositry;ACTIVE_INACTIVE;0|"
                                        "CUSTOMERTYPES;CUSTOMERTYPE;CUSTOMERTYPE<>'X'|Repositry;GridOneButtonLookup;1;1028|"
                                        "READONLY|NONE|NONE|NONE|NONE")
                             .split(QLatin1Char('|'));
    auto *view = new ui::TGridDBTableView(QStringLiteral("DBView"));
    // Declared after the data set and therefore destroyed before it, so the view does not outlive
    // the data it points to. The second view below is held in the same way.
    std::unique_ptr<QWidget> owner(view);
    view->setDataSet(&ds);
    setup::BuildListGridColumns(*view, ds, spec);

    // One row per column: the editor kind, whether it is shown, whether it is locked, the lookup
    // number in the tag and what its button does. The columns are found by name, so the rows may
    // stand in any order.
    struct Expected {
        const char *field;
        ui::EditorKind kind;
        bool visible;
        bool readOnly;
        int tag;
        setup::ButtonAction action;
    };
    using K = ui::EditorKind;
    using A = setup::ButtonAction;
    const Expected cases[] = {
        {"CODE", K::Text, true, false, 0, A::None},
        {"ID", K::Text, false, false, 0, A::None},
        {"TRACKINGCOLOUR", K::ColorCombo, true, false, 0, A::None},
        {"FLAG", K::CheckBox, true, false, 0, A::None},
        {"STATUS", K::Combo, true, false, 0, A::None},
        {"PICK", K::Combo, true, false, 0, A::None},
        {"LOOK", K::ButtonLookup, true, false, 1028, A::Lookup},
        {"FIXED", K::Text, true, true, 0, A::None},
        {"FILEPATH", K::ButtonLookup, true, false, 0, A::TypeButton},
        {"COMPUTER", K::ButtonLookup, true, false, 0, A::ComputerBrowser},
        {"FTPPASS", K::Text, true, false, 0, A::None},
        {"BLOCKEDSTARTTIME", K::DateTime, true, false, 0, A::None},
        {"NOTES", K::Memo, true, false, 0, A::None},
        {"EXTRA", K::Text, false, false, 0, A::None},
        {"SYSUNIQUEID", K::Text, false, false, 0, A::None},
    };
    for (const Expected &e : cases) {
        SCOPED_TRACE(e.field);
        ui::TGridColumn *c = view->columnByFieldName(QLatin1String(e.field));
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->properties.kind, e.kind);
        EXPECT_EQ(c->isVisible(), e.visible);
        EXPECT_EQ(c->readOnly, e.readOnly);
        EXPECT_EQ(c->tag(), e.tag);
        EXPECT_EQ(setup::ButtonActionOf(c), e.action);
        // The object name is put together from the view's name and the field's, so it changes when
        // either does.
        EXPECT_EQ(c->objectName(), QStringLiteral("cxColumn_DBView") + QLatin1String(e.field));
    }
    // These fields have the captions Created By and Modified By, yet get no column: for the user
    // stamps the field name outweighs the caption.
    EXPECT_EQ(view->columnByFieldName(QStringLiteral("SYSUSERCREATED")), nullptr);
    EXPECT_EQ(view->columnByFieldName(QStringLiteral("SYSUSERMODIFIED")), nullptr);
    EXPECT_TRUE(view->columnByFieldName(QStringLiteral("ID"))->hiddenInCustomization);
    EXPECT_EQ(view->columnByFieldName(QStringLiteral("STATUS"))->properties.items,
              (QStringList{QStringLiteral("Active"), QStringLiteral("InActive")}));
    const ui::TGridColumn *pick = view->columnByFieldName(QStringLiteral("PICK"));
    EXPECT_EQ(pick->properties.items, (QStringList{QStringLiteral("RETAIL"), QStringLiteral("TRADE")}));
    EXPECT_FALSE(pick->properties.dropDownListOnly);
    EXPECT_TRUE(view->columnByFieldName(QStringLiteral("FTPPASS"))->properties.password);
    EXPECT_FALSE(view->columnByFieldName(QStringLiteral("BLOCKEDSTARTTIME"))->displayFormat.isEmpty());
    EXPECT_GE(view->columnByFieldName(QStringLiteral("TRACKINGCOLOUR"))->width(), 250);
    EXPECT_GE(view->columnByFieldName(QStringLiteral("FILEPATH"))->width(), 200);
    // The memo's width is exact, while the colour and file columns above are only held to a
    // minimum.
    EXPECT_EQ(view->columnByFieldName(QStringLiteral("NOTES"))->width(), 250);

    // Fewer captions than fields: only those fields get columns. Without
    // editor notations the colour captions still get the colour list.
    auto *shortView = new ui::TGridDBTableView(QStringLiteral("ShortView"));
    std::unique_ptr<QWidget> shortOwner(shortView);
    shortView->setDataSet(&ds);
    setup::TypeColumnsSpec brief;
    // With three captions for nineteen fields, building stops after the third. No notations are
    // given at all, so the colour list of the third column has to come from the caption or the
    // field.
    brief.ColumnCaptions = {QStringLiteral("Code"), QStringLiteral("Id"), QStringLiteral("Tracking Colour")};
    setup::BuildListGridColumns(*shortView, ds, brief);
    EXPECT_EQ(shortView->columnCount(), 3);
    EXPECT_EQ(shortView->columnByFieldName(QStringLiteral("TRACKINGCOLOUR"))->properties.kind, K::ColorCombo);
    EXPECT_FALSE(shortView->columnFiltering);
}

// The colours of a colour column are kept as numbers and shown by name.
TEST(TypeColumns, ColoursAreStoredAsNumbersAndShownByName)
{
    // Red is kept in the lowest byte and blue in the highest, the reverse of the usual #RRGGBB. So
    // red is 0x0000FF, 12549120 is 0xBF7C00 and reads back as 00, 7C, BF, and 0x123456 has no name
    // and is shown as #563412.
    const int red = ui::colourToStoredValue(QColor(Qt::red));
    EXPECT_EQ(red, 0x0000FF);
    EXPECT_EQ(ui::storedValueToColour(12549120), QColor(0x00, 0x7C, 0xBF));
    ui::EditorProperties p;
    common::SetupColorComboProperties(p);
    EXPECT_EQ(ui::displayText(red, p, QString()), QStringLiteral("red"));
    EXPECT_EQ(ui::displayText(0x123456, p, QString()), QStringLiteral("#563412"));
}

// Each way of writing an editor notation, with what the parser makes of it. In the repository form
// the third part selects the kind: 0 a drop-down, 1 a lookup whose number is the fourth part, 2 a
// list with images, and another number such as 7 the kind for the rest.
TEST(TypeColumns, EditorSpecificationGrammar)
{
    using K = setup::EditorSpec::Kind;
    struct Case {
        const char *spec;
        K kind;
        const char *item;
        int lookup;
    };
    // Letter case is treated in two ways: "none" in small letters is understood like the NONE of
    // the catalogue, while a small "repositry" is taken for a table name and becomes the item
    // itself.
    const Case cases[] = {
        {"", K::Missing, "", 0},
        {"none", K::None, "", 0},
        {"READONLY", K::ReadOnly, "", 0},
        {"Repositry;TAX_TYPE;0", K::RepositoryDropDown, "TAX_TYPE", 0},
        {"Repositry;GridOneButtonLookup;1;1086", K::RepositoryLookup, "GridOneButtonLookup", 1086},
        {"Repositry;ComboPaymentTypeImage;2", K::RepositoryImages, "ComboPaymentTypeImage", 0},
        {"Repositry;Odd;7", K::RepositoryOther, "Odd", 0},
        // "Repositry" is compared as written: anything else names a table.
        {"repositry;TAX_TYPE;0", K::TableValues, "repositry", 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.spec);
        const setup::EditorSpec s = setup::ParseEditorSpec(QLatin1String(c.spec));
        EXPECT_EQ(s.kind, c.kind);
        EXPECT_EQ(s.item, QLatin1String(c.item));
        EXPECT_EQ(s.lookupNumber, c.lookup);
    }
}

// Every type of the catalogue opens on the schema without an error; what
// each one shows is held against its written entry in typecatalogue_test.
TEST_F(TypesEditorTest, EveryCatalogueTypeOpens)
{
    for (const setup::TypeDefinition &d : setup::TypeDefinitions()) {
        SCOPED_TRACE(d.TypeNumber);
        // Cleared for each type, so a message is blamed on the type that caused it and not on
        // those that follow. The trace above adds the type's number to a failure.
        ui::clearShownMessages();
        TfrmEditDefault *f = open(d.TypeNumber, d.HasDefault());
        EXPECT_TRUE(messageTexts().isEmpty()) << messageTexts().join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(f->qryTypes_->isActive());
        f->close();
    }
}

// Closing saves the pending row; when its save is refused the window stays
// open with the user's entries.
TEST_F(TypesEditorTest, ClosingSavesThePendingRowOrStaysOpen)
{
    TfrmEditDefault *f = open(0, false);
    QTest::mouseClick(f->btnAdd, Qt::LeftButton);
    typeIntoCell(f->DBView, f->qryTypes_->recNo(), columnOf(f->DBView, QStringLiteral("CUSTOMERTYPE")),
                 QStringLiteral("WHOLESALE"));
    // Close tries to save the row first. The description is still blank, so the save is refused
    // and the window has to remain with the code already typed.
    QTest::mouseClick(f->btnOK, Qt::LeftButton);
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(lastMessage(), QStringLiteral("Please enter a Description"));
    typeIntoCell(f->DBView, f->qryTypes_->recNo(), columnOf(f->DBView, QStringLiteral("TYPEDESCRIPTION")),
                 QStringLiteral("Wholesale"));
    QPointer<TfrmEditDefault> guard(f);
    QTest::mouseClick(f->btnOK, Qt::LeftButton);
    // Qt does not carry out a deleteLater() in a plain processEvents() call at this level. Sending
    // the deferred deletions directly makes the form go now, and the QPointer turns null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(guard.isNull());
    EXPECT_EQ(committed(QStringLiteral("select TYPEDESCRIPTION from CUSTOMERTYPES where CUSTOMERTYPE='WHOLESALE'"))
                  .toString(),
              QStringLiteral("Wholesale"));
}

// Deleting asks first and re-reads the list.
TEST_F(TypesEditorTest, DeleteAsksAndRemovesTheRow)
{
    exec(QStringLiteral("insert into SUPPLIERTYPES (SUPPLIERTYPE, TYPEDESCRIPTION) values ('A', 'First')"));
    exec(QStringLiteral("insert into SUPPLIERTYPES (SUPPLIERTYPE, TYPEDESCRIPTION) values ('B', 'Second')"));
    TfrmEditDefault *f = open(1, false);
    ASSERT_TRUE(f->qryTypes_->locate(QStringLiteral("SUPPLIERTYPE"), QStringLiteral("A")));
    // The No comes first: if the question were skipped, the count of 2 below would already be
    // wrong. The same click is then repeated with Yes.
    ui::setMessageAnswerer([](const ui::MessageRequest &) { return int(ui::mrNo); });
    QTest::mouseClick(f->btnDelete, Qt::LeftButton);
    EXPECT_EQ(committed(QStringLiteral("select count(*) from SUPPLIERTYPES")).toInt(), 2);
    ui::setMessageAnswerer([](const ui::MessageRequest &) { return int(ui::mrYes); });
    QTest::mouseClick(f->btnDelete, Qt::LeftButton);
    EXPECT_TRUE(messageTexts().contains(QStringLiteral("Are you sure you wish to delete this Record?")));
    EXPECT_EQ(committed(QStringLiteral("select count(*) from SUPPLIERTYPES")).toInt(), 1);
    // The committed count shows the deletion in the table; this one shows that the open list has
    // been read again. Delete stays enabled because a row is left.
    EXPECT_EQ(f->qryTypes_->recordCount(), 1);
    EXPECT_TRUE(f->btnDelete->isEnabled());
}

// The screen filter names a lookup by table or number through the two
// select dialogs; a cancelled dialog leaves the chosen text.
TEST_F(TypesEditorTest, ScreenFilterNamesALookupThroughTheSelectDialogs)
{
    TfrmEditDefault *f = open(92, false);
    const int screen = columnOf(f->DBView, QStringLiteral("SCREENNAME"));
    EXPECT_TRUE(f->DBView->column(screen)->properties.items.contains(QStringLiteral("Add Lookup by Tablename")));
    QTest::mouseClick(f->btnAdd, Qt::LeftButton);
    const int row = f->qryTypes_->recNo();
    // Writes the entry through the model, as leaving the drop-down would. The dialog opens within
    // this call, so whenModal() has to be given its callback before choose() runs, and the field
    // read afterwards holds the final result.
    auto choose = [&](const QString &text) {
        f->DBView->model()->setData(f->DBView->model()->index(row, screen), text, Qt::EditRole);
        return f->qryTypes_->fieldByName(QStringLiteral("SCREENNAME")).asString();
    };

    QStringList offered;
    whenModal([&](QWidget *modal) {
        auto *dialog = qobject_cast<setup::TfrmSelectTable *>(modal);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Select Tablename"));
        for (int i = 0; i < dialog->cbxTablename->count(); ++i)
            offered << dialog->cbxTablename->itemText(i);
        // The name is put in as text and not chosen from the list, so the dialog has to accept a
        // typed table name too.
        dialog->cbxTablename->setEditText(QStringLiteral("CUSTOMERTYPES"));
        QTest::mouseClick(dialog->btnOK, Qt::LeftButton);
    });
    EXPECT_EQ(choose(QStringLiteral("Add Lookup by Tablename")), QStringLiteral("Lookup-CUSTOMERTYPES"));
    EXPECT_TRUE(offered.contains(QStringLiteral("CUSTOMERTYPES")));
    // RDB$ and MON$ are the prefixes of Firebird's system and monitoring tables, which are of no
    // use for a lookup.
    for (const QString &table : offered)
        EXPECT_FALSE(table.startsWith(QLatin1String("RDB$")) || table.startsWith(QLatin1String("MON$")))
            << table.toStdString();

    whenModal([](QWidget *modal) { QTest::mouseClick(qobject_cast<setup::TfrmSelectTable *>(modal)->btnCancel, Qt::LeftButton); });
    // After Cancel the field keeps the menu-like entry itself, because the dialog's result is what
    // would have replaced it.
    EXPECT_EQ(choose(QStringLiteral("Add Lookup by Tablename")), QStringLiteral("Add Lookup by Tablename"));

    struct Pick {
        const char *entry;
        const char *stored;
    };
    // What is stored is everything after the equals sign, spaces included: "Customers=1015" gives
    // "1015", but the padded entry gives "  10" with its two leading blanks. Code that reads the
    // number has to allow for them.
    for (const Pick &p : {Pick{"Customers=1015", "1015"}, Pick{"General / Kitsets / Task Bill=  10", "  10"}}) {
        SCOPED_TRACE(p.entry);
        whenModal([&](QWidget *modal) {
            auto *dialog = qobject_cast<setup::TfrmSelectLookup *>(modal);
            ASSERT_NE(dialog, nullptr);
            dialog->cbxLookup->setCurrentIndex(dialog->cbxLookup->findText(QLatin1String(p.entry)));
            QTest::mouseClick(dialog->btnOK, Qt::LeftButton);
        });
        EXPECT_EQ(choose(QStringLiteral("Add Lookup by Index")), QLatin1String(p.stored));
    }
    // Any other screen is kept as chosen.
    EXPECT_EQ(choose(QStringLiteral("Sales Orders")), QStringLiteral("Sales Orders"));
}

// A drop-down cell tabbed through writes nothing: a new tax code's Tax Type
// stays empty (not its first word, "Standard"), and a screen filter's
// Screen stays empty without the lookup dialog its first entry opens.
TEST_F(TypesEditorTest, DropDownCellsTabbedThroughWriteNothing)
{
    QStringList dialogs;
    // Set up at the start although no dialog is expected. If one opened, it would be noted and
    // closed, where otherwise the test would hang in its event loop.
    whenModal([&](QWidget *modal) {
        dialogs << modal->windowTitle();
        modal->close();
    });
    const auto tabThrough = [](ui::TGridDBTableView *view, int row, int column) {
        const QModelIndex at = view->model()->index(row, column);
        view->setFocus();
        view->setCurrentIndex(at);
        // The drop-down is opened and left by Tab with no choice made. A combo box tends to stand
        // on its first entry, and that entry must not be written just because the cell was opened.
        // The ASSERT in between leaves this function only, not the test.
        view->edit(at);
        QWidget *editor = view->indexWidget(at);
        ASSERT_NE(qobject_cast<QComboBox *>(editor), nullptr);
        QTest::keyClick(editor, Qt::Key_Tab);
        QCoreApplication::processEvents();
    };

    TfrmEditDefault *codes = open(2, true);
    QTest::mouseClick(codes->btnAdd, Qt::LeftButton);
    const int row = codes->qryTypes_->recNo();
    typeIntoCell(codes->DBView, row, columnOf(codes->DBView, QStringLiteral("TAXCODE")), QStringLiteral("GST"));
    typeIntoCell(codes->DBView, row, columnOf(codes->DBView, QStringLiteral("CODEDESCRIPTION")), QStringLiteral("Goods tax"));
    tabThrough(codes->DBView, row, columnOf(codes->DBView, QStringLiteral("TAXTYPE")));
    EXPECT_TRUE(codes->qryTypes_->fieldByName(QStringLiteral("TAXTYPE")).isNull());
    QTest::mouseClick(codes->btnSave, Qt::LeftButton);
    EXPECT_EQ(committed(QStringLiteral("select count(*) from TAXCODES where TAXCODE='GST'")).toInt(), 1)
        << messageTexts().join(QLatin1Char('|')).toStdString();
    // Null is checked in the table as well as in the field before the save, so neither the editor
    // nor the save fills in a first entry.
    EXPECT_TRUE(committed(QStringLiteral("select TAXTYPE from TAXCODES where TAXCODE='GST'")).isNull());
    codes->close();

    TfrmEditDefault *filters = open(92, false);
    QTest::mouseClick(filters->btnAdd, Qt::LeftButton);
    tabThrough(filters->DBView, filters->qryTypes_->recNo(), columnOf(filters->DBView, QStringLiteral("SCREENNAME")));
    // Waits for a dialog that might open a little later through the event loop, so that the empty
    // list below means something.
    QTest::qWait(50);
    EXPECT_TRUE(filters->qryTypes_->fieldByName(QStringLiteral("SCREENNAME")).isNull());
    EXPECT_TRUE(dialogs.isEmpty()) << dialogs.join(QLatin1Char('|')).toStdString();
    QTest::mouseClick(filters->btnCancel, Qt::LeftButton);
}

// Checks the number of entries, their order and the dialog's other way in, by number. The order
// ignores letter case, and the fixed count has to be changed together with the list of lookups.
TEST_F(TypesEditorTest, SelectLookupListsEveryLookupSorted)
{
    const QStringList entries = setup::SelectLookupEntries();
    EXPECT_EQ(entries.size(), 137);
    for (int i = 1; i < entries.size(); ++i)
        EXPECT_LE(entries.at(i - 1).compare(entries.at(i), Qt::CaseInsensitive), 0);
    // Typed without the list: the number is taken as it is.
    whenModal([](QWidget *modal) {
        auto *dialog = qobject_cast<setup::TfrmSelectLookup *>(modal);
        ASSERT_NE(dialog, nullptr);
        // The number is put into the number box directly and nothing is picked from the list. It
        // comes back as text, the form in which a screen filter stores it.
        dialog->sedtLUIndex->setValue(2999);
        QTest::mouseClick(dialog->btnOK, Qt::LeftButton);
    });
    QString index;
    EXPECT_TRUE(setup::SelectLookupIndex(index));
    EXPECT_EQ(index, QStringLiteral("2999"));
    whenModal([](QWidget *modal) { modal->close(); });
    // Closing the window counts as giving up: the function returns false, and callers have to look
    // at that before they use the text.
    EXPECT_FALSE(setup::SelectLookupIndex(index));
}

// The menu actions of the code tables and of user security open these
// screens, not their placeholders.
TEST_F(TypesEditorTest, MenuActionsOpenTheScreens)
{
    QString caption;
    whenModal([&](QWidget *modal) {
        caption = modal->windowTitle();
        modal->close();
    });
    // execute() does not return until the modal window has closed, so the callback that reads the
    // title and closes it is in place beforehand. It is set up again for the second action.
    core::dmModule()->MainActions->find(QStringLiteral("acCustomerTypes"))->execute();
    EXPECT_EQ(caption, QStringLiteral("Customer Types"));
    EXPECT_EQ(core::FindPlaceholder(QStringLiteral("ShowTypesEditor"), {0, 1}), nullptr);

    whenModal([&](QWidget *modal) {
        caption = modal->windowTitle();
        modal->close();
    });
    core::dmModule()->MainActions->find(QStringLiteral("acUserSecurity"))->execute();
    EXPECT_EQ(caption, QStringLiteral("Users ( ADMIN )"));
    EXPECT_EQ(core::FindPlaceholder(QStringLiteral("ShowEditUsers")), nullptr);
}

// Typing straight after a click on a cell of the selected row: every
// letter reaches the cell, the first one included.
TEST_F(TypesEditorTest, TypingAfterAClickKeepsEveryLetter)
{
    exec(QStringLiteral("insert into CUSTOMERTYPES (CUSTOMERTYPE) values ('RETAIL')"));
    TfrmEditDefault *f = open(0, false);
    const int description = columnOf(f->DBView, QStringLiteral("TYPEDESCRIPTION"));
    const QModelIndex at = f->DBView->model()->index(0, description);
    f->DBView->setFocus();
    // The row is selected before the click, so the click lands on a cell of a row that is already
    // current, the case this test is about.
    f->DBView->selectRow(0);
    QTest::mouseClick(f->DBView->viewport(), Qt::LeftButton, {}, f->DBView->visualRect(at).center());
    // The target is looked up once, before the first letter, so all five go to the widget that had
    // the focus after the click, even if an editor opens meanwhile. That differs from typeKeys(),
    // which follows the focus, and it is what could lose a first letter.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Trade"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(f->qryTypes_->fieldByName(QStringLiteral("TYPEDESCRIPTION")).asString(), QStringLiteral("Trade"));
    f->close();
}

// A picture cell loads its picture from an image file; texts and check
// boxes write each change at once.
TEST_F(TypesEditorTest, APictureIsLoadedFromAnImageFile)
{
    exec(QStringLiteral("insert into CATEGORIES (CATEGORY) values ('CHAIRS')"));
    TfrmEditDefault *f = open(32, false);
    const int image = columnOf(f->DBView, QStringLiteral("CATEGORYIMAGE"));
    ui::TGridColumn *column = f->DBView->column(image);
    ASSERT_NE(column, nullptr);
    EXPECT_EQ(column->properties.kind, ui::EditorKind::Image);
    EXPECT_EQ(column->properties.fileFilter, QStringLiteral("Image files|*.jpg;*.jpeg;*.png;*.bmp;"));
    // The column keeps its filter as a caption and patterns divided by a bar and semicolons. The
    // conversion gives the form Qt's dialogs expect, with the patterns in brackets and no leftover
    // from the final semicolon.
    EXPECT_EQ(ui::dialogFilter(column->properties.fileFilter), QStringLiteral("Image files (*.jpg *.jpeg *.png *.bmp)"));

    QTemporaryFile picture;
    ASSERT_TRUE(picture.open());
    // The length is given explicitly: four bytes written as escapes and seven letters make 11. The
    // field is later compared with the same bytes, so the picture has to be stored as it is in the
    // file, without being converted.
    picture.write(QByteArray("\xFF\xD8\xFF\xE0picture", 11));
    // Closing writes the bytes out, so the editor can read them by name. The file itself stays
    // until the object is destroyed at the end of the test.
    picture.close();
    QString offered;
    const ui::ImageFilePrompt before = ui::imageFilePrompt();
    // The prompt is shared by the whole process and this replacement captures local variables, so
    // the earlier one is put back as soon as the click has been handled.
    ui::imageFilePrompt() = [&](const QString &filter, QWidget *) {
        offered = filter;
        return picture.fileName();
    };
    f->DBView->selectRow(0);
    f->DBView->QTableView::edit(f->DBView->model()->index(0, image));
    QCoreApplication::processEvents();
    // The button is part of the cell's editor and exists only while that is open, hence the edit
    // and the processed events before the search.
    auto *loader = f->DBView->findChild<QToolButton *>(QStringLiteral("imageLoader"));
    ASSERT_NE(loader, nullptr);
    loader->click();
    QCoreApplication::processEvents();
    ui::imageFilePrompt() = before;
    EXPECT_EQ(offered, QStringLiteral("Image files|*.jpg;*.jpeg;*.png;*.bmp;"));
    EXPECT_EQ(f->qryTypes_->fieldByName(QStringLiteral("CATEGORYIMAGE")).value().toByteArray(),
              QByteArray("\xFF\xD8\xFF\xE0picture", 11));
    f->qryTypes_->cancel();
    f->close();
}


// The table names list the company's tables as the list opens; the field
// names, each time, the columns of the table the row names, blobs left out.
TEST_F(TypesEditorTest, TableAndFieldNamesFillAsTheirListsOpen)
{
    exec(QStringLiteral("insert into SERVICELINKEDTABLEINFO (SYSUNIQUEID, LINKEDTABLENAME, FIELDCAPTION) "
                        "values (1, 'ITEMMASTER', 'Item')"));
    TfrmEditDefault *f = open(174, false);
    // Opens the cell's drop-down, copies its entries and leaves it with Escape so that nothing is
    // written. If the cell has no combo box, the result is an empty list, on which the
    // expectations about contained names fail.
    const auto offered = [&](const char *field) {
        const int column = columnOf(f->DBView, QString::fromLatin1(field));
        const QModelIndex cell = f->DBView->model()->index(0, column);
        f->DBView->selectRow(0);
        f->DBView->QTableView::edit(cell);
        QCoreApplication::processEvents();
        auto *combo = qobject_cast<QComboBox *>(f->DBView->indexWidget(cell));
        QStringList items;
        for (int i = 0; combo && i < combo->count(); ++i)
            items << combo->itemText(i);
        if (combo)
            QTest::keyClick(combo, Qt::Key_Escape);
        QCoreApplication::processEvents();
        return items;
    };
    const QStringList tables = offered("LINKEDTABLENAME");
    EXPECT_TRUE(tables.contains(QStringLiteral("ITEMMASTER")));
    EXPECT_TRUE(tables.contains(QStringLiteral("SERVICELINKEDTABLEINFO")));
    EXPECT_FALSE(tables.contains(QStringLiteral("RDB$RELATIONS")));

    const QStringList fields = offered("SOURCEKEYFIELD");
    // The first entry is the first column of ITEMMASTER, the table named on the row. ITEMNOTES is
    // a column of the same table but a blob, so it is left out.
    EXPECT_EQ(fields.value(0), QStringLiteral("ITEMCODE"));
    EXPECT_TRUE(fields.contains(QStringLiteral("ITEMDESCRIPTION")));
    EXPECT_FALSE(fields.contains(QStringLiteral("ITEMNOTES")));

    // Another table on the row: its own columns the next time.
    f->qryTypes_->edit();
    // The other table is set on the pending row and not saved. The field list read next already
    // belongs to it, so the lists follow the row's current value and not the stored one.
    f->qryTypes_->fieldByName(QStringLiteral("LINKEDTABLENAME")).setValue(QStringLiteral("SERVICELINKEDTABLEINFO"));
    const QStringList again = offered("SOURCEDATAFIELD");
    EXPECT_EQ(again.value(0), QStringLiteral("LINKEDTOSTYLE"));
    EXPECT_FALSE(again.contains(QStringLiteral("ITEMCODE")));
    f->qryTypes_->cancel();
    f->close();
}

// A note is written to its field as it is typed, before the cell is left;
// the editor keeps every letter meanwhile.
TEST_F(TypesEditorTest, ANoteIsWrittenAsItIsTyped)
{
    exec(QStringLiteral("insert into WARRANTYCODES (WARRANTYCODE) values ('W1')"));
    TfrmEditDefault *f = open(12, false);
    const int notes = columnOf(f->DBView, QStringLiteral("WARRANTYNOTES"));
    ASSERT_EQ(f->DBView->column(notes)->properties.kind, ui::EditorKind::Memo);
    // This property is what makes the memo write on each change; the typing below shows its
    // effect.
    EXPECT_TRUE(f->DBView->column(notes)->properties.postImmediately);
    const QModelIndex at = f->DBView->model()->index(0, notes);
    f->DBView->setFocus();
    f->DBView->selectRow(0);
    QTest::mouseClick(f->DBView->viewport(), Qt::LeftButton, {}, f->DBView->visualRect(at).center());
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Keep all"));
    QCoreApplication::processEvents();
    // Read with the editor still open. The same check after Return makes sure that leaving the
    // cell neither loses the text nor writes it a second time.
    EXPECT_EQ(f->qryTypes_->fieldByName(QStringLiteral("WARRANTYNOTES")).asString(), QStringLiteral("Keep all"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(f->qryTypes_->fieldByName(QStringLiteral("WARRANTYNOTES")).asString(), QStringLiteral("Keep all"));
    f->qryTypes_->cancel();
    f->close();
}

} // namespace typeseditortestdetail
using namespace typeseditortestdetail;


// Keys only, the cell still open: F6 writes the description being typed
// and saves the row; F5 then starts a new row and leaves the saved one be.
TEST_F(TypesEditorTest, KeysCommitTheOpenCellFirst)
{
    TfrmEditDefault *f = open(2, false);
    f->DBView->setFocus();
    // The key is sent to the form itself, not to the grid or a cell, so the shortcut has to work
    // for the window as a whole. Afterwards the letters go straight into the first cell of the new
    // row without a click.
    QTest::keyClick(f, Qt::Key_F5);
    QCoreApplication::processEvents();
    ASSERT_EQ(f->qryTypes_->state(), db::DataSetState::Insert);
    typeKeys(QStringLiteral("T9"));
    pressKey(Qt::Key_Tab);
    typeKeys(QStringLiteral("Nine"));
    pressKey(Qt::Key_F6);
    EXPECT_TRUE(messageTexts().isEmpty()) << messageTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(f->qryTypes_->state(), db::DataSetState::Browse);
    EXPECT_EQ(committed(QStringLiteral("select CODEDESCRIPTION from TAXCODES where TAXCODE='T9'")).toString(),
              QStringLiteral("Nine"));

    pressKey(Qt::Key_F5);
    EXPECT_EQ(f->qryTypes_->state(), db::DataSetState::Insert);
    // Two rows in the editor, the saved T9 and the new one, but only one committed further down. A
    // new row that took over T9's place would leave a single one here.
    EXPECT_EQ(f->qryTypes_->recordCount(), 2);
    EXPECT_TRUE(f->qryTypes_->fieldByName(QStringLiteral("TAXCODE")).asString().isEmpty());
    typeKeys(QStringLiteral("T8"));
    EXPECT_EQ(committed(QStringLiteral("select count(*) from TAXCODES")).toInt(), 1);
    EXPECT_EQ(committed(QStringLiteral("select CODEDESCRIPTION from TAXCODES where TAXCODE='T9'")).toString(),
              QStringLiteral("Nine"));
    // Escape closes the open cell first, so that the Cancel button meets a row with no cell still
    // being typed.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QTest::mouseClick(f->btnCancel, Qt::LeftButton);
}

// The other record keys: Insert starts a row, Ctrl+S with the cell still
// open writes it and saves; Esc in an open cell only closes the cell, the
// next Esc gives the new row up; Del with the grid focused deletes.
TEST_F(TypesEditorTest, StandardRecordKeys)
{
    TfrmEditDefault *f = open(4, false);
    f->DBView->setFocus();
    pressKey(Qt::Key_Insert);
    ASSERT_EQ(f->qryTypes_->state(), db::DataSetState::Insert);
    typeKeys(QStringLiteral("NORTH"));
    pressKey(Qt::Key_Tab);
    typeKeys(QStringLiteral("Northern"));
    // Guards the meaning of the next key: if the editor were already closed, Ctrl+S would save a
    // finished cell and prove nothing about an open one.
    ASSERT_NE(QApplication::focusWidget(), f->DBView) << "the cell's editor is open";
    pressKey(Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(messageTexts().isEmpty()) << messageTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(f->qryTypes_->state(), db::DataSetState::Browse);
    EXPECT_EQ(committed(QStringLiteral("select count(*) from CUSTOMERREGIONS where REGIONCODE='NORTH' and CODEDESCRIPTION='Northern'")).toInt(), 1);

    pressKey(Qt::Key_Insert);
    ASSERT_EQ(f->qryTypes_->state(), db::DataSetState::Insert);
    typeKeys(QStringLiteral("SOUTH"));
    pressKey(Qt::Key_Escape);
    EXPECT_EQ(f->qryTypes_->state(), db::DataSetState::Insert) << "Esc in the cell is the cell's";
    // Puts the focus back on the grid so that the second Escape is no longer a matter for the
    // cell. The row is then given up, and only NORTH remains committed.
    f->DBView->setFocus();
    pressKey(Qt::Key_Escape);
    EXPECT_EQ(f->qryTypes_->state(), db::DataSetState::Browse);
    EXPECT_EQ(committed(QStringLiteral("select count(*) from CUSTOMERREGIONS")).toInt(), 1);

    // The Yes is needed before the key, since deleting asks first.
    ui::setMessageAnswerer([](const ui::MessageRequest &) { return ui::mrYes; });
    f->DBView->setFocus();
    pressKey(Qt::Key_Delete);
    EXPECT_EQ(committed(QStringLiteral("select count(*) from CUSTOMERREGIONS")).toInt(), 0);
    f->close();
}

// An activity of style "Screen" picks its name from the screens an
// activity can open; any other style from the company's tables.
TEST_F(TypesEditorTest, ScreenActivitiesListTheirScreens)
{
    TfrmEditDefault *f = open(124, false);
    f->DBView->setFocus();
    pressKey(Qt::Key_Insert);
    ASSERT_EQ(f->qryTypes_->state(), db::DataSetState::Insert);
    // The style is set on the row before the name cell is opened, because the entries depend on
    // the style found there at that time.
    f->qryTypes_->fieldByName(QStringLiteral("SCREENORTABLESTYLE")).setValue(QStringLiteral("Screen"));
    const QModelIndex cell = f->DBView->model()->index(f->qryTypes_->recNo(), columnOf(f->DBView, QStringLiteral("SCREENORTABLENAME")));
    f->DBView->setCurrentIndex(cell);
    f->DBView->QTableView::edit(cell);
    QCoreApplication::processEvents();
    auto *combo = qobject_cast<QComboBox *>(f->DBView->indexWidget(cell));
    ASSERT_NE(combo, nullptr);
    QStringList items;
    for (int i = 0; i < combo->count(); ++i)
        items << combo->itemText(i);
    // The count is exact and the loop below samples six of the names, so a screen that is added or
    // dropped shows up here.
    EXPECT_EQ(items.size(), 17);
    for (const char *screen : {"Sales Invoice", "Sales Order", "Job Order", "Purchase Order", "Call Ticket", "Assembly Order"})
        EXPECT_TRUE(items.contains(QLatin1String(screen))) << screen;
    QTest::keyClick(combo, Qt::Key_Escape);
    QCoreApplication::processEvents();
    // The row is still new and gets cancelled before Close, which would otherwise try to save it.
    // The answerer covers a question asked on the way.
    ui::setMessageAnswerer([](const ui::MessageRequest &) { return ui::mrYes; });
    f->qryTypes_->cancel();
    f->close();
}

// An unknown code typed into a lookup cell, then Close: the cell's refusal
// shows while the window is open, and after OK the window stays with it.
TEST_F(TypesEditorTest, CloseWithARefusedLookupCellStaysOpen)
{
    TfrmEditDefault *f = open(1007, false);
    ui::TVerticalGridRow *stock = f->VGrid->rowByFieldName(QStringLiteral("STOCK"));
    ASSERT_NE(stock, nullptr);
    // In the vertical grid each field is a row of the model, so the cell is found by the row's
    // place in rows() and the value stands in column 0.
    const QModelIndex at = f->VGrid->model()->index(int(f->VGrid->rows().indexOf(stock)), 0);
    f->VGrid->setFocus();
    f->VGrid->setCurrentIndex(at);
    typeKeys(QStringLiteral("NOSUCH"));
    QPointer<TfrmEditDefault> form(f);
    // The click on Close takes the focus from the open cell. The cell's refusal and the closing
    // thus meet in one click, and the refusal has to win.
    QTest::mouseClick(f->btnOK, Qt::LeftButton);
    QTest::qWait(50);
    EXPECT_TRUE(messageTexts().contains(QStringLiteral("Sorry - This Cost Centre does not exist")))
        << messageTexts().join(QLatin1Char('|')).toStdString();
    // The form could have been deleted by the close, so this must be known before f is used again
    // for its grid.
    ASSERT_FALSE(form.isNull());
    EXPECT_TRUE(form->isVisible());
    // The cell has to be open still, with the refused text in it, so that the user can correct the
    // code instead of typing it again.
    auto *cell = qobject_cast<QLineEdit *>(f->VGrid->indexWidget(at));
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->text(), QStringLiteral("NOSUCH"));
    EXPECT_TRUE(committed(QStringLiteral("select STOCK from COSTCENTREMAP")).toString().isEmpty());

    // The edit given up, Close closes.
    ui::clearShownMessages();
    cell->setFocus();
    // Escape drops the refused text. With nothing left to check or save, the same click on Close
    // now goes through without a message.
    pressKey(Qt::Key_Escape);
    QTest::mouseClick(f->btnOK, Qt::LeftButton);
    QTest::qWait(50);
    EXPECT_TRUE(form.isNull() || !form->isVisible());
    EXPECT_TRUE(messageTexts().isEmpty()) << messageTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(committed(QStringLiteral("select STOCK from COSTCENTREMAP")).toString().isEmpty());
}

// A type whose columns are wider than the screen opens no wider than the
// screen; its columns scroll and its buttons stay in sight.
TEST_F(TypesEditorTest, AWideTypeFitsTheScreen)
{
    TfrmEditDefault *f = open(103, false);
    const int available = f->screen()->availableGeometry().width();
    int columns = 0;
    for (ui::TGridColumn *c : f->DBView->visibleColumns())
        columns += c->width();
    // On a screen wide enough for all columns the rest would hold by itself, so the test insists
    // that they do not fit.
    ASSERT_GT(columns, available);
    EXPECT_LE(f->frameGeometry().width(), available);
    // Maps the lower right corner of the button into the form's coordinates: its right edge has to
    // lie within the form's width, not just be marked as visible.
    EXPECT_LE(f->btnSave->mapTo(f, QPoint(f->btnSave->width(), f->btnSave->height())).x(), f->width());
    EXPECT_TRUE(f->btnSave->isVisible());
    EXPECT_TRUE(f->DBView->horizontalScrollBar()->maximum() > 0);
}

// The type's own lookup buttons open the pick list their row's kind names,
// by F3 on the cell, and the chosen row's key is written and saved.
TEST_F(TypesEditorTest, TypeButtonsPickFromTheListTheRowNames)
{
    // One case names the type, the row to be offered, the type's own row and the values to
    // compare. In the first, the row is of the kind 'Item Code', so F3 offers the items, and the
    // code BOLT of the picked one goes into FROMITEMCODE.
    struct Case {
        int type;
        const char *source; // the row the pick list offers
        const char *row;    // the type's row, of the kind that names the list
        const char *field;
        const char *listKey;
        const char *picked;
        const char *stored;
    };
    const Case cases[] = {
        {166, "insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION) values ('BOLT', 'Bolt')",
         "insert into ITEMSETUPMATRIX (CHANGEOVERBY) values ('Item Code')", "FROMITEMCODE", "ITEMCODE", "BOLT",
         "select FROMITEMCODE from ITEMSETUPMATRIX"},
        {162, "insert into CUSTOMERMASTER (CUSTOMER) values ('ACME')",
         "insert into CAPABILITYDEFAULTS (DEFAULTYPE) values ('Customer')", "DEFAULTVALUE", "CUSTOMER", "ACME",
         "select DEFAULTVALUE from CAPABILITYDEFAULTS"},
        {164, "insert into RESOURCEMASTER (RESOURCENAME, RESOURCETYPE, RESOURCESTATUS) values ('Ann', 'Employee', 'Active')",
         "insert into BLOCKEDTIMES (RESOURCETYPE) values ('Employee')", "RESOURCENAME", "RESOURCENAME", "Ann",
         "select RESOURCENAME from BLOCKEDTIMES"},
        {194, "insert into OUTPUTMASTERLAYOUTS (OUTPUTNAME, LAYOUTDESCRIPTION, LAYOUTID) values ('Invoice', 'Plain', 7)",
         "insert into USERLAYOUTS (USERNAME) values ('ADMIN')", "LAYOUTID", "LAYOUTID", "7",
         "select LAYOUTID from USERLAYOUTS"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.type);
        // Both rows are inserted before the editor opens, so the type's row is loaded at once and
        // the editor has exactly one record to stand on.
        exec(QString::fromLatin1(c.source));
        exec(QString::fromLatin1(c.row));
        TfrmEditDefault *f = open(c.type, false);
        ASSERT_EQ(f->qryTypes_->recordCount(), 1);
        const QString field = QString::fromLatin1(c.field);
        bool listed = false;
        // The list is reached through frmqryLookup() and not through the widget passed in. The row
        // is looked for by its key text, and listed records whether it was there, since closing
        // the list would otherwise pick whichever row had the focus.
        whenModal([&](QWidget *) {
            common::TfrmqryLookup *list = common::frmqryLookup();
            ASSERT_NE(list, nullptr);
            const int key = columnOf(list->DBView, QString::fromLatin1(c.listKey));
            for (int r = 0; r < list->DBView->dataModel()->rowCount(); ++r)
                if (list->DBView->dataModel()->index(r, key).data().toString() == QLatin1String(c.picked)) {
                    listed = true;
                    list->DBView->setFocusedRow(r);
                }
            // Closing with this button accepts the focused row, so the row has to be focused
            // before the click.
            list->btnClose->click();
        });
        f->DBView->setFocus();
        f->DBView->setCurrentIndex(f->DBView->model()->index(0, columnOf(f->DBView, field)));
        pressKey(Qt::Key_F3);
        // Back in the editor once the list has closed.
        ASSERT_TRUE(activate(f));
        EXPECT_TRUE(listed);
        // Compared as text, so that a numeric key such as the layout's 7 goes through the same
        // check as the codes. The value is checked on the row first and in the table after F6.
        EXPECT_EQ(f->qryTypes_->fieldByName(field).asString(), QString::fromLatin1(c.picked));
        pressKey(Qt::Key_F6);
        EXPECT_EQ(committed(QString::fromLatin1(c.stored)).toString(), QString::fromLatin1(c.picked));
        f->close();
    }
}

// A lookup that depends on another column of the row lists only what
// belongs to the row's value there, opens once by F3, and refuses a typed
// value it lacks.
TEST_F(TypesEditorTest, ParameterisedLookupsFollowTheRow)
{
    // The rows are kept in a fixed order: the list's row for the type's parent, one for another
    // parent, then the type's row. For the first type the row is from NORTH, so W1 is offered and
    // W2, which belongs to SOUTH, is not.
    struct Case {
        int type;
        QStringList rows; // the list's rows for two parents, then the type's row
        const char *field;
        const char *listKey;
        const char *picked; // the one row of the type's parent
        const char *stored;
    };
    const Case cases[] = {
        {111,
         {QStringLiteral("insert into WAREHOUSEMASTER (SITENAME, WAREHOUSECODE) values ('NORTH', 'W1')"),
          QStringLiteral("insert into WAREHOUSEMASTER (SITENAME, WAREHOUSECODE) values ('SOUTH', 'W2')"),
          QStringLiteral("insert into INTRANSITDEFAULTS (FROMSITE, TOSITE) values ('NORTH', 'SOUTH')")},
         "INTRANSITWAREHOUSE", "WAREHOUSECODE", "W1", "select INTRANSITWAREHOUSE from INTRANSITDEFAULTS"},
        {83,
         {QStringLiteral("insert into SERVICEAGREEMENTLEVELS (SERVICEAGREEMENT, SEVERITYLEVEL) values ('SA1', 'HIGH')"),
          QStringLiteral("insert into SERVICEAGREEMENTLEVELS (SERVICEAGREEMENT, SEVERITYLEVEL) values ('SA2', 'LOW')"),
          QStringLiteral("insert into SERVICEAGREEMENTMEASURES (SERVICEAGREEMENT, SEVERITYLEVEL, SERVICESTEPNAME) "
                         "values ('SA1', 'X', 'S')")},
         "SEVERITYLEVEL", "SEVERITYLEVEL", "HIGH", "select SEVERITYLEVEL from SERVICEAGREEMENTMEASURES"},
        {148,
         {QStringLiteral("insert into CALLSUBCLASSES (CLASSCODE, SUBCLASS) values ('C1', 'SUB1')"),
          QStringLiteral("insert into CALLSUBCLASSES (CLASSCODE, SUBCLASS) values ('C2', 'SUB2')"),
          QStringLiteral("insert into SERVICENOTEMASTER (NOTENAME, CALLCLASSIFICATION) values ('N1', 'C1')")},
         "SUBCLASS", "SUBCLASS", "SUB1", "select SUBCLASS from SERVICENOTEMASTER"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.type);
        for (const QString &row : c.rows)
            exec(row);
        TfrmEditDefault *f = open(c.type, false);
        ASSERT_EQ(f->qryTypes_->recordCount(), 1);
        const QString field = QString::fromLatin1(c.field);
        const QString picked = QString::fromLatin1(c.picked);
        const int column = columnOf(f->DBView, field);
        QStringList listed;
        int opened = 0;
        whenModal([&](QWidget *) {
            common::TfrmqryLookup *list = common::frmqryLookup();
            ASSERT_NE(list, nullptr);
            ++opened;
            const int key = columnOf(list->DBView, QString::fromLatin1(c.listKey));
            for (int r = 0; r < list->DBView->dataModel()->rowCount(); ++r)
                listed << list->DBView->dataModel()->index(r, key).data().toString();
            // When the expected row is not listed, indexOf() gives -1 and no valid row is focused;
            // the comparison of the list below reports it.
            list->DBView->setFocusedRow(int(listed.indexOf(picked)));
            list->btnClose->click();
        });
        f->DBView->setFocus();
        f->DBView->setCurrentIndex(f->DBView->model()->index(0, column));
        pressKey(Qt::Key_F3);
        ASSERT_TRUE(activate(f));
        EXPECT_EQ(listed, QStringList{picked});
        // Gives a second list time to appear, one that opens late because the key was handled
        // twice. The count is compared only after that.
        QTest::qWait(50);
        EXPECT_EQ(opened, 1);
        EXPECT_EQ(f->qryTypes_->fieldByName(field).asString(), picked);
        pressKey(Qt::Key_F6);
        EXPECT_EQ(committed(QString::fromLatin1(c.stored)).toString(), picked);

        // The other parent's value, and one nobody has, are refused.
        const QString other = c.rows.at(1).section(QLatin1Char('\''), 3, 3);
        // NOSUCH exists nowhere, while the second value does exist, but under the other parent.
        // Only the second shows that typed values are checked against the row's own list and not
        // against the whole table.
        for (const QString &typed : {QStringLiteral("NOSUCH"), other}) {
            SCOPED_TRACE(typed.toStdString());
            ui::clearShownMessages();
            f->DBView->setFocus();
            f->DBView->setCurrentIndex(f->DBView->model()->index(0, column));
            typeKeys(typed);
            pressKey(Qt::Key_Tab);
            QTest::qWait(20);
            // 3018 words it "… not exist".
            EXPECT_TRUE(lastMessage().contains(QLatin1String("not exist"))) << lastMessage().toStdString();
            // The refused text must not reach the field, which still holds the value picked
            // before. The Escape then closes the cell, so the next value starts from a clean one.
            EXPECT_EQ(f->qryTypes_->fieldByName(field).asString(), picked);
            pressKey(Qt::Key_Escape);
        }
        QTest::mouseClick(f->btnCancel, Qt::LeftButton);
        EXPECT_EQ(committed(QString::fromLatin1(c.stored)).toString(), picked);
        f->close();
    }
}

// A type without checks of its own: the database's refusal of the row is
// shown once in plain words, and the row stays in edit with what was typed.
TEST_F(TypesEditorTest, ADatabaseRefusalOfATypeWithoutChecksIsPlain)
{
    exec(QStringLiteral("insert into SUPPLIERCATEGORIES (SUPPLIERCATEGORY, CATEGORYDESCRIPTION, SYSUNIQUEID) values ('T1', 'One', 1)"));
    TfrmEditDefault *f = open(184, false);
    struct Case {
        const char *code;
        const char *message;
    };
    // The empty code types nothing, so the row arrives without its key, and t1 differs from the
    // stored T1 only in case. Each leads to one sentence for the user in place of the database's
    // own error text.
    const Case cases[] = {
        {"", "Please enter a Supplier Category"},
        {"t1", "Sorry - Duplicates are not allowed"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.code);
        ui::clearShownMessages();
        f->DBView->setFocus();
        pressKey(Qt::Key_F5);
        ASSERT_EQ(f->qryTypes_->state(), db::DataSetState::Insert);
        typeKeys(QString::fromLatin1(c.code));
        pressKey(Qt::Key_Tab);
        typeKeys(QStringLiteral("Typed"));
        pressKey(Qt::Key_F6);
        // The whole list is compared, so a second message for the same refusal would fail as well.
        EXPECT_EQ(messageTexts(), QStringList{QString::fromLatin1(c.message)});
        EXPECT_EQ(f->qryTypes_->state(), db::DataSetState::Insert);
        EXPECT_EQ(f->qryTypes_->fieldByName(QStringLiteral("CATEGORYDESCRIPTION")).asString(), QStringLiteral("Typed"));
        // The row is still in insert with both cells as typed. The Cancel afterwards is needed so
        // that F5 in the next round starts from browse and not from a refused row.
        EXPECT_EQ(f->qryTypes_->fieldByName(QStringLiteral("SUPPLIERCATEGORY")).asString(), QString::fromLatin1(c.code));
        QTest::mouseClick(f->btnCancel, Qt::LeftButton);
        EXPECT_EQ(f->qryTypes_->state(), db::DataSetState::Browse);
    }
    EXPECT_EQ(committed(QStringLiteral("select count(*) from SUPPLIERCATEGORIES")).toInt(), 1);
}
