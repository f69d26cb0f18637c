// Documents without a screen: a header with lines read, changed and saved
// as one, its line amounts and total worked out exactly, a failing line
// that leaves nothing stored and the user's values in place, and a new
// document written in one unit.
#include "core/coretest.h"

#include "documents/document.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"

namespace {

// A small document of the tests' own: DOCHEADERS with a NUMERIC total and
// DOCLINES with a DOUBLE PRECISION quantity and NUMERIC price and extended
// amount; a line must name an item and may not have a negative quantity,
// and its status starts as the column's default.
const QStringList kFixture = {
    QStringLiteral("create table DOCHEADERS (SYSUNIQUEID bigint not null primary key, DOCNUMBER varchar(20), "
                   "TOTAL numeric(18,4))"),
    QStringLiteral("create table DOCLINES (SYSUNIQUEID bigint not null primary key, "
                   "HEADERID bigint not null references DOCHEADERS (SYSUNIQUEID), LINENUMBER integer not null, "
                   "ITEMCODE varchar(30) not null, QTY double precision check (QTY >= 0), PRICE numeric(18,4), "
                   "EXT numeric(18,4), LINESTATUS varchar(10) default 'Open')"),
};

// The amounts feed the totals: a line's EXT is QTY × PRICE rounded to currencyDecimals, and TOTAL
// is the sum of those rounded EXT values. No key fields or generator are named for the line set,
// so the defaults of the declaration apply here, unlike in openTriggerKeyed().
documents::DocumentDecl documentDecl()
{
    documents::DocumentDecl d;
    d.record = {.headerTable = "DOCHEADERS",
                .lineSets = {{.name = "Lines", .table = "DOCLINES", .linkField = "HEADERID", .orderBy = "LINENUMBER"}}};
    d.amounts = {{.lineSet = "Lines", .amountField = "EXT", .factors = {"QTY", "PRICE"}}};
    d.totals = {{.headerField = "TOTAL", .lineSet = "Lines", .lineField = "EXT"}};
    // Two decimals although the columns hold four: 0.35 × 0.10 = 0.035 is stored as 0.0400, not
    // 0.0350.
    d.currencyDecimals = 2;
    return d;
}

// The test bodies share one document slot and one freshly made database per test, so keys and
// counts can be written as plain numbers. Results are checked twice over: through the document's
// own datasets, and by separate SQL on the company database.
class DocumentTest : public coretest::CoreTest {
protected:
    // The order matters: the tables, the ADMIN row, the cipher and the override are all in place
    // before create(), because the connection is expected to be up as soon as create() returns.
    void SetUp() override
    {
        CoreTest::SetUp();
        company = testsupport::freshCompanyDatabase();
        QStringList statements = kFixture;
        statements << QStringLiteral("insert into USERMASTER (USERNAME, ADLEVEL, PWORD) values ('ADMIN', 1, '')");
        execOn(company, statements);
        core::setCipher(coretest::testCipher);
        writeOverride(company);
        core::TdmModule::create();
        // A fatal failure here makes GoogleTest skip the test body, so no test goes on without a
        // connection. The messages collected so far are printed as the reason.
        ASSERT_TRUE(core::run().DatabaseConnected) << messageTexts().join(QLatin1Char('|')).toStdString();
    }

    // The document is destroyed before the base class tears down. Left to the fixture's
    // destructor, it would outlive CoreTest::TearDown().
    void TearDown() override
    {
        document.reset();
        CoreTest::TearDown();
    }

    // A stored document of three lines; returns the header's key. The
    // amounts stored are the old ones, worked out before line 2 changes.
    qint64 storeDocument()
    {
        // The header goes in first because DOCLINES.HEADERID references it. The line inserts name
        // no columns, so their values must follow the column order of the create table statement.
        // The stored total agrees with the stored amounts: 0.30 + 0.11 + 2.68 = 3.09.
        execOn(company,
               {QStringLiteral("insert into DOCHEADERS (SYSUNIQUEID, DOCNUMBER, TOTAL) values (100, 'D-100', 3.09)"),
                QStringLiteral("insert into DOCLINES values (101, 100, 1, 'BOLT', 3, 0.1, 0.30, 'Open')"),
                QStringLiteral("insert into DOCLINES values (102, 100, 2, 'NUT', 1.1, 0.1, 0.11, 'Open')"),
                QStringLiteral("insert into DOCLINES values (103, 100, 3, 'WASHER', 2.675, 1, 2.68, 'Open')")});
        // Committed only when a read transaction is already open, so the helper can be called
        // whether or not something has been read before.
        if (core::dmModule()->ReadTransaction->inTransaction())
            core::dmModule()->ReadTransaction->commitRetaining();
        return 100;
    }

