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

// The statements of a statement file's lines: the terminator starts as ";";
// a line holding "SET TERM" sets it to the text between "TERM " and the
// current terminator and is no part of a statement; any other line is
// added unless it begins with "^"; a line holding the terminator ends the
// statement (the terminator itself is left out of its text).
QStringList SplitSeedStatements(const QStringList &lines);

// Seeds the database at Path (on ServerName, blank: this computer).
// Every statement commits on its own; a failing one is shown and the next
// runs. False when "BaseData.sql" is missing, the database cannot be
// opened, or any statement or record failed, so that the caller does not
// record a half-made company.
bool CreateCompanyDatabase(const QString &Path, const QString &ServerName, bool WithDataTemplate);

} // namespace core
