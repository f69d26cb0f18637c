// The customer master "Customers" over 200,000 customers, embedded: how
// soon its list shows its first rows when the screen opens (from its open
// routine, as the menu opens it), how soon a quick search shows its first
// rows, how long a search that finds nothing takes against the same
// statement run directly over the Firebird client, how soon the Detail page
// of a list row shows (Enter on the row), how long saving a change there
// takes (F6: the checks, the update, the re-read and the refresh of the
// page), and, for the record, how long the open routine takes to show a
// customer well down the list (the list is read up to it).
//
// Each figure is the median of several runs.

#include "benchsupport.h"

#include "common/searchindex.h"

#include "core/maindm.h"
#include "core/documenthost.h"
#include "crm/customers/frmcustomermaster.h"
#include "documents/documentservices.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"
#include "platform/ui/dbgrid.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>

namespace {

constexpr int kRows = 200000;
constexpr int kRuns = 9;

crm::TfrmCustomerMaster *openCustomers(const QString &Customer = QString())
{
    crm::ShowCustomerMaster(Customer, 0);
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *f = qobject_cast<crm::TfrmCustomerMaster *>(w); f && f->isVisible())
            return f;
    return nullptr;
}

void closeCustomers(crm::TfrmCustomerMaster *f)
{
    f->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

// Customers "Customer 000001" …, in towns and streets of a few words, every
// 50th in-active, with a phone and a primary contact each, who is one of the
// customer's contacts.
void addCustomers(const QString &Path, int Rows)
{
    QElapsedTimer made;
    made.start();
    db::Database fill;
    fill.setDatabaseName(Path);
    fill.setParams({QStringLiteral("user_name=SYSDBA")});
    fill.open();
    db::runInOwnTransaction(fill, [&](db::Transaction &t) {
        db::execSql(fill,
                    QStringLiteral(
                        "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= %1) DO BEGIN "
                        "INSERT INTO CUSTOMERMASTER (CUSTOMER, CUSTOMERTYPE, CUSTOMERSTATUS, CUSTOMERSTYLE, "
                        "CUSTOMERADDRESS1, CUSTOMERADDRESS2, CUSTOMERADDRESS3, PRIMARYCONTACT, CUSTOMERPHONE) VALUES ("
                        "'Customer ' || LPAD(CAST(:I AS VARCHAR(10)), 6, '0'), 'Trade', "
                        "IIF(MOD(:I, 50) = 0, 'InActive', 'Active'), IIF(MOD(:I, 9) = 0, 'Prospect', 'Customer'), "
                        "(:I) || ' ' || DECODE(MOD(:I, 4), 0, 'Harbour', 1, 'Quay', 2, 'Wharf', 'Dock') || ' Road', "
                        "DECODE(MOD(:I, 5), 0, 'North', 1, 'South', 2, 'East', 3, 'West', 'Central'), "
                        "DECODE(MOD(:I, 3), 0, 'Port Town', 1, 'Bay City', 'Riverside'), "
                        "DECODE(MOD(:I, 6), 0, 'Jo', 1, 'Sam', 2, 'Alex', 3, 'Kim', 4, 'Lee', 'Max') || ' Reyes', "
                        "'555 ' || LPAD(CAST(:I AS VARCHAR(10)), 6, '0')); "
                        "INSERT INTO CONTACTMASTER (CONTACTNAME, CONTACTTYPE, COMPANYLINKEDTO) VALUES ("
                        "DECODE(MOD(:I, 6), 0, 'Jo', 1, 'Sam', 2, 'Alex', 3, 'Kim', 4, 'Lee', 'Max') || ' Reyes', "
                        "'Customer', 'Customer ' || LPAD(CAST(:I AS VARCHAR(10)), 6, '0')); I = I + 1; END END")
                        .arg(Rows),
                    {}, &t);
    });
    db::runInOwnTransaction(fill, [&](db::Transaction &t) {
        db::execSql(fill, QStringLiteral("SET STATISTICS INDEX CUSTOMERMASTER_KEY"), {}, &t);
    });
    // The load queued every customer and contact: the word indexes made
    // again from the rows, as after any bulk load.
    common::RebuildSearchIndexes(fill);
    fill.close();
    std::printf("# %d customers added in %lld ms\n", Rows, made.elapsed());
}

} // namespace

