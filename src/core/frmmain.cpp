#include "frmmain.h"

#include "core/runstate.h"
#include "core/startup.h"

#include <QCloseEvent>
#include <QLabel>
#include <QToolBar>

namespace core {

namespace {
TfrmMain *g_frmMain = nullptr;
}

TfrmMain *frmMain()
{
    return g_frmMain;
}

TfrmMain::TfrmMain(QWidget *parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("frmMain"));
    g_frmMain = this;

    InfoBar = addToolBar(QStringLiteral("Info Bar"));
    InfoBar->setObjectName(QStringLiteral("InfoBar"));
    InfoBar->setMovable(false);
    auto label = [this](const char *name, const QString &hint) {
        auto *l = new QLabel(QStringLiteral("----"), InfoBar);
        l->setObjectName(QString::fromLatin1(name));
        l->setToolTip(hint);
        l->setContentsMargins(6, 0, 6, 0);
        InfoBar->addWidget(l);
        return l;
    };
    mnuInfoUserName = label("mnuInfoUserName", QStringLiteral("User Name"));
    mnuInfoCompanyID = label("mnuInfoCompanyID", QStringLiteral("Company ID"));
    mnuInfoCompanyName = label("mnuInfoCompanyName", QStringLiteral("Company Name"));

    auto *desktop = new QWidget(this);
    desktop->setObjectName(QStringLiteral("pcDesktop"));
    setCentralWidget(desktop);
    resize(1024, 700);
    UpdateCaption();
}

TfrmMain::~TfrmMain()
{
    if (g_frmMain == this)
        g_frmMain = nullptr;
}

void TfrmMain::UpdateCaption()
{
    const RunState &r = run();
    QString title = QStringLiteral("Tarvane");
    if (!r.CompanyID.isEmpty())
        title += QStringLiteral(" - ") + r.CompanyID;
    setWindowTitle(title);
    if (!r.CurrentUserName.isEmpty())
        mnuInfoUserName->setText(r.CurrentUserName);
    if (!r.CompanyID.isEmpty())
        mnuInfoCompanyID->setText(r.CompanyID);
    if (!r.CompanyName.isEmpty())
        mnuInfoCompanyName->setText(r.CompanyName);
}

void TfrmMain::closeEvent(QCloseEvent *event)
{
    // An orderly stop closes without asking.
    if (TerminationRequested() || ConfirmShutdown())
        event->accept();
    else
        event->ignore();
}

} // namespace core
