#include "crm/centre/activityactions.h"

#include "crm/centre/activitycontext.h"

#include <QAction>
#include <QWidget>

namespace crm {

bool SetNotePriority(qint64 NoteId, bool Priority)
{
    Q_UNUSED(NoteId);
    Q_UNUSED(Priority);
    return false;
}

struct TActivityActions::Private {
    IActivityCentre *centre = nullptr;
    QWidget *priorityBar = nullptr;
    QWidget *balancesBar = nullptr;
};

TActivityActions::TActivityActions(IActivityCentre &Centre) : QObject(Centre.centreForm()), d(new Private)
{
    d->centre = &Centre;
    QWidget *form = Centre.centreForm();
    d->priorityBar = new QWidget(form);
    d->balancesBar = new QWidget(form);
    acCreateNote = new QAction(QStringLiteral("Create Note"), form);
    acSetPriority = new QAction(QStringLiteral("Set Priority to True"), form);
    acUpdateToActioned = new QAction(QStringLiteral("Update to Actioned"), form);
    acCreateTicket = new QAction(QStringLiteral("Create Ticket"), form);
}

TActivityActions::~TActivityActions() { delete d; }

QList<QAction *> TActivityActions::documentActions() const { return {}; }
void TActivityActions::setDocumentCaptions() {}
void TActivityActions::applyCompanyType(const QString &CompanyType) { Q_UNUSED(CompanyType); }
void TActivityActions::releaseGroup() {}
QWidget *TActivityActions::priorityBar() const { return d->priorityBar; }
QWidget *TActivityActions::balancesBar() const { return d->balancesBar; }
int TActivityActions::priorityNotesValue() const { return 0; }
void TActivityActions::resetBalances() {}
void TActivityActions::listOpened() {}
QString TActivityActions::GetCompanyForNewDocument() { return d->centre->companyName(); }
QString TActivityActions::GetCompanyTypeForNewDocument() const { return d->centre->companyType(); }
void TActivityActions::setPriorityState(bool Shown, bool IsPriority)
{
    Q_UNUSED(Shown);
    Q_UNUSED(IsPriority);
}
void TActivityActions::openActivity() {}
void TActivityActions::printActivity() {}

} // namespace crm
