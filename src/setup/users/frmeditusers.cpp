#include "core/coresettings.h"
#include "setup/users/frmeditusers.h"

#include "common/gridlayouts.h"
#include "common/datasetops.h"
#include "common/existencetests.h"
#include "core/messagedialog.h"
#include "common/screenprep.h"
#include "core/editrepository.h"
#include "core/login.h"
#include "core/runstate.h"
#include "core/settingsreaders.h"
#include "core/userrights.h"
#include "platform/db/dataset.h"
#include "platform/ui/actionstrip.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/verticalgrid.h"
#include "setup/setupscreens.h"
#include "setup/users/frmnewuser.h"
#include "setup/users/userrules.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QHBoxLayout>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace setup {

namespace {

const QString kSaveQuestion = QStringLiteral("Do you wish to save pending changes?");
// The initial password is an installation setting and is never shown.
const QString kResetQuestion = QStringLiteral("Reset This User's Password To the default password");
const QString kResetDone = QStringLiteral("User's Password Reset To the default password");

// Columns a copied user does not take from the user it copies.
bool copiedColumn(const QString &name)
{
    static const QStringList notCopied = {
        QStringLiteral("SYSUNIQUEID"), QStringLiteral("SYSDATECREATED"), QStringLiteral("SYSUSERCREATED"),
        QStringLiteral("SYSDATEMODIFIED"), QStringLiteral("SYSUSERMODIFIED"), QStringLiteral("USERNAME"),
        QStringLiteral("FIRSTNAME"), QStringLiteral("LASTNAME"), QStringLiteral("PWORD"), QStringLiteral("ADLEVEL")};
    return !notCopied.contains(name.toUpper());
}

QList<SecurityRow> rowsOf(db::DataSet &detail)
{
    QList<SecurityRow> rows;
    for (int i = 0; i < detail.recordCount(); ++i)
        rows << SecurityRow{detail.valueAt(i, QStringLiteral("Category")).toString(),
                            detail.valueAt(i, QStringLiteral("ActionName")).toString(),
                            detail.valueAt(i, QStringLiteral("ActionDescription")).toString(),
                            detail.valueAt(i, QStringLiteral("AccessGranted")).toBool()};
    return rows;
}

QPointer<TfrmEditUsers> frmEditUsers;

} // namespace

TfrmEditUsers::TfrmEditUsers(QWidget *parent) : TScreenForm(QStringLiteral("frmEditUsers"), QStringLiteral("Users"), parent)
{
    buildComponents();
    bindEvents();
    // The user's own size and state of this window, as last closed.
    common::RestoreFormSizeFromRegistry(this, QStringLiteral("UserSecurity"));
    core::RunHandler([this] { qryUsers_->open(); });
    rowChanged();
    pcMaster->setCurrentIndex(UsersPage);
    applyActionStates();
}

TfrmEditUsers::~TfrmEditUsers() = default;

