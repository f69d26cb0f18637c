// "Standalone Solutions": the package of one employee's mobile data, posted
// to the companion web API under the solution's id after the provider's id
// and password were checked, and the row then carrying the new version and
// the client's private code. The API is a stub on the loopback that records
// what it was sent.
#include "mobilitytest.h"

#include "core/fieldlookups.h"
#include "core/frmdberror.h"
#include "core/maindm.h"
#include "platform/db/database.h"
#include "core/systemsettings.h"
#include "common/screenprep.h"
#include "platform/db/dataset.h"
#include "platform/db/tablestream.h"
#include "platform/net/httpclient.h"
#include "platform/settings/settings.h"
#include "platform/ui/dbcontrols.h"
#include "service/mobility/frmstandalonesolutions.h"
#include "service/mobility/solutionpackage.h"
#include "../support/testcertificates.h"

#include <httplib.h>

#include <QCheckBox>
#include <QClipboard>
#include <QInputDialog>
#include <QPushButton>
#include <QUrlQuery>

#include <mutex>
#include <thread>

namespace {

using service::TfrmStandaloneSolutions;

// The companion API as far as the upload uses it: "/providerid" and
// "/postsolution" give the answers set, and every request is kept.
class SolutionApiStub {
public:
    // One fixed reply of the stub. A default-made Answer is a 200 with an empty body.
    struct Answer {
        int status = 200;
        std::string body;
    };
    // A copy of what arrived, taken inside the handler, because the request object of the server
    // does not outlive the call.
    struct Request {
        std::string path;
        std::string query; // as sent, still encoded
        std::string body;
        std::string contentType;
    };

    // Without an argument the stub makes and owns a plain HTTP server. A server passed in, such as
    // the TLS one in the certificate test, stays the caller's and must outlive the stub, whose
    // destructor still stops it. Declare that server before the stub.
    explicit SolutionApiStub(httplib::Server *Server = nullptr)
        : m_own(Server ? nullptr : new httplib::Server), m_server(Server ? Server : m_own.get())
    {
        // The routes are set before the listening thread starts, so the handler tables are not
        // changed while requests are being served.
        route("/providerid", &m_provider);
        route("/postsolution", &m_post);
        // Binding apart from listening gives the free port at once on this thread, while the
        // blocking listen call goes to its own.
        m_port = m_server->bind_to_any_port("127.0.0.1");
        m_thread = std::thread([this] { m_server->listen_after_bind(); });
        // The constructor returns only when the server is running, so a test cannot send too early
        // and the destructor's stop() meets a server that has started.
        while (!m_server->is_running())
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ~SolutionApiStub()
    {
        // stop() makes the blocking listen call return, and only then can join() finish. Without
        // the join the std::thread would be destroyed while joinable, which ends the program.
        m_server->stop();
        m_thread.join();
    }

    // The new answer holds for every later check until it is replaced. The lock is needed because
    // the handlers read the answers on the server's threads.
    void answerProvider(Answer A)
    {
        std::lock_guard lock(m_mutex);
        m_provider = std::move(A);
    }
    void answerPost(Answer A)
    {
        std::lock_guard lock(m_mutex);
        m_post = std::move(A);
    }
    // Gives copies in order of arrival, so back() is the latest request. Nothing clears the list
    // during a test, so counts run on from one upload to the next and must be compared as running
    // totals.
    std::vector<Request> requests(const std::string &Path) const
    {
        std::lock_guard lock(m_mutex);
        std::vector<Request> found;
        for (const Request &r : m_requests)
            if (r.path == Path)
                found.push_back(r);
        return found;
    }
    int port() const { return m_port; }

private:
    // The handler keeps both pointers for the life of the server: Path must be a string literal or
    // live as long, and A points at a member, so an answer set later is the one the handler gives.
    void route(const char *Path, Answer *A)
    {
        const auto handler = [this, Path, A](const httplib::Request &req, httplib::Response &res) {
            // Held for the whole handler, so a request is recorded and answered without the answer
            // changing in between.
            std::lock_guard lock(m_mutex);
            // The raw target is cut at the first question mark to keep the encoding visible:
            // "/postsolution?solid=SOL-1" is kept as "solid=SOL-1", and a target without a
            // question mark leaves an empty query.
            const std::string target = req.target;
            const auto q = target.find('?');
            m_requests.push_back({Path, q == std::string::npos ? std::string() : target.substr(q + 1), req.body,
                                  req.get_header_value("Content-Type")});
            res.status = A->status;
            res.set_content(A->body, "text/plain");
        };
        // Both methods are served, so the tests do not depend on which one the program uses for
        // either path.
        m_server->Get(Path, handler);
        m_server->Post(Path, handler);
    }

    // Must stay declared before m_server: members are initialised in this order, and m_server
    // takes its pointer from m_own.
    std::unique_ptr<httplib::Server> m_own;
    httplib::Server *m_server;
    // Mutable because the const requests() has to lock it too.
    mutable std::mutex m_mutex;
    // By default the password check succeeds.
    Answer m_provider{200, "OK"};
    // By default the post succeeds: the first line is the verdict, the second the client code that
    // ends up in PRIVATECLIENTCODE.
    Answer m_post{200, "OK\nCLIENT-7"};
    std::vector<Request> m_requests;
    int m_port = 0;
    std::thread m_thread;
};

// The query's value of Key, decoded; Found false when the key is absent.
QString queryValue(const std::string &Query, const QString &Key, bool *Found = nullptr)
{
    // Decoding turns "Sites%20%26%20pumps" back into "Sites & pumps". QUrlQuery leaves a plus sign
    // as it is, so a blank sent as a plus would show up as a difference.
    const QUrlQuery q(QString::fromStdString(Query));
    if (Found)
        *Found = q.hasQueryItem(Key);
    return q.queryItemValue(Key, QUrl::FullyDecoded);
}

// Each test gets a new fixture and so its own stub on its own port, with the API address setting
// pointed at it. Alex Field owns SOL-1 and has a guide pack; Bea Yard has bare settings and serves
// as the contrast.
class StandaloneSolutionsTest : public mobilitytest::MobilityTest {
protected:
    void SetUp() override
    {
        MobilityTest::SetUp();
        for (const char *name : {"Alex Field", "Bea Yard"})
            exec(QStringLiteral("insert into RESOURCEMASTER (RESOURCENAME, RESOURCETYPE, RESOURCESTATUS) "
                                "values (:N, 'Employee', 'Active')"),
                 {{QStringLiteral("N"), QLatin1String(name)}});
        exec(QStringLiteral("insert into EMPLOYEEMOBILITYSETTINGS (EMPLOYEENAME, GUIDEPACKNAME) values "
                            "('Alex Field', 'SAFETY')"));
        exec(QStringLiteral("insert into EMPLOYEEMOBILITYSETTINGS (EMPLOYEENAME) values ('Bea Yard')"));
        // The values are picked for the encoding: a blank and an ampersand in the description, a
        // blank in the private code. No version is given, so the column starts as null and the
        // first upload counts as version 1.
        exec(QStringLiteral("insert into MOBILITYSOLUTIONS (SOLUTIONID, SOLUTIONEMPLOYEE, SOLUTIONNAME, "
                            "SOLUTIONDESCRIPTION, ISPRIVATE, PRIVATESOLUTIONCODE) values "
                            "('SOL-1', 'Alex Field', 'Field kit', 'Sites & pumps', 1, 'P 42')"));
        refreshReads();
        setAddress(QStringLiteral("http://127.0.0.1:%1").arg(stub.port()));
        // Every message of the program is answered with its default button, so none of them leaves
        // a test waiting for a click.
        ui::setMessageAnswerer([](const ui::MessageRequest &r) { return ui::modalResultOf(r.defaultButton); });
        ui::clearShownMessages();
    }

