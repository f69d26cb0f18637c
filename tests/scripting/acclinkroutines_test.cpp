// The accounting link's log and ledger-settings routines on a fresh company
// copy: the posting log of a batch, the stored ledger script of a style,
// its sign-in identity and realm, and the failed-batches button.
#include "scripttest.h"

#include "core/frmmain.h"
#include "platform/db/session.h"
#include "platform/script/engine.h"
#include "scripting/acclinkroutines.h"
#include "scripting/scriptingservices.h"

#include <QBuffer>
#include <QThread>

namespace {

class AccLinkRoutinesTest : public scripttest::CompanyTest {
protected:
    void SetUp() override
    {
        CompanyTest::SetUp();
        execOn(company,
               {QStringLiteral("insert into GENERALLEDGERSETTINGS (ACCLINKOUTPUTSTYLE, OAUTHUID, REALMID, LEDGERSCRIPT) "
                               "values ('Quickbooks Online', 'UID-QBO-1', 'R1', 'old')"),
                QStringLiteral("insert into GENERALLEDGERSETTINGS (ACCLINKOUTPUTSTYLE, OAUTHUID, REALMID) "
                               "values ('Xero', 'UID-XERO-1', 'RX')")});
    }

    // The JOURNALPOSTING rows as committed: "batch|status|text" joined by ";".
    QString postingLog() const
    {
        db::Database &database = testsupport::sharedAttachment(company);
        db::Transaction read(&database, db::TransactionParams::read());
        db::Query q(&database,
                    QStringLiteral("select BATCHFILENO, POSTINGSTATUS, ERRORMESSAGE from JOURNALPOSTING "
                                   "order by BATCHFILENO, SYSUNIQUEID"),
                    &read);
        q.execute();
        QStringList rows;
        while (q.next())
            rows << q.value(0).toString() + QLatin1Char('|') + q.value(1).toString() + QLatin1Char('|')
                    + q.value(2).toString();
        q.close();
        read.commit();
        return rows.join(QLatin1Char(';'));
    }