void TfrmEditUsers::buildComponents()
{
    resize(800, 560);
    createMasterActions();
    acCopyUser = MasterActions->add(QStringLiteral("acCopyUser"), QString(), QStringLiteral("Copy User"));
    acResetPW = MasterActions->add(QStringLiteral("acResetPW"), QString(), QStringLiteral("Reset PW"));
    acCheckAll = MasterActions->add(QStringLiteral("acCheckAll"), QString(), QStringLiteral("Check All"));
    acClearAll = MasterActions->add(QStringLiteral("acClearAll"), QString(), QStringLiteral("Clear All"));
    acCopyUser->setHandler([this] { core::RunHandler([this] { acCopyUserExecute(); }); });
    acResetPW->setHandler([this] { core::RunHandler([this] { acResetPWExecute(); }); });
    for (ui::TAction *a : {acCopyUser, acResetPW, acCheckAll, acClearAll}) {
        a->setShortcutContext(Qt::WindowShortcut);
        addAction(a);
    }

    mnuCheckOptions = new QMenu(this);
    mnuCheckOptions->setObjectName(QStringLiteral("mnuCheckOptions"));
    QAction *all = mnuCheckOptions->addAction(QStringLiteral("All Categories"));
    QAction *selected = mnuCheckOptions->addAction(QStringLiteral("Selected Category"));
    connect(all, &QAction::triggered, this,
            [this] { core::RunHandler([this] { SetAllAccess(m_checkGranted, false); }); });
    connect(selected, &QAction::triggered, this,
            [this] { core::RunHandler([this] { SetAllAccess(m_checkGranted, true); }); });

    const ui::ScreenDataContext context = common::companyScreenContext();
    qryUsers_ = new db::SqlDataSet(context.database, this);
    qryUsers_->setObjectName(QStringLiteral("qryUsers_"));
    qryUsers_->setSelectSql(QStringLiteral("select * from USERMASTER order by USERNAME"));
    qryUsers_->setUpdateTable(kUsers);
    qryUsers_->setKeyFields({QStringLiteral("SYSUNIQUEID")});
    qryUsers_->setKeyGenerator(QStringLiteral("SYSUNIQUEID"));
    qryUsers_->setTransaction(context.readTransaction);
    qryUsers_->setUpdateTransaction(context.writeTransaction);
    qryUsers_->description = QStringLiteral("GoFirst");

    DetailLevel = new db::MemTable(this);
    DetailLevel->setObjectName(QStringLiteral("DetailLevel"));
    DetailLevel->addField(QStringLiteral("Category"), db::FieldType::VarChar, 50);
    DetailLevel->addField(QStringLiteral("ActionName"), db::FieldType::VarChar, 100);
    DetailLevel->addField(QStringLiteral("ActionDescription"), db::FieldType::VarChar, 150);
    DetailLevel->addField(QStringLiteral("AccessGranted"), db::FieldType::Boolean);
    DetailLevel->setSortFields({QStringLiteral("Category"), QStringLiteral("ActionName")});
    DetailLevel->open();

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    pcMaster = new QTabWidget(this);
    pcMaster->setObjectName(QStringLiteral("pcMaster"));
    layout->addWidget(pcMaster, 1);

    // Users: the read-only list.
    tsUsers = new QWidget(pcMaster);
    tsUsers->setObjectName(QStringLiteral("tsUsers"));
    auto *usersLayout = new QVBoxLayout(tsUsers);
    ListGrid = new ui::TGrid(QStringLiteral("ListGrid"), tsUsers);
    DBView = ListGrid->addTableView(QStringLiteral("DBView"));
    DBView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    for (const auto &[field, caption] : {std::pair{"USERNAME", "Username"}, std::pair{"FIRSTNAME", "First Name"},
                                         std::pair{"LASTNAME", "Last Name"}, std::pair{"ADLEVEL", "Administrator"}}) {
        ui::TGridColumn *c = DBView->addColumn(QLatin1String(field), QLatin1String(caption), 150);
        c->readOnly = true;
        if (QLatin1String(field) == QLatin1String("ADLEVEL"))
            c->properties.kind = ui::EditorKind::CheckBox;
    }
    DBView->setDataSet(qryUsers_);
    usersLayout->addWidget(ListGrid);
    pcMaster->addTab(tsUsers, QStringLiteral("Users"));

    // Security Access: one tick per action and output.
    tsSecurity = new QWidget(pcMaster);
    tsSecurity->setObjectName(QStringLiteral("tsSecurity"));
    auto *securityLayout = new QVBoxLayout(tsSecurity);
    SecurityGrid = new ui::TGrid(QStringLiteral("SecurityGrid"), tsSecurity);
    SecurityView = SecurityGrid->addTableView(QStringLiteral("SecurityView"));
    SecurityView->addColumn(QStringLiteral("Category"), QStringLiteral("Category"), 140)->readOnly = true;
    SecurityView->addColumn(QStringLiteral("ActionDescription"), QStringLiteral("System Actions"), 320)->readOnly = true;
    ui::TGridColumn *granted = SecurityView->addColumn(QStringLiteral("AccessGranted"), QStringLiteral("Access Granted"), 100);
    granted->properties.kind = ui::EditorKind::CheckBox;
    SecurityView->setDataSet(DetailLevel);
    securityLayout->addWidget(SecurityGrid);
    pcMaster->addTab(tsSecurity, QStringLiteral("Security Access"));

    // Options: the inheritance of rights.
    tsOptions = new QWidget(pcMaster);
    tsOptions->setObjectName(QStringLiteral("tsOptions"));
    auto *optionsLayout = new QVBoxLayout(tsOptions);
    OptionsGrid = new ui::TDBVerticalGrid(QStringLiteral("OptionsGrid"), tsOptions);
    ui::TVerticalGridRow *inherit = OptionsGrid->addRow(QStringLiteral("COPYSECURITYRIGHTS"), QStringLiteral("Inherit Security"));
    inherit->properties.kind = ui::EditorKind::CheckBox;
    ui::TVerticalGridRow *from = OptionsGrid->addRow(QStringLiteral("COPYSECURITYUSERNAME"), QStringLiteral("Inherit From"), 1123);
    // Its button opens the users' pick list; a typed name is checked.
    from->properties = core::RepositoryEditor(core::kGridOneButtonLookup);
    OptionsGrid->setDataSet(qryUsers_);
    optionsLayout->addWidget(OptionsGrid);
    pcMaster->addTab(tsOptions, QStringLiteral("Options"));

    auto *strip = new ui::TActionStrip(this);
    btnClose = strip->addCloseButton();
    strip->addRecordButtons(MasterActions);
    for (ui::TAction *action : {acCopyUser, acResetPW, acCheckAll, acClearAll})
        strip->addActionButton(action);
    layout->addWidget(strip);
    for (const auto &[action, granting] : {std::pair{acCheckAll, true}, std::pair{acClearAll, false}})
        action->setHandler([this, granting = granting, name = action == acCheckAll ? "btnCheckAll" : "btnClearAll"] {
            m_checkGranted = granting;
            common::PopupMenuBelowButton(findChild<QPushButton *>(QLatin1String(name)), mnuCheckOptions);
        });
}