    void TearDown() override
    {
        // These settings are kept outside the process and would otherwise reach the next test. All
        // three are removed whether or not the test wrote them.
        settings::removeValue(settings::Hive::LocalMachine, setting("HalvernAPIAddress"));
        settings::removeValue(settings::Hive::LocalMachine, setting("HalvernAPICAFile"));
        settings::removeValue(settings::Hive::LocalMachine, setting("MakerInstallation"));
        // The company name is global to the program, so the value saved when the fixture was built
        // is put back for the tests that follow.
        core::run().CompanyName = m_companyName;
        MobilityTest::TearDown();
    }

    static QString setting(const char *Name) { return settings::productKey() + QLatin1Char('\\') + QLatin1String(Name); }
    static void setAddress(const QString &Address)
    {
        settings::writeValue(settings::Hive::LocalMachine, setting("HalvernAPIAddress"), Address);
    }
    // Sets both the installation's flag and the company name. In the debug host test, uploads then
    // ask for a debug API host, once before the password and once before the post.
    void becomeMakerInstallation()
    {
        settings::writeValue(settings::Hive::LocalMachine, setting("MakerInstallation"), QStringLiteral("1"));
        core::run().CompanyName = QStringLiteral("Varnholt-Tech Limited");
    }

    // The screen as its open routine makes it, shown and active but not
    // waited for, on the solution's Detail page.
    TfrmStandaloneSolutions *openOn(const QString &SolutionId)
    {
        auto *f = new TfrmStandaloneSolutions;
        common::PrepareScreen(f);
        // EXPECT rather than ASSERT, because an ASSERT can only be used in a function returning
        // void. The tests therefore check the returned pointer themselves.
        EXPECT_TRUE(activate(f));
        settle();
        // The row is selected in the master query first, since the entry page is to show that
        // solution.
        EXPECT_TRUE(f->qryMaster_->locate(QStringLiteral("SOLUTIONID"), SolutionId));
        f->showEntryPage();
        settle();
        return f;
    }

    // Answers the next text prompt with Text (null: cancels it), checking
    // its title.
    void answerPrompt(const QString &Title, const QString &Text, std::function<void()> Then = {})
    {
        // Only arms the answer; the dialog appears later. It must be called before the click that
        // opens the prompt, because the click does not return while a modal dialog is open. The
        // lambda runs after this method has returned, hence the captures by value.
        whenModal([Title, Text, Then](QWidget *w) {
            auto *d = qobject_cast<QInputDialog *>(w);
            ASSERT_NE(d, nullptr) << w->windowTitle().toStdString();
            EXPECT_EQ(d->windowTitle(), Title);
            // Null and empty differ: QString() cancels the dialog, while "" types nothing and
            // still accepts it with Return.
            if (Text.isNull()) {
                d->reject();
            } else {
                auto *edit = d->findChild<QLineEdit *>();
                ASSERT_NE(edit, nullptr);
                edit->setFocus();
                QTest::keyClicks(edit, Text);
                QTest::keyClick(edit, Qt::Key_Return);
            }
            // Runs once this dialog is dismissed but before the program goes on, which is the
            // moment to arm the answer for the next prompt. A failed ASSERT above leaves the
            // lambda before this point, so the chain stops there.
            if (Then)
                Then();
        });
    }

