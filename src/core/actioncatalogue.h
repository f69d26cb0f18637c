#pragma once
// The action list of the desktop as data: every command in list order with
// its name, category, caption and tag, and the routine that fills the main
// data module's list from it with each action's handler.

#include <QList>
#include <QString>

namespace ui {
class TActionList;
}

namespace core {

struct ActionDef {
    QString name;
    QString category;
    QString caption;
    int tag = 0;
};

// All actions of MainActions, in list order.
const QList<ActionDef> &ActionCatalogue();

// Creates every action of the catalogue in the list and gives each its
// handler; installs MainActionsExecute as the list's execute hook.
void FillMainActions(ui::TActionList &list);

} // namespace core
