// A header and its lines posted through datasets, inside and outside a unit
// of work: the dataset shows each row exactly as stored (trigger values,
// column defaults, generator keys), so a second post of the same row never
// meets a false conflict.
#include "dbfixture.h"

#include "platform/db/dataset.h"
#include "platform/db/values.h"

#include <optional>

using namespace db;
using dbtest::DbFixture;

// Named, not file-local: the fixtures of this file are bases of the
// test classes, which are not file-local.
namespace documentpostingtestdetail {

const QStringList kLineColumns{QStringLiteral("ID"), QStringLiteral("HDR"), QStringLiteral("QTY"),
                               QStringLiteral("PRICE"), QStringLiteral("EXT"), QStringLiteral("STAMP")};

class DocumentFixture : public DbFixture {
protected:
    void SetUp() override
    {
        DbFixture::SetUp();
        exec({QStringLiteral("CREATE TABLE DOCHDR (ID INTEGER NOT NULL PRIMARY KEY, CODE VARCHAR(10), "
                             "NOTE VARCHAR(20))"),
              QStringLiteral("CREATE TABLE DOCLINE (ID INTEGER NOT NULL PRIMARY KEY, HDR INTEGER NOT NULL, "
                             "QTY INTEGER, PRICE NUMERIC(18,2), EXT NUMERIC(18,2), STAMP INTEGER DEFAULT 7)"),
              QStringLiteral("CREATE SEQUENCE GEN_LINE"),
              QStringLiteral("CREATE TRIGGER DOCLINE_EXT FOR DOCLINE BEFORE INSERT OR UPDATE AS BEGIN "
                             "IF (NEW.ID IS NULL) THEN NEW.ID = NEXT VALUE FOR GEN_LINE; "
                             "NEW.EXT = NEW.QTY * NEW.PRICE; END"),
              QStringLiteral("INSERT INTO DOCHDR (ID, CODE) VALUES (1, 'A')"),
              QStringLiteral("INSERT INTO DOCHDR (ID, CODE) VALUES (2, 'B')"),
              QStringLiteral("INSERT INTO DOCLINE (ID, HDR, QTY, PRICE) VALUES (1, 1, 2, 10)"),
              QStringLiteral("ALTER SEQUENCE GEN_LINE RESTART WITH 100")});
        read->commit();
    }

    std::unique_ptr<SqlDataSet> dataSet(const QString &name, const QString &select, const QString &table)
    {
        auto ds = std::make_unique<SqlDataSet>(db.get());
        ds->setObjectName(name);
        ds->setSelectSql(select);
        ds->setUpdateTable(table);
        ds->setKeyFields({QStringLiteral("ID")});
        ds->setTransaction(read.get());
        ds->setUpdateTransaction(write.get());
        return ds;
    }

    std::unique_ptr<SqlDataSet> header()
    {
        return dataSet(QStringLiteral("qryHeader"), QStringLiteral("SELECT ID, CODE, NOTE FROM DOCHDR ORDER BY ID"),
                       QStringLiteral("DOCHDR"));
    }

    std::unique_ptr<SqlDataSet> lines()
    {
        auto ds = dataSet(QStringLiteral("qryLines"),
                          QStringLiteral("SELECT ID, HDR, QTY, PRICE, EXT, STAMP FROM DOCLINE ORDER BY ID"),
                          QStringLiteral("DOCLINE"));
        // The key comes from the table's trigger, as the company's keys do.
        return ds;
    }

    // The stored line as text by column, read by a query of its own in t
    // (the write transaction sees a unit's work before it commits); empty
    // when there is no such line.
    static QStringList storedLine(Database &database, int id, Transaction *t)
    {
        Query q(&database, QStringLiteral("SELECT ID, HDR, QTY, PRICE, EXT, STAMP FROM DOCLINE WHERE ID = :ID"), t);
        q.setParam(QStringLiteral("ID"), id);
        q.execute();
        QStringList row;
        if (q.next())
            for (int c = 0; c < q.columnCount(); ++c)
                row << variantText(q.value(c));
        q.close();
        return row;
    }

