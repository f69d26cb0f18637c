// "Customer Mobility": a customer's access to the companion product, and
// the new password that reaches the customer only by mail: it is stored,
// scrambled under the installation's key, once the mail was sent, and a
// mail not sent leaves the password the customer has.
#include "crmtest.h"

#include "core/standins.h"
#include "common/screenprep.h"
#include "crm/frmcustomermobility.h"
#include "platform/settings/settings.h"

#include <QPushButton>

namespace {

using crm::TfrmCustomerMobility;

// SetUp stores this value in the settings and the send test unscrambles with it, so both ends must
// use this one constant. A replacement must fit a quint16, 0 to 65535.
constexpr quint16 kKey = 29573;
// Compared whole with the last message shown, so a change of the screen's wording needs the same
// change here.
const QString kNotSent = QStringLiteral("The Mobility password was not changed, as the e-mail was not sent");

struct Mail {
    QString subject, body, sender, senderName;
    QStringList recipients;
    bool shownForEditing = false;
};

// Each test starts from a stored key, a company address and two customers, opens the screen on
// Quay Cafe, and compares three things: the mail caught in mails, the password column in the
// database, and the messages shown.
class CustomerMobilityTest : public crmtest::CrmTest {
protected:
    void SetUp() override
    {
        CrmTest::SetUp();
        // The key is stored as decimal text. It has to be there before a send;
        // AMailNotSentLeavesTheOldPassword takes it away again to see the send refused.
        settings::writeValue(settings::Hive::LocalMachine, settings::productKey() + QStringLiteral("\\MobilityPasswordKey"),
                             QString::number(kKey));
        // Written before the system settings are loaded, so that the loaded settings hold the
        // address which the send test expects as the sender.
        exec(QStringLiteral("update SYSTEMMASTER set COMPANYEMAIL = 'office@tarvane.test'"));
        core::LoadSystemSettings();
        addCustomer(QStringLiteral("Harbour Marine"));
        addCustomer(QStringLiteral("Quay Cafe"));
        // OLD is three characters, while six scrambled bytes take eight in Base64, so a new
        // password cannot be mistaken for it. Harbour Marine is left without a membership number,
        // which the count of 1 in the last test relies on.
        exec(QStringLiteral("update CUSTOMERMASTER set MEMBERSHIPNUMBER = 'QC-01', MOBILITYBTOBACTIVE = 1, "
                            "MOBILITYEMAILADDRESS = 'owner@quaycafe.test', MOBILITYPASSWORD = 'OLD' "
                            "where CUSTOMER = 'Quay Cafe'"));
        refreshReads();
        coretest::standIns().SendEmailThroughClient = [this](const QString &subject, const QString &body,
                                                             const QString &sender, bool show, bool,
                                                             const QStringList &, const QStringList &recipients,
                                                             const QString &senderName) {
            // The values go in by position and must follow the order of Mail's fields. The first
            // four are all strings, so two of them swapped would still compile.
            mails << Mail{subject, body, sender, senderName, recipients, show};
        };
    }

    void TearDown() override
    {
        coretest::standIns().SendEmailThroughClient = {};
        coretest::standIns().EmailClientSends = {};
        CrmTest::TearDown();
    }

    // The screen as its open routine makes it, shown and active but not
    // waited for.
    static TfrmCustomerMobility *openOn(const QString &customer)
    {
        auto *f = new TfrmCustomerMobility(customer);
        common::PrepareScreen(f);
        // EXPECT rather than ASSERT, because ASSERT returns without a value and so cannot be used
        // in a function that returns one.
        EXPECT_TRUE(activate(f));
        return f;
    }

    QString storedPassword() const
    {
        return committed(QStringLiteral("select MOBILITYPASSWORD from CUSTOMERMASTER where CUSTOMER='Quay Cafe'")).toString();
    }

    static void send(TfrmCustomerMobility *f)
    {
        // Cleared first, so that lastMessageText() afterwards speaks of this send and not of an
        // earlier one.
        ui::clearShownMessages();
        QTest::mouseClick(f->btnSendPassword, Qt::LeftButton);
        QCoreApplication::processEvents();
    }

    // The password the last mail gave out.
    QString mailedPassword() const
    {
        // Takes everything after the prefix, so text following the password would show up as a
        // length other than 6. With no mail, or a body without the prefix, the result is empty.
        const QString prefix = QStringLiteral("Your Mobility password: ");
        const QString body = mails.isEmpty() ? QString() : mails.last().body;
        const qsizetype at = body.indexOf(prefix);
        return at < 0 ? QString() : body.mid(at + prefix.size());
    }

