// The word index behind the quick search and the pick lists: every search
// gives the rows of the plain CONTAINING statement, row for row and in the
// same order, whether the index serves it or not; the triggers queue each
// write in the writer's transaction and the queue brought into the index
// gives the index the rebuild makes.
#include "listscreen.h"
#include "core/coresettings.h"

#include "common/commonsettings.h"
#include "common/searchindex.h"
#include "platform/db/query.h"

#include <algorithm>
#include <tuple>

namespace {

using namespace listtest;

class SearchIndexTest : public ListScreenTest {
protected:
    void SetUp() override
    {
        ListScreenTest::SetUp();
        for (const auto &[code, description, unit] : std::initializer_list<std::array<const char *, 3>>{
                 {"HB-1", "Hex bolt M8", "EA"},
                 {"ZZ-M8", "Hex bolt", "EA"},
                 {"HS-2", "Hex bolt", "EA"},
                 {"ST-1", "Straße Schraube", "EA"},
                 {"ST-2", "STRASSE plate", "EA"},
                 {"HX-10", "Hexagonals kit", "BOX"},
                 {"AB-1", "Abrasive pad", "EA"},
             })
            exec(QStringLiteral("insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION, ITEMUNIT, ITEMSTATUS) "
                                "values (:C, :D, :U, 'Active')"),
                 {{QStringLiteral("C"), QString::fromUtf8(code)},
                  {QStringLiteral("D"), QString::fromUtf8(description)},
                  {QStringLiteral("U"), QString::fromUtf8(unit)}});
    }

    // Today's statement of the test list, written out: every shown text
    // column CONTAINING every word (AND) or any word (OR), the list's own
    // condition and order.
    static QStringList plainSearch(const QStringList &words, const QString &op = QStringLiteral("AND"))
    {
        QStringList columns;
        QVariantMap params;
        for (const char *c : {"ITEMCODE", "ITEMDESCRIPTION", "ITEMUNIT", "ITEMSTATUS", "ITEMBARCODE"}) {
            QStringList terms;
            for (int i = 0; i < words.size(); ++i)
                terms << QString::fromLatin1(c) + QStringLiteral(" containing cast(:W%1 as varchar(100))").arg(i);
            columns << terms.join(QLatin1Char(' ') + op + QLatin1Char(' '));
        }
        for (int i = 0; i < words.size(); ++i)
            params.insert(QStringLiteral("W%1").arg(i), words.at(i));
        db::Database &database = *core::dmModule()->IBDatabase;
        db::Transaction t(&database, db::TransactionParams::read());
        t.start();
        db::Query q(&database,
                    QStringLiteral("select ITEMCODE from ITEMMASTER where (") + columns.join(QStringLiteral(" or "))
                        + QStringLiteral(") and ITEMSTATUS<>'Obsolete' order by ITEMCODE"),
                    &t);
        for (auto it = params.cbegin(); it != params.cend(); ++it)
            q.setParam(it.key(), it.value());
        q.execute();
        QStringList codes;
        while (q.next())
            codes << q.value(0).toString();
        return codes;
    }

    // Every row the list holds after the search, in its order.
    static QStringList listed(TfrmTestItems *f)
    {
        db::SqlDataSet *ds = f->qryMaster_;
        ds->fetchAll();
        QStringList codes;
        for (int row = 0; row < ds->recordCount(); ++row)
            codes << ds->valueAt(row, QStringLiteral("ITEMCODE")).toString();
        return codes;
    }

    static bool servedByIndex(TfrmTestItems *f)
    {
        const QString sql = f->qryMaster_->selectSql();
        return sql.contains(QStringLiteral("SYSUNIQUEID in (")) || sql.contains(QStringLiteral("SYSUNIQUEID is null"));
    }

