// The field employee's mobile device through the real windows at 1366x768,
// as the office sets it up: Mobility → "Employee Mobility Settings ", Alex
// Field's "Device" page given the "FIELD" inquiry pack and a device
// password, the home screen's "Layout" saved with Solutions and Notify
// hidden; File → "API Service Configuration" saved with OK (the service
// restarted); Mobility → "Standalone Solutions", a solution of Alex Field's
// settings uploaded to the companion API (a stub on the loopback); and
// "Employee Locations", the demo's positions on the map page (its scripts
// stand-ins served on the loopback). The rows and the file written are read
// back after each step, and each window lies whole on the screen.
#include "roadtest.h"

#include "platform/db/tablestream.h"
#include "platform/os/services.h"
#include "platform/settings/settings.h"
#include "platform/ui/browserview.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/tilecontrol.h"
#include "platform/ui/verticalgrid.h"
#include "service/mobility/apisettingsfile.h"
#include "service/mobility/frmapisettings.h"
#include "service/mobility/frmdevicelayout.h"
#include "service/mobility/frmemployeelocations.h"
#include "service/mobility/frmmobilityemployeesettings.h"
#include "service/mobility/frmstandalonesolutions.h"
#include "support/mapstandins.h"

#include <httplib.h>

#include <QCheckBox>
#include <QInputDialog>
#include <QLabel>
#include <QScrollArea>
#include <QTabBar>
#include <QTabWidget>
#include <QUrlQuery>

#include <mutex>
#include <thread>

namespace {

using service::TfrmAPISettings;
using service::TfrmDeviceLayout;
using service::TfrmEmployeeLocations;
using service::TfrmMobilityEmployeeSettings;
using service::TfrmStandaloneSolutions;

QString installationKey(const char *name)
{
    return settings::productKey() + QLatin1Char('\\') + QLatin1String(name);
}

// The companion web API and the map's script hosts on the loopback: the
// provider check answers "OK", the upload "OK" and the client's code, the
// map scripts are stand-ins that keep what the page drew; every request of
// the API is kept.
class LoopbackPeers {
public:
    struct Request {
        std::string path, query, body;
    };

    LoopbackPeers()
    {
        const auto api = [this](const char *answer) {
            return [this, answer](const httplib::Request &req, httplib::Response &res) {
                std::lock_guard lock(m_mutex);
                const auto q = req.target.find('?');
                m_requests.push_back(
                    {req.path, q == std::string::npos ? std::string() : req.target.substr(q + 1), req.body});
                res.set_content(answer, "text/plain");
            };
        };
        m_server.Get("/providerid", api("OK"));
        m_server.Post("/postsolution", api("OK\nFK-CLIENT-1"));
        testsupport::serveMapStandIns(m_server);
        m_port = m_server.bind_to_any_port("127.0.0.1");
        m_thread = std::thread([this] { m_server.listen_after_bind(); });
        while (!m_server.is_running())
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ~LoopbackPeers()
    {
        m_server.stop();
        m_thread.join();
    }

    QString address(const char *path = "") const
    {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(m_port).arg(QLatin1String(path));
    }
    std::vector<Request> requests(const std::string &path) const
    {
        std::lock_guard lock(m_mutex);
        std::vector<Request> found;
        for (const Request &r : m_requests)
            if (r.path == path)
                found.push_back(r);
        return found;
    }

private:
    httplib::Server m_server;
    int m_port = 0;
    std::thread m_thread;
    mutable std::mutex m_mutex;
    std::vector<Request> m_requests;
};

// The service manager as systemd answers for an installed, running user
// unit; a stop leaves it inactive, a start active again.
struct ServiceManagerStandIn {
    QString active = QStringLiteral("active");
    QStringList verbs;