    QStringList storedLine(int id, Transaction *t) { return storedLine(*db, id, t); }

    // What another attachment sees: only committed work.
    QStringList committedLine(int id)
    {
        auto other = secondAttachment();
        Transaction t(other.get(), TransactionParams::read());
        return storedLine(*other, id, &t);
    }

    // Another user's change, committed.
    void committedElsewhere(const QString &sql)
    {
        auto other = secondAttachment();
        Transaction t(other.get());
        execSql(*other, sql, {}, &t);
        t.commit();
    }

    static QStringList shownLine(SqlDataSet &ds)
    {
        QStringList row;
        for (const QString &c : kLineColumns)
            row << ds.fieldByName(c).asString();
        return row;
    }
};

} // namespace documentpostingtestdetail
using namespace documentpostingtestdetail;

TEST_F(DocumentFixture, AHeaderUpdatedInsideAUnitShowsWhatItStored)
{
    auto hdr = header();
    hdr->open();
    UnitOfWork unit(write.get());
    hdr->edit();
    hdr->fieldByName(QStringLiteral("CODE")).setValue(QStringLiteral("B"));
    hdr->post();
    EXPECT_EQ(hdr->fieldByName(QStringLiteral("CODE")).asString(), QStringLiteral("B"));
    EXPECT_EQ(hdr->fieldByName(QStringLiteral("CODE")).oldValue().toString(), QStringLiteral("B"));

    // The second post compares with what the first one stored.
    hdr->edit();
    hdr->fieldByName(QStringLiteral("CODE")).setValue(QStringLiteral("C"));
    hdr->fieldByName(QStringLiteral("NOTE")).setValue(QStringLiteral("again"));
    EXPECT_NO_THROW(hdr->post());
    EXPECT_EQ(hdr->fieldByName(QStringLiteral("CODE")).asString(), QStringLiteral("C"));
    unit.commit();
    EXPECT_EQ(hdr->fieldByName(QStringLiteral("CODE")).asString(), QStringLiteral("C"));
    hdr->refreshRecord();
    EXPECT_EQ(hdr->fieldByName(QStringLiteral("CODE")).asString(), QStringLiteral("C"));
    EXPECT_EQ(hdr->fieldByName(QStringLiteral("NOTE")).asString(), QStringLiteral("again"));
}

TEST_F(DocumentFixture, ALineInsertedInsideAUnitShowsItsTriggerValueAndDefault)
{
    auto ln = lines();
    ln->open();
    UnitOfWork unit(write.get());
    ln->append();
    ln->fieldByName(QStringLiteral("HDR")).setValue(1);
    ln->fieldByName(QStringLiteral("QTY")).setValue(3);
    ln->fieldByName(QStringLiteral("PRICE")).setValue(QStringLiteral("2.50"));
    ln->post();
    // 3 × 2.50 from the trigger, 7 from the column's default, 101 from the
    // generator restarted at 100 (by the trigger).
    EXPECT_EQ(shownLine(*ln), (QStringList{"101", "1", "3", "2.50", "7.50", "7"}));

    // A line whose quantity changes in the same unit shows the new product,
    // not the one committed before the unit.
    ln->first();
    ln->edit();
    ln->fieldByName(QStringLiteral("QTY")).setValue(5);
    ln->post();
    EXPECT_EQ(ln->fieldByName(QStringLiteral("EXT")).asString(), QStringLiteral("50.00"));
    ln->edit();
    ln->fieldByName(QStringLiteral("QTY")).setValue(6);
    EXPECT_NO_THROW(ln->post());
    EXPECT_EQ(shownLine(*ln), (QStringList{"1", "1", "6", "10.00", "60.00", "7"}));
    ln->refreshRecord();
    EXPECT_EQ(shownLine(*ln), storedLine(1, write.get()));
    unit.commit();
    EXPECT_EQ(committedLine(1), (QStringList{"1", "1", "6", "10.00", "60.00", "7"}));
}