void TfrmEditUsers::bindEvents()
{
    qryUsers_->beforePost = [this](db::DataSet &d) { CheckUserRowBeforePost(d, m_copying); };
    qryUsers_->afterPost = [this](db::DataSet &) { afterUserPost(); };
    qryUsers_->afterCancel = [this](db::DataSet &) {
        m_newRow = false;
        applyActionStates();
    };
    connect(qryUsers_, &db::DataSet::currentRowChanged, this, [this] { rowChanged(); });
    connect(qryUsers_, &db::DataSet::opened, this, [this] { rowChanged(); });
    connect(qryUsers_, &db::DataSet::stateChanged, this, [this] { applyActionStates(); });
    connect(DetailLevel, &db::DataSet::stateChanged, this, [this] { applyActionStates(); });
    // A tick is posted at once and saved into the user's row.
    DetailLevel->onFieldChange = [this](db::DataSet &d, db::Field &f) {
        if (m_batch || f.name() != QLatin1String("AccessGranted"))
            return;
        core::RunHandler([&] {
            d.post();
            SaveSecurityGrid();
        });
    };
    connect(pcMaster, &QTabWidget::currentChanged, this, [this](int page) { pageChanged(page); });
    connect(DBView, &QAbstractItemView::doubleClicked, this, [this] { showSecurityPage(); });
    DBView->installEventFilter(this);
}

void TfrmEditUsers::showSecurityPage()
{
    if (qryUsers_->isActive() && !qryUsers_->isEmpty() && pcMaster->isTabEnabled(SecurityPage))
        pcMaster->setCurrentIndex(SecurityPage);
}

