// A record's documents folder kept in step with its linked-document rows:
// the files users drop in are registered, the rows of files gone are
// removed, files linked from elsewhere are copied in when the company asks
// for it, and nothing outside the folder's own visible files is touched.
#include "crmtest.h"

#include "common/documentfolders.h"
#include "reporting/documentfoldersync.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

using reporting::SyncDocumentFolder;

class AttachmentsTest : public crmtest::CrmTest {
protected:
    void SetUp() override
    {
        CrmTest::SetUp();
        ASSERT_TRUE(root.isValid());
        exec(QStringLiteral("update GENERALRULES set JOBANDASSEMBLYFOLDERS=1, COPYLINKEDDOCUMENTS=0, FOLDERPATH=:P"),
             {{QStringLiteral("P"), root.path()}});
        refreshReads();
    }

    void copyLinkedDocuments(bool on)
    {
        exec(QStringLiteral("update GENERALRULES set COPYLINKEDDOCUMENTS=:C"), {{QStringLiteral("C"), on ? 1 : 0}});
        refreshReads();
    }

    // The record's folder, made as the documents screens make it.
    QString folderOf(const QString &kind, const QString &key) const
    {
        EXPECT_TRUE(common::ForceDocumentFolder(kind, key, true));
        return root.filePath(kind + QStringLiteral("-Docs/") + key);
    }

    static void writeFile(const QString &path, const QByteArray &content = QByteArrayLiteral("x"))
    {
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
        f.write(content);
    }

    static QByteArray contentOf(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }

    void addRow(const QString &name, const QString &type, const QString &key, const QString &file) const
    {
        exec(QStringLiteral("insert into DOCUMENTMASTER (DOCUMENTNAME, DOCUMENTTYPE, LINKEDTO, DOCUMENTFILE) "
                            "values (:N, :T, :K, :F)"),
             {{QStringLiteral("N"), name}, {QStringLiteral("T"), type}, {QStringLiteral("K"), key},
              {QStringLiteral("F"), file}});
    }

    // Every row as "name|type|linked to|file|for invoice", by name (capitals
    // first); the
    // temporary root written as "<root>".
    QStringList rows() const
    {
        const QString all =
            committed(QStringLiteral("select list(R, ascii_char(10)) from (select DOCUMENTNAME || '|' || DOCUMENTTYPE "
                                     "|| '|' || LINKEDTO || '|' || DOCUMENTFILE || '|' || "
                                     "coalesce(COPYPROPERTYTOSALESINVOICES, 0) as R from DOCUMENTMASTER "
                                     "order by DOCUMENTNAME, DOCUMENTTYPE)"))
                .toString();
        QStringList out = all.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        for (QString &r : out)
            r.replace(root.path(), QStringLiteral("<root>"));
        return out;
    }

    QTemporaryDir root;
    QTemporaryDir elsewhere;
};

