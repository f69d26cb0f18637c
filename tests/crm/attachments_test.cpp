// A record's documents folder kept in step with its linked-document rows:
// the files users drop in are registered, the rows of files gone are
// removed, files linked from elsewhere are copied in when the company asks
// for it, and nothing outside the folder's own visible files is touched.
// Then the two documents screens driven as a user works them: Document
// Management's refusals, its type table and the owner it is opened for,
// and View Documents bringing an owner's folder in step as it shows and
// opening the files (never a program).
#include "partytest.h"

#include "common/documentfolders.h"
#include "crm/attachments/frmdocuments.h"
#include "crm/attachments/frmviewdocuments.h"
#include "crm/crmservices.h"
#include "platform/os/shell.h"
#include "platform/settings/settings.h"
#include "platform/ui/grideditors.h"
#include "reporting/documentfoldersync.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QUrl>

namespace {

using reporting::SyncDocumentFolder;

// Works with two temporary directories made anew for each test: root is the company's document
// path and holds folders such as "Customer-Docs/Harbour Marine", while elsewhere stands for places
// outside it. Both are removed with the fixture.
class AttachmentsTest : public partytest::PartyTest {
protected:
    void SetUp() override
    {
        PartyTest::SetUp();
        // The path is about to be written to the database, so a directory that could not be made
        // must stop here. A fatal failure in SetUp also keeps the test body from running.
        ASSERT_TRUE(root.isValid());
        // Copying starts switched off. Tests that need it call copyLinkedDocuments(true) before
        // the sync they want to see it in.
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
        // EXPECT and not ASSERT, because ASSERT can only be used in a function that returns void.
        // The path returned is built here by the naming rule: kind "Job" and key "10045" give
        // "Job-Docs/10045" under root.
        EXPECT_TRUE(common::ForceDocumentFolder(kind, key, true));
        return root.filePath(kind + QStringLiteral("-Docs/") + key);
    }

    // Makes missing parent directories first and replaces a file that is already there. The file
    // is closed when f goes out of scope, so the content can be read as soon as the call returns.
    static void writeFile(const QString &path, const QByteArray &content = QByteArrayLiteral("x"))
    {
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
        f.write(content);
    }

    // A file that cannot be opened gives "<missing>", so a comparison tells it apart from an empty
    // file.
    static QByteArray contentOf(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }

    // Registers a file without touching the disk, so a row can point at something that does not
    // exist. It sets no SYSUNIQUEID and does not refresh the reads: tests that drive the screens
    // use addDocument, which does both.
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
        // The whole table comes back as one value, its rows joined by line feeds in the order of
        // the inner select. In SQL a null makes the joined text null and LIST leaves nulls out, so
        // a row needs name, type, link and file to appear; a null invoice flag is read as 0. An
        // empty table gives an empty list.
        const QString all =
            committed(QStringLiteral("select list(R, ascii_char(10)) from (select DOCUMENTNAME || '|' || DOCUMENTTYPE "
                                     "|| '|' || LINKEDTO || '|' || DOCUMENTFILE || '|' || "
                                     "coalesce(COPYPROPERTYTOSALESINVOICES, 0) as R from DOCUMENTMASTER "
                                     "order by DOCUMENTNAME, DOCUMENTTYPE)"))
                .toString();
        QStringList out = all.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // The root has a different name in each run, so it is replaced by a fixed word. Paths
        // under elsewhere stay as they are, and tests build those expectations from the path
        // itself.
        for (QString &r : out)
            r.replace(root.path(), QStringLiteral("<root>"));
        return out;
    }

    QTemporaryDir root;
    QTemporaryDir elsewhere;
};

// Follows one customer's folder through a first file, a second one, a repeated sync and a removal,
// with another owner's row alongside that must come through all of it unchanged.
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
    // This row has the same key and even the same file as the customer's document and differs only
    // in its type, so it shows whether the sync looks at type and key together.
    addRow(QStringLiteral("price list"), QStringLiteral("Supplier"), QStringLiteral("Harbour Marine"),
           folder + QStringLiteral("/contract.pdf"));
    SyncDocumentFolder(QStringLiteral("Customer"), QStringLiteral("Harbour Marine"), false, false);
    // The second run in a row must change nothing: the files are registered by now, and the list
    // below holds each of them once.
    SyncDocumentFolder(QStringLiteral("Customer"), QStringLiteral("Harbour Marine"), false, false);
    // The long name has 60 characters and is cut to 50: the first 20, "Harbour Marine annua", then
    // three dots, then the last 27, " agreement signed copy 2026". The file path keeps the full
    // name. Capitals sort first, which puts this row ahead of "contract".
    const QStringList both{
        QStringLiteral("Harbour Marine annua... agreement signed copy 2026|Customer|Harbour Marine|"
                       "<root>/Customer-Docs/Harbour Marine/"
                       "Harbour Marine annual maintenance agreement signed copy 2026.pdf|0"),
        QStringLiteral("contract|Customer|Harbour Marine|<root>/Customer-Docs/Harbour Marine/contract.pdf|0"),
        QStringLiteral("price list|Supplier|Harbour Marine|<root>/Customer-Docs/Harbour Marine/contract.pdf|0")};
    EXPECT_EQ(rows(), both);

    ASSERT_TRUE(QFile::remove(folder + QStringLiteral("/contract.pdf")));
    SyncDocumentFolder(QStringLiteral("Customer"), QStringLiteral("Harbour Marine"), false, false);
    // contract.pdf is gone for both owners, yet only the customer's row is removed. The supplier's
    // row for the same path stays, because it is not this folder's to judge.
    EXPECT_EQ(rows(), (QStringList{both[0], both[2]}));

    // A record whose folder is not there (not made yet, or its share out of
    // reach) keeps its rows.
    addRow(QStringLiteral("survey"), QStringLiteral("Customer"), QStringLiteral("Quay Traders"),
           root.filePath(QStringLiteral("Customer-Docs/Quay Traders/survey.pdf")));
    SyncDocumentFolder(QStringLiteral("Customer"), QStringLiteral("Quay Traders"), false, false);
    // The two rows left above and the survey. Its file does not exist either, but neither does its
    // folder, and a missing folder must not be read as all its files having been deleted.
    EXPECT_EQ(rows().size(), 3);
}