bool TfrmEditUsers::eventFilter(QObject *watched, QEvent *event)
{
    // Enter on the list opens the user's Security Access page.
    if (watched == DBView && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            showSecurityPage();
            return true;
        }
    }
    return TScreenForm::eventFilter(watched, event);
}

QString TfrmEditUsers::selectedUserName() const
{
    if (!qryUsers_->isActive() || qryUsers_->isEmpty())
        return QString();
    return qryUsers_->fieldByName(QStringLiteral("USERNAME")).asString();
}

void TfrmEditUsers::rowChanged()
{
    const QString name = selectedUserName();
    setWindowTitle(QStringLiteral("Users ( ") + name + QStringLiteral(" )"));
    bool securityEnabled = false;
    if (qryUsers_->isActive() && !qryUsers_->isEmpty())
        securityEnabled = qryUsers_->fieldByName(QStringLiteral("ADLEVEL")).asInt() != 1
            && qryUsers_->fieldByName(QStringLiteral("COPYSECURITYRIGHTS")).asInt() != 1;
    pcMaster->setTabEnabled(SecurityPage, securityEnabled);
    // Who may tick rights: an administrator only.
    if (ui::TGridColumn *c = SecurityView->columnByFieldName(QStringLiteral("AccessGranted")))
        c->readOnly = !core::run().IsAdministrator;
    acCheckAll->setEnabled(core::run().IsAdministrator);
    acClearAll->setEnabled(core::run().IsAdministrator);
}

void TfrmEditUsers::applyActionStates()
{
    const bool users = m_page == UsersPage;
    const bool security = m_page == SecurityPage;
    acAdd->setVisible(users);
    acDelete->setVisible(users);
    acCopyUser->setVisible(users);
    acResetPW->setVisible(users);
    acCheckAll->setVisible(security);
    acClearAll->setVisible(security);
    db::DataSet &ds = security ? static_cast<db::DataSet &>(*DetailLevel) : *qryUsers_;
    ui::applyRecordActionStates(MasterActions, &ds, users);
    acAdd->setEnabled(users);
}

void TfrmEditUsers::pageChanged(int page)
{
    core::RunHandler([&] {
        const int left = m_page;
        if (qryUsers_->isActive() && qryUsers_->isEmpty() && page != UsersPage) {
            pcMaster->setCurrentIndex(UsersPage);
            return;
        }
        if (left == SecurityPage && DetailLevel->isEditing())
            DetailLevel->post();
        if (qryUsers_->isEditing() && !m_newRow)
            common::PostDataSetWithRetry(*qryUsers_);
        m_page = page;
        if (page == SecurityPage)
            LoadSecurityGrid();
    });
    m_page = page;
    applyActionStates();
}

void TfrmEditUsers::LoadSecurityGrid()
{
    QString secMod, secRep;
    if (qryUsers_->isActive() && !qryUsers_->isEmpty()) {
        secMod = qryUsers_->fieldByName(QStringLiteral("SECMOD")).asString();
        secRep = qryUsers_->fieldByName(QStringLiteral("SECREP")).asString();
    }
    const QList<SecurityRow> rows = LoadSecurityRows(secMod, secRep);
    m_batch = true;
    DetailLevel->disableControls();
    DetailLevel->emptyTable();
    for (const SecurityRow &r : rows) {
        DetailLevel->append();
        DetailLevel->fieldByName(QStringLiteral("Category")).setValue(r.Category);
        DetailLevel->fieldByName(QStringLiteral("ActionName")).setValue(r.ActionName);
        DetailLevel->fieldByName(QStringLiteral("ActionDescription")).setValue(r.ActionDescription);
        DetailLevel->fieldByName(QStringLiteral("AccessGranted")).setValue(r.AccessGranted);
        DetailLevel->post();
    }
    DetailLevel->enableControls();
    m_batch = false;
    DetailLevel->first();
}

