/*
 * Runs one dialog for six tasks, from logging in to changing a password or the alternate database
 * user, with the mode read from the shared state when the dialog is created. A click on OK looks
 * up the typed user name and hands over to the routine of that mode, which either shows a message
 * and leaves the dialog open or calls finish to store the result and close. The state outlives
 * each dialog and carries the result, the count of wrong passwords and the chosen station. Showing
 * the dialog starts one timer that swaps the lock pictures and one that submits a user handed over
 * at start.
 */
#include "frmlogin.h"

#include "core/messagedialog.h"
#include "core/login.h"
#include "core/maindm.h"
#include "core/runstate.h"
#include "core/systemsettings.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QProxyStyle>
#include <QPushButton>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>
#include <QPen>
#include <QApplication>

namespace core {

namespace {

// Longest text, in characters, that the user name, password, confirmation and station fields
// accept.
const int kFieldLength = 30;
// Compared with the count before the count is raised: wrong passwords one to three bring a message
// and another try, and the fourth closes the dialog with a false result.
const int kAttemptsAllowed = 3;

const QString kPasswordSet = QStringLiteral("Password has been set and will apply on next login");
const QString kSetPasswordFailed = QStringLiteral("Set password failed");

// Masks passwords with "*" whatever the platform's own mask character.
class StarMaskStyle : public QProxyStyle {
public:
    // Answers the question for the mask character itself and passes the others to the base style,
    // so the fields keep the application's look.
    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *returnData) const override
    {
        if (hint == SH_LineEdit_PasswordCharacter)
            return '*';
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

// A padlock, closed or open, for the log-in's blinking lock.
QPixmap lockPicture(bool open)
{
    // The pixmap is sized in device pixels while the drawing below counts in 48 by 48 units. At a
    // ratio of 2 it holds 96 by 96 pixels, and setting the ratio on it keeps its size on screen
    // the same.
    const qreal dpr = qApp ? qApp->devicePixelRatio() : 1.0;
    QPixmap pm(QSize(48, 48) * dpr);
    pm.setDevicePixelRatio(dpr);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QPen shackle(QColor(90, 90, 90), 5, Qt::SolidLine, Qt::RoundCap);
    p.setPen(shackle);
    p.setBrush(Qt::NoBrush);
    QPainterPath arc;
    // Opening lifts the shackle by 8 units and leaves out its right leg. Closed, the left leg
    // starts at y 24, inside the body that begins at y 22; open, it starts at y 16, clear of the
    // body.
    const qreal lift = open ? 8 : 0;
    arc.moveTo(14, 24 - lift);
    arc.lineTo(14, 16 - lift);
    arc.arcTo(QRectF(14, 4 - lift, 20, 20), 180, -180);
    if (!open)
        arc.lineTo(34, 24);
    p.drawPath(arc);
    // The body is painted after the shackle so that it covers the ends of the legs, and the
    // keyhole after the body.
    p.setPen(Qt::NoPen);
    p.setBrush(open ? QColor(46, 160, 67) : QColor(200, 150, 20));
    p.drawRoundedRect(QRectF(8, 22, 32, 22), 4, 4);
    p.setBrush(QColor(40, 40, 40));
    p.drawEllipse(QPointF(24, 31), 3, 3);
    p.drawRect(QRectF(23, 31, 2, 7));
    return pm;
}

QString applicationTitle()
{
    const QString title = run().ApplicationTitle;
    return title.isEmpty() ? QGuiApplication::applicationDisplayName() : title;
}

// Copies the current row into a map keyed by upper-case field names, so a lookup does not depend
// on the letter case in which the data set reports them.
QVariantMap currentRow(db::DataSet &ds)
{
    QVariantMap row;
    for (const QString &name : ds.fieldNames())
        row.insert(name.toUpper(), ds.fieldByName(name).value());
    return row;
}

// Returns the button pressed; newPasswordAccepted compares it with ui::mrYes.
int message(const QString &text, ui::MsgKind kind, ui::MsgButtons buttons = ui::BtnOK)
{
    return core::ShowMessageDialog(text, kind, buttons);
}

} // namespace

// The function-local static is built on the first call and lasts until the program ends, so every
// caller gets the same object. The dialog raises FailedAttempts in it and does not set it back, so
// a later dialog goes on from the count it finds.
LoginDialogState &loginDialogState()
{
    static LoginDialogState state;
    return state;
}

TfrmLogin::TfrmLogin(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmLogin"));
    // Read once, here: changing the mode in the shared state afterwards does not affect this
    // dialog.
    m_mode = loginDialogState().LoginMode;
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint);
    setModal(true);
    // QWidget::setStyle does not take ownership of a style. Making the dialog its parent gets it
    // deleted with the dialog, and both password fields can share it.
    m_maskStyle = new StarMaskStyle;
    m_maskStyle->setParent(this);