    // Answers the prompts as they come, in order.
    void answerPrompts(QList<QPair<QString, QString>> Prompts)
    {
        if (Prompts.isEmpty())
            return;
        // Takes the first pair off this call's own copy and passes the rest on. With host,
        // password, host as prompts, the first answer arms the password, that one arms the second
        // host, and the empty list then ends the chain.
        const auto [title, text] = Prompts.takeFirst();
        answerPrompt(title, text, [this, Prompts] { answerPrompts(Prompts); });
    }

    // "Upload Solution Package" clicked with the password typed.
    void upload(TfrmStandaloneSolutions *f, const QString &Password = QStringLiteral("s3cret&pass"))
    {
        // Cleared so that messageTexts() afterwards holds the messages of this upload alone.
        ui::clearShownMessages();
        // Expects the password prompt to come. Tests in which the upload should stop before it
        // click the button themselves, so that no answer is left armed for a later dialog.
        answerPrompt(QStringLiteral("Solution Provider Password"), Password);
        QTest::mouseClick(f->btnUpload, Qt::LeftButton);
        settle();
    }

    // Reads the four columns an upload may touch or must leave alone, as a map that can be
    // compared whole before and after. The column name is put into the SQL text because
    // identifiers cannot be bound; the id is a parameter.
    QVariantMap solutionRow(const char *Id = "SOL-1")
    {
        QVariantMap row;
        for (const char *c : {"VERSIONNUMBER", "VERSIONDATE", "PRIVATECLIENTCODE", "PRIVATESOLUTIONCODE"})
            row[QLatin1String(c)] = committed(QStringLiteral("select %1 from MOBILITYSOLUTIONS where SOLUTIONID=:I")
                                                  .arg(QLatin1String(c)),
                                              {{QStringLiteral("I"), QLatin1String(Id)}});
        return row;
    }

