#pragma once
// The sign-in page of an online accounting service shown inside the
// program. The form closes itself once the page shows the text the script
// waits for (compared without regard to case), or when the service sends
// the browser to the desktop redirect address: that address is caught
// before anything is fetched from it, and its code (and business id) become
// the result.

#include <QDialog>
#include <QString>
#include <QUrl>

class QWidget;

namespace ui {
class TBrowserView;
}

namespace scripting {

class TfrmAuthBrowser : public QDialog {
    Q_OBJECT
public:
    explicit TfrmAuthBrowser(QWidget *parent = nullptr);

    // The panel filling the form and the browser on it.
    QWidget *pnlBrowser = nullptr;
    ui::TBrowserView *AdvWebBrowser = nullptr;

    // The three values of one showing.
    QString URL;
    QString CloseOnString;
    QString ResultText;

    // Navigates to URL when the form is first shown.
    void FormShow();
    // After each completed load: the page's HTML asked for and matched.
    void AdvWebBrowserLoadFinished(bool Ok);
    // The page text arrived: the close text found in it closes the form.
    void PageTextReceived(const QString &Html);
    // Every address the page is about to open: false for the desktop
    // redirect address, whose code then closes the form.
    bool AdvWebBrowserBeforeNavigate(const QUrl &Address);

protected:
    void showEvent(QShowEvent *event) override;

private:
    bool m_shown = false;
};

// The desktop redirect address: where the online service is told to send
// the browser after sign-in, a plain http address never fetched (the
// installation setting "OAuthDesktopRedirectAddress"); empty when unset.
QUrl DesktopRedirectAddress();
// The result a redirect to Address gives: "<title>code=" + code +
// "</title>", and "businessId=" + id when the query has one; empty when
// Address is not the redirect address's host (and port) or has no code.
QString DesktopRedirectResult(const QUrl &Address, const QUrl &RedirectAddress);

// Shows the page at URL in the modal authorisation browser until the page
// shows CloseOnString (blank: never) or the redirect address is reached,
// and returns what was captured (empty when the user closed it first).
QString ShowAuthBrowser(const QString &URL, const QString &CloseOnString, const QString &Caption);

} // namespace scripting
