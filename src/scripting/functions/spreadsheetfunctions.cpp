// Spreadsheet files a script loads, reads, changes and saves: one hidden
// workbook per run, made by the first LoadSpreadSheet and freed with the
// host.
#include "scriptfunctions.h"

#include "core/runstate.h"
#include "platform/report/workbook.h"
#include "platform/script/interpreter.h"
#include "scripting/host/dmscripter.h"

namespace scripting {

// Named apart, so the unit's helpers meet no other family's.
namespace scriptsheet {

const QString kWorkbookName = QStringLiteral("SpreadSheet");

// The workbook hangs on the host, so it goes when the run ends.
class HostWorkbook : public QObject {
public:
    explicit HostWorkbook(QObject *Host) : QObject(Host) { setObjectName(kWorkbookName); }
    report::Workbook book;
};

report::Workbook *hostWorkbook(bool Create)
{
    const ScriptHostContext *context = callingHostContext();
    QObject *host = context ? context->WorkbookOwner : nullptr;
    if (!host)
        return nullptr;
    auto *holder = dynamic_cast<HostWorkbook *>(host->findChild<QObject *>(kWorkbookName, Qt::FindDirectChildrenOnly));
    if (!holder && Create)
        holder = new HostWorkbook(host);
    return holder ? &holder->book : nullptr;
}

// The sheet a script names; one beyond the workbook's stops the script.
report::WorkbookSheet &sheetOf(report::Workbook &Book, qint64 Index)
{
    if (Index < 0 || Index >= Book.sheetCount())
        throw script::RuntimeError(QStringLiteral("List index out of bounds (%1)").arg(Index));
    return Book.sheet(int(Index));
}

} // namespace scriptsheet

void AddSpreadsheetFunctions(FunctionTable &t)
{
    using script::Value;
    using Args = std::vector<Value>;
    using namespace scriptsheet;
    t.insert(QStringLiteral("LoadSpreadSheet"), [](const QString &, Args &a) -> Value {
        report::Workbook *book = hostWorkbook(true);
        const QString format = core::run().RunFormatSettings.shortDateFormat;
        if (!format.isEmpty())
            book->setDateFormat(format);
        const QString name = textArg(a, 0);
        QString error;
        if (!name.trimmed().isEmpty() && !book->load(name, &error))
            throw script::RuntimeError(error);
        return Value();
    });
    t.insert(QStringLiteral("SaveSpreadSheet"), [](const QString &, Args &a) -> Value {
        const report::Workbook *book = hostWorkbook(false);
        QString error;
        if (book && !book->save(textArg(a, 0), &error))
            throw script::RuntimeError(error);
        return QString();
    });
    t.insert(QStringLiteral("SSGetCellText"), [](const QString &, Args &a) -> Value {
        report::Workbook *book = hostWorkbook(false);
        if (!book)
            return QString();
        // An index past any sheet's size names no cell.
        auto index = [](qint64 v) { return int(qBound(qint64(-1), v, qint64(INT_MAX))); };
        return sheetOf(*book, intArg(a, 2)).cellText(index(intArg(a, 1)), index(intArg(a, 0)));
    });
    t.insert(QStringLiteral("SSSetCellText"), [](const QString &, Args &a) -> Value {
        report::Workbook *book = hostWorkbook(false);
        if (!book)
            return QString();
        report::WorkbookSheet &sheet = sheetOf(*book, intArg(a, 3));
        const qint64 column = intArg(a, 0);
        const qint64 row = intArg(a, 1);
        // The largest sheet a workbook file holds.
        if (column < 0 || row < 0 || column >= 16384 || row >= 1048576)
            throw script::RuntimeError(QStringLiteral("The cell (%1, %2) lies outside the sheet").arg(column).arg(row));
        sheet.setCellText(int(row), int(column), textArg(a, 2));
        return QString();
    });
    // Each pair gives one count under two names, as scripts have them.
    auto columns = [](const QString &, Args &a) -> Value {
        report::Workbook *book = hostWorkbook(false);
        if (!book)
            return Value();
        return sheetOf(*book, intArg(a, 0)).columnCount();
    };
    auto rows = [](const QString &, Args &a) -> Value {
        report::Workbook *book = hostWorkbook(false);
        if (!book)
            return Value();
        return sheetOf(*book, intArg(a, 0)).rowCount();
    };
    t.insert(QStringLiteral("SSGetColumnCount"), columns);
    t.insert(QStringLiteral("SSGetContentColumnCount"), columns);
    t.insert(QStringLiteral("SSGetRowCount"), rows);
    t.insert(QStringLiteral("SSGetContentRowCount"), rows);
}

} // namespace scripting
