/*
 * Shows the alerts log in a list that the user narrows by severity, with buttons to e-mail one
 * alert or, for administrators, to delete them all. A single viewer is kept: a further request
 * brings it forward, ticks the requested severity as well and reloads. The constructor only
 * declares the screen; rows are first read when the form is shown. Each later change goes through
 * the same reload, which turns the ticked boxes and the alert names assigned for them into a
 * parameterised statement.
 */
#include "frmalertviewer.h"

#include "common/listgrid.h"
#include "common/screenprep.h"
#include "core/alerts.h"
#include "core/maindm.h"
#include "core/messagedialog.h"
#include "core/outputhost.h"
#include "core/runstate.h"
#include "core/screenregistry.h"
#include "core/startup.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace common {

namespace {

// A guarded pointer: it turns null by itself when the form is destroyed, so a later request does
// not reach a dead viewer.
QPointer<TfrmAlertViewer> g_viewer;

const char kAlertLogColumns[] =
    "select SYSUNIQUEID, ALERTMODULE, ALERTTYPE, ALERTNAME, ALERTSEVERITY, ALERTDATERAISED, ALERTMESSAGE, "
    "USERNAME, RELATEDTO, KEYVALUE, SYSDATECREATED from ALERTSLOG";

} // namespace

TfrmAlertViewer::TfrmAlertViewer(int severity, QWidget *parent)
    : TScreenForm(QStringLiteral("frmAlertViewer"), QStringLiteral("Alert Viewer"), parent)
    , m_severity(severity)
{
    ui::ScreenDeclaration d;
    QVariantMap none;
    // Declares the unfiltered statement only; the parameters collected in none are dropped.
    // FilterAlertLog sets the real statement and binds its values before the query is opened.
    d.master.selectSql = AlertLogStatement({}, {}, none);
    d.master.updateTable = QStringLiteral("ALERTSLOG");
    d.listColumns = {{QStringLiteral("ALERTMODULE"), QStringLiteral("Alert Module"), 110},
                     {QStringLiteral("ALERTTYPE"), QStringLiteral("Alert Type"), 100},
                     {QStringLiteral("ALERTNAME"), QStringLiteral("Alert Name"), 130},
                     {QStringLiteral("ALERTSEVERITY"), QStringLiteral("Severity"), 80},
                     {QStringLiteral("ALERTDATERAISED"), QStringLiteral("Date Raised"), 130},
                     {QStringLiteral("ALERTMESSAGE"), QStringLiteral("Message"), 320}};
    d.entryFields = {{QStringLiteral("ALERTMODULE"), QStringLiteral("Alert Module")},
                     {QStringLiteral("ALERTTYPE"), QStringLiteral("Alert Type")},
                     {QStringLiteral("ALERTNAME"), QStringLiteral("Alert Name")},
                     {QStringLiteral("ALERTSEVERITY"), QStringLiteral("Severity")},
                     {QStringLiteral("ALERTDATERAISED"), QStringLiteral("Date Raised")},
                     {QStringLiteral("ALERTMESSAGE"), QStringLiteral("Message")},
                     {QStringLiteral("USERNAME"), QStringLiteral("User")}};
    d.listPageCaption = QStringLiteral("Alerts");
    declare(d, companyScreenContext());

    auto *bar = new QHBoxLayout;
    cbxLow = new QCheckBox(QStringLiteral("Low"), this);
    cbxLow->setObjectName(QStringLiteral("cbxLow"));
    cbxMedium = new QCheckBox(QStringLiteral("Medium"), this);
    cbxMedium->setObjectName(QStringLiteral("cbxMedium"));
    cbxHigh = new QCheckBox(QStringLiteral("High"), this);
    cbxHigh->setObjectName(QStringLiteral("cbxHigh"));
    btnEmail = new QPushButton(QStringLiteral("Email"), this);
    btnEmail->setObjectName(QStringLiteral("btnEmail"));
    btnDeleteAll = new QPushButton(QStringLiteral("Delete All"), this);
    btnDeleteAll->setObjectName(QStringLiteral("btnDeleteAll"));
    btnClose = new QPushButton(QStringLiteral("Close"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    for (QWidget *w : {static_cast<QWidget *>(cbxLow), static_cast<QWidget *>(cbxMedium),
                       static_cast<QWidget *>(cbxHigh)})
        bar->addWidget(w);
    bar->addStretch(1);
    bar->addWidget(btnEmail);
    bar->addWidget(btnDeleteAll);
    bar->addWidget(btnClose);
    // Position 0 puts the bar above everything that declare has laid out, which is why it is
    // inserted after that call.
    if (auto *box = qobject_cast<QBoxLayout *>(layout()))
        box->insertLayout(0, bar);

    // Removing every user's alerts is an administrator's decision; nobody
    // else is offered it.
    btnDeleteAll->setVisible(core::run().IsAdministrator);

    // The signal is clicked, not toggled: ticking a box from code, as CheckSeverity does, sends no
    // clicked signal. Code that ticks boxes must therefore call FilterAlertLog itself, and several
    // boxes set together cost one reload.
    for (QCheckBox *box : {cbxLow, cbxMedium, cbxHigh})
        connect(box, &QCheckBox::clicked, this, [this] { FilterAlertLog(); });
    connect(btnEmail, &QPushButton::clicked, this, &TfrmAlertViewer::EmailClick);
    connect(btnDeleteAll, &QPushButton::clicked, this, &TfrmAlertViewer::DeleteAllClick);
    connect(btnClose, &QPushButton::clicked, this, &QWidget::close);
    resize(900, 520);
}

// setShortcut replaces the keys an action had, so this must run after the general screen
// preparation, or that would have the last word.
void TfrmAlertViewer::ApplyViewerKeys()
{
    acAdd->setShortcut(QKeySequence(Qt::Key_Insert));
    acSave->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    acCancel->setShortcut(QKeySequence(Qt::Key_Escape));
    acDelete->setShortcut(QKeySequence(Qt::Key_Delete));
}

// Example: severities Low and High with the name Stock give (USERNAME=:USERNAME and
// (ALERTSEVERITY=:SEVERITY0 or ALERTSEVERITY=:SEVERITY1)) or ALERTNAME=:ALERTNAME0. Without
// severities the user's alerts of every severity qualify. Values are added to params without
// clearing it, so pass an empty map.
QString TfrmAlertViewer::AlertLogStatement(const QStringList &severities, const QStringList &alertNames,
                                           QVariantMap &params)
{
    QString own = QStringLiteral("USERNAME=:USERNAME");
    if (!severities.isEmpty()) {
        QStringList wanted;
        for (int i = 0; i < severities.size(); ++i) {
            const QString p = QStringLiteral("SEVERITY%1").arg(i);
            wanted << QStringLiteral("ALERTSEVERITY=:") + p;
            params.insert(p, severities.at(i));
        }
        // Both pairs of parentheses matter. The inner one keeps the severities together under the
        // user test; the outer one sets that whole test apart from the name terms added below.
        own = QStringLiteral("(USERNAME=:USERNAME and (") + wanted.join(QStringLiteral(" or ")) + QStringLiteral("))");
    }
    QString where = own;
    // Name terms stand beside the user test, not under it: a row with one of these names is listed
    // whichever user and severity it carries.
    for (int i = 0; i < alertNames.size(); ++i) {
        const QString p = QStringLiteral("ALERTNAME%1").arg(i);
        where += QStringLiteral(" or ALERTNAME=:") + p;
        params.insert(p, alertNames.at(i));
    }
    params.insert(QStringLiteral("USERNAME"), core::run().CurrentUserName);
    return QString::fromLatin1(kAlertLogColumns) + QStringLiteral(" where ") + where
           + QStringLiteral(" order by SYSDATECREATED, ALERTSEVERITY, ALERTMODULE, ALERTNAME");
}

// The words are compared with the stored ALERTSEVERITY, so they must match its spelling. No box
// ticked gives an empty list, which means no severity test rather than no rows.
QStringList TfrmAlertViewer::checkedSeverities() const
{
    QStringList s;
    if (cbxLow->isChecked())
        s << QStringLiteral("Low");
    if (cbxMedium->isChecked())
        s << QStringLiteral("Medium");
    if (cbxHigh->isChecked())
        s << QStringLiteral("High");
    return s;
}

// 0 ticks Low, 1 Medium, 2 High and 3 all of them; another number ticks nothing. Boxes are never
// cleared here, so a viewer opened for 0 and asked again for 2 shows Low and High together.
void TfrmAlertViewer::CheckSeverity(int severity)
{
    if (severity == 0 || severity == 3)
        cbxLow->setChecked(true);
    if (severity == 1 || severity == 3)
        cbxMedium->setChecked(true);
    if (severity == 2 || severity == 3)
        cbxHigh->setChecked(true);
}

void TfrmAlertViewer::FilterAlertLog()
{
    const QStringList severities = checkedSeverities();
    const QStringList names = core::AssignedAlertNames(severities);
    QVariantMap params;
    const QString sql = AlertLogStatement(severities, names, params);
    // The order counts: the query is closed before its statement changes, and the parameters are
    // set after the new statement, whose names they belong to, and before opening.
    qryMaster_->close();
    qryMaster_->setSelectSql(sql);
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        qryMaster_->setParam(it.key(), it.value());
    qryMaster_->open();
    // The statement sorts by creation date ascending, so the last row is the newest alert.
    qryMaster_->last();
    updateActions();
}

void TfrmAlertViewer::showEvent(QShowEvent *event)
{
    TScreenForm::showEvent(event);
    // Spontaneous events come from the window system, for example when a minimised window is
    // restored. Together with the flag this limits the setup to the first real show, so the user's
    // later choice of boxes is kept.
    if (m_shown || event->spontaneous())
        return;
    m_shown = true;
    // The boxes must be ticked before the filter runs, because the filter reads them.
    CheckSeverity(m_severity);
    FilterAlertLog();
    if (qryMaster_->isActive() && DBView) {
        SetListGrid(DBView, false);
        for (ui::TGridColumn *c : DBView->columns())
            c->setMinWidth(65);
        DBView->bestFitColumns();
    }
}

void TfrmAlertViewer::updateActions()
{
    TScreenForm::updateActions();
    // Covers a call that arrives before the constructor has created the button, for instance while
    // the screen is still being declared.
    if (!btnEmail)
        return;
    // Browse state is required, so neither e-mailing nor deleting is offered while a record is
    // being edited or inserted.
    const bool browsing = qryMaster_ && qryMaster_->isActive() && qryMaster_->state() == db::DataSetState::Browse
                          && !qryMaster_->isEmpty();
    btnEmail->setEnabled(browsing);
    // Set after the inherited method has run, so this result replaces whatever that one decided
    // for the delete action.
    if (acDelete)
        acDelete->setEnabled(browsing);
}

void TfrmAlertViewer::EmailClick()
{
    db::DataSet &ds = *qryMaster_;
    if (!ds.isActive() || ds.isEmpty())
        return;
    // Type Stock, severity High and name Reorder give the subject "Stock: (High Severity)
    // Reorder".
    const QString subject = ds.fieldByName(QStringLiteral("ALERTTYPE")).asString() + QStringLiteral(": (")
                            + ds.fieldByName(QStringLiteral("ALERTSEVERITY")).asString() + QStringLiteral(" Severity) ")
                            + ds.fieldByName(QStringLiteral("ALERTNAME")).asString();
    core::outputHost().SendEmailThroughClient(subject, ds.fieldByName(QStringLiteral("ALERTMESSAGE")).asString(),
                                              QString(), true, false, {}, {QStringLiteral("Not-Assigned")}, QString());
}

void TfrmAlertViewer::DeleteAllClick()
{
    // Tested again although the button is hidden from others: hiding is only a matter of display,
    // and this test is what guards the deletion itself.
    if (!core::run().IsAdministrator)
        return;
    if (core::ShowMessageDialog(QStringLiteral("Are you sure you wish to delete all Records?"),
                                core::MsgKind::Confirmation, ui::BtnYes | ui::BtnNo)
        != ui::mrYes)
        return;
    core::TdmModule *dm = core::dmModule();
    // The delete has no condition: it removes the alerts of every user, including those the
    // current filter does not show. It runs in a transaction of its own, apart from the one the
    // list reads in.
    db::runInOwnTransaction(*dm->IBDatabase, [&](db::Transaction &t) {
        db::execSql(*dm->IBDatabase, QStringLiteral("delete from ALERTSLOG"), {}, &t);
    });
    FilterAlertLog();
}

void ShowAlertViewer(int severity)
{
    if (core::IsServiceSession())
        return;
    // An open viewer has had its first show, so showEvent will not filter again; the severity and
    // the reload have to be applied here.
    if (BringFormToFront(g_viewer.data())) {
        g_viewer->CheckSeverity(severity);
        g_viewer->FilterAlertLog();
        return;
    }
    g_viewer = new TfrmAlertViewer(severity);
    // Preparation, then the viewer's keys, then show: the keys must come after the preparation,
    // and showing the form is what loads the rows.
    PrepareScreen(g_viewer.data());
    // The viewer's own keys, in place of the screens' F5 to F8.
    g_viewer->ApplyViewerKeys();
    g_viewer->show();
}

void RegisterAlertViewer()
{
    // The severity is the first argument. With an empty list, or a value that is not a number,
    // toInt gives 0, so the viewer opens with Low ticked.
    core::RegisterOpenRoutine(QStringLiteral("ShowAlertViewer"), [](const QVariantList &args) {
        ShowAlertViewer(args.value(0).toInt());
        return QVariant();
    });
}

} // namespace common
