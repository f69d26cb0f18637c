#include "customscreens/frmdatacollection.h"

#include "common/screenprep.h"
#include "core/fieldlookups.h"
#include "core/messagedialog.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/script/classlib/datasets.h"
#include "platform/script/interpreter.h"
#include "platform/ui/flexcanvas.h"
#include "scripting/host/dmscripter.h"
#include "scripting/host/frmentrygrid.h"
#include "scripting/host/frmscriptqa.h"

#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

namespace customscreens {

TfrmDataCollection::TfrmDataCollection(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmDataCollection"));
    setWindowTitle(QStringLiteral("Custom Data Screen"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    Flex = new ui::TFlexCanvas(this);
    Flex->setObjectName(QStringLiteral("Flex"));
    layout->addWidget(Flex, 1);
    pnlEntry = new QWidget(this);
    pnlEntry->setObjectName(QStringLiteral("pnlEntry"));
    pnlEntry->setFixedHeight(87);
    auto *entry = new QVBoxLayout(pnlEntry);
    lblQuestion = new QLabel(pnlEntry);
    lblQuestion->setObjectName(QStringLiteral("lblQuestion"));
    lblDescription = new QLabel(pnlEntry);
    lblDescription->setObjectName(QStringLiteral("lblDescription"));
    entry->addWidget(lblQuestion);
    entry->addWidget(lblDescription);
    layout->addWidget(pnlEntry);

    tblScript_ = new db::MemTable(this);
    tblScript_->setObjectName(QStringLiteral("tblScript_"));
    tblQA_ = scripting::CreateQuestionAnswerTable(this);
    DateTimeTimer = new QTimer(this);
    DateTimeTimer->setObjectName(QStringLiteral("DateTimeTimer"));
    DateTimeTimer->setInterval(1000);

    Context.Kind = scripting::ScriptHostKind::DataScreen;
    Context.Engine = &CustomScripter;
    Context.QA = tblQA_;
    Context.NewRowValues = &NewRowValues;
    Context.WorkbookOwner = this;
    Context.OwningForm = nullptr; // the screen's questions belong to no form
    Context.KeyTimer = nullptr;   // its actions run without waiting
    Context.TestTrace = false;
    Context.AutomationExceptions = false;
    Context.SetScriptVarBoolean = [this](const QString &Name, bool Value) { SetScriptVarBoolean(Name, Value); };
    GridViewRepository = scripting::GridViewRepositoryOf(&Context, true);
    TableView = GridViewRepository->TableView;
    Context.EntryGridView = TableView;

    connect(Flex, &ui::TFlexCanvas::objectClicked, this,
            [this](ui::FlexObject *object, Qt::MouseButton button, const QPoint &) {
                FlexObjectClicked(object, button);
            });
    FormCreate();
}

TfrmDataCollection::~TfrmDataCollection()
{
    DateTimeTimer->stop();
    scripting::ForgetQuestionHost(&Context);
    if (ScriptTransProperties && ScriptTransProperties->inTransaction()) {
        try {
            ScriptTransProperties->rollback();
        } catch (const std::exception &) {
            // The connection is gone, and with it what was not committed.
        }
    }
}

void TfrmDataCollection::FormCreate()
{
    ScriptTransProperties = new db::Transaction(&core::companyDatabase(), scripting::ScriptTransactionParams(), this);
    ScriptTransProperties->setObjectName(QStringLiteral("ScriptTransProperties"));
    Context.Transaction = ScriptTransProperties;
    // The script's own queries work on the company's database.
    script::classlib::setScriptDatabase(&core::companyDatabase());
    common::FitFormToWorkArea(this);
}

QString TfrmDataCollection::CustomScripterGetUnit(const QString &UnitName)
{
    return scripting::ResolveScriptUnit(UnitName);
}

void TfrmDataCollection::SetScriptVarBoolean(const QString &Name, bool Value)
{
    if (!CustomScripter.value(Name).isUnassigned())
        CustomScripter.setValue(Name, script::Value(Value));
}

void TfrmDataCollection::CallEvent(const QString &Name, const std::vector<script::Value> &Args)
{
    if (!CustomScripter.hasRoutine(Name))
        return;
    const scripting::HostContextScope scope(&Context);
    try {
        CustomScripter.callRoutine(Name, Args);
    } catch (const script::RuntimeError &e) {
        if (!e.isAbort())
            core::ShowMessageDialog(e.message(), core::MsgKind::Error, ui::BtnOK);
    } catch (const std::exception &e) {
        core::ReportHandlerError(e);
    }
}

bool TfrmDataCollection::DataScreenShow()
{
    if (isVisible())
        throw script::RuntimeError(QStringLiteral("Cannot make a visible window modal"));
    setResult(QDialog::Rejected);
    return exec() == QDialog::Accepted;
}

void TfrmDataCollection::DataScreenClose()
{
    if (isVisible())
        reject();
}

void TfrmDataCollection::FlexObjectClicked(ui::FlexObject *Object, Qt::MouseButton Button)
{
    if (!Object || Button != Qt::LeftButton)
        return;
    CallEvent(kDataScreenObjectClick, {script::Value(Object->id)});
}

} // namespace customscreens