    // The index as "FRAG/key" pairs, each row's bits spelt out (only Key's
    // when given), in fragment and key order.
    static QStringList fragments(const QString &table, qint64 Key = -1)
    {
        db::Database &database = *core::dmModule()->IBDatabase;
        db::Transaction t(&database, db::TransactionParams::read());
        t.start();
        db::Query q(&database, QStringLiteral("select FRAG, ROWBLOCK, ROWBITS from %1_SEARCHWORDS").arg(table), &t);
        q.execute();
        QList<std::pair<QString, qint64>> pairs;
        while (q.next()) {
            const quint64 bits = quint64(q.value(2).toLongLong());
            EXPECT_NE(bits, 0u) << "an index row of no row";
            for (int bit = 0; bit < 64; ++bit)
                if (bits & (quint64(1) << bit)) {
                    EXPECT_LT(bit, common::kSearchIndexRowsPerBlock);
                    const qint64 key = q.value(1).toLongLong() * common::kSearchIndexRowsPerBlock + bit;
                    if (Key < 0 || key == Key)
                        pairs << std::pair<QString, qint64>{q.value(0).toString(), key};
                }
        }
        std::sort(pairs.begin(), pairs.end());
        QStringList out;
        for (const auto &[frag, key] : pairs)
            out << frag + QLatin1Char('/') + QString::number(key);
        return out;
    }

