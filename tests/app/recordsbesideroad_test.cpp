// What a firm records beside its masters, walked through the real windows
// at 1366x768 on the demonstration company: "Customers" → Harbour Marine →
// Related "Customer Properties", its "Site Access" set to another of its
// values and saved; Quay Cafe → Related "Customer Mobility" → "Send
// Password", the mail sent from the mail window to a mail server on this
// computer and the new password stored scrambled; "Standard Cost Rollup"
// from the Assembly menu → OK on the roll-up in progress → BOLTKIT-M8
// ticked → "Update Standard Costs for Selected Items"; "Inquiry
// Drill-Down" from the File menu → a "To Screen" row typed and saved. The
// rows stored are read back, each window lies whole on the screen and a
// picture of each is left in /tmp for a look.
#include "roadtest.h"

#include "buildpaths.h"
#include "common/frmownerproperties.h"
#include "core/systemsettings.h"
#include "crm/customers/frmcustomermaster.h"
#include "crm/frmcustomermobility.h"
#include "items/costing/frmstdcostrollup.h"
#include "items/costing/frmstdcostrollupcreate.h"
#include "platform/settings/settings.h"
#include "reporting/frmcomposeemail.h"
#include "reporting/frminquirydrilldown.h"

#include <QPlainTextEdit>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>

#include <atomic>
#include <future>
#include <mutex>
#include <thread>

namespace {

using crm::TfrmCustomerMaster;

const QString kMobilityKeySetting = QStringLiteral("\\MobilityPasswordKey");

// A mail server on loopback that takes every message without asking who
// sends it, on its own thread: the program's mail goes out blocking the
// window's thread.
class MailSink {
public:
    MailSink()
    {
        std::promise<quint16> listening;
        std::future<quint16> port = listening.get_future();
        worker = std::thread([this, &listening] {
            QTcpServer server;
            server.listen(QHostAddress::LocalHost);
            listening.set_value(server.serverPort());
            while (!stopping) {
                if (!server.waitForNewConnection(50))
                    continue;
                std::unique_ptr<QTcpSocket> client(server.nextPendingConnection());
                serve(*client);
            }
        });
        serverPort = port.get();
    }
    ~MailSink()
    {
        stopping = true;
        worker.join();
    }
    MailSink(const MailSink &) = delete;
    MailSink &operator=(const MailSink &) = delete;

    quint16 port() const { return serverPort; }
    QStringList messages() const
    {
        std::lock_guard lock(guard);
        return received;
    }

private:
    void serve(QTcpSocket &client)
    {
        const auto say = [&client](const char *reply) {
            client.write(reply);
            client.write("\r\n");
            client.waitForBytesWritten(2000);
        };
        const auto nextLine = [this, &client]() -> QByteArray {
            while (!client.canReadLine())
                if (stopping || !client.waitForReadyRead(5000))
                    return {};
            return client.readLine();
        };
        say("220 sink ready");
        bool inData = false;
        QByteArray text;
        for (;;) {
            const QByteArray line = nextLine();
            if (line.isEmpty())
                return;
            if (inData) {
                if (line == ".\r\n") {
                    inData = false;
                    {
                        std::lock_guard lock(guard);
                        received << QString::fromUtf8(text);
                    }
                    text.clear();
                    say("250 taken");
                } else {
                    text += line;
                }
                continue;
            }
            const QByteArray command = line.left(4).toUpper();
            if (command == "EHLO" || command == "HELO")
                say("250 sink");
            else if (command == "DATA") {
                inData = true;
                say("354 go on");
            } else if (command == "QUIT") {
                say("221 bye");
                return;
            } else
                say("250 OK");
        }
    }

