/*
 * Lists the registered program sessions and lets one of them be asked to end. A refresh empties
 * USERCONNECTIONS, sends an event and starts a timer; when that fires, the server's attachments
 * are matched with the new registrations and the dataset is reopened. A removal flags the focused
 * row, sends its own event and, after a shorter pause, runs the same refresh. The handlers share
 * the dataset, the two timers and a flag for the wait cursor, and closing the screen has to settle
 * them all.
 */
#include "setup/frmuserinfo.h"

#include "common/screenprep.h"
#include "common/sqlbuilders.h"
#include "core/fieldlookups.h"
#include "core/maindm.h"
#include "core/messagedialog.h"
#include "core/progress.h"
#include "core/runstate.h"
#include "core/sessions.h"
#include "core/startup.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"
#include "platform/ui/dbgrid.h"
#include "setup/setupscreens.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace setup {

// Works in two passes: the attachments are first copied into a plain list, then registrations are
// updated from it, so no update runs while the query is still being read.
void MatchUserConnections()
{
    core::TdmModule *dm = core::dmModule();
    db::Database &database = *dm->IBDatabase;
    QList<QPair<qint64, QString>> attachments;
    // Firebird's monitoring tables show a snapshot fixed for the transaction that reads them. A
    // transaction of its own therefore sees the attachments of this moment.
    db::runInOwnTransaction(database, [&](db::Transaction &t) {
        db::Query q(&database,
                    QStringLiteral("select MON$ATTACHMENT_ID,MON$REMOTE_PROCESS from MON$ATTACHMENTS "
                                   "where MON$REMOTE_PROCESS is not null"),
                    &t);
        q.execute();
        while (q.next())
            attachments << qMakePair(q.value(0).toLongLong(), q.value(1).toString().trimmed());
    });
    for (const auto &[id, path] : attachments) {
        // The API program's copies share one registration per path.
        if (core::IsApiExecutable(path) && core::IsProcessPathConnected(path))
            continue;
        // An ordinary program gets here once for each attachment, even where two copies run from
        // the same path; the attachment id tells them apart.
        core::UpdateUserConnection(id, path);
    }
}

