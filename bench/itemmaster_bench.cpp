// The item master "Items" over 200,000 items, embedded: how soon its list
// shows its first rows when the screen opens (from its open routine, as
// the menu opens it), how soon a two-word quick search of common words
// shows its first rows, how long a search that finds nothing takes against
// the same statement run directly over the Firebird client, and how long
// saving one new item takes (F6 on its Detail page: the checks of the
// code and bar code against the other items, the insert, the re-read and
// the refresh of the page).
//
// Each figure is the median of several runs.

#include "benchsupport.h"

#include "core/maindm.h"
#include "items/master/frmitemmaster.h"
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

items::TfrmItemMaster *openItems()
{
    items::ShowItemMaster();
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *f = qobject_cast<items::TfrmItemMaster *>(w); f && f->isVisible())
            return f;
    return nullptr;
}

void closeItems(items::TfrmItemMaster *f)
{
    f->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

} // namespace

int benchMain(int argc, char **argv)
{
    bench::preferOffscreen();
    QApplication app(argc, argv);
    bench::prepareRun(true);

    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/itemmaster.fdb");
    bench::makeItemsCompany(path, kRows);
    core::TdmModule dm;
    bench::attachModule(dm, path);

    // --- the screen opening: its list's first rows on the screen
    std::vector<double> openTimes;
    for (int i = 0; i < kRuns; ++i) {
        QElapsedTimer t;
        t.start();
        items::TfrmItemMaster *f = openItems();
        QCoreApplication::processEvents();
        openTimes.push_back(double(t.nsecsElapsed()) / 1e6);
        if (!f || f->DBView->dataModel()->rowCount() == 0) {
            std::printf("# the list did not show its rows\n");
            return 1;
        }
        if (i == 0)
            std::printf("# opened with %d rows read of %d, first %s\n", f->qryMaster_->recordCount(), kRows,
                        qPrintable(f->DBView->dataModel()->index(0, 0).data().toString()));
        closeItems(f);
    }

    // --- the quick search
    items::TfrmItemMaster *f = openItems();
    QCoreApplication::processEvents();
    std::vector<double> commonTimes, emptyTimes, directTimes;
    int commonRows = 0, noRows = -1, directRows = -1;
    for (int i = 0; i < kRuns; ++i)
        commonTimes.push_back(bench::timeTypedSearch(f->GridSearch, f->DBView, QStringLiteral("steel bolt"), &commonRows));
    for (int i = 0; i < kRuns; ++i)
        emptyTimes.push_back(bench::timeTypedSearch(f->GridSearch, f->DBView, QStringLiteral("walnut veneer"), &noRows));

    // The same statement, as the search left it, run directly.
    std::printf("# statement: %s\n",
                qPrintable(f->qryMaster_->selectSql().replace(QLatin1Char('\n'), QLatin1Char(' '))));
    directTimes = bench::timeDirectRuns(dm, *f->qryMaster_, kRuns, &directRows);
    std::printf("# \"steel bolt\": %d rows shown first; \"walnut veneer\": %d rows, directly %d\n", commonRows, noRows,
                directRows);
    // The statement without the word index: the rows it finds are the
    // search's, and its time is what the index saves.
    int plainRows = -1;
    bool served = false;
    const double withoutIndex =
        bench::median(bench::timeWithoutIndexRuns(dm, *f->qryMaster_, kRuns, &plainRows, &served));
    std::printf("# \"walnut veneer\" %s by the word index: %d rows; without the index %d\n",
                served ? "served" : "not served", noRows, plainRows);

    // --- saving one new item: started under its code, a unit and a bar
    // code given, then F6
    f->GridSearch->clear();
    QTest::keyClick(f->GridSearch, Qt::Key_Return);
    QCoreApplication::processEvents();
    std::vector<double> saveTimes;
    for (int i = 0; i < kRuns; ++i) {
        f->startNewItemWithCode(QStringLiteral("BENCH%1").arg(i, 2, 10, QLatin1Char('0')));
        db::SqlDataSet *entry = f->qryMasterEntry_;
        if (entry->state() != db::DataSetState::Insert) {
            std::printf("# no new item was started\n");
            return 1;
        }
        entry->fieldByName(QStringLiteral("ITEMUNIT")).setValue(QStringLiteral("EA"));
        entry->fieldByName(QStringLiteral("ITEMDESCRIPTION")).setValue(QStringLiteral("Bench item"));
        entry->fieldByName(QStringLiteral("ITEMBARCODE")).setValue(QStringLiteral("77%1").arg(i, 8, 10, QLatin1Char('0')));
        QElapsedTimer t;
        t.start();
        f->acSave->trigger();
        QCoreApplication::processEvents();
        saveTimes.push_back(double(t.nsecsElapsed()) / 1e6);
        if (entry->state() != db::DataSetState::Browse)
            std::printf("# the item was not saved\n");
    }
    const int saved = db::selectValue(*dm.IBDatabase,
                                      QStringLiteral("select count(*) from ITEMMASTER where ITEMCODE starting 'BENCH'"),
                                      {}, dm.ReadTransaction)
                          .toInt();
    std::printf("# %d new items saved\n", saved);
    closeItems(f);

    const double empty = bench::median(emptyTimes);
    const double direct = bench::median(directTimes);
    bench::report("itemmaster_open_first_rows", bench::median(openTimes), "ms");
    bench::report("itemmaster_quicksearch_two_common_words_first_rows", bench::median(commonTimes), "ms");
    bench::report("itemmaster_quicksearch_no_match", empty, "ms");
    bench::report("itemmaster_quicksearch_no_match_direct", direct, "ms");
    bench::report("itemmaster_quicksearch_no_match_ratio", empty / direct, "x");
    bench::report("itemmaster_quicksearch_no_match_without_index", withoutIndex, "ms");
    bench::report("itemmaster_save_new_item", bench::median(saveTimes), "ms");

    dm.ReadTransaction->commit();
    dm.IBDatabase->close();
    core::setDmModule(nullptr);
    return 0;
}
