/*
 * Shows a script's data screen as a modal dialog with a drawing above an entry panel, and passes
 * what the user does back to the script. Taps reach FlexMouseDown, which handles the drawn
 * keyboard, types characters into the panel and then calls the script's click routine; entered
 * values and control keys come from the panel's callbacks. Script routines are called through
 * CallEvent, which puts Context in force and deals with errors and termination. A one-second timer
 * keeps the drawing's clock objects current once CollectClockObjects has found them.
 */
#include "customscreens/frmdatacollection.h"

#include "customscreens/datascreen/entrypanel.h"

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

#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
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
    // A tap on the drawing leaves the keyboard focus in the entry editor,
    // where a scanner types.
    Flex->setFocusPolicy(Qt::NoFocus);
    // Mouse events of a scrolling view arrive at its viewport, not at the view itself, so the
    // filter has to sit there.
    Flex->viewport()->installEventFilter(this);
    layout->addWidget(Flex, 1);
    pnlEntry = new TDataScreenEntryPanel(this);
    // Shortcuts to labels that belong to the panel.
    lblQuestion = pnlEntry->lblQuestion;
    lblDescription = pnlEntry->lblDescription;
    layout->addWidget(pnlEntry);
    pnlEntry->OnValueEntered = [this](int Index, const QString &Value) {
        CallEvent(kDataScreenOnValueEntered, {script::Value(qint64(Index)), script::Value(Value)});
    };
    pnlEntry->OnCtrlKey = [this](int Index, int Key) {
        CallEvent(kDataScreenOnCtrlKey, {script::Value(qint64(Index)), script::Value(qint64(Key))});
    };

    tblScript_ = new db::MemTable(this);
    tblScript_->setObjectName(QStringLiteral("tblScript_"));
    tblQA_ = scripting::CreateQuestionAnswerTable(this);
    DateTimeTimer = new QTimer(this);
    DateTimeTimer->setObjectName(QStringLiteral("DateTimeTimer"));
    // Only the interval is set here; CollectClockObjects starts the timer, and only for a drawing
    // that has clocks.
    DateTimeTimer->setInterval(1000);
    connect(DateTimeTimer, &QTimer::timeout, this, &TfrmDataCollection::DateTimeTimerTimer);

    // Context is filled before its address goes to GridViewRepositoryOf. Its Transaction is the
    // exception: FormCreate sets it at the end of the constructor.
    Context.Kind = scripting::ScriptHostKind::DataScreen;
    Context.Engine = &CustomScripter;
    Context.QA = tblQA_;
    // The new-row values belong to the program, not to one opening: a
    // screen opened again starts its grid's rows with what the last one set.
    static QString newRowValues;
    Context.NewRowValues = &newRowValues;
    Context.WorkbookOwner = this;
    Context.OwningForm = nullptr; // the screen's questions belong to no form
    Context.KeyTimer = nullptr;   // its actions run without waiting
    Context.TestTrace = false;
    Context.AutomationExceptions = false;
    Context.SetScriptVarBoolean = [this](const QString &Name, bool Value) { SetScriptVarBoolean(Name, Value); };
    GridViewRepository = scripting::GridViewRepositoryOf(&Context, true);
    TableView = GridViewRepository->TableView;
    Context.EntryGridView = TableView;

    // Delivers single clicks; the second press of a double-click comes through eventFilter to the
    // same method.
    connect(Flex, &ui::TFlexCanvas::objectClicked, this,
            [this](ui::FlexObject *object, Qt::MouseButton button, const QPoint &) {
                FlexMouseDown(object, button);
            });
    FormCreate();
}

// The context is withdrawn while the members it points to still exist. The transaction is a child
// object, destroyed only after this body, so it can still be used here.
TfrmDataCollection::~TfrmDataCollection()
{
    DateTimeTimer->stop();
    scripting::ForgetQuestionHost(&Context);
    // Work the script left uncommitted is rolled back. The exception is caught because one leaving
    // a destructor would end the program.
    if (ScriptTransProperties && ScriptTransProperties->inTransaction()) {
        try {
            ScriptTransProperties->rollback();
        } catch (const std::exception &) {
            // The connection is gone, and with it what was not committed.
        }
    }
}

// Called last in the constructor, as it completes the Context built there.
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
    // A name whose value is unassigned is left alone; only a variable that already holds something
    // is changed.
    if (!CustomScripter.value(Name).isUnassigned())
        CustomScripter.setValue(Name, script::Value(Value));
}