    qint64 keyOf(const QString &code) const
    {
        return committed(QStringLiteral("select SYSUNIQUEID from ITEMMASTER where ITEMCODE = '%1'").arg(code))
            .toLongLong();
    }
};

TEST_F(SearchIndexTest, EverySearchGivesTheRowsOfThePlainStatement)
{
    TfrmTestItems *f = ShowTestItems();
    ASSERT_TRUE(activate(f));
    struct Case {
        const char *text;
        QStringList words; // as the search binds them
        const char *op;
        bool indexed;      // the index serves it
    };
    const Case cases[] = {
        {"b", {"b"}, "AND", false},
        {"ab", {"ab"}, "AND", false},
        {"hex", {"hex"}, "AND", true},
        {"hexagonals", {"hexagonals"}, "AND", true},
        {"bolt m8", {"bolt", "m8"}, "AND", true},
        {"hEx BoLt", {"hEx", "BoLt"}, "AND", true},
        // Words in different columns, and one across a column's end and
        // the next one's start, find nothing.
        {"walnut crate", {"walnut", "crate"}, "AND", true},
        {"M8Hex", {"M8Hex"}, "AND", true},
        // A column's start and its end.
        {"\"hex b\"", {"hex b"}, "AND", true},
        {"\"lt m8\"", {"lt m8"}, "AND", true},
        {"straße", {"straße"}, "AND", true},
        {"STRASSE", {"STRASSE"}, "AND", true},
        {"qzx", {"qzx"}, "AND", true},
        {"qzx,kit", {"qzx", "kit"}, "OR", true},
        {"pad,m8", {"pad", "m8"}, "OR", false},
        // Common words: more rows than the index hands over.
        {"itm", {"itm"}, "AND", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        core::coreSettings().MultiValueSearchOperator = QString::fromLatin1(c.op);
        search(f, QString::fromUtf8(c.text));
        const QStringList plain = plainSearch(c.words, QString::fromLatin1(c.op));
        EXPECT_EQ(listed(f), plain);
        EXPECT_EQ(servedByIndex(f), c.indexed) << f->qryMaster_->selectSql().left(200).toStdString();
    }
    core::coreSettings().MultiValueSearchOperator.clear();

    // The item described "Hex bolt M8" is found by "bolt m8"; the one whose
    // code alone holds "M8" is not.
    search(f, QStringLiteral("bolt m8"));
    const QStringList found = listed(f);
    EXPECT_TRUE(found.contains(QStringLiteral("HB-1")));
    EXPECT_FALSE(found.contains(QStringLiteral("ZZ-M8")));
    search(f, QStringLiteral("straße"));
    EXPECT_EQ(listed(f), QStringList{QStringLiteral("ST-1")});
    EXPECT_TRUE(ui::shownMessages().isEmpty());
}

TEST_F(SearchIndexTest, SavesChangeTheIndexAtOnceAndRollbacksLeaveNothing)
{
    TfrmTestItems *f = ShowTestItems();
    ASSERT_TRUE(activate(f));
    const qint64 hs2 = keyOf(QStringLiteral("HS-2"));
    exec(QStringLiteral("update ITEMMASTER set ITEMDESCRIPTION = 'Hex screw' where ITEMCODE = 'HS-2'"));
    search(f, QStringLiteral("screw"));
    EXPECT_TRUE(listed(f).contains(QStringLiteral("HS-2")));
    EXPECT_EQ(listed(f), plainSearch({QStringLiteral("screw")}));
    search(f, QStringLiteral("hex bolt"));
    EXPECT_FALSE(listed(f).contains(QStringLiteral("HS-2")));
    EXPECT_EQ(listed(f), plainSearch({QStringLiteral("hex"), QStringLiteral("bolt")}));
    EXPECT_TRUE(servedByIndex(f));
    // Found at once through the queue; brought into the index, "BOL" and
    // "OLT" went with the word, "HEX" stays.
    const qint64 mine = hs2;
    // Queued twice (its insert and its update), brought in once.
    EXPECT_EQ(committed(QStringLiteral("select count(*) from ITEMMASTER_SEARCHQUEUE where ROWKEY = %1").arg(hs2)).toInt(), 2);
    const common::SearchIndexDeclaration &items = *common::FindSearchIndex(QStringLiteral("ITEMMASTER"));
    db::Database &database = *core::dmModule()->IBDatabase;
    EXPECT_EQ(common::MergeSearchIndexQueue(database, items), 7); // the fixture's seven items
    EXPECT_EQ(committed(QStringLiteral("select count(*) from ITEMMASTER_SEARCHQUEUE")).toInt(), 0);
    search(f, QStringLiteral("hex bolt"));
    EXPECT_EQ(listed(f), plainSearch({QStringLiteral("hex"), QStringLiteral("bolt")}));
    EXPECT_FALSE(fragments(QStringLiteral("ITEMMASTER"), mine).contains(QStringLiteral("BOL/%1").arg(hs2)));
    EXPECT_TRUE(fragments(QStringLiteral("ITEMMASTER"), mine).contains(QStringLiteral("HEX/%1").arg(hs2)));
    EXPECT_TRUE(fragments(QStringLiteral("ITEMMASTER"), mine).contains(QStringLiteral("CRE/%1").arg(hs2)));

    // A delete takes the row's fragments with it.
    exec(QStringLiteral("delete from ITEMMASTER where ITEMCODE = 'HS-2'"));
    EXPECT_EQ(common::MergeSearchIndexQueue(database, items), 1);
    EXPECT_TRUE(fragments(QStringLiteral("ITEMMASTER"), mine).isEmpty());
    search(f, QStringLiteral("screw"));
    EXPECT_FALSE(listed(f).contains(QStringLiteral("HS-2")));
    EXPECT_EQ(listed(f), plainSearch({QStringLiteral("screw")}));

    // An insert rolled back leaves no fragment and nothing queued behind.
    const QStringList before = fragments(QStringLiteral("ITEMMASTER"));
    {
        db::Transaction t(&database, db::TransactionParams::write());
        t.start();
        db::Query q(&database,
                    QStringLiteral("insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION) values ('RB-1', 'Rollback gadget')"),
                    &t);
        q.execute();
        t.rollback();
    }
    EXPECT_EQ(fragments(QStringLiteral("ITEMMASTER")), before);
    EXPECT_EQ(committed(QStringLiteral("select count(*) from ITEMMASTER_SEARCHQUEUE")).toInt(), 0);
    search(f, QStringLiteral("gadget"));
    EXPECT_TRUE(listed(f).isEmpty());

    // A queue grown past a hundred rows is brought into the index after the
    // next search, a part at a time; the search still has every row.
    exec(QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= 150) DO BEGIN "
                        "INSERT INTO ITEMMASTER (ITEMCODE, ITEMDESCRIPTION) VALUES ('GZ' || :I, 'Gizmo ' || :I); "
                        "I = I + 1; END END"));
    search(f, QStringLiteral("gizmo"));
    EXPECT_EQ(listed(f).size(), 150);
    EXPECT_EQ(listed(f), plainSearch({QStringLiteral("gizmo")}));
    EXPECT_TRUE(servedByIndex(f));
    // Brought in away from the search, on an attachment of its own.
    common::WaitForSearchIndexMerges();
    EXPECT_EQ(committed(QStringLiteral("select count(*) from ITEMMASTER_SEARCHQUEUE")).toInt(), 0);
    search(f, QStringLiteral("gizmo"));
    EXPECT_EQ(listed(f), plainSearch({QStringLiteral("gizmo")}));
}