TEST_F(AttachmentsTest, TheNameOfAFileAndTheTypeOfAKind)
{
    // The names are worked out from the path alone, so no such files exist. The directory and the
    // extension are dropped, a doubled extension is dropped whole even when its case differs
    // ("Plan.PDF.pdf" gives "Plan"), and a name without an extension is kept.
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
    // Two kinds are stored under another type name, whatever their case: "Purchase" as
    // "Purchasing" and "Invoice" as "Sales Invoice". The other kinds tried here come back as they
    // were.
    const std::pair<const char *, const char *> types[] = {
        {"Purchase", "Purchasing"}, {"PURCHASE", "Purchasing"}, {"Invoice", "Sales Invoice"},
        {"invoice", "Sales Invoice"}, {"Job", "Job"},           {"Purchasing", "Purchasing"}};
    for (const auto &[kind, type] : types)
        EXPECT_EQ(reporting::FolderDocumentType(QLatin1String(kind)), QLatin1String(type)) << kind;
}

// Runs the same four rows through a sync with copying off and then with it on, so that the setting
// is the only difference between the two results.
TEST_F(AttachmentsTest, AFileLinkedFromElsewhereIsCopiedInOnlyWhenTheCompanyAsks)
{
    const QString folder = folderOf(QStringLiteral("Job"), QStringLiteral("10045"));
    const QString plan = elsewhere.filePath(QStringLiteral("plan.dwg"));
    const QString gone = elsewhere.filePath(QStringLiteral("old.dwg"));
    writeFile(plan, "drawing");
    addRow(QStringLiteral("plan"), QStringLiteral("Job"), QStringLiteral("10045"), plan);
    // The directory elsewhere exists, but old.dwg is never written to it. The file can thus be
    // seen to be missing, and its row has to go at the first sync, while for the share below not
    // even the directory can be found.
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
    // With copying off the row is left alone and nothing is put in the folder.
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("/plan.dwg")));

    copyLinkedDocuments(true);
    SyncDocumentFolder(QStringLiteral("Job"), QStringLiteral("10045"), false, false);
    // The existing row is pointed at the copy; no second row is added for the new file in the
    // folder, although that file would otherwise count as one dropped in.
    EXPECT_EQ(rows(),
              (QStringList{QStringLiteral("plan|Job|10045|<root>/Job-Docs/10045/plan.dwg|0"), kept[1], kept[2]}));
    EXPECT_EQ(contentOf(folder + QStringLiteral("/plan.dwg")), QByteArray("drawing"));
    // The file is copied, not moved: the original stays where it was with its content.
    EXPECT_EQ(contentOf(plan), QByteArray("drawing"));
    // The copy is the registered file now: nothing more to do.
    SyncDocumentFolder(QStringLiteral("Job"), QStringLiteral("10045"), false, false);
    EXPECT_EQ(rows().size(), 3);
}

// Both files are called plan.dwg, and the outside one is due to be copied in. The folder's file
// wins: it keeps its content and is registered on its own, and the outside row keeps pointing at
// its old place.
TEST_F(AttachmentsTest, AFileOfTheSameNameInTheFolderIsNeverOverwritten)
{
    copyLinkedDocuments(true);
    const QString folder = folderOf(QStringLiteral("Job"), QStringLiteral("10045"));
    writeFile(folder + QStringLiteral("/plan.dwg"), "the folder's own");
    const QString plan = elsewhere.filePath(QStringLiteral("plan.dwg"));
    writeFile(plan, "drawing");
    // The row is named "outside plan" because the sync will name the folder's file "plan", and the
    // two rows have to be told apart in the result.
    addRow(QStringLiteral("outside plan"), QStringLiteral("Job"), QStringLiteral("10045"), plan);
    SyncDocumentFolder(QStringLiteral("Job"), QStringLiteral("10045"), false, false);
    EXPECT_EQ(contentOf(folder + QStringLiteral("/plan.dwg")), QByteArray("the folder's own"));
    EXPECT_EQ(rows(), (QStringList{QStringLiteral("outside plan|Job|10045|") + plan + QStringLiteral("|0"),
                                   QStringLiteral("plan|Job|10045|<root>/Job-Docs/10045/plan.dwg|0")}));
}

// The flag needs both a forced sync and the kind "Job". J1 has both and gets 1, J2 is not forced
// and gets 0, S3 is forced but of kind "Sales" and gets 0.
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
        // Each case covers the two ways a row can be written: sheet.pdf lies in the folder and
        // gets a new row, while plan is already registered from outside and is pointed at its
        // copy. Both must carry the same flag.
        addRow(QStringLiteral("plan"), kind, key, plan);
        SyncDocumentFolder(kind, key, c.force, true);
        // LIST puts a comma between the values when no separator is given, so two flagged rows
        // read "plan=1,sheet=1".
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

