// The item pick list (lookup 1004) over 200,000 items, embedded: how soon
// it shows its first 50 rows when it opens, how soon a two-word search
// shows its first rows when the words are common (typed in its box, and as
// the search a lookup editor opens it with), and how long a search that
// finds nothing takes against the same statement run directly over the
// Firebird client (prepared once, bound and fetched by hand).
//
// The list is opened as every lookup field opens it (GetLookupValue); a
// figure is taken when the dialog's event loop first runs, that is when
// the dialog is on the screen with its rows. Each figure is the median of
// several runs.

#include "benchsupport.h"

#include "common/frmqrylookup.h"
#include "common/lookupvalues.h"
#include "core/maindm.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/grideditors.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <firebird/Interface.h>
#include <functional>

namespace {

constexpr int kRows = 200000;
constexpr int kRuns = 9;
constexpr int kItems = 1004;

// Opens the pick list with the search text; Shown runs on the open dialog
// (its time since the call so far in ms), then the dialog is cancelled.
void openPickList(const QString &search, const std::function<void(common::TfrmqryLookup &, double)> &shown)
{
    QElapsedTimer t;
    t.start();
    QTimer::singleShot(0, [&] {
        const double ms = double(t.nsecsElapsed()) / 1e6;
        common::TfrmqryLookup *f = common::frmqryLookup();
        if (!f) {
            std::printf("# the pick list did not open\n");
            return;
        }
        shown(*f, ms);
        f->btnCancel->click();
    });
    common::GetLookupValue(kItems, search);
}

// The search typed into the open dialog's box: the time until its rows show.
} // namespace

int benchMain(int argc, char **argv)
{
    bench::preferOffscreen();
    QApplication app(argc, argv);
    bench::prepareRun(true);

    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/lookups.fdb");
    bench::makeItemsCompany(path, kRows);
    core::TdmModule dm;
    bench::attachModule(dm, path);

    // --- opening: the first 50 rows on the screen
    std::vector<double> openTimes;
    for (int i = 0; i < kRuns; ++i)
        openPickList(QString(), [&](common::TfrmqryLookup &f, double ms) {
            openTimes.push_back(ms);
            if (i == 0)
                std::printf("# opened with %d rows read of %d, first %s\n", f.qrySearch_->recordCount(), kRows,
                            qPrintable(f.qrySearch_->fieldByName(QStringLiteral("ITEMCODE")).asString()));
        });

    // --- a two-word search of common words: as the editor opens the list
    // with it, and typed into the open list's box
    std::vector<double> initialTimes;
    int initialRows = 0;
    for (int i = 0; i < kRuns; ++i)
        openPickList(QStringLiteral("steel bolt"), [&](common::TfrmqryLookup &f, double ms) {
            initialTimes.push_back(ms);
            initialRows = f.DBView->dataModel()->rowCount();
        });
    std::printf("# opened on \"steel bolt\": %d rows shown first\n", initialRows);

    std::vector<double> commonTimes, emptyTimes, directTimes;
    int commonRows = 0, noRows = -1, directRows = -1, plainRows = -1;
    bool served = false;
    double withoutIndex = 0;
    openPickList(QString(), [&](common::TfrmqryLookup &f, double) {
        for (int i = 0; i < kRuns; ++i)
            commonTimes.push_back(bench::timeTypedSearch(f.GridSearch, f.DBView, QStringLiteral("steel bolt"), &commonRows));
        for (int i = 0; i < kRuns; ++i)
            emptyTimes.push_back(bench::timeTypedSearch(f.GridSearch, f.DBView, QStringLiteral("walnut veneer"), &noRows));

        // The same statement, as the search left it, run directly.
        const QString sql = f.qrySearch_->selectSql();
        QVariantMap params;
        for (const QString &name : db::parseNamedParams(sql).names)
            params.insert(name, f.qrySearch_->param(name));
        std::printf("# statement: %s\n", qPrintable(QString(sql).replace(QLatin1Char('\n'), QLatin1Char(' '))));
        Firebird::IMaster *master = Firebird::fb_get_master_interface();
        Firebird::ThrowStatusWrapper st(master->getStatus());
        Firebird::ITransaction *tra = dm.ReadTransaction->handle();
        {
            bench::DirectRun run(&st, dm.IBDatabase->attachment(), tra, sql, params);
            for (int i = 0; i < kRuns; ++i) {
                QElapsedTimer t;
                t.start();
                directRows = run.run(tra);
                directTimes.push_back(double(t.nsecsElapsed()) / 1e6);
            }
        }
        st.dispose();
        withoutIndex = bench::median(bench::timeWithoutIndexRuns(dm, *f.qrySearch_, kRuns, &plainRows, &served));
    });
    // The statement without the word index: the rows it finds are the
    // search's, and its time is what the index saves.
    std::printf("# \"walnut veneer\" %s by the word index: %d rows; without the index %d\n",
                served ? "served" : "not served", noRows, plainRows);
    std::printf("# \"steel bolt\" typed: %d rows shown first; \"walnut veneer\": %d rows, directly %d\n", commonRows,
                noRows, directRows);

    const double empty = bench::median(emptyTimes);
    const double direct = bench::median(directTimes);
    bench::report("picklist_open_first_rows", bench::median(openTimes), "ms");
    bench::report("picklist_opened_on_two_common_words", bench::median(initialTimes), "ms");
    bench::report("picklist_search_two_common_words_first_rows", bench::median(commonTimes), "ms");
    bench::report("picklist_search_no_match", empty, "ms");
    bench::report("picklist_search_no_match_direct", direct, "ms");
    bench::report("picklist_search_no_match_ratio", empty / direct, "x");
    bench::report("picklist_search_no_match_without_index", withoutIndex, "ms");

    dm.ReadTransaction->commit();
    dm.IBDatabase->close();
    core::setDmModule(nullptr);
    return 0;
}