void TfrmEditUsers::SaveSecurityGrid()
{
    if (!qryUsers_->isActive() || qryUsers_->isEmpty())
        return;
    QString secMod, secRep;
    SecurityListsOf(rowsOf(*DetailLevel), secMod, secRep);
    if (!qryUsers_->isEditing() && qryUsers_->fieldByName(QStringLiteral("SECMOD")).asString() == secMod
        && qryUsers_->fieldByName(QStringLiteral("SECREP")).asString() == secRep)
        return;
    common::EnsureDataSetEditing(*qryUsers_);
    qryUsers_->fieldByName(QStringLiteral("SECMOD")).setValue(secMod);
    qryUsers_->fieldByName(QStringLiteral("SECREP")).setValue(secRep);
    common::PostDataSetWithRetry(*qryUsers_);
}

void TfrmEditUsers::SetAllAccess(bool Granted, bool SelectedCategoryOnly)
{
    if (!core::run().IsAdministrator)
        throw RecordRefused(kAdministratorOnly);
    if (!DetailLevel->isActive() || DetailLevel->isEmpty())
        return;
    const QString category = DetailLevel->fieldByName(QStringLiteral("Category")).asString();
    const db::Bookmark place = DetailLevel->bookmark();
    m_batch = true;
    DetailLevel->disableControls();
    try {
        for (int row = 0; row < DetailLevel->recordCount(); ++row) {
            if (SelectedCategoryOnly && DetailLevel->valueAt(row, QStringLiteral("Category")).toString() != category)
                continue;
            if (DetailLevel->valueAt(row, QStringLiteral("AccessGranted")).toBool() == Granted)
                continue;
            DetailLevel->moveTo(row);
            DetailLevel->edit();
            DetailLevel->fieldByName(QStringLiteral("AccessGranted")).setValue(Granted);
            DetailLevel->post();
        }
    } catch (...) {
        DetailLevel->enableControls();
        m_batch = false;
        throw;
    }
    DetailLevel->gotoBookmark(place);
    DetailLevel->enableControls();
    m_batch = false;
    SaveSecurityGrid();
}

void TfrmEditUsers::afterUserPost()
{
    if (m_inAfterPost)
        return;
    m_inAfterPost = true;
    const QString name = selectedUserName();
    const bool wasNew = m_newRow;
    m_newRow = false;
    try {
        if (wasNew && name.trimmed().isEmpty())
            qryUsers_->deleteRecord();
        // The users who inherit take the saved rights now.
        core::ApplyInheritedRights();
        common::RefreshDataSet(*qryUsers_, false, true, false);
        if (wasNew)
            qryUsers_->locate(QStringLiteral("USERNAME"), name);
    } catch (...) {
        m_inAfterPost = false;
        throw;
    }
    m_inAfterPost = false;
    // Whatever saved the row (Save, a page change, a tick, a copy), the
    // signed-in user's options in memory follow it.
    refreshSignedInUserRights();
    rowChanged();
    applyActionStates();
}

void TfrmEditUsers::setSingleUserFlag()
{
    core::run().SingleUserDatabase = common::CountTableRows(kUsers) == 1;
}

void TfrmEditUsers::refreshSignedInUserRights()
{
    if (selectedUserName().compare(core::run().CurrentUserName, Qt::CaseInsensitive) != 0)
        return;
    core::UserRow row;
    for (int i = 0; i < qryUsers_->fieldCount(); ++i) {
        db::Field &f = qryUsers_->field(i);
        row.insert(f.name().toUpper(), f.value());
    }
    core::coreSettings().DisableWorkflowEdit = core::UserFlag(row, "DISABLEWORKFLOWEDIT");
    // The subsystems' own options (approvals, order prices …) are theirs to
    // read from the row.
    core::ReadUserSettings(row);
}