int benchMain(int argc, char **argv)
{
    bench::preferOffscreen();
    QApplication app(argc, argv);
    bench::prepareRun(true);

    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/customermaster.fdb");
    bench::cachedCompany(path, QStringLiteral("customers-%1").arg(kRows), [](const QString &File) {
        bench::makeItemsCompany(File, 0);
        addCustomers(File, kRows);
    });
    core::TdmModule dm;
    bench::attachModule(dm, path);
    // The additional fields of the Detail page are the documents'.
    core::installDocumentHost(&documents::documentHost());

    // --- the screen opening: its list's first rows on the screen
    std::vector<double> openTimes;
    for (int i = 0; i < kRuns; ++i) {
        QElapsedTimer t;
        t.start();
        crm::TfrmCustomerMaster *f = openCustomers();
        QCoreApplication::processEvents();
        openTimes.push_back(double(t.nsecsElapsed()) / 1e6);
        if (!f || f->DBView->dataModel()->rowCount() == 0) {
            std::printf("# the list did not show its rows\n");
            return 1;
        }
        if (i == 0)
            std::printf("# opened with %d rows read of %d, first %s\n", f->qryMaster_->recordCount(), kRows,
                        qPrintable(f->DBView->dataModel()->index(0, 0).data().toString()));
        closeCustomers(f);
    }

    // --- the quick search
    crm::TfrmCustomerMaster *f = openCustomers();
    QCoreApplication::processEvents();
    std::vector<double> commonTimes, emptyTimes, directTimes;
    int commonRows = 0, noRows = -1, directRows = -1;
    for (int i = 0; i < kRuns; ++i)
        commonTimes.push_back(bench::timeTypedSearch(f->GridSearch, f->DBView, QStringLiteral("harbour"), &commonRows));
    for (int i = 0; i < kRuns; ++i)
        emptyTimes.push_back(bench::timeTypedSearch(f->GridSearch, f->DBView, QStringLiteral("walnut veneer"), &noRows));
    std::printf("# statement: %s\n",
                qPrintable(f->qryMaster_->selectSql().replace(QLatin1Char('\n'), QLatin1Char(' '))));
    directTimes = bench::timeDirectRuns(dm, *f->qryMaster_, kRuns, &directRows);
    std::printf("# \"harbour\": %d rows shown first; \"walnut veneer\": %d rows, directly %d\n", commonRows, noRows,
                directRows);
    // The statement without the word index: the rows it finds are the
    // search's, and its time is what the index saves.
    int plainRows = -1;
    bool served = false;
    const double withoutIndex =
        bench::median(bench::timeWithoutIndexRuns(dm, *f->qryMaster_, kRuns, &plainRows, &served));
    std::printf("# \"walnut veneer\" %s by the word index: %d rows; without the index %d\n",
                served ? "served" : "not served", noRows, plainRows);
    closeCustomers(f);

    // --- the Detail page of a list row (Enter), and a change saved there
    f = openCustomers();
    QCoreApplication::processEvents();
    std::vector<double> detailTimes, saveTimes;
    for (int i = 0; i < kRuns; ++i) {
        f->pcMaster->setCurrentWidget(f->tsList);
        QCoreApplication::processEvents();
        f->qryMaster_->first();
        for (int step = 0; step < 3 + i * 4; ++step)
            f->qryMaster_->next();
        const QString name = f->qryMaster_->fieldByName(QStringLiteral("CUSTOMER")).asString();
        f->DBView->setFocus();
        QElapsedTimer t;
        t.start();
        QTest::keyClick(f->DBView, Qt::Key_Return);
        QCoreApplication::processEvents();
        detailTimes.push_back(double(t.nsecsElapsed()) / 1e6);
        db::SqlDataSet *entry = f->qryMasterEntry_;
        if (f->pcMaster->currentWidget() != f->tsEntry
            || entry->fieldByName(QStringLiteral("CUSTOMER")).asString() != name) {
            std::printf("# %s was not shown\n", qPrintable(name));
            return 1;
        }
        entry->edit();
        entry->fieldByName(QStringLiteral("CUSTOMERFAX")).setValue(QStringLiteral("555 9%1").arg(i));
        t.restart();
        f->acSave->trigger();
        QCoreApplication::processEvents();
        saveTimes.push_back(double(t.nsecsElapsed()) / 1e6);
        if (entry->state() != db::DataSetState::Browse)
            std::printf("# %s was not saved\n", qPrintable(name));
    }
    closeCustomers(f);

    // --- the open routine on a customer far down the list
    std::vector<double> onCustomerTimes;
    for (int i = 0; i < kRuns; ++i) {
        const QString name = QStringLiteral("Customer %1").arg(1001 + i * 7919, 6, 10, QLatin1Char('0'));
        QElapsedTimer t;
        t.start();
        f = openCustomers(name);
        QCoreApplication::processEvents();
        onCustomerTimes.push_back(double(t.nsecsElapsed()) / 1e6);
        if (f->qryMasterEntry_->fieldByName(QStringLiteral("CUSTOMER")).asString() != name)
            std::printf("# %s was not shown\n", qPrintable(name));
        closeCustomers(f);
    }
    const int saved = db::selectValue(*dm.IBDatabase,
                                      QStringLiteral("select count(*) from CUSTOMERMASTER where CUSTOMERFAX starting '555 9'"),
                                      {}, dm.ReadTransaction)
                          .toInt();
    std::printf("# %d customers saved\n", saved);

    const double empty = bench::median(emptyTimes);
    const double direct = bench::median(directTimes);
    bench::report("customermaster_open_first_rows", bench::median(openTimes), "ms");
    bench::report("customermaster_quicksearch_first_rows", bench::median(commonTimes), "ms");
    bench::report("customermaster_quicksearch_no_match", empty, "ms");
    bench::report("customermaster_quicksearch_no_match_direct", direct, "ms");
    bench::report("customermaster_quicksearch_no_match_ratio", empty / direct, "x");
    bench::report("customermaster_quicksearch_no_match_without_index", withoutIndex, "ms");
    bench::report("customermaster_detail_page_of_row", bench::median(detailTimes), "ms");
    bench::report("customermaster_save_change", bench::median(saveTimes), "ms");
    bench::report("customermaster_open_on_customer_far_down", bench::median(onCustomerTimes), "ms");

    dm.ReadTransaction->commit();
    dm.IBDatabase->close();
    core::setDmModule(nullptr);
    return 0;
}