// A row whose key changes is queued under both keys: brought up to date,
// the old key keeps no fragment and the new one has them all, as the
// rebuild makes them.
TEST_F(SearchIndexTest, AChangedKeyTakesTheRowsFragmentsAlong)
{
    db::Database &database = *core::dmModule()->IBDatabase;
    const common::SearchIndexDeclaration &items = *common::FindSearchIndex(QStringLiteral("ITEMMASTER"));
    common::MergeSearchIndexQueue(database, items);
    const qint64 before = keyOf(QStringLiteral("HS-2"));
    const qint64 after = before + 1000000;
    exec(QStringLiteral("update ITEMMASTER set SYSUNIQUEID = %1 where ITEMCODE = 'HS-2'").arg(after));
    EXPECT_EQ(common::MergeSearchIndexQueue(database, items), 2);
    EXPECT_TRUE(fragments(QStringLiteral("ITEMMASTER"), before).isEmpty());
    EXPECT_TRUE(fragments(QStringLiteral("ITEMMASTER"), after)
                    .contains(QStringLiteral("HEX/%1").arg(after)));
    const QStringList merged = fragments(QStringLiteral("ITEMMASTER"));
    common::RebuildSearchIndexes(database);
    EXPECT_EQ(fragments(QStringLiteral("ITEMMASTER")), merged);
}

// An index row stands for a block of 63 keys: rows on either side of a
// block's end are found, a row that loses a word leaves its neighbours'
// bits in the shared row, and the last row of a block to lose a fragment
// takes the index row with it; the queue brought in gives what the rebuild
// makes.
TEST_F(SearchIndexTest, RowsOfOneBlockShareAnIndexRowAndKeepTheirOwnBits)
{
    db::Database &database = *core::dmModule()->IBDatabase;
    const common::SearchIndexDeclaration &items = *common::FindSearchIndex(QStringLiteral("ITEMMASTER"));
    common::MergeSearchIndexQueue(database, items);
    // The last key of block 1000 (its bit 62) and the first two of block 1001.
    const qint64 last = 63 * 1001 - 1, first = 63 * 1001, second = 63 * 1001 + 1;
    for (const auto &[key, code, description] : std::initializer_list<std::tuple<qint64, const char *, const char *>>{
             {last, "QK-1", "Quokka lamp"}, {first, "QK-2", "Quokka desk"}, {second, "QK-3", "Quokka chair"}})
        exec(QStringLiteral("insert into ITEMMASTER (SYSUNIQUEID, ITEMCODE, ITEMDESCRIPTION, ITEMSTATUS) "
                            "values (%1, '%2', '%3', 'Active')")
                 .arg(key)
                 .arg(QString::fromLatin1(code), QString::fromLatin1(description)));
    EXPECT_EQ(common::MergeSearchIndexQueue(database, items), 3);
    // Its code, description and status, each fragment once.
    QStringList own;
    for (const QString &frag :
         QStringLiteral("QK-|K-1|QUO|UOK|OKK|KKA|KA |A L| LA|LAM|AMP|ACT|CTI|TIV|IVE").split(QLatin1Char('|')))
        own << frag + QLatin1Char('/') + QString::number(last);
    std::sort(own.begin(), own.end());
    EXPECT_EQ(fragments(QStringLiteral("ITEMMASTER"), last), own);
    // One index row of "QUO" for each of the two blocks.
    EXPECT_EQ(committed(QStringLiteral("select count(*) from ITEMMASTER_SEARCHWORDS where FRAG = 'QUO'")).toInt(), 2);

    TfrmTestItems *f = ShowTestItems();
    ASSERT_TRUE(activate(f));
    search(f, QStringLiteral("quokka"));
    EXPECT_TRUE(servedByIndex(f));
    EXPECT_EQ(listed(f), (QStringList{QStringLiteral("QK-1"), QStringLiteral("QK-2"), QStringLiteral("QK-3")}));
    search(f, QStringLiteral("quokka desk"));
    EXPECT_TRUE(servedByIndex(f));
    EXPECT_EQ(listed(f), QStringList{QStringLiteral("QK-2")});

    // The first row of block 1001 loses the word: its neighbour keeps it.
    exec(QStringLiteral("update ITEMMASTER set ITEMDESCRIPTION = 'Wombat desk' where ITEMCODE = 'QK-2'"));
    EXPECT_EQ(common::MergeSearchIndexQueue(database, items), 1);
    EXPECT_FALSE(fragments(QStringLiteral("ITEMMASTER"), first).contains(QStringLiteral("QUO/%1").arg(first)));
    EXPECT_TRUE(fragments(QStringLiteral("ITEMMASTER"), second).contains(QStringLiteral("QUO/%1").arg(second)));
    search(f, QStringLiteral("quokka"));
    EXPECT_EQ(listed(f), (QStringList{QStringLiteral("QK-1"), QStringLiteral("QK-3")}));
    EXPECT_EQ(listed(f), plainSearch({QStringLiteral("quokka")}));
    // The last row of block 1000 goes: no index row of that block is left.
    exec(QStringLiteral("delete from ITEMMASTER where ITEMCODE = 'QK-1'"));
    EXPECT_EQ(common::MergeSearchIndexQueue(database, items), 1);
    EXPECT_EQ(committed(QStringLiteral("select count(*) from ITEMMASTER_SEARCHWORDS where ROWBLOCK = 1000")).toInt(), 0);
    search(f, QStringLiteral("quokka"));
    EXPECT_EQ(listed(f), QStringList{QStringLiteral("QK-3")});

    const QStringList merged = fragments(QStringLiteral("ITEMMASTER"));
    common::RebuildSearchIndexes(database);
    EXPECT_EQ(fragments(QStringLiteral("ITEMMASTER")), merged);
}

