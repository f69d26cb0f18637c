// The global rename and merge: the targets shipped with the database, the
// tests before the question in their order, the procedures' work on every
// referring column, and the lock and triggers released in every case.
#include "setuptest.h"

#include "core/screenregistry.h"
#include "core/sessions.h"
#include "setup/customisation/frmglobaldatamerge.h"
#include "setup/customisation/frmglobalnamechange.h"

#include <QComboBox>
#include <QPushButton>

namespace {

using setup::GlobalChangeKind;

// Tests the global rename and merge of codes at three levels: the checks made before the question,
// RunGlobalChange called directly, and the two dialogs filled in and applied as a user would. The
// fixture stores two items whose price rows overlap, so a merge meets a conflict while a rename
// does not. Tests then read back the referring rows, the NAMECHANGELOG entry and the USERLOG row
// that serves as the lock. A change needs the database alone, so shared attachments are closed
// before a run whenever the test has used the database in between.
class GlobalChangeTest : public setuptest::SetupTest {
protected:
    void SetUp() override
    {
        SetupTest::SetUp();
        exec(QStringLiteral("insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION) values ('ACME', 'Widget')"));
        exec(QStringLiteral("insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION) values ('BOLT', 'Bolt')"));
        // ACME has Retail and Trade, BOLT only Retail. Merging ACME into BOLT therefore meets one
        // price level that both have and one that is free.
        for (const char *row : {"('ACME', 'Retail')", "('ACME', 'Trade')", "('BOLT', 'Retail')"})
            exec(QStringLiteral("insert into ITEMSELLPRICES (ITEMCODE, PRICELEVEL) values ") + QLatin1String(row));
        // Single rows in two more tables let a rename be followed beyond the price list.
        exec(QStringLiteral("insert into ITEMBARCODES (ITEMCODE, ITEMBARCODE) values ('ACME', '9400001')"));
        exec(QStringLiteral("insert into ITEMCOSTHISTORY (ITEMCODE, COSTTYPE) values ('ACME', 'Last Cost')"));
        // The dialog runs only with the database alone.
        testsupport::closeSharedAttachments();
    }

    int count(const QString &sql) { return committed(sql).toInt(); }

    void answer(const QString &question, int result)
    {
        // The question contains the values typed, so a dialog that asks about other values gets
        // its default button instead of this result. Both captures are copies, as the answerer
        // runs after this method has ended.
        ui::setMessageAnswerer([question, result](const ui::MessageRequest &r) {
            return r.text == question ? result : ui::modalResultOf(r.defaultButton);
        });
    }

    // Chooses the target, types both values and applies.
    void apply(setup::TfrmGlobalChange &f, const QString &target, const QString &from, const QString &to)
    {
        // A target missing from the list gives -1, which leaves nothing selected.
        f.cbxChangeType->setCurrentIndex(f.cbxChangeType->findText(target));
        // Keys are added to what a box already holds, so text from an earlier run has to go first.
        f.edtFrom->clear();
        QTest::keyClicks(f.edtFrom, from);
        f.edtTo->clear();
        QTest::keyClicks(f.edtTo, to);
        f.btnApply->click();
        QCoreApplication::processEvents();
    }