    // In the order sent. GoogleTest makes a new fixture object for each test, so the list starts
    // empty.
    QList<Mail> mails;
};

TEST_F(CustomerMobilityTest, TheCustomersRelatedEntryOpensItsDetailModally)
{
    // The base class is named because this fixture's own openOn hides it and would open the
    // mobility screen instead of the customer's.
    crm::TfrmCustomerMaster *master = crmtest::CrmTest::openOn(QStringLiteral("Quay Cafe"));
    ASSERT_NE(master, nullptr);
    QString caption, customer;
    bool detail = false;
    // Set up before runLink, which does not return while the modal screen is open. The callback
    // therefore copies what is to be checked and closes the screen itself; the comparisons follow
    // once control is back.
    whenModal([&](QWidget *modal) {
        auto *f = qobject_cast<TfrmCustomerMobility *>(modal);
        ASSERT_NE(f, nullptr);
        caption = f->windowTitle();
        detail = f->pcMaster->currentWidget() == f->tsEntry;
        customer = f->qryMasterEntry_->fieldByName(QStringLiteral("CUSTOMER")).asString();
        f->close();
    });
    master->runLink(QStringLiteral("acCustomerMobility"));
    master->close();
    EXPECT_EQ(caption, QStringLiteral("Customer Mobility"));
    EXPECT_TRUE(detail);
    EXPECT_EQ(customer, QStringLiteral("Quay Cafe"));
}

TEST_F(CustomerMobilityTest, ASentMailGivesTheCustomerANewPasswordEachTime)
{
    TfrmCustomerMobility *f = openOn(QStringLiteral("Quay Cafe"));
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Customer Mobility"));
    ASSERT_EQ(f->pcMaster->currentWidget(), f->tsEntry);
    QStringList captions;
    for (const ui::TVerticalGridRow *r : f->EntryGrid->rows())
        captions << r->caption();
    EXPECT_EQ(captions, (QStringList{"Customer", "Membership/Mobility ID", "Activate Customer Mobility",
                                     "Mobility Settings Employee", "Mobility Registration Email Address",
                                     "Mobility Password"}));

    QStringList passwords;
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        send(f);
        // An ASSERT, since last() on an empty list is invalid. Round 0 expects one mail and round
        // 1 two, so each click sends exactly one.
        ASSERT_EQ(mails.size(), round + 1);
        const Mail &m = mails.last();
        const QString password = mailedPassword();
        EXPECT_EQ(password.size(), 6);
        EXPECT_EQ(m.body, QStringLiteral("Your Mobility ID: QC-01\rYour Mobility password: ") + password);
        EXPECT_EQ(m.subject, QStringLiteral("Tarvane Halvern Mobility"));
        EXPECT_EQ(m.sender, QStringLiteral("office@tarvane.test"));
        EXPECT_EQ(m.senderName, QStringLiteral("Tarvane"));
        EXPECT_EQ(m.recipients, QStringList{QStringLiteral("owner@quaycafe.test")});
        EXPECT_TRUE(m.shownForEditing);
        // What the companion product reads back with the same key: the
        // scrambled bytes, every one of them kept.
        const auto bytes = QByteArray::fromBase64Encoding(storedPassword().toLatin1(),
                                                          QByteArray::AbortOnBase64DecodingErrors);
        // Decoding was told to abort on errors, so a stray character in the stored text fails here
        // instead of being skipped.
        ASSERT_TRUE(bool(bytes));
        EXPECT_EQ(bytes.decoded.size(), 6);
        EXPECT_NE(QString::fromLatin1(bytes.decoded), password);
        // Latin-1 turns each byte into one character and back, so scrambled bytes above 127
        // survive; read as UTF-8 they could be altered.
        EXPECT_EQ(core::UnscrambleString(QString::fromLatin1(bytes.decoded), kKey), password);
        // The open screen must hold the new value too, not the one it read when it was opened.
        EXPECT_EQ(f->qryMasterEntry_->fieldByName(QStringLiteral("MOBILITYPASSWORD")).asString(), storedPassword());
        passwords << password;
    }
    EXPECT_NE(passwords.at(0), passwords.at(1));
    EXPECT_TRUE(ui::shownMessages().isEmpty());
    f->close();
}