TEST_F(DocumentFixture, EachWriteShowsTheStoredRowForOneStatement)
{
    enum class Op { Insert, Update, Delete };
    struct Case {
        const char *name;
        Op op;
        bool inUnit;
    };
    const Case cases[] = {
        {"insert outside a unit", Op::Insert, false}, {"insert inside a unit", Op::Insert, true},
        {"update outside a unit", Op::Update, false}, {"update inside a unit", Op::Update, true},
        {"delete outside a unit", Op::Delete, false}, {"delete inside a unit", Op::Delete, true},
    };
    // The first write on the attachment reads which columns are computed,
    // once; the cases count what every write after it costs.
    {
        auto ln = lines();
        ln->open();
        ln->edit();
        ln->fieldByName(QStringLiteral("QTY")).setValue(1);
        ln->post();
    }
    int seed = 10;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A line of its own for each case: 2 × 10.00 stored as 20.00.
        ++seed;
        exec({QStringLiteral("INSERT INTO DOCLINE (ID, HDR, QTY, PRICE) VALUES (%1, 1, 2, 10)").arg(seed)});
        read->commit();
        auto ln = lines();
        ln->open();
        ASSERT_TRUE(ln->locate(QStringLiteral("ID"), seed));
        std::optional<UnitOfWork> unit;
        if (c.inUnit)
            unit.emplace(write.get());
        const quint64 before = db->statementCounts().executed;
        QStringList expected;
        int id = seed;
        switch (c.op) {
        case Op::Insert:
            ln->append();
            ln->fieldByName(QStringLiteral("HDR")).setValue(1);
            ln->fieldByName(QStringLiteral("QTY")).setValue(3);
            ln->fieldByName(QStringLiteral("PRICE")).setValue(QStringLiteral("2.50"));
            ln->post();
            id = ln->fieldByName(QStringLiteral("ID")).asInt();
            EXPECT_GT(id, 100); // from the generator, restarted at 100
            expected = QStringList{QString::number(id), "1", "3", "2.50", "7.50", "7"};
            break;
        case Op::Update:
            ln->edit();
            ln->fieldByName(QStringLiteral("QTY")).setValue(5);
            ln->post();
            expected = QStringList{QString::number(seed), "1", "5", "10.00", "50.00", "7"};
            break;
        case Op::Delete:
            ln->deleteRecord();
            break;
        }
        EXPECT_EQ(db->statementCounts().executed - before, 1u);
        if (c.op == Op::Delete)
            EXPECT_FALSE(ln->locate(QStringLiteral("ID"), id));
        else
            EXPECT_EQ(shownLine(*ln), expected);
        EXPECT_EQ(storedLine(id, write.get()), expected);
        if (unit)
            unit->commit();
        EXPECT_EQ(committedLine(id), expected);
    }
}

TEST_F(DocumentFixture, AnUpdateThatReturnsItsRowStillMeetsOtherUsersChanges)
{
    auto ln = lines();
    ln->open();
    ASSERT_TRUE(ln->locate(QStringLiteral("ID"), 1));
    committedElsewhere(QStringLiteral("UPDATE DOCLINE SET QTY = 4 WHERE ID = 1"));
    // The quantity read was 2; another user stored 4 since.
    ln->edit();
    ln->fieldByName(QStringLiteral("QTY")).setValue(3);
    try {
        ln->post();
        ADD_FAILURE() << "another user's change was overwritten";
    } catch (const DbError &e) {
        EXPECT_TRUE(e.isConflict()) << e.message().toStdString();
    }
    EXPECT_EQ(committedLine(1), (QStringList{"1", "1", "4", "10.00", "40.00", "7"}));

    // A field nobody else changed is written, and the row comes back with
    // the other user's quantity in it.
    ln->cancel();
    ln->edit();
    ln->fieldByName(QStringLiteral("PRICE")).setValue(QStringLiteral("3.00"));
    ln->post();
    EXPECT_EQ(shownLine(*ln), (QStringList{"1", "1", "4", "3.00", "12.00", "7"}));

    // Gone meanwhile: said so, and not as a conflict.
    committedElsewhere(QStringLiteral("DELETE FROM DOCLINE WHERE ID = 1"));
    ln->edit();
    ln->fieldByName(QStringLiteral("QTY")).setValue(1);
    try {
        ln->post();
        ADD_FAILURE() << "a deleted line was posted";
    } catch (const DbError &e) {
        EXPECT_FALSE(e.isConflict());
        EXPECT_TRUE(e.message().contains(QStringLiteral("not found"))) << e.message().toStdString();
    }
}

