// New line numbers, sequences and the step lookups: the highest number under
// the same parent plus 10, read in the caller's transaction when it passes
// one, and table names outside the lists refused before any statement.
#include "documentstest.h"

#include "common/sequences.h"
#include "documents/numbering.h"
#include "items/itemservices.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"

namespace {

using documentstest::DocumentsTest;

// Adds nothing to DocumentsTest; the separate type only groups these tests under their own suite
// name.
class NumberingTest : public DocumentsTest {};

// Builds the insert statement without running it. The order is pasted between the quotes as it
// stands, so pass plain keys with no apostrophe and no %2, which the second arg() would fill in.
QString salesLine(const QString &order, int number)
{
    return QStringLiteral("insert into SALESLINES (ORDERNUMBER, LINENUMBER) values ('%1', %2)").arg(order).arg(number);
}

// The sales-order cases: lines stored, a line deleted, the next number.
TEST_F(NumberingTest, NextSalesLineNumberIsTheHighestPlusTen)
{
    // Zero can stand for "no delete" because no case stores a line numbered 0.
    struct Case {
        const char *order;
        QList<int> lines;
        int deleted; // 0: none
        int expected;
    };
    // SO-GAP shows that the result is not rounded to a multiple of ten: 25 gives 35. With
    // SO-LASTGONE the highest line left is 20, so the deleted 30 is handed out again. With
    // SO-MIDGONE the hole at 20 stays open, since 30 is still the highest.
    const QList<Case> cases{
        {"SO-EMPTY", {}, 0, 10},
        {"SO-GAP", {10, 20, 25}, 0, 35},
        {"SO-LASTGONE", {10, 20, 30}, 30, 30},
        {"SO-MIDGONE", {10, 20, 30}, 20, 40},
    };
    // Each case has its own order number, so lines left by an earlier case do not change a later
    // result.
    for (const Case &c : cases) {
        QStringList statements;
        for (int n : c.lines)
            statements << salesLine(QLatin1String(c.order), n);
        // Appended after the inserts, so the line exists by the time it is deleted.
        if (c.deleted)
            statements << QStringLiteral("delete from SALESLINES where ORDERNUMBER='%1' and LINENUMBER=%2")
                              .arg(QLatin1String(c.order))
                              .arg(c.deleted);
        rows(statements);
        // The order number is streamed into the message because a failed EXPECT_EQ does not stop
        // the loop, and the output must tell which case failed.
        EXPECT_EQ(documents::GetNextSalesLineNumber(QLatin1String(c.order)), c.expected) << c.order;
    }
}

TEST_F(NumberingTest, ParentsAndFlagsOfTheOtherMembers)
{
    // The numbers are chosen so that a missing filter shows: task A ends at 20 while its job ends
    // at 30, and receipt 8 holds 90, which would turn the answer for receipt 7 into 100.
    rows({QStringLiteral("insert into JOBLINES (ORDERNUMBER, TASKNAME, LINENUMBER) values ('J1', 'A', 10)"),
          QStringLiteral("insert into JOBLINES (ORDERNUMBER, TASKNAME, LINENUMBER) values ('J1', 'A', 20)"),
          QStringLiteral("insert into JOBLINES (ORDERNUMBER, TASKNAME, LINENUMBER) values ('J1', 'B', 30)"),
          QStringLiteral("insert into PURCHASERECEIPTLINES (RECEIPTNUMBER, LINENUMBER) values (7, 40)"),
          QStringLiteral("insert into PURCHASERECEIPTLINES (RECEIPTNUMBER, LINENUMBER) values (8, 90)"),
          QStringLiteral("insert into BOMFEATUREGROUPS (ITEMCODE, FEATUREGROUP, GROUPSEQUENCE) values ('IT', 'G', 20)")});
    // Only the task's own lines count.
    EXPECT_EQ(documents::GetNextJobTaskLineNumber(QStringLiteral("J1"), QStringLiteral("A")), 30);
    EXPECT_EQ(documents::GetNextJobTaskLineNumber(QStringLiteral("J1"), QStringLiteral("B")), 40);
    // The whole job is counted here, across both tasks: the highest is B's 30, so 40, where task A
    // alone gave 30.
    EXPECT_EQ(documents::GetNextJobLineNumber(QStringLiteral("J1")), 40);
    // An integer parent.
    EXPECT_EQ(documents::GetNextReceiptLineNumber(7), 50);
    EXPECT_EQ(documents::GetNextFeatureGroupSequence(QStringLiteral("IT")), 30);
    // A job without tasks: the plain maximum without the flag.
    EXPECT_EQ(documents::GetNextJobTaskSequence(QStringLiteral("J-NONE"), false), 0);
    // The flag adds the step of 10 to the same maximum, which is 0 for a job with no tasks.
    EXPECT_EQ(documents::GetNextJobTaskSequence(QStringLiteral("J-NONE"), true), 10);

    // Each new row of a hierarchy level under the same name: 10 more.
    EXPECT_EQ(common::GetNextHierarchyLevelSeq(QStringLiteral("HIERARCHYLEVEL2"), QStringLiteral("H")), 10);
    // arg() fills both %1 marks with the same number, giving N10 with 10 and then N20 with 20. The
    // expected next values are therefore 20 and 30.
    for (int seq : {10, 20}) {
        rows({QStringLiteral("insert into HIERARCHYLEVEL2 (HIERARCHICALNAME, LEVEL1NAME, LEVEL2NAME, LEVELSEQ) "
                             "values ('H', 'L1', 'N%1', %1)")
                  .arg(seq)});
        // The table name is passed in lower case here and in upper case above; both spellings must
        // be accepted.
        EXPECT_EQ(common::GetNextHierarchyLevelSeq(QStringLiteral("hierarchylevel2"), QStringLiteral("H")),
                  seq + 10);
    }
    // Taken just before the refused call, so an equal count afterwards proves that no statement
    // was run. SALESLINES does exist, so the refusal cannot come from a missing table.
    const quint64 before = executed();
    EXPECT_THROW(common::GetNextHierarchyLevelSeq(QStringLiteral("SALESLINES"), QStringLiteral("H")),
                 db::UsageError);
    EXPECT_EQ(executed(), before);
}

TEST_F(NumberingTest, BillOfMaterialMembersCountOnlyTheirBillAndRefuseOtherTables)
{
    rows({QStringLiteral("insert into SALESBOMLINES (SALESLINESYSUNIQUEID, LINENUMBER) values (501, 10)"),
          QStringLiteral("insert into SALESBOMLINES (SALESLINESYSUNIQUEID, LINENUMBER) values (501, 20)"),
          QStringLiteral("insert into SALESBOMLINES (SALESLINESYSUNIQUEID, LINENUMBER) values (502, 70)"),
          QStringLiteral("insert into BOMSTEPS (ITEMCODE, STEPNAME, STEPSEQUENCE) values ('KIT', 'CUT', 20)"),
          QStringLiteral("insert into BOMSTEPS (ITEMCODE, STEPNAME, STEPSEQUENCE) values ('KIT', 'PREP', 10)"),
          QStringLiteral("insert into JOBBOMSTEPS (JOBLINESYSUNIQUEID, STEPNAME, STEPSEQUENCE) values (601, 'ONLY', 5)")});
    EXPECT_EQ(documents::GetNextBOMLineNumber(QStringLiteral("salesbomlines"), QStringLiteral("KIT"), 501), 30);
    // The same parent values give 10 here, because the lines of 501 are in SALESBOMLINES and do
    // not count for another table.
    EXPECT_EQ(documents::GetNextBOMLineNumber(QStringLiteral("BOMLINES"), QStringLiteral("KIT"), 501), 10);
    // BOMSTEPS is keyed by item code, so the id is passed as 0; JOBBOMSTEPS is keyed by the job
    // line id, so there the item code is null. With the flag 20 becomes 30, without it the stored
    // 5 comes back unchanged.
    EXPECT_EQ(documents::GetNextBOMStepSequence(QStringLiteral("BOMSTEPS"), QStringLiteral("KIT"), 0, true), 30);
    EXPECT_EQ(documents::GetNextBOMStepSequence(QStringLiteral("JobBomSteps"), QString(), 601, false), 5);
    // PREP wins by its lower sequence, 10 against 20; both insertion order and the alphabet would
    // have given CUT.
    EXPECT_EQ(documents::GetFirstBOMStepName(QStringLiteral("KIT"), QStringLiteral("BOMSTEPS"), 0),
              QStringLiteral("PREP"));
    EXPECT_EQ(documents::GetBOMStepSequence(QStringLiteral("KIT"), QStringLiteral("CUT"), QStringLiteral("BOMSTEPS"), 0),
              20);
    EXPECT_TRUE(documents::HasMultipleItemBOMSteps(QStringLiteral("KIT")));
    EXPECT_FALSE(documents::HasMultipleJobBOMSteps(601));

    // This count covers the blank step name as well as the refused tables: a name of spaces
    // returns 0 without a query, even though the table is allowed.
    const quint64 before = executed();
    EXPECT_EQ(documents::GetBOMStepSequence(QStringLiteral("KIT"), QStringLiteral("  "), QStringLiteral("BOMSTEPS"), 0),
              0);
    // The second name begins with an allowed table, so the whole string has to match and not just
    // its start.
    for (const QString &refused : {QStringLiteral("SALESLINES"), QStringLiteral("BOMLINES;drop table X")})
        EXPECT_THROW(documents::GetNextBOMLineNumber(refused, QStringLiteral("KIT"), 501), db::UsageError);
    // BOMLINES is accepted for line numbers but refused here, so the step lookups accept a
    // different set of tables.
    EXPECT_THROW(documents::GetFirstBOMStepName(QStringLiteral("KIT"), QStringLiteral("BOMLINES"), 0), db::UsageError);
    EXPECT_EQ(executed(), before);
}

TEST_F(NumberingTest, LookupsOfEmptyDocuments)
{
    // No steps at all is not "only one", so the answer is false.
    EXPECT_FALSE(documents::HasOnlyOneAssemblyStep(QStringLiteral("AO-NONE")));
    // A null and an empty QString compare equal, so this does not tell which of the two is
    // returned.
    EXPECT_EQ(documents::GetFirstAssemblyStepName(QStringLiteral("AO-NONE")), QString());
    const QDateTime fallback(QDate(2026, 5, 4), QTime(8, 0));
    EXPECT_EQ(documents::GetLastJobTaskFinish(QStringLiteral("J-NONE"), fallback), fallback);
    EXPECT_EQ(documents::GetJobLineVariantQty(999), 0.0);

    rows({QStringLiteral("insert into ASSEMBLYSTEPS (ORDERNUMBER, STEPNAME, STEPSEQUENCE) values ('AO1', 'FIT', 10)"),
          QStringLiteral("insert into JOBTASKS (ORDERNUMBER, TASKNAME, TASKFINISH) values ('J5', 'A', '2026-03-01 10:00')"),
          QStringLiteral("insert into JOBTASKS (ORDERNUMBER, TASKNAME, TASKFINISH) values ('J5', 'B', '2026-04-02 16:30')"),
          QStringLiteral("insert into SALESLINEVARIANTS (HEADERSYSUNIQUEID, VARIANTQTY) values (77, 1.5)"),
          QStringLiteral("insert into SALESLINEVARIANTS (HEADERSYSUNIQUEID, VARIANTQTY) values (77, 2)"),
          QStringLiteral("insert into STEPNAMES (STEPNAME, STEPDESCRIPTION, DEPARTMENTCODE) values ('FIT', 'Fitting', 'WS')")});
    EXPECT_TRUE(documents::HasOnlyOneAssemblyStep(QStringLiteral("AO1")));
    EXPECT_EQ(documents::GetAssemblyStepSequence(QStringLiteral("AO1"), QStringLiteral("FIT")), 10);
    // The fallback of 4 May is later than both finishes, so getting 2 April shows that it is used
    // only when no finish is found, not as a lower limit.
    EXPECT_EQ(documents::GetLastJobTaskFinish(QStringLiteral("J5"), fallback),
              QDateTime(QDate(2026, 4, 2), QTime(16, 30)));
    // 1.5 + 2 is exact in binary, so comparing doubles with EXPECT_EQ is fine here.
    EXPECT_EQ(documents::GetSalesLineVariantQty(77), 3.5);
    // Both outputs start with a marker text, so an unknown step can be seen to leave them
    // untouched, while FIT must overwrite both.
    QString description = QStringLiteral("kept"), department = QStringLiteral("kept");
    common::GetStepNameDetails(QStringLiteral("NOSUCH"), description, department);
    EXPECT_EQ(description + department, QStringLiteral("keptkept"));
    common::GetStepNameDetails(QStringLiteral("FIT"), description, department);
    EXPECT_EQ(description + QLatin1Char('/') + department, QStringLiteral("Fitting/WS"));
}

// A posting numbers against its own uncommitted lines through its
// transaction; other readers do not see them.
TEST_F(NumberingTest, NumbersInTheCallersTransaction)
{
    rows({salesLine(QStringLiteral("SO-UOW"), 10)});
    db::UnitOfWork unit(core::dmModule()->WriteTransaction);
    // Runs inside the unit's transaction and stays uncommitted while the two reads below compare
    // their views.
    db::execSql(*core::dmModule()->IBDatabase, salesLine(QStringLiteral("SO-UOW"), 40), {}, unit.transaction());
    // Inside the transaction 40 is the highest, giving 50; the next call passes no transaction,
    // sees only the 10 and gives 20. Both reads must come before the rollback.
    EXPECT_EQ(documents::GetNextSalesLineNumber(QStringLiteral("SO-UOW"), unit.transaction()), 50);
    EXPECT_EQ(documents::GetNextSalesLineNumber(QStringLiteral("SO-UOW")), 20);
    unit.rollback();
}

TEST_F(NumberingTest, InvoiceGroupsAndCatalogueLines)
{
    // Group numbers go up by 1, not 10: none stored gives 1, and a stored 3 gives 4.
    EXPECT_EQ(items::GetNextInvoiceGroupNo(QStringLiteral("INV1")), 1);
    rows({QStringLiteral("insert into SALESINVOICEGROUPING (INVOICENUMBER, GROUPNO) values ('INV1', 3)"),
          QStringLiteral("insert into CATALOGUEMASTER (CATALOGUENAME, CATALOGUENO) values ('Spring', 4)"),
          QStringLiteral("insert into CATALOGUELINES (CATALOGUENO, CATALOGUECODE, CODEDESCRIPTION, STDSELLPRICE) "
                         "values (4, 'Ab-1', 'Bolt', 2.5)")});
    EXPECT_EQ(items::GetNextInvoiceGroupNo(QStringLiteral("INV1")), 4);
    QString text = QStringLiteral("before");
    // The code is stored as Ab-1 and asked for as AB-1, so the match must ignore case.
    items::GetCatalogueLineText(QStringLiteral("AB-1"), QStringLiteral("CODEDESCRIPTION"), text, 4);
    EXPECT_EQ(text, QStringLiteral("Bolt"));
    // Unlike GetStepNameDetails, a code that is not found clears the output, so the earlier Bolt
    // must not survive.
    items::GetCatalogueLineText(QStringLiteral("AB-2"), QStringLiteral("CODEDESCRIPTION"), text, 4);
    EXPECT_EQ(text, QString());
    EXPECT_EQ(items::GetCatalogueLineValue(QStringLiteral("ab-1"), QStringLiteral("STDSELLPRICE"), 4), 2.5);
    // Here the catalogue is given by name instead of number, so the code has to be found through
    // the CATALOGUEMASTER row that links Spring to 4. Autumn has no such row, so the same code
    // gives false.
    EXPECT_TRUE(items::GetCatalogueLineID(QStringLiteral("ab-1"), QStringLiteral("Spring")));
    EXPECT_FALSE(items::GetCatalogueLineID(QStringLiteral("ab-1"), QStringLiteral("Autumn")));
    // The column is checked before it is spliced.
    EXPECT_THROW(items::GetCatalogueLineValue(QStringLiteral("ab-1"), QStringLiteral("1 from RDB$DATABASE --"), 4),
                 db::UsageError);
}

} // namespace
