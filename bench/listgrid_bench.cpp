// The list page over 200,000 items, embedded: how soon it shows its first
// rows when it opens, how soon a two-word quick search over its text
// columns shows its first rows when the words are common, and how long a
// search that finds nothing takes against the same statement run directly
// over the Firebird client (prepared once, bound and fetched by hand); and
// how soon long pasted texts end, and a search of the most words it takes.
//
// The screen is a list screen of the framework opened through its open
// routine (PrepareScreen, the list set-up with the user's layout), the
// searches are the quick search typed into its box. Each figure is the
// median of several runs.

#include "benchitems.h"
#include "benchsupport.h"

#include "common/listgrid.h"
#include "common/screenprep.h"
#include "core/maindm.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"
#include "platform/ui/screenform.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>
#include <firebird/Interface.h>

using bench::ShowBenchItems;
using bench::TfrmBenchItems;
using bench::closeScreen;

namespace {

constexpr int kRows = 200000;
constexpr int kRuns = 9;

} // namespace

int benchMain(int argc, char **argv)
{
    bench::preferOffscreen();
    QApplication app(argc, argv);
    bench::prepareRun(true);

    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/listgrid.fdb");
    bench::makeItemsCompany(path, kRows);
    core::TdmModule dm;
    bench::attachModule(dm, path);

    // --- the list page opening: first rows shown
    auto openTimes = [&](bool goFirst, const char *firstCode) {
        std::vector<double> times;
        for (int i = 0; i < kRuns; ++i) {
            QElapsedTimer t;
            t.start();
            TfrmBenchItems *f = ShowBenchItems(goFirst);
            QCoreApplication::processEvents();
            const double ms = double(t.nsecsElapsed()) / 1e6;
            if (f->DBView->dataModel()->rowCount() == 0 || (i == 0 && goFirst
                && f->DBView->dataModel()->index(0, 0).data().toString() != QLatin1String(firstCode)))
                std::printf("# the list did not show its rows\n");
            if (i == 0)
                std::printf("# opened with %d rows read of %d\n", f->qryMaster_->recordCount(), kRows);
            times.push_back(ms);
            closeScreen();
        }
        return bench::median(times);
    };
    const double openFirst = openTimes(true, "ITM0000001");
    const double openLast = openTimes(false, "");

    // --- the quick search, typed into the box
    TfrmBenchItems *f = ShowBenchItems(true);
    QCoreApplication::processEvents();
    auto searchTime = [&](const QString &text, int *rows) {
        std::vector<double> times;
        for (int i = 0; i < kRuns; ++i) {
            f->GridSearch->setText(text);
            QElapsedTimer t;
            t.start();
            QTest::keyClick(f->GridSearch, Qt::Key_Return);
            QCoreApplication::processEvents();
            times.push_back(double(t.nsecsElapsed()) / 1e6);
            *rows = f->DBView->dataModel()->rowCount();
        }
        return bench::median(times);
    };
    int commonRows = 0, noRows = 0;
    const double commonSearch = searchTime(QStringLiteral("steel bolt"), &commonRows);
    std::printf("# \"steel bolt\": %d rows shown first\n", commonRows);
    const double emptySearch = searchTime(QStringLiteral("walnut veneer"), &noRows);
    std::printf("# \"walnut veneer\": %d rows\n", noRows);

    // The same statement, as the search left it, run directly.
    const QString sql = f->qryMaster_->selectSql();
    QVariantMap params;
    for (const QString &name : db::parseNamedParams(sql).names)
        params.insert(name, f->qryMaster_->param(name));
    Firebird::IMaster *master = Firebird::fb_get_master_interface();
    Firebird::ThrowStatusWrapper st(master->getStatus());
    Firebird::ITransaction *tra = dm.ReadTransaction->handle();
    double direct = 0;
    {
        bench::DirectRun run(&st, dm.IBDatabase->attachment(), tra, sql, params);
        std::vector<double> times;
        int rows = -1;
        for (int i = 0; i < kRuns; ++i) {
            QElapsedTimer t;
            t.start();
            rows = run.run(tra);
            times.push_back(double(t.nsecsElapsed()) / 1e6);
        }
        if (rows != noRows)
            std::printf("# the direct statement found %d rows\n", rows);
        direct = bench::median(times);
    }
    // The statement without the word index: the rows it finds are the
    // search's, and its time is what the index saves.
    int plainRows = -1;
    bool served = false;
    const double withoutIndex =
        bench::median(bench::timeWithoutIndexRuns(dm, *f->qryMaster_, kRuns, &plainRows, &served));
    std::printf("# \"walnut veneer\" %s by the word index: %d rows; without the index %d\n",
                served ? "served" : "not served", noRows, plainRows);

    // Long pasted texts: one word of 10,000 characters, and 5,000
    // characters of two-letter words; each must end at once (refused before
    // any statement), the list showing the rows it had. Unbounded, the
    // engine's preparing of a statement with a term per word and column
    // grew faster than the text (1,000 characters 0.9 s, 4,000 2.3 s,
    // 5,000 4.8 s).
    auto twoLetterWords = [](int chars) {
        QString text;
        for (int i = 0; text.size() < chars; ++i)
            text += QString(QChar(u'a' + i % 26)) + QChar(u'a' + (i / 26) % 26) + QLatin1Char(' ');
        return text.left(chars);
    };
    auto longSearchTime = [&](const QString &text, int runs) {
        std::vector<double> times;
        int rows = 0;
        for (int i = 0; i < runs; ++i) {
            QElapsedTimer t;
            t.start();
            f->GridSearch->setText(text);
            QTest::keyClick(f->GridSearch, Qt::Key_Return);
            QCoreApplication::processEvents();
            times.push_back(double(t.nsecsElapsed()) / 1e6);
            rows = f->DBView->dataModel()->rowCount();
        }
        std::printf("# %d characters: %d rows shown after\n", int(text.size()), rows);
        return bench::median(times);
    };
    // The rows a refused text leaves on the screen: this search's.
    int rowsBefore = 0;
    searchTime(QStringLiteral("steel bolt"), &rowsBefore);
    std::printf("# before the long texts: %d rows\n", rowsBefore);
    const double longWord = longSearchTime(QString(10000, QLatin1Char('x')), kRuns);
    const double shortWords = longSearchTime(twoLetterWords(5000), kRuns);
    // The most a search takes: ten words, each searched in every column.
    const double tenWords = longSearchTime(twoLetterWords(30), kRuns);
    closeScreen();

    bench::report("listpage_open_first_rows", openFirst, "ms");
    bench::report("listpage_open_on_last_row", openLast, "ms");
    bench::report("quicksearch_two_common_words_first_rows", commonSearch, "ms");
    bench::report("quicksearch_no_match", emptySearch, "ms");
    bench::report("quicksearch_no_match_direct", direct, "ms");
    bench::report("quicksearch_no_match_ratio", emptySearch / direct, "x");
    bench::report("quicksearch_no_match_without_index", withoutIndex, "ms");
    bench::report("quicksearch_one_word_10000_chars", longWord, "ms");
    bench::report("quicksearch_short_words_5000_chars", shortWords, "ms");
    bench::report("quicksearch_ten_short_words", tenWords, "ms");

    st.dispose();
    dm.ReadTransaction->commit();
    dm.IBDatabase->close();
    core::setDmModule(nullptr);
    return 0;
}