TEST_F(DocumentFixture, AViewAsTheUpdateTableIsReadAgainAfterItsWrite)
{
    // A view that its own triggers write through: its row as written is
    // not what the table below stored (the table's trigger works out EXT).
    exec({QStringLiteral("CREATE VIEW V_LINE (ID, HDR, QTY, PRICE, EXT, STAMP) AS SELECT L.ID, L.HDR, L.QTY, "
                         "L.PRICE, L.EXT, L.STAMP FROM DOCLINE L JOIN DOCHDR H ON H.ID = L.HDR"),
          QStringLiteral("CREATE TRIGGER V_LINE_BU FOR V_LINE BEFORE UPDATE AS BEGIN "
                         "UPDATE DOCLINE SET QTY = NEW.QTY, PRICE = NEW.PRICE WHERE ID = OLD.ID; END"),
          QStringLiteral("CREATE TRIGGER V_LINE_BI FOR V_LINE BEFORE INSERT AS BEGIN "
                         "INSERT INTO DOCLINE (ID, HDR, QTY, PRICE) VALUES (NEW.ID, NEW.HDR, NEW.QTY, NEW.PRICE); END")});
    auto ln = dataSet(QStringLiteral("qryViewLines"),
                      QStringLiteral("SELECT ID, HDR, QTY, PRICE, EXT, STAMP FROM V_LINE ORDER BY ID"),
                      QStringLiteral("V_LINE"));
    ln->open();
    ln->edit();
    ln->fieldByName(QStringLiteral("QTY")).setValue(5);
    ln->post();
    EXPECT_EQ(shownLine(*ln), (QStringList{"1", "1", "5", "10.00", "50.00", "7"}));
    ln->append();
    ln->fieldByName(QStringLiteral("ID")).setValue(50);
    ln->fieldByName(QStringLiteral("HDR")).setValue(1);
    ln->fieldByName(QStringLiteral("QTY")).setValue(3);
    ln->fieldByName(QStringLiteral("PRICE")).setValue(QStringLiteral("2.50"));
    ln->post();
    EXPECT_EQ(shownLine(*ln), (QStringList{"50", "1", "3", "2.50", "7.50", "7"}));
    EXPECT_EQ(shownLine(*ln), committedLine(50));
}

// Named, not file-local: the fixtures of this file are bases of the
// test classes, which are not file-local.
namespace documentpostingtestdetail2 {

// A header with 80 lines (ids 1 … 80, QTY = id, PRICE 1) and a second one
// with 3 (ids 201 … 203), the lines read 20 at a time.
class MasterDetailFixture : public DocumentFixture {
protected:
    void SetUp() override
    {
        DocumentFixture::SetUp();
        exec({QStringLiteral("DELETE FROM DOCLINE"),
              QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= 80) DO BEGIN "
                             "INSERT INTO DOCLINE (ID, HDR, QTY, PRICE) VALUES (:I, 1, :I, 1); I = I + 1; END "
                             "I = 201; WHILE (I <= 203) DO BEGIN "
                             "INSERT INTO DOCLINE (ID, HDR, QTY, PRICE) VALUES (:I, 2, 1, 1); I = I + 1; END END")});
        read->commit();
        hdr = header();
        ln = lines();
        ln->setSelectSql(QStringLiteral("SELECT ID, HDR, QTY, PRICE, EXT, STAMP FROM DOCLINE WHERE HDR = :ID "
                                        "ORDER BY ID"));
        ln->fetchSize = 20;
        ln->setMasterSource(hdr.get());
        hdr->open();
        ln->open();
        ln->moveTo(54);
        ASSERT_EQ(ln->fieldByName(QStringLiteral("ID")).asInt(), 55);
    }

    void TearDown() override
    {
        ln.reset();
        hdr.reset();
        DocumentFixture::TearDown();
    }

    void postHeaderNote(const QString &note)
    {
        hdr->edit();
        hdr->fieldByName(QStringLiteral("NOTE")).setValue(note);
        hdr->post();
    }

    std::unique_ptr<SqlDataSet> hdr, ln;
};

} // namespace documentpostingtestdetail2
using namespace documentpostingtestdetail2;