    QString settingOf(const QString &Column, const QString &Style) const
    {
        return valueFrom(company, QStringLiteral("select %1 from GENERALLEDGERSETTINGS where ACCLINKOUTPUTSTYLE = '%2'")
                                      .arg(Column, Style))
            .toString();
    }
};

TEST_F(AccLinkRoutinesTest, ABatchKeepsOneLogRowWithItsLastFailure)
{
    EXPECT_TRUE(scripting::RecordJournalPostingError(7, QStringLiteral("a")));
    EXPECT_EQ(postingLog(), QStringLiteral("7|Finished|a"));
    EXPECT_TRUE(scripting::RecordJournalPostingError(7, QStringLiteral("b")));
    EXPECT_TRUE(scripting::RecordJournalPostingError(9, QStringLiteral("Script Failed: M")));
    EXPECT_EQ(postingLog(), QStringLiteral("7|Finished|b;9|Finished|Script Failed: M"));

    // A row the database made for the batch, still without text or status,
    // is the one written.
    execOn(company, {QStringLiteral("insert into JOURNALPOSTING (BATCHFILENO) values (12)")});
    EXPECT_TRUE(scripting::RecordJournalPostingError(12, QStringLiteral("Batch Terminated: down")));
    EXPECT_EQ(count(QStringLiteral("select count(*) from JOURNALPOSTING where BATCHFILENO = 12")), 1);
    EXPECT_EQ(postingLog(), QStringLiteral("7|Finished|b;9|Finished|Script Failed: M;12|Finished|Batch Terminated: down"));
}

TEST_F(AccLinkRoutinesTest, ALongFailureIsCutToWhatTheLogHolds)
{
    // An answer body quoted whole in a script's error can run past the
    // column; the first 4,000 characters are kept rather than nothing.
    const QString text = QStringLiteral("Script Failed: ") + QString(4100, QLatin1Char('x'));
    EXPECT_TRUE(scripting::RecordJournalPostingError(3, text));
    const QString stored =
        valueFrom(company, QStringLiteral("select ERRORMESSAGE from JOURNALPOSTING where BATCHFILENO = 3")).toString();
    EXPECT_EQ(stored.size(), 4000);
    EXPECT_EQ(stored, text.left(4000));
}

TEST_F(AccLinkRoutinesTest, ThePostingThreadLogsOnItsOwnAttachmentAndCommits)
{
    bool written = false;
    QString error;
    std::unique_ptr<QThread> worker(QThread::create([&] {
        try {
            written = scripting::RecordJournalPostingError(21, QStringLiteral("Script Failed: from the worker"));
        } catch (const std::exception &e) {
            error = QString::fromUtf8(e.what());
        }
        db::endThreadSession();
    }));
    worker->start();
    ASSERT_TRUE(worker->wait(30000));
    EXPECT_TRUE(written) << error.toStdString();
    // Seen by another attachment: committed when the routine returned.
    EXPECT_EQ(postingLog(), QStringLiteral("21|Finished|Script Failed: from the worker"));
}

TEST_F(AccLinkRoutinesTest, ALedgerScriptIsStoredWholeForAnExistingStyleOnly)
{
    // A compiled script, as the editor and the update download store it,
    // with text beyond plain ASCII in its strings.
    script::Engine engine;
    engine.setText(QStringLiteral("var s: String;\nbegin\n  s := 'Caf\u00e9 \u20ac5';\nend."));
    ASSERT_FALSE(engine.compile().has_value());
    QBuffer compiled;
    compiled.open(QIODevice::ReadWrite);
    ASSERT_TRUE(engine.saveCompiled(compiled));
    const QByteArray form = compiled.data();
    // The caller's stream stands at its end after writing.
    ASSERT_EQ(compiled.pos(), form.size());

    EXPECT_TRUE(scripting::SetLedgerScript(QStringLiteral("Quickbooks Online"), compiled));
    EXPECT_EQ(scripting::GetLedgerScript(QStringLiteral("Quickbooks Online")), form);
    // What came back loads and runs as it was compiled.
    script::Engine loaded;
    QBuffer back;
    back.setData(scripting::GetLedgerScript(QStringLiteral("Quickbooks Online")));
    back.open(QIODevice::ReadOnly);
    ASSERT_FALSE(loaded.loadCompiled(back).has_value());
    ASSERT_TRUE(loaded.run().completed());
    EXPECT_EQ(loaded.value(QStringLiteral("s")).toVariant().toString(), QStringLiteral("Caf\u00e9 \u20ac5"));

    // The style is matched exactly, and no row is made for one without.
    QBuffer other;
    other.setData(QByteArray("other"));
    other.open(QIODevice::ReadOnly);
    for (const char *style : {"NoSuchStyle", "quickbooks online", "Quickbooks"}) {
        EXPECT_FALSE(scripting::SetLedgerScript(QString::fromLatin1(style), other)) << style;
        EXPECT_TRUE(scripting::GetLedgerScript(QString::fromLatin1(style)).isEmpty()) << style;
    }
    EXPECT_EQ(count(QStringLiteral("select count(*) from GENERALLEDGERSETTINGS")), 2);
    EXPECT_EQ(scripting::GetLedgerScript(QStringLiteral("Quickbooks Online")), form);
    EXPECT_TRUE(scripting::GetLedgerScript(QStringLiteral("Xero")).isEmpty());
}

TEST_F(AccLinkRoutinesTest, TheSignInIdentityAndRealmBelongToTheStyleAsWritten)
{
    EXPECT_EQ(scripting::GetLedgerOAuthUID(QStringLiteral("Quickbooks Online")), QStringLiteral("UID-QBO-1"));
    EXPECT_EQ(scripting::GetLedgerOAuthUID(QStringLiteral("Xero")), QStringLiteral("UID-XERO-1"));
    for (const char *style : {"NoSuchStyle", "QUICKBOOKS ONLINE", ""})
        EXPECT_EQ(scripting::GetLedgerOAuthUID(QString::fromLatin1(style)), QString()) << style;

    scripting::SetLedgerRealmID(QStringLiteral("Quickbooks Online"), QStringLiteral("R9"));
    EXPECT_EQ(settingOf(QStringLiteral("REALMID"), QStringLiteral("Quickbooks Online")), QStringLiteral("R9"));
    EXPECT_EQ(settingOf(QStringLiteral("REALMID"), QStringLiteral("Xero")), QStringLiteral("RX"));
    // Another spelling of the style changes nothing and makes no row.
    scripting::SetLedgerRealmID(QStringLiteral("quickbooks online"), QStringLiteral("R10"));
    scripting::SetLedgerRealmID(QStringLiteral("NoSuchStyle"), QStringLiteral("R11"));
    EXPECT_EQ(settingOf(QStringLiteral("REALMID"), QStringLiteral("Quickbooks Online")), QStringLiteral("R9"));
    EXPECT_EQ(count(QStringLiteral("select count(*) from GENERALLEDGERSETTINGS")), 2);
}

TEST_F(AccLinkRoutinesTest, TheMainWindowCountsTheFailedBatches)
{
    core::TfrmMain main;
    main.show();
    execOn(company, {QStringLiteral("insert into FINANCIALBATCHFILES (BATCHFILENO, BATCHFILESTATUS) values (1, 'Batch Failed')"),
                     QStringLiteral("insert into FINANCIALBATCHFILES (BATCHFILENO, BATCHFILESTATUS) values (2, 'Batch Succeeded')"),
                     QStringLiteral("insert into FINANCIALBATCHFILES (BATCHFILENO, BATCHFILESTATUS) values (3, 'Batch Failed')"),
                     QStringLiteral("insert into FINANCIALBATCHFILES (BATCHFILENO, BATCHFILESTATUS) values (4, 'Batch Failed')")});
    scripting::UpdateFailedBatchesButton();
    EXPECT_TRUE(main.btnFailedBatches->isVisible());
    EXPECT_EQ(main.btnFailedBatches->text(), QStringLiteral("3 Failed GL Batches"));

    // The data screens leave the accounting link to the desktop.
    core::run().DataScreensMode = true;
    scripting::UpdateFailedBatchesButton();
    core::run().DataScreensMode = false;
    EXPECT_FALSE(main.btnFailedBatches->isVisible());
    main.hide();
}

} // namespace