// Opens the list as the table stands, with no event sent, so the rows shown first date from
// earlier registrations until "Get Connection Details" is pressed.
TfrmUserInfo::TfrmUserInfo(QWidget *parent)
    : TScreenForm(QStringLiteral("frmUserInfo"), QStringLiteral("Active Connections"), parent)
{
    resize(900, 460);
    const ui::ScreenDataContext context = common::companyScreenContext();
    qryConnections_ = new db::SqlDataSet(context.database, this);
    qryConnections_->setObjectName(QStringLiteral("qryConnections_"));
    qryConnections_->setSelectSql(QStringLiteral("select * from USERCONNECTIONS order by DATEANDTIMELOGGEDIN"));
    qryConnections_->setUpdateTable(QStringLiteral("USERCONNECTIONS"));
    qryConnections_->setKeyFields({QStringLiteral("SYSUNIQUEID")});
    qryConnections_->setKeyGenerator(QStringLiteral("SYSUNIQUEID"));
    qryConnections_->setTransaction(context.readTransaction);
    qryConnections_->setUpdateTransaction(context.writeTransaction);

    auto *layout = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    lblConnections = new QLabel(this);
    lblConnections->setObjectName(QStringLiteral("lblConnections"));
    btnGetDetails = new QPushButton(QStringLiteral("Get Connection Details"), this);
    btnGetDetails->setObjectName(QStringLiteral("btnGetDetails"));
    top->addWidget(lblConnections, 1);
    top->addWidget(btnGetDetails);
    layout->addLayout(top);
    ListGrid = new ui::TGrid(QStringLiteral("ListGrid"), this);
    DBView = ListGrid->addTableView(QStringLiteral("DBView"));
    // Rows are for viewing; the one field this screen writes, REMOVEUSER, is set in code by
    // btnRemoveClick.
    DBView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    for (const auto &[field, caption] :
         {std::pair{"USERNAME", "User Name"}, std::pair{"CONNECTIONID", "Connection ID"},
          std::pair{"COMPUTERNAME", "Computer Name"}, std::pair{"DATEANDTIMELOGGEDIN", "Logged in at"},
          std::pair{"PROCESSPATH", "App Path"}, std::pair{"PROCESSRESPONSE", "App Response"},
          std::pair{"SESSIONTYPE", "Session Type"}})
        DBView->addColumn(QLatin1String(field), QLatin1String(caption), 130)->readOnly = true;
    DBView->setDataSet(qryConnections_);
    layout->addWidget(ListGrid, 1);
    auto *bottom = new QHBoxLayout;
    bottom->addStretch(1);
    btnClose = new QPushButton(QStringLiteral("Close"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    btnRemove = new QPushButton(QStringLiteral("Remove"), this);
    btnRemove->setObjectName(QStringLiteral("btnRemove"));
    btnRemove->setEnabled(false);
    bottom->addWidget(btnClose);
    bottom->addWidget(btnRemove);
    layout->addLayout(bottom);

    tmrGetUsers = new QTimer(this);
    tmrGetUsers->setObjectName(QStringLiteral("tmrGetUsers"));
    // Single shot, so one start gives one pause and one call of the handler.
    tmrGetUsers->setSingleShot(true);
    tmrGetUsers->setInterval(kRegisterPause);
    tmrRemove = new QTimer(this);
    tmrRemove->setObjectName(QStringLiteral("tmrRemove"));
    tmrRemove->setSingleShot(true);
    tmrRemove->setInterval(kRemovePause);

    connect(btnGetDetails, &QPushButton::clicked, this, [this] { core::RunHandler([this] { btnGetDetailsClick(); }); });
    connect(btnRemove, &QPushButton::clicked, this, [this] { core::RunHandler([this] { btnRemoveClick(); }); });
    connect(btnClose, &QPushButton::clicked, this, &QWidget::close);
    connect(tmrGetUsers, &QTimer::timeout, this, [this] { core::RunHandler([this] { tmrGetUsersTimer(); }); });
    connect(tmrRemove, &QTimer::timeout, this, [this] { core::RunHandler([this] { tmrRemoveTimer(); }); });
    // Remove depends on the focused row, so it is worked out again when the row changes and also
    // after each reopening, when other records may stand there.
    connect(qryConnections_, &db::DataSet::currentRowChanged, this, [this] { rowChanged(); });
    connect(qryConnections_, &db::DataSet::opened, this, [this] { rowChanged(); });

    // Opened after the signals are connected, so that rowChanged also runs for this first opening.
    core::RunHandler([this] {
        qryConnections_->open();
        showConnectionCount();
    });
}

// The number comes from CountDatabaseUsers and not from the rows in the grid, so the two can
// differ.
void TfrmUserInfo::showConnectionCount()
{
    lblConnections->setText(QStringLiteral("There are currently %1 active user connections")
                                .arg(core::CountDatabaseUsers(false)));
    btnGetDetails->setEnabled(true);
}

// The order of the tests matters: a closed or empty dataset ends the expression before the field
// is read. A row that has not answered cannot be removed.
void TfrmUserInfo::rowChanged()
{
    btnRemove->setEnabled(qryConnections_->isActive() && !qryConnections_->isEmpty()
                          && qryConnections_->fieldByName(QStringLiteral("PROCESSRESPONSE")).asString()
                              == QLatin1String("Responded"));
}

// Does the first half of a refresh and returns; tmrGetUsersTimer does the rest once the copies
// have had time to answer.
void TfrmUserInfo::btnGetDetailsClick()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Qt stacks override cursors, so each one set needs one restore. The flag records that this
    // screen still owes it.
    m_cursorSet = true;
    qryConnections_->close();
    common::DeleteFromTable(QStringLiteral("USERCONNECTIONS"));
    btnGetDetails->setEnabled(false);
    btnRemove->setEnabled(false);
    // Sent after the table is emptied; the other way round, a quick answer could be deleted along
    // with the old rows.
    core::SendGetUsersEvent();
    // The running copies register meanwhile.
    tmrGetUsers->start();
}

// Matching has to come before the reopening, or the grid would show the registrations without
// their match.
void TfrmUserInfo::tmrGetUsersTimer()
{
    // After a removal this runs about 5 seconds after the wait message: 2000 ms for the session to
    // end, then 3000 ms for the copies to register.
    core::HideProgress();
    if (m_cursorSet) {
        QApplication::restoreOverrideCursor();
        m_cursorSet = false;
    }
    btnGetDetails->setEnabled(true);
    MatchUserConnections();
    qryConnections_->close();
    qryConnections_->open();
    showConnectionCount();
}

void TfrmUserInfo::btnRemoveClick()
{
    if (!qryConnections_->isActive() || qryConnections_->isEmpty())
        return;
    // The user's own session is refused before rights are looked at, so this holds for
    // administrators too.
    if (qryConnections_->fieldByName(QStringLiteral("CONNECTIONID")).asInt() == core::GetCurrentConnectionID()) {
        core::ShowInformationMessage(kRemoveYourself);
        return;
    }
    // Administrators pass without a lookup; others need REMOVEUSERS set in the USERMASTER row with
    // their user name.
    if (!core::run().IsAdministrator && !core::GetBooleanFieldByKey(QStringLiteral("USERMASTER"),
                                                                       QStringLiteral("REMOVEUSERS"),
                                                                       core::run().CurrentUserName,
                                                                       QStringLiteral("USERNAME"))) {
        core::ShowInformationMessage(kRemoveNotAllowed);
        close();
        return;
    }
    if (core::ShowMessageDialog(kRemoveQuestion, core::MsgKind::Confirmation, ui::BtnYes | ui::BtnNo) != ui::mrYes)
        return;
    // The event names no connection, so the request is carried by the row: REMOVEUSER is posted as
    // 1 before the event goes out.
    qryConnections_->edit();
    qryConnections_->fieldByName(QStringLiteral("REMOVEUSER")).setValue(1);
    qryConnections_->post();
    core::SendRemoveUserEvent();
    core::ShowWaitMessage(QStringLiteral("Attempting to close session"));
    tmrRemove->start();
}

// Runs a full refresh, so the list is built from the copies that still answer.
void TfrmUserInfo::tmrRemoveTimer()
{
    btnGetDetails->setEnabled(true);
    btnGetDetailsClick();
}

void TfrmUserInfo::closeEvent(QCloseEvent *event)
{
    // A timer left running could reopen the dataset after it is closed below.
    tmrGetUsers->stop();
    tmrRemove->stop();
    core::HideProgress();
    // The override cursor belongs to the whole application and would outlast this screen.
    if (m_cursorSet) {
        QApplication::restoreOverrideCursor();
        m_cursorSet = false;
    }
    qryConnections_->close();
    TScreenForm::closeEvent(event);
}

void ShowUserInfo()
{
    auto *form = new TfrmUserInfo;
    common::PrepareScreen(form);
    RunScreenModally(form);
}

} // namespace setup