void TfrmEditUsers::acAddExecute()
{
    core::RunHandler([this] {
        if (m_page != UsersPage)
            return;
        // Only an administrator may create another administrator.
        const NewUserResult r = AddNewUser(!core::run().IsAdministrator);
        if (!r.Accepted)
            return;
        if (!qryUsers_->isActive())
            qryUsers_->open();
        common::AppendDataSetRecord(*qryUsers_);
        if (!qryUsers_->isEditing())
            return;
        m_newRow = true;
        qryUsers_->fieldByName(QStringLiteral("USERNAME")).setValue(r.UserName.toUpper());
        qryUsers_->fieldByName(QStringLiteral("FIRSTNAME")).setValue(r.FirstName);
        qryUsers_->fieldByName(QStringLiteral("LASTNAME")).setValue(r.LastName);
        qryUsers_->fieldByName(QStringLiteral("ADLEVEL")).setValue(r.IsAdministrator ? 1 : 0);
        qryUsers_->fieldByName(QStringLiteral("PWORD")).setValue(core::storedPasswordOf(core::DefaultAdministratorPassword()));
        // A new user starts with no rights.
        qryUsers_->fieldByName(QStringLiteral("SECMOD")).setValue(QString());
        qryUsers_->fieldByName(QStringLiteral("SECREP")).setValue(QString());
        common::PostDataSetWithRetry(*qryUsers_);
    });
}

void TfrmEditUsers::acCopyUserExecute()
{
    if (!qryUsers_->isActive() || qryUsers_->isEmpty())
        return;
    const QString refusal = CopyUserRefusal();
    if (!refusal.isEmpty())
        throw RecordRefused(refusal);
    const NewUserResult r = AddNewUser(true);
    if (!r.Accepted)
        return;
    common::PostDataSetWithRetry(*qryUsers_);
    if (qryUsers_->isEditing())
        return;
    qryUsers_->refreshRecord();
    const QString source = selectedUserName();
    QVariantMap copied;
    for (int i = 0; i < qryUsers_->fieldCount(); ++i) {
        db::Field &f = qryUsers_->field(i);
        if (copiedColumn(f.name()))
            copied.insert(f.name(), f.value());
    }
    m_copying = true;
    try {
        qryUsers_->append();
        m_newRow = true;
        for (auto it = copied.constBegin(); it != copied.constEnd(); ++it)
            qryUsers_->fieldByName(it.key()).setValue(it.value());
        qryUsers_->fieldByName(QStringLiteral("USERNAME")).setValue(r.UserName.toUpper());
        qryUsers_->fieldByName(QStringLiteral("FIRSTNAME")).setValue(r.FirstName);
        qryUsers_->fieldByName(QStringLiteral("LASTNAME")).setValue(r.LastName);
        qryUsers_->fieldByName(QStringLiteral("PWORD")).setValue(core::storedPasswordOf(core::DefaultAdministratorPassword()));
        qryUsers_->fieldByName(QStringLiteral("ADLEVEL")).setValue(0);
        common::PostDataSetWithRetry(*qryUsers_);
    } catch (...) {
        m_copying = false;
        throw;
    }
    m_copying = false;
    if (!qryUsers_->isEditing())
        CopyUserWorkflows(source, r.UserName.toUpper());
}

void TfrmEditUsers::acResetPWExecute()
{
    if (!qryUsers_->isActive() || qryUsers_->isEmpty())
        return;
    const QString refusal = PasswordResetRefusal(selectedUserName());
    if (!refusal.isEmpty())
        throw RecordRefused(refusal);
    if (core::ShowMessageDialog(kResetQuestion, core::MsgKind::Confirmation, ui::BtnOK | ui::BtnCancel) == ui::mrOk) {
        common::EnsureDataSetEditing(*qryUsers_);
        qryUsers_->fieldByName(QStringLiteral("PWORD")).setValue(core::storedPasswordOf(core::DefaultAdministratorPassword()));
        common::PostDataSetWithRetry(*qryUsers_);
        if (!qryUsers_->isEditing())
            core::ShowInformationMessage(kResetDone);
    }
    DBView->setFocus();
}