    void install()
    {
        os::setServiceCommandRunner([this](const QStringList &args) {
            os::ServiceCommandOutput out;
            out.exitCode = 0;
            if (args.contains(QStringLiteral("show"))) {
                out.standardOutput = QStringLiteral("LoadState=loaded\nActiveState=%1\n").arg(active);
            } else if (args.contains(QStringLiteral("stop"))) {
                verbs << QStringLiteral("stop");
                active = QStringLiteral("inactive");
            } else if (args.contains(QStringLiteral("start"))) {
                verbs << QStringLiteral("start");
                active = QStringLiteral("active");
            }
            return out;
        });
    }
};

class MobileDevicesRoadTest : public demotest::ScreenRoadTest {
protected:
    void SetUp() override
    {
        ScreenRoadTest::SetUp();
        // What "tarvane-makedb --demo-settings" writes for the demo: the key
        // device passwords are scrambled with.
        settings::writeValue(settings::Hive::LocalMachine, installationKey("MobilityPasswordKey"),
                             QStringLiteral("29573"));
        settings::writeValue(settings::Hive::LocalMachine, installationKey("HalvernAPIAddress"), peers.address());
        settings::writeValue(settings::Hive::LocalMachine, installationKey("MapScriptAddress"),
                             peers.address("/maps.js"));
        settings::writeValue(settings::Hive::LocalMachine, installationKey("MarkerWithLabelAddress"),
                             peers.address("/markerwithlabel.js"));
        settings::writeValue(settings::Hive::LocalMachine, installationKey("JQueryAddress"),
                             peers.address("/jquery.js"));
        manager.install();
        service::setAPIScriptRunner([this](const QString &program, const QStringList &args) {
            scripts << (QStringList{program} + args);
            return true;
        });
    }

    void TearDown() override
    {
        os::setServiceCommandRunner({});
        service::setAPIScriptRunner({});
        for (const char *key : {"MobilityPasswordKey", "HalvernAPIAddress", "MapScriptAddress",
                                "MarkerWithLabelAddress", "JQueryAddress"})
            settings::removeValue(settings::Hive::LocalMachine, installationKey(key));
        ScreenRoadTest::TearDown();
    }

    // The line editor of a field (a lookup's own line editor).
    static QLineEdit *lineOf(QWidget *w, const char *name)
    {
        QWidget *found = editor(w, name);
        auto *line = qobject_cast<QLineEdit *>(found);
        if (!line && found)
            line = found->findChild<QLineEdit *>();
        EXPECT_TRUE(line) << "no line editor in " << name;
        return line;
    }

    // Every tab of the page control shows its caption whole, none behind
    // scroll arrows.
    static void tabsWhole(QTabWidget *pages)
    {
        ASSERT_TRUE(pages);
        QTabBar *bar = pages->tabBar();
        EXPECT_LE(bar->x() + bar->width(), pages->width()) << pages->objectName().toStdString();
        // Narrower than the tabs want: some caption is shortened.
        EXPECT_GE(bar->width(), bar->sizeHint().width()) << pages->objectName().toStdString() << "'s tabs are cut";
        for (QAbstractButton *arrow : bar->findChildren<QAbstractButton *>())
            EXPECT_FALSE(arrow->isVisible()) << pages->objectName().toStdString() << " scrolls its tabs";
    }

    // The editor scrolled into sight on its page.
    static void scrollTo(QWidget *w)
    {
        for (QWidget *p = w ? w->parentWidget() : nullptr; p; p = p->parentWidget())
            if (auto *area = qobject_cast<QScrollArea *>(p)) {
                area->ensureWidgetVisible(w);
                settle();
                return;
            }
    }

    QString alex(const char *column) const
    {
        return rows(QStringLiteral("select %1 from EMPLOYEEMOBILITYSETTINGS where EMPLOYEENAME = 'Alex Field'")
                        .arg(QLatin1String(column)));
    }