// A save that leaves every searched column as it was queues nothing; one
// that changes only a trailing blank does (the blank makes fragments of its
// own), and so does a change from null to empty. A row's whole searched
// text, each column at its full width, fits the text the index is brought
// up to date from.
TEST_F(SearchIndexTest, OnlyChangedSearchTextIsQueuedAndTheWidestTextFits)
{
    db::Database &database = *core::dmModule()->IBDatabase;
    common::MergeSearchIndexQueue(database, *common::FindSearchIndex(QStringLiteral("ITEMMASTER")));
    auto queued = [&] { return committed(QStringLiteral("select count(*) from ITEMMASTER_SEARCHQUEUE")).toInt(); };
    ASSERT_EQ(queued(), 0);
    exec(QStringLiteral("update ITEMMASTER set ITEMDESCRIPTION = 'Hex bolt', ITEMUNIT = 'EA' where ITEMCODE = 'HS-2'"));
    EXPECT_EQ(queued(), 0);
    exec(QStringLiteral("update ITEMMASTER set ITEMDESCRIPTION = 'Hex bolt ' where ITEMCODE = 'HS-2'"));
    EXPECT_EQ(queued(), 1);
    exec(QStringLiteral("update ITEMMASTER set ITEMBARCODE = '' where ITEMCODE = 'HS-2'"));
    EXPECT_EQ(queued(), 2);

    for (const common::SearchIndexDeclaration &d : common::SearchIndexDeclarations()) {
        SCOPED_TRACE(d.table.toStdString());
        int widest = 1; // the mark before the first column
        for (const common::SearchIndexColumn &c : d.columns) {
            // A whole number is at most eleven characters ("-2147483648").
            widest += 1 + (c.wholeNumber ? 11
                                         : committed(QStringLiteral("select f.RDB$CHARACTER_LENGTH from RDB$RELATION_FIELDS r "
                                                                    "join RDB$FIELDS f on f.RDB$FIELD_NAME = r.RDB$FIELD_SOURCE "
                                                                    "where r.RDB$RELATION_NAME = '%1' and r.RDB$FIELD_NAME = '%2'")
                                                         .arg(d.table, c.name))
                                               .toInt());
        }
        EXPECT_LE(widest, 8000);
    }
}