    // Makes a new document in the fixture's slot and destroys the one held before. A reference
    // from an earlier open() dangles after the next call, so a test that opens twice must drop the
    // first reference.
    documents::TDocument &open()
    {
        document = std::make_unique<documents::TDocument>(documentDecl());
        return *document;
    }

    // Reads through the company database rather than the document, so it shows what is stored and
    // not what is pending. Casting to varchar in the SQL keeps the scale visible, as in "0.0400".
    QString stored(const QString &sql) const { return valueFrom(company, sql).toString(); }

    // Dereferences the module's pointer, so it may be used only after SetUp() has created the
    // module.
    db::Database &database() const { return *core::dmModule()->IBDatabase; }

    QString company;
    std::unique_ptr<documents::TDocument> document;
};

TEST_F(DocumentTest, ChangedLineAndTotalAreStoredAsExactArithmeticGivesThem)
{
    documents::TDocument &doc = open();
    doc.load(storeDocument());
    db::SqlDataSet &lines = doc.lines("Lines");
    ASSERT_EQ(lines.recordCount(), 3);

    // 0.35 × 0.10 is 0.035, rounded half away from zero 0.04 (in doubles it
    // is 0.034999…, which rounds to 0.03); 2.675 × 1 is 2.68 (the double
    // 2.675 lies below it). The total sums the rounded amounts:
    // 0.30 + 0.04 + 2.68 = 3.02, where the unrounded ones give 3.01.
    doc.changeLine("Lines", 1, {{"QTY", 0.35}});
    EXPECT_TRUE(doc.hasPendingChanges());
    // Shown before anything is stored.
    EXPECT_EQ(documents::decimalValue(lines.valueAt(1, "EXT")), db::Decimal::parse("0.04"));
    EXPECT_EQ(documents::decimalValue(doc.header().fieldByName("TOTAL").value()), db::Decimal::parse("3.02"));
    // Held until the save.
    EXPECT_EQ(stored("select cast(QTY as varchar(30)) from DOCLINES where SYSUNIQUEID = 102"), "1.100000000000000");
    doc.save();

    EXPECT_FALSE(doc.hasPendingChanges());
    EXPECT_EQ(stored("select cast(EXT as varchar(30)) from DOCLINES where SYSUNIQUEID = 102"), "0.0400");
    // Comparing doubles for equality is intended: QTY is a double precision column, so 0.35 must
    // come back as the very same double. The rounding to cents applies to EXT and not to the
    // quantity.
    EXPECT_EQ(valueFrom(company, "select QTY from DOCLINES where SYSUNIQUEID = 102").toDouble(), 0.35);
    EXPECT_EQ(stored("select cast(EXT as varchar(30)) from DOCLINES where SYSUNIQUEID = 101"), "0.3000");
    EXPECT_EQ(stored("select cast(EXT as varchar(30)) from DOCLINES where SYSUNIQUEID = 103"), "2.6800");
    EXPECT_EQ(stored("select cast(TOTAL as varchar(30)) from DOCHEADERS where SYSUNIQUEID = 100"), "3.0200");
    // The datasets show what was stored.
    EXPECT_EQ(documents::decimalValue(doc.header().fieldByName("TOTAL").value()), db::Decimal::parse("3.02"));
    EXPECT_EQ(documents::decimalValue(lines.valueAt(1, "EXT")), db::Decimal::parse("0.04"));
    EXPECT_EQ(lines.valueAt(1, "QTY").toDouble(), 0.35);

    // A line deleted and one added: 0.30 + 0.04 + 7 × 0.15 (1.05) = 1.39.
    doc.deleteLine("Lines", 2);
    doc.addLine("Lines", {{"LINENUMBER", 4}, {"ITEMCODE", "PIN"}, {"QTY", 7.0}, {"PRICE", "0.15"}});
    // One line removed and one added leave the count at 3 before and after the save, so the checks
    // after the save look for key 103 and item PIN instead.
    EXPECT_EQ(valueFrom(company, "select count(*) from DOCLINES where HEADERID = 100").toInt(), 3);
    doc.save();
    EXPECT_EQ(valueFrom(company, "select count(*) from DOCLINES where SYSUNIQUEID = 103").toInt(), 0);
    EXPECT_EQ(stored("select cast(EXT as varchar(30)) from DOCLINES where ITEMCODE = 'PIN' and HEADERID = 100"),
              "1.0500");
    EXPECT_EQ(stored("select cast(TOTAL as varchar(30)) from DOCHEADERS where SYSUNIQUEID = 100"), "1.3900");

    // Read again from what is stored, nothing is left to do.
    doc.load(100);
    // The recalculation arrives at the amounts already stored (0.30, 0.04 and 1.05, total 1.39),
    // and working out an equal value must not mark the document as changed.
    doc.recalculate();
    EXPECT_FALSE(doc.hasPendingChanges());
}

// Covers both ways a line can fail: an update refused by the check on QTY, then an insert refused
// by the not null on ITEMCODE. In both cases valid rows are saved along with the bad one and must
// not be stored either.
TEST_F(DocumentTest, AFailingLineStoresNothingAndKeepsTheUsersValues)
{
    // A stored document: line 1 changed, line 3 given a quantity the table
    // refuses.
    {
        documents::TDocument &doc = open();
        doc.load(storeDocument());
        doc.changeLine("Lines", 0, {{"QTY", 5.0}});
        // changeLine() accepts the negative quantity; the refusal comes from the table's check
        // constraint, and so not before save().
        doc.changeLine("Lines", 2, {{"QTY", -1.0}});
        EXPECT_THROW(doc.save(), db::DbError);
        EXPECT_EQ(stored("select cast(QTY as varchar(30)) from DOCLINES where SYSUNIQUEID = 101"),
                  "3.000000000000000");
        EXPECT_EQ(stored("select cast(TOTAL as varchar(30)) from DOCHEADERS where SYSUNIQUEID = 100"), "3.0900");
        db::SqlDataSet &lines = doc.lines("Lines");
        EXPECT_TRUE(doc.hasPendingChanges());
        EXPECT_EQ(lines.valueAt(0, "QTY").toDouble(), 5.0);
        EXPECT_EQ(lines.valueAt(2, "QTY").toDouble(), -1.0);
        // The header stays in Edit after the failure, so the corrected save further down can go on
        // from the same state without loading again.
        EXPECT_EQ(doc.header().state(), db::DataSetState::Edit);
        // Nothing pending is dropped unseen.
        EXPECT_THROW(doc.load(100), db::UsageError);
        EXPECT_EQ(lines.valueAt(0, "QTY").toDouble(), 5.0);

        // Put right, the same changes are stored: 5 × 0.1 + 0.11 + 2 × 1.
        doc.changeLine("Lines", 2, {{"QTY", 2.0}});
        doc.save();
        EXPECT_EQ(stored("select cast(TOTAL as varchar(30)) from DOCHEADERS where SYSUNIQUEID = 100"), "2.6100");
        EXPECT_EQ(stored("select cast(EXT as varchar(30)) from DOCLINES where SYSUNIQUEID = 101"), "0.5000");
    }

    // A new document whose third line names no item.
    documents::TDocument &doc = open();
    doc.newRecord();
    doc.header().fieldByName("DOCNUMBER").setValue("D-200");
    doc.addLine("Lines", {{"LINENUMBER", 1}, {"ITEMCODE", "BOLT"}, {"QTY", 2.0}, {"PRICE", "0.5"}});
    doc.addLine("Lines", {{"LINENUMBER", 2}, {"ITEMCODE", "NUT"}, {"QTY", 4.0}, {"PRICE", "0.25"}});
    // ITEMCODE is left out, so it is null when the row is written. This line comes last, after a
    // header and two lines that are valid by themselves.
    doc.addLine("Lines", {{"LINENUMBER", 3}, {"QTY", 1.0}, {"PRICE", "3"}});
    EXPECT_THROW(doc.save(), db::DbError);
    EXPECT_EQ(valueFrom(company, "select count(*) from DOCHEADERS where DOCNUMBER = 'D-200'").toInt(), 0);
    // The document stored earlier has key 100, so a line under any other header would be left over
    // from the failed save.
    EXPECT_EQ(valueFrom(company, "select count(*) from DOCLINES where HEADERID <> 100").toInt(), 0);
    // Still Insert and not Edit: the header row does not exist in the table, so the next save has
    // to insert it again.
    EXPECT_EQ(doc.header().state(), db::DataSetState::Insert);
    EXPECT_EQ(doc.header().fieldByName("DOCNUMBER").asString(), "D-200");
    db::SqlDataSet &lines = doc.lines("Lines");
    ASSERT_EQ(lines.recordCount(), 3);
    EXPECT_EQ(lines.valueAt(1, "ITEMCODE").toString(), "NUT");

    // 2 × 0.5 + 4 × 0.25 + 1 × 3 = 5.
    doc.changeLine("Lines", 2, {{"ITEMCODE", "PIN"}});
    doc.save();
    // The header's key is not known in advance here, so the lines are found by joining on the
    // document number.
    EXPECT_EQ(valueFrom(company, "select count(*) from DOCLINES l join DOCHEADERS h on h.SYSUNIQUEID = l.HEADERID "
                                 "where h.DOCNUMBER = 'D-200'")
                  .toInt(),
              3);
    EXPECT_EQ(stored("select cast(TOTAL as varchar(30)) from DOCHEADERS where DOCNUMBER = 'D-200'"), "5.0000");
}

// Makes one change of each kind, an edit, a delete and an add, and expects cancel() to undo them
// together.
TEST_F(DocumentTest, CancelGivesBackTheDocumentAsStored)
{
    documents::TDocument &doc = open();
    doc.load(storeDocument());
    doc.changeLine("Lines", 0, {{"QTY", 9.0}});
    doc.deleteLine("Lines", 2);
    doc.addLine("Lines", {{"LINENUMBER", 4}, {"ITEMCODE", "PIN"}, {"QTY", 1.0}, {"PRICE", "1"}}, true);
    ASSERT_TRUE(doc.hasPendingChanges());
    doc.cancel();
    EXPECT_FALSE(doc.hasPendingChanges());
    db::SqlDataSet &lines = doc.lines("Lines");
    // The pending delete and add also leave three rows, so the count alone proves little; the
    // checks on row 0 and row 2 show that the old quantity and the deleted line are back.
    ASSERT_EQ(lines.recordCount(), 3);
    EXPECT_EQ(lines.valueAt(0, "QTY").toDouble(), 3.0);
    EXPECT_EQ(lines.valueAt(2, "ITEMCODE").toString(), "WASHER");
    // The cancelled lines would have come to 0.90 + 0.11 + 1.00 = 2.01, so 3.09 shows that the
    // header went back as well.
    EXPECT_EQ(documents::decimalValue(doc.header().fieldByName("TOTAL").value()), db::Decimal::parse("3.09"));
    // Nothing was written, so a save has nothing to do.
    const quint64 executed = database().statementCounts().executed;
    doc.save();
    // The counter must not move at all: a save with nothing pending runs no statement.
    EXPECT_EQ(database().statementCounts().executed, executed);
}

TEST_F(DocumentTest, ANewDocumentIsWrittenInOneUnitWithKeysFromTheGenerator)
{
    // gen_id with a step of 0 reads the generator's current value without advancing it, so looking
    // at it does not use up a key.
    const qint64 before = valueFrom(company, "select gen_id(SYSUNIQUEID, 0) from RDB$DATABASE").toLongLong();
    documents::TDocument &doc = open();
    doc.newRecord();
    doc.header().fieldByName("DOCNUMBER").setValue("D-300");
    // For i = 3 the quantity is the double 0.30000000000000004 rather than 0.3; its amount must
    // still come out as 0.90.
    for (int i = 1; i <= 3; ++i)
        doc.addLine("Lines", {{"LINENUMBER", i}, {"ITEMCODE", QStringLiteral("I%1").arg(i)}, {"QTY", 0.1 * i},
                              {"PRICE", "3"}});
    int commits = 0;
    // Connected after the document is filled in, so the count covers save() and not the steps
    // before it.
    QObject::connect(core::dmModule()->WriteTransaction, &db::Transaction::committed, [&] { ++commits; });
    // Taken directly before save() and read again directly after it, so the statements of the
    // checks stay out of the difference.
    const quint64 executed = database().statementCounts().executed;
    doc.save();
    const quint64 statements = database().statementCounts().executed - executed;

    EXPECT_EQ(commits, 1);
    // Four rows written and each read back once, and each table's computed
    // columns looked up on its first write: ten statements.
    EXPECT_LE(statements, 10u);
    const qint64 key = doc.header().fieldByName("SYSUNIQUEID").asInt64();
    EXPECT_GT(key, before);
    EXPECT_EQ(valueFrom(company, "select count(distinct SYSUNIQUEID) from DOCLINES where HEADERID = " + QString::number(key))
                  .toInt(),
              3);
    const qint64 after = valueFrom(company, "select gen_id(SYSUNIQUEID, 0) from RDB$DATABASE").toLongLong();
    // The keys handed out during the save lie above before and up to after. Leaving out the
    // header's key and still finding three lines shows that they drew from the same generator and
    // that none shares the header's value.
    EXPECT_EQ(valueFrom(company, QStringLiteral("select count(*) from DOCLINES where SYSUNIQUEID > %1 and "
                                                "SYSUNIQUEID <= %2 and SYSUNIQUEID <> %3")
                                     .arg(before)
                                     .arg(after)
                                     .arg(key))
                  .toInt(),
              3);
    // 0.1 × 3 + 0.2 × 3 + 0.3 × 3 = 0.30 + 0.60 + 0.90 (0.30000000000000004
    // and 0.8999999999999999 in doubles).
    EXPECT_EQ(stored("select cast(TOTAL as varchar(30)) from DOCHEADERS where DOCNUMBER = 'D-300'"), "1.8000");
    // list() joins the rows in the order it receives them, so the inner select does the sorting by
    // LINENUMBER.
    EXPECT_EQ(stored("select list(cast(EXT as varchar(30)), '/') from (select EXT from DOCLINES where HEADERID = "
                     + QString::number(key) + " order by LINENUMBER)"),
              "0.3000/0.6000/0.9000");
    EXPECT_FALSE(doc.hasPendingChanges());
    // The lines show what the database gave them.
    db::SqlDataSet &lines = doc.lines("Lines");
    ASSERT_EQ(lines.recordCount(), 3);
    // No LINESTATUS was given to addLine(), so "Open" is the column's default, seen here because
    // the row was read back. An explicit null in the insert would have overridden that default.
    for (int row = 0; row < 3; ++row)
        EXPECT_EQ(lines.valueAt(row, "LINESTATUS").toString(), "Open");
}

} // namespace