    auto *root = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    root->addLayout(top);

    // The two pictures share one place: the timer shows one at a time.
    auto *lockCell = new QGridLayout;
    imgSecLock = new QLabel(this);
    imgSecLock->setObjectName(QStringLiteral("imgSecLock"));
    imgSecLock->setPixmap(lockPicture(false));
    imgsecUnlock = new QLabel(this);
    imgsecUnlock->setObjectName(QStringLiteral("imgsecUnlock"));
    imgsecUnlock->setPixmap(lockPicture(true));
    lockCell->addWidget(imgSecLock, 0, 0, Qt::AlignCenter);
    lockCell->addWidget(imgsecUnlock, 0, 0, Qt::AlignCenter);
    top->addLayout(lockCell);

    gbLogin = new QGroupBox(QStringLiteral("Login"), this);
    gbLogin->setObjectName(QStringLiteral("gbLogin"));
    auto *loginGrid = new QGridLayout(gbLogin);
    lblUsername = new QLabel(QStringLiteral("Username:"), gbLogin);
    lblUsername->setObjectName(QStringLiteral("lblUsername"));
    edtUsername = new QComboBox(gbLogin);
    edtUsername->setObjectName(QStringLiteral("edtUsername"));
    edtUsername->setEditable(true);
    // Enter in the field must not add the typed name to the list.
    edtUsername->setInsertPolicy(QComboBox::NoInsert);
    // No inline completion: what is typed is what is looked up.
    edtUsername->setCompleter(nullptr);
    edtUsername->lineEdit()->setMaxLength(kFieldLength);
    edtUsername->setMinimumWidth(200);
    lblUsername->setBuddy(edtUsername);
    lblPassword = new QLabel(QStringLiteral("Password:"), gbLogin);
    lblPassword->setObjectName(QStringLiteral("lblPassword"));
    edtPassword = new QLineEdit(gbLogin);
    edtPassword->setObjectName(QStringLiteral("edtPassword"));
    edtPassword->setEchoMode(QLineEdit::Password);
    edtPassword->setMaxLength(kFieldLength);
    edtPassword->setStyle(m_maskStyle);
    lblPassword->setBuddy(edtPassword);
    loginGrid->addWidget(lblUsername, 0, 0);
    loginGrid->addWidget(edtUsername, 0, 1);
    loginGrid->addWidget(lblPassword, 1, 0);
    loginGrid->addWidget(edtPassword, 1, 1);
    top->addWidget(gbLogin, 1);