// Only ordinary visible files directly in the folder are to be registered. Around one such file
// this sets a hidden file, a sub-folder with a file in it and three links, and expects neither
// rows for them nor any change to them.
TEST_F(AttachmentsTest, HiddenFilesSubFoldersAndLinksLeavingTheFolderAreLeftAlone)
{
    const QString folder = folderOf(QStringLiteral("Customer"), QStringLiteral("Harbour Marine"));
    const QString secret = elsewhere.filePath(QStringLiteral("secret.pdf"));
    writeFile(secret);
    writeFile(folder + QStringLiteral("/visible.pdf"));
    writeFile(folder + QStringLiteral("/.hidden.pdf"));
    writeFile(folder + QStringLiteral("/drawings/inner.pdf"));
    // On Unix these are symbolic links: one to a file outside the folder, one to a directory
    // outside, and one whose target does not exist. None of them may get a row.
    ASSERT_TRUE(QFile::link(secret, folder + QStringLiteral("/outside.pdf")));
    ASSERT_TRUE(QFile::link(elsewhere.path(), folder + QStringLiteral("/linked folder")));
    ASSERT_TRUE(QFile::link(elsewhere.filePath(QStringLiteral("nothing.pdf")), folder + QStringLiteral("/broken.pdf")));
    // A hidden file someone registered by hand stays registered.
    addRow(QStringLiteral("by hand"), QStringLiteral("Customer"), QStringLiteral("Harbour Marine"),
           folder + QStringLiteral("/.hidden.pdf"));

    SyncDocumentFolder(QStringLiteral("Customer"), QStringLiteral("Harbour Marine"), false, false);
    // Just two rows: the one added by hand, whose hidden file does exist and so is not taken for a
    // removed one, and the single visible file.
    EXPECT_EQ(rows(),
              (QStringList{QStringLiteral("by hand|Customer|Harbour Marine|<root>/Customer-Docs/Harbour "
                                          "Marine/.hidden.pdf|0"),
                           QStringLiteral("visible|Customer|Harbour Marine|<root>/Customer-Docs/Harbour "
                                          "Marine/visible.pdf|0")}));
    for (const char *kept : {"/visible.pdf", "/.hidden.pdf", "/drawings/inner.pdf"})
        EXPECT_TRUE(QFile::exists(folder + QLatin1String(kept))) << kept;
    EXPECT_TRUE(QFile::exists(secret));
}

// Makes the sync fail after it has begun its work, then checks that the database and the folder
// are both as before, and at last that the same call succeeds once the cause is removed.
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
    // The trigger fires on updates, so it hits the re-pointing of "second" and leaves inserts and
    // deletes alone. It looks for the marker row each time, so deleting that row is enough to
    // switch the failure off.
    exec(QStringLiteral("create trigger TEST_FAIL_SECOND for DOCUMENTMASTER before update as begin"
                        " if (new.DOCUMENTNAME = 'second' and exists(select 1 from USERDEFINEDCONSTANTS"
                        " where CONSTANTNAME = 'FAILSYNC')) then exception TEST_FAIL; end"));
    exec(QStringLiteral("insert into USERDEFINEDCONSTANTS (CONSTANTNAME, CONSTANTVALUE) values ('FAILSYNC', 'x')"));
    const QStringList before = rows();
    // "removed", "first" and "second". new.pdf lies in the folder but has no row yet, so the sync
    // has an insert, a delete and two copies to do.
    ASSERT_EQ(before.size(), 3);

    EXPECT_ANY_THROW(SyncDocumentFolder(QStringLiteral("Job"), QStringLiteral("10045"), false, false));
    // The insert for new.pdf, the delete of "removed" and the re-pointing of "first" have to be
    // undone together with the update that failed.
    EXPECT_EQ(rows(), before);
    // A database rollback does not undo file copies, so the sync has to take its own copies out of
    // the folder again. A leftover first.dwg would show up here.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("new.pdf")});
    EXPECT_TRUE(QFile::exists(elsewhere.filePath(QStringLiteral("first.dwg"))));
    EXPECT_TRUE(QFile::exists(elsewhere.filePath(QStringLiteral("second.dwg"))));

    exec(QStringLiteral("delete from USERDEFINEDCONSTANTS where CONSTANTNAME = 'FAILSYNC'"));
    ui::clearShownMessages();
    // The repeat also depends on that clearing up: a first.dwg left behind would count as the
    // folder's own file, which is never overwritten, and "first" would keep its outside path.
    SyncDocumentFolder(QStringLiteral("Job"), QStringLiteral("10045"), false, false);
    EXPECT_EQ(rows(), (QStringList{QStringLiteral("first|Job|10045|<root>/Job-Docs/10045/first.dwg|0"),
                                   QStringLiteral("new|Job|10045|<root>/Job-Docs/10045/new.pdf|0"),
                                   QStringLiteral("second|Job|10045|<root>/Job-Docs/10045/second.dwg|0")}));
}

// ------------------------------------------------------------ the screens

class DocumentScreensTest : public AttachmentsTest {
protected:
    void SetUp() override
    {
        AttachmentsTest::SetUp();
        // Documents are not handed to the desktop: the replacement notes the path and reports
        // success. It captures this fixture, so TearDown has to take it out again before the
        // fixture is destroyed.
        os::setDesktopOpener([this](const QUrl &url) {
            opened << url.toLocalFile();
            return true;
        });
        addCustomer(QStringLiteral("Harbour Marine"));
        exec(QStringLiteral("insert into SUPPLIERMASTER (SYSUNIQUEID, SUPPLIER, SUPPLIERTYPE) "
                            "values (gen_id(SYSUNIQUEID, 1), 'Harbour Fasteners', 'Wholesale')"));
        refreshReads();
        ui::clearShownMessages();
    }

    void TearDown() override
    {
        // The windows are collected first and deleted afterwards, so the list of widgets is not
        // walked while it changes. Deleting one screen may take another with it; its QPointer is
        // then null and is passed over.
        QList<QPointer<ui::TScreenForm>> screens;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (qobject_cast<crm::TfrmDocuments *>(w) || qobject_cast<crm::TfrmViewDocuments *>(w))
                screens << static_cast<ui::TScreenForm *>(w);
        for (const QPointer<ui::TScreenForm> &f : screens) {
            if (!f)
                continue;
            // A test that stopped early can leave a new or changed document unsaved. It is
            // cancelled before its screen is deleted.
            if (f->qryMasterEntry_ && f->qryMasterEntry_->isEditing())
                f->qryMasterEntry_->cancel();
            delete f.data();
        }
        // Without this the opener would go on holding a pointer to a fixture that no longer
        // exists.
        os::setDesktopOpener({});
        AttachmentsTest::TearDown();
    }