    // Alex Field's settings: the inquiry pack and a device password typed on
    // "Device" and "Detail", then the home-screen layout.
    void mobilitySettings()
    {
        QPointer<TfrmMobilityEmployeeSettings> f = openFromMenu<TfrmMobilityEmployeeSettings>(
            main->MobilityMenu, QStringLiteral("acMobilityEmployeeSettings"),
            QStringLiteral("Employee Mobility Settings "));
        ASSERT_TRUE(f);
        fitsTheScreen(f);
        picture(f, QStringLiteral("mobile-settings-list"));
        ROAD_STEP(findAndShow(f, QStringLiteral("Alex Field")));
        ASSERT_EQ(f->pcMaster->currentWidget(), f->tsEntry);
        EXPECT_TRUE(f->btnLayout->isVisible());
        ASSERT_EQ(f->pcSettings->currentWidget(), f->tsDevice);
        fitsTheScreen(f);
        tabsWhole(f->pcSettings);
        picture(f, QStringLiteral("mobile-settings-device"));

        ROAD_STEP(type(lineOf(f, "edtINQUIRYPACKNAME"), QStringLiteral("FIELD")));
        ROAD_STEP(type(lineOf(f, "edtPASSWORDENTRY"), QStringLiteral("Road-167")));
        ROAD_STEP(saveQuietly(f));
        EXPECT_FALSE(f->qryMasterEntry_->isEditing());
        // "Road-167" under the demo's key 29573 (0x7385): each character xor
        // the running key's high byte, the key then (scrambled character +
        // key) * 40503 + 12841 mod 65536: 'R' ^ 0x73 = 0x21, key 0x7ED3;
        // 'o' ^ 0x7E = 0x11, key 0x2D25; 'a' ^ 0x2D = 0x4C, key 0xB370;
        // 'd' ^ 0xB3 = 0xD7, key 0xBF6A; '-' ^ 0xBF = 0x92, key 0xF94D;
        // '1' ^ 0xF9 = 0xC8, key 0xE2AC; '6' ^ 0xE2 = 0xD4, key 0x12A9;
        // '7' ^ 0x12 = 0x25. The bytes 21 11 4C D7 92 C8 D4 25 in Base64.
        EXPECT_EQ(alex("INQUIRYPACKNAME || '|' || MOBILITYPASSWORD || '|' || PASSWORDENTRY"),
                  QStringLiteral("FIELD|IRFM15LI1CU=|****"));
        EXPECT_EQ(lineOf(f, "edtPASSWORDENTRY")->text(), QStringLiteral("****"));
        scrollTo(editor(f, "edtINQUIRYPACKNAME"));
        picture(f, QStringLiteral("mobile-settings-saved"));

        // The demo's layout: Solutions hidden, Find and Guides off in the
        // last row. Notify is hidden as well, and the layout saved.
        onDialog(QStringLiteral("Device Layout"), [](QWidget *w) {
            auto *d = qobject_cast<TfrmDeviceLayout *>(w);
            ASSERT_TRUE(d);
            fitsTheScreen(d);
            EXPECT_FALSE(d->TileShown(2));
            EXPECT_FALSE(d->TileShown(9));
            EXPECT_FALSE(d->TileShown(10));
            EXPECT_TRUE(d->TileShown(6));
            if (d->TileShown(2)) {
                QTest::mouseClick(d->FindTileByTag(2), Qt::LeftButton);
                settle();
            }
            QTest::mouseClick(d->FindTileByTag(6), Qt::LeftButton);
            settle();
            EXPECT_FALSE(d->TileShown(2));
            EXPECT_FALSE(d->TileShown(6));
            picture(d, QStringLiteral("mobile-device-layout"));
            scrollTo(d->FindTileByTag(10));
            picture(d, QStringLiteral("mobile-device-layout-last-row"));
            ROAD_STEP(click(d, QStringLiteral("Save")));
        });
        const int mark = messageMark();
        ROAD_STEP(click(f, QStringLiteral("Layout")));
        EXPECT_TRUE(dialogSeen[QStringLiteral("Device Layout")]);
        EXPECT_EQ(messagesSince(mark), QStringList());
        // Posted at once, in the fixed order of the tiles.
        EXPECT_FALSE(f->qryMasterEntry_->isEditing());
        EXPECT_EQ(alex("MOBILELAYOUT"), QStringLiteral("1=1,1,1,1|2=2,1,0,2|3=1,2,1,3|4=2,2,1,4|7=1,4,1,7|5=1,3,1,5|"
                                                       "6=2,3,0,6|8=2,4,1,8|9=1,5,0,9|10=2,5,0,10"));
        // The password stays as it was stored.
        EXPECT_EQ(alex("MOBILITYPASSWORD"), QStringLiteral("IRFM15LI1CU="));

        // The home screen's pictures: the demo's one row, not a second.
        f->pcMaster->setCurrentWidget(f->tsButtons);
        settle();
        ASSERT_EQ(f->pcMaster->currentWidget(), f->tsButtons);
        fitsTheScreen(f);
        picture(f, QStringLiteral("mobile-settings-buttons"));
        EXPECT_EQ(rows(QStringLiteral("select count(*) from EMPLOYEEBUTTONSANDBG where EMPLOYEENAME = 'Alex Field'")),
                  QStringLiteral("1"));
        f->close();
        settle();
    }