    // As a member it exists before SetUp(), which needs its port, and goes only after TearDown().
    SolutionApiStub stub;
    // Read while the fixture is built, before a test can change the name.
    QString m_companyName = core::run().CompanyName;
};

// --- the answers of the API

TEST_F(StandaloneSolutionsTest, EachAnswerOfTheApiEndsTheUploadItsOwnWay)
{
    // "posted" tells whether the package was sent at all, "stored" whether the row took a new
    // version; "code" matters only when it was stored.
    struct Case {
        const char *what;
        SolutionApiStub::Answer provider;
        SolutionApiStub::Answer post;
        QStringList messages;
        bool posted;
        bool stored;
        const char *code;
    };
    const QString uploaded = QStringLiteral("The Solution was uploaded");
    const QString notUploaded = QStringLiteral("The Solution did not upload");
    // The order counts, because the version runs on: the two stored cases give 1 and 2, and the
    // refusals after them must leave 2. A check passes only with status 200 and OK. A post needs a
    // good status and a first line that is exactly OK, so "NOT OK", an OK further down and an OK
    // under status 500 are all refusals. With "OK\r\nCLIENT-7\r\n" the stored code is "CLIENT-7",
    // without the line ends.
    const QList<Case> cases = {
        {"unknown id", {200, "NOID"}, {}, {QStringLiteral("The Solution ID was not found")}, false, false, ""},
        {"wrong password", {200, "PASSFAIL"}, {}, {QStringLiteral("The password is incorrect")}, false, false, ""},
        {"any other check answer", {200, "BUSY"}, {}, {}, false, false, ""},
        {"a check that failed with OK as its page", {503, "OK"}, {}, {}, false, false, ""},
        {"taken with a code", {200, "OK"}, {200, "OK\r\nCLIENT-7\r\n"}, {uploaded}, true, true, "CLIENT-7"},
        {"taken without a second line", {200, "OK"}, {200, "OK"}, {uploaded}, true, true, ""},
        {"refused as NOT OK", {200, "OK"}, {200, "NOT OK"}, {notUploaded}, true, false, ""},
        {"an error page holding OK", {200, "OK"}, {500, "<html><body>Upload OK? No: disk full</body></html>"},
         {notUploaded}, true, false, ""},
        {"an error status whose first line is OK", {200, "OK"}, {500, "OK\nCLIENT-9"}, {notUploaded}, true, false, ""},
        {"OK later in the text", {200, "OK"}, {200, "Received\nOK"}, {notUploaded}, true, false, ""},
    };
    TfrmStandaloneSolutions *f = openOn(QStringLiteral("SOL-1"));
    ASSERT_NE(f, nullptr);
    int posts = 0;
    int version = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        stub.answerProvider(c.provider);
        stub.answerPost(c.post);
        // Taken anew for each case, since an earlier stored case has already changed the row.
        const QVariantMap before = solutionRow();
        upload(f);
        EXPECT_EQ(messageTexts(), c.messages);
        // The stub keeps every post, so the expected count grows only with the cases that get past
        // the check.
        posts += c.posted ? 1 : 0;
        EXPECT_EQ(int(stub.requests("/postsolution").size()), posts);
        const QVariantMap after = solutionRow();
        if (c.stored) {
            // Only a stored upload uses up a number; a refused one leaves no gap.
            ++version;
            EXPECT_EQ(after.value(QStringLiteral("VERSIONNUMBER")).toInt(), version);
            EXPECT_EQ(after.value(QStringLiteral("PRIVATECLIENTCODE")).toString(), QLatin1String(c.code));
            const QDateTime at = after.value(QStringLiteral("VERSIONDATE")).toDateTime();
            // Two minutes either way leave room for a slow run and for rounding in the database.
            EXPECT_LE(qAbs(at.secsTo(QDateTime::currentDateTime())), 120);
            // The screen shows what is stored.
            EXPECT_EQ(f->qryMasterEntry_->fieldByName(QStringLiteral("VERSIONNUMBER")).asInt(), version);
        } else {
            // Compares all four columns, so a refusal may not alter the version, its date or the
            // codes.
            EXPECT_EQ(after, before);
        }
        // Each check names the solution and the password, URL-encoded.
        const auto checks = stub.requests("/providerid");
        // Has to be an ASSERT, because back() on an empty vector is undefined.
        ASSERT_FALSE(checks.empty());
        EXPECT_EQ(queryValue(checks.back().query, QStringLiteral("solid")), QStringLiteral("SOL-1"));
        // The ampersand is the point here: sent unencoded, the value would end at "s3cret" and
        // "pass" would be read as another key.
        EXPECT_EQ(queryValue(checks.back().query, QStringLiteral("solpass")), QStringLiteral("s3cret&pass"));
    }
}

TEST_F(StandaloneSolutionsTest, AFirstUploadSendsVersionOneAndTheSolutionAsTyped)
{
    exec(QStringLiteral("update DATABASEINFO set HALVERNSERVICEVERSION = '7.3'"));
    refreshReads();
    TfrmStandaloneSolutions *f = openOn(QStringLiteral("SOL-1"));
    ASSERT_NE(f, nullptr);
    upload(f);
    // The second upload, from the same open screen, shows that it counts on from the stored
    // version.
    upload(f);
    const auto posts = stub.requests("/postsolution");
    ASSERT_EQ(posts.size(), 2u);
    // The pairs stand in the order in which the keys must be sent; the list is used for the values
    // first and for the order after.
    const QList<QPair<QString, QString>> sent = {
        {"solid", "SOL-1"}, {"solver", "1"}, {"solname", "Field kit"}, {"soldescription", "Sites & pumps"},
        {"halvernversion", "7.3"}, {"solisprivate", "1"}, {"solprivatecode", "P 42"}};
    for (const auto &[key, value] : sent) {
        bool found = false;
        EXPECT_EQ(queryValue(posts[0].query, key, &found), value) << key.toStdString();
        // An absent key reads as an empty value just like an empty one, so its presence is checked
        // apart.
        EXPECT_TRUE(found) << key.toStdString();
    }
    // The keys in their order, each value encoded so that none adds a key.
    QStringList keys, expectedKeys;
    for (const auto &item : QUrlQuery(QString::fromStdString(posts[0].query)).queryItems())
        keys << item.first;
    for (const auto &item : sent)
        expectedKeys << item.first;
    EXPECT_EQ(keys, expectedKeys);
    // Looks at the raw text: the blank must be %20 and the ampersand %26. The separators on both
    // sides show that nothing else belongs to the value.
    EXPECT_NE(posts[0].query.find("&soldescription=Sites%20%26%20pumps&"), std::string::npos) << posts[0].query;
    EXPECT_EQ(queryValue(posts[1].query, QStringLiteral("solver")), QStringLiteral("2"));
    // The body goes as it is, with no type of its own.
    EXPECT_TRUE(posts[0].contentType.empty()) << posts[0].contentType;
    EXPECT_EQ(solutionRow().value(QStringLiteral("VERSIONNUMBER")).toInt(), 2);
    EXPECT_EQ(net::LastResponseCode(), 200);
}

TEST_F(StandaloneSolutionsTest, UntickingPrivateLocksTheCodeButStillSendsIt)
{
    TfrmStandaloneSolutions *f = openOn(QStringLiteral("SOL-1"));
    ASSERT_NE(f, nullptr);
    auto *isPrivate = f->findChild<QCheckBox *>(QStringLiteral("chbxIsPrivate"));
    auto *code = f->findChild<QLineEdit *>(QStringLiteral("edtPrivateCode"));
    ASSERT_NE(isPrivate, nullptr);
    ASSERT_NE(code, nullptr);
    EXPECT_TRUE(code->isEnabled());
    // The click is aimed at the box near the left edge. The default is the middle of the widget,
    // which can miss the part that reacts when the widget is wider than its text.
    QTest::mouseClick(isPrivate, Qt::LeftButton, {}, QPoint(4, isPrivate->height() / 2));
    settle();
    EXPECT_FALSE(code->isEnabled());
    EXPECT_EQ(code->text(), QStringLiteral("P 42"));
    // The upload saves the untick first.
    upload(f);
    // Read back from the database, so it shows that the upload saved the change and did not just
    // send what was on the screen.
    EXPECT_EQ(committed(QStringLiteral("select ISPRIVATE from MOBILITYSOLUTIONS where SOLUTIONID='SOL-1'")).toInt(), 0);
    EXPECT_EQ(solutionRow().value(QStringLiteral("PRIVATESOLUTIONCODE")).toString(), QStringLiteral("P 42"));
    const auto posts = stub.requests("/postsolution");
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(queryValue(posts[0].query, QStringLiteral("solisprivate")), QStringLiteral("0"));
    EXPECT_EQ(queryValue(posts[0].query, QStringLiteral("solprivatecode")), QStringLiteral("P 42"));
    // Ticking again must unlock the code, so the lock follows the box both ways.
    QTest::mouseClick(isPrivate, Qt::LeftButton, {}, QPoint(4, isPrivate->height() / 2));
    settle();
    EXPECT_TRUE(code->isEnabled());
}

TEST_F(StandaloneSolutionsTest, TheServiceVersionIsTheDatabasesOrZero)
{
    struct Case {
        const char *what;
        QString statement;
        QString sent;
    };
    // The case that drops the column has to stay last, since the updates of the other two need it.
    const QList<Case> cases = {
        {"a version kept", QStringLiteral("update DATABASEINFO set HALVERNSERVICEVERSION = '12'"), QStringLiteral("12")},
        {"none kept yet", QStringLiteral("update DATABASEINFO set HALVERNSERVICEVERSION = null"), QStringLiteral("0")},
        {"a database without the column", QStringLiteral("alter table DATABASEINFO drop HALVERNSERVICEVERSION"),
         QStringLiteral("0")},
    };
    TfrmStandaloneSolutions *f = openOn(QStringLiteral("SOL-1"));
    ASSERT_NE(f, nullptr);
    size_t posts = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        exec(c.statement);
        refreshReads();
        // The function is checked by itself first, then through the query of a real upload, so a
        // failure shows which of the two is wrong.
        EXPECT_EQ(service::GetMobileServiceVersion(), c.sent);
        upload(f);
        const auto sent = stub.requests("/postsolution");
        ASSERT_EQ(sent.size(), ++posts);
        EXPECT_EQ(queryValue(sent.back().query, QStringLiteral("halvernversion")), c.sent);
    }
}