    // Gives the first visible window of the type, or null. Hidden windows of the same type are
    // passed over, so a screen that was closed but not yet deleted is not mistaken for an open
    // one.
    template <class Form> static Form *shown()
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *f = qobject_cast<Form *>(w); f && f->isVisible())
                return f;
        return nullptr;
    }

    // The screen an open routine showed, made active.
    template <class Form> static Form *openedBy(void (*routine)(const QString &, const QString &),
                                                const QString &kind, const QString &key)
    {
        // The open routines return nothing, so the screen is looked up by its type afterwards. A
        // missing one is recorded as a failure here and comes back as null, which leaves it to the
        // test to stop.
        routine(kind, key);
        auto *f = shown<Form>();
        EXPECT_NE(f, nullptr) << kind.toStdString();
        if (f)
            activate(f);
        return f;
    }
    static crm::TfrmDocuments *openDocuments(const QString &kind, const QString &key)
    {
        return openedBy<crm::TfrmDocuments>(&crm::ShowDocumentManagement, kind, key);
    }
    static crm::TfrmViewDocuments *openViewer(const QString &kind, const QString &key)
    {
        return openedBy<crm::TfrmViewDocuments>(&crm::ViewDocuments, kind, key);
    }

    // The list's rows as "name|type|linked to".
    static QStringList listed(ui::TScreenForm *f)
    {
        QStringList out;
        db::DataSet &list = *f->qryMaster_;
        if (!list.isActive())
            return out;
        // This is the screen's own data set, so walking it moves the screen's current row. The
        // position is noted here and restored at the end if there was one; otherwise a later View
        // or Enter would act on another document.
        const int at = list.recNo();
        list.first();
        while (!list.eof()) {
            const auto text = [&list](const char *field) { return list.fieldByName(QLatin1String(field)).asString(); };
            out << text("DOCUMENTNAME") + QLatin1Char('|') + text("DOCUMENTTYPE") + QLatin1Char('|') + text("LINKEDTO");
            list.next();
        }
        if (at >= 0)
            list.moveTo(at);
        return out;
    }

    static QString lastMessage()
    {
        // Gives an empty string when nothing was shown, since last() must not be called on an
        // empty list.
        return ui::shownMessages().isEmpty() ? QString() : ui::shownMessages().last().text;
    }

    static void choose(QComboBox *combo, const QString &value)
    {
        ASSERT_TRUE(combo);
        combo->setFocus();
        const int at = combo->findText(value);
        ASSERT_GE(at, 0) << value.toStdString() << " is not offered";
        // Steps towards the entry one key at a time. Setting the index from code would not send
        // the signal that a user's choice sends, and a screen that listens for it would not react.
        // The text must match an entry exactly, including case.
        while (combo->currentIndex() != at) {
            QTest::keyClick(combo, combo->currentIndex() < at ? Qt::Key_Down : Qt::Key_Up);
            QCoreApplication::processEvents();
        }
    }

    // The file button, with Path chosen in the open-file dialog.
    void chooseFile(crm::TfrmDocuments *f, const QString &path)
    {
        ASSERT_NE(f->btnFile, nullptr);
        ASSERT_TRUE(f->btnFile->isVisible() && f->btnFile->isEnabled());
        // Set up before the click, because the file dialog is modal and the click does not return
        // until it has been closed.
        whenModal([path](QWidget *modal) {
            auto *dialog = qobject_cast<QFileDialog *>(modal);
            ASSERT_NE(dialog, nullptr) << "no file dialog";
            // This is the object name of the name box in Qt's own file dialog. A dialog drawn by
            // the platform has no such child, so the test depends on Qt's dialog being used.
            auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
            ASSERT_NE(name, nullptr);
            name->setText(path);
            // accept() is protected in QFileDialog but public in QDialog. The call through the
            // base class is allowed and, being virtual, still runs the file dialog's version.
            static_cast<QDialog *>(dialog)->accept();
        });
        QTest::mouseClick(f->btnFile, Qt::LeftButton);
        QCoreApplication::processEvents();
        // The screen takes the keys again once the dialog has gone.
        activate(f);
    }

    // Registers a document for the screens to list: unlike addRow it takes a SYSUNIQUEID from the
    // generator, and it refreshes the reads afterwards.
    void addDocument(const QString &name, const QString &type, const QString &key, const QString &file) const
    {
        exec(QStringLiteral("insert into DOCUMENTMASTER (SYSUNIQUEID, DOCUMENTNAME, DOCUMENTTYPE, LINKEDTO, "
                            "DOCUMENTFILE) values (gen_id(SYSUNIQUEID, 1), :N, :T, :K, :F)"),
             {{QStringLiteral("N"), name}, {QStringLiteral("T"), type}, {QStringLiteral("K"), key},
              {QStringLiteral("F"), file}});
        refreshReads();
    }

    // The paths handed to the desktop opener, in order. An empty list means that nothing was
    // opened.
    QStringList opened;
};

