#include "service/mobility/frmemployeelocations.h"

#include "common/screenprep.h"
#include "core/fieldlookups.h"
#include "core/messagedialog.h"
#include "core/runstate.h"
#include "platform/ui/browserview.h"
#include "service/mobility/locationspage.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>

namespace service {

namespace {

QPointer<TfrmEmployeeLocations> frmEmployeeLocations;

constexpr int kMinuteMs = 60000;
constexpr int kLongestIntervalMinutes = 35000;

// The legend's marker pictures: the map's on-site (blue) and off-site
// (orange) dots.
QPixmap legendDot(const QColor &Colour)
{
    QPixmap dot(16, 16);
    dot.fill(Qt::transparent);
    QPainter p(&dot);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Colour.darker(150), 1));
    p.setBrush(Colour);
    p.drawEllipse(QRectF(2.5, 2.5, 11, 11));
    return dot;
}

QLabel *legendPicture(QWidget *parent, const char *name, const QColor &Colour)
{
    auto *l = new QLabel(parent);
    l->setObjectName(QLatin1String(name));
    l->setPixmap(legendDot(Colour));
    return l;
}

} // namespace

TfrmEmployeeLocations::TfrmEmployeeLocations(QWidget *parent)
    : TScreenForm(QStringLiteral("frmEmployeeLocations"), QStringLiteral("Employee Locations"), parent)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    wbMap = new ui::TBrowserView(this);
    wbMap->setObjectName(QStringLiteral("wbMap"));
    column->addWidget(wbMap, 1);

    auto *foot = new QWidget(this);
    foot->setObjectName(QStringLiteral("pnlFooter"));
    auto *row = new QHBoxLayout(foot);
    auto *searchLabel = new QLabel(QStringLiteral("Search Address"), foot);
    searchLabel->setObjectName(QStringLiteral("lblSearchAddress"));
    edtSearchAddress = new QLineEdit(foot);
    edtSearchAddress->setObjectName(QStringLiteral("edtSearchAddress"));
    edtSearchAddress->setMinimumWidth(360);
    searchLabel->setBuddy(edtSearchAddress);
    btnRefresh = new QPushButton(QStringLiteral("Refresh (F5)"), foot);
    btnRefresh->setObjectName(QStringLiteral("btnRefresh"));
    row->addWidget(searchLabel);
    row->addWidget(edtSearchAddress);
    row->addWidget(btnRefresh);
    row->addStretch(1);
    row->addWidget(legendPicture(foot, "imgOnSite", QColor(0x3c, 0x78, 0xd8)));
    auto *onSite = new QLabel(QStringLiteral("On Site"), foot);
    onSite->setObjectName(QStringLiteral("lblOnSite"));
    row->addWidget(onSite);
    row->addSpacing(12);
    row->addWidget(legendPicture(foot, "imgOffSite", QColor(0xf5, 0x8a, 0x1f)));
    auto *offSite = new QLabel(QStringLiteral("Off Site"), foot);
    offSite->setObjectName(QStringLiteral("lblOffSite"));
    row->addWidget(offSite);
    column->addWidget(foot);

    LocationActions = new ui::TActionList(this, QStringLiteral("LocationActions"));
    acRefresh = LocationActions->add(QStringLiteral("acRefresh"), QStringLiteral("Mobility"),
                                     QStringLiteral("Refresh (F5)"), QKeySequence(Qt::Key_F5));
    acRefresh->setShortcutContext(Qt::WindowShortcut);
    acRefresh->setHandler([this] { refreshPage(); });
    addAction(acRefresh);
    connect(btnRefresh, &QPushButton::clicked, this, [this] { acRefresh->execute(); });

    tmrRefresh = new QTimer(this);
    tmrRefresh->setObjectName(QStringLiteral("tmrRefresh"));
    connect(tmrRefresh, &QTimer::timeout, this, [this] { refreshPage(); });

    core::RunHandler([this] { m_mapApiKey = core::GetSQLFieldAsString(QStringLiteral("MOBILITYRULES"), QStringLiteral("MAPAPIKEY")); });
    resize(1200, 800);
}

TfrmEmployeeLocations::~TfrmEmployeeLocations() = default;

void TfrmEmployeeLocations::BuildLocationsPage(const QString &SearchText, bool Search)
{
    LocationsPageRequest request;
    request.searchText = SearchText;
    request.search = Search;
    request.hoursBack = m_hoursBack;
    request.today = QDate::currentDate();
    LocationsPageInput &page = request.page;
    page.title = core::run().ApplicationTitle.isEmpty() ? QStringLiteral("Tarvane") : core::run().ApplicationTitle;
    page.mapApiKey = m_mapApiKey;
    page.addresses = MapServiceSettings();
    QScreen *screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    page.mapSize = QSize(qMax(0, area.width() - 60), qMax(0, area.height() - 80));
    const core::FormatSettings &formats = core::run().RunFormatSettings;
    page.dateTimeFormat = formats.shortDateFormat.isEmpty()
                              ? QStringLiteral("dd/MM/yyyy hh:mm:ss")
                              : formats.shortDateFormat + QLatin1Char(' ') + formats.longTimeFormat;
    const QString text =
        service::BuildLocationsPage(core::companyDatabase(), core::companyReadTransaction(), std::move(request));
    wbMap->setHtml(text);
}

void TfrmEmployeeLocations::refreshPage()
{
    // A refresh that comes while the last one still waits (a warning open,
    // the geocoder slow) would stack pages and warnings: it is dropped.
    if (m_building)
        return;
    m_building = true;
    const struct Done {
        bool &flag;
        ~Done() { flag = false; }
    } done{m_building};
    const QString text = edtSearchAddress->text();
    core::RunHandler([&] { BuildLocationsPage(text, !text.trimmed().isEmpty()); });
}

void TfrmEmployeeLocations::showEvent(QShowEvent *event)
{
    TScreenForm::showEvent(event);
    if (event->spontaneous())
        return;
    if (!m_placed) {
        m_placed = true;
        common::FitFormToWorkArea(this);
    }
    core::RunHandler([this] {
        m_hoursBack = core::GetSQLFieldAsInteger(QStringLiteral("MOBILITYRULES"), QStringLiteral("HOURSBACK"));
        m_refreshInterval =
            core::GetSQLFieldAsInteger(QStringLiteral("MOBILITYRULES"), QStringLiteral("REFRESHINTERVAL"));
    });
    tmrRefresh->stop();
    // A timer counts at most about 24 days in milliseconds.
    tmrRefresh->setInterval(qBound(0, m_refreshInterval, kLongestIntervalMinutes) * kMinuteMs);
    m_building = true;
    core::RunHandler([this] { BuildLocationsPage(QString(), false); });
    m_building = false;
    if (m_refreshInterval > 0)
        tmrRefresh->start();
}

void TfrmEmployeeLocations::closeEvent(QCloseEvent *event)
{
    TScreenForm::closeEvent(event);
    if (event->isAccepted())
        tmrRefresh->stop();
}

void ShowEmployeeLocations()
{
    common::OpenScreen(frmEmployeeLocations);
}

} // namespace service