// Runs one routine of the script if the script has it; a missing one is simply no event. Errors
// are shown here and go no further, so they do not escape into Qt's event handling, from which
// most calls come.
void TfrmDataCollection::CallEvent(const QString &Name, const std::vector<script::Value> &Args)
{
    if (!CustomScripter.hasRoutine(Name))
        return;
    // Declared outside the try, so the context is still in force while a handler below shows its
    // message.
    const scripting::HostContextScope scope(&Context);
    try {
        CustomScripter.callRoutine(Name, Args);
    } catch (const script::RuntimeError &e) {
        // An abort is a silent stop: the event ends without a message.
        if (!e.isAbort())
            core::ShowMessageDialog(e.message(), core::MsgKind::Error, ui::BtnOK);
    } catch (const std::exception &e) {
        core::ReportHandlerError(e);
    } catch (const script::TerminateSignal &) {
        // The event stopped the script (a cancelled question) while its main
        // block waits: the screen closes, and the run ends there as a
        // terminated one.
        DataScreenClose();
    }
}

// Blocks the caller until the screen closes, while exec() goes on handling taps, entries and clock
// ticks. The result is true only for an accepted dialog; DataScreenClose rejects, so closing that
// way gives false.
bool TfrmDataCollection::DataScreenShow()
{
    if (isVisible())
        throw script::RuntimeError(QStringLiteral("Cannot make a visible window modal"));
    setResult(QDialog::Rejected);
    return exec() == QDialog::Accepted;
}

// Does nothing on a hidden screen, so it may be called more than once. On a visible one reject()
// ends the exec() in DataScreenShow.
void TfrmDataCollection::DataScreenClose()
{
    if (isVisible())
        reject();
}

void TfrmDataCollection::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Done at each showing, so that typing or scanning can start without a tap on the editor.
    pnlEntry->FocusEditor();
}

