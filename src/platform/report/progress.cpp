#include "progress.h"

#include "engine.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace report {

namespace {

// The window is brought up to date (and a click on Cancel seen) at most
// this often, so that a long report is not slowed by its own progress.
constexpr qint64 kUpdateMs = 40;

} // namespace

PrepareProgress::PrepareProgress(ReportEngine &engine, const QString &title, QWidget *parent)
    : QWidget(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint), m_engine(engine)
{
    setObjectName(QStringLiteral("frmReportProgress"));
    setWindowTitle(title);
    setWindowModality(Qt::ApplicationModal);
    auto *layout = new QVBoxLayout(this);
    m_label = new QLabel(tr("Preparing the report..."), this);
    m_label->setObjectName(QStringLiteral("lblProgress"));
    m_label->setMinimumWidth(260);
    layout->addWidget(m_label);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_cancel = new QPushButton(tr("Cancel"), this);
    m_cancel->setObjectName(QStringLiteral("btnCancel"));
    connect(m_cancel, &QPushButton::clicked, this, &PrepareProgress::cancel);
    buttons->addWidget(m_cancel);
    buttons->addStretch(1);
    layout->addLayout(buttons);
    adjustSize();
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        QRect r = frameGeometry();
        r.moveCenter(screen->availableGeometry().center());
        move(r.topLeft());
    }
    m_engine.setProgressHandler([this](int page) { pageBegun(page); });
    show();
    raise();
    QCoreApplication::processEvents();
    m_sinceUpdate.start();
}

PrepareProgress::~PrepareProgress()
{
    m_engine.setProgressHandler(nullptr);
}

void PrepareProgress::cancel()
{
    if (m_cancelled)
        return;
    m_cancelled = true;
    m_label->setText(tr("Cancelling..."));
    m_cancel->setEnabled(false);
    m_engine.requestStop();
}

void PrepareProgress::pageBegun(int page)
{
    if (page > 1 && m_sinceUpdate.elapsed() < kUpdateMs)
        return;
    m_sinceUpdate.restart();
    if (!m_cancelled)
        m_label->setText(tr("Preparing page %1").arg(page));
    // The click on Cancel arrives here, between two pages.
    QCoreApplication::processEvents();
}

void PrepareProgress::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        cancel();
        return;
    }
    QWidget::keyPressEvent(event);
}

void PrepareProgress::closeEvent(QCloseEvent *event)
{
    // The window goes with the preparing; closing it asks for that.
    cancel();
    event->ignore();
}

} // namespace report