    // Types into the vertical grid's row of that field, as the user does.
    static void typeIntoGrid(ui::TDBVerticalGrid *g, const QString &field, const QString &text)
    {
        const int row = int(g->rows().indexOf(g->rowByFieldName(field)));
        ASSERT_GE(row, 0) << "no row " << field.toStdString();
        g->setFocus();
        g->setCurrentIndex(g->recordModel()->index(row, 0));
        QTest::keyClick(g, Qt::Key_F2);
        settle(3);
        QWidget *cell = QApplication::focusWidget();
        ASSERT_NE(cell, nullptr);
        if (auto *line = qobject_cast<QLineEdit *>(cell))
            line->selectAll();
        QTest::keyClicks(cell, text);
        QTest::keyClick(cell, Qt::Key_Return);
        settle(3);
    }

    // The web API service's settings: its port and an alternate password,
    // the demo company as its first configuration, saved with OK and the
    // running service restarted.
    void apiSettings()
    {
        const QString file = programDir + QStringLiteral("/tarvaneapi.ini");
        ASSERT_FALSE(QFile::exists(file));
        // The file is written with the program's own cipher, the one the
        // service reads it with (the demo company's stand-in cipher is put
        // back afterwards).
        core::useProgramCipher();
        const struct StandInCipherBack {
            ~StandInCipherBack() { core::setCipher(coretest::testCipher); }
        } back;
        onDialog(QStringLiteral("API Service Configuration"), [&](QWidget *w) {
            auto *d = qobject_cast<TfrmAPISettings *>(w);
            ASSERT_TRUE(d);
            settle(60);
            fitsTheScreen(d);
            tabsWhole(d->pcSettings);
            EXPECT_EQ(d->lblStatus->text(), QStringLiteral("Service Status: Started"));
            ROAD_STEP(typeIntoGrid(d->vgSettings, QStringLiteral("Port"), QStringLiteral("8093")));
            ROAD_STEP(typeIntoGrid(d->vgSettings, QStringLiteral("DBPass"), QStringLiteral("api-pass")));
            picture(d, QStringLiteral("api-settings"));
            d->pcSettings->setCurrentIndex(1);
            settle();
            QTest::mouseClick(d->chbxActive[0], Qt::LeftButton, {}, QPoint(6, d->chbxActive[0]->height() / 2));
            QTest::mouseClick(d->chbxHalvern[0], Qt::LeftButton, {}, QPoint(6, d->chbxHalvern[0]->height() / 2));
            ROAD_STEP(type(d->edtFilename[0], company));
            fitsTheScreen(d);
            picture(d, QStringLiteral("api-settings-config-0"));
            ROAD_STEP(click(d, QStringLiteral("OK")));
            // Yes to the restart: the dialog closes once the service has
            // stopped and started again.
            EXPECT_TRUE(QTest::qWaitFor([d] { return !d->isVisible(); }, 10000));
        });
        QAction *entry = menuEntry(main->FileMenu, QStringLiteral("acAPIConfig"));
        ASSERT_TRUE(entry);
        const int mark = messageMark();
        entry->trigger();
        settle();
        EXPECT_TRUE(dialogSeen[QStringLiteral("API Service Configuration")]);
        EXPECT_EQ(messagesSince(mark), QStringList{service::kRestartQuestion});
        EXPECT_EQ(manager.verbs, (QStringList{QStringLiteral("stop"), QStringLiteral("start")}));
        EXPECT_TRUE(scripts.isEmpty());
        const settings::IniFile ini(file);
        EXPECT_EQ(ini.readString("Settings", "Port", ""), QStringLiteral("8093"));
        const QString stored = ini.readString("Settings", "DBPassword", "");
        EXPECT_TRUE(stored.startsWith(QLatin1String("TVC1:"))) << stored.toStdString();
        EXPECT_FALSE(stored.contains(QLatin1String("api-pass")));
        EXPECT_EQ(ini.readString("Configuration_0", "Active", ""), QStringLiteral("1"));
        EXPECT_EQ(ini.readString("Configuration_0", "Halvern", ""), QStringLiteral("1"));
        EXPECT_EQ(ini.readString("Configuration_0", "Database", ""), company);
        EXPECT_EQ(ini.sections(), (QStringList{QStringLiteral("Settings"), QStringLiteral("Configuration_0")}));
        // Read back as the dialog reads it, the password in the clear.
        const QVariantMap read = service::LoadAPISettings(programDir);
        EXPECT_EQ(read.value(QStringLiteral("DBPass")).toString(), QStringLiteral("api-pass"));
        EXPECT_EQ(read.value(QStringLiteral("Port")).toInt(), 8093);
    }

