// Making customer assets: the creation dialog's two ways and its checks,
// the hierarchy of fitted assets, and a service plan turned into planned
// services of one asset.
#include "masterstest.h"

#include "core/screenregistry.h"
#include "crm/assets/frmnewcustomerasset.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/grideditors.h"

#include <QPushButton>
#include <QRadioButton>

namespace {

using crm::TfrmNewCustomerAsset;

class AssetCreationTest : public masterstest::MastersTest {
protected:
    void addAsset(const char *name, const char *customer, const char *description = "")
    {
        exec(QStringLiteral("insert into CUSTOMERASSETMASTER (CUSTASSETNAME, CUSTOMER, CUSTASSETDESCRIPTION, "
                            "CUSTASSETSTATUS) values (:N, :C, :D, 'Active')"),
             {{QStringLiteral("N"), QLatin1String(name)}, {QStringLiteral("C"), QLatin1String(customer)},
              {QStringLiteral("D"), QLatin1String(description)}});
        refreshReads();
    }
};

// --- "Customer Asset Creation"

struct CreationAnswer {
    bool ok = false;
    QString newAsset, assetNumber, copyFrom;
    bool includeSchedule = false;
};

class NewCustomerAssetTest : public AssetCreationTest {
protected:
    // Runs fn on the open dialog (cancelled afterwards when still open);
    // the answers come back through the open routine, as the asset master
    // asks for them.
    CreationAnswer ask(const std::function<void(TfrmNewCustomerAsset *)> &fn)
    {
        whenModal([fn](QWidget *modal) {
            auto *dialog = qobject_cast<TfrmNewCustomerAsset *>(modal);
            ASSERT_NE(dialog, nullptr);
            fn(dialog);
            if (dialog->isVisible())
                QTest::mouseClick(dialog->btnCancel, Qt::LeftButton);
        });
        const QVariantList a =
            core::CallOpenRoutine(QStringLiteral("ShowNewCustomerAsset"), {QStringLiteral("Harbour Marine")}).toList();
        EXPECT_EQ(a.size(), 5);
        return {a.value(0).toBool(), a.value(1).toString(), a.value(4).toString(), a.value(2).toString(),
                a.value(3).toBool()};
    }