// Words whose fragments thousands of rows hold are left to the statement
// (the index would read more than the statement does to find its first
// rows); a rare word beside a common one is still served by the index,
// which then leads with the rare word's fragment.
TEST_F(SearchIndexTest, CommonWordsRunWithoutTheIndexAndARareOneBesideThemWith)
{
    exec(QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= 1800) DO BEGIN "
                        "INSERT INTO ITEMMASTER (ITEMCODE, ITEMDESCRIPTION, ITEMSTATUS) VALUES ('CW' || :I, "
                        "'Common widget ' || IIF(MOD(:I, 600) = 0, 'quixotic', 'plain'), 'Active'); "
                        "I = I + 1; END END"));
    db::Database &database = *core::dmModule()->IBDatabase;
    common::MergeSearchIndexQueue(database, *common::FindSearchIndex(QStringLiteral("ITEMMASTER")));
    TfrmTestItems *f = ShowTestItems();
    ASSERT_TRUE(activate(f));
    search(f, QStringLiteral("common widget"));
    EXPECT_FALSE(servedByIndex(f));
    EXPECT_EQ(listed(f).size(), 1800);
    EXPECT_EQ(listed(f), plainSearch({QStringLiteral("common"), QStringLiteral("widget")}));
    search(f, QStringLiteral("widget quixotic"));
    EXPECT_TRUE(servedByIndex(f));
    EXPECT_EQ(listed(f), (QStringList{QStringLiteral("CW1200"), QStringLiteral("CW1800"), QStringLiteral("CW600")}));
    EXPECT_EQ(listed(f), plainSearch({QStringLiteral("widget"), QStringLiteral("quixotic")}));

    // After a rebuild its counts tell the common fragments at once: the
    // same two searches, the same answers.
    common::RebuildSearchIndexes(database);
    EXPECT_EQ(committed(QStringLiteral("select ROWSHELD from ITEMMASTER_SEARCHFREQ where FRAG = 'QUI'")).toInt(), 3);
    search(f, QStringLiteral("common widget"));
    EXPECT_FALSE(servedByIndex(f));
    EXPECT_EQ(listed(f), plainSearch({QStringLiteral("common"), QStringLiteral("widget")}));
    search(f, QStringLiteral("widget quixotic"));
    EXPECT_TRUE(servedByIndex(f));
    EXPECT_EQ(listed(f), plainSearch({QStringLiteral("widget"), QStringLiteral("quixotic")}));
}

// A whole-number column is searched as the text CONTAINING sees.
TEST_F(SearchIndexTest, NumbersOfAWholeNumberColumn)
{
    for (const auto &[no, order] : std::initializer_list<std::pair<int, const char *>>{
             {1234, "SO-7"}, {51230, "SO-8"}, {-123, "SO-9"}, {999, "SO-123"}})
        exec(QStringLiteral("insert into SALESDELIVERYHEADER (DELIVERYNO, ORDERNUMBER, DELIVERYSTATUS) values (:N, :O, 'Planned')"),
             {{QStringLiteral("N"), no}, {QStringLiteral("O"), QString::fromLatin1(order)}});
    const common::SearchIndexDeclaration *index = common::FindSearchIndex(QStringLiteral("salesdeliveryheader"));
    ASSERT_TRUE(index);
    db::Database &database = *core::dmModule()->IBDatabase;
    db::Transaction t(&database, db::TransactionParams::read());
    t.start();
    auto rows = [&](const QString &where, const QVariantMap &params) {
        db::Query q(&database, QStringLiteral("select DELIVERYNO from SALESDELIVERYHEADER where ") + where
                                   + QStringLiteral(" order by DELIVERYNO"), &t);
        for (auto it = params.cbegin(); it != params.cend(); ++it)
            q.setParam(it.key(), it.value());
        q.execute();
        QStringList out;
        while (q.next())
            out << q.value(0).toString();
        return out;
    };
    const QString terms = QStringLiteral("(DELIVERYNO containing cast(:W as varchar(20)) or ORDERNUMBER containing "
                                         "cast(:W as varchar(20)) or DELIVERYSTATUS containing cast(:W as varchar(20)))");
    for (const char *word : {"123", "-12", "230", "12", "7"}) {
        SCOPED_TRACE(word);
        const QVariantMap w{{QStringLiteral("W"), QString::fromLatin1(word)}};
        const common::SearchIndexNarrowing n = common::NarrowSearchByIndex(
            database, &t, *index, QStringLiteral("SYSUNIQUEID"), {QString::fromLatin1(word)}, false);
        EXPECT_EQ(n.usable, qstrlen(word) >= 3);
        const QStringList plain = rows(terms, w);
        if (n.usable) {
            EXPECT_EQ(rows(n.condition + QStringLiteral(" and ") + terms, w), plain);
        }
    }
    EXPECT_EQ(rows(terms, {{QStringLiteral("W"), QStringLiteral("123")}}),
              (QStringList{QStringLiteral("-123"), QStringLiteral("999"), QStringLiteral("1234"), QStringLiteral("51230")}));
}