namespace {

// Lines whose key the table's own trigger gives (from 1001 on): new lines
// carry no key until they are stored.
class TriggerKeyedLinesTest : public DocumentTest {
protected:
    // The base SetUp() runs first because it creates the database and the DOCHEADERS table used
    // here. The trigger fills LINEID only when it arrives null, so a key sent with the insert
    // would be kept. Header 500 has no lines, so a test starts from an empty line set.
    void SetUp() override
    {
        DocumentTest::SetUp();
        execOn(company,
               {QStringLiteral("create sequence TKLINES_GEN start with 1000"),
                QStringLiteral("create table TKLINES (LINEID bigint not null primary key, HEADERID bigint not null, "
                               "LINENUMBER integer, QTY numeric(18,4), PRICE numeric(18,4), EXT numeric(18,4))"),
                QStringLiteral("create trigger TKLINES_KEY for TKLINES before insert as begin "
                               "if (new.LINEID is null) then new.LINEID = next value for TKLINES_GEN; end"),
                QStringLiteral("insert into DOCHEADERS (SYSUNIQUEID, DOCNUMBER, TOTAL) values (500, 'D-500', 0)")});
    }

    // Declares the same amounts and total as documentDecl(), but over TKLINES, where QTY is
    // numeric instead of double precision. Like open(), it replaces the document held before.
    documents::TDocument &openTriggerKeyed()
    {
        documents::DocumentDecl d;
        // The key field is named because it is LINEID here, and the generator is left empty so
        // that the key comes from the trigger when the row is inserted.
        d.record = {.headerTable = "DOCHEADERS",
                    .lineSets = {{.name = "Lines",
                                  .table = "TKLINES",
                                  .linkField = "HEADERID",
                                  .orderBy = "LINENUMBER",
                                  .keyFields = {"LINEID"},
                                  .keyGenerator = {}}}};
        d.amounts = {{.lineSet = "Lines", .amountField = "EXT", .factors = {"QTY", "PRICE"}}};
        d.totals = {{.headerField = "TOTAL", .lineSet = "Lines", .lineField = "EXT"}};
        d.currencyDecimals = 2;
        document = std::make_unique<documents::TDocument>(d);
        return *document;
    }

