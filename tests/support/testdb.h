#pragma once
// Test databases. The template company database is made once per test run
// from schema/ (the ctest fixture "company_template"); a test that writes
// takes a fresh copy of it.

#include <QString>

#include <functional>

namespace db {
class Database;
}

namespace testsupport {

// The template made by the fixture; the test fails when it is missing.
QString templateDatabasePath();
// A copy of the template under a fresh temporary folder of this test run.
// A folder made during a case is removed when the case ends (endCase, called
// by the test main), one made outside a case (a suite's set-up) when the
// test executable ends.
QString freshCompanyDatabase(const QString &name = QStringLiteral("company"));
// A copy of the template that prepare has filled once per test executable
// (through an attachment of its own, alone on the file, committed), under a
// fresh temporary folder like freshCompanyDatabase. Every case still gets a
// file of its own; only the filling is done once. kind names what prepare
// makes: one kind, one filling.
QString preparedCompanyDatabase(const QString &kind, const std::function<void(db::Database &)> &prepare,
                                const QString &name = QStringLiteral("company"));
// A copy of the demonstration company, which tarvane-makedb --demo makes
// once per test executable, under a fresh temporary folder like
// freshCompanyDatabase; empty (the case failed) when it cannot be made.
QString demoCompanyDatabase(const QString &name = QStringLiteral("demo"));
// A fresh temporary folder of this test run, removed as freshCompanyDatabase's.
QString scratchDir();
// The source tree's schema folder.
QString schemaDir();
// The statement by which a new company's seed files add the standard output
// of that name (schema/seed/outputs.sql); blank when they have none.
QString seedOutputStatement(const QString &outputName);

// One attachment to the database of that path, opened on first use and
// shared by every helper of a test that reads or writes a few rows beside
// the program's own connections (an attachment costs far more than a
// query). Each use runs in a transaction of its own, so it sees what was
// committed until then. Closed after every case (closeSharedAttachments,
// called by the test main), or by a case that needs the file to itself.
db::Database &sharedAttachment(const QString &path);
void closeSharedAttachments();

// The test main's bracket of a case: folders made between the two belong to
// the case and endCase removes them.
void beginCase();
void endCase();
// Done when the running case ends (after its fixture is gone); outside a
// case, never (the process's end undoes it).
void atCaseEnd(std::function<void()> done);

// Where a case's time goes. A fixture calls setUpDone at the end of its
// set-up, naming itself; with TARVANE_TEST_TIMES naming a file, the test
// main appends one line per case to it: executable, case, milliseconds in
// all, in set-up (up to the last setUpDone), in template copies, and the
// fixture named last.
void setUpDone(const char *fixture);
void writeCaseTime(const QString &testCase);

} // namespace testsupport