// The rebuild makes exactly the rows the triggers made, for every list,
// and the searches find the same rows after it.
TEST_F(SearchIndexTest, TheRebuildMakesTheIndexTheTriggersKeep)
{
    exec(QStringLiteral("insert into CUSTOMERMASTER (CUSTOMER, CUSTOMERADDRESS1, CUSTOMEREMAIL) values ('Müller GmbH', "
                        "'Hauptstraße 5', 'info@mueller.example')"));
    exec(QStringLiteral("insert into SUPPLIERMASTER (SUPPLIER, SUPPLIERPHONE) values ('Bolt Supplies', '555 0100')"));
    exec(QStringLiteral("insert into CONTACTMASTER (CONTACTNAME, CONTACTEMAIL) values ('Ann Lee', 'ann@example.com')"));
    exec(QStringLiteral("insert into SALESHEADER (ORDERNUMBER, ORDERDESCRIPTION, CUSTOMER) values ('SO100', 'Bolts "
                        "for the bridge', 'Müller GmbH')"));
    exec(QStringLiteral("insert into SALESDELIVERYHEADER (DELIVERYNO, ORDERNUMBER) values (4711, 'SO100')"));
    exec(QStringLiteral("insert into JOBHEADER (ORDERNUMBER, ORDERDESCRIPTION, CUSTOMER) values ('J100', 'Bridge "
                        "bearings', 'Müller GmbH')"));
    exec(QStringLiteral("insert into PURCHASEHEADER (ORDERNUMBER, SUPPLIER, ORDERSTATUS) values ('PO100', "
                        "'Bolt Supplies', 'Open')"));
    exec(QStringLiteral("insert into PURCHASERECEIPTS (RECEIPTNUMBER, RECEIPTSTYLE, SUPPLIER, RECEIPTREFERENCE) values "
                        "(812, 'Receipts No Order', 'Bolt Supplies', 'Slip 4417')"));
    exec(QStringLiteral("insert into PURCHASEINVOICES (SUPPLIER, PURCHASEINVREFERENCE) values ('Bolt Supplies', "
                        "'Bridge bolts')"));
    exec(QStringLiteral("insert into SALESINVOICEHEADER (INVOICENUMBER, CUSTOMER) values ('INV100', 'Müller GmbH')"));
    exec(QStringLiteral("insert into CALLNOTES (TICKETID, CALLMETHOD, CALLCONTACT, COMPANYNAME) values (1042, 'Phone', "
                        "'Ann Lee', 'Müller GmbH')"));
    exec(QStringLiteral("update CUSTOMERMASTER set CUSTOMERADDRESS1 = 'Nebenweg 7' where CUSTOMER = 'Müller GmbH'"));
    // Every queue brought into its index: the index the triggers keep.
    QMap<QString, QStringList> byTriggers;
    for (const common::SearchIndexDeclaration &d : common::SearchIndexDeclarations()) {
        EXPECT_GT(common::MergeSearchIndexQueue(*core::dmModule()->IBDatabase, d), 0) << d.table.toStdString();
        byTriggers.insert(d.table, fragments(d.table));
        EXPECT_FALSE(byTriggers.value(d.table).isEmpty()) << d.table.toStdString();
    }
    TfrmTestItems *f = ShowTestItems();
    ASSERT_TRUE(activate(f));
    search(f, QStringLiteral("hex bolt"));
    const QStringList before = listed(f);

    QStringList told;
    const QList<common::SearchIndexRebuild> done =
        common::RebuildSearchIndexes(*core::dmModule()->IBDatabase,
                                     [&](const common::SearchIndexRebuild &r) { told << r.table; });
    ASSERT_EQ(done.size(), common::SearchIndexDeclarations().size());
    EXPECT_EQ(told.size(), done.size());
    for (const common::SearchIndexRebuild &r : done) {
        SCOPED_TRACE(r.table.toStdString());
        EXPECT_EQ(fragments(r.table), byTriggers.value(r.table));
        EXPECT_EQ(r.fragments, committed(QStringLiteral("select count(*) from %1")
                                             .arg(common::FindSearchIndex(r.table)->indexTable()))
                                   .toLongLong());
        // Whether it switched them off while it filled or not, the index
        // table's indexes are on after it.
        EXPECT_EQ(committed(QStringLiteral("select count(*) from RDB$INDICES where RDB$RELATION_NAME = '%1' "
                                           "and coalesce(RDB$INDEX_INACTIVE, 0) = 0")
                                .arg(common::FindSearchIndex(r.table)->indexTable()))
                      .toInt(),
                  2);
    }
    EXPECT_EQ(done.first().rows, committed(QStringLiteral("select count(*) from ITEMMASTER")).toLongLong());
    search(f, QStringLiteral("hex bolt"));
    EXPECT_EQ(listed(f), before);
    EXPECT_TRUE(common::HasSearchIndexes(*core::dmModule()->IBDatabase));
}

} // namespace