    // Gives the stored lines as one string in key order, each as key/quantity/amount. The casts
    // trim the scale, so an amount held as 3.0000 reads 3.00; the quantity is cast to integer,
    // which suits the whole numbers used here.
    QString storedLines() const
    {
        return stored("select list(LINEID || '/' || cast(QTY as integer) || '/' || cast(EXT as numeric(18,2)), ' ') "
                      "from (select * from TKLINES order by LINEID)");
    }
};

// Both new lines have a null key while pending, so the key cannot tell them apart. After the save
// each must show the key of its own row, not that of the other.
TEST_F(TriggerKeyedLinesTest, NewLinesStayDistinctAndTakeTheirOwnKeys)
{
    documents::TDocument &doc = openTriggerKeyed();
    doc.load(500);
    doc.addLine("Lines", {{"LINENUMBER", 1}, {"QTY", "2"}, {"PRICE", "1.50"}});
    doc.addLine("Lines", {{"LINENUMBER", 2}, {"QTY", "3"}, {"PRICE", "2.00"}});
    doc.save();
    EXPECT_EQ(storedLines(), "1001/2/3.00 1002/3/6.00");
    db::SqlDataSet &lines = doc.lines("Lines");
    ASSERT_EQ(lines.recordCount(), 2);
    // Builds the same key/quantity/amount form from the dataset as storedLines() builds from the
    // table. normalized() drops trailing zeros, so a quantity of 2.0000 reads 2, and rescaled(2)
    // gives the amount two decimals.
    const QStringList shown = {QStringLiteral("%1/%2/%3")
                                   .arg(lines.valueAt(0, "LINEID").toLongLong())
                                   .arg(documents::decimalValue(lines.valueAt(0, "QTY")).normalized().toString())
                                   .arg(documents::decimalValue(lines.valueAt(0, "EXT")).rescaled(2).toString()),
                               QStringLiteral("%1/%2/%3")
                                   .arg(lines.valueAt(1, "LINEID").toLongLong())
                                   .arg(documents::decimalValue(lines.valueAt(1, "QTY")).normalized().toString())
                                   .arg(documents::decimalValue(lines.valueAt(1, "EXT")).rescaled(2).toString())};
    EXPECT_EQ(shown, QStringList({"1001/2/3.00", "1002/3/6.00"}));

    // The next save of a changed line updates that line's own row.
    doc.changeLine("Lines", 0, {{"QTY", "4"}});
    doc.save();
    // 4 × 1.50 = 6.00 makes both amounts equal, so the key and the quantity show which row was
    // updated.
    EXPECT_EQ(storedLines(), "1001/4/6.00 1002/3/6.00");
    // Still two rows: the key taken over from the first save makes the second one an update and
    // not another insert.
    EXPECT_EQ(valueFrom(company, "select count(*) from TKLINES").toInt(), 2);
}

} // namespace
