// The data-entry grid a script fills and shows: its columns and rows live
// in the host's grid view for the run, the form shows them modally.
#include "scriptfunctions.h"

#include "scripting/host/dmscripter.h"
#include "scripting/host/frmentrygrid.h"

#include "core/runstate.h"
#include "platform/script/interpreter.h"

namespace scripting {

// Named, so that no other unit built with this one meets these helpers.
namespace dataentry {
namespace {

using Args = std::vector<script::Value>;

// The running host's grid view; a function called with no host running
// (nothing can call one then) finds none.
TGridViewRepository *grid()
{
    TGridViewRepository *repository = GridViewRepositoryOf(callingHostContext());
    if (!repository)
        throw script::RuntimeError(QStringLiteral("No script is running"));
    return repository;
}

QString textOr(const Args &a, size_t Index, const QString &Default)
{
    return Index < a.size() && !a[Index].isUnassigned() ? a[Index].toText() : Default;
}

qint64 intOr(const Args &a, size_t Index, qint64 Default)
{
    return Index < a.size() && !a[Index].isEmptyOrNull() ? a[Index].toInteger() : Default;
}

} // namespace
} // namespace dataentry

void AddDataEntryFunctions(FunctionTable &t)
{
    using namespace dataentry;
    using script::Value;
    t.insert(QStringLiteral("DataEntryCreate"), [](const QString &, Args &a) -> Value {
        TGridViewRepository *view = grid(); // the view exists before the form shows it
        const ScriptHostContext *host = callingHostContext();
        CreateDataEntryGrid(host ? int(host->Kind) : EntryGridGeneralHost, textOr(a, 0, QStringLiteral("Data Entry")),
                            int(intOr(a, 1, 400)), int(intOr(a, 2, 550)), boolArg(a, 3), view->TableView);
        return Value();
    });
    t.insert(QStringLiteral("DataEntryShow"), [](const QString &, Args &) -> Value {
        // Nobody sees a form during an automation call.
        if (AutomationCallLeavesOut())
            return Value();
        return Value(ShowDataEntryGrid());
    });
    t.insert(QStringLiteral("DataEntryColumnCreate"), [](const QString &, Args &a) -> Value {
        return Value(grid()->AddColumn(textArg(a, 0), int(intOr(a, 1, 100)), textOr(a, 2, QStringLiteral("TEXT")),
                                       int(intOr(a, 3, 0))));
    });
    t.insert(QStringLiteral("DataEntryCellValueSet"), [](const QString &, Args &a) -> Value {
        grid()->SetCellText(int(intArg(a, 0)), int(intArg(a, 1)), textArg(a, 2));
        return Value();
    });
    t.insert(QStringLiteral("DataEntryCellValueGet"), [](const QString &, Args &a) -> Value {
        return Value(grid()->CellText(int(intArg(a, 0)), int(intArg(a, 1))));
    });
    t.insert(QStringLiteral("DataEntryRecordCount"),
             [](const QString &, Args &) -> Value { return Value(grid()->RecordCount()); });
    t.insert(QStringLiteral("DataEntryColumnCount"),
             [](const QString &, Args &) -> Value { return Value(grid()->ColumnCount()); });
    t.insert(QStringLiteral("DataEntryFocusedRecordIndex"),
             [](const QString &, Args &) -> Value { return Value(grid()->FocusedRecordIndex()); });
    // General scripts use it for the focused row's place in the rows shown,
    // whatever its name says; the screens' scripts get the focused column,
    // as DataEntryFocusedItemChanged counts columns.
    t.insert(QStringLiteral("DataEntryFocusedColumnIndex"), [](const QString &, Args &) -> Value {
        return Value(CalledByScreen() ? grid()->FocusedColumnIndex() : grid()->FocusedRowPosition());
    });
    t.insert(QStringLiteral("DataEntryNewRecordValuesSet"), [](const QString &, Args &a) -> Value {
        grid()->NewRecordValues = textArg(a, 0);
        // Kept where the host keeps them too, so the host's next grid view
        // starts from them.
        if (const ScriptHostContext *context = callingHostContext(); context && context->NewRowValues)
            *context->NewRowValues = textArg(a, 0);
        return Value();
    });
    t.insert(QStringLiteral("DataEntryOK"), [](const QString &, Args &) -> Value {
        ConfirmDataEntryGrid();
        return Value();
    });
    t.insert(QStringLiteral("DataEntryCancel"), [](const QString &, Args &) -> Value {
        CancelDataEntryGrid();
        return Value();
    });
    t.insert(QStringLiteral("DataEntrySetLabel"), [](const QString &, Args &a) -> Value {
        SetLabelCaption(textArg(a, 0));
        return Value();
    });
}

} // namespace scripting