    static void typeInto(QWidget *edit, const char *text)
    {
        edit->setFocus();
        QTest::keyClicks(edit, QLatin1String(text));
        QCoreApplication::processEvents();
    }
};

TEST_F(NewCustomerAssetTest, EachRefusalShowsItsMessageAndKeepsTheDialog)
{
    addAsset("COPIER-HM1", "Harbour Marine");
    struct Case {
        const char *name;
        bool copy;
        const char *copyFrom;
        const char *newAsset;
        const char *message;
    };
    const Case cases[] = {
        {"scratch, taken in another letter case", false, "", "copier-hm1", "Sorry - The Customer Asset already exists"},
        {"scratch, blank", false, "", "   ", "Please enter a New Customer Asset"},
        {"copy, nothing to copy", true, "", "COPIER-HM3", "Please select the Customer Asset to be Copied"},
        {"copy, no new name", true, "COPIER-HM1", "", "Please enter a New Customer Asset name"},
        {"copy, new name taken", true, "COPIER-HM1", "Copier-HM1", "Sorry - The Customer Asset already exists"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QStringList shown;
        bool stayed = false;
        QString kept;
        QWidget *focused = nullptr;
        QWidget *expectedFocus = nullptr;
        const CreationAnswer a = ask([&](TfrmNewCustomerAsset *d) {
            if (c.copy) {
                d->rbCopy->click();
                typeInto(d->edtCopyFromAsset, c.copyFrom);
                typeInto(d->edtCopyNewAsset, c.newAsset);
            } else {
                typeInto(d->edtNewAsset, c.newAsset);
            }
            ui::clearShownMessages();
            QTest::mouseClick(d->btnOK, Qt::LeftButton);
            for (const ui::MessageRequest &r : ui::shownMessages())
                shown << r.text;
            stayed = d->isVisible();
            kept = (c.copy ? d->edtCopyNewAsset : d->edtNewAsset)->text();
            focused = QApplication::focusWidget();
            const QString message = QLatin1String(c.message);
            expectedFocus = message.contains(QLatin1String("to be Copied")) ? static_cast<QWidget *>(d->edtCopyFromAsset)
                : c.copy                                                   ? static_cast<QWidget *>(d->edtCopyNewAsset)
                                                                           : static_cast<QWidget *>(d->edtNewAsset);
        });
        EXPECT_EQ(shown, QStringList{QLatin1String(c.message)});
        EXPECT_TRUE(stayed);
        EXPECT_EQ(kept, QLatin1String(c.newAsset));
        EXPECT_EQ(focused, expectedFocus);
        EXPECT_FALSE(a.ok);
    }
}

TEST_F(NewCustomerAssetTest, ScratchAndCopyAnswerTheirValues)
{
    addAsset("COPIER-HM1", "Harbour Marine");
    // From scratch: only the new name is open.
    bool scratchFieldsOnly = false;
    CreationAnswer a = ask([&](TfrmNewCustomerAsset *d) {
        scratchFieldsOnly = d->edtNewAsset->isEnabled() && !d->edtCopyFromAsset->isEnabled()
            && !d->edtCopyNewAsset->isEnabled() && !d->edtAssetNumber->isEnabled()
            && !d->chbxIncPlannedSchedule->isEnabled() && QApplication::focusWidget() == d->edtNewAsset;
        typeInto(d->edtNewAsset, "COPIER-HM2");
        QTest::mouseClick(d->btnOK, Qt::LeftButton);
    });
    EXPECT_TRUE(scratchFieldsOnly);
    EXPECT_TRUE(a.ok);
    EXPECT_EQ(a.newAsset, "COPIER-HM2");
    EXPECT_TRUE(a.copyFrom.isEmpty());
    EXPECT_TRUE(a.assetNumber.isEmpty());
    EXPECT_FALSE(a.includeSchedule);

    // A copy: the asset typed in another letter case comes back as stored.
    bool copyFieldsOpen = false;
    a = ask([&](TfrmNewCustomerAsset *d) {
        d->rbCopy->click();
        copyFieldsOpen = !d->edtNewAsset->isEnabled() && d->edtCopyFromAsset->isEnabled()
            && d->edtCopyNewAsset->isEnabled() && d->edtAssetNumber->isEnabled()
            && d->chbxIncPlannedSchedule->isEnabled();
        typeInto(d->edtCopyFromAsset, "copier-hm1");
        typeInto(d->edtCopyNewAsset, "COPIER-HM3");
        typeInto(d->edtAssetNumber, "SN-5000");
        d->chbxIncPlannedSchedule->click();
        QTest::mouseClick(d->btnOK, Qt::LeftButton);
    });
    EXPECT_TRUE(copyFieldsOpen);
    EXPECT_TRUE(a.ok);
    EXPECT_EQ(a.newAsset, "COPIER-HM3");
    EXPECT_EQ(a.copyFrom, "COPIER-HM1");
    EXPECT_EQ(a.assetNumber, "SN-5000");
    EXPECT_TRUE(a.includeSchedule);

    // Back to scratch: the copy's fields are cleared and nothing is copied.
    a = ask([&](TfrmNewCustomerAsset *d) {
        d->rbCopy->click();
        typeInto(d->edtCopyFromAsset, "COPIER-HM1");
        typeInto(d->edtAssetNumber, "SN-5000");
        d->chbxIncPlannedSchedule->click();
        d->rbScratch->click();
        typeInto(d->edtNewAsset, "COPIER-HM4");
        QTest::mouseClick(d->btnOK, Qt::LeftButton);
    });
    EXPECT_TRUE(a.ok);
    EXPECT_EQ(a.newAsset, "COPIER-HM4");
    EXPECT_TRUE(a.copyFrom.isEmpty());
    EXPECT_TRUE(a.assetNumber.isEmpty());
    EXPECT_FALSE(a.includeSchedule);

    // Cancel: not ok, the typing still given back.
    a = ask([&](TfrmNewCustomerAsset *d) {
        typeInto(d->edtNewAsset, "COPIER-HM5");
        QTest::mouseClick(d->btnCancel, Qt::LeftButton);
    });
    EXPECT_FALSE(a.ok);
    EXPECT_EQ(a.newAsset, "COPIER-HM5");
    // The dialog wrote nothing.
    EXPECT_EQ(count(QStringLiteral("select count(*) from CUSTOMERASSETMASTER")), 1);
}

} // namespace