TEST_F(MasterDetailFixture, APostedHeaderKeepsItsLinesOnTheCurrentLine)
{
    int reopened = 0;
    ln->afterOpen = [&](DataSet &) { ++reopened; };
    // Changed by other work since the lines were read: the post shows it.
    exec({QStringLiteral("UPDATE DOCLINE SET QTY = 4 WHERE ID = 55")});
    postHeaderNote(QStringLiteral("first"));
    EXPECT_EQ(reopened, 0);
    EXPECT_EQ(ln->recNo(), 54);
    EXPECT_EQ(shownLine(*ln), (QStringList{"55", "1", "4", "1.00", "4.00", "7"}));
    // Read again up to the current line's slice only.
    EXPECT_EQ(ln->recordCount(), 60);
    EXPECT_FALSE(ln->isAllFetched());

    // Inside a unit the lines it wrote stay in view: the read waits for the
    // unit's end, and then keeps the line too.
    {
        UnitOfWork unit(write.get());
        ln->edit();
        ln->fieldByName(QStringLiteral("QTY")).setValue(9);
        ln->post();
        EXPECT_EQ(ln->fieldByName(QStringLiteral("EXT")).asString(), QStringLiteral("9.00")) << "after line post";
        postHeaderNote(QStringLiteral("second"));
        EXPECT_EQ(ln->recNo(), 54);
        EXPECT_EQ(ln->fieldByName(QStringLiteral("EXT")).asString(), QStringLiteral("9.00"));
        execSql(*db, QStringLiteral("UPDATE DOCLINE SET PRICE = 2 WHERE ID = 55"), {}, write.get());
        unit.commit();
    }
    EXPECT_EQ(reopened, 0);
    EXPECT_EQ(ln->recNo(), 54);
    EXPECT_EQ(shownLine(*ln), (QStringList{"55", "1", "9", "2.00", "18.00", "7"}));
    EXPECT_EQ(shownLine(*ln), committedLine(55));

    // A unit given up: the lines show what is still stored, on the line.
    {
        UnitOfWork unit(write.get());
        ln->edit();
        ln->fieldByName(QStringLiteral("QTY")).setValue(11);
        ln->post();
        postHeaderNote(QStringLiteral("third"));
    }
    EXPECT_EQ(ln->recNo(), 54);
    EXPECT_EQ(shownLine(*ln), (QStringList{"55", "1", "9", "2.00", "18.00", "7"}));
}

TEST_F(MasterDetailFixture, AChangedLinkValueOrAnotherHeaderReopensTheLines)
{
    // The header's key is the lines' link: a new key shows its own lines
    // (none) from the start.
    hdr->edit();
    hdr->fieldByName(QStringLiteral("ID")).setValue(5);
    hdr->post();
    EXPECT_TRUE(ln->isEmpty());

    ASSERT_TRUE(hdr->locate(QStringLiteral("ID"), 2));
    EXPECT_EQ(ln->recNo(), 0);
    EXPECT_EQ(ln->recordCount(), 3);
    EXPECT_EQ(ln->fieldByName(QStringLiteral("ID")).asInt(), 201);
    hdr->first();
    ASSERT_EQ(hdr->fieldByName(QStringLiteral("ID")).asInt(), 5);
    EXPECT_TRUE(ln->isEmpty());
}