    std::thread worker;
    std::atomic<bool> stopping{false};
    quint16 serverPort = 0;
    mutable std::mutex guard;
    QStringList received;
};

class RecordsBesideRoadTest : public demotest::RoadTest {
protected:
    void SetUp() override
    {
        RoadTest::SetUp();
        main->resize(1366, 768);
        // As the demo start writes it on a machine without one.
        settings::writeValue(settings::Hive::LocalMachine, settings::productKey() + kMobilityKeySetting,
                             QStringLiteral("29573"));
    }

    void TearDown() override
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *s = qobject_cast<ui::TScreenForm *>(w); s && s->qryMaster_ && s->qryMaster_->isEditing())
                s->qryMaster_->cancel();
        RoadTest::TearDown();
    }

    // The window as it is drawn, in /tmp for a look.
    static void picture(QWidget *w, const QString &name)
    {
        settle();
        EXPECT_TRUE(w->grab().save(QStringLiteral("/tmp/road-records-%1.png").arg(name)));
    }

    // Runs work on the modal window of that class that open brings up,
    // whether open waits for it or not; the window is closed afterwards.
    template <class T> void onModal(const std::function<void()> &open, const std::function<void(T *)> &work)
    {
        bool done = false;
        whenModalUp([](QWidget *w) { return qobject_cast<T *>(w) != nullptr; },
                    [&done, work](QWidget *w) {
                        QPointer<QWidget> shown(w);
                        activate(w);
                        settle();
                        work(static_cast<T *>(w));
                        if (shown && shown->isVisible())
                            shown->close();
                        settle();
                        done = true;
                    });
        open();
        EXPECT_TRUE(QTest::qWaitFor([&done] { return done; }, 20000)) << "the window did not come up and go";
    }

    // The customer found by the list's quick search.
    static void findCustomer(TfrmCustomerMaster *customers, const QString &name)
    {
        activate(customers);
        customers->pcMaster->setCurrentWidget(customers->tsList);
        settle();
        type(customers->GridSearch, name, false);
        QTest::keyClick(customers->GridSearch, Qt::Key_Return);
        settle();
        ASSERT_EQ(customers->currentCode(), name);
    }

    // The box in the grid's cell of the field on the row clicked, as a
    // user ticks it.
    static void tickCell(ui::TGridDBTableView *view, int row, const QString &field)
    {
        const QModelIndex at = view->model()->index(row, columnOf(view, field));
        QStyleOptionViewItem option;
        option.initFrom(view->viewport());
        option.rect = view->visualRect(at);
        option.features |= QStyleOptionViewItem::HasCheckIndicator;
        ASSERT_TRUE(option.rect.isValid()) << field.toStdString();
        const QRect box = view->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, view);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, box.center());
        settle();
    }

    static int rowOf(ui::TGridDBTableView *view, const QString &field, const QString &value)
    {
        for (int r = 0; r < view->model()->rowCount(); ++r)
            if (view->model()->index(r, columnOf(view, field)).data().toString() == value)
                return r;
        return -1;
    }

    // Harbour Marine's "Site Access", stored as "Code" by the demo, set to
    // "Escort" in its value cell and saved.
    void siteAccessOfHarbourMarine(TfrmCustomerMaster *customers)
    {
        ROAD_STEP(findCustomer(customers, QStringLiteral("Harbour Marine")));
        onModal<common::TOwnerPropertiesScreen>(
            [customers] { runRelated(customers, QStringLiteral("Customer Properties")); },
            [this](common::TOwnerPropertiesScreen *f) {
                EXPECT_EQ(f->windowTitle(), QStringLiteral("Customer Properties"));
                fitsTheScreen(f);
                ASSERT_EQ(f->pcMaster->currentWidget(), f->tsDetail);
                EXPECT_EQ(f->findChild<QLineEdit *>(QStringLiteral("edtCustomer"))->text(),
                          QStringLiteral("Harbour Marine"));
                const int row = rowOf(f->DBEntryView, QStringLiteral("PROPERTYNAME"), QStringLiteral("Site Access"));
                ASSERT_GE(row, 0) << "the demo's Site Access";
                ROAD_STEP(typeIntoCell(f->DBEntryView, row, QStringLiteral("PROPERTYVALUE"), QStringLiteral("Escort")));
                picture(f, QStringLiteral("properties"));
                const int mark = messageMark();
                ROAD_STEP(click(f, QStringLiteral("Save")));
                EXPECT_EQ(messagesSince(mark), QStringList());
                EXPECT_FALSE(f->qryMasterEntry_->isEditing());
            });
        EXPECT_EQ(rows(QStringLiteral("select PROPERTYNAME, PROPERTYVALUE, COPYPROPERTYTOJOBS from CUSTOMERPROPERTIES "
                                      "where CUSTOMER = 'Harbour Marine'")),
                  QStringLiteral("Site Access|Escort|1"));
    }

    // Quay Cafe's new password mailed from the mail window to the sink.
    void mobilityPasswordOfQuayCafe(TfrmCustomerMaster *customers)
    {
        MailSink sink;
        exec(QStringLiteral("delete from QUEUEMASTER"));
        exec(QStringLiteral("insert into QUEUEMASTER (DEFAULTHOST, DEFAULTPORT, DEFAULTFROM, DEFAULTUSESSL) "
                            "values ('127.0.0.1', :PORT, 'accounts@demo-trading.example', 0)"),
             {{QStringLiteral("PORT"), sink.port()}});
        const QString before =
            rows(QStringLiteral("select coalesce(MOBILITYPASSWORD, '') from CUSTOMERMASTER where CUSTOMER = 'Quay Cafe'"));
        ROAD_STEP(findCustomer(customers, QStringLiteral("Quay Cafe")));
        QString password;
        onModal<crm::TfrmCustomerMobility>(
            [customers] { runRelated(customers, QStringLiteral("Customer Mobility")); },
            [this, &password](crm::TfrmCustomerMobility *f) {
                EXPECT_EQ(f->windowTitle(), QStringLiteral("Customer Mobility"));
                fitsTheScreen(f);
                ASSERT_EQ(f->pcMaster->currentWidget(), f->tsEntry);
                EXPECT_EQ(fieldText(f->qryMasterEntry_, "MEMBERSHIPNUMBER"), QStringLiteral("M-77"));
                picture(f, QStringLiteral("mobility"));
                bool mailShown = false;
                whenModalUp([](QWidget *w) { return qobject_cast<reporting::TfrmComposeEmail *>(w) != nullptr; },
                            [&mailShown, &password](QWidget *w) {
                                auto *mail = static_cast<reporting::TfrmComposeEmail *>(w);
                                mailShown = true;
                                fitsTheScreen(mail);
                                picture(mail, QStringLiteral("mobility-mail"));
                                EXPECT_EQ(mail->edtTo->text(), QStringLiteral("owner@quaycafe.example"));
                                EXPECT_EQ(mail->edtSubject->text(), QStringLiteral("Tarvane Halvern Mobility"));
                                const QRegularExpressionMatch said =
                                    QRegularExpression(QStringLiteral("^Your Mobility ID: M-77\\s+Your Mobility "
                                                                      "password: (\\S{6})$"))
                                        .match(mail->memBody->toPlainText());
                                EXPECT_TRUE(said.hasMatch()) << mail->memBody->toPlainText().toStdString();
                                password = said.captured(1);
                                QTest::mouseClick(mail->btnSend, Qt::LeftButton);
                            });
                const int mark = messageMark();
                ROAD_STEP(click(f, QStringLiteral("Send Password")));
                settle();
                EXPECT_TRUE(mailShown) << "no mail window";
                EXPECT_EQ(messagesSince(mark), QStringList());
            });
        ASSERT_EQ(password.size(), 6);
        const QStringList mails = sink.messages();
        ASSERT_EQ(mails.size(), 1);
        EXPECT_TRUE(mails.first().contains(QStringLiteral("Your Mobility password: ") + password))
            << mails.first().toStdString();
        // Stored as the companion product reads it: Base64 of the password
        // scrambled under the installation's key.
        const QString stored =
            rows(QStringLiteral("select MOBILITYPASSWORD from CUSTOMERMASTER where CUSTOMER = 'Quay Cafe'"));
        EXPECT_NE(stored, before);
        EXPECT_EQ(core::UnscrambleString(QString::fromLatin1(QByteArray::fromBase64(stored.toLatin1())), 29573),
                  password);
        EXPECT_EQ(stored, QString::fromLatin1(core::ScrambleString(password, 29573).toLatin1().toBase64()));
    }

    QString standardCost(const char *item) const
    {
        return rows(QStringLiteral("select %1 from ITEMMASTER where ITEMCODE = :I").arg(money2("STANDARDCOST")),
                    {{QStringLiteral("I"), QLatin1String(item)}});
    }
};