// A mail cancelled or failed in the mail client leaves the password the
// customer has, and says so; so does a missing key, before any mail.
TEST_F(CustomerMobilityTest, AMailNotSentLeavesTheOldPassword)
{
    TfrmCustomerMobility *f = openOn(QStringLiteral("Quay Cafe"));
    ASSERT_NE(f, nullptr);
    coretest::standIns().EmailClientSends = [] { return false; };
    send(f);
    EXPECT_EQ(mails.size(), 1);
    EXPECT_EQ(storedPassword(), QStringLiteral("OLD"));
    EXPECT_EQ(lastMessageText(), kNotSent);

    // The client sends again from here on, so the removed key is the one thing left to stop the
    // second attempt. The mail count staying at 1 shows that it stops before any mail is made.
    coretest::standIns().EmailClientSends = {};
    settings::removeValue(settings::Hive::LocalMachine, settings::productKey() + QStringLiteral("\\MobilityPasswordKey"));
    send(f);
    EXPECT_EQ(mails.size(), 1);
    EXPECT_EQ(storedPassword(), QStringLiteral("OLD"));
    EXPECT_TRUE(lastMessageText().contains(QStringLiteral("MobilityPasswordKey")));
    f->close();
}

TEST_F(CustomerMobilityTest, ABlankAddressOpensTheMailWithoutARecipient)
{
    // A single blank rather than an empty text: it must give an empty recipient list, not a list
    // holding one blank entry.
    exec(QStringLiteral("update CUSTOMERMASTER set MOBILITYEMAILADDRESS = ' ' where CUSTOMER = 'Quay Cafe'"));
    refreshReads();
    TfrmCustomerMobility *f = openOn(QStringLiteral("Quay Cafe"));
    ASSERT_NE(f, nullptr);
    send(f);
    ASSERT_EQ(mails.size(), 1);
    EXPECT_TRUE(mails.last().recipients.isEmpty());
    EXPECT_TRUE(mails.last().shownForEditing);
    // A mail without a recipient still counts as sent, so the new password is stored.
    EXPECT_NE(storedPassword(), QStringLiteral("OLD"));
    f->close();
}

// The password is shown masked and takes no typing; the other columns
// are saved as typed, and only the customer's own row changes.
TEST_F(CustomerMobilityTest, ThePasswordTakesNoTypingAndTheRestIsSaved)
{
    TfrmCustomerMobility *f = openOn(QStringLiteral("Quay Cafe"));
    ASSERT_NE(f, nullptr);
    ui::TVerticalGridRow *password = f->EntryGrid->rowByFieldName(QStringLiteral("MOBILITYPASSWORD"));
    ASSERT_NE(password, nullptr);
    EXPECT_TRUE(password->properties.password);
    const int passwordRow = int(f->EntryGrid->rows().indexOf(password));
    const QModelIndex cell = f->EntryGrid->recordModel()->index(passwordRow, 0);
    EXPECT_FALSE(f->EntryGrid->recordModel()->flags(cell) & Qt::ItemIsEditable);
    f->EntryGrid->setFocus();
    f->EntryGrid->setCurrentIndex(cell);
    // The flag checked above covers the model; typing with the cell current covers the grid's own
    // key handling as well.
    QTest::keyClicks(f->EntryGrid, QStringLiteral("abc"));
    QCoreApplication::processEvents();
    EXPECT_EQ(f->qryMasterEntry_->fieldByName(QStringLiteral("MOBILITYPASSWORD")).asString(), QStringLiteral("OLD"));

    const int idRow = int(f->EntryGrid->rows().indexOf(f->EntryGrid->rowByFieldName(QStringLiteral("MEMBERSHIPNUMBER"))));
    // Setting the value through the model puts the edit in the screen's dataset, and Ctrl+S then
    // has to save it.
    ASSERT_TRUE(f->EntryGrid->recordModel()->setData(f->EntryGrid->recordModel()->index(idRow, 0), QStringLiteral("QC-02")));
    QTest::keyClick(f, Qt::Key_S, Qt::ControlModifier);
    QCoreApplication::processEvents();
    EXPECT_FALSE(f->qryMasterEntry_->isEditing()) << lastMessageText().toStdString();
    // Joining with || gives null if either column is null, so this one comparison proves the new
    // number was saved and the password left alone.
    EXPECT_EQ(committed(QStringLiteral("select MEMBERSHIPNUMBER || '/' || MOBILITYPASSWORD from CUSTOMERMASTER "
                                       "where CUSTOMER='Quay Cafe'"))
                  .toString(),
              QStringLiteral("QC-02/OLD"));
    EXPECT_EQ(count(QStringLiteral("select count(*) from CUSTOMERMASTER where MEMBERSHIPNUMBER is not null")), 1);
    // Customers are neither added nor deleted from this screen.
    EXPECT_FALSE(f->acAdd->isEnabled());
    EXPECT_FALSE(f->acDelete->isEnabled());
    f->close();
}

} // namespace
