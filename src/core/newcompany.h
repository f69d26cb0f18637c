#pragma once
// Fills a new, empty company database from the seed files of the program
// folder: "BaseData.sql" (the base rows of a company; "/*COMPANYDATA*/"
// marks where the company data starts), optionally "DataTemplate.sql" (a
// data template's statements, deleted once used), and the standard output
// definitions of "ReportData.dat" (a memory-table file of OUTPUTMASTER
// rows); the new company takes the current company's stored name.

#include <QString>
#include <QStringList>

namespace core {

// The statements of a statement file's lines: the terminator starts as ";"
// and "SET TERM" changes it; a terminator inside a string literal, a quoted
// name or a comment ends nothing (the terminator itself is left out).
QStringList SplitSeedStatements(const QStringList &lines);

// Seeds the database at Path (on ServerName, blank: this computer) through
// the main data module's DBBaseData, closed before and after the call.
// Every statement commits on its own; a failing one is shown and the next
// runs. False when "BaseData.sql" is missing, the database cannot be
// opened, or any statement, record or the settings row failed, so that
// the caller does not record a half-made company.
bool CreateCompanyDatabase(const QString &Path, const QString &ServerName, bool WithDataTemplate);

} // namespace core