// Fills in one field after another and tries to save after each, so that each refusal names the
// next blank field: name, type, link and then file.
TEST_F(DocumentScreensTest, EachBlankFieldRefusesTheSaveInTurnAndTheDocumentStaysInEdit)
{
    const QString contract = elsewhere.filePath(QStringLiteral("contract.pdf"));
    writeFile(contract);
    crm::TfrmDocuments *f = openDocuments(QString(), QString());
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Document Management"));
    QTest::keyClick(f, Qt::Key_F5);
    ASSERT_EQ(f->qryMasterEntry_->state(), db::DataSetState::Insert);
    EXPECT_EQ(QApplication::focusWidget(), child(f, QStringLiteral("edtDocumentName")));
    // Nothing but a type chosen, "Linked To" cannot be typed into.
    EXPECT_FALSE(child(f, QStringLiteral("edtLinkedTo"))->isEnabled());

    // The messages are cleared first, so that the one checked comes from this attempt to save. The
    // document must then still be in insert, with nothing written to the table.
    const auto refusedWith = [&](const char *message) {
        ui::clearShownMessages();
        QTest::keyClick(f, Qt::Key_F6);
        EXPECT_EQ(lastMessage(), QLatin1String(message));
        EXPECT_EQ(f->qryMasterEntry_->state(), db::DataSetState::Insert);
        EXPECT_EQ(count(QStringLiteral("select count(*) from DOCUMENTMASTER")), 0);
    };
    // Three spaces count as blank, so a name has to hold more than white space.
    typeInto(f, QStringLiteral("edtDocumentName"), QStringLiteral("   "));
    refusedWith("Please enter a Document Name");
    typeInto(f, QStringLiteral("edtDocumentName"), QStringLiteral("Service contract"));
    refusedWith("Please select a Document Type");
    choose(child<QComboBox>(f, QStringLiteral("cbxDocumentType")), QStringLiteral("Customer"));
    refusedWith("Please select a link for this document");
    auto *link = child<ui::TButtonEdit>(f, QStringLiteral("edtLinkedTo"));
    EXPECT_TRUE(link->isEnabled());
    // Choosing the type has enabled the box and given it the customer lookup, 1015.
    EXPECT_EQ(link->tag(), 1015);
    typeInto(f, QStringLiteral("edtLinkedTo"), QStringLiteral("Harbour Marine"));
    // Tab leaves the box, so that the typed link is taken over before the save is tried.
    QTest::keyClick(link, Qt::Key_Tab);
    refusedWith("Please enter a Filename");
    // Each refusal kept what was typed.
    EXPECT_EQ(f->qryMasterEntry_->fieldByName(QStringLiteral("DOCUMENTNAME")).asString(),
              QStringLiteral("Service contract"));
    chooseFile(f, contract);
    ui::clearShownMessages();
    QTest::keyClick(f, Qt::Key_F6);
    EXPECT_FALSE(f->qryMasterEntry_->isEditing()) << lastMessage().toStdString();
    EXPECT_EQ(committed(QStringLiteral("select DOCUMENTNAME || '|' || DOCUMENTTYPE || '|' || LINKEDTO || '|' || "
                                       "DOCUMENTFILE from DOCUMENTMASTER"))
                  .toString(),
              QStringLiteral("Service contract|Customer|Harbour Marine|") + contract);
    // Back on the list the new document is the current row.
    f->pcMaster->setCurrentWidget(f->tsList);
    EXPECT_EQ(listed(f), QStringList{QStringLiteral("Service contract|Customer|Harbour Marine")});
    EXPECT_TRUE(f->acView->isEnabled());
    // Closing the screen must leave its own settings key behind, which is checked next.
    f->close();
    EXPECT_TRUE(settings::keyExists(settings::Hive::CurrentUser, QStringLiteral("\\Software\\Tarvane\\Documents")));
}

// A link names a record of one type, so changing the type has to clear it. Otherwise "Harbour
// Marine", a customer, would remain as the link of a supplier's document.
TEST_F(DocumentScreensTest, ASavedDocumentGivenAnotherTypeLosesItsLink)
{
    addDocument(QStringLiteral("Terms"), QStringLiteral("Customer"), QStringLiteral("Harbour Marine"),
                elsewhere.filePath(QStringLiteral("terms.pdf")));
    crm::TfrmDocuments *f = openDocuments(QString(), QString());
    ASSERT_NE(f, nullptr);
    f->DBView->setFocus();
    QTest::keyClick(f->DBView, Qt::Key_Return);
    ASSERT_EQ(f->pcMaster->currentWidget(), f->tsEntry);
    auto *link = child<ui::TButtonEdit>(f, QStringLiteral("edtLinkedTo"));
    EXPECT_EQ(link->text(), QStringLiteral("Harbour Marine"));
    choose(child<QComboBox>(f, QStringLiteral("cbxDocumentType")), QStringLiteral("Supplier"));
    // Choosing another type is enough to put the saved document into edit; no edit command is
    // given first.
    EXPECT_EQ(f->qryMasterEntry_->state(), db::DataSetState::Edit);
    EXPECT_TRUE(f->qryMasterEntry_->fieldByName(QStringLiteral("LINKEDTO")).asString().isEmpty());
    EXPECT_EQ(link->tag(), 1001);
    ui::clearShownMessages();
    QTest::keyClick(f, Qt::Key_F6);
    EXPECT_EQ(lastMessage(), QStringLiteral("Please select a link for this document"));
    EXPECT_TRUE(f->qryMasterEntry_->isEditing());
    // The refused save wrote nothing: the stored row still has the old type together with the old
    // link, not the new type with an empty one.
    EXPECT_EQ(committed(QStringLiteral("select DOCUMENTTYPE || '|' || LINKEDTO from DOCUMENTMASTER")).toString(),
              QStringLiteral("Customer|Harbour Marine"));
    typeInto(f, QStringLiteral("edtLinkedTo"), QStringLiteral("Harbour Fasteners"));
    QTest::keyClick(link, Qt::Key_Tab);
    QTest::keyClick(f, Qt::Key_F6);
    EXPECT_EQ(committed(QStringLiteral("select DOCUMENTTYPE || '|' || LINKEDTO from DOCUMENTMASTER")).toString(),
              QStringLiteral("Supplier|Harbour Fasteners"));
}