TEST_F(StandaloneSolutionsTest, WithoutPasswordOrEmployeeNothingIsAskedOfTheApi)
{
    TfrmStandaloneSolutions *f = openOn(QStringLiteral("SOL-1"));
    ASSERT_NE(f, nullptr);
    // A null password cancels the prompt. Giving up is no error, so no message is expected.
    upload(f, QString());
    EXPECT_TRUE(messageTexts().isEmpty());

    // No password is asked for a solution of nobody's settings.
    exec(QStringLiteral("insert into MOBILITYSOLUTIONS (SOLUTIONID, SOLUTIONNAME) values ('SOL-0', 'Nobody')"));
    // The row was inserted while the first screen was open, so a new screen is opened to find it.
    f->close();
    f = openOn(QStringLiteral("SOL-0"));
    ASSERT_NE(f, nullptr);
    ui::clearShownMessages();
    QTest::mouseClick(f->btnUpload, Qt::LeftButton);
    settle();
    EXPECT_EQ(messageTexts(), QStringList{QStringLiteral("Please enter the Employee Name for Settings")});
    // Covers both halves of the test, because the stub has kept its requests since the start.
    EXPECT_TRUE(stub.requests("/providerid").empty());
}

// --- the package

TEST_F(StandaloneSolutionsTest, ThePackageHoldsEachTableOfTheListInOrder)
{
    // Guides of the employee's pack, a style template the matrix offers
    // everyone with a check list subject, and one offered Bea alone.
    exec(QStringLiteral("insert into MOBILITYGUIDES (GUIDENAME, GUIDEDESCRIPTION) values ('Lockout', 'Lock out a pump')"));
    exec(QStringLiteral("insert into MOBILITYGUIDEPACKCONTENT (PACKNAME, GUIDESEQUENCE, GUIDENAME) values "
                        "('SAFETY', 10, 'Lockout')"));
    // A guide of a pack that Alex does not have; it must not turn up in his package.
    exec(QStringLiteral("insert into MOBILITYGUIDEPACKCONTENT (PACKNAME, GUIDESEQUENCE, GUIDENAME) values "
                        "('OFFICE', 10, 'Filing')"));
    exec(QStringLiteral("insert into SERVICESHEETSTYLES (STYLENAME, STYLEDESCRIPTION) values ('PUMP', 'Pump service')"));
    exec(QStringLiteral("insert into SERVICESHEETSTYLES (STYLENAME) values ('YARD')"));
    // A null employee makes the rule count for everyone; the next one counts for Bea only.
    exec(QStringLiteral("insert into SERVICESHEETMATRIX (EMPLOYEENAME, STYLENAME) values (null, 'PUMP')"));
    exec(QStringLiteral("insert into SERVICESHEETMATRIX (EMPLOYEENAME, STYLENAME) values ('Bea Yard', 'YARD')"));
    exec(QStringLiteral("insert into SERVICESHEETTEMPLATES (STYLENAME, SUBJECTSEQ, SUBJECTTYPE, SUBJECTOPTION) values "
                        "('PUMP', 10, 'CHECKLIST', 'Pump checks')"));
    exec(QStringLiteral("insert into CHECKLISTMASTER (CHECKNAME) values ('Pump checks')"));
    // No template names this check list, so it must stay out, unlike "Pump checks", which the PUMP
    // template brings in.
    exec(QStringLiteral("insert into CHECKLISTMASTER (CHECKNAME) values ('Yard checks')"));
    exec(QStringLiteral("insert into CHECKLISTITEMS (CHECKNAME, CHECKITEMSEQ, CHECKITEM) values "
                        "('Pump checks', 10, 'Seal dry?')"));
    refreshReads();

    QStringList names;
    // Unpacks two levels: the package is a table stream with one row per table, and each row's
    // Tabledata is a table stream again. The names are kept in a list of their own because the map
    // sorts its keys and would lose the order.
    const auto tables = [&names](const char *Employee) {
        QMap<QString, QByteArray> data;
        names.clear();
        db::MemTable package;
        db::loadTableStream(service::BuildSolutionPackage(QLatin1String(Employee)), package);
        for (package.first(); !package.eof(); package.next()) {
            const QString name = package.fieldByName(QStringLiteral("Tablename")).asString();
            names << name;
            data[name] = package.fieldByName(QStringLiteral("Tabledata")).value().toByteArray();
        }
        return data;
    };
    QMap<QString, QByteArray> data = tables("Alex Field");
    EXPECT_EQ(names, (QStringList{"MOBILEGENERAL", "MOBILEBUTTONS", "MOBILESTYLES", "MOBILESTYLESUBJECTS",
                                  "MOBILECHECKLISTS", "MOBILECHECKLISTITEMS", "MOBILEGUIDEPACK", "MOBILEFINDPACK",
                                  "MOBILEFEATUREPACK", "MOBILEINQUIRYPACK"}));
    // Gives one column of one packed table, row by row. It refers to data rather than copying it,
    // so after data is filled again for Bea the same lambda reads her package.
    const auto column = [&data](const char *Name, const char *Field) {
        db::MemTable t;
        db::loadTableStream(data.value(QLatin1String(Name)), t);
        QStringList values;
        for (t.first(); !t.eof(); t.next())
            values << t.fieldByName(QLatin1String(Field)).asString();
        return values;
    };
    // The employee's own settings only.
    EXPECT_EQ(column("MOBILEGENERAL", "EMPLOYEENAME"), QStringList{QStringLiteral("Alex Field")});
    // YARD is missing because its only matrix rule is Bea's.
    EXPECT_EQ(column("MOBILESTYLES", "STYLENAME"), QStringList{QStringLiteral("PUMP")});
    EXPECT_EQ(column("MOBILESTYLES", "STYLEDESCRIPTION"), QStringList{QStringLiteral("Pump service")});
    EXPECT_EQ(column("MOBILECHECKLISTS", "CHECKNAME"), QStringList{QStringLiteral("Pump checks")});
    EXPECT_EQ(column("MOBILECHECKLISTITEMS", "CHECKITEM"), QStringList{QStringLiteral("Seal dry?")});
    EXPECT_EQ(column("MOBILEGUIDEPACK", "GUIDENAME"), QStringList{QStringLiteral("Lockout")});
    EXPECT_EQ(column("MOBILEGUIDEPACK", "GUIDEDESCRIPTION"), QStringList{QStringLiteral("Lock out a pump")});
    // Alex has no find pack, yet the table is still in the package, only without rows.
    EXPECT_TRUE(column("MOBILEFINDPACK", "FINDNAME").isEmpty());

    // Bea's matrix rule is hers; taking her own rules only drops the rule
    // for everyone.
    data = tables("Bea Yard");
    // Bea gets the rule for everyone as well as her own.
    EXPECT_EQ(column("MOBILESTYLES", "STYLENAME"), (QStringList{"PUMP", "YARD"}));
    exec(QStringLiteral("update EMPLOYEEMOBILITYSETTINGS set SPECIFICMATRIXRULESONLY = 1 where EMPLOYEENAME = 'Bea Yard'"));
    refreshReads();
    data = tables("Bea Yard");
    EXPECT_EQ(column("MOBILESTYLES", "STYLENAME"), QStringList{QStringLiteral("YARD")});

    // What is posted is the package.
    TfrmStandaloneSolutions *f = openOn(QStringLiteral("SOL-1"));
    ASSERT_NE(f, nullptr);
    upload(f);
    const auto posts = stub.requests("/postsolution");
    ASSERT_EQ(posts.size(), 1u);
    db::MemTable posted;
    db::loadTableStream(QByteArray::fromStdString(posts[0].body), posted);
    // One row for each of the ten tables named in the order check above.
    EXPECT_EQ(posted.recordCount(), 10);
}

