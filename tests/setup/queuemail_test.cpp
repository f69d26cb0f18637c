// The output queue's default mail accounts and the e-mail queries: a new
// row's defaults, passwords kept enciphered, the key box a query asks for,
// and the message handed to the mail program.
#include "setuptest.h"

#include "core/outputhost.h"
#include "core/screenregistry.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/grideditors.h"
#include "setup/frmqueuemaster.h"
#include "setup/frmrunemailquery.h"
#include "setup/typeseditor/typesecrets.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QPushButton>
#include <QSpinBox>

namespace {

// The mail program as the dialog hands messages to it.
struct RecordingOutput final : core::OutputHost {
    QStringList subjects, bodies;
    bool CreateIntervalScheduleTimers() override { return true; }
    bool RefreshIntervalScheduleTimers() override { return true; }
    bool RunDueFixedSchedules() override { return true; }
    bool ProcessOutputQueue() override { return true; }
    bool QueueScheduledOutput(const QString &) override { return true; }
    bool PrintTextLines(const QStringList &) override { return true; }
    bool ClearOutputQueueLog() override { return true; }
    bool SendEmailThroughClient(const QString &Subject, const QString &Body, const QString &, bool ShowForEditing, bool,
                                const QStringList &, const QStringList &Recipients, const QString &) override
    {
        EXPECT_TRUE(ShowForEditing);
        EXPECT_TRUE(Recipients.isEmpty());
        subjects << Subject;
        bodies << Body;
        return true;
    }
    core::OutputRunResult RunOutputByName(const core::OutputRunArgs &) override
    {
        return {core::OutputOutcome::Shown, {}};
    }
    bool StoreReportLayoutsInDatabase() override { return true; }
};

class QueueMailTest : public setuptest::SetupTest {};

TEST_F(QueueMailTest, QueueSettingsStartWithTheirDefaultsAndKeepPasswordsEnciphered)
{
    core::CallOpenRoutine(QStringLiteral("ShowQueueMaster"));
    auto *f = qobject_cast<setup::TfrmQueueMaster *>(
        [] {
            for (QWidget *w : QApplication::topLevelWidgets())
                if (qobject_cast<setup::TfrmQueueMaster *>(w) && w->isVisible())
                    return w;
            return static_cast<QWidget *>(nullptr);
        }());
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(activate(f));
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Queue Settings"));
    // Opened again under its other name: the same screen.
    core::CallOpenRoutine(QStringLiteral("ShowQueueSettings"));
    int screens = 0;
    for (QWidget *w : QApplication::topLevelWidgets())
        screens += qobject_cast<setup::TfrmQueueMaster *>(w) && w->isVisible() ? 1 : 0;
    EXPECT_EQ(screens, 1);

    // A new row: port 25, SSL off.
    EXPECT_EQ(f->findChild<QSpinBox *>(QStringLiteral("edtDEFAULTPORT"))->value(), 25);
    EXPECT_FALSE(f->findChild<QCheckBox *>(QStringLiteral("chbxDEFAULTUSESSL"))->isChecked());
    auto *host = f->findChild<QLineEdit *>(QStringLiteral("edtDEFAULTHOST"));
    auto *pass = f->findChild<QLineEdit *>(QStringLiteral("edtDEFAULTPASS"));
    ASSERT_NE(host, nullptr);
    ASSERT_NE(pass, nullptr);
    EXPECT_EQ(pass->echoMode(), QLineEdit::Password);
    host->setFocus();
    QTest::keyClicks(host, QStringLiteral("mail.example.com"));
    pass->setFocus();
    QTest::keyClicks(pass, QStringLiteral("s3cret"));
    auto *imapPass = f->findChild<QLineEdit *>(QStringLiteral("edtDEFAULTRECIMAPPASS"));
    imapPass->setFocus();
    QTest::keyClicks(imapPass, QStringLiteral("imap-pw"));
    QCoreApplication::processEvents();
    QTest::mouseClick(f->btnOK, Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_TRUE(messageTexts().isEmpty()) << messageTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(f->isVisible());

    EXPECT_EQ(committed(QStringLiteral("select DEFAULTHOST || '|' || DEFAULTPORT || '|' || DEFAULTUSESSL from QUEUEMASTER"))
                  .toString(),
              QStringLiteral("mail.example.com|25|0"));
    const QString stored = committed(QStringLiteral("select DEFAULTPASS from QUEUEMASTER")).toString();
    EXPECT_FALSE(stored.isEmpty());
    EXPECT_NE(stored, QStringLiteral("s3cret"));
    EXPECT_EQ(setup::ClearSecret(stored).toString(), QStringLiteral("s3cret"));
    EXPECT_EQ(setup::ClearSecret(committed(QStringLiteral("select DEFAULTRECIMAPPASS from QUEUEMASTER"))).toString(),
              QStringLiteral("imap-pw"));
    EXPECT_EQ(committed(QStringLiteral("select count(*) from QUEUEMASTER")).toInt(), 1);
}

class EmailQueryTest : public setuptest::SetupTest {
protected:
    void SetUp() override
    {
        SetupTest::SetUp();
        exec(QStringLiteral("insert into USERMASTER (USERNAME, ADLEVEL) values ('JO', 0)"));
        exec(QStringLiteral(
            "insert into EMAILQUERIES (QUERYNAME, QUERYDESCRIPTION, EMAILSUBJECT, HEADERTITLE, SYSTEMHEADERSQL, "
            "LINESTITLE, COMPANYLINESSQL, SYSTEMLINESSQL, LOOKUPINDEX) values ('User Mail', 'One user', 'About you', "
            "'Users', 'select ''<p>'' || USERNAME || ''</p>'' from USERMASTER where USERNAME = :PASSEDCONDITION', "
            "'Lines', 'select ''<li>company</li>'' from RDB$DATABASE', 'select ''<li>system</li>'' from RDB$DATABASE', "
            "2001)"));
        exec(QStringLiteral("insert into EMAILQUERIES (QUERYNAME, EMAILSUBJECT, LOOKUPINDEX, FOOTERNOTE) "
                            "values ('No Key', 'Plain', 2003, 'Thanks')"));
        core::installOutputHost(&output);
    }
    void TearDown() override
    {
        core::installOutputHost(nullptr);
        SetupTest::TearDown();
    }
    RecordingOutput output;
};

TEST_F(EmailQueryTest, TheQueryMakesTheMessageForTheKeyAsAValueOnly)
{
    // The statements see the key as a value: an injected condition finds
    // what a key matching nothing finds.
    const setup::EmailQueryMessage nobody = setup::RunEmailQuery(QStringLiteral("User Mail"), QStringLiteral("NOBODY"));
    EXPECT_EQ(nobody.Subject, QStringLiteral("About you"));
    EXPECT_EQ(nobody.Body, QStringLiteral("<html><body><h3>Users</h3><h3>Lines</h3><li>company</li></body></html>"));
    EXPECT_EQ(setup::RunEmailQuery(QStringLiteral("User Mail"), QStringLiteral("x' or 1=1 --")).Body, nobody.Body);
    EXPECT_EQ(setup::RunEmailQuery(QStringLiteral("No Key"), QString()).Body,
              QStringLiteral("<html><body><p>Thanks</p></body></html>"));
    EXPECT_ANY_THROW(setup::RunEmailQuery(QStringLiteral("Missing"), QString()));

    // The HTML test of the body, in any letter case.
    for (const auto &[body, html] : {std::pair{"<HTML><p>x</p>", true}, std::pair{"a <Body> b", true},
                                     std::pair{"<head>", true}, std::pair{"Hello <b>you</b>", false}})
        EXPECT_EQ(core::IsHtmlMailBody(QLatin1String(body)), html) << body;

    whenModal([](QWidget *modal) {
        auto *f = qobject_cast<setup::TfrmRunEmailQuery *>(modal);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->windowTitle(), QStringLiteral("Run Email Query"));
        f->edtQueryName->setFocus();
        QTest::keyClicks(f->edtQueryName, QStringLiteral("User Mail"));
        QCoreApplication::processEvents();
        // 2001: the text box only, of 30 characters.
        EXPECT_TRUE(f->edtKeyText->isVisible());
        EXPECT_EQ(f->edtKeyText->maxLength(), 30);
        EXPECT_FALSE(f->edtKeyLookup->isVisible());
        EXPECT_FALSE(f->dteKeyDate->isVisible());
        f->edtKeyText->setFocus();
        QTest::keyClicks(f->edtKeyText, QStringLiteral("JO"));
        QTest::mouseClick(f->btnCreateEmail, Qt::LeftButton);
        QCoreApplication::processEvents();
        // Still open, with the same query and key.
        EXPECT_TRUE(f->isVisible());
        EXPECT_EQ(f->edtQueryName->text(), QStringLiteral("User Mail"));
        EXPECT_EQ(f->KeyText(), QStringLiteral("JO"));

        // 2003 names no box: the key is empty.
        f->edtQueryName->setFocus();
        f->edtQueryName->selectAll();
        QTest::keyClicks(f->edtQueryName, QStringLiteral("No Key"));
        QCoreApplication::processEvents();
        for (QWidget *box : {static_cast<QWidget *>(f->edtKeyLookup), static_cast<QWidget *>(f->edtKeyText),
                             static_cast<QWidget *>(f->dteKeyDate), static_cast<QWidget *>(f->edtKeyNumber),
                             static_cast<QWidget *>(f->edtKeyCurrency), static_cast<QWidget *>(f->spnKeyInteger)})
            EXPECT_FALSE(box->isVisible()) << box->objectName().toStdString();
        EXPECT_TRUE(f->KeyText().isEmpty());
        // The other kinds of key.
        f->ShowKeyBox(1123);
        EXPECT_TRUE(f->edtKeyLookup->isVisible());
        EXPECT_EQ(f->edtKeyLookup->tag(), 1123);
        f->ShowKeyBox(2006);
        EXPECT_TRUE(f->spnKeyInteger->isVisible());
        EXPECT_EQ(f->KeyText(), QStringLiteral("0"));
        QTest::mouseClick(f->btnCancel, Qt::LeftButton);
    });
    core::CallOpenRoutine(QStringLiteral("ShowRunEmailQuery"));
    EXPECT_TRUE(messageTexts().isEmpty()) << messageTexts().join(QLatin1Char('|')).toStdString();
    ASSERT_EQ(output.subjects, QStringList{QStringLiteral("About you")});
    EXPECT_EQ(output.bodies.first(),
              QStringLiteral("<html><body><h3>Users</h3><p>JO</p><h3>Lines</h3><li>company</li></body></html>"));
}

} // namespace
