/*
 * Gives list tests a form, a routine that opens it and a fixture that drives it. A test calls
 * ShowTestItems, which hands the shared pointer frmTestItems to the open routine, then types
 * through search and reads the outcome back through cells. fillCompany writes the items to the
 * setup database and rebuilds the search index last, once all rows are in. Writes during a test go
 * through exec instead, which uses the data module's database.
 */
#pragma once
// A list screen over the item master, opened through its open routine like
// every screen, and a company copy whose item master holds a few thousand
// items with words that many of them share (filled once per test
// executable, copied per case).

#include "platform/ui/uitest.h"

#include "common/listconfiguration.h"
#include "common/listgrid.h"
#include "common/screenprep.h"
#include "common/searchindex.h"
#include "core/maindm.h"

#include <QLineEdit>

namespace listtest {

constexpr int kItems = 3000;

class TfrmTestItems : public ui::TScreenForm {
public:
    explicit TfrmTestItems(int listTag = 0, bool goFirst = true)
        : TScreenForm(QStringLiteral("frmTestItems"), QStringLiteral("Test Items"))
    {
        ui::ScreenDeclaration d;
        d.master.selectSql = QStringLiteral("select SYSUNIQUEID, ITEMCODE, ITEMDESCRIPTION, ITEMUNIT, ITEMSTATUS, "
                                            "ITEMBARCODE from ITEMMASTER order by ITEMCODE");
        d.master.updateTable = QStringLiteral("ITEMMASTER");
        d.master.description = goFirst ? QStringLiteral("GoFirst") : QString();
        // The entry query binds :SYSUNIQUEID to one item, so the master statement above has to
        // keep that column although no list column shows it.
        d.entry.selectSql = QStringLiteral("select * from ITEMMASTER where SYSUNIQUEID=:SYSUNIQUEID");
        d.entry.updateTable = QStringLiteral("ITEMMASTER");
        d.listViewTag = listTag;
        // A user-configured list has its columns made from its fields.
        if (listTag != common::kUserConfiguredListTag)
            d.listColumns = {{QStringLiteral("ITEMCODE"), QStringLiteral("Item Code"), 90},
                             {QStringLiteral("ITEMDESCRIPTION"), QStringLiteral("Description"), 220},
                             {QStringLiteral("ITEMUNIT"), QStringLiteral("Unit"), 60},
                             {QStringLiteral("ITEMSTATUS"), QStringLiteral("Status"), 80},
                             {QStringLiteral("ITEMBARCODE"), QStringLiteral("Barcode"), 100}};
        d.entryFields = {{.field = QStringLiteral("ITEMCODE"), .caption = QStringLiteral("Item Code")},
                         {.field = QStringLiteral("ITEMDESCRIPTION"), .caption = QStringLiteral("Description")}};
        d.statusCaption = QStringLiteral("Include Obsolete Status");
        d.statusConditionName = QStringLiteral("StatusExclude");
        // Of the rows fillCompany adds, this condition drops seven: the six numbered by multiples
        // of 500 and OLD1. That leaves 2996 of 3003.
        d.statusCondition = QStringLiteral("ITEMSTATUS<>'Obsolete'");
        d.requiredFields = {{QStringLiteral("ITEMCODE"), QStringLiteral("Please enter a Code")}};
        declare(d, common::companyScreenContext());
        resize(800, 500);
    }
};

// A QPointer turns null by itself when the form is destroyed, so a test can tell a closed screen
// from an open one.
inline QPointer<TfrmTestItems> frmTestItems;

inline TfrmTestItems *ShowTestItems(int listTag = 0, bool goFirst = true)
{
    return common::OpenScreen(frmTestItems, {}, {}, listTag, goFirst);
}

class ListScreenTest : public uitest::UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        testsupport::setUpDone("ListScreenTest");
    }

    QString companyKind() const override { return QStringLiteral("listscreen"); }
    void fillCompany(db::Database &setup) override
    {
        UiTest::fillCompany(setup);
        // This local exec hides the member exec, which would write to the data module's database
        // and not to the setup database passed in.
        const auto exec = [&setup](const QString &sql) {
            db::runInOwnTransaction(setup, [&](db::Transaction &t) { db::execSql(setup, sql, {}, &t); });
        };
        // The values cycle with the counter. Item 1 becomes ITM00001, 'Brass nut M8', BOX, barcode
        // 9400000001; item 500 becomes 'Nylon bolt M6', EA, Obsolete. The divisors 3, 4 and 5 give
        // 60 descriptions, each on 50 of the 3000 items, so changing kItems shifts any count a
        // test expects.
        exec(QStringLiteral(
            "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= %1) DO BEGIN "
            "INSERT INTO ITEMMASTER (ITEMCODE, ITEMDESCRIPTION, ITEMUNIT, ITEMSTATUS, ITEMBARCODE) VALUES ("
            "'ITM' || LPAD(CAST(:I AS VARCHAR(10)), 5, '0'), "
            "DECODE(MOD(:I, 3), 0, 'Steel', 1, 'Brass', 'Nylon') || ' ' || "
            "DECODE(MOD(:I, 4), 0, 'bolt', 1, 'nut', 2, 'washer', 'screw') || ' M' || (6 + MOD(:I, 5) * 2), "
            "DECODE(MOD(:I, 2), 0, 'EA', 'BOX'), "
            "IIF(MOD(:I, 500) = 0, 'Obsolete', 'Active'), '94' || LPAD(CAST(:I AS VARCHAR(10)), 8, '0')); "
            "I = I + 1; END END")
                 .arg(kItems));
        // The doubled quote stores a single apostrophe, which gives a search text with a quote in
        // it a row to find.
        exec(QStringLiteral("INSERT INTO ITEMMASTER (ITEMCODE, ITEMDESCRIPTION, ITEMUNIT, ITEMSTATUS) "
                            "VALUES ('OB1', 'O''Brien fitting', 'EA', 'Active')"));
        // Walnut holds 'nut' inside a word, while 750 of the numbered items have it as a word of
        // its own, so this row tells the two kinds of match apart. CRATE is a unit that no
        // numbered item has.
        exec(QStringLiteral("INSERT INTO ITEMMASTER (ITEMCODE, ITEMDESCRIPTION, ITEMUNIT, ITEMSTATUS) "
                            "VALUES ('WAL1', 'Walnut panel', 'CRATE', 'Active')"));
        exec(QStringLiteral("INSERT INTO ITEMMASTER (ITEMCODE, ITEMDESCRIPTION, ITEMUNIT, ITEMSTATUS) "
                            "VALUES ('OLD1', 'Retired widget', 'EA', 'Obsolete')"));
        // A load of thousands of items is followed by the rebuild of the
        // word index, as after an import.
        common::RebuildSearchIndexes(setup);
    }

    void TearDown() override
    {
        // Screens close first, so the base fixture's teardown runs with the forms already dealt
        // with.
        closeScreens(false);
        UiTest::TearDown();
    }

    void exec(const QString &sql, const QVariantMap &params = {})
    {
        db::Database &database = *core::dmModule()->IBDatabase;
        // The write has a transaction of its own; the shared read transaction is then
        // commit-retained, but only if it was already open.
        db::runInOwnTransaction(database, [&](db::Transaction &t) { db::execSql(database, sql, params, &t); });
        if (core::dmModule()->ReadTransaction->inTransaction())
            core::dmModule()->ReadTransaction->commitRetaining();
    }

    // Types the text into the search box and presses Enter, as a user does.
    static void search(TfrmTestItems *f, const QString &text)
    {
        // keyClicks adds to what the box holds, so a second search without this would run on both
        // texts joined.
        f->GridSearch->clear();
        QTest::keyClicks(f->GridSearch, text);
        QTest::keyClick(f->GridSearch, Qt::Key_Return);
    }

    // The texts of a column of the grid's rows, as the cells show them.
    static QStringList cells(TfrmTestItems *f, int column)
    {
        QStringList out;
        ui::TDataSetModel *m = f->DBView->dataModel();
        // data() without a role asks for the display text, and an empty value comes out as an
        // empty string, so the list has one text for each row the model reports.
        for (int row = 0; row < m->rowCount(); ++row)
            out << m->index(row, column).data().toString();
        return out;
    }
};

} // namespace listtest