    QString lastMessage() const
    {
        // An empty string stands for no message, since the last entry of an empty list must not be
        // read.
        const QStringList texts = messageTexts();
        return texts.isEmpty() ? QString() : texts.last();
    }
};

TEST_F(GlobalChangeTest, TheCodeMastersAreTheTargets)
{
    const QStringList renames = setup::GlobalChangeTargets(GlobalChangeKind::Rename);
    // The rename list only has to contain these targets and may hold others; the employee test
    // below uses one of them, RESOURCEMASTER-RESOURCENAME.
    for (const char *t : {"ITEMMASTER-ITEMCODE", "DESCRIPTORMASTER-DESCRIPTORCODE", "CUSTOMERMASTER-CUSTOMER",
                          "SUPPLIERMASTER-SUPPLIER", "LABOURMASTER-LABOURCODE"})
        EXPECT_TRUE(renames.contains(QLatin1String(t))) << t;
    QStringList merges = setup::GlobalChangeTargets(GlobalChangeKind::Merge);
    EXPECT_EQ(merges.size(), 5);
    // Comparing the list with a sorted copy of itself shows that it is delivered in order.
    QStringList sorted = merges;
    sorted.sort();
    EXPECT_EQ(merges, sorted);
    // The part after the hyphen is the field.
    EXPECT_EQ(setup::SplitGlobalChangeTarget(QStringLiteral("ITEMMASTER-ITEMCODE")).Field, QStringLiteral("ITEMCODE"));
    // Every referring column named by the shipped rows is a column of the schema.
    EXPECT_EQ(count(QStringLiteral("select count(*) from SYSTEMLOOKUPFIELDS L where L.LOOKUPTABLENAME is not null and "
                                   "not exists (select 1 from RDB$RELATION_FIELDS F where F.RDB$RELATION_NAME = "
                                   "L.BASETABLENAME and F.RDB$FIELD_NAME = L.BASEFIELDNAME)")),
              0);
}

TEST_F(GlobalChangeTest, TestsComeInTheirOrderBeforeTheQuestion)
{
    const setup::GlobalChangeTarget items{QStringLiteral("ITEMMASTER"), QStringLiteral("ITEMCODE")};
    // Read from the database so that the old value surely exists, which lets the length case get
    // as far as the length test.
    const QString version = committed(QStringLiteral("select DBVERSION from DATABASEINFO")).toString();
    // Each case stops at the message given, and an empty message means that the change may go on.
    // "acme" is refused as an existing value beside ACME, so the comparison ignores case. For a
    // merge, blanks are reported as blank and not as a value that does not exist, and ACME into
    // "acme" is reported as the same value although ACME exists.
    const struct {
        GlobalChangeKind kind;
        setup::GlobalChangeTarget target;
        QString from, to;
        const char *message;
    } cases[] = {
        {GlobalChangeKind::Rename, items, QStringLiteral("BOLT"), QStringLiteral("acme"), "The New Value already exists"},
        {GlobalChangeKind::Rename, items, QStringLiteral("NONE"), QStringLiteral("NEW"), "The Old Value no longer exists"},
        {GlobalChangeKind::Rename, {QStringLiteral("DATABASEINFO"), QStringLiteral("DBVERSION")}, version,
         QStringLiteral("1234567890"), "The New Value is too long for the field"},
        {GlobalChangeKind::Rename, items, QStringLiteral("ACME"), QStringLiteral("   "), "The New Value is blank"},
        {GlobalChangeKind::Rename, items, QStringLiteral("ACME"), QStringLiteral("NEWCODE"), ""},
        {GlobalChangeKind::Merge, items, QStringLiteral("GONE"), QStringLiteral("BOLT"), "The Old Value no longer exists"},
        {GlobalChangeKind::Merge, items, QStringLiteral("ACME"), QStringLiteral("  "), "The New Value is blank"},
        {GlobalChangeKind::Merge, items, QStringLiteral("ACME"), QStringLiteral("acme"), "The New Value must differ from the Old Value"},
        {GlobalChangeKind::Merge, items, QStringLiteral("ACME"), QStringLiteral("NUT"), "The New Value does not exist"},
        {GlobalChangeKind::Merge, items, QStringLiteral("ACME"), QStringLiteral("BOLT"), ""},
    };
    // The checks are called directly and change nothing, so the cases can share the same rows.
    for (const auto &c : cases)
        EXPECT_EQ(setup::CheckGlobalChange(c.kind, c.target, c.from, c.to).Message, QLatin1String(c.message)) << c.message;
    EXPECT_EQ(setup::GlobalChangeQuestion(GlobalChangeKind::Merge, QStringLiteral("A"), QStringLiteral("B")),
              QStringLiteral("Are you sure you wish to merge A into B ?"));
}

TEST_F(GlobalChangeTest, ARenameReachesEveryReferringRowAndReleasesTheLock)
{
    // Makes sure that nothing else is attached before the dialog is used; otherwise a refusal
    // would look like a fault of the rename.
    ASSERT_TRUE(core::CheckExclusiveDatabaseUse(false));
    setup::TfrmGlobalNameChange f;
    ASSERT_TRUE(activate(&f));
    // A refused value changes nothing and clears the box.
    apply(f, QStringLiteral("ITEMMASTER-ITEMCODE"), QStringLiteral("ACME"), QStringLiteral("bolt"));
    // BOLT exists, and the lower-case spelling does not get past the test.
    EXPECT_EQ(lastMessage(), QStringLiteral("The New Value already exists"));
    EXPECT_EQ(f.edtTo->text(), QString());

    // Set only now: the refused attempt above ended before any question.
    answer(QStringLiteral("Are you sure you wish to change ACME to ANVIL ?"), ui::mrYes);
    apply(f, QStringLiteral("ITEMMASTER-ITEMCODE"), QStringLiteral("ACME"), QStringLiteral("ANVIL"));
    EXPECT_EQ(lastMessage(), QStringLiteral("The Change has completed successfully"));
    // The dialog stays open after a success, ready for another change.
    EXPECT_TRUE(f.isVisible());
    // The counts match the rows that the fixture gave ACME: one item, two prices, one barcode and
    // one cost entry.
    EXPECT_EQ(count(QStringLiteral("select count(*) from ITEMMASTER where ITEMCODE='ANVIL'")), 1);
    EXPECT_EQ(count(QStringLiteral("select count(*) from ITEMSELLPRICES where ITEMCODE='ANVIL'")), 2);
    EXPECT_EQ(count(QStringLiteral("select count(*) from ITEMBARCODES where ITEMCODE='ANVIL'")), 1);
    EXPECT_EQ(count(QStringLiteral("select count(*) from ITEMCOSTHISTORY where ITEMCODE='ANVIL'")), 1);
    EXPECT_EQ(count(QStringLiteral("select count(*) from ITEMSELLPRICES where ITEMCODE='ACME'")), 0);
    // This row exists while a change is running, so none may remain once it has ended.
    EXPECT_EQ(count(QStringLiteral("select count(*) from USERLOG where USERNAME='GLOBALNAMECHANGE'")), 0);
    EXPECT_EQ(committed(QStringLiteral("select CHANGESTATUS from NAMECHANGELOG where OLDVALUE='ACME'")).toString(),
              QStringLiteral("Completed"));
    // Firebird gives null for a context variable that is not set. A session variable lasts as long
    // as its attachment, so it has to be cleared when the rename ends and not left to the
    // transaction.
    EXPECT_TRUE(committed(QStringLiteral("select RDB$GET_CONTEXT('USER_SESSION', 'TVN_GLOBALNAMECHANGE') from RDB$DATABASE")).isNull());
    f.close();
}

// Lines hold codes by their code type: the item's lines follow it, a line
// of a descriptor of the same code does not.
TEST_F(GlobalChangeTest, ARenameReachesTheLinesOfItsCodeType)
{
    // An item and a descriptor share the code P1, so only CODETYPE tells their lines apart.
    exec(QStringLiteral("insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION) values ('P1', 'Part')"));
    exec(QStringLiteral("insert into DESCRIPTORMASTER (DESCRIPTORCODE) values ('P1')"));
    for (const char *table : {"PURCHASELINES", "SALESLINES", "JOBLINES", "ASSEMBLYLINES", "SALESINVOICELINES",
                              "PURCHASERECEIPTLINES"}) {
        // Sales lines belong to an order by number.
        const bool order = QLatin1String(table) == QLatin1String("SALESLINES");
        // Two lines with the same code for each table, one of either type. For SALESLINES the
        // extra pieces make the statement "(LINECODE, CODETYPE, ORDERNUMBER) values ('P1', :T,
        // 'SO1')"; for the others they are empty.
        for (const char *type : {"Item Code", "Descriptor Code"})
            exec(QStringLiteral("insert into %1 (LINECODE, CODETYPE%2) values ('P1', :T%3)")
                     .arg(QLatin1String(table), order ? QStringLiteral(", ORDERNUMBER") : QString(),
                          order ? QStringLiteral(", 'SO1'") : QString()),
                 {{QStringLiteral("T"), QLatin1String(type)}});
    }
    // Matrix cells by their code type; a serial kit of P1 holding P1.
    for (const char *type : {"Item Code", "Descriptor Code"})
        exec(QStringLiteral("insert into MATRIXDIMENSIONS (MATRIXSTYLE, CODETYPE, LINECODE) values ('M', :T, 'P1')"),
             {{QStringLiteral("T"), QLatin1String(type)}});
    // The key is set to 77 by hand so that the contents row below can refer to its kit.
    exec(QStringLiteral("insert into SERIALKITS (SYSUNIQUEID, ITEMCODE, KITSERIALNO) values (77, 'P1', 'K1')"));
    exec(QStringLiteral("insert into SERIALKITCONTENTS (HEADERSYSUNIQUEID, ITEMCODE, KITSERIALNO, COMPONENTCODE) "
                        "values (77, 'P1', 'K1', 'P1')"));
    // The fixture closed the attachments before these rows were inserted, so it has to be done
    // again before the check for sole use.
    testsupport::closeSharedAttachments();
    ASSERT_TRUE(core::CheckExclusiveDatabaseUse(false));
    setup::TfrmGlobalNameChange f;
    ASSERT_TRUE(activate(&f));
    answer(QStringLiteral("Are you sure you wish to change P1 to PX1 ?"), ui::mrYes);
    apply(f, QStringLiteral("ITEMMASTER-ITEMCODE"), QStringLiteral("P1"), QStringLiteral("PX1"));
    EXPECT_EQ(lastMessage(), QStringLiteral("The Change has completed successfully"));
    // Both directions are checked for each table: the item's line has the new code and the
    // descriptor's line has the old one.
    for (const char *table : {"PURCHASELINES", "SALESLINES", "JOBLINES", "ASSEMBLYLINES", "SALESINVOICELINES",
                              "PURCHASERECEIPTLINES"}) {
        SCOPED_TRACE(table);
        // There is one line of each type in a table, so a query for a single value is enough.
        EXPECT_EQ(committed(QStringLiteral("select LINECODE from %1 where CODETYPE='Item Code'").arg(QLatin1String(table)))
                      .toString(),
                  QStringLiteral("PX1"));
        EXPECT_EQ(committed(QStringLiteral("select LINECODE from %1 where CODETYPE='Descriptor Code'")
                                .arg(QLatin1String(table)))
                      .toString(),
                  QStringLiteral("P1"));
    }
    // The inner query sorts by code type, which gives the joined text a fixed order to compare
    // with.
    EXPECT_EQ(committed(QStringLiteral("select list(CODETYPE || '=' || LINECODE, ',') from (select CODETYPE, LINECODE "
                                       "from MATRIXDIMENSIONS order by CODETYPE)"))
                  .toString(),
              QStringLiteral("Descriptor Code=P1,Item Code=PX1"));
    // The code stands in three places here: the kit, the item of its contents and the component. A
    // rename that changed only one column of the contents row would show up as a mixed text.
    EXPECT_EQ(committed(QStringLiteral("select K.ITEMCODE || '|' || C.ITEMCODE || '|' || C.COMPONENTCODE from "
                                       "SERIALKITS K join SERIALKITCONTENTS C on C.HEADERSYSUNIQUEID = K.SYSUNIQUEID"))
                  .toString(),
              QStringLiteral("PX1|PX1|PX1"));
    EXPECT_EQ(committed(QStringLiteral("select CHANGESTATUS from NAMECHANGELOG where OLDVALUE='P1'")).toString(),
              QStringLiteral("Completed"));
    f.close();
}

// An employee's name is the key of many tables: the rename follows it into
// each, a notify message's only where it names a specific employee, all in
// one transaction; a name too long for one of them changes nothing.
TEST_F(GlobalChangeTest, ARenameOfAnEmployeeFollowsEveryColumnThatHoldsTheName)
{
    // The same name goes into the employee's own row and into columns of different names and
    // lengths: EMPLOYEENAME, SALESPERSON, RESOURCENAME and MESSAGEEMPLOYEE.
    exec(QStringLiteral("insert into RESOURCEMASTER (RESOURCENAME, RESOURCETYPE) values ('JSMITH', 'Employee')"));
    exec(QStringLiteral("insert into EMPLOYEELABOURCODES (EMPLOYEENAME, LABOURCODE) values ('JSMITH', 'INSTALL')"));
    exec(QStringLiteral("insert into CUSTOMERMASTER (CUSTOMER, SALESPERSON) values ('HARBOUR', 'JSMITH')"));
    exec(QStringLiteral("insert into SALESHEADER (ORDERNUMBER, CUSTOMER, SALESPERSON) values ('SO1', 'HARBOUR', 'JSMITH')"));
    exec(QStringLiteral("insert into BLOCKEDTIMES (RESOURCETYPE, RESOURCENAME) values ('Employee', 'JSMITH')"));
    // The sequence numbers 1 and 2 fix the order in which the two messages are read back below.
    exec(QStringLiteral("insert into MOBILITYMESSAGES (MESSAGELEVEL, MESSAGEEMPLOYEE, MESSAGESEQUENCE) "
                        "values ('Specific Employee', 'JSMITH', 1)"));
    // A notify group of the same name is not the employee.
    exec(QStringLiteral("insert into MOBILITYMESSAGES (MESSAGELEVEL, MESSAGEEMPLOYEE, MESSAGESEQUENCE) "
                        "values ('Notify Group', 'JSMITH', 2)"));
    testsupport::closeSharedAttachments();
    ASSERT_TRUE(core::CheckExclusiveDatabaseUse(false));
    setup::TfrmGlobalNameChange f;
    ASSERT_TRUE(activate(&f));
    // If the target were missing, apply would select nothing and the messages below would mislead,
    // so the test stops here.
    ASSERT_GE(f.cbxChangeType->findText(QStringLiteral("RESOURCEMASTER-RESOURCENAME")), 0);

    // 31 characters fit the employee's own column but not the order's sales person.
    const QString tooLong = QStringLiteral("JANE-ELIZABETH-SMITH-HARBOURSID");
    // Guards the constant: the length is what makes this case, and editing the name could change
    // it unnoticed.
    ASSERT_EQ(tooLong.size(), 31);
    apply(f, QStringLiteral("RESOURCEMASTER-RESOURCENAME"), QStringLiteral("JSMITH"), tooLong);
    // The value is measured against the referring columns as well as the target's own, so the
    // dialog refuses it before asking.
    EXPECT_EQ(lastMessage(), QStringLiteral("The New Value is too long for the field"));
    EXPECT_EQ(count(QStringLiteral("select count(*) from RESOURCEMASTER where RESOURCENAME='JSMITH'")), 1);
    // Closed again after the reads above, because the next run needs the database alone too.
    testsupport::closeSharedAttachments();

    answer(QStringLiteral("Are you sure you wish to change JSMITH to JANE.SMITH ?"), ui::mrYes);
    apply(f, QStringLiteral("RESOURCEMASTER-RESOURCENAME"), QStringLiteral("JSMITH"), QStringLiteral("JANE.SMITH"));
    EXPECT_EQ(lastMessage(), QStringLiteral("The Change has completed successfully"));
    f.close();
    // Each entry is a table and a column joined by a dot, taken apart below to build the query.
    for (const char *row : {"RESOURCEMASTER.RESOURCENAME", "EMPLOYEELABOURCODES.EMPLOYEENAME",
                            "CUSTOMERMASTER.SALESPERSON", "SALESHEADER.SALESPERSON", "BLOCKEDTIMES.RESOURCENAME"}) {
        const QStringList parts = QString::fromLatin1(row).split(QLatin1Char('.'));
        // The list joins all values of the column, so a row left with the old name would appear in
        // the text beside or instead of the new one.
        EXPECT_EQ(committed(QStringLiteral("select list(%2) from %1").arg(parts[0], parts[1])).toString(),
                  QStringLiteral("JANE.SMITH"))
            << row;
    }
    // In order of sequence: the employee's message follows the rename, the group's keeps JSMITH.
    EXPECT_EQ(committed(QStringLiteral("select list(MESSAGEEMPLOYEE, '|') from (select MESSAGEEMPLOYEE from "
                                       "MOBILITYMESSAGES order by MESSAGESEQUENCE)"))
                  .toString(),
              QStringLiteral("JANE.SMITH|JSMITH"));
    EXPECT_EQ(committed(QStringLiteral("select CHANGESTATUS from NAMECHANGELOG where OLDVALUE='JSMITH'")).toString(),
              QStringLiteral("Completed"));

    // Past the dialog's test, the engine refuses the order's column: the
    // columns renamed before it go back with it and the log never says
    // Completed.
    testsupport::closeSharedAttachments();
    // Called directly, so the length test that stopped the same value in the dialog is not in the
    // way. JANE.SMITH is the old value now, as the rename above has been completed.
    EXPECT_THROW(setup::RunGlobalChange(GlobalChangeKind::Rename, QStringLiteral("RESOURCEMASTER"),
                                        QStringLiteral("JANE.SMITH"), tooLong),
                 std::exception);
    // Each entry is the middle of a query, completed with ='JANE.SMITH'. One row apiece shows that
    // these tables are back as they were before the failed run.
    for (const char *table : {"RESOURCEMASTER where RESOURCENAME", "EMPLOYEELABOURCODES where EMPLOYEENAME",
                              "CUSTOMERMASTER where SALESPERSON", "BLOCKEDTIMES where RESOURCENAME"})
        EXPECT_EQ(count(QStringLiteral("select count(*) from %1='JANE.SMITH'").arg(QLatin1String(table))), 1) << table;
    // The coalesce turns a missing log row into an empty text, so the check holds whether the
    // failed run left a row or not, as long as it does not say Completed.
    EXPECT_NE(committed(QStringLiteral("select coalesce(max(CHANGESTATUS), '') from NAMECHANGELOG where OLDVALUE='JANE.SMITH'"))
                  .toString(),
              QStringLiteral("Completed"));
    // The lock must go after a failure too, or it would stand in the way of later changes.
    EXPECT_EQ(count(QStringLiteral("select count(*) from USERLOG where USERNAME='GLOBALNAMECHANGE'")), 0);
}

// A posted supplier invoice keeps its figures as posted, but a rename of
// its item or supplier is no change of them: the rename reaches the posted
// rows, and the line's tax, posted at 15 %, stays although the code's rate
// is 10 % by now. Changing a posted line's figures stays refused.
TEST_F(GlobalChangeTest, ARenameReachesAPostedSupplierInvoiceAndKeepsItsFigures)
{
    exec(QStringLiteral("insert into SUPPLIERMASTER (SUPPLIER) values ('HARBOUR')"));
    // The rate in force when the invoice is posted; it is changed only after the posting.
    exec(QStringLiteral("insert into TAXCODES (TAXCODE, TAXRATE) values ('GST', 15)"));
    // The place the posted line received into.
    exec(QStringLiteral("insert into WAREHOUSEMASTER (WAREHOUSECODE) values ('MAIN')"));
    // The location belongs to the warehouse above, so that row has to be there first.
    exec(QStringLiteral("insert into LOCATIONMASTER (WAREHOUSECODE, LOCATIONCODE) values ('MAIN', 'BIN1')"));
    exec(QStringLiteral("insert into PURCHASEINVOICES (SUPPLIER, PURCHASEINVSTYLE, OVERRIDELOCATIONS, "
                        "DEFAULTRECEIPTWAREHOUSE, DEFAULTRECEIPTLOCATION) values ('HARBOUR', 'Direct Invoice Entry', 1, "
                        "'MAIN', 'BIN1')"));
    // The header was inserted without a batch number, so the line picks up the one it was given.
    // As this is the only invoice, the highest number is the right one.
    exec(QStringLiteral("insert into PURCHASEINVOICELINES (INVOICEBATCHNO, LINENUMBER, CODETYPE, LINECODE, TAXCODE, "
                        "INVOICEQTY, INVOICEUNITPRICE) select max(INVOICEBATCHNO), 1, 'Item Code', 'ACME', 'GST', 3, "
                        "12.5 from PURCHASEINVOICES"));
    // This status is what posts the invoice; the line has to be in place before it.
    exec(QStringLiteral("update PURCHASEINVOICES set PURCHASEINVSTATUS = 'Updated'"));
    // Makes a recalculation visible: at 10 % the tax on 37.50 would be 3.75 and the total 41.25,
    // not 5.63 and 43.13.
    exec(QStringLiteral("update TAXCODES set TAXRATE = 10 where TAXCODE = 'GST'"));
    // Codes, quantities, amounts and status are read as one text, so a single comparison covers
    // them all. In SQL a null in any part makes the whole text null, which would fail the
    // comparison as well.
    const QString figures = QStringLiteral(
        "select L.LINECODE || '|' || H.SUPPLIER || '|' || L.INVOICEQTY || '|' || L.INVOICEUNITPRICE || '|' || "
        "L.EXTENDEDNETTLINEPRICE || '|' || L.EXTENDEDLINETAX || '|' || L.EXTENDEDLINEPRICE || '|' || H.BATCHTOTAL "
        "|| '|' || H.PURCHASEINVSTATUS from PURCHASEINVOICELINES L join PURCHASEINVOICES H on H.SYSUNIQUEID = "
        "L.HEADERSYSUNIQUEID");
    // 3 x 12.50 = 37.50 nett, 15 % of it 5.63 (5.625 half up), 43.13 in all.
    ASSERT_EQ(committed(figures).toString(),
              QStringLiteral("ACME|HARBOUR|3.0000|12.5000|37.50|5.63|43.13|43.13|Updated"));
    testsupport::closeSharedAttachments();

    // RunGlobalChange does the work without the dialog, so there is no question to answer.
    setup::RunGlobalChange(GlobalChangeKind::Rename, QStringLiteral("ITEMMASTER"), QStringLiteral("ACME"),
                           QStringLiteral("ACME-2"));
    // The second rename starts straight after the first, so what the first one took must have been
    // released by then.
    setup::RunGlobalChange(GlobalChangeKind::Rename, QStringLiteral("SUPPLIERMASTER"), QStringLiteral("HARBOUR"),
                           QStringLiteral("HARBOUR TRADING"));
    // Only the first two parts differ from the text before the renames; the amounts, the batch
    // total and the status are the same.
    EXPECT_EQ(committed(figures).toString(),
              QStringLiteral("ACME-2|HARBOUR TRADING|3.0000|12.5000|37.50|5.63|43.13|43.13|Updated"));
    // Sorted by key, so the entries come in a fixed order. Two entries and no more: one for the
    // item and one for the supplier.
    EXPECT_EQ(committed(QStringLiteral("select list(CHANGESTATUS, '|') from (select CHANGESTATUS from NAMECHANGELOG "
                                       "order by SYSUNIQUEID)"))
                  .toString(),
              QStringLiteral("Completed|Completed"));
    EXPECT_EQ(count(QStringLiteral("select count(*) from USERLOG where USERNAME='GLOBALNAMECHANGE'")), 0);

    // Outside a rename the posted line is as closed as before, codes and all.
    for (const char *change : {"LINECODE = 'BOLT'", "INVOICEQTY = 4"}) {
        // BOLT is an item that exists, so a refusal cannot be put down to an unknown code. The
        // quantity stands for the figures.
        SCOPED_TRACE(change);
        EXPECT_THROW(exec(QStringLiteral("update PURCHASEINVOICELINES set ") + QLatin1String(change)), std::exception);
    }
    // The refused updates have left nothing behind, and the renamed codes are still there.
    EXPECT_EQ(committed(figures).toString(),
              QStringLiteral("ACME-2|HARBOUR TRADING|3.0000|12.5000|37.50|5.63|43.13|43.13|Updated"));
}

// A rename the database refuses (the new code is taken, past the dialog's
// own test) goes back whole, and its log row says "Failed", why and when
// instead of "Started" for ever.
TEST_F(GlobalChangeTest, ARenameThatFailsGoesBackWholeAndItsLogSaysWhy)
{
    testsupport::closeSharedAttachments();
    // BOLT has its own row in ITEMMASTER, so the item's key cannot be changed to it. Called this
    // way, the run is not stopped by the dialog's message that the value already exists.
    EXPECT_THROW(setup::RunGlobalChange(GlobalChangeKind::Rename, QStringLiteral("ITEMMASTER"), QStringLiteral("ACME"),
                                        QStringLiteral("BOLT")),
                 std::exception);
    // The counts are those of the fixture: one item, two prices and one barcode, all still under
    // ACME.
    EXPECT_EQ(count(QStringLiteral("select count(*) from ITEMMASTER where ITEMCODE = 'ACME'")), 1);
    EXPECT_EQ(count(QStringLiteral("select count(*) from ITEMSELLPRICES where ITEMCODE = 'ACME'")), 2);
    EXPECT_EQ(count(QStringLiteral("select count(*) from ITEMBARCODES where ITEMCODE = 'ACME'")), 1);
    // The log row outlives the rollback that restored the items, so its final state has to be
    // written apart from the work undone.
    EXPECT_EQ(committed(QStringLiteral("select CHANGESTATUS from NAMECHANGELOG where OLDVALUE = 'ACME'")).toString(),
              QStringLiteral("Failed"));
    // The reason has to name the table where the rename failed. Its case is left open, and the
    // text found is printed if the check fails.
    EXPECT_TRUE(committed(QStringLiteral("select FAILUREREASON from NAMECHANGELOG where OLDVALUE = 'ACME'"))
                    .toString()
                    .contains(QStringLiteral("ITEMMASTER"), Qt::CaseInsensitive))
        << committed(QStringLiteral("select FAILUREREASON from NAMECHANGELOG where OLDVALUE = 'ACME'"))
               .toString()
               .toStdString();
    // A failed change gets an end time as well, so the log does not show it as still running.
    EXPECT_TRUE(committed(QStringLiteral("select CHANGEFINISHED from NAMECHANGELOG where OLDVALUE = 'ACME'"))
                    .toDateTime()
                    .isValid());
    EXPECT_EQ(count(QStringLiteral("select count(*) from USERLOG where USERNAME='GLOBALNAMECHANGE'")), 0);
}

TEST_F(GlobalChangeTest, AMergeMovesReferencesAndTheNewValuesRowsWin)
{
    // A merge needs a new value that exists, the opposite of a rename. ACME and BOLT are both
    // items here, so either could be the target.
    setup::TfrmGlobalDataMerge f;
    ASSERT_TRUE(activate(&f));
    // Refused before the question: nothing runs.
    apply(f, QStringLiteral("ITEMMASTER-ITEMCODE"), QStringLiteral("ACME"), QStringLiteral("NUT"));
    EXPECT_EQ(lastMessage(), QStringLiteral("The New Value does not exist"));
    // ACME is still there after the refusal.
    EXPECT_EQ(count(QStringLiteral("select count(*) from ITEMMASTER where ITEMCODE='ACME'")), 1);
    testsupport::closeSharedAttachments();

    // Without this the question would get its default button, whatever that is, and the test could
    // not rely on the merge being run.
    answer(QStringLiteral("Are you sure you wish to merge ACME into BOLT ?"), ui::mrYes);
    apply(f, QStringLiteral("ITEMMASTER-ITEMCODE"), QStringLiteral("ACME"), QStringLiteral("BOLT"));
    EXPECT_EQ(lastMessage(), QStringLiteral("The Merge has completed successfully"));
    // The old item's own row is removed, not renamed, so BOLT keeps exactly one row in ITEMMASTER.
    EXPECT_EQ(count(QStringLiteral("select count(*) from ITEMMASTER where ITEMCODE='ACME'")), 0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from ITEMMASTER where ITEMCODE='BOLT'")), 1);
    // BOLT's own Retail row stays; ACME's Trade row is moved; its Retail row went.
    EXPECT_EQ(count(QStringLiteral("select count(*) from ITEMSELLPRICES where ITEMCODE='BOLT'")), 2);
    // Of the three price rows at the start, two are left under BOLT and none under ACME.
    EXPECT_EQ(count(QStringLiteral("select count(*) from ITEMSELLPRICES where ITEMCODE='ACME'")), 0);
    // BOLT had no barcode, so ACME's row moves across without a conflict.
    EXPECT_EQ(count(QStringLiteral("select count(*) from ITEMBARCODES where ITEMCODE='BOLT'")), 1);
    EXPECT_EQ(count(QStringLiteral("select count(*) from USERLOG where USERNAME='GLOBALNAMECHANGE'")), 0);

    // Merged away a moment ago.
    apply(f, QStringLiteral("ITEMMASTER-ITEMCODE"), QStringLiteral("ACME"), QStringLiteral("BOLT"));
    // The question is not reached this time: the check finds that ACME has gone with the first
    // merge.
    EXPECT_EQ(lastMessage(), QStringLiteral("The Old Value no longer exists"));
    f.close();
}

TEST_F(GlobalChangeTest, AFailingProcedureIsReportedAndTheTriggersComeBackOn)
{
    // A target whose column is not in the schema: the procedure refuses it.
    exec(QStringLiteral("insert into SYSTEMLOOKUPFIELDS (BASETABLENAME, BASEFIELDNAME, REPLACEMENTLEVEL, REPLACEMENTCOMBINED) "
                        "values ('ITEMBARCODES', 'NOSUCHCOLUMN', 0, 'ITEMBARCODES-ITEMBARCODE')"));
    // The insert above used the database, so the attachments are closed once more before the run.
    testsupport::closeSharedAttachments();
    // The barcode 9400001 comes from the fixture, so the old value exists and the failure is due
    // to the added row with its unknown column.
    EXPECT_THROW(setup::RunGlobalChange(GlobalChangeKind::Rename, QStringLiteral("ITEMBARCODES"), QStringLiteral("9400001"),
                                        QStringLiteral("9400002")),
                 std::exception);
    // The exception must not skip the release of the lock.
    EXPECT_EQ(count(QStringLiteral("select count(*) from USERLOG where USERNAME='GLOBALNAMECHANGE'")), 0);
    // The barcode has its old value: the failed run changed nothing in the target table itself.
    EXPECT_EQ(count(QStringLiteral("select count(*) from ITEMBARCODES where ITEMBARCODE='9400001'")), 1);
}

TEST_F(GlobalChangeTest, TheDialogsOpenModallyOnlyWithTheDatabaseAlone)
{
    for (const char *name : {"ShowGlobalNameChange", "ShowGlobalDataMerge"}) {
        bool modal = false;
        // The handler has to be ready before the open routine is called, as that call does not
        // return while the modal dialog is open. The cast is to the base class of both dialogs, so
        // one test fits the rename and the merge.
        whenModal([&](QWidget *w) {
            modal = qobject_cast<setup::TfrmGlobalChange *>(w) != nullptr;
            w->close();
        });
        core::CallOpenRoutine(QLatin1String(name));
        // The flag starts as false for each name, so a routine that opens nothing, or another
        // window, fails under its own name.
        EXPECT_TRUE(modal) << name;
    }
}

} // namespace
