#include "frmsplash.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

namespace core {

namespace {
// The splash picture, drawn rather than shipped.
QPixmap splashPicture(const QSize &size)
{
    QPixmap pm(size);
    pm.fill(Qt::black);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QFont f = p.font();
    f.setPointSize(36);
    f.setBold(true);
    p.setFont(f);
    p.setPen(QColor(0, 124, 191));
    p.drawText(pm.rect().adjusted(0, 0, 0, -40), Qt::AlignCenter, QStringLiteral("Tarvane"));
    f.setPointSize(11);
    f.setBold(false);
    p.setFont(f);
    p.setPen(Qt::lightGray);
    p.drawText(pm.rect().adjusted(0, 60, 0, 0), Qt::AlignCenter, QStringLiteral("Business Management"));
    return pm;
}
} // namespace

TfrmSplash::TfrmSplash(int minimumMs, QWidget *parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("frmSplash"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::black);
    setPalette(pal);
    resize(480, 300);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    imgSplash = new QLabel(this);
    imgSplash->setObjectName(QStringLiteral("imgSplash"));
    imgSplash->setAlignment(Qt::AlignCenter);
    imgSplash->setPixmap(splashPicture(QSize(480, 280)));
    layout->addWidget(imgSplash, 1);

    lblProduct = new QLabel(QStringLiteral("Tarvane"), this);
    lblProduct->setObjectName(QStringLiteral("lblProduct"));
    lblProduct->hide();

    pb = new QProgressBar(this);
    pb->setObjectName(QStringLiteral("pb"));
    pb->setRange(0, 0); // a marquee: busy, no position
    pb->setTextVisible(true);
    pb->setMaximumHeight(20);
    layout->addWidget(pb);

    // Enabled from creation; a single shot, so it is off after its first tick.
    Timer = new QTimer(this);
    Timer->setObjectName(QStringLiteral("Timer"));
    Timer->setSingleShot(true);
    // A minimum time: a coarse timer could fire a little early.
    Timer->setTimerType(Qt::PreciseTimer);
    Timer->setInterval(minimumMs);
    Timer->start();
}

void TfrmSplash::centreOnScreen()
{
    QScreen *screen = nullptr;
    if (QWidget *main = parentWidget())
        screen = main->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->geometry();
    move(area.center() - QPoint(width() / 2, height() / 2));
}

} // namespace core
