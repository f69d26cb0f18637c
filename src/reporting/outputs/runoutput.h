#pragma once
// Running an output by name: the one road from every print button, report
// menu, desktop tile, script, the queue and the web service to a report, a
// view, an inquiry or an edit view. The output's OUTPUTMASTER row (the
// Company row before the System row), the invoice or proforma choice, a
// customer's specific layout and the caller's values make the run record
// that BuildReportData turns into datasets and hands on.

#include "core/outputhost.h"

#include <QString>

namespace reporting {

// Produces the output and answers what the run did: Printed only when a
// printer took the job, Mailed only when the mail server accepted the
// message, Shown for a preview or a viewer, Exported for a file; Nothing
// (with the failure's text when there was one) when there is no such
// output, when the user cancels a question, the criteria or the mail
// window, for a report asked while a report form is open, when no printer
// is there or the mail was refused. A batch run (IsBatch) shows no failure:
// it answers it. An invoice that went out has its deposits applied.
core::OutputRunResult RunOutputByName(const core::OutputRunArgs &Args);
// The same from a thread other than the main one (the invoice background
// worker): the run is handed to the main thread, and the caller waits for
// it to finish.
core::OutputRunResult RunOutputByNameFromWorker(const core::OutputRunArgs &Args);

// Runs the output from lines of "criterion name=value": the values of the
// criteria become condition values, those of typed criteria custom
// variables. Scripts, the web service and layout functions call it, so the
// user's output rights are checked here: an output the user may not run
// adds an output warning naming it and runs nothing.
void RunOutputWithCriteria(int OutputType, const QString &OutputName, int DeviceIndex, const QString &CriteriaText,
                           const QString &EmailAddress = QString(), const QString &CCAddress = QString(),
                           const QString &BCCAddress = QString(), bool Preview = true);
// The condition values and custom variables of the criteria lines (the
// first part of RunOutputWithCriteria).
void CriteriaLinesToValues(const QStringList &Criteria, const QString &CriteriaText, QStringList &ConditionValues,
                           QStringList &CustomVars);

// The layout of the first FORMLAYOUTS row of the print form, by priority,
// whose condition the conditions text ("name;value" items) meets exactly:
// the print layout, then ";" and the e-mail layout when there is one;
// stored layout ids when layouts are in the database. "" when none.
QString SelectSpecificFormLayout(const QString &PrintFormName, const QString &Conditions);

inline const QString kSpecificLayoutMissing =
    QStringLiteral("The Specific Form Layout file was not found, the standard layout will be used");
inline const QString kAskInvoiceOrProforma = QStringLiteral("AskInvoiceOrProforma");

// The invoice or proforma question ("Invoice / Proforma"): true for OK.
bool AskInvoiceOrProforma(bool AllowPreviewChoice, bool &Proforma, bool &Preview);

} // namespace reporting
