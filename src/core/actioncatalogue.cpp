/*
 * Converts a compiled-in table of literals into a shared list of action definitions, built once on
 * first use, and fills an action list from it in table order.
 */
#include "core/actioncatalogue.h"

#include "core/actiondispatch.h"
#include "core/actionhandlers.h"
#include "platform/ui/actions.h"

namespace core {

namespace {

struct ActionRow {
    const char *name;
    const char *category;
    const char *caption;
    int tag;
};

const ActionRow kActions[] = {
#include "core/actioncatalogue_data.inc"
};

} // namespace

const QList<ActionDef> &ActionCatalogue()
{
    static const QList<ActionDef> catalogue = [] {
        QList<ActionDef> list;
        list.reserve(int(std::size(kActions)));
        for (const ActionRow &row : kActions)
            list << ActionDef{QString::fromLatin1(row.name), QString::fromUtf8(row.category),
                              QString::fromUtf8(row.caption), row.tag};
        return list;
    }();
    return catalogue;
}

void FillMainActions(ui::TActionList &list)
{
    for (const ActionDef &def : ActionCatalogue())
        list.add(def.name, def.category, def.caption, QKeySequence(), def.tag);
    // Handlers are attached by looking actions up by name, so the list has to be filled before
    // this call.
    InstallActionHandlers(list);
    list.setExecuteHook([](ui::TAction *action) {
        // Stays false unless the dispatch sets it.
        bool handled = false;
        MainActionsExecute(action, handled);
        return handled;
    });
}

} // namespace core