TEST_F(AttachmentsTest, DroppedFilesAreRegisteredAndTheRowsOfRemovedOnesGo)
{
    const QString folder = folderOf(QStringLiteral("Customer"), QStringLiteral("Harbour Marine"));
    EXPECT_TRUE(QDir(root.filePath(QStringLiteral("Customer-Docs/Harbour Marine"))).exists());
    writeFile(folder + QStringLiteral("/contract.pdf"));
    SyncDocumentFolder(QStringLiteral("Customer"), QStringLiteral("Harbour Marine"), false, false);
    EXPECT_EQ(rows(), QStringList{QStringLiteral("contract|Customer|Harbour Marine|<root>/Customer-Docs/Harbour "
                                                 "Marine/contract.pdf|0")});

    // A second file with a long name, and the supplier of the same name
    // with a document of its own, which the customer's folder never touches.
    writeFile(folder + QStringLiteral("/Harbour Marine annual maintenance agreement signed copy 2026.pdf"));
    addRow(QStringLiteral("price list"), QStringLiteral("Supplier"), QStringLiteral("Harbour Marine"),
           folder + QStringLiteral("/contract.pdf"));
    SyncDocumentFolder(QStringLiteral("Customer"), QStringLiteral("Harbour Marine"), false, false);
    SyncDocumentFolder(QStringLiteral("Customer"), QStringLiteral("Harbour Marine"), false, false);
    const QStringList both{
        QStringLiteral("Harbour Marine annua... agreement signed copy 2026|Customer|Harbour Marine|"
                       "<root>/Customer-Docs/Harbour Marine/"
                       "Harbour Marine annual maintenance agreement signed copy 2026.pdf|0"),
        QStringLiteral("contract|Customer|Harbour Marine|<root>/Customer-Docs/Harbour Marine/contract.pdf|0"),
        QStringLiteral("price list|Supplier|Harbour Marine|<root>/Customer-Docs/Harbour Marine/contract.pdf|0")};
    EXPECT_EQ(rows(), both);

    ASSERT_TRUE(QFile::remove(folder + QStringLiteral("/contract.pdf")));
    SyncDocumentFolder(QStringLiteral("Customer"), QStringLiteral("Harbour Marine"), false, false);
    EXPECT_EQ(rows(), (QStringList{both[0], both[2]}));

    // A record whose folder is not there (not made yet, or its share out of
    // reach) keeps its rows.
    addRow(QStringLiteral("survey"), QStringLiteral("Customer"), QStringLiteral("Quay Traders"),
           root.filePath(QStringLiteral("Customer-Docs/Quay Traders/survey.pdf")));
    SyncDocumentFolder(QStringLiteral("Customer"), QStringLiteral("Quay Traders"), false, false);
    EXPECT_EQ(rows().size(), 3);
}

TEST_F(AttachmentsTest, TheNameOfAFileAndTheTypeOfAKind)
{
    const std::pair<const char *, const char *> names[] = {
        {"/d/Quote.pdf", "Quote"},
        {"/d/report.pdf.pdf", "report"},
        {"/d/Plan.PDF.pdf", "Plan"},
        {"/d/readme", "readme"},
        {"/d/Harbour Marine annual maintenance agreement signed copy 2026.pdf",
         "Harbour Marine annua... agreement signed copy 2026"},
        // Fifty characters stay whole.
        {"/d/abcdefghijabcdefghijabcdefghijabcdefghijabcdefghij.doc",
         "abcdefghijabcdefghijabcdefghijabcdefghijabcdefghij"}};
    for (const auto &[file, name] : names)
        EXPECT_EQ(reporting::FolderDocumentName(QLatin1String(file)), QLatin1String(name)) << file;
    const std::pair<const char *, const char *> types[] = {
        {"Purchase", "Purchasing"}, {"PURCHASE", "Purchasing"}, {"Invoice", "Sales Invoice"},
        {"invoice", "Sales Invoice"}, {"Job", "Job"},           {"Purchasing", "Purchasing"}};
    for (const auto &[kind, type] : types)
        EXPECT_EQ(reporting::FolderDocumentType(QLatin1String(kind)), QLatin1String(type)) << kind;
}

TEST_F(AttachmentsTest, AFileLinkedFromElsewhereIsCopiedInOnlyWhenTheCompanyAsks)
{
    const QString folder = folderOf(QStringLiteral("Job"), QStringLiteral("10045"));
    const QString plan = elsewhere.filePath(QStringLiteral("plan.dwg"));
    const QString gone = elsewhere.filePath(QStringLiteral("old.dwg"));
    writeFile(plan, "drawing");
    addRow(QStringLiteral("plan"), QStringLiteral("Job"), QStringLiteral("10045"), plan);
    addRow(QStringLiteral("old"), QStringLiteral("Job"), QStringLiteral("10045"), gone);
    // A share out of reach and a web address are not taken for gone files.
    addRow(QStringLiteral("share"), QStringLiteral("Job"), QStringLiteral("10045"),
           QStringLiteral("/no-such-share/drawings/share.dwg"));
    addRow(QStringLiteral("web"), QStringLiteral("Job"), QStringLiteral("10045"),
           QStringLiteral("https://example.test/spec.pdf"));

    SyncDocumentFolder(QStringLiteral("Job"), QStringLiteral("10045"), false, false);
    const QStringList kept{QStringLiteral("plan|Job|10045|") + plan + QStringLiteral("|0"),
                           QStringLiteral("share|Job|10045|/no-such-share/drawings/share.dwg|0"),
                           QStringLiteral("web|Job|10045|https://example.test/spec.pdf|0")};
    EXPECT_EQ(rows(), kept);
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("/plan.dwg")));

    copyLinkedDocuments(true);
    SyncDocumentFolder(QStringLiteral("Job"), QStringLiteral("10045"), false, false);
    EXPECT_EQ(rows(),
              (QStringList{QStringLiteral("plan|Job|10045|<root>/Job-Docs/10045/plan.dwg|0"), kept[1], kept[2]}));
    EXPECT_EQ(contentOf(folder + QStringLiteral("/plan.dwg")), QByteArray("drawing"));
    EXPECT_EQ(contentOf(plan), QByteArray("drawing"));
    // The copy is the registered file now: nothing more to do.
    SyncDocumentFolder(QStringLiteral("Job"), QStringLiteral("10045"), false, false);
    EXPECT_EQ(rows().size(), 3);
}