TEST_F(RecordsBesideRoadTest, PropertiesMobilityCostRollupAndDrillDownThroughTheWindows)
{
    TfrmCustomerMaster *customers =
        openFromMenu<TfrmCustomerMaster>(main->SalesMenu, QStringLiteral("acCustomers"), QStringLiteral("Customers"));
    ASSERT_TRUE(customers);
    fitsTheScreen(customers);
    ROAD_STEP(siteAccessOfHarbourMarine(customers));
    ROAD_STEP(mobilityPasswordOfQuayCafe(customers));
    customers->close();
    settle();

    // "Standard Cost Rollup": the demo's roll-up in progress opened again
    // with OK; BOLTKIT-M8 (four bolts at 0.18 and four nuts at 0.04 on
    // average) rolled up to 0.88, ticked and its standard cost updated.
    const QString nutCost = standardCost("NUT-M8");
    QAction *rollupEntry = menuEntry(main->AssemblyMenu, QStringLiteral("acStdCostRollup"));
    ASSERT_TRUE(rollupEntry);
    onModal<items::TfrmStdCostRollupCreate>([rollupEntry] { rollupEntry->trigger(); },
                                            [](items::TfrmStdCostRollupCreate *d) {
                                                EXPECT_EQ(d->windowTitle(), QStringLiteral("Standard Cost Rollup"));
                                                fitsTheScreen(d);
                                                EXPECT_TRUE(d->rbOpenPrevious->isChecked());
                                                picture(d, QStringLiteral("rollup-dialog"));
                                                QTest::mouseClick(d->btnOK, Qt::LeftButton);
                                            });
    settle();
    auto *review = active<items::TfrmStdCostRollup>(QStringLiteral("Standard Cost Rollup"));
    ASSERT_TRUE(review);
    fitsTheScreen(review);
    const int kit = rowOf(review->DBView, QStringLiteral("ITEMCODE"), QStringLiteral("BOLTKIT-M8"));
    ASSERT_GE(kit, 0);
    EXPECT_EQ(review->DBView->model()->index(kit, columnOf(review->DBView, QStringLiteral("NEWCOST"))).data().toDouble(),
              0.88);
    ROAD_STEP(tickCell(review->DBView, kit, QStringLiteral("ITEMSELECTED")));
    EXPECT_EQ(fieldText(review->qryMaster_, "ITEMSELECTED"), QStringLiteral("1"));
    picture(review, QStringLiteral("rollup"));
    QPointer<items::TfrmStdCostRollup> reviewed(review);
    int mark = messageMark();
    ROAD_STEP(click(review, QStringLiteral("Update Standard Costs for Selected Items")));
    EXPECT_EQ(messagesSince(mark), QStringList());
    EXPECT_TRUE(!reviewed || !reviewed->isVisible());
    EXPECT_EQ(standardCost("BOLTKIT-M8"), QStringLiteral("0.88"));
    EXPECT_EQ(standardCost("NUT-M8"), nutCost);
    EXPECT_EQ(rows(QStringLiteral("select ROLLUPSTATUS from BOMCOSTROLLUP")), QStringLiteral("Updated"));

    // "Inquiry Drill-Down": a "To Screen" row from the demo's stock inquiry
    // to the item's screen, typed and saved beside the demo's own.
    auto *drill = openFromMenu<reporting::TfrmInquiryDrillDown>(main->FileMenu, QStringLiteral("acInquiryDrillDown"),
                                                                QStringLiteral("Inquiry Drill-Down"));
    ASSERT_TRUE(drill);
    fitsTheScreen(drill);
    ASSERT_EQ(drill->pcMaster->currentWidget(), drill->tsLinktoScreen);
    EXPECT_EQ(drill->qryMaster_->recordCount(), 3) << "the demo's To Screen rows: the item and the two sales inquiries";
    ROAD_STEP(click(drill, QStringLiteral("Add")));
    ASSERT_EQ(drill->qryMaster_->state(), db::DataSetState::Insert);
    const int row = drill->qryMaster_->recNo();
    for (const auto &[field, text] : {std::pair{"OUTPUTNAME", "Item Stock Inquiry"}, std::pair{"MODULENAME", "Inventory"},
                                      std::pair{"SCREENNAME", "Items"}, std::pair{"QUERYLINKEDTO", "Header"},
                                      std::pair{"KEYFIELDNAME", "itemcode"}, std::pair{"QUERYFIELDNAME", "itemcode"}})
        ROAD_STEP(typeIntoCell(drill->DBView, row, QLatin1String(field), QLatin1String(text)));
    picture(drill, QStringLiteral("drilldown"));
    mark = messageMark();
    ROAD_STEP(click(drill, QStringLiteral("Save")));
    EXPECT_EQ(messagesSince(mark), QStringList());
    EXPECT_FALSE(drill->qryMaster_->isEditing());
    EXPECT_EQ(rows(QStringLiteral("select INQUIRYTO, QUERYLINKEDTO, QUERYFIELDNAME, SCREENNAME, MODULENAME, "
                                  "KEYFIELDNAME from OUTPUTMASTERLINKS where OUTPUTNAME = 'Item Stock Inquiry'")),
              QStringLiteral("Screen|Header|ITEMCODE|Items|Inventory|ITEMCODE"));
    drill->close();
    settle();
}