// Opens the screen once per type and compares the check boxes, the caption and the lookup with a
// table. A new type needs a row here that names each box it shows.
TEST_F(DocumentScreensTest, TheTypeOfADocumentDecidesItsBoxesAndTheLookupOfItsLink)
{
    // boxes names the check boxes that must be showing; those not named must be hidden. Rows that
    // leave out printCaption get the wording for orders.
    struct Case {
        const char *type;
        int lookup; // 0: "Linked To" is not typed
        QStringList boxes;
        const char *printCaption = "Print / Email with order";
    };
    const QStringList all = {"chbxCopyToJobs",         "chbxCopyToSales",     "chbxCopyToPurchases",
                             "chbxCopyToAssemblies",   "chbxPrintWithOrder",  "chbxPrintWithStatement",
                             "chbxPrintWithQuote",     "chbxCopyToSalesInvoice"};
    const QStringList itemBoxes = {"chbxCopyToJobs", "chbxCopyToSales", "chbxCopyToPurchases", "chbxCopyToAssemblies",
                                   "chbxPrintWithOrder", "chbxPrintWithQuote"};
    // The numbers are those of this screen. "Sales Invoice" has 1096 here, while the e-mail
    // assignment uses 1095 for the type of the same name.
    const QList<Case> cases = {
        {"Item", 1004, itemBoxes},
        {"Descriptor", 1010, itemBoxes},
        {"Labour", 1063,
         {"chbxCopyToJobs", "chbxCopyToSales", "chbxCopyToAssemblies", "chbxPrintWithOrder", "chbxPrintWithQuote"}},
        {"Company Asset", 1053, {"chbxCopyToJobs", "chbxCopyToSales"}},
        {"Employee", 1040, {}},
        {"Customer", 1015, {"chbxCopyToJobs", "chbxCopyToSales", "chbxPrintWithStatement"}},
        {"Supplier", 1001, {"chbxCopyToPurchases"}},
        {"Project", 1054, {"chbxCopyToJobs", "chbxCopyToSales"}},
        {"Knowledge Base", 1072, {}},
        {"Template Task", 1073, {"chbxCopyToJobs", "chbxCopyToSales"}},
        {"Job", 1075, {"chbxPrintWithOrder", "chbxPrintWithQuote", "chbxCopyToSalesInvoice"}},
        {"Customer Asset", 1055, {"chbxCopyToJobs", "chbxPrintWithOrder", "chbxPrintWithQuote"}},
        {"Purchasing", 1085, {"chbxPrintWithOrder"}},
        {"Sales", 1092, {"chbxPrintWithOrder", "chbxPrintWithQuote", "chbxCopyToSalesInvoice"}},
        {"Assembly", 1082, {"chbxPrintWithOrder"}},
        {"Call Ticket", 1130, {}},
        {"PurchaseShip", 1138, {}},
        {"Sales Invoice", 1096, {"chbxPrintWithOrder"}, "Print / Email with invoice"},
        {"Item Batch", 0, {"chbxPrintWithOrder"}, "Print / Email with invoice"},
        // Compared ignoring case, stored as passed.
        {"sales invoice", 1096, {"chbxPrintWithOrder"}, "Print / Email with invoice"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.type);
        // Opened on the type as its main-menu command opens it: a new
        // document takes the type, which stays.
        crm::TfrmDocuments *f = openDocuments(QLatin1String(c.type), QString());
        ASSERT_NE(f, nullptr);
        QTest::keyClick(f, Qt::Key_F5);
        ASSERT_EQ(f->qryMasterEntry_->state(), db::DataSetState::Insert);
        EXPECT_EQ(f->qryMasterEntry_->fieldByName(QStringLiteral("DOCUMENTTYPE")).asString(), QLatin1String(c.type));
        EXPECT_FALSE(child(f, QStringLiteral("cbxDocumentType"))->isEnabled());
        // Checked in both directions, so a box too many fails like a missing one. isHidden looks
        // at the box's own state, whereas isVisible would also be false if a parent were not
        // showing.
        for (const QString &box : all)
            EXPECT_EQ(!child(f, box)->isHidden(), c.boxes.contains(box)) << box.toStdString();
        EXPECT_FALSE(child(f, QStringLiteral("chbxCorrespondence"))->isHidden());
        EXPECT_EQ(child<QCheckBox>(f, QStringLiteral("chbxPrintWithOrder"))->text(), QLatin1String(c.printCaption));
        auto *link = child<ui::TButtonEdit>(f, QStringLiteral("edtLinkedTo"));
        // "Item Batch" has lookup 0: its link cannot be typed, and the tag is then not checked.
        EXPECT_EQ(link->isEnabled(), c.lookup != 0);
        if (c.lookup) {
            EXPECT_EQ(link->tag(), c.lookup);
        }
        QTest::keyClick(f, Qt::Key_F7);
        // No new document may be left pending when the loop opens the screen for the next type.
        f->qryMasterEntry_->cancel();
    }
}

// Opened for one owner, the screen fixes type and link for new documents, lists and searches only
// that owner's rows, and brings the owner's folder in step when a document is saved.
TEST_F(DocumentScreensTest, OpenedForAnOwnerItsNewDocumentsAreItsOwnAndItsFolderIsKeptInStep)
{
    const QString folder = folderOf(QStringLiteral("Customer"), QStringLiteral("Harbour Marine"));
    writeFile(folder + QStringLiteral("/survey.pdf"));
    writeFile(folder + QStringLiteral("/order form.pdf"));
    addDocument(QStringLiteral("Price list"), QStringLiteral("Supplier"), QStringLiteral("Harbour Marine"),
                elsewhere.filePath(QStringLiteral("prices.pdf")));
    crm::TfrmDocuments *f = openDocuments(QStringLiteral("Customer"), QStringLiteral("Harbour Marine"));
    ASSERT_NE(f, nullptr);
    // Another owner's documents under the same key are not listed.
    EXPECT_TRUE(listed(f).isEmpty());
    // Two files already lie in the owner's folder, but the list was empty a moment ago: opening
    // this screen does not register them, unlike opening the viewer.
    QTest::keyClick(f, Qt::Key_F5);
    EXPECT_FALSE(child(f, QStringLiteral("cbxDocumentType"))->isEnabled());
    EXPECT_FALSE(child(f, QStringLiteral("edtLinkedTo"))->isEnabled());
    typeInto(f, QStringLiteral("edtDocumentName"), QStringLiteral("Survey"));
    // A file already in the owner's folder: registered once, by this save.
    chooseFile(f, folder + QStringLiteral("/survey.pdf"));
    QTest::keyClick(f, Qt::Key_F6);
    ASSERT_FALSE(f->qryMasterEntry_->isEditing()) << lastMessage().toStdString();
    // "order form.pdf" was never chosen, so its row shows that the save synchronised the folder.
    // survey.pdf has a single row with the typed name "Survey", so the sync recognised the file as
    // registered although its own name for it would have been "survey".
    EXPECT_EQ(rows(), (QStringList{
                          QStringLiteral("Price list|Supplier|Harbour Marine|") +
                              elsewhere.filePath(QStringLiteral("prices.pdf")) + QStringLiteral("|0"),
                          QStringLiteral("Survey|Customer|Harbour Marine|<root>/Customer-Docs/Harbour "
                                         "Marine/survey.pdf|0"),
                          QStringLiteral("order form|Customer|Harbour Marine|<root>/Customer-Docs/Harbour Marine/"
                                         "order form.pdf|0")}));
    f->pcMaster->setCurrentWidget(f->tsList);
    EXPECT_EQ(listed(f), (QStringList{QStringLiteral("Survey|Customer|Harbour Marine"),
                                      QStringLiteral("order form|Customer|Harbour Marine")}));

    // The documents listed for the owner: the saved one keeps its type and
    // link locked too, and the search stays within the owner.
    f->GridSearch->setText(QStringLiteral("price"));
    // The search word aims at the supplier's "Price list", which has the same key. Finding nothing
    // shows that the search is held to the customer's documents.
    QTest::keyClick(f->GridSearch, Qt::Key_Return);
    EXPECT_TRUE(listed(f).isEmpty());
    f->GridSearch->setText(QStringLiteral("order"));
    QTest::keyClick(f->GridSearch, Qt::Key_Return);
    EXPECT_EQ(listed(f), QStringList{QStringLiteral("order form|Customer|Harbour Marine")});

    // The purchase order's documents are filed under "Purchasing": opened
    // with its notes word the screen shows none of them.
    addDocument(QStringLiteral("Quote"), QStringLiteral("Purchasing"), QStringLiteral("PO7"),
                elsewhere.filePath(QStringLiteral("quote.pdf")));
    f = openDocuments(QStringLiteral("Purchase"), QStringLiteral("PO7"));
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(listed(f).isEmpty());
    // The type is matched ignoring case, but it is not translated: "purchasing" finds the row,
    // while "Purchase" above did not, even though the folder sync turns that word into
    // "Purchasing".
    f = openDocuments(QStringLiteral("purchasing"), QStringLiteral("PO7"));
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(listed(f), QStringList{QStringLiteral("Quote|Purchasing|PO7")});
    f = openDocuments(QString(), QString());
    ASSERT_NE(f, nullptr);
    // Without type and key the screen lists everything: "Price list", "Survey", "order form" and
    // "Quote".
    EXPECT_EQ(listed(f).size(), 4);
}

