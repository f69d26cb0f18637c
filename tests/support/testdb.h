#pragma once
// Test databases. The template company database is made once per test run
// from schema/ (the ctest fixture "company_template"); a test that writes
// takes a fresh copy of it.

#include <QString>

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

} // namespace testsupport
