// The main window's workflow drawing, changed live by a script: objects by
// id, the active scheme and the layers. Nothing a script changes here is
// written to the workflow file.
#include "scriptfunctions.h"

#include "platform/ui/flexcanvas.h"
#include "scripting/workflowroutines.h"

namespace scripting {

using script::Value;

namespace {

// A script's Integer holds the unsigned id as is, or wrapped below zero
// when it passed one of 2^31 and more: both name the same object.
ui::FlexId workflowObjectId(const std::vector<Value> &Args)
{
    // Conversion to an unsigned type wraps modulo 2^32, so -2147483648 names object 2147483648 and
    // -1 names 4294967295. An id left out or empty reads as 0.
    return ui::FlexId(intArg(Args, 0));
}

} // namespace

// Functions that address an object take its id as argument 0 and read it through workflowObjectId,
// so an id works the same in its positive and its wrapped form. Layers and schemes are addressed
// by text instead. The registered name each function receives first is not needed here, since no
// two entries share a body.
void AddWorkflowFunctions(FunctionTable &Table)
{
    Table.insert(QStringLiteral("GetWorkflowObject"), [](const QString &, std::vector<Value> &a) {
        // The handle is wrapped as a host object, so the script holds the drawing's object itself
        // and not a number.
        return Value::hostObject(GetFlexControlHandle(workflowObjectId(a)));
    });
    Table.insert(QStringLiteral("GetWorkflowObjectText"),
                 [](const QString &, std::vector<Value> &a) { return Value(GetFlexControlText(workflowObjectId(a))); });
    Table.insert(QStringLiteral("SetWorkflowObjectText"), [](const QString &, std::vector<Value> &a) {
        // The routine's own result goes back to the script, as with the other setters that return
        // a Value built from their call. A text left out is passed as empty text.
        return Value(SetFlexControlText(workflowObjectId(a), textArg(a, 1)));
    });
    Table.insert(QStringLiteral("SetWorkflowObjectColour"), [](const QString &, std::vector<Value> &a) {
        return Value(SetFlexControlColour(workflowObjectId(a), intArg(a, 1)));
    });
    Table.insert(QStringLiteral("SetWorkflowObjectGradientColour"), [](const QString &, std::vector<Value> &a) {
        // Both colours go through as whole integers, without a range check here; one left out is
        // passed as 0.
        return Value(SetFlexControlGradient(workflowObjectId(a), intArg(a, 1), intArg(a, 2)));
    });
    Table.insert(QStringLiteral("SetWorkflowObjectVisible"), [](const QString &, std::vector<Value> &a) {
        // A flag that is left out or null reads as false, so a call with the id alone asks for the
        // object to be hidden.
        return Value(SetFlexControlVisible(workflowObjectId(a), boolArg(a, 1)));
    });
    Table.insert(QStringLiteral("SetWorkflowObjectHint"), [](const QString &, std::vector<Value> &a) {
        return Value(SetFlexControlHint(workflowObjectId(a), textArg(a, 1)));
    });
    Table.insert(QStringLiteral("WorkflowObjectLoadPicture"), [](const QString &, std::vector<Value> &a) {
        return Value(LoadFlexControlPicture(workflowObjectId(a), textArg(a, 1)));
    });
    Table.insert(QStringLiteral("SetWorkflowObjectTransparency"), [](const QString &, std::vector<Value> &a) {
        // The number is narrowed to int and handed on as given; no limits are applied at this
        // point.
        return Value(SetFlexControlTransparency(workflowObjectId(a), int(intArg(a, 1))));
    });
    Table.insert(QStringLiteral("WorkflowChangeScheme"), [](const QString &, std::vector<Value> &a) {
        // The routine gives nothing back, so the script gets an empty value; WorkflowActiveScheme
        // tells it which scheme is active afterwards.
        SetFlexActiveScheme(textArg(a, 0));
        return Value();
    });
    Table.insert(QStringLiteral("WorkflowActiveScheme"),
                 [](const QString &, std::vector<Value> &) { return Value(GetFlexActiveSchemeName()); });
    // The tag is widened to qint64, the integer type the argument helpers read, while
    // SetWorkflowObjectTag narrows its argument to int.
    Table.insert(QStringLiteral("GetWorkflowObjectTag"),
                 [](const QString &, std::vector<Value> &a) { return Value(qint64(GetFlexControlTag(workflowObjectId(a)))); });
    Table.insert(QStringLiteral("SetWorkflowObjectTag"), [](const QString &, std::vector<Value> &a) {
        SetFlexControlTag(workflowObjectId(a), int(intArg(a, 1)));
        return Value();
    });
    Table.insert(QStringLiteral("WorkflowSetLayerVisible"), [](const QString &, std::vector<Value> &a) {
        // The layer is named by argument 0 as text, so this call does not go through
        // workflowObjectId. As with objects, a flag left out asks for hiding.
        SetFlexLayerVisible(textArg(a, 0), boolArg(a, 1));
        return Value();
    });
    // Takes the same layer text as WorkflowSetLayerVisible, so a script can read a layer's state
    // first and put it back later.
    Table.insert(QStringLiteral("WorkflowGetLayerVisible"),
                 [](const QString &, std::vector<Value> &a) { return Value(GetFlexLayerVisible(textArg(a, 0))); });
}

} // namespace scripting
