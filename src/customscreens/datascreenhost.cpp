#include "customscreens/datascreenhost.h"

#include "customscreens/frmdatacollection.h"
#include "customscreens/screenfunctions.h"
#include "common/screenprep.h"
#include "core/fieldlookups.h"
#include "core/messagedialog.h"
#include "core/runstate.h"
#include "core/systemsettings.h"
#include "platform/db/database.h"
#include "platform/script/interpreter.h"
#include "platform/ui/flexcanvas.h"
#include "scripting/editor/classbrowser.h"
#include "scripting/host/dmscripter.h"
#include "scripting/host/frmentrygrid.h"
#include "scripting/host/frmscriptqa.h"

#include <QPointer>
#include <QTimer>

#include <memory>
#include <stdexcept>

namespace customscreens {

namespace {

QPointer<TfrmDataCollection> &theScreen()
{
    static QPointer<TfrmDataCollection> screen;
    return screen;
}

std::function<void(script::Engine &)> &classLister()
{
    static std::function<void(script::Engine &)> lister;
    return lister;
}

void registerRunValues(script::Engine &e)
{
    scripting::RegisterHostConstants(e);
    e.registerVariable(QStringLiteral("REASKALLQUESTIONS"), QStringLiteral("Boolean"), script::Value(false));
    e.registerVariable(QStringLiteral("REASKLASTQUESTION"), QStringLiteral("Boolean"), script::Value(false));
}

// What is left of a run, also after a failure: the clock, an open question
// form, an open data-entry form and the screen itself.
struct ScreenRelease {
    std::unique_ptr<TfrmDataCollection> screen;
    ~ScreenRelease()
    {
        if (!screen)
            return;
        screen->DateTimeTimer->stop();
        screen->ClockObjects.clear();
        // The questions the script left open end with its run.
        if (scripting::scriptQAForm())
            scripting::FinishScriptQuestions(*screen->tblQA_);
        if (scripting::entryGridForm())
            scripting::ReleaseDataEntryGrid();
        TfrmDataCollection *released = screen.get();
        screen.reset();
        if (theScreen() == released)
            theScreen().clear();
    }
};

} // namespace

TfrmDataCollection *dataCollectionForm()
{
    return theScreen().data();
}

void setDataScreenClassLister(std::function<void(script::Engine &)> Lister)
{
    classLister() = std::move(Lister);
}

void ShowDataScreen(const QString &ScriptText, const QString &ScriptName, bool ClassListMode, bool SyntaxCheckMode)
{
    // 1. One screen at a time: a visible one keeps the station.
    if (TfrmDataCollection *existing = theScreen().data()) {
        if (existing->isVisible()) {
            common::BringFormToFront(existing);
            return;
        }
        existing->close();
    }
    // 2-3.
    ScreenRelease release;
    release.screen = std::make_unique<TfrmDataCollection>();
    TfrmDataCollection &screen = *release.screen;
    theScreen() = &screen;
    // 4-5. The demo company names its drawings under the program folder
    // ("{AppPath}..."); any other name is used as stored.
    const QString drawing =
        core::ExpandPath(core::GetFieldValueByKey(QStringLiteral("CUSTOMSCRIPTS"), QStringLiteral("FILENAME"),
                                                  ScriptName, QStringLiteral("SCRIPTDESCRIPTION")));
    screen.setWindowTitle(ScriptName);
    // 6.
    script::Engine &engine = screen.CustomScripter;
    engine.clear();
    engine.setUnitSource([&screen](const QString &name) { return screen.CustomScripterGetUnit(name); });
    engine.setFormatSettings(scripting::ScriptEngineFormats());
    // 7. Neither plain nor enciphered: the message, then nothing runs.
    const std::optional<QString> text = scripting::LoadScriptText(ScriptText);
    engine.setText(text.value_or(QString()));
    // 8.
    registerRunValues(engine);
    AssignDataScreenScriptMethods(screen);
    // 9.
    if (ClassListMode) {
        if (classLister())
            classLister()(engine);
        else
            scripting::ScriptEditorLoadClasses(engine);
    } else if (!drawing.isEmpty()) {
        QString error;
        if (!screen.Flex->loadFromFile(drawing, error))
            throw std::runtime_error(error.toStdString());
        screen.DrawingFileName = drawing;
        screen.CollectClockObjects();
    }
    if (!text)
        return;
    // 10-11: an error leaves through the release above.
    const scripting::HostContextScope scope(&screen.Context);
    if (const std::optional<script::CompileError> fault = engine.compile())
        throw std::runtime_error((fault->message() + QStringLiteral(" at ") + fault->positionText()).toStdString());
    if (SyntaxCheckMode) {
        core::ShowMessageDialog(scripting::kSyntaxCheckOK, core::MsgKind::Information, ui::BtnOK);
        return;
    }
    const script::RunResult run = engine.run();
    if (run.status == script::RunResult::Status::Failed) {
        if (screen.ScriptTransProperties->inTransaction())
            screen.ScriptTransProperties->rollback();
        throw script::RuntimeError(run.message, run.position);
    }
    // A terminated run (a cancelled question) and an Abort end as normally
    // as a completed one; what the script wrote stays.
    if (screen.ScriptTransProperties->inTransaction())
        screen.ScriptTransProperties->commit();
    // 12: the release.
}

} // namespace customscreens
