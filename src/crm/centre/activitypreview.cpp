#include "crm/centre/activitypreview.h"

#include "crm/centre/activitycontext.h"

#include <QAction>
#include <QToolBar>

namespace crm {

struct TActivityPreview::Private {
    IActivityCentre *centre = nullptr;
    QToolBar *toolbar = nullptr;
};

TActivityPreview::TActivityPreview(IActivityCentre &Centre, QWidget *parent)
    : QTabWidget(parent), d(new Private)
{
    setObjectName(QStringLiteral("pcPreview"));
    d->centre = &Centre;
    d->toolbar = new QToolBar(this);
    acOpen = d->toolbar->addAction(QStringLiteral("Open"));
    acPrint = d->toolbar->addAction(QStringLiteral("Print"));
}

TActivityPreview::~TActivityPreview() { delete d; }

void TActivityPreview::ShowActivityPreview() {}
void TActivityPreview::leavingRow() {}
void TActivityPreview::listOpened() {}
void TActivityPreview::hideAllPages() {}
void TActivityPreview::closeInquiry() {}
void TActivityPreview::forgetPreparedType() {}
void TActivityPreview::stopReport() {}
void TActivityPreview::loadRules() {}
QToolBar *TActivityPreview::previewToolbar() const { return d->toolbar; }

} // namespace crm
