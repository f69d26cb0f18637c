#pragma once
// Test databases. The template company database is made once per test run
// from schema/ (the ctest fixture "company_template"); a test that writes
// takes a fresh copy of it.

#include <QString>

namespace db {
class Database;
}

namespace testsupport {

// The template made by the fixture; the test fails when it is missing.
QString templateDatabasePath();
// A copy of the template under a fresh temporary folder of this test run;
// the folder is removed when the test executable ends.
QString freshCompanyDatabase(const QString &name = QStringLiteral("company"));
// A fresh temporary folder of this test run.
QString scratchDir();
// The source tree's schema folder.
QString schemaDir();

// One attachment to the database of that path, opened on first use and
// shared by every helper of a test that reads or writes a few rows beside
// the program's own connections (an attachment costs far more than a
// query). Each use runs in a transaction of its own, so it sees what was
// committed until then. Closed after every case (closeSharedAttachments,
// called by the test main), or by a case that needs the file to itself.
db::Database &sharedAttachment(const QString &path);
void closeSharedAttachments();

} // namespace testsupport