TEST_F(StandaloneSolutionsTest, TheListsSourcesAreReadByTheirKind)
{
    // A service-opening procedure takes the employee alone; a source that
    // is not a plain name, or that the database does not have, stops the
    // upload before anything is posted.
    // Through the program's own attachment, whose statements over the list
    // are let go before the list changes.
    const auto ddl = [](const QString &Sql) {
        db::runInOwnTransaction(core::companyDatabase(),
                                [&](db::Transaction &t) { db::execSql(core::companyDatabase(), Sql, {}, &t); });
    };
    // The prefix in the result shows that the procedure was really run and which argument it was
    // given.
    ddl(QStringLiteral("create procedure OPENING_OF (E varchar(50)) returns (WHO varchar(60)) as "
                       "begin WHO = 'open:' || E; suspend; end"));
    const auto listOf = [&ddl](const QString &List) {
        // Replaces the procedure that supplies the list of "name=source" entries. The list is put
        // between single quotes in the SQL, so it may not contain one itself.
        ddl(QStringLiteral("create or alter procedure MOBILEDATASYNCSA (PASSEDEMPLOYEE varchar(50), "
                            "PASSEDINITIALISEFLAG integer, PASSEDDEVICEID bigint) returns (PASSEDTABLES varchar(2000)) "
                            "as begin PASSEDTABLES = '%1'; suspend; end")
                 .arg(List));
        refreshReads();
    };
    // The blank after the comma is deliberate: the second name must be found below without it.
    listOf(QStringLiteral("MOBILEGENERAL=EMPLOYEEMOBILITYSETTINGS, MOBILESERVICEOPENING=OPENING_OF"));
    db::MemTable package;
    db::loadTableStream(service::BuildSolutionPackage(QStringLiteral("Bea Yard")), package);
    // A successful locate also moves the package to that row, which the next read relies on.
    ASSERT_TRUE(package.locate(QStringLiteral("Tablename"), QStringLiteral("MOBILESERVICEOPENING")));
    db::MemTable opening;
    db::loadTableStream(package.fieldByName(QStringLiteral("Tabledata")).value().toByteArray(), opening);
    ASSERT_EQ(opening.recordCount(), 1);
    EXPECT_EQ(opening.fieldByName(QStringLiteral("WHO")).asString(), QStringLiteral("open:Bea Yard"));

    TfrmStandaloneSolutions *f = openOn(QStringLiteral("SOL-1"));
    ASSERT_NE(f, nullptr);
    struct Case {
        QString list;
        QString told; // what the message or the database error report holds
    };
    // In the first case a good entry comes before the bad one, so a single bad entry has to stop
    // the whole upload, not just its own table.
    const QList<Case> cases = {
        {QStringLiteral("MOBILEGENERAL=EMPLOYEEMOBILITYSETTINGS,MOBILEX=NO_SUCH_PROC"), QStringLiteral("NO_SUCH_PROC")},
        {QStringLiteral("MOBILEX=USERMASTER\"(1) union select 1"), QStringLiteral("unusable source")},
        {QStringLiteral("MOBILEGENERAL"), QStringLiteral("not name=source")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.list.toStdString());
        listOf(c.list);
        core::clearShownDBErrors();
        upload(f);
        EXPECT_TRUE(stub.requests("/postsolution").empty());
        // The failure may be told as a message or as a database error report, depending on where
        // it arises. The two are joined, and exactly one must have been given.
        const QStringList told = messageTexts() + core::shownDBErrors();
        ASSERT_EQ(told.size(), 1) << told.join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(told.first().contains(c.told)) << told.first().toStdString();
        // Still null, so the failed attempts have not used up a version number.
        EXPECT_TRUE(solutionRow().value(QStringLiteral("VERSIONNUMBER")).isNull());
    }
}