TEST_F(AttachmentsTest, AFileOfTheSameNameInTheFolderIsNeverOverwritten)
{
    copyLinkedDocuments(true);
    const QString folder = folderOf(QStringLiteral("Job"), QStringLiteral("10045"));
    writeFile(folder + QStringLiteral("/plan.dwg"), "the folder's own");
    const QString plan = elsewhere.filePath(QStringLiteral("plan.dwg"));
    writeFile(plan, "drawing");
    addRow(QStringLiteral("outside plan"), QStringLiteral("Job"), QStringLiteral("10045"), plan);
    SyncDocumentFolder(QStringLiteral("Job"), QStringLiteral("10045"), false, false);
    EXPECT_EQ(contentOf(folder + QStringLiteral("/plan.dwg")), QByteArray("the folder's own"));
    EXPECT_EQ(rows(), (QStringList{QStringLiteral("outside plan|Job|10045|") + plan + QStringLiteral("|0"),
                                   QStringLiteral("plan|Job|10045|<root>/Job-Docs/10045/plan.dwg|0")}));
}

TEST_F(AttachmentsTest, AServiceSheetsForcedSyncMarksItsRowsForTheJobsInvoice)
{
    copyLinkedDocuments(true);
    const QString plan = elsewhere.filePath(QStringLiteral("plan.dwg"));
    writeFile(plan);
    const struct {
        const char *kind;
        const char *key;
        bool force;
        const char *flag; // of the new and the re-pointed row
    } cases[] = {{"Job", "J1", true, "1"}, {"Job", "J2", false, "0"}, {"Sales", "S3", true, "0"}};
    for (const auto &c : cases) {
        const QString kind = QLatin1String(c.kind), key = QLatin1String(c.key);
        const QString folder = folderOf(kind, key);
        writeFile(folder + QStringLiteral("/sheet.pdf"));
        addRow(QStringLiteral("plan"), kind, key, plan);
        SyncDocumentFolder(kind, key, c.force, true);
        const QString flags =
            committed(QStringLiteral("select list(DOCUMENTNAME || '=' || coalesce(COPYPROPERTYTOSALESINVOICES, 0)) "
                                     "from (select * from DOCUMENTMASTER where LINKEDTO=:K order by DOCUMENTNAME)"),
                      {{QStringLiteral("K"), key}})
                .toString();
        EXPECT_EQ(flags,
                  QStringLiteral("plan=%1,sheet=%1").arg(QLatin1String(c.flag)))
            << c.key;
    }
    // The kind "Purchase" keeps its own folder and writes "Purchasing" rows.
    const QString folder = folderOf(QStringLiteral("Purchase"), QStringLiteral("PO7"));
    writeFile(folder + QStringLiteral("/quote.pdf"));
    SyncDocumentFolder(QStringLiteral("Purchase"), QStringLiteral("PO7"), true, false);
    EXPECT_EQ(committed(QStringLiteral("select DOCUMENTTYPE from DOCUMENTMASTER where LINKEDTO='PO7'")).toString(),
              QStringLiteral("Purchasing"));
}

