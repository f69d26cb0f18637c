#include "frmdberror.h"

#include "core/runstate.h"
#include "core/systemsettings.h"
#include "core/workstation.h"
#include "platform/settings/settings.h"
#include "platform/ui/messagebox.h"
#include "core/outputhost.h"

#include <QApplication>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMutex>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QThread>
#include <QVBoxLayout>

namespace core {

namespace {

// Reports come from any thread: the last one's text (for the information
// look-up) and the recent ones are kept under one lock.
QMutex g_lock;
// The text of the last report, for the information look-up.
QString g_errorText;
DBErrorAnswerer g_answerer;
// The most recent reports only: a run of weeks keeps no more than these.
QStringList g_shown;

QString lastErrorText()
{
    QMutexLocker lock(&g_lock);
    return g_errorText;
}

const QString kNoInformation = QStringLiteral("Sorry no additional information was found for this error");

QStringList linesOf(const QString &text)
{
    return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
}

} // namespace

TfrmDBError::TfrmDBError(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("frmDBError"));
    setWindowTitle(QStringLiteral("Database Error"));
    setModal(true);

    auto *layout = new QVBoxLayout(this);

    auto *top = new QHBoxLayout;
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxCritical).pixmap(32, 32));
    Label1 = new QLabel(QStringLiteral("A Database or connection error has occured !"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    QFont bold = Label1->font();
    bold.setBold(true);
    Label1->setFont(bold);
    top->addWidget(Image1);
    top->addWidget(Label1, 1);
    layout->addLayout(top);

    memError = new QPlainTextEdit(this);
    memError->setObjectName(QStringLiteral("memError"));
    memError->setReadOnly(true);
    layout->addWidget(memError, 2);

    btnGetInfo = new QPushButton(QStringLiteral("Get additional information from Varnholt-Tech Web Site"), this);
    btnGetInfo->setObjectName(QStringLiteral("btnGetInfo"));
    btnGetInfo->setAutoDefault(false);
    layout->addWidget(btnGetInfo);

    memInfo = new QPlainTextEdit(this);
    memInfo->setObjectName(QStringLiteral("memInfo"));
    memInfo->setReadOnly(true);
    layout->addWidget(memInfo, 1);

    auto *bottom = new QHBoxLayout;
    btnPrint = new QPushButton(QStringLiteral("Print"), this);
    btnPrint->setObjectName(QStringLiteral("btnPrint"));
    btnPrint->setToolTip(QStringLiteral("Print Job Sheet"));
    btnPrint->setAutoDefault(false);
    btnEmail = new QPushButton(QStringLiteral("Email to VH-Tech Support"), this);
    btnEmail->setObjectName(QStringLiteral("btnEmail"));
    btnEmail->setAutoDefault(false);
    btnClose = new QPushButton(QStringLiteral("Close"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    btnClose->setAutoDefault(false);
    bottom->addWidget(btnPrint);
    bottom->addWidget(btnEmail);
    bottom->addStretch(1);
    bottom->addWidget(btnClose);
    layout->addLayout(bottom);

    connect(btnGetInfo, &QPushButton::clicked, this, &TfrmDBError::btnGetInfoClick);
    connect(btnPrint, &QPushButton::clicked, this, &TfrmDBError::btnPrintClick);
    connect(btnEmail, &QPushButton::clicked, this, &TfrmDBError::btnEmailClick);
    connect(btnClose, &QPushButton::clicked, this, &TfrmDBError::btnCloseClick);

    setFixedSize(480, 400);
    if (QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        move(area.center() - QPoint(width() / 2, height() / 2));
    }
}

void TfrmDBError::btnGetInfoClick()
{
    memInfo->clear();
    const QString info = GetErrorHelpText(lastErrorText());
    memInfo->setPlainText(info.trimmed().isEmpty() ? kNoInformation : info);
}

void TfrmDBError::btnPrintClick()
{
    QStringList lines = linesOf(memError->toPlainText());
    lines << QString();
    lines << linesOf(memInfo->toPlainText());
    outputHost().PrintTextLines(lines);
}

void TfrmDBError::btnEmailClick()
{
    const QString subject = QStringLiteral("Tarvane database error - (") + run().CompanyName + QLatin1Char(')');
    const QString body = memError->toPlainText() + QLatin1Char('\n') + QStringLiteral("Tarvane Version: ")
        + GetFileVersionText(QString());
    const QString address = SupportEmailAddress().trimmed();
    outputHost().SendEmailThroughClient(subject, body, QString(), true, false, {},
                                        address.isEmpty() ? QStringList() : QStringList{address}, QString());
}

void TfrmDBError::btnCloseClick()
{
    reject();
}

QString SupportEmailAddress()
{
    return settings::readString(settings::Hive::LocalMachine, settings::productKey() + QStringLiteral("\\SupportEmailAddress"));
}

bool ShowDBError(const QString &Text, bool ShowMail)
{
    {
        QMutexLocker lock(&g_lock);
        g_errorText = Text;
        g_shown << Text;
        if (g_shown.size() > kShownDBErrorsKept)
            g_shown.removeFirst();
    }
    // A run without a screen (a console run) has nobody to show it to, and
    // windows exist on the main thread only.
    QCoreApplication *app = QCoreApplication::instance();
    if (!qobject_cast<QApplication *>(app) || QThread::currentThread() != app->thread())
        return false;
    TfrmDBError form;
    form.memError->setPlainText(Text);
    form.btnEmail->setVisible(ShowMail);
    int result = QDialog::Rejected;
    if (g_answerer)
        result = g_answerer(form);
    else if (!ui::hasMessageAnswerer())
        result = form.exec();
    return result == QDialog::Accepted;
}

void setDBErrorAnswerer(DBErrorAnswerer answerer)
{
    g_answerer = std::move(answerer);
}

QStringList shownDBErrors()
{
    QMutexLocker lock(&g_lock);
    return g_shown;
}

void clearShownDBErrors()
{
    QMutexLocker lock(&g_lock);
    g_shown.clear();
}

} // namespace core
