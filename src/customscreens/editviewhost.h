#pragma once
// The script host of an edit view: its own engine beside the general
// host's and the data screen's, over the view's header and lines datasets.
// The view's form owns it; the script's main block runs once while the
// view opens, then the script acts only through events the view raises by
// calling the script's procedures by name.

#include "platform/script/engine.h"
#include "scripting/host/hostcontext.h"

#include <QObject>
#include <QString>

#include <functional>
#include <vector>

class QTimer;
class QWidget;

namespace db {
class DataSet;
class MemTable;
class Transaction;
} // namespace db

namespace ui {
class TGridDBTableView;
}

namespace scripting {
class TGridViewRepository;
}

namespace customscreens {

class EditViewScriptHost : public QObject {
public:
    // Form: the view's form (the questions, the workbook and the XML
    // datasets belong to it); Header and Lines: the datasets the script
    // sees as DetailQuery and LinesQuery.
    EditViewScriptHost(QWidget *Form, db::DataSet *Header, db::DataSet *Lines);
    ~EditViewScriptHost() override;

    QWidget *const Form;
    db::DataSet *const qryMasterEntry_;
    db::DataSet *const DC_1;
    script::Engine CustomScripter;
    db::MemTable *tblScript_ = nullptr; // ScriptTable
    db::MemTable *tblQA_ = nullptr;
    scripting::TGridViewRepository *GridViewRepository = nullptr;
    ui::TGridDBTableView *TableView = nullptr;
    db::Transaction *ScriptTransProperties = nullptr;
    // The one-shot wait of RunSystemAction.
    QTimer *KeyTimer = nullptr;
    // The values a new row of the data-entry grid starts with.
    QString NewRowValues;
    // The script calls ListCondition: the view then offers its list
    // conditions.
    bool ListConditionMarked = false;
    scripting::ScriptHostContext Context;

    // The engine set up for the script text and, unless ClassListMode, the
    // script run when its text is not blank. A compile or run error of the
    // main block reaches the caller ("message at position"); the view is
    // then to be released.
    void SetUpScript(const QString &ScriptText, bool ClassListMode = false);

    // Runs the script's top-level procedure of that name with the
    // arguments in order; nothing when there is none. Its error, an
    // argument list that does not fit included, reaches the caller.
    void CallEvent(const QString &Name, const std::vector<script::Value> &Args);

    // The text of a unit named in "uses" (empty when there is none).
    QString CustomScripterGetUnit(const QString &UnitName);
    // Sets a Boolean variable the engine knows; nothing when it knows none.
    void SetScriptVarBoolean(const QString &Name, bool Value);
    // The writers' transaction: the view's own, or the main write
    // transaction when the view's has no database.
    db::Transaction *GetScriptTransaction() const;

private:
    // What a run or an event wrote and did not commit itself is kept.
    void commitScriptWork();
};

// The script editor's class list, while the editor is open: in class-list
// mode it is handed the view's engine with everything registered.
void setEditViewClassLister(std::function<void(script::Engine &)> Lister);
// The script editor's class browser lists the edit view's host through
// this host itself while the edit view screen does not list itself.
void InstallEditViewClassListing();

} // namespace customscreens