    // A new solution of Alex Field's settings, uploaded.
    void standaloneSolutions()
    {
        onDialog(QStringLiteral("Standalone Solutions"), [this](QWidget *w) {
            auto *f = qobject_cast<TfrmStandaloneSolutions *>(w);
            ASSERT_TRUE(f);
            settle();
            fitsTheScreen(f);
            picture(f, QStringLiteral("standalone-solutions-list"));
            f->acAdd->trigger();
            settle();
            ASSERT_EQ(f->pcMaster->currentWidget(), f->tsEntry);
            ROAD_STEP(type(lineOf(f, "edtSolutionID"), QStringLiteral("FIELD-KIT")));
            ROAD_STEP(type(lineOf(f, "edtSolutionEmployee"), QStringLiteral("Alex Field")));
            ROAD_STEP(type(lineOf(f, "edtSolutionName"), QStringLiteral("Field kit")));
            ROAD_STEP(type(lineOf(f, "edtSolutionDescription"), QStringLiteral("Alex's device, offline")));
            ROAD_STEP(saveQuietly(f));
            EXPECT_EQ(rows(QStringLiteral("select SOLUTIONEMPLOYEE, SOLUTIONNAME, VERSIONNUMBER, ISPRIVATE from "
                                          "MOBILITYSOLUTIONS where SOLUTIONID = 'FIELD-KIT'")),
                      QStringLiteral("Alex Field|Field kit||0"));
            bool asked = false;
            whenModalUp([](QWidget *m) { return m->windowTitle() == QLatin1String("Solution Provider Password"); },
                        [&asked](QWidget *m) {
                            asked = true;
                            auto *edit = m->findChild<QLineEdit *>();
                            ASSERT_TRUE(edit);
                            EXPECT_EQ(edit->echoMode(), QLineEdit::Password);
                            edit->setFocus();
                            QTest::keyClicks(edit, QStringLiteral("prov&pass"));
                            QTest::keyClick(edit, Qt::Key_Return);
                        });
            const int mark = messageMark();
            ROAD_STEP(click(f, QStringLiteral("Upload Solution Package")));
            EXPECT_TRUE(asked);
            EXPECT_EQ(messagesSince(mark), QStringList{QStringLiteral("The Solution was uploaded")});
            fitsTheScreen(f);
            picture(f, QStringLiteral("standalone-solutions-uploaded"));
            EXPECT_EQ(lineOf(f, "edtPrivateClientCode")->text(), QStringLiteral("FK-CLIENT-1"));
            f->close();
        });
        QAction *entry = menuEntry(main->MobilityMenu, QStringLiteral("acSolutionPackage"));
        ASSERT_TRUE(entry);
        entry->trigger();
        settle();
        EXPECT_TRUE(dialogSeen[QStringLiteral("Standalone Solutions")]);
        EXPECT_EQ(rows(QStringLiteral("select VERSIONNUMBER, PRIVATECLIENTCODE, "
                                      "iif(VERSIONDATE >= current_date, 'today', 'not today') from MOBILITYSOLUTIONS "
                                      "where SOLUTIONID = 'FIELD-KIT'")),
                  QStringLiteral("1|FK-CLIENT-1|today"));
        const auto checks = peers.requests("/providerid");
        ASSERT_EQ(checks.size(), 1u);
        const QUrlQuery check(QString::fromStdString(checks.front().query));
        EXPECT_EQ(check.queryItemValue(QStringLiteral("solid"), QUrl::FullyDecoded), QStringLiteral("FIELD-KIT"));
        EXPECT_EQ(check.queryItemValue(QStringLiteral("solpass"), QUrl::FullyDecoded), QStringLiteral("prov&pass"));
        const auto posts = peers.requests("/postsolution");
        ASSERT_EQ(posts.size(), 1u);
        const QUrlQuery post(QString::fromStdString(posts.front().query));
        for (const auto &[key, value] : {std::pair{"solid", "FIELD-KIT"}, std::pair{"solver", "1"},
                                         std::pair{"solname", "Field kit"},
                                         std::pair{"soldescription", "Alex's device, offline"},
                                         std::pair{"solisprivate", "0"}, std::pair{"solprivatecode", ""}})
            EXPECT_EQ(post.queryItemValue(QLatin1String(key), QUrl::FullyDecoded), QLatin1String(value)) << key;
        // The package carries the employee's settings as saved on the road.
        db::MemTable package;
        db::loadTableStream(QByteArray::fromStdString(posts.front().body), package);
        ASSERT_TRUE(package.locate(QStringLiteral("Tablename"), QStringLiteral("MOBILEGENERAL")));
        db::MemTable general;
        db::loadTableStream(package.fieldByName(QStringLiteral("Tabledata")).value().toByteArray(), general);
        ASSERT_EQ(general.recordCount(), 1);
        EXPECT_EQ(general.fieldByName(QStringLiteral("EMPLOYEENAME")).asString(), QStringLiteral("Alex Field"));
        EXPECT_EQ(general.fieldByName(QStringLiteral("INQUIRYPACKNAME")).asString(), QStringLiteral("FIELD"));
        EXPECT_EQ(general.fieldByName(QStringLiteral("MOBILITYPASSWORD")).asString(), QStringLiteral("IRFM15LI1CU="));
        EXPECT_TRUE(general.fieldByName(QStringLiteral("MOBILELAYOUT")).asString().contains(QLatin1String("6=2,3,0,6")));
    }