void TfrmEditUsers::acSaveExecute()
{
    core::RunHandler([this] {
        if (DetailLevel->isEditing())
            DetailLevel->post();
        if (qryUsers_->isEditing())
            common::PostDataSetWithRetry(*qryUsers_);
        if (m_page != OptionsPage)
            common::RefreshDataSet(*qryUsers_, false, true, false);
        setSingleUserFlag();
        refreshSignedInUserRights();
    });
}

void TfrmEditUsers::acCancelExecute()
{
    core::RunHandler([this] {
        if (m_page == SecurityPage)
            common::CancelDataSetWithConfirm(*DetailLevel);
        else
            common::CancelDataSetWithConfirm(*qryUsers_);
    });
}

void TfrmEditUsers::acDeleteExecute()
{
    core::RunHandler([this] {
        if (m_page != UsersPage || !qryUsers_->isActive() || qryUsers_->isEmpty())
            return;
        const QString name = selectedUserName();
        const QString refusal = UserDeleteRefusal(name, qryUsers_->fieldByName(QStringLiteral("ADLEVEL")).asInt() == 1);
        if (!refusal.isEmpty()) {
            core::ShowInformationMessage(refusal);
            return;
        }
        if (core::ShowMessageDialog(QStringLiteral("Delete This User?"), core::MsgKind::Confirmation,
                                      ui::BtnYes | ui::BtnNo)
            != ui::mrYes)
            return;
        DeleteUserWorkflows(name);
        qryUsers_->deleteRecord();
        m_newRow = false;
        if (common::CountTableRows(kUsers) == 0)
            core::CreateDefaultAdministrator();
        common::RefreshDataSet(*qryUsers_, false, false, false);
        applyActionStates();
    });
}

void TfrmEditUsers::closeEvent(QCloseEvent *event)
{
    if (!m_closed) {
        bool mayClose = true;
        core::RunHandler([&] {
            if (DetailLevel->isEditing())
                DetailLevel->post();
            if (qryUsers_->isEditing()) {
                if (core::ShowMessageDialog(kSaveQuestion, core::MsgKind::Confirmation, ui::BtnYes | ui::BtnNo)
                    == ui::mrYes) {
                    mayClose = false;
                    common::PostDataSetWithRetry(*qryUsers_);
                    mayClose = !qryUsers_->isEditing();
                } else {
                    qryUsers_->cancel();
                }
            }
        });
        if (!mayClose) {
            event->ignore();
            return;
        }
        m_closed = true;
        core::RunHandler([this] { setSingleUserFlag(); });
        common::SaveFormSizeToRegistry(this, QStringLiteral("UserSecurity"));
        qryUsers_->close();
    }
    TScreenForm::closeEvent(event);
}

void ShowEditUsers()
{
    if (common::BringFormToFront(frmEditUsers.data()))
        return;
    frmEditUsers = new TfrmEditUsers;
    common::PrepareScreen(frmEditUsers.data());
    // Beside the standard keys: Insert, Ctrl+S, Esc and Del.
    frmEditUsers->acAdd->setShortcuts({QKeySequence(Qt::Key_F5), QKeySequence(Qt::Key_Insert)});
    frmEditUsers->acSave->setShortcuts({QKeySequence(Qt::Key_F6), QKeySequence(QKeySequence::Save)});
    frmEditUsers->acCancel->setShortcuts({QKeySequence(Qt::Key_F7), QKeySequence(Qt::Key_Escape)});
    frmEditUsers->acDelete->setShortcuts({QKeySequence(Qt::Key_F8), QKeySequence(Qt::Key_Delete)});
    RunScreenModally(frmEditUsers.data());
}

} // namespace setup
