// The assignment board's filters, highlights and schedule checks.
#include "service/board/frmassignmentboard.h"

namespace service {

void TfrmAssignmentBoard::SetupFilterControls() {}

void TfrmAssignmentBoard::RunFilterCommand(QAction *Button)
{
    Q_UNUSED(Button);
}

void TfrmAssignmentBoard::RunHighlightCommand(QAction *Button)
{
    Q_UNUSED(Button);
}

void TfrmAssignmentBoard::RebuildChangesMenu() {}

QString TfrmAssignmentBoard::HighlightColourField() const
{
    return QStringLiteral("HIGHLIGHTCOLOUR");
}

QString TfrmAssignmentBoard::FilterValueText() const
{
    return QString();
}

void TfrmAssignmentBoard::SetFilterValueText(const QString &Value)
{
    Q_UNUSED(Value);
}

void TfrmAssignmentBoard::ReleaseAllocFilters() {}

} // namespace service