TEST_F(AttachmentsTest, HiddenFilesSubFoldersAndLinksLeavingTheFolderAreLeftAlone)
{
    const QString folder = folderOf(QStringLiteral("Customer"), QStringLiteral("Harbour Marine"));
    const QString secret = elsewhere.filePath(QStringLiteral("secret.pdf"));
    writeFile(secret);
    writeFile(folder + QStringLiteral("/visible.pdf"));
    writeFile(folder + QStringLiteral("/.hidden.pdf"));
    writeFile(folder + QStringLiteral("/drawings/inner.pdf"));
    ASSERT_TRUE(QFile::link(secret, folder + QStringLiteral("/outside.pdf")));
    ASSERT_TRUE(QFile::link(elsewhere.path(), folder + QStringLiteral("/linked folder")));
    ASSERT_TRUE(QFile::link(elsewhere.filePath(QStringLiteral("nothing.pdf")), folder + QStringLiteral("/broken.pdf")));
    // A hidden file someone registered by hand stays registered.
    addRow(QStringLiteral("by hand"), QStringLiteral("Customer"), QStringLiteral("Harbour Marine"),
           folder + QStringLiteral("/.hidden.pdf"));

    SyncDocumentFolder(QStringLiteral("Customer"), QStringLiteral("Harbour Marine"), false, false);
    EXPECT_EQ(rows(),
              (QStringList{QStringLiteral("by hand|Customer|Harbour Marine|<root>/Customer-Docs/Harbour "
                                          "Marine/.hidden.pdf|0"),
                           QStringLiteral("visible|Customer|Harbour Marine|<root>/Customer-Docs/Harbour "
                                          "Marine/visible.pdf|0")}));
    for (const char *kept : {"/visible.pdf", "/.hidden.pdf", "/drawings/inner.pdf"})
        EXPECT_TRUE(QFile::exists(folder + QLatin1String(kept))) << kept;
    EXPECT_TRUE(QFile::exists(secret));
}

TEST_F(AttachmentsTest, AFailureMidWayLeavesTheRowsAndTheFilesAsTheyWere)
{
    copyLinkedDocuments(true);
    const QString folder = folderOf(QStringLiteral("Job"), QStringLiteral("10045"));
    writeFile(folder + QStringLiteral("/new.pdf"));
    addRow(QStringLiteral("removed"), QStringLiteral("Job"), QStringLiteral("10045"),
           folder + QStringLiteral("/removed.pdf"));
    for (const char *name : {"first", "second"}) {
        const QString file = elsewhere.filePath(QLatin1String(name) + QStringLiteral(".dwg"));
        writeFile(file);
        addRow(QLatin1String(name), QStringLiteral("Job"), QStringLiteral("10045"), file);
    }
    // The second re-pointing fails, after the first one's copy and its own,
    // while the marker constant exists.
    exec(QStringLiteral("create exception TEST_FAIL 'forced'"));
    exec(QStringLiteral("create trigger TEST_FAIL_SECOND for DOCUMENTMASTER before update as begin"
                        " if (new.DOCUMENTNAME = 'second' and exists(select 1 from USERDEFINEDCONSTANTS"
                        " where CONSTANTNAME = 'FAILSYNC')) then exception TEST_FAIL; end"));
    exec(QStringLiteral("insert into USERDEFINEDCONSTANTS (CONSTANTNAME, CONSTANTVALUE) values ('FAILSYNC', 'x')"));
    const QStringList before = rows();
    ASSERT_EQ(before.size(), 3);

    EXPECT_ANY_THROW(SyncDocumentFolder(QStringLiteral("Job"), QStringLiteral("10045"), false, false));
    EXPECT_EQ(rows(), before);
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("new.pdf")});
    EXPECT_TRUE(QFile::exists(elsewhere.filePath(QStringLiteral("first.dwg"))));
    EXPECT_TRUE(QFile::exists(elsewhere.filePath(QStringLiteral("second.dwg"))));

    exec(QStringLiteral("delete from USERDEFINEDCONSTANTS where CONSTANTNAME = 'FAILSYNC'"));
    ui::clearShownMessages();
    SyncDocumentFolder(QStringLiteral("Job"), QStringLiteral("10045"), false, false);
    EXPECT_EQ(rows(), (QStringList{QStringLiteral("first|Job|10045|<root>/Job-Docs/10045/first.dwg|0"),
                                   QStringLiteral("new|Job|10045|<root>/Job-Docs/10045/new.pdf|0"),
                                   QStringLiteral("second|Job|10045|<root>/Job-Docs/10045/second.dwg|0")}));
}

} // namespace
