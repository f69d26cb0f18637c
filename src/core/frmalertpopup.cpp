#include "frmalertpopup.h"

#include "core/alerts.h"

#include <QApplication>
#include <QGuiApplication>
#include <QIcon>
#include <QHBoxLayout>
#include <QLabel>
#include <QScreen>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace core {

namespace {

QList<QPointer<TfrmAlertPopup>> &popups()
{
    static QList<QPointer<TfrmAlertPopup>> list;
    return list;
}

void prune()
{
    popups().removeIf([](const QPointer<TfrmAlertPopup> &p) { return p.isNull() || !p->isVisible(); });
}

// Bottom right of the screen, each newer one above the older.
void restack()
{
    QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    int bottom = area.bottom() - 8;
    for (const QPointer<TfrmAlertPopup> &p : std::as_const(popups())) {
        const QSize size = p->sizeHint().expandedTo(QSize(300, 90));
        p->setGeometry(area.right() - 8 - size.width(), bottom - size.height(), size.width(), size.height());
        bottom -= size.height() + 6;
    }
}

// The pop-up button's images, by severity index (low, medium, high).
QList<QIcon> AlertButtonImages()
{
    QStyle *style = QApplication::style();
    return {style->standardIcon(QStyle::SP_MessageBoxInformation), style->standardIcon(QStyle::SP_MessageBoxWarning),
            style->standardIcon(QStyle::SP_MessageBoxCritical)};
}

const char *const kViewHints[3] = {"View Low Alerts", "View Med Alerts", "View High Alerts"};

} // namespace

TfrmAlertPopup::TfrmAlertPopup(int severity, const QString &text, QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
    , m_severity(qBound(0, severity, 2))
{
    setObjectName(QStringLiteral("AlertPoupWindow"));
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setWindowTitle(QStringLiteral("System Alert"));
    setWindowOpacity(kBlendValue / 255.0);

    auto *layout = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    lblCaption = new QLabel(QStringLiteral("System Alert"), this);
    lblCaption->setObjectName(QStringLiteral("lblCaption"));
    QFont bold = lblCaption->font();
    bold.setBold(true);
    lblCaption->setFont(bold);
    btnPin = new QToolButton(this);
    btnPin->setObjectName(QStringLiteral("btnPin"));
    btnPin->setCheckable(true);
    btnPin->setText(QStringLiteral("Pin"));
    btnPin->setToolTip(QStringLiteral("Pin"));
    btnClose = new QToolButton(this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    btnClose->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton));
    btnClose->setToolTip(QStringLiteral("Close"));
    top->addWidget(lblCaption, 1);
    top->addWidget(btnPin);
    top->addWidget(btnClose);
    layout->addLayout(top);

    auto *body = new QHBoxLayout;
    btnViewAlerts = new QToolButton(this);
    btnViewAlerts->setObjectName(QStringLiteral("btnViewAlerts"));
    btnViewAlerts->setToolTip(QStringLiteral("View Alerts"));
    btnViewAlerts->setProperty("imageIndex", m_severity);
    btnViewAlerts->setIcon(AlertButtonImages().at(m_severity));
    btnViewAlerts->setToolTip(QString::fromLatin1(kViewHints[m_severity]));
    lblText = new QLabel(text, this);
    lblText->setObjectName(QStringLiteral("lblText"));
    lblText->setWordWrap(true);
    body->addWidget(btnViewAlerts);
    body->addWidget(lblText, 1);
    layout->addLayout(body);

    DisplayTimer = new QTimer(this);
    DisplayTimer->setObjectName(QStringLiteral("DisplayTimer"));
    DisplayTimer->setSingleShot(true);
    DisplayTimer->setInterval(kDisplayTimeMs);
    connect(DisplayTimer, &QTimer::timeout, this, &QWidget::close);
    connect(btnClose, &QToolButton::clicked, this, &QWidget::close);
    connect(btnPin, &QToolButton::toggled, this, [this](bool on) {
        m_pinned = on;
        if (on)
            DisplayTimer->stop();
        else
            DisplayTimer->start();
    });
    connect(btnViewAlerts, &QToolButton::clicked, this, &TfrmAlertPopup::viewAlertsClick);
}

QString TfrmAlertPopup::text() const
{
    return lblText->text();
}

void TfrmAlertPopup::viewAlertsClick()
{
    ShowAlertViewer(alertState().LastPopupSeverity);
}

void ShowAlertPopupWindow(int severity, const QString &text)
{
    prune();
    while (popups().size() >= TfrmAlertPopup::kMostOnScreen) {
        QPointer<TfrmAlertPopup> oldest = popups().takeFirst();
        if (oldest)
            oldest->close();
    }
    auto *popup = new TfrmAlertPopup(severity, text);
    popups() << popup;
    QObject::connect(popup, &QObject::destroyed, [] {
        prune();
        restack();
    });
    restack();
    popup->show();
    popup->DisplayTimer->start();
}

QList<TfrmAlertPopup *> OpenAlertPopups()
{
    prune();
    QList<TfrmAlertPopup *> list;
    for (const QPointer<TfrmAlertPopup> &p : std::as_const(popups()))
        list << p.data();
    return list;
}

} // namespace core