// --- where the password may go

TEST_F(StandaloneSolutionsTest, TheApiAddressMustBeHttpsOrThisComputer)
{
    struct Case {
        const char *typed;
        const char *base; // null: refused
    };
    const QList<Case> cases = {
        {"https://api.halvern.test/", "https://api.halvern.test"},
        {"api.halvern.test", "https://api.halvern.test"},
        {"  HTTPS://api.halvern.test:8443/v2 ", "HTTPS://api.halvern.test:8443/v2"},
        {"http://127.0.0.1:8080", "http://127.0.0.1:8080"},
        {"http://127.7.0.1", "http://127.7.0.1"},
        {"http://localhost:81/", "http://localhost:81"},
        {"http://[::1]:9000", "http://[::1]:9000"},
        {"http://api.halvern.test", nullptr},
        {"http://127.0.0.1.halvern.test", nullptr},
        {"http://10.0.0.1", nullptr},
        {"ftp://api.halvern.test", nullptr},
        {"", nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        QString base, refusal;
        const bool accepted = service::CheckSolutionApiAddress(QLatin1String(c.typed), base, refusal);
        EXPECT_EQ(accepted, c.base != nullptr) << refusal.toStdString();
        if (c.base)
            EXPECT_EQ(base, QLatin1String(c.base));
        else
            EXPECT_FALSE(refusal.isEmpty());
    }

    // A refused or missing address asks no password and sends nothing.
    TfrmStandaloneSolutions *f = openOn(QStringLiteral("SOL-1"));
    ASSERT_NE(f, nullptr);
    for (const QString &address : {QStringLiteral("http://api.halvern.test"), QString()}) {
        setAddress(address);
        ui::clearShownMessages();
        // Clicked directly rather than through upload(), since no password prompt may appear.
        QTest::mouseClick(f->btnUpload, Qt::LeftButton);
        settle();
        ASSERT_EQ(messageTexts().size(), 1);
        EXPECT_TRUE(messageTexts().first().contains(QStringLiteral("Halvern web API")));
    }
    EXPECT_TRUE(stub.requests("/providerid").empty());
}

TEST_F(StandaloneSolutionsTest, TheMakersDebugHostObeysTheSameRule)
{
    becomeMakerInstallation();
    TfrmStandaloneSolutions *f = openOn(QStringLiteral("SOL-1"));
    ASSERT_NE(f, nullptr);
    // A plain address elsewhere is refused before the password is asked.
    ui::clearShownMessages();
    // Only the host prompt is answered, as the refusal has to come before the one for the
    // password.
    answerPrompt(QStringLiteral("Enter debug API Host"), QStringLiteral("http://debug.halvern.test:8080"));
    QTest::mouseClick(f->btnUpload, Qt::LeftButton);
    settle();
    ASSERT_EQ(messageTexts().size(), 1);
    EXPECT_TRUE(stub.requests("/providerid").empty());

    // A second stub for the debugging: the check goes to the installation's
    // address (nothing typed), the package to the one typed for the post.
    SolutionApiStub debug;
    ui::clearShownMessages();
    // The first answer is empty but not null, so the dialog is accepted rather than cancelled and
    // the installation's own address is used for the check.
    answerPrompts({{QStringLiteral("Enter debug API Host"), QStringLiteral("")},
                   {QStringLiteral("Solution Provider Password"), QStringLiteral("pw")},
                   {QStringLiteral("Enter debug API Host"), QStringLiteral("http://127.0.0.1:%1").arg(debug.port())}});
    QTest::mouseClick(f->btnUpload, Qt::LeftButton);
    settle();
    EXPECT_EQ(stub.requests("/providerid").size(), 1u);
    // The installation's API sees the check only; the package must not go there as well.
    EXPECT_TRUE(stub.requests("/postsolution").empty());
    EXPECT_EQ(debug.requests("/postsolution").size(), 1u);
    EXPECT_EQ(messageTexts(), QStringList{QStringLiteral("The Solution was uploaded")});
}

TEST_F(StandaloneSolutionsTest, AnHttpsApiIsReachedOnlyWithACertificateItTrusts)
{
    testsupport::TestCertificates certs;
    ASSERT_TRUE(certs.makeAuthority("ca") && certs.makeServer("ca"));
    // Declared before the stub that borrows it, so it is destroyed after the stub has stopped it.
    httplib::SSLServer server(certs.path("server.crt").toLocal8Bit().constData(),
                              certs.path("server.key").toLocal8Bit().constData());
    SolutionApiStub secure(&server);
    setAddress(QStringLiteral("https://127.0.0.1:%1").arg(secure.port()));
    TfrmStandaloneSolutions *f = openOn(QStringLiteral("SOL-1"));
    ASSERT_NE(f, nullptr);

    // Not trusted: the failure is told and nothing is sent on.
    upload(f);
    // The connection fails at the certificate, before any request is sent, so the password has not
    // left the program.
    EXPECT_TRUE(secure.requests("/providerid").empty());
    ASSERT_EQ(messageTexts().size(), 1);
    EXPECT_NE(messageTexts().first(), QStringLiteral("The Solution was uploaded"));

    // The authority is named while the screen stays open; the next upload must pick the setting up
    // without a new screen.
    settings::writeValue(settings::Hive::LocalMachine, setting("HalvernAPICAFile"), certs.path("ca.crt"));
    upload(f);
    EXPECT_EQ(secure.requests("/postsolution").size(), 1u);
    EXPECT_EQ(messageTexts(), QStringList{QStringLiteral("The Solution was uploaded")});
    EXPECT_EQ(solutionRow().value(QStringLiteral("PRIVATECLIENTCODE")).toString(), QStringLiteral("CLIENT-7"));
}

// --- the screen

TEST_F(StandaloneSolutionsTest, TheScreenKeepsSolutionsAsTyped)
{
    QString title;
    QStringList captions;
    // Armed before the action runs, because the action opens the screen modally and returns only
    // after it is closed. That is also why the lambda may refer to the local variables.
    whenModal([&](QWidget *w) {
        title = w->windowTitle();
        if (auto *f = qobject_cast<TfrmStandaloneSolutions *>(w))
            for (int i = 0; i < f->DBView->columnCount(); ++i)
                captions << f->DBView->column(i)->caption();
        w->close();
    });
    core::dmModule()->MainActions->find(QStringLiteral("acSolutionPackage"))->execute();
    settle();
    EXPECT_EQ(title, QStringLiteral("Standalone Solutions"));
    EXPECT_EQ(captions, (QStringList{"Solution ID", "Solution Name", "Solution Description"}));

    // This time the screen is made directly and not modally, so the test can work on it step by
    // step.
    auto *f = new TfrmStandaloneSolutions;
    common::PrepareScreen(f);
    ASSERT_TRUE(activate(f));
    settle();
    f->acAdd->execute();
    settle();
    // Saved and uploaded versions are the API's to give.
    for (const char *shown : {"edtVersionNumber", "edtVersionDate", "edtPrivateClientCode"})
        EXPECT_TRUE(child<QLineEdit>(f, QLatin1String(shown))->isReadOnly()) << shown;
    // A solution that is not saved yet cannot be uploaded; the button is checked again after the
    // save.
    EXPECT_FALSE(f->btnUpload->isEnabled());
    saveAndExpect(f, QStringLiteral("Please enter a Solution ID"));
    // Differs from the existing SOL-1 only in letter case and must still count as a duplicate.
    typeInto(f, QStringLiteral("edtSolutionID"), QStringLiteral("sol-1"));
    saveAndExpect(f, QStringLiteral("Sorry - Duplicates are not allowed"));
    typeInto(f, QStringLiteral("edtSolutionID"), QStringLiteral("SOL-2"));
    typeInto(f, QStringLiteral("edtSolutionEmployee"), QStringLiteral("Bea Yard"));
    typeInto(f, QStringLiteral("edtSolutionName"), QStringLiteral("Yard kit"));
    auto *code = child<QLineEdit>(f, QStringLiteral("edtPrivateCode"));
    EXPECT_FALSE(code->isEnabled());
    QTest::mouseClick(child<QCheckBox>(f, QStringLiteral("chbxIsPrivate")), Qt::LeftButton, {}, QPoint(4, 6));
    settle();
    EXPECT_TRUE(code->isEnabled());
    typeInto(f, QStringLiteral("edtPrivateCode"), QStringLiteral("Y-1"));
    // The null text stands for a save that gives no message.
    saveAndExpect(f, QString());
    // The fields are joined in SQL, where a null part makes the whole result null, so one
    // comparison catches any field that was not stored.
    EXPECT_EQ(committed(QStringLiteral("select SOLUTIONEMPLOYEE || '|' || SOLUTIONNAME || '|' || ISPRIVATE || '|' || "
                                       "PRIVATESOLUTIONCODE from MOBILITYSOLUTIONS where SOLUTIONID = 'SOL-2'"))
                  .toString(),
              QStringLiteral("Bea Yard|Yard kit|1|Y-1"));
    EXPECT_TRUE(f->btnUpload->isEnabled());

    exec(QStringLiteral("update MOBILITYSOLUTIONS set PRIVATECLIENTCODE = 'GIVE-ME' where SOLUTIONID = 'SOL-2'"));
    // The code was written behind the screen's back, so the record is read again before the button
    // copies it.
    f->qryMasterEntry_->refreshRecord();
    ui::clearShownMessages();
    QTest::mouseClick(f->btnCopyCode, Qt::LeftButton);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("GIVE-ME"));
    EXPECT_EQ(messageTexts(), QStringList{QStringLiteral("Private code copied to clipboard")});
    f->close();
}

} // namespace
