// The customer record's rules outside the screen: the addresses its e-mail
// and web fields may open, the documents folder, and the status the
// database gives a customer written without one.
#include "crmtest.h"

#include "common/documentfolders.h"
#include "crm/customers/customerrecord.h"
#include "crm/partyfields.h"
#include "platform/os/shell.h"

#include <QDir>
#include <QLineEdit>
#include <QTemporaryDir>

namespace {

using crm::TfrmCustomerMaster;

// Adds nothing to CrmTest; it gives these tests a suite name of their own.
class CustomerRecordTest : public crmtest::CrmTest {};

TEST_F(CustomerRecordTest, TheEmailAndWebFieldsOpenOnlyTheirKindOfAddress)
{
    // Each pair is the field's text and the link expected, where an empty link means refused.
    // Outer blanks are trimmed, and an @ alone is not enough: a text with path parts after it is
    // refused.
    const std::pair<const char *, const char *> mail[] = {
        {"office@harbour.example", "mailto:office@harbour.example"},
        {"  jo@quay.example ", "mailto:jo@quay.example"},
        {"", ""},
        {"not an address", ""},
        {"file:///etc/passwd", ""},
        {"/usr/bin/xterm", ""},
        {"a@b/../../x", ""}};
    for (const auto &[text, url] : mail)
        EXPECT_EQ(crm::PartyEmailLink(QLatin1String(text)).toString(), QLatin1String(url)) << text;
    // A text without a scheme gets http, and an upper-case scheme comes back in lower case. The
    // other schemes and the file paths listed give no link.
    const std::pair<const char *, const char *> web[] = {
        {"www.harbour.example", "http://www.harbour.example"},
        {"https://harbour.example/shop", "https://harbour.example/shop"},
        {"HTTP://harbour.example", "http://harbour.example"},
        {"", ""},
        {"file:///etc/passwd", ""},
        {"C:\\Windows\\notepad.exe", ""},
        {"javascript:alert(1)", ""},
        {"mailto:jo@quay.example", ""}};
    for (const auto &[text, url] : web)
        EXPECT_EQ(crm::PartyWebLink(QLatin1String(text)).toString(), QLatin1String(url)) << text;
}

TEST_F(CustomerRecordTest, TheOpenButtonsHandTheDesktopOnlyTheRecordsAddress)
{
    addCustomer(QStringLiteral("Harbour Marine"));
    exec(QStringLiteral("update CUSTOMERMASTER set CUSTOMEREMAIL='office@harbour.example', "
                        "CUSTOMERWEB='/usr/bin/xterm'"));
    refreshReads();
    QList<QUrl> opened;
    // Stands in for the desktop, so nothing is really opened; returning true reports success to
    // the caller.
    os::setDesktopOpener([&opened](const QUrl &url) {
        opened << url;
        return true;
    });
    TfrmCustomerMaster *f = openOn(QStringLiteral("Harbour Marine"));
    ASSERT_NE(f, nullptr);
    f->findChild<QAction *>(QStringLiteral("actOpenEmail"))->trigger();
    f->findChild<QAction *>(QStringLiteral("actOpenWeb"))->trigger();
    // Reset before the test ends, because the routine refers to the local list opened.
    os::setDesktopOpener({});
    // Both actions were triggered but one address arrived: the web field holds a program's path,
    // which gives no link.
    EXPECT_EQ(opened, QList<QUrl>{QUrl(QStringLiteral("mailto:office@harbour.example"))});
}

TEST_F(CustomerRecordTest, TheDocumentsFolderKeepsTheKeyInsideItsKind)
{
    // Characters such as slash, colon and star are dropped, so A/B:C*D? becomes ABCD and the key
    // stays a single folder name. A key that is just two dots, or has nothing left, gives an empty
    // path.
    const struct {
        const char *key;
        const char *folder;
    } cases[] = {{"Harbour Marine", "/docs/Customer-Docs/Harbour Marine"},
                 {"A/B:C*D?", "/docs/Customer-Docs/ABCD"},
                 {"..\\..\\etc", "/docs/Customer-Docs/....etc"},
                 {"..", ""},
                 {"/:*", ""}};
    for (const auto &c : cases)
        EXPECT_EQ(common::DocumentFolderPath(QStringLiteral("/docs/"), QStringLiteral("Customer"), QLatin1String(c.key)),
                  QLatin1String(c.folder))
            << c.key;
    EXPECT_TRUE(common::IsDocumentFolderType(QStringLiteral("Call Ticket")));
    EXPECT_FALSE(common::IsDocumentFolderType(QStringLiteral("Item")));
}

TEST_F(CustomerRecordTest, ANewCustomerSavedGetsItsDocumentsFolder)
{
    QTemporaryDir root;
    // The folder rule is switched on and pointed at the temporary directory before the screen
    // opens; QTemporaryDir removes the directory when the test ends.
    exec(QStringLiteral("update GENERALRULES set JOBANDASSEMBLYFOLDERS=1, FOLDERPATH=:P"),
         {{QStringLiteral("P"), root.path()}});
    refreshReads();
    TfrmCustomerMaster *f = openFromMenu();
    ASSERT_NE(f, nullptr);
    // F5 starts the new record and F6 below saves it.
    QTest::keyClick(f, Qt::Key_F5);
    auto *name = f->component<QLineEdit>("edtCustomer");
    QTest::keyClicks(name, QStringLiteral("Quay/Traders"));
    QTest::keyClick(name, Qt::Key_F6);
    EXPECT_FALSE(f->qryMasterEntry_->isEditing()) << messageTexts().join('|').toStdString();
    // The slash typed in the name is dropped, so one folder is made and not a Quay folder with
    // another inside it.
    EXPECT_TRUE(QDir(root.filePath(QStringLiteral("Customer-Docs/QuayTraders"))).exists());
}

TEST_F(CustomerRecordTest, ACustomerWrittenWithoutAStatusIsActive)
{
    // The nulls are written out, and a column default applies just to a column left out, so the
    // database has to replace them itself.
    exec(QStringLiteral("insert into CUSTOMERMASTER (CUSTOMER, CUSTOMERSTATUS, CUSTOMERSTYLE) values ('Bare Ltd', null, null)"));
    // The query names no customer, so it relies on this row being the sole one; Dormant Ltd is
    // added afterwards.
    EXPECT_EQ(committed(QStringLiteral("select CUSTOMERSTATUS||'/'||CUSTOMERSTYLE from CUSTOMERMASTER")).toString(),
              QStringLiteral("Active/Customer"));
    // An in-active customer is left off the list until it is asked for.
    addCustomer(QStringLiteral("Dormant Ltd"), QStringLiteral("InActive"));
    TfrmCustomerMaster *f = openFromMenu();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->qryMaster_->recordCount(), 1);
    // The click takes the in-active customer into the list, so the count goes from 1 to 2.
    f->chbxListStatus->click();
    EXPECT_EQ(f->qryMaster_->recordCount(), 2);
}

} // namespace