// The viewer synchronises the folder each time it is opened for an owner, so the test changes the
// folder or the setting and opens it again to see the effect.
TEST_F(DocumentScreensTest, TheViewerRegistersTheOwnersFolderAsItShowsAndDropsTheRowsOfRemovedFiles)
{
    addDocument(QStringLiteral("Price list"), QStringLiteral("Supplier"), QStringLiteral("Harbour Marine"),
                elsewhere.filePath(QStringLiteral("prices.pdf")));
    crm::TfrmViewDocuments *v = openViewer(QStringLiteral("Customer"), QStringLiteral("Harbour Marine"));
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->windowTitle(), QStringLiteral("View Documents"));
    const QString folder = root.filePath(QStringLiteral("Customer-Docs/Harbour Marine"));
    // Nothing in this test made the folder: opening the viewer did, so there is a place to drop
    // files into from the start.
    EXPECT_TRUE(QDir(folder).exists());
    EXPECT_TRUE(listed(v).isEmpty());
    EXPECT_FALSE(v->acView->isEnabled());
    // One owner's list shows neither the type nor the owner.
    EXPECT_FALSE(v->DBView->columnByFieldName(QStringLiteral("DOCUMENTTYPE"))->isVisible());
    EXPECT_FALSE(v->DBView->columnByFieldName(QStringLiteral("LINKEDTO"))->isVisible());

    writeFile(folder + QStringLiteral("/contract.pdf"));
    writeFile(folder + QStringLiteral("/Harbour Marine annual maintenance agreement signed copy 2026.pdf"));
    // The files were added while the viewer was already open, so it is opened once more to read
    // the folder again.
    v = openViewer(QStringLiteral("Customer"), QStringLiteral("Harbour Marine"));
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(listed(v), (QStringList{QStringLiteral("Harbour Marine annua... agreement signed copy 2026|Customer|"
                                                     "Harbour Marine"),
                                      QStringLiteral("contract|Customer|Harbour Marine")}));
    EXPECT_TRUE(v->acView->isEnabled());

    ASSERT_TRUE(QFile::remove(folder + QStringLiteral("/contract.pdf")));
    v = openViewer(QStringLiteral("Customer"), QStringLiteral("Harbour Marine"));
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(listed(v), QStringList{QStringLiteral("Harbour Marine annua... agreement signed copy 2026|Customer|"
                                                    "Harbour Marine")});
    // The supplier's prices.pdf does not exist, yet its row stays: the customer's sync does not
    // judge other owners' files.
    EXPECT_EQ(count(QStringLiteral("select count(*) from DOCUMENTMASTER where DOCUMENTTYPE = 'Supplier'")), 1);

    // A file registered from elsewhere is copied in only while the company
    // asks for it.
    const QString plan = elsewhere.filePath(QStringLiteral("plan.dwg"));
    writeFile(plan, "drawing");
    addDocument(QStringLiteral("plan"), QStringLiteral("Customer"), QStringLiteral("Harbour Marine"), plan);
    v = openViewer(QStringLiteral("Customer"), QStringLiteral("Harbour Marine"));
    ASSERT_NE(v, nullptr);
    // Reads the stored path afresh at each call, so the same lambda serves before and after the
    // copy.
    const auto planFile = [this] {
        return committed(QStringLiteral("select DOCUMENTFILE from DOCUMENTMASTER where DOCUMENTNAME = 'plan'"))
            .toString();
    };
    EXPECT_EQ(planFile(), plan);
    copyLinkedDocuments(true);
    v = openViewer(QStringLiteral("Customer"), QStringLiteral("Harbour Marine"));
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(planFile(), folder + QStringLiteral("/plan.dwg"));
    EXPECT_EQ(contentOf(folder + QStringLiteral("/plan.dwg")), QByteArray("drawing"));

    // One type: the owners shown, the type not.
    v = openViewer(QStringLiteral("Supplier"), QString());
    // With a type but no owner the rows can belong to different suppliers, so the column with the
    // owner has to show, while the type is the same throughout and stays hidden.
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(listed(v), QStringList{QStringLiteral("Price list|Supplier|Harbour Marine")});
    EXPECT_FALSE(v->DBView->columnByFieldName(QStringLiteral("DOCUMENTTYPE"))->isVisible());
    EXPECT_TRUE(v->DBView->columnByFieldName(QStringLiteral("LINKEDTO"))->isVisible());
    v->close();
    EXPECT_TRUE(settings::keyExists(settings::Hive::CurrentUser, QStringLiteral("\\Software\\Tarvane\\DocView")));
}