// The demo start writes the mobility password key into this machine's
// settings when there is none, and keeps an installation's own.
class DemoSettingsTest : public coretest::CoreTest {};

TEST_F(DemoSettingsTest, TheDemoStartSetsTheMobilityKeyOnlyWhereThereIsNone)
{
    const QString config = testsupport::scratchDir() + QStringLiteral("/demo-config");
    QDir(config).removeRecursively();
    const auto demoSettings = [&config] {
        QProcess makedb;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), config);
        makedb.setProcessEnvironment(env);
        makedb.start(buildpaths::binaryDir() + QStringLiteral("/tarvane-makedb"), {QStringLiteral("--demo-settings")});
        EXPECT_TRUE(makedb.waitForFinished(60000));
        EXPECT_EQ(makedb.exitCode(), 0) << makedb.readAllStandardError().toStdString();
    };
    const QString ours = settings::hiveFile(settings::Hive::LocalMachine);
    settings::setHiveFile(settings::Hive::LocalMachine, config + QStringLiteral("/Varnholt-Tech Limited/tarvane-machine.ini"));
    demoSettings();
    quint16 key = 0;
    EXPECT_TRUE(core::MobilityPasswordKey(key));
    EXPECT_EQ(key, 29573);
    settings::writeValue(settings::Hive::LocalMachine, settings::productKey() + kMobilityKeySetting,
                         QStringLiteral("12345"));
    demoSettings();
    EXPECT_TRUE(core::MobilityPasswordKey(key));
    EXPECT_EQ(key, 12345);
    settings::setHiveFile(settings::Hive::LocalMachine, ours);
}

} // namespace
