/*
 * Turns presses on the touch pad into edits of the sale's lines. A click runs under the error
 * handler, its id is stored for scripts, and the shared control runner then works through the
 * hooks that lines() builds from the sale screen. Loading the layout decides whether the pad or
 * the side buttons show.
 */
#include "pos/postouchpad.h"

#include "core/messagedialog.h"
#include "core/runstate.h"
#include "core/systemsettings.h"
#include "platform/db/dataset.h"
#include "platform/ui/dbgrid.h"
#include "pos/frmpos.h"

#include <QGroupBox>
#include <QStackedWidget>

namespace pos {

// " 12 " gives 12; "12a" and a blank id give -1.
int WorkflowClickedIdOf(const QString &Id)
{
    bool number = false;
    const int id = Id.trimmed().toInt(&number);
    return number ? id : -1;
}

bool RunPosTouchPadControl(const documents::TouchPadLines &Target, const ui::TouchPadControl &Control)
{
    // Stored before the run, so that the id is already in place while the control's pairs are
    // handled.
    core::run().WorkflowObjectClicked = WorkflowClickedIdOf(Control.id);
    return documents::RunTouchPadControl(Target, Control);
}

TPosTouchPad::TPosTouchPad(TfrmPOS *Screen, QWidget *Parent) : ui::TTouchPad(Parent), m_screen(Screen)
{
    setObjectName(QStringLiteral("Flex"));
    setFocusPolicy(Qt::NoFocus);
    viewport()->setFocusPolicy(Qt::NoFocus);
    setMinimumWidth(120);
    hide();
    connect(this, &ui::TTouchPad::controlClicked, this, [this](const ui::TouchPadControl &Control) {
        core::RunHandler([this, Control] { press(Control); });
    });
}

// The hooks hold a plain pointer to the screen, so the result is for use at once, as press() does,
// and not for keeping beyond the screen's life.
documents::TouchPadLines TPosTouchPad::lines() const
{
    TfrmPOS *screen = m_screen;
    if (!screen)
        return {};
    documents::TouchPadLines t;
    t.Screen = screen;
    t.Lines = screen->qryDetailLines_;
    t.FocusLines = [screen] {
        if (screen->lineEditorShowing())
            screen->pcLines->setCurrentWidget(screen->gbLineEntry);
        screen->DBViewPOSLines->setFocus();
        // What the code cell's editor holds is taken now, before the pad's
        // values, so that it cannot overwrite them later.
        screen->focusQuantityCell();
    };
    t.AddLine = [screen] {
        screen->acAddExecute();
        // Add may end without a new line, so the set's state and not the call tells whether one is
        // being inserted.
        const bool inserting = screen->qryDetailLines_->state() == db::DataSetState::Insert;
        if (inserting)
            screen->focusQuantityCell();
        return inserting;
    };
    t.InsertedValueSet = [screen](db::Field &Field) {
        return Field.name().compare(QLatin1String("LINECODE"), Qt::CaseInsensitive) != 0 || screen->resolveCodeCell();
    };
    t.FocusQuantity = [screen] { screen->focusQuantityCell(); };
    t.SaveLine = [screen] { return screen->saveLine(); };
    return t;
}

void TPosTouchPad::press(const ui::TouchPadControl &Control)
{
    if (m_screen)
        RunPosTouchPadControl(lines(), Control);
}

bool LoadTouchPad(TfrmPOS &Screen)
{
    const QString file = Screen.TouchPadFile.trimmed().isEmpty() ? QString() : core::ExpandPath(Screen.TouchPadFile.trimmed());
    const bool shown = Screen.pnlTouchPad && documents::LoadTouchPadFile(*Screen.pnlTouchPad, file, kPosTouchPadMargin);
    Screen.pnlSideButtons->setVisible(!shown);
    return shown;
}

} // namespace pos
