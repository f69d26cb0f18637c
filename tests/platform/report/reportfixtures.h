#pragma once
// What the report tests share: the sales rows of the checks, layouts built
// in code, and the outside tools that read real outputs.

#include "platform/db/dataset.h"
#include "platform/report/layout.h"

#include <QString>
#include <QStringList>
#include <memory>

namespace reporttest {

// Rows 1 … Rows: CUSTOMER (C01 … C10 by hundreds when Grouped, else
// "Customer n"), ORDERNUMBER "SO0001" …, ORDERDATE 1 Jan 2026 + n days,
// AMOUNT 1.25 × n as NUMERIC(15,2).
std::unique_ptr<db::MemTable> salesRows(int rows, bool grouped);

report::ReportObject text(const QString &name, double left, double top, double width, double height, const QString &content);
// A4 portrait, 10 mm margins; a 10 mm page header "Sales by Customer"; a
// 5 mm data band over MD_ with CUSTOMER, ORDERNUMBER, ORDERDATE
// ("dd/mm/yyyy") and AMOUNT ("#,##0.00"); a 10 mm page footer
// "Page [Page] of [TotalPages]"; two passes.
report::Layout salesLayout();

// The tool's standard output, or a null string when the tool is not
// installed (the caller skips).
QString runTool(const QString &program, const QStringList &arguments, int *exitCode = nullptr);
bool hasTool(const QString &program);

} // namespace reporttest
