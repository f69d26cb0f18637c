// The documents and images of a template task linked again to a new record:
// the rows copied, the files left where they are and shared; and which
// files of a documents folder count as hidden or as the system's.
#include "reportingtest.h"

#include "core/fieldlookups.h"
#include "core/workstation.h"
#include "platform/db/values.h"
#include "reporting/documentfoldersync.h"

#include <QDir>
#include <QFile>

#include <sys/stat.h>

namespace {

class TemplateCopiesTest : public reportingtest::ReportingTest {
protected:
    QString rowsOf(const QString &Sql) const { return db::variantText(committed(Sql)); }
};

// Each "Template Task" row of the key gets one row of the new type and link
// with its name, file and notes and no header key; rows of other tasks and
// kinds stay where they are, and the file itself is not copied. Within a
// transaction that is rolled back nothing remains.
TEST_F(TemplateCopiesTest, TemplateTaskRowsAreLinkedAgainWithTheirFilesShared)
{
    const QString folder = testsupport::scratchDir();
    const QString manual = folder + QStringLiteral("/winch manual.pdf");
    {
        QFile f(manual);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("%PDF-1.4");
    }
    exec(QStringLiteral("insert into DOCUMENTMASTER (DOCUMENTTYPE, LINKEDTO, DOCUMENTNAME, DOCUMENTFILE, DOCUMENTNOTES, "
                        "HEADERSYSUNIQUEID) values ('Template Task', 'WS-WORK', 'Winch manual', :F, 'Read first', 77)"),
         {{QStringLiteral("F"), manual}});
    exec(QStringLiteral("insert into DOCUMENTMASTER (DOCUMENTTYPE, LINKEDTO, DOCUMENTNAME, DOCUMENTFILE) values "
                        "('Template Task', 'WS-TEST', 'Test sheet', 'test.pdf')"));
    exec(QStringLiteral("insert into DOCUMENTMASTER (DOCUMENTTYPE, LINKEDTO, DOCUMENTNAME, DOCUMENTFILE) values "
                        "('Job', 'WS-WORK', 'Not a template', 'job.pdf')"));
    exec(QStringLiteral("insert into IMAGEMASTER (IMAGETYPE, LINKEDTO, IMAGENAME, IMAGEFILE, HEADERSYSUNIQUEID) values "
                        "('Template Task', 'WS-WORK', 'Winch drum', 'drum.png', 77)"));

    reporting::CopyTemplateTaskDocuments(QStringLiteral("Job"), QStringLiteral("10045"), QStringLiteral("WS-WORK"));
    reporting::CopyTemplateTaskImages(QStringLiteral("Job"), QStringLiteral("10045"), QStringLiteral("WS-WORK"));

    EXPECT_EQ(rowsOf(QStringLiteral(
                  "select list(DOCUMENTNAME || '|' || DOCUMENTFILE || '|' || coalesce(DOCUMENTNOTES, '') || '|' || "
                  "coalesce(HEADERSYSUNIQUEID, 0), ';') from DOCUMENTMASTER where DOCUMENTTYPE = 'Job' and "
                  "LINKEDTO = '10045'")),
              QStringLiteral("Winch manual|") + manual + QStringLiteral("|Read first|0"));
    EXPECT_EQ(rowsOf(QStringLiteral(
                  "select list(IMAGENAME || '|' || IMAGEFILE || '|' || coalesce(HEADERSYSUNIQUEID, 0), ';') from "
                  "IMAGEMASTER where IMAGETYPE = 'Job' and LINKEDTO = '10045'")),
              QStringLiteral("Winch drum|drum.png|0"));
    EXPECT_EQ(committed(QStringLiteral("select count(*) from DOCUMENTMASTER")).toInt(), 4);
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList{QStringLiteral("winch manual.pdf")});

    db::Database &database = core::companyDatabase();
    {
        db::Transaction t(&database, db::TransactionParams::write());
        reporting::CopyTemplateTaskDocuments(QStringLiteral("Job"), QStringLiteral("10046"), QStringLiteral("WS-WORK"),
                                             &t);
        reporting::CopyTemplateTaskImages(QStringLiteral("Job"), QStringLiteral("10046"), QStringLiteral("WS-WORK"), &t);
        t.rollback();
    }
    EXPECT_EQ(committed(QStringLiteral("select (select count(*) from DOCUMENTMASTER where LINKEDTO = '10046') + "
                                       "(select count(*) from IMAGEMASTER where LINKEDTO = '10046') from RDB$DATABASE"))
                  .toInt(),
              0);
}

// A name starting "." is hidden, wherever the dot is not; whatever is
// neither a regular file nor a link (a pipe, a folder) is the system's.
TEST_F(TemplateCopiesTest, HiddenAndSystemFilesAreToldByNameAndKind)
{
    const QString folder = testsupport::scratchDir();
    for (const char *name : {".desktop.ini", "plan.dwg", "report.v2.pdf"}) {
        QFile f(folder + QLatin1Char('/') + QLatin1String(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    ASSERT_EQ(::mkfifo(QFile::encodeName(folder + QStringLiteral("/pipe")).constData(), 0600), 0);
    ASSERT_TRUE(QDir(folder).mkdir(QStringLiteral("drawings")));
    ASSERT_TRUE(QFile::link(folder + QStringLiteral("/plan.dwg"), folder + QStringLiteral("/plan link.dwg")));
    ASSERT_TRUE(QFile::link(folder + QStringLiteral("/none"), folder + QStringLiteral("/broken")));
    struct Case {
        const char *name;
        bool hidden, system;
    } cases[] = {
        {".desktop.ini", true, false}, {"plan.dwg", false, false}, {"report.v2.pdf", false, false},
        {"pipe", false, true},         {"drawings", false, true},  {"plan link.dwg", false, false},
        {"broken", false, false},      {"missing.pdf", false, false},
    };
    for (const Case &c : cases) {
        const QString path = folder + QLatin1Char('/') + QLatin1String(c.name);
        EXPECT_EQ(core::IsFileHidden(path), c.hidden) << c.name;
        EXPECT_EQ(core::IsSystemFile(path), c.system) << c.name;
    }
}

} // namespace
