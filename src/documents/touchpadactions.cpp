#include "documents/touchpadactions.h"

#include "core/messagedialog.h"
#include "core/runstate.h"
#include "core/scripthost.h"
#include "documents/documentservices.h"
#include "platform/db/dataset.h"
#include "platform/db/dberror.h"
#include "platform/ui/touchpad.h"
#include "common/datasetops.h"

#include <QFileInfo>

#include <cmath>

namespace documents {

namespace {

const QString kActionName = QStringLiteral("Action");
const QString kScriptName = QStringLiteral("Script");

// The control's pairs set on the line being edited; false after telling
// the user of a value its field cannot take.
bool applyTouchPadValues(db::DataSet &Lines, const ui::TouchPadControl &Control)
{
    for (const auto &[name, value] : Control.data) {
        if (name.compare(kActionName, Qt::CaseInsensitive) == 0
            || name.compare(kScriptName, Qt::CaseInsensitive) == 0)
            continue;
        db::Field *field = Lines.findField(name.trimmed().toUpper());
        if (!field)
            continue;
        try {
            field->setValue(value);
        } catch (const db::ValueError &e) {
            core::ShowMessageDialog(e.userMessage(), core::MsgKind::Information, ui::BtnOK);
            return false;
        }
    }
    return true;
}

bool postTouchPadLine(db::DataSet &Lines)
{
    common::PostDataSetWithRetry(Lines);
    return !Lines.isEditing();
}

} // namespace

QString TouchPadUnreadableMessage(const QString &File, const QString &Reason)
{
    return QStringLiteral("The touch pad layout ") + File + QStringLiteral(" cannot be read: ") + Reason;
}

int TouchPadPanelWidth(double Width, double UnitScale)
{
    if (Width <= 1000)
        return 0;
    return int(std::lround(Width * UnitScale)) + 30;
}

bool LoadOrderTouchPad(ui::TTouchPad &Pad, const QString &OrderScreen)
{
    Pad.hide();
    Pad.clearLayout();
    const QString file = GetTouchpadFileName(OrderScreen);
    if (file.isEmpty() || !QFileInfo(file).isFile())
        return false;
    QString reason;
    if (!Pad.loadFromFile(file, reason)) {
        core::ShowMessageDialog(TouchPadUnreadableMessage(file, reason), core::MsgKind::Warning, ui::BtnOK);
        return false;
    }
    if (const int width = TouchPadPanelWidth(Pad.layout().width, Pad.unitScale()); width > 0)
        Pad.setFixedWidth(width);
    Pad.show();
    return true;
}

bool RunTouchPadControl(const TouchPadLines &Target, const ui::TouchPadControl &Control)
{
    const QString script = Control.value(kScriptName).trimmed();
    if (!script.isEmpty()) {
        if (Target.Screen)
            core::run().LastActiveScreen = Target.Screen;
        core::scriptHost().RunCustomScript(script, false, false, false);
        return true;
    }
    if (!Target.Lines)
        return false;
    db::DataSet &lines = *Target.Lines;
    const QString action = Control.value(kActionName).trimmed();
    if (action.contains(QLatin1String("INSERTLINE"), Qt::CaseInsensitive)) {
        if (lines.state() != db::DataSetState::Insert && !(Target.AddLine && Target.AddLine()))
            return false;
        if (lines.state() != db::DataSetState::Insert || !applyTouchPadValues(lines, Control))
            return false;
        if (action.compare(QLatin1String("INSERTLINEANDSAVE"), Qt::CaseInsensitive) == 0 && !postTouchPadLine(lines))
            return false;
    }
    if (action.contains(QLatin1String("UPDATELINE"), Qt::CaseInsensitive)) {
        if (!lines.isActive() || lines.recNo() < 0)
            return false;
        if (!lines.isEditing())
            lines.edit();
        if (!applyTouchPadValues(lines, Control))
            return false;
        if (action.compare(QLatin1String("UPDATELINEANDSAVE"), Qt::CaseInsensitive) == 0 && !postTouchPadLine(lines))
            return false;
    }
    return true;
}

} // namespace documents
