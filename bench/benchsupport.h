#pragma once
// What the benchmarks share: the BENCH lines they print, the median of
// repeated runs, a company database with many items, the main data module
// attached to it without the company start-up, and a statement run
// directly over the Firebird client to compare with.

#include <QElapsedTimer>
#include <QString>
#include <QVariantMap>
#include <functional>
#include <vector>

namespace Firebird {
class IAttachment;
class IMessageMetadata;
class IStatement;
class ITransaction;
class ThrowStatusWrapper;
}

namespace core {
class TdmModule;
}

namespace ui {
class TGridView;
}

class QLineEdit;

namespace db {
class Database;
class SqlDataSet;
}

namespace bench {

// Before the application object: screens run off the screen unless the
// caller chose a platform.
void preferOffscreen();
// After it: the embedded engine of the build, and every message answered
// with its default button (and, with Log, written as a "#" line).
void prepareRun(bool Log);
// A benchmark's whole run: the application, prepareRun(true), and Body on a
// temporary folder removed afterwards. An exception is printed as a "#"
// line and makes the answer 1.
int runInTemporaryFolder(int argc, char **argv, const std::function<void(const QString &Folder)> &Body);

// "BENCH name value unit" on its own line (ratios with two decimals).
// The unit is one of s, ms, us, rows/s, or x (a ratio against a plain loop
// of the same run).
void report(const char *name, double value, const char *unit);
// A count that explains a figure (statements run, transactions started):
// "# name value what", beside the BENCH lines, not one of them.
void note(const char *name, double value, const char *what);
double median(std::vector<double> values);

// The company a benchmark works on, at Path (a file of its own, which the
// benchmark may change and removes with its temporary folder): made by Make
// once and kept, so that a later run only copies it. The kept file is
// $XDG_CACHE_HOME/tarvane-bench/<Kind>-v<database version>-<schema hash>.fdb
// (~/.cache without XDG_CACHE_HOME): a changed schema makes it anew. Kind
// names what Make puts into the company, its size included; a benchmark
// whose filling changes gives it a new Kind (or the folder is removed).
// What it does is said on standard error.
void cachedCompany(const QString &Path, const QString &Kind, const std::function<void(const QString &)> &Make);
// The same, where Make also returns a text about what it made (figures
// measured while making it, say): kept beside the company and returned on
// every run, the first one's and the later ones'.
QString cachedCompanyWithNotes(const QString &Path, const QString &Kind,
                               const std::function<QString(const QString &)> &Make);

// A company database made from schema/ at Path with Rows items: codes
// ITM0000001 …, descriptions of a material ("Steel", "Brass", "Nylon": a
// third each), a kind ("bolt", "nut", "washer", "screw": a quarter each),
// a size and a finish ("steel bolt" is in a twelfth of the items), units
// EA and BOX, every 997th item obsolete, and a bar code each. Without
// FillSearchIndex the item master's word-index trigger is switched off
// before the items go in and stays off (the caller builds the index);
// with it, the word indexes are made again from the rows after the load.
// Kept between runs as cachedCompany keeps it.
void makeItemsCompany(const QString &Path, int Rows, bool FillSearchIndex = true);

// The quick search as a user runs it: Text typed into the search Box (and
// on the screen) and Enter pressed; the time from Enter until the rows are
// on the screen, in ms, and how many rows View shows then.
double timeTypedSearch(QLineEdit *Box, ui::TGridView *View, const QString &Text, int *Rows);
// What timeTypedSearch does before Enter, outside its timing: the Box
// focused, Text in it and the events processed (the box painted as typed).
void typeIntoSearchBox(QLineEdit *Box, const QString &Text);

// The main data module of the run on the database, connected without the
// company's start-up steps; the current user is BENCH.
void attachModule(core::TdmModule &Module, const QString &Path);
// Runs Fill on an attachment of its own to the company at Path, closed
// after it (the data a benchmark adds before its module attaches).
void fillCompany(const QString &Path, const std::function<void(db::Database &)> &Fill);
// Switches the table's own triggers off (Active false) or on again, each
// in a committed transaction of its own; the key-and-audit trigger stays
// on, since the rows need their keys. For rows loaded as they stand.
void setTableTriggers(db::Database &d, const QString &Table, bool Active);
// The number the next transaction of the database will get (the monitoring
// read itself starts one).
qint64 nextTransactionNumber(db::Database &Database);
// The pages this attachment has written to the file so far; each one is a
// synchronous write when the file has forced writes on.
qint64 pageWrites(db::Database &Database);

// The dataset's statement as it stands (a search's condition and values
// included) run Runs times directly over the client on the module's read
// transaction: the time of each run in ms; Rows the rows of the last.
// Before, when given, runs ahead of the statement in each timed run: the
// work the statement's text itself depends on (a word-index lookup whose
// keys the statement holds), which the screen cannot skip either.
// Untimed, when given, runs ahead of each timed run outside the timing: what
// the compared screen does before each of its own timed runs (a search box
// typed into and painted), so that both start from the same state.
std::vector<double> timeDirectRuns(core::TdmModule &Module, db::SqlDataSet &DataSet, int Runs, int *Rows,
                                   const std::function<void()> &Before = {},
                                   const std::function<void()> &Untimed = {});

// The dataset's statement as a search left it, with the word index's
// narrowing ("KEY in (…)", "KEY is null") made true: the statement the
// search runs without the index, run Runs times directly; the time of each
// in ms, Rows the rows of the last. *Served tells whether the statement
// held a narrowing at all.
std::vector<double> timeWithoutIndexRuns(core::TdmModule &Module, db::SqlDataSet &DataSet, int Runs, int *Rows,
                                         bool *Served);

// A statement run directly over the client: prepared once, its named text
// parameters bound by hand, every row fetched.
class DirectRun {
public:
    DirectRun(Firebird::ThrowStatusWrapper *Status, Firebird::IAttachment *Attachment,
              Firebird::ITransaction *Transaction, const QString &Sql, const QVariantMap &Params);
    ~DirectRun();
    DirectRun(const DirectRun &) = delete;
    DirectRun &operator=(const DirectRun &) = delete;
    // The number of rows fetched.
    int run(Firebird::ITransaction *Transaction);

private:
    Firebird::ThrowStatusWrapper *m_status;
    Firebird::IStatement *m_statement = nullptr;
    Firebird::IMessageMetadata *m_in = nullptr;
    Firebird::IMessageMetadata *m_out = nullptr;
    std::vector<unsigned char> m_inBuffer, m_outBuffer;
};

// Milliseconds since the timer started, to the nanosecond it measured.
inline double msSince(const QElapsedTimer &t)
{
    return double(t.nsecsElapsed()) / 1e6;
}

} // namespace bench