// Goes from the viewer to Document Management and back. The owner must travel along, so that the
// new document is linked without typing, and the viewer must notice the new row by itself.
TEST_F(DocumentScreensTest, AddEditLeadsToTheOwnersDocumentsAndTheViewerShowsTheNewOneWhenBack)
{
    const QString letter = elsewhere.filePath(QStringLiteral("letter.odt"));
    writeFile(letter);
    crm::TfrmViewDocuments *v = openViewer(QStringLiteral("Supplier"), QStringLiteral("Harbour Fasteners"));
    ASSERT_NE(v, nullptr);
    QTest::mouseClick(v->findChild<QPushButton *>(QStringLiteral("btnAddEdit")), Qt::LeftButton);
    auto *f = shown<crm::TfrmDocuments>();
    ASSERT_NE(f, nullptr);
    activate(f);
    EXPECT_EQ(f->kind(), QStringLiteral("Supplier"));
    EXPECT_EQ(f->key(), QStringLiteral("Harbour Fasteners"));
    QTest::keyClick(f, Qt::Key_F5);
    EXPECT_EQ(child<ui::TButtonEdit>(f, QStringLiteral("edtLinkedTo"))->text(), QStringLiteral("Harbour Fasteners"));
    typeInto(f, QStringLiteral("edtDocumentName"), QStringLiteral("Letter"));
    chooseFile(f, letter);
    QTest::keyClick(f, Qt::Key_F6);
    ASSERT_FALSE(f->qryMasterEntry_->isEditing()) << lastMessage().toStdString();
    // The viewer still has its old, empty list while the other screen is in front. It is read
    // again when the viewer becomes active, and not at the moment of the save.
    EXPECT_TRUE(listed(v).isEmpty());
    f->close();
    activate(v);
    EXPECT_EQ(listed(v), QStringList{QStringLiteral("Letter|Supplier|Harbour Fasteners")});
    EXPECT_TRUE(v->acView->isEnabled());
}

// Tries each way of opening a document, the button, Enter, a double click and the other screen's
// "View", and compares what reached the desktop opener with what the user was told.
TEST_F(DocumentScreensTest, ViewOpensADocumentNeverAProgramAndNothingForABlankFile)
{
    const QString letter = elsewhere.filePath(QStringLiteral("letter.odt"));
    const QString script = elsewhere.filePath(QStringLiteral("backup.sh"));
    writeFile(letter);
    writeFile(script, "#!/bin/sh\necho run\n");
    // The names begin with "a" and "b" so that the letter is the first row and the script the
    // last, which first() and last() rely on below.
    addDocument(QStringLiteral("a letter"), QStringLiteral("Customer"), QStringLiteral("Harbour Marine"), letter);
    addDocument(QStringLiteral("b script"), QStringLiteral("Customer"), QStringLiteral("Harbour Marine"), script);
    crm::TfrmViewDocuments *v = openViewer(QStringLiteral("Customer"), QStringLiteral("Harbour Marine"));
    ASSERT_NE(v, nullptr);
    v->qryMaster_->first();
    QTest::mouseClick(v->findChild<QPushButton *>(QStringLiteral("btnView")), Qt::LeftButton);
    // The refusals below have to leave this list at one entry. Their message alone would not prove
    // that the script was not opened as well.
    EXPECT_EQ(opened, QStringList{letter});
    EXPECT_TRUE(ui::shownMessages().isEmpty()) << lastMessage().toStdString();

    // The script, by Enter and by a double click: refused each time.
    v->qryMaster_->last();
    v->DBView->setFocus();
    QTest::keyClick(v->DBView, Qt::Key_Return);
    EXPECT_EQ(lastMessage(), QStringLiteral("For safety, programs and scripts are not opened: ") + script);
    // Cleared so that the message expected after the double click cannot be the one left by Enter.
    ui::clearShownMessages();
    // A double click as the mouse makes it: a click, then the second press.
    const QRect cell = v->DBView->visualRect(v->DBView->dataModel()->index(1, 1));
    QTest::mouseClick(v->DBView->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(v->DBView->viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_EQ(lastMessage(), QStringLiteral("For safety, programs and scripts are not opened: ") + script);
    EXPECT_EQ(opened, QStringList{letter});

    // Document Management's "View" refuses it the same way; a document
    // with no file opens nothing and says nothing.
    crm::TfrmDocuments *f = openDocuments(QStringLiteral("Customer"), QStringLiteral("Harbour Marine"));
    ASSERT_NE(f, nullptr);
    // Same order in this screen: the last row is the script.
    f->qryMaster_->last();
    ui::clearShownMessages();
    QTest::mouseClick(f->findChild<QPushButton *>(QStringLiteral("btnView")), Qt::LeftButton);
    EXPECT_EQ(lastMessage(), QStringLiteral("For safety, programs and scripts are not opened: ") + script);
    // A single space and not an empty value, so a path made of white space has to count as no
    // file.
    exec(QStringLiteral("update DOCUMENTMASTER set DOCUMENTFILE = ' ' where DOCUMENTNAME = 'a letter'"));
    refreshReads();
    f = openDocuments(QStringLiteral("Customer"), QStringLiteral("Harbour Marine"));
    ASSERT_NE(f, nullptr);
    f->qryMaster_->first();
    ui::clearShownMessages();
    f->acView->execute();
    EXPECT_TRUE(ui::shownMessages().isEmpty()) << lastMessage().toStdString();
    // Still the one opening from the start of the test: neither the refused script nor the blank
    // path added another.
    EXPECT_EQ(opened, QStringList{letter});
}

} // namespace