    gbConfirm = new QGroupBox(this);
    gbConfirm->setObjectName(QStringLiteral("gbConfirm"));
    auto *confirmGrid = new QGridLayout(gbConfirm);
    lblNewPass = new QLabel(QStringLiteral("Confirm Pass:"), gbConfirm);
    lblNewPass->setObjectName(QStringLiteral("lblNewPass"));
    edtNewPass = new QLineEdit(gbConfirm);
    edtNewPass->setObjectName(QStringLiteral("edtNewPass"));
    edtNewPass->setEchoMode(QLineEdit::Password);
    edtNewPass->setMaxLength(kFieldLength);
    edtNewPass->setStyle(m_maskStyle);
    lblNewPass->setBuddy(edtNewPass);
    edtStationID = new QLineEdit(gbConfirm);
    edtStationID->setObjectName(QStringLiteral("edtStationID"));
    edtStationID->setMaxLength(kFieldLength);
    // This field and the confirmation field lie in the same grid cell, so they are not meant to be
    // visible together. It starts hidden and disabled.
    edtStationID->setEnabled(false);
    edtStationID->hide();
    chbxAlternate = new QCheckBox(QStringLiteral("Use Alternate"), gbConfirm);
    chbxAlternate->setObjectName(QStringLiteral("chbxAlternate"));
    chbxAlternate->hide();
    confirmGrid->addWidget(lblNewPass, 0, 0);
    confirmGrid->addWidget(edtNewPass, 0, 1);
    confirmGrid->addWidget(edtStationID, 0, 1);
    confirmGrid->addWidget(chbxAlternate, 1, 1);
    // Hidden until MakeTaller is called, so a dialog that asks for no confirmation stays low.
    gbConfirm->hide();
    root->addWidget(gbConfirm);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    btnLogin = new QPushButton(QStringLiteral("&OK"), this);
    btnLogin->setObjectName(QStringLiteral("btnLogin"));
    // As the default button it is also pressed by Enter in one of the fields.
    btnLogin->setDefault(true);
    buttons->addWidget(btnLogin);
    root->addLayout(buttons);

    imgTimer = new QTimer(this);
    imgTimer->setObjectName(QStringLiteral("imgTimer"));
    imgTimer->setInterval(1000);
    CmdLoginTimer = new QTimer(this);
    CmdLoginTimer->setObjectName(QStringLiteral("CmdLoginTimer"));
    CmdLoginTimer->setInterval(500);

    connect(btnLogin, &QPushButton::clicked, this, &TfrmLogin::btnLoginClick);
    connect(imgTimer, &QTimer::timeout, this, &TfrmLogin::imgTimerTimer);
    connect(CmdLoginTimer, &QTimer::timeout, this, &TfrmLogin::CmdLoginTimerTimer);
    connect(chbxAlternate, &QCheckBox::clicked, this, &TfrmLogin::chbxAlternateClick);

    // Upper case as typed (and as filled in), except where the mode keeps
    // the letter case.
    for (QLineEdit *edit : {edtUsername->lineEdit(), edtPassword, edtNewPass, edtStationID}) {
        // Listens to textChanged because textEdited is not sent for text set by the program. The
        // setText below sends textChanged once more; that inner call finds the text already in
        // upper case and returns.
        connect(edit, &QLineEdit::textChanged, this, [this, edit](const QString &text) {
            if (!m_upperCase)
                return;
            const QString upper = text.toUpper();
            if (upper == text)
                return;
            const int pos = edit->cursorPosition();
            // Upper case can be longer than what was typed: "ß" becomes "SS", so 30 characters
            // with one "ß" turn into 31 and are cut to 30. setText moves the cursor to the end, so
            // the old position is put back, limited to the new length.
            edit->setText(upper.left(edit->maxLength()));
            edit->setCursorPosition(qMin(pos, int(edit->text().size())));
        });
    }

