/*
 * Puts a touch pad beside the lines grid of an order screen and turns a touched control into a
 * script run, a new line or a change of the current line. TOrderTouchPad places the pad when
 * constructed, shows a layout on Load and sends clicks to RunTouchPadControl. That function works
 * on the hooks and dataset in a TouchPadLines, so its steps do not depend on one screen class.
 * Values from the layout reach a field only if TouchPadMaySetField allows its column.
 */
#include "documents/touchpadactions.h"

#include "core/messagedialog.h"
#include "core/runstate.h"
#include "core/scripthost.h"
#include "core/touchpadstate.h"
#include "documents/documentscreen.h"
#include "documents/documentservices.h"
#include "platform/db/dataset.h"
#include "platform/db/dberror.h"
#include "platform/ui/actions.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/touchpad.h"
#include "common/datasetops.h"

#include <QBoxLayout>
#include <QFileInfo>
#include <QLayout>
#include <QTabWidget>

#include <cmath>

namespace documents {

namespace {

const QString kActionName = QStringLiteral("Action");
const QString kScriptName = QStringLiteral("Script");

// The control's pairs set on the line being edited, in the file's order,
// each followed by ValueSet when given; false after telling the user of a
// value its field cannot take, or when ValueSet stops.
bool applyTouchPadValues(db::DataSet &Lines, const ui::TouchPadControl &Control,
                         const std::function<bool(db::Field &)> &ValueSet = {})
{
    // Values are set one by one and not taken back: when the third pair is refused, the first two
    // stay on the line, which is still being edited.
    for (const auto &[name, value] : Control.data) {
        if (name.compare(kActionName, Qt::CaseInsensitive) == 0
            || name.compare(kScriptName, Qt::CaseInsensitive) == 0)
            continue;
        const QString column = name.trimmed().toUpper();
        // A protected column and a column the dataset lacks are treated alike: the pair is skipped
        // without a message and the rest still apply.
        db::Field *field = TouchPadMaySetField(column) ? Lines.findField(column) : nullptr;
        if (!field)
            continue;
        try {
            field->setValue(value);
        } catch (const db::ValueError &e) {
            core::ShowMessageDialog(e.userMessage(), core::MsgKind::Information, ui::BtnOK);
            return false;
        }
        if (ValueSet && !ValueSet(*field))
            return false;
    }
    return true;
}

bool postTouchPadLine(const TouchPadLines &Target)
{
    // The screen's own save replaces the plain post completely, and its answer is the result.
    // Otherwise success is read from the dataset: a line still being edited was not posted. Lines
    // must be set on that path.
    if (Target.SaveLine)
        return Target.SaveLine();
    common::PostDataSetWithRetry(*Target.Lines);
    return !Target.Lines->isEditing();
}

} // namespace

bool TouchPadMaySetField(const QString &Name)
{
    // Normalised here as well, since the function can be called with a raw name: " quoteid" is
    // tested as QUOTEID and refused for its ending.
    const QString n = Name.trimmed().toUpper();
    if (n.isEmpty())
        return false;
    // Keys and links: the row's own key, its header, and the rows it
    // points at (matrices, pricing, quotes, add-ons, its creation source).
    if (n == QLatin1String("ORDERNUMBER") || n == QLatin1String("SALENUMBER") || n.endsWith(QLatin1String("SYSUNIQUEID"))
        || n.endsWith(QLatin1String("ID")))
        return false;
    if (n.startsWith(QLatin1String("SYSDATE")) || n.startsWith(QLatin1String("SYSUSER")))
        return false;
    // What issues, receipts, invoices and the line's own arithmetic keep.
    static const char *const kept[] = {"ISSUED", "RECEIPT", "RECEIVED", "INVOICED", "INVOICEQTY",
                                       "ACTUAL", "EXTENDED", "TOTAL"};
    // The parts match anywhere in the name: QTYRECEIVED and TOTALQTY are refused, ORDERQTY passes.
    // A new column whose name contains one of them is closed to the pad without further change.
    for (const char *part : kept)
        if (n.contains(QLatin1String(part)))
            return false;
    return true;
}

QString TouchPadUnreadableMessage(const QString &File, const QString &Reason)
{
    return QStringLiteral("The touch pad layout ") + File + QStringLiteral(" cannot be read: ") + Reason;
}

int TouchPadPanelWidth(double Width, double UnitScale, int Margin)
{
    // 0 means that the caller leaves the pad's width alone, and a width of exactly 1000 still
    // gives 0. Above that, 3000 units at a scale of 0.1 with a margin of 20 give 300 + 20 = 320.
    if (Width <= 1000)
        return 0;
    return int(std::lround(Width * UnitScale)) + Margin;
}

bool LoadTouchPadFile(ui::TTouchPad &Pad, const QString &File, int Margin)
{
    // Hidden and emptied before anything can fail, so a missing or unreadable file never leaves
    // the previous layout on show. A missing file is passed over quietly, while one that cannot be
    // read is reported.
    Pad.hide();
    Pad.clearLayout();
    if (File.isEmpty() || !QFileInfo(File).isFile())
        return false;
    QString reason;
    if (!Pad.loadFromFile(File, reason)) {
        core::ShowMessageDialog(TouchPadUnreadableMessage(File, reason), core::MsgKind::Warning, ui::BtnOK);
        return false;
    }
    // Must follow the load, because the width comes from the layout just read.
    if (const int width = TouchPadPanelWidth(Pad.layout().width, Pad.unitScale(), Margin); width > 0)
        Pad.setFixedWidth(width);
    Pad.show();
    return true;
}

bool LoadOrderTouchPad(ui::TTouchPad &Pad, const QString &OrderScreen)
{
    return LoadTouchPadFile(Pad, GetTouchpadFileName(OrderScreen));
}

bool RunTouchPadControl(const TouchPadLines &Target, const ui::TouchPadControl &Control)
{
    // Set before the script starts, so that the script can ask which shape was touched.
    core::LastTouchedShapeID() = Control.id;
    const QString script = Control.value(kScriptName).trimmed();
    const QString action = Control.value(kActionName).trimmed();
    if (!script.isEmpty()) {
        // Both are pointed at this screen before the script runs; a target without a screen leaves
        // them as they were.
        if (Target.Screen)
            core::run().LastActiveScreen = core::run().ScriptSourceScreen = Target.Screen;
        core::scriptHost().RunCustomScript(script, false, false, false);
        // A script control adds no line, but may still change the current
        // one (what the script did to it is kept).
        if (!action.contains(QLatin1String("UPDATELINE"), Qt::CaseInsensitive))
            return true;
    }
    // Tested only now, so a control that just runs a script works on a target without lines.
    if (!Target.Lines)
        return false;
    db::DataSet &lines = *Target.Lines;
    const auto focus = [](const std::function<void()> &Hook) {
        if (Hook)
            Hook();
    };
    if (script.isEmpty() && action.contains(QLatin1String("INSERTLINE"), Qt::CaseInsensitive)) {
        focus(Target.FocusLines);
        // A line already being inserted is filled instead of starting a second one. Otherwise
        // AddLine must be present and succeed.
        if (lines.state() != db::DataSetState::Insert && !(Target.AddLine && Target.AddLine()))
            return false;
        // The state is tested again because AddLine may answer true without leaving the dataset
        // inserting; the values would then land on an existing line.
        if (lines.state() != db::DataSetState::Insert || !applyTouchPadValues(lines, Control, Target.InsertedValueSet))
            return false;
        focus(Target.FocusQuantity);
        // The branch is chosen by "contains" but saving needs the exact word: INSERTLINE leaves
        // the line open for the user to finish, INSERTLINEANDSAVE posts it.
        if (action.compare(QLatin1String("INSERTLINEANDSAVE"), Qt::CaseInsensitive) == 0 && !postTouchPadLine(Target))
            return false;
    }
    if (action.contains(QLatin1String("UPDATELINE"), Qt::CaseInsensitive)) {
        focus(Target.FocusLines);
        // Without an open dataset or a current row there is nothing to update.
        if (!lines.isActive() || lines.recNo() < 0)
            return false;
        // A line already in edit or insert keeps its pending changes, and the control's values are
        // added to them.
        if (!lines.isEditing())
            lines.edit();
        // InsertedValueSet is not passed, as that hook belongs to new lines only.
        if (!applyTouchPadValues(lines, Control))
            return false;
        focus(Target.FocusQuantity);
        if (action.compare(QLatin1String("UPDATELINEANDSAVE"), Qt::CaseInsensitive) == 0 && !postTouchPadLine(Target))
            return false;
    }
    return true;
}

ui::TTouchPad *PlaceTouchPadBesideLines(TDocumentScreen &Screen)
{
    ui::TGridDBTableView *view = Screen.documentLinesView();
    QWidget *grid = view ? view->parentWidget() : nullptr;
    // The grid's own widget within the lines frame.
    QWidget *frame = Screen.tsLines ? Screen.tsLines->findChild<QWidget *>(QStringLiteral("gbLines")) : nullptr;
    // Climbs from the view to the widget that sits directly in gbLines, so that the whole grid is
    // moved and not an inner part of it. The climb ends at null when the view is not inside that
    // frame.
    while (grid && grid->parentWidget() != frame)
        grid = grid->parentWidget();
    // Without a usable frame the view itself is wrapped, within its own parent's layout.
    if (!grid || !frame || !frame->layout())
        grid = view;
    QLayout *layout = grid && grid->parentWidget() ? grid->parentWidget()->layout() : nullptr;
    if (!layout)
        return nullptr;
    auto *beside = new QWidget(grid->parentWidget());
    beside->setObjectName(QStringLiteral("pnlLinesAndTouchPad"));
    auto *row = new QHBoxLayout(beside);
    row->setContentsMargins(0, 0, 0, 0);
    // This must come before the grid is added to the new row, since adding it there takes it out
    // of the old layout and leaves no place to replace. replaceWidget hands back the old layout
    // item, which the caller owns; deleting it does not delete the grid.
    delete layout->replaceWidget(grid, beside);
    row->addWidget(grid, 1);
    auto *pad = new ui::TTouchPad(beside);
    pad->setObjectName(QStringLiteral("Flex"));
    pad->setMinimumWidth(120);
    // Hidden until a layout is loaded, so that the grid, with its stretch of 1, has the full width
    // meanwhile.
    pad->hide();
    row->addWidget(pad);
    return pad;
}

TOrderTouchPad::TOrderTouchPad(TDocumentScreen *Screen, QString OrderScreen, std::function<bool()> AddLine)
    : QObject(Screen), m_screen(Screen), m_orderScreen(std::move(OrderScreen)), m_addLine(std::move(AddLine))
{
    // Reads the member, because the parameter has been moved from by now.
    setObjectName(QStringLiteral("TouchPad") + m_orderScreen);
    if (!Screen)
        return;
    m_pad = PlaceTouchPadBesideLines(*Screen);
    if (m_pad)
        connect(m_pad, &ui::TTouchPad::controlClicked, this, [this](const ui::TouchPadControl &Control) {
            // The control is copied into the handler, which therefore does not depend on the pad
            // still holding it, for example after a script has loaded another layout.
            core::RunHandler([this, Control] { Click(Control); });
        });
}

bool TOrderTouchPad::Load()
{
    return m_pad && LoadOrderTouchPad(*m_pad, m_orderScreen);
}

void TOrderTouchPad::Click(const ui::TouchPadControl &Control)
{
    // A click counts only while the Lines page is in front, so a line is not changed from another
    // page.
    if (!m_screen || m_screen->pcMaster->currentWidget() != m_screen->tsLines)
        return;
    // The lines are asked for at each click, not kept. No SaveLine or focus hooks are given, so
    // saving goes through PostDataSetWithRetry and the focus steps do nothing.
    RunTouchPadControl({.Screen = m_screen, .Lines = m_screen->documentLines(), .AddLine = m_addLine}, Control);
}

} // namespace documents