void TfrmDataCollection::keyPressEvent(QKeyEvent *event)
{
    // QDialog would close on Escape; a plain Escape is swallowed so that a stray key does not end
    // the screen.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

// Qt reports the second of two quick presses as a double-click. It is treated as an ordinary press
// here, so that a drawn key 1 tapped twice quickly types 11. Returning true keeps the canvas from
// handling it as well.
bool TfrmDataCollection::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Flex->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        // There may be no object under the pointer; FlexMouseDown ignores a null one.
        FlexMouseDown(Flex->objectAt(mouse->position().toPoint()), mouse->button());
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// Gathers the objects with a System value from every scheme, hidden ones too, since a scheme may
// be shown later. Ids are kept rather than pointers, so an object that has since gone is just not
// found at the next tick.
void TfrmDataCollection::CollectClockObjects()
{
    ClockObjects.clear();
    for (const ui::FlexScheme &scheme : Flex->document().schemes)
        for (const ui::FlexObject *object : scheme.objects)
            if (object->hasValue(QStringLiteral("System")))
                ClockObjects << object->id;
    // A timer still running from an earlier drawing needs no stop here: its next tick finds the
    // list empty and stops itself.
    if (ClockObjects.isEmpty())
        return;
    // The clocks show the time from the start, not a second later.
    DateTimeTimerTimer();
    DateTimeTimer->start();
}

void TfrmDataCollection::DateTimeTimerTimer()
{
    if (ClockObjects.isEmpty()) {
        DateTimeTimer->stop();
        return;
    }
    const ui::FlexScheme *active = Flex->activeScheme();
    // With no scheme shown the tick is skipped but the timer runs on, so the clocks resume once
    // there is one.
    if (!active)
        return;
    const QDateTime now = Now();
    // Read at each tick, so changed formats show within a second.
    const script::FormatSettings formats = scripting::ScriptEngineFormats();
    for (const ui::FlexId id : std::as_const(ClockObjects)) {
        ui::FlexObject *object = Flex->objectById(id);
        // A hidden scheme is not drawn: its clocks wait until it is shown.
        if (!object || !active->objects.contains(object))
            continue;
        // Blanks and case do not matter: " date " counts as DATE. Any other word leaves the
        // object's text as it is.
        const QString kind = object->value(QStringLiteral("System")).trimmed().toUpper();
        QString text;
        if (kind == QLatin1String("DATE"))
            text = now.date().toString(formats.dateFormat);
        else if (kind == QLatin1String("TIME"))
            text = now.time().toString(formats.timeFormat);
        else if (kind == QLatin1String("DATETIME"))
            text = now.date().toString(formats.dateFormat) + QLatin1Char(' ') + now.time().toString(formats.timeFormat);
        else
            continue;
        // Changing the text only when it differs spares needless updates; a DATE object changes
        // once a day although it is checked every second.
        if (object->text != text)
            Flex->changeText(object, text);
    }
}

void TfrmDataCollection::DataScreenSaveGraphicalFile()
{
    if (DrawingFileName.isEmpty())
        throw script::RuntimeError(QStringLiteral("The screen has no drawing file"));
    // The document is written whole or not at all, with what the script
    // changed in it.
    // The object under the pointer shows opaque: it is saved with its own
    // transparency (a tapped button whose event saves is under it).
    Flex->restoreHovered();
    QString error;
    // A failed save becomes a script error with the reason as its message.
    if (!Flex->document().save(DrawingFileName, error))
        throw script::RuntimeError(error);
    Flex->viewport()->update();
}

namespace {

// Both ends of each range are inclusive. SHIFT relabels 100000 to 100150, CAPS only the letter
// keys, 100000 to 100026.
constexpr ui::FlexId kKeyCaptionsFirst = 100000;
constexpr ui::FlexId kKeyCaptionsLast = 100150;
constexpr ui::FlexId kLetterKeysLast = 100026;

// Tells whether CAPS applies to a key: 100026 is the last id it affects, 100027 the first it does
// not.
bool isLetterKey(ui::FlexId Id)
{
    return Id >= kKeyCaptionsFirst && Id <= kLetterKeysLast;
}

// The character codes of a key value: one number or a comma list.
QList<char16_t> keyCodes(const ui::FlexObject &Object, const QString &Value)
{
    QList<char16_t> codes;
    // The value "72, 105" gives the codes 72 and 105, the text Hi. An empty item, as in "72,,105",
    // is not a number and raises the error, and so does an empty value.
    for (const QString &item : Value.split(QLatin1Char(','))) {
        bool ok = false;
        const int code = item.trimmed().toInt(&ok);
        // Each code has to fit one UTF-16 unit, hence the upper bound.
        if (!ok || code < 0 || code > 0xFFFF)
            throw script::RuntimeError(
                QStringLiteral("Key value \"%1\" of object %2 is not a character code").arg(Value).arg(Object.id));
        codes << char16_t(code);
    }
    return codes;
}

QString charactersOf(const QList<char16_t> &Codes)
{
    QString text;
    for (const char16_t code : Codes)
        text += QChar(code);
    return text;
}

} // namespace

// Puts the characters of Key1 or Key2 on the text objects whose ids lie from First to Last; an
// object without that value keeps its caption. Words are not codes, so a text object with SHIFT or
// CAPS in Key1 has to lie outside the range, or showing the Key1 captions raises the error.
void TfrmDataCollection::ShowKeyCaptions(quint32 First, quint32 Last, bool Second)
{
    const QString name = Second ? QStringLiteral("Key2") : QStringLiteral("Key1");
    // Every caption is read before any changes, so that a bad value
    // changes none.
    QList<QPair<ui::FlexObject *, QString>> captions;
    for (ui::FlexObject *object : Flex->document().allObjects())
        if (object->id >= First && object->id <= Last && object->isText() && object->hasValue(name))
            captions.append({object, charactersOf(keyCodes(*object, object->value(name).trimmed()))});
    for (const auto &[object, caption] : captions)
        Flex->changeText(object, caption);
}

// Handles one press on the drawing. SHIFT and CAPS objects switch the keyboard and return without
// a script event; an object with key codes types them and then counts as clicked; an object
// without Key1 is only clicked.
void TfrmDataCollection::FlexMouseDown(ui::FlexObject *Object, Qt::MouseButton Button)
{
    if (!Object || Button != Qt::LeftButton)
        return;
    try {
        const QString key1 = Object->value(QStringLiteral("Key1")).trimmed();
        if (key1.compare(QLatin1String("SHIFT"), Qt::CaseInsensitive) == 0) {
            const bool on = !ShiftOn;
            // The flags change only after the captions have: a bad key value throws first and
            // leaves both flags as they were. SHIFT sets CapsOn along with its own flag, CAPS only
            // its own.
            ShowKeyCaptions(kKeyCaptionsFirst, kKeyCaptionsLast, on);
            ShiftOn = CapsOn = on;
            return;
        }
        if (key1.compare(QLatin1String("CAPS"), Qt::CaseInsensitive) == 0) {
            const bool on = !CapsOn;
            ShowKeyCaptions(kKeyCaptionsFirst, kLetterKeysLast, on);
            CapsOn = on;
            return;
        }
        if (!key1.isEmpty()) {
            const QString key2 = Object->value(QStringLiteral("Key2")).trimmed();
            // Take a letter key with Key1 97 and Key2 65: it types a, and A under SHIFT or CAPS. A
            // key outside the letter range with 49 and 33 types 1 even under CAPS, and ! only
            // under SHIFT. Without a Key2 the first value is used in either state.
            const bool second = ShiftOn || (CapsOn && isLetterKey(Object->id));
            const QString chosen = second && !key2.isEmpty() ? key2 : key1;
            // The whole list is checked before the first character is typed, so a bad code types
            // nothing.
            for (const char16_t code : keyCodes(*Object, chosen))
                pnlEntry->typeCharacter(code);
        }
    } catch (const script::RuntimeError &e) {
        core::ShowMessageDialog(e.message(), core::MsgKind::Error, ui::BtnOK);
        // A key with a bad value sends no click to the script.
        return;
    }
    // Sent after the typing, so the script's routine runs with the new characters already passed
    // to the entry panel.
    CallEvent(kDataScreenObjectClick, {script::Value(qint64(Object->id))});
}

} // namespace customscreens
