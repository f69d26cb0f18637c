#include "frmauthbrowser.h"

#include "core/dbversion.h"
#include "platform/ui/browserview.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QUrlQuery>
#include <QVBoxLayout>

namespace scripting {

namespace {

// The page's markup as the sign-in pages have always been asked for it.
const QString kGetHtmlScript =
    QStringLiteral("function GetHTML(){return unescape(document.documentElement.innerHTML);} GetHTML();");

// The address goes to the redirect address's host and port.
bool atRedirectHost(const QUrl &Address, const QUrl &RedirectAddress)
{
    return !RedirectAddress.isEmpty() && Address.host().compare(RedirectAddress.host(), Qt::CaseInsensitive) == 0
           && Address.port(80) == RedirectAddress.port(80);
}

} // namespace

TfrmAuthBrowser::TfrmAuthBrowser(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmAuthBrowser"));
    setWindowTitle(QStringLiteral("Auth Browser"));
    setMinimumSize(248, 308);
    resize(1245, 948);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    pnlBrowser = new QWidget(this);
    pnlBrowser->setObjectName(QStringLiteral("pnlBrowser"));
    auto *inner = new QVBoxLayout(pnlBrowser);
    inner->setContentsMargins(0, 0, 0, 0);
    AdvWebBrowser = new ui::TBrowserView(pnlBrowser);
    AdvWebBrowser->setObjectName(QStringLiteral("AdvWebBrowser"));
    inner->addWidget(AdvWebBrowser);
    layout->addWidget(pnlBrowser);
    AdvWebBrowser->setNavigationFilter([this](const QUrl &address) { return AdvWebBrowserBeforeNavigate(address); });
    connect(AdvWebBrowser, &ui::TBrowserView::loadFinished, this, &TfrmAuthBrowser::AdvWebBrowserLoadFinished);
}

void TfrmAuthBrowser::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (m_shown)
        return;
    m_shown = true;
    if (QScreen *screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
    FormShow();
}

void TfrmAuthBrowser::FormShow()
{
    AdvWebBrowser->show();
    AdvWebBrowser->load(QUrl::fromUserInput(URL));
}

void TfrmAuthBrowser::AdvWebBrowserLoadFinished(bool Ok)
{
    Q_UNUSED(Ok); // an error page may hold the close text as well
    QPointer<TfrmAuthBrowser> self(this);
    AdvWebBrowser->runJavaScript(kGetHtmlScript, [self](const QVariant &answer) {
        if (self)
            self->PageTextReceived(answer.toString());
    });
}

void TfrmAuthBrowser::PageTextReceived(const QString &Html)
{
    if (CloseOnString.isEmpty() || !isVisible())
        return;
    if (!Html.contains(CloseOnString, Qt::CaseInsensitive))
        return;
    ResultText = Html;
    // Out of the engine's callback before the browser goes.
    QTimer::singleShot(0, this, &QDialog::accept);
}

bool TfrmAuthBrowser::AdvWebBrowserBeforeNavigate(const QUrl &Address)
{
    const QUrl redirect = DesktopRedirectAddress();
    if (!atRedirectHost(Address, redirect))
        return true;
    // Nothing listens there: the address only carries the code back.
    if (ResultText.trimmed().isEmpty()) {
        const QString result = DesktopRedirectResult(Address, redirect);
        if (!result.isEmpty()) {
            ResultText = result;
            QTimer::singleShot(0, this, &QDialog::accept);
        }
    }
    return false;
}

QUrl DesktopRedirectAddress()
{
    const QString setting = core::InstallationSetting(QStringLiteral("OAuthDesktopRedirectAddress")).trimmed();
    if (setting.isEmpty())
        return QUrl();
    const QUrl url(setting.contains(QLatin1String("://")) ? setting : QStringLiteral("http://") + setting);
    return url.isValid() && !url.host().isEmpty() ? url : QUrl();
}

QString DesktopRedirectResult(const QUrl &Address, const QUrl &RedirectAddress)
{
    if (!atRedirectHost(Address, RedirectAddress) || !Address.query().contains(QLatin1String("code=")))
        return QString();
    const QUrlQuery query(Address);
    QString result = QStringLiteral("<title>code=") + query.queryItemValue(QStringLiteral("code"), QUrl::FullyDecoded)
                     + QStringLiteral("</title>");
    const QString business = query.queryItemValue(QStringLiteral("businessId"), QUrl::FullyDecoded);
    if (!business.trimmed().isEmpty())
        result += QStringLiteral("businessId=") + business;
    return result;
}

QString ShowAuthBrowser(const QString &URL, const QString &CloseOnString, const QString &Caption)
{
    TfrmAuthBrowser form(QApplication::activeWindow());
    if (!Caption.trimmed().isEmpty())
        form.setWindowTitle(Caption);
    form.URL = URL;
    form.CloseOnString = CloseOnString;
    form.exec();
    return form.ResultText;
}

} // namespace scripting