    // Without a data module both data sets stay null, which btnLoginClick and openUser test for.
    if (TdmModule *dm = dmModule()) {
        qryUsers_ = new db::SqlDataSet(dm->IBDatabase, this);
        qryUsers_->setObjectName(QStringLiteral("qryUsers_"));
        qryUsers_->setSelectSql(QStringLiteral("select * from USERMASTER where USERNAME=:UsrName"));
        qryUsers_->setTransaction(dm->ReadTransaction);
        qryUsers_->setUpdateTransaction(dm->WriteTransaction);
        qryUsers_->autoCommit = true;
        qryUsers_->setUpdateTable(QStringLiteral("USERMASTER"));
        qryUsers_->setKeyFields({QStringLiteral("SYSUNIQUEID")});
        // A password changed meanwhile (an administrator's reset, the
        // same user at another workstation) is never overwritten unseen: the
        // update writes nothing then, and the change is refused.
        qryUsers_->updateSql = QStringLiteral("update USERMASTER set PWORD=:PWORD where SYSUNIQUEID=:OLD_SYSUNIQUEID "
                                              "and PWORD is not distinct from :OLD_PWORD");

        qryEmployee_ = new db::SqlDataSet(dm->IBDatabase, this);
        qryEmployee_->setObjectName(QStringLiteral("qryEmployee_"));
        qryEmployee_->setSelectSql(QStringLiteral("select SYSUNIQUEID,RESOURCENAME,POSPWORD from RESOURCEMASTER\n"
                                                  "where upper(RESOURCENAME)=:RESOURCENAME\n"
                                                  "and RESOURCETYPE='Employee'\n"
                                                  "and ISPOSOPERATOR=1"));
        // Added switched off. openEmployee turns it on for the log-in and off for a password
        // change, so an inactive operator cannot log in but can still be given a password.
        qryEmployee_->addCondition(QStringLiteral("POS"), QStringLiteral("RESOURCESTATUS<>'InActive'"), false);
        qryEmployee_->setTransaction(dm->ReadTransaction);
        qryEmployee_->setUpdateTransaction(dm->WriteTransaction);
        qryEmployee_->autoCommit = true;
        qryEmployee_->setUpdateTable(QStringLiteral("RESOURCEMASTER"));
        qryEmployee_->setKeyFields({QStringLiteral("SYSUNIQUEID")});
        // The same guard as for USERMASTER. "is not distinct from" treats two nulls as equal where
        // "=" would not, so an operator whose column is still null can get a first password.
        qryEmployee_->updateSql =
            QStringLiteral("update RESOURCEMASTER set POSPWORD=:POSPWORD where SYSUNIQUEID=:OLD_SYSUNIQUEID "
                           "and POSPWORD is not distinct from :OLD_POSPWORD");
    }

    SetCaptions();
}

TfrmLogin::~TfrmLogin()
{
    // The typed passwords do not outlive the dialog in its fields.
    edtPassword->clear();
    edtNewPass->clear();
}

void TfrmLogin::SetCaptions()
{
    switch (m_mode) {
    case lmSetPassword:
        setWindowTitle(QStringLiteral("Tarvane - Set Password"));
        gbLogin->setTitle(QStringLiteral("Set Password"));
        break;
    case lmAlternateDatabaseUser:
        setWindowTitle(QStringLiteral("Tarvane - Alternate Database User"));
        gbLogin->setTitle(QStringLiteral("Alternate Database User"));
        break;
    case lmPosLogin:
        setWindowTitle(QStringLiteral("POS - Login"));
        gbLogin->setTitle(QStringLiteral("Login"));
        break;
    case lmPosSetPassword:
        setWindowTitle(QStringLiteral("POS - Set Password"));
        gbLogin->setTitle(QStringLiteral("Set Password"));
        break;
    case lmLogin:
    case lmReLogin:
    default:
        setWindowTitle(QStringLiteral("Tarvane - Login"));
        gbLogin->setTitle(QStringLiteral("Login"));
        break;
    }
}

void TfrmLogin::MakeTaller()
{
    // The group is shown before the size is adjusted, because adjustSize works from the widgets
    // that are not hidden.
    gbConfirm->show();
    adjustSize();
}

// Leaves the group itself alone, so the other widgets in it can be shown without the confirmation
// field.
void TfrmLogin::SetConfirmVisible(bool visible)
{
    edtNewPass->setVisible(visible);
    lblNewPass->setVisible(visible);
}

void TfrmLogin::SetUserNames(const QStringList &names)
{
    QStringList sorted = names;
    sorted.sort();
    // Filling an empty list makes its first item current and writes it into the edit field. The
    // typed text is therefore saved before and put back after, and index -1 leaves no item chosen.
    const QString typed = edtUsername->currentText();
    edtUsername->clear();
    edtUsername->addItems(sorted);
    edtUsername->setCurrentIndex(-1);
    edtUsername->setEditText(typed);
}

// Takes effect with the next change of a field; text already there keeps its case.
void TfrmLogin::SetUpperCase(bool upper)
{
    m_upperCase = upper;
}

QString TfrmLogin::userNameText() const
{
    return edtUsername->currentText();
}

void TfrmLogin::setUserNameText(const QString &text)
{
    edtUsername->setEditText(text);
}

void TfrmLogin::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Spontaneous events come from the window system, for example when a minimised window is
    // restored. Starting the timers again then would submit the handed-over password a second
    // time.
    if (event->spontaneous())
        return;
    const bool animate = m_mode == lmLogin;
    imgSecLock->setVisible(animate);
    imgsecUnlock->setVisible(animate);
    if (animate)
        imgTimer->start();
    else
        imgTimer->stop();
    CmdLoginTimer->start();
}

