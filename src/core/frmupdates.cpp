/*
 * Builds the dialog that offers a newer release, turns the release text into an address on the
 * maker's host, and stores when to check next. ShowUpdateReminder runs the dialog modally. The
 * download button asks UpdatePageAddress for an address and opens it if one comes back; an empty
 * answer gives a warning and leaves the dialog open. Closing by either button ends in done(),
 * which saves the days from the spin box.
 */
#include "core/frmupdates.h"

#include "core/dbversion.h"
#include "core/messagedialog.h"
#include "core/workstation.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QUrl>
#include <QVBoxLayout>

namespace core {

QString UpdatePageAddress(const QString &ReleaseText)
{
    QString base = MakerWebAddress();
    if (base.isEmpty())
        return {};
    if (!base.contains(QLatin1String("://")))
        base = QStringLiteral("https://") + base;
    const QUrl maker(base, QUrl::StrictMode);
    if (!maker.isValid() || maker.scheme() != QLatin1String("https") || maker.host().isEmpty())
        return {};
    // The text comes from a downloaded page: it may add a path on the
    // maker's site and nothing else (no host, scheme, query or fragment).
    QString path = ReleaseText.trimmed();
    // With the leading separators gone, exactly one slash stands between host and path: "//get/v2"
    // ends as "/get/v2".
    while (path.startsWith(QLatin1Char('/')) || path.startsWith(QLatin1Char('\\')))
        path.remove(0, 1);
    // The authority alone is taken from the maker's address, so a path set there is dropped.
    // Encoding spares "/" but not "?" or "#": "new/a b?x" becomes "new/a%20b%3Fx", which cannot
    // start a query.
    const QString address = QStringLiteral("https://") + maker.authority(QUrl::FullyEncoded) + QLatin1Char('/')
                            + QString::fromLatin1(QUrl::toPercentEncoding(path, "/"));
    // The finished text is parsed again and compared with the maker's host and port. A user name
    // in the maker's address would have come along in the authority, and is refused here.
    const QUrl url(address, QUrl::StrictMode);
    if (!url.isValid() || url.scheme() != QLatin1String("https") || url.host() != maker.host()
        || url.port() != maker.port() || !url.userInfo().isEmpty() || url.hasQuery() || url.hasFragment())
        return {};
    return url.toString(QUrl::FullyEncoded);
}

TfrmUpdates::TfrmUpdates(const QString &ReleaseText, QWidget *parent) : QDialog(parent), m_releaseText(ReleaseText)
{
    setObjectName(QStringLiteral("frmUpdates"));
    setWindowTitle(QStringLiteral("Tarvane Update Available"));
    auto *layout = new QVBoxLayout(this);
    auto *row = new QHBoxLayout;
    lblCheckAgain = new QLabel(QStringLiteral("Automatically check again in"), this);
    lblCheckAgain->setObjectName(QStringLiteral("lblCheckAgain"));
    sedtDays = new QSpinBox(this);
    sedtDays->setObjectName(QStringLiteral("sedtDays"));
    // A negative number may be typed; it becomes 0 at once.
    sedtDays->setRange(-9999, 9999);
    sedtDays->setValue(GetUpdateCheckDays());
    // Setting 0 emits valueChanged once more, but 0 fails the test, so the nesting ends there. The
    // connection follows the first setValue, so a negative stored number is not corrected at that
    // point.
    connect(sedtDays, &QSpinBox::valueChanged, this, [this](int v) {
        if (v < 0)
            sedtDays->setValue(0);
    });
    lblDays = new QLabel(QStringLiteral("days"), this);
    lblDays->setObjectName(QStringLiteral("lblDays"));
    row->addWidget(lblCheckAgain);
    row->addWidget(sedtDays);
    row->addWidget(lblDays);
    row->addStretch(1);
    layout->addLayout(row);
    auto *buttons = new QHBoxLayout;
    btnGetUpdate = new QPushButton(QStringLiteral("Get update from website"), this);
    btnGetUpdate->setObjectName(QStringLiteral("btnGetUpdate"));
    btnClose = new QPushButton(QStringLiteral("Close"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    buttons->addStretch(1);
    buttons->addWidget(btnGetUpdate);
    buttons->addWidget(btnClose);
    layout->addLayout(buttons);
    connect(btnGetUpdate, &QPushButton::clicked, this, &TfrmUpdates::btnGetUpdateClick);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::accept);
}

void TfrmUpdates::btnGetUpdateClick()
{
    const QString address = UpdatePageAddress(m_releaseText);
    if (address.isEmpty()) {
        ShowMessageDialog(QStringLiteral("The update address is not on the maker's web site over https, so it was not "
                                         "opened"),
                          MsgKind::Warning, ui::BtnOK);
        return;
    }
    OpenFileWithShell(address);
    accept();
}

void TfrmUpdates::done(int result)
{
    // Qt's accept() and reject() both arrive here, so cancelling stores the days too. The clamp
    // covers a negative stored value that was never edited: -3 is saved as 0.
    const int days = std::max(0, sedtDays->value());
    ScheduleNextUpdateCheck(days);
    SetUpdateCheckDays(days);
    QDialog::done(result);
}

void ShowUpdateReminder(const QString &ReleaseText)
{
    TfrmUpdates dialog(ReleaseText);
    dialog.exec();
}

} // namespace core