    // The demo's two employees on the map, each at the latest of the ten
    // positions logged today.
    void employeeLocations()
    {
        QPointer<TfrmEmployeeLocations> f = openFromMenu<TfrmEmployeeLocations>(
            main->MobilityMenu, QStringLiteral("acEmployeeLocations"), QStringLiteral("Employee Locations"));
        ASSERT_TRUE(f);
        fitsTheScreen(f);
        const QString page = f->wbMap->html();
        // Alex Field's tenth row: -37.8136 + 9 x 0.0021, 144.9631 + 9 x
        // 0.0017, off site; Sam Fitter's: -37.8500 - 9 x 0.0015, 145.0100 +
        // 9 x 0.0012, on site.
        EXPECT_TRUE(page.contains(QLatin1String("var locations = [\n['<h4>Alex Field</h4>',-37.7947,144.9784],\n"
                                                "['<h4>Sam Fitter</h4>',-37.8635,145.0208]\n];")))
            << page.toStdString();
        // Alex Field travels (the off-site icon 3), Sam Fitter is in the
        // kitchen on site (2).
        for (const char *label : {") Travelling','Employee: Alex Field','OffSite at: ", "'Customer: Harbour Marine',3]",
                                  ") Kitchen','Employee: Sam Fitter','OnSite at: ", "'Customer: Quay Cafe',2]"})
            EXPECT_TRUE(page.contains(QLatin1String(label))) << label << " in " << page.toStdString();
        EXPECT_FALSE(page.contains(QLatin1String("No records to display")));
        // Drawn by the stand-in scripts: two markers, both in the bounds.
        const auto evaluate = [&](const QString &script) { return testsupport::pageValue(f->wbMap, script); };
        EXPECT_TRUE(testsupport::mapDrawn(f->wbMap, 2)) << page.toStdString();
        EXPECT_EQ(evaluate(QStringLiteral("window.drawn.labels")).toInt(), 2);
        const QString label = evaluate(QStringLiteral("document.querySelectorAll('.labels')[1].textContent")).toString();
        EXPECT_TRUE(label.startsWith(QLatin1String("Sam Fitter(")) && label.endsWith(QLatin1String(") Kitchen")))
            << label.toStdString();
        picture(f, QStringLiteral("employee-locations"));
        // F5 draws the page again.
        QTest::keyClick(f, Qt::Key_F5);
        settle();
        EXPECT_EQ(f->wbMap->html(), page);
        f->close();
        settle();
    }

    LoopbackPeers peers;
    ServiceManagerStandIn manager;
    QList<QStringList> scripts;
};

TEST_F(MobileDevicesRoadTest, FromTheDeviceSettingsToTheMapOfEmployees)
{
    ROAD_STEP(mobilitySettings());
    ROAD_STEP(apiSettings());
    ROAD_STEP(standaloneSolutions());
    ROAD_STEP(employeeLocations());
}

} // namespace