void TfrmLogin::imgTimerTimer()
{
    LoginDialogState &s = loginDialogState();
    // LockPhase tells which picture is due: 0 shows the closed lock and sets 1, another value
    // shows the open lock and sets 0.
    if (s.LockPhase == 0) {
        imgSecLock->show();
        imgsecUnlock->hide();
        s.LockPhase = 1;
    } else {
        imgsecUnlock->show();
        imgSecLock->hide();
        s.LockPhase = 0;
    }
}

void TfrmLogin::CmdLoginTimerTimer()
{
    // Stopped first because the click below may open a message box, whose event loop would let
    // this repeating timer fire again and submit the same password over and over.
    CmdLoginTimer->stop();
    const LoginDialogState &s = loginDialogState();
    // Only the log-in itself fills in the user and password it was handed:
    // a password change or a confirmation must be typed by whoever sits in
    // front of the program.
    if (m_mode != lmLogin || s.CmdUserName.trimmed().isEmpty())
        return;
    setUserNameText(s.CmdUserName);
    edtPassword->setText(s.CmdPassword);
    // Going through the button gives an automatic log-in the same checks as a typed one, and a
    // wrong password is counted in the same way.
    btnLogin->click();
}

void TfrmLogin::chbxAlternateClick()
{
    enableAlternateFields();
}

// With the box off the three fields are disabled, and OK then just turns the alternate user off.
void TfrmLogin::enableAlternateFields()
{
    const bool on = chbxAlternate->isChecked();
    edtUsername->setEnabled(on);
    edtPassword->setEnabled(on);
    edtNewPass->setEnabled(on);
}

void TfrmLogin::btnLoginClick()
{
    try {
        // Closed and reopened on each click, so a name corrected after a failure is looked up
        // afresh. The log-in, set-password and re-login modes rely on this result.
        if (qryUsers_) {
            qryUsers_->close();
            qryUsers_->setParam(QStringLiteral("UsrName"), userNameText().trimmed());
            qryUsers_->open();
        }
        switch (m_mode) {
        case lmLogin:
            loginClick();
            break;
        case lmSetPassword:
            setPasswordClick();
            break;
        case lmAlternateDatabaseUser:
            alternateUserClick();
            break;
        case lmPosLogin:
            posLoginClick();
            break;
        case lmPosSetPassword:
            posSetPasswordClick();
            break;
        case lmReLogin:
            reLoginClick();
            break;
        default:
            break;
        }
    } catch (const db::Abort &) {
    } catch (const std::exception &e) {
        // Other failures are shown and the dialog stays open for another try, while db::Abort ends
        // the click without a message.
        message(QString::fromUtf8(e.what()), ui::MsgKind::Error);
    }
}

// Tests what btnLoginClick has already looked up; it does not run the query itself.
bool TfrmLogin::openUser()
{
    return qryUsers_ && qryUsers_->isActive() && !qryUsers_->isEmpty();
}

void TfrmLogin::openEmployee(bool activeOnly)
{
    qryEmployee_->close();
    // The query compares upper(RESOURCENAME), so the name is raised here even when the field keeps
    // the letter case.
    qryEmployee_->setParam(QStringLiteral("RESOURCENAME"), userNameText().trimmed().toUpper());
    qryEmployee_->setConditionEnabled(QStringLiteral("POS"), activeOnly);
    qryEmployee_->open();
}

void TfrmLogin::focusUserName()
{
    edtUsername->setFocus();
    edtUsername->lineEdit()->selectAll();
}

void TfrmLogin::focusPassword()
{
    edtPassword->setFocus();
    edtPassword->selectAll();
}

// The result is stored before the dialog closes, so it is in place as soon as the modal loop ends.
void TfrmLogin::finish(bool result)
{
    loginDialogState().LoginResult = result;
    if (result)
        accept();
    else
        reject();
}

// True tells the caller that the dialog has been closed; false means that the failure was counted
// and the password field has the focus for another try.
bool TfrmLogin::wrongPassword(const QString &exceededMessage)
{
    LoginDialogState &s = loginDialogState();
    if (s.FailedAttempts >= kAttemptsAllowed) {
        message(exceededMessage, ui::MsgKind::Warning);
        finish(false);
        return true;
    }
    ++s.FailedAttempts;
    message(QStringLiteral("Password is incorrect, please try again"), ui::MsgKind::Information);
    focusPassword();
    return false;
}

// Spaces are checked first, then the confirmation, then a blank password. Three spaces are
// therefore refused for their spaces, while two empty fields get as far as the question about a
// blank password.
bool TfrmLogin::newPasswordAccepted()
{
    const QString password = edtPassword->text();
    if (password.contains(QLatin1Char(' '))) {
        message(QStringLiteral("The password contains spaces, please remove them"), ui::MsgKind::Information);
        edtPassword->setFocus();
        return false;
    }
    if (password != edtNewPass->text()) {
        message(QStringLiteral("The password and password confirmation do not match"), ui::MsgKind::Error);
        edtPassword->setFocus();
        return false;
    }
    if (password.trimmed().isEmpty()
        && message(QStringLiteral("Are you sure you wish to use a blank password?"), ui::MsgKind::Warning,
                   ui::BtnYes | ui::BtnNo)
            != ui::mrYes) {
        edtPassword->setFocus();
        return false;
    }
    return true;
}

bool TfrmLogin::userAndPasswordMatch()
{
    if (!openUser()) {
        message(QStringLiteral("Username was not found, please try again"), ui::MsgKind::Information);
        focusUserName();
        return false;
    }
    // As typed: not trimmed.
    if (!passwordMatches(qryUsers_->fieldByName(QStringLiteral("PWORD")).asString(), edtPassword->text())) {
        // The return value is not needed here: callers just stop on false, whether the dialog is
        // still open or was closed after the last attempt.
        wrongPassword(QStringLiteral("You have exceded allowable login atempts, ") + applicationTitle()
                      + QStringLiteral(" will now exit"));
        return false;
    }
    return true;
}

void TfrmLogin::loginClick()
{
    if (!userAndPasswordMatch())
        return;
    // Comes before finish, so that if loading throws, btnLoginClick shows the message and the
    // dialog stays open.
    LoadLoggedInUser(currentRow(*qryUsers_));
    finish(true);
}

// Replaces just the user name and the administrator flag in the run state; the rest of the session
// is not loaded again.
void TfrmLogin::reLoginClick()
{
    if (!userAndPasswordMatch())
        return;
    RunState &r = run();
    r.CurrentUserName = qryUsers_->fieldByName(QStringLiteral("USERNAME")).asString();
    r.IsAdministrator = qryUsers_->fieldByName(QStringLiteral("ADLEVEL")).asBool();
    finish(true);
}

// An unknown user gives a null row, which storeNewPassword answers with the general failure
// message. The new password is checked first, so its messages appear even for an unknown name.
void TfrmLogin::setPasswordClick()
{
    if (newPasswordAccepted())
        storeNewPassword(openUser() ? qryUsers_ : nullptr, QStringLiteral("PWORD"), kPasswordSet);
}

void TfrmLogin::posSetPasswordClick()
{
    // Caught here so that a failing query is reported as a failed password change and not with the
    // database's own text by btnLoginClick.
    try {
        openEmployee(false);
    } catch (...) {
        message(kSetPasswordFailed, ui::MsgKind::Error);
        return;
    }
    if (newPasswordAccepted())
        storeNewPassword(qryEmployee_->isEmpty() ? nullptr : qryEmployee_, QStringLiteral("POSPWORD"),
                         QStringLiteral("POS password has been set"));
}

void TfrmLogin::storeNewPassword(db::SqlDataSet *row, const QString &column, const QString &done)
{
    try {
        // Thrown to reach the handler below, so that an unknown name and a failed update give the
        // same message.
        if (!row)
            throw std::runtime_error("nobody of that name");
        row->edit();
        row->fieldByName(column).setValue(storedPasswordOf(edtPassword->text().trimmed()));
        row->post();
    } catch (...) {
        // Takes the row out of edit mode, so the next try does not start from a half-made change.
        if (row && row->isEditing())
            row->cancel();
        message(kSetPasswordFailed, ui::MsgKind::Error);
        return;
    }
    // Set before the message as well as in finish, so the result already stands while the message
    // is open.
    loginDialogState().LoginResult = true;
    message(done, ui::MsgKind::Information);
    finish(true);
}

void TfrmLogin::posLoginClick()
{
    openEmployee(true);
    if (qryEmployee_->isEmpty()) {
        message(QStringLiteral("Employee was not found or is not a POS Operator, please try again"),
                ui::MsgKind::Information);
        focusUserName();
        return;
    }
    LoginDialogState &s = loginDialogState();
    // An operator without a stored password would sign in with a blank one:
    // the password is set on the Employees screen first.
    const QString stored = qryEmployee_->fieldByName(QStringLiteral("POSPWORD")).asString();
    if (stored.trimmed().isEmpty()) {
        message(QStringLiteral("This POS Operator has no password - please set one on the Employees screen"),
                ui::MsgKind::Information);
        focusUserName();
        return;
    }
    if (!passwordMatches(stored, edtPassword->text())) {
        // The station typed is kept after a wrong password as long as the dialog stays open, but
        // not once the attempts are used up.
        if (!wrongPassword(QStringLiteral("You have exceded allowable login atempts")))
            s.ChosenStationID = edtStationID->text();
        return;
    }
    s.ChosenStationID = edtStationID->text();
    finish(true);
}

void TfrmLogin::alternateUserClick()
{
    TdmModule *dm = dmModule();
    db::MemTable *defaults = dm->tblCompDefaults_;
    // With the box off nothing typed is checked or stored. The row keeps its database user and
    // password, and just the flag is cleared.
    if (!chbxAlternate->isChecked()) {
        try {
            // Reloads "compdef.dat" (made with this workstation's defaults
            // when it is missing).
            dm->SingleWorkStation();
            if (defaults->isEmpty())
                defaults->append();
            else
                defaults->edit();
            defaults->fieldByName(QStringLiteral("UseAlternate")).setValue(false);
            defaults->post();
        } catch (...) {
            if (defaults->isEditing())
                defaults->cancel();
            message(kSetPasswordFailed, ui::MsgKind::Error);
            return;
        }
        finish(true);
        return;
    }

    const QString user = userNameText().trimmed();
    const QString password = edtPassword->text();
    if (user.isEmpty()) {
        message(QStringLiteral("The username cannot be blank"), ui::MsgKind::Warning);
        edtUsername->setFocus();
        return;
    }
    if (password.contains(QLatin1Char(' '))) {
        message(QStringLiteral("The password contains spaces, please remove them"), ui::MsgKind::Information);
        edtPassword->setFocus();
        return;
    }
    if (password != edtNewPass->text()) {
        message(QStringLiteral("The password and password confirmation do not match"), ui::MsgKind::Error);
        edtPassword->setFocus();
        return;
    }
    // Unlike the set-password modes, which ask, this mode refuses a blank password outright.
    if (password.isEmpty()) {
        message(QStringLiteral("The password cannot be blank"), ui::MsgKind::Warning);
        edtPassword->setFocus();
        return;
    }
    try {
        dm->SingleWorkStation();
        if (defaults->isEmpty())
            defaults->append();
        else
            defaults->edit();
        // Runs with the row already in edit mode: if it throws, the handler below cancels the row
        // and none of the new values is kept.
        CheckDatabaseUserName(user);
        defaults->fieldByName(QStringLiteral("DBUser")).setValue(user);
        // The connection needs this password back: it is kept enciphered.
        defaults->fieldByName(QStringLiteral("DBPass")).setValue(EncryptString(password, 0));
        defaults->fieldByName(QStringLiteral("UseAlternate")).setValue(true);
        defaults->post();
    } catch (...) {
        if (defaults->isEditing())
            defaults->cancel();
        message(kSetPasswordFailed, ui::MsgKind::Error);
        return;
    }
    message(kPasswordSet, ui::MsgKind::Information);
    finish(true);
}

} // namespace core
