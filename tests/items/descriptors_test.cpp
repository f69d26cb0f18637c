// The descriptor master driven as a user drives it: a new descriptor from
// the code dialog with its defaults, the checks before a save, the dialog's
// own checks and its cancel, a copy made by the database, the open routine
// with a code and with the add flag, the fields that follow others, and the
// values a sales order line takes from a descriptor.
#include "itemstest.h"

#include "common/commonsettings.h"
#include "common/commontext.h"

#include "core/maindm.h"
#include "core/standins.h"
#include "items/itemsettings.h"
#include "core/screenregistry.h"
#include "core/systemsettings.h"
#include "common/lookupvalidation.h"
#include "items/descriptors/descriptorlines.h"
#include "items/descriptors/frmdescriptormaster.h"
#include "items/descriptors/frmnewdescriptorcode.h"
#include "platform/db/query.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/verticalgrid.h"
#include "platform/ui/grideditors.h"

#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>

namespace {

using items::TfrmDescriptorMaster;
using items::TfrmNewDescriptorCode;

class DescriptorsTest : public itemstest::ItemsTest {
protected:
    void SetUp() override
    {
        ItemsTest::SetUp();
        for (const char *unit : {"EA", "HR"})
            exec(QStringLiteral("insert into STANDARDUNITS (STANDARDUNIT) values (:U)"), {{QStringLiteral("U"), QLatin1String(unit)}});
        exec(QStringLiteral("insert into WARRANTYCODES (WARRANTYCODE) values ('W12')"));
        exec(QStringLiteral("insert into DESCRIPTORMASTER (DESCRIPTORCODE, DESCRIPTORDESCRIPTION, DESCRIPTORUNIT, "
                            "DESCRIPTORSTATUS, DESCRIPTORBARCODE, DESCRIPTORUSE) values "
                            "('CONSULT', 'Consulting hour', 'HR', 'Active', 'BC100', 'General Purpose')"));
        exec(QStringLiteral("insert into DESCRIPTORMASTER (DESCRIPTORCODE, DESCRIPTORDESCRIPTION, DESCRIPTORUNIT, "
                            "DESCRIPTORSTATUS, DESCRIPTORUSE) values "
                            "('DELIVERY', 'Delivery charge', 'EA', 'Active', 'General Purpose')"));
        exec(QStringLiteral("insert into DESCRIPTORMASTER (DESCRIPTORCODE, DESCRIPTORDESCRIPTION, DESCRIPTORUNIT, "
                            "DESCRIPTORSTATUS, DESCRIPTORUSE) values "
                            "('OLDFEE', 'Retired fee', 'EA', 'InActive', 'General Purpose')"));
        exec(QStringLiteral("update SYSTEMMASTER set DEFAULTPURCTAXGROUP = 'PURCH', CANCELCONFIRMATION = 0"));
        refreshReads();
        core::LoadSystemSettings();
        ui::clearShownMessages();
    }

    static void refreshReads()
    {
        if (core::dmModule()->ReadTransaction->inTransaction())
            core::dmModule()->ReadTransaction->commitRetaining();
    }

    // Opens the screen through its open routine, as the actions do.
    TfrmDescriptorMaster *open(const QString &code = QString(), bool add = false)
    {
        core::CallOpenRoutine(QStringLiteral("ShowDescriptorMaster"), {code, add});
        auto *f = qobject_cast<TfrmDescriptorMaster *>(screenNamed(QStringLiteral("frmDescriptorMaster")));
        if (f)
            activate(f);
        return f;
    }

    static QWidget *screenNamed(const QString &name)
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->objectName() == name && w->isVisible())
                return w;
        return nullptr;
    }

    // Answers the code creation dialog that F5 brings up.
    void onCodeDialog(std::function<void(TfrmNewDescriptorCode *)> answer)
    {
        whenModal([answer](QWidget *modal) {
            if (auto *d = qobject_cast<TfrmNewDescriptorCode *>(modal))
                answer(d);
        });
    }

    static void type(QLineEdit *edit, const QString &text)
    {
        edit->setFocus();
        edit->selectAll();
        if (text.isEmpty())
            QTest::keyClick(edit, Qt::Key_Delete);
        else
            QTest::keyClicks(edit, text);
    }

    // Types a code into a lookup field and leaves it, as a user does.
    static void typeLookup(ui::TButtonEdit *edit, const QString &text, QWidget *next)
    {
        type(edit, text);
        next->setFocus();
    }

    // A widget of the screen by its component name.
    template <class T> static T *c(TfrmDescriptorMaster *f, const char *name)
    {
        T *w = f->component<T>(QLatin1String(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }

    static QString entryText(TfrmDescriptorMaster *f, const char *field)
    {
        return f->qryMasterEntry_->fieldByName(QLatin1String(field)).asString();
    }

    // A new descriptor started from the dialog with a code from scratch.
    void addFromScratch(TfrmDescriptorMaster *f, const QString &code)
    {
        onCodeDialog([code](TfrmNewDescriptorCode *d) {
            QTest::keyClicks(d->edtNewCode, code);
            QTest::mouseClick(d->btnCreate, Qt::LeftButton);
        });
        pressWithDialog(f, Qt::Key_F5);
    }

    // A key that brings up a modal dialog; the screen is made active again
    // once the dialog has gone (the desktop does that; the test platform
    // does not).
    static void pressWithDialog(TfrmDescriptorMaster *f, Qt::Key key)
    {
        QTest::keyClick(f, key);
        activate(f);
    }

    static QStringList messagesShown()
    {
        QStringList texts;
        for (const ui::MessageRequest &r : ui::shownMessages())
            texts << r.text;
        return texts;
    }
};

TEST_F(DescriptorsTest, NewDescriptorFromScratchTakesItsDefaultsAndKeepsItsCodeOnceSaved)
{
    // The desktop's command opens the screen.
    core::dmModule()->MainActions->find(QStringLiteral("acDescriptors"))->trigger();
    auto *f = qobject_cast<TfrmDescriptorMaster *>(screenNamed(QStringLiteral("frmDescriptorMaster")));
    ASSERT_TRUE(f);
    ASSERT_TRUE(activate(f));
    EXPECT_FALSE(c<QLineEdit>(f, "edtBuyPrice")->isHidden());
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Descriptors"));
    // The inactive descriptor is hidden until asked for.
    EXPECT_EQ(f->qryMaster_->recordCount(), 2);
    EXPECT_EQ(f->chbxListStatus->text(), QStringLiteral("Include In-Active Status"));
    f->chbxListStatus->click();
    EXPECT_EQ(f->qryMaster_->recordCount(), 3);
    f->chbxListStatus->click();

    addFromScratch(f, QStringLiteral("INSTALL"));
    ASSERT_EQ(f->qryMasterEntry_->state(), db::DataSetState::Insert);
    EXPECT_EQ(f->pcMaster->currentWidget(), f->tsEntry);
    EXPECT_TRUE(c<QWidget>(f, "pnlRecordNavigator")->isVisible());
    EXPECT_EQ(entryText(f, "DESCRIPTORCODE"), QStringLiteral("INSTALL"));
    EXPECT_EQ(entryText(f, "TAXGROUP"), QStringLiteral("PURCH"));
    EXPECT_EQ(f->qryMasterEntry_->fieldByName(QStringLiteral("INTRODATE")).asDateTime().date(), QDate::currentDate());
    EXPECT_EQ(entryText(f, "DESCRIPTORSTATUS"), QStringLiteral("Active"));
    EXPECT_EQ(entryText(f, "SOURCEDBY"), QStringLiteral("Purchasing"));
    EXPECT_FALSE(f->qryMasterEntry_->fieldByName(QStringLiteral("WARRANTYAPPLIES")).asBool());
    EXPECT_DOUBLE_EQ(f->qryMasterEntry_->fieldByName(QStringLiteral("NEARESTAMOUNT")).asDouble(), 0.01);
    EXPECT_EQ(entryText(f, "DESCRIPTORUSE"), QStringLiteral("General Purpose"));
    EXPECT_TRUE(c<QLineEdit>(f, "edtDescriptorCode")->isEnabled());
    EXPECT_TRUE(c<ui::TButtonEdit>(f, "edtDescriptorUnit")->isEnabled());
    EXPECT_TRUE(c<ui::TButtonEdit>(f, "edtDescriptorUnit")->hasFocus());
    EXPECT_FALSE(f->acDelete->isEnabled());

    // The unit is still to be chosen: the save is refused and the new
    // descriptor stays as it was entered.
    QTest::keyClick(f, Qt::Key_F6);
    EXPECT_EQ(lastMessageText(), QStringLiteral("Please select a Descriptor Unit"));
    EXPECT_EQ(f->qryMasterEntry_->state(), db::DataSetState::Insert);

    // A unit typed and saved at once (F6 while still in the field) counts.
    type(c<QLineEdit>(f, "edtDescription"), QStringLiteral("Installation"));
    type(c<ui::TButtonEdit>(f, "edtDescriptorUnit"), QStringLiteral("ea"));
    QTest::keyClick(c<ui::TButtonEdit>(f, "edtDescriptorUnit"), Qt::Key_F6);
    ASSERT_EQ(f->qryMasterEntry_->state(), db::DataSetState::Browse) << lastMessageText().toStdString();
    EXPECT_EQ(committed(QStringLiteral("select DESCRIPTORUNIT || '|' || DESCRIPTORDESCRIPTION || '|' || TAXGROUP || '|' "
                                       "|| DESCRIPTORUSE from DESCRIPTORMASTER where DESCRIPTORCODE = 'INSTALL'"))
                  .toString(),
              QStringLiteral("EA|Installation|PURCH|General Purpose"));
    EXPECT_FALSE(c<QLineEdit>(f, "edtDescriptorCode")->isEnabled());
    EXPECT_FALSE(c<ui::TButtonEdit>(f, "edtDescriptorUnit")->isEnabled());

    // Back on the list, the list is on the new descriptor.
    f->pcMaster->setCurrentWidget(f->tsList);
    EXPECT_FALSE(c<QWidget>(f, "pnlRecordNavigator")->isVisible());
    EXPECT_EQ(f->qryMaster_->recordCount(), 3);
    EXPECT_EQ(f->qryMaster_->fieldByName(QStringLiteral("DESCRIPTORCODE")).asString(), QStringLiteral("INSTALL"));
    EXPECT_TRUE(f->acDelete->isEnabled());
}

// The checks before a save, in their order; each refusal leaves the record
// as the user entered it.
TEST_F(DescriptorsTest, SaveChecksRefuseWithTheirMessages)
{
    struct Case {
        const char *what;
        std::function<void(DescriptorsTest &, TfrmDescriptorMaster *)> enter;
        const char *message;
    };
    const Case cases[] = {
        {"blank code",
         [](DescriptorsTest &, TfrmDescriptorMaster *f) { type(c<QLineEdit>(f, "edtDescriptorCode"), QString()); },
         "Please enter an Descriptor Code"},
        {"no unit", [](DescriptorsTest &, TfrmDescriptorMaster *) {}, "Please select a Descriptor Unit"},
        {"warranty without a code",
         [](DescriptorsTest &, TfrmDescriptorMaster *f) {
             typeLookup(c<ui::TButtonEdit>(f, "edtDescriptorUnit"), QStringLiteral("EA"), c<QLineEdit>(f, "edtDescription"));
             c<QCheckBox>(f, "chkWarrantyApplies")->click();
         },
         "If you choose to apply a warranty, you must select one"},
        {"code of another descriptor in another case",
         [](DescriptorsTest &, TfrmDescriptorMaster *f) {
             type(c<QLineEdit>(f, "edtDescriptorCode"), QStringLiteral("consult"));
             typeLookup(c<ui::TButtonEdit>(f, "edtDescriptorUnit"), QStringLiteral("EA"), c<QLineEdit>(f, "edtDescription"));
         },
         "Sorry - Duplicate Item Codes are not allowed"},
        {"bar code of another descriptor in another case",
         [](DescriptorsTest &, TfrmDescriptorMaster *f) {
             typeLookup(c<ui::TButtonEdit>(f, "edtDescriptorUnit"), QStringLiteral("EA"), c<QLineEdit>(f, "edtDescription"));
             type(c<QLineEdit>(f, "edtBarcode"), QStringLiteral("bc100"));
         },
         "Sorry - Duplicate Barcodes are not allowed"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        TfrmDescriptorMaster *f = open(QStringLiteral("NEWFEE"), true);
        ASSERT_TRUE(f);
        ASSERT_EQ(f->qryMasterEntry_->state(), db::DataSetState::Insert);
        c.enter(*this, f);
        ui::clearShownMessages();
        QTest::keyClick(f, Qt::Key_F6);
        EXPECT_EQ(lastMessageText(), QString::fromLatin1(c.message));
        EXPECT_EQ(f->qryMasterEntry_->state(), db::DataSetState::Insert);
        EXPECT_EQ(committed(QStringLiteral("select count(*) from DESCRIPTORMASTER")).toInt(), 3);
        f->qryMasterEntry_->cancel();
        f->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Two descriptors may both be without a bar code; a kitset never keeps
    // the free-form style, even when it was ticked before the classification
    // changed.
    TfrmDescriptorMaster *f = open(QStringLiteral("KIT1"), true);
    typeLookup(c<ui::TButtonEdit>(f, "edtDescriptorUnit"), QStringLiteral("EA"), c<QLineEdit>(f, "edtDescription"));
    c<QCheckBox>(f, "chkFreeForm")->click();
    EXPECT_TRUE(f->qryMasterEntry_->fieldByName(QStringLiteral("FREEFORMCODESTYLE")).asBool());
    c<QComboBox>(f, "cbxDescriptorUse")->setFocus();
    c<QComboBox>(f, "cbxDescriptorUse")->setCurrentIndex(c<QComboBox>(f, "cbxDescriptorUse")->findText(QStringLiteral("Kitset Code")));
    c<QComboBox>(f, "cbxDescriptorUse")->textActivated(QStringLiteral("Kitset Code"));
    EXPECT_FALSE(c<QCheckBox>(f, "chkFreeForm")->isEnabled());
    QTest::keyClick(f, Qt::Key_F6);
    ASSERT_EQ(f->qryMasterEntry_->state(), db::DataSetState::Browse) << lastMessageText().toStdString();
    EXPECT_EQ(committed(QStringLiteral("select DESCRIPTORUSE || '|' || FREEFORMCODESTYLE from DESCRIPTORMASTER "
                                       "where DESCRIPTORCODE = 'KIT1'"))
                  .toString(),
              QStringLiteral("Kitset Code|0"));

    // The bar code test is for new descriptors only: a saved one may take
    // the bar code another has.
    f->pcMaster->setCurrentWidget(f->tsList);
    ASSERT_TRUE(f->qryMaster_->locate(QStringLiteral("DESCRIPTORCODE"), QStringLiteral("DELIVERY")));
    f->showEntryPage();
    type(c<QLineEdit>(f, "edtBarcode"), QStringLiteral("BC100"));
    QTest::keyClick(f, Qt::Key_F6);
    EXPECT_EQ(f->qryMasterEntry_->state(), db::DataSetState::Browse) << lastMessageText().toStdString();
    EXPECT_EQ(committed(QStringLiteral("select count(*) from DESCRIPTORMASTER where DESCRIPTORBARCODE = 'BC100'")).toInt(), 2);
}

// The dialog's own checks: a code that exists in any letter case, a blank
// new code, a copy without the code to copy.
TEST_F(DescriptorsTest, CodeDialogRefusesWhatCannotBeCreated)
{
    struct Case {
        bool copy;
        const char *copyFrom;
        const char *newCode;
        const char *message;
    };
    const Case cases[] = {
        {false, "", "Consult", "Sorry - The Item Code already exists"},
        {false, "", "  ", "Please enter a New Item Code"},
        {true, "", "FRESH", "Please select the Item Code to be Copied"},
        {true, "CONSULT", "", "Please enter a New Item Code"},
        {true, "CONSULT", "delivery", "Sorry - The Item Code already exists"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.message);
        TfrmNewDescriptorCode d;
        d.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
        EXPECT_TRUE(d.rbFromScratch->isChecked());
        EXPECT_FALSE(d.edtCopyFrom->isEnabled());
        if (c.copy) {
            d.rbCopy->click();
            EXPECT_FALSE(d.edtNewCode->isEnabled());
            EXPECT_TRUE(d.edtCopyFrom->isEnabled());
            type(d.edtCopyFrom, QLatin1String(c.copyFrom));
            type(d.edtCopyNewCode, QLatin1String(c.newCode));
        } else {
            type(d.edtNewCode, QLatin1String(c.newCode));
        }
        ui::clearShownMessages();
        QTest::mouseClick(d.btnCreate, Qt::LeftButton);
        EXPECT_EQ(lastMessageText(), QString::fromLatin1(c.message));
        EXPECT_NE(d.result(), QDialog::Accepted);
        EXPECT_TRUE(d.isVisible());
    }

    // Both new-code edits show one code; an apostrophe becomes a back-quote.
    TfrmNewDescriptorCode d;
    d.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
    type(d.edtNewCode, QStringLiteral("O'NEIL"));
    EXPECT_EQ(d.edtCopyNewCode->text(), QStringLiteral("O`NEIL"));
    QTest::mouseClick(d.btnCreate, Qt::LeftButton);
    EXPECT_EQ(d.result(), QDialog::Accepted);
}

// Cancelling the dialog gives the new record up, after the question when
// the company asks before a cancel.
TEST_F(DescriptorsTest, CancellingTheCodeDialogGivesTheNewRecordUp)
{
    TfrmDescriptorMaster *f = open();
    const auto cancelDialog = [](TfrmNewDescriptorCode *d) { QTest::mouseClick(d->btnCancel, Qt::LeftButton); };

    // The new record stands alone in the entry while the dialog asks; given
    // up, the entry shows the list's descriptor again.
    ASSERT_TRUE(f->qryMaster_->locate(QStringLiteral("DESCRIPTORCODE"), QStringLiteral("DELIVERY")));
    int entryRecords = -1;
    onCodeDialog([&](TfrmNewDescriptorCode *d) {
        entryRecords = f->qryMasterEntry_->recordCount();
        cancelDialog(d);
    });
    pressWithDialog(f, Qt::Key_F5);
    EXPECT_EQ(entryRecords, 1);
    EXPECT_EQ(f->qryMasterEntry_->state(), db::DataSetState::Browse);
    EXPECT_EQ(f->pcMaster->currentWidget(), f->tsList);
    EXPECT_EQ(entryText(f, "DESCRIPTORCODE"), QStringLiteral("DELIVERY"));
    EXPECT_TRUE(messagesShown().isEmpty());

    common::commonSettings().CancelConfirmation = true;
    ui::setMessageAnswerer([](const ui::MessageRequest &) { return ui::mrNo; });
    onCodeDialog(cancelDialog);
    pressWithDialog(f, Qt::Key_F5);
    EXPECT_EQ(messagesShown(), QStringList{QStringLiteral("Are you sure you wish to Cancel?")});
    EXPECT_EQ(f->qryMasterEntry_->state(), db::DataSetState::Insert);
    EXPECT_TRUE(entryText(f, "DESCRIPTORCODE").isEmpty());

    ui::setMessageAnswerer([](const ui::MessageRequest &) { return ui::mrYes; });
    QTest::keyClick(f, Qt::Key_F7);
    EXPECT_EQ(f->qryMasterEntry_->state(), db::DataSetState::Browse);
    EXPECT_EQ(f->pcMaster->currentWidget(), f->tsList);
    EXPECT_EQ(committed(QStringLiteral("select count(*) from DESCRIPTORMASTER")).toInt(), 3);
}

// A copy is made by the database: the new descriptor takes the copied one's
// columns (not its bar code) and, when asked, its supplier prices; the
// screen shows it.
TEST_F(DescriptorsTest, CopyMakesTheNewDescriptorInTheDatabase)
{
    exec(QStringLiteral("update DESCRIPTORMASTER set STDSELLPRICE = 95, SALESNOTES = 'Billed per hour', "
                        "ANALYSISGROUP = 'SERVICES' where DESCRIPTORCODE = 'CONSULT'"));
    exec(QStringLiteral("insert into DESCRIPTORBUYPRICES (DESCRIPTORCODE, SUPPLIER, UNITBUYPRICE) "
                        "values ('CONSULT', 'ACME', 60)"));
    exec(QStringLiteral("insert into DESCRIPTORSELLPRICES (DESCRIPTORCODE, PRICELEVEL, CALCULATIONMETHOD, PRICEFACTOR) "
                        "values ('CONSULT', 'TRADE', 'Std Sell Price - (%Value)', 10)"));
    exec(QStringLiteral("insert into DESCRIPTORPROPERTIES (DESCRIPTORCODE, PROPERTYNAME, PROPERTYVALUE) "
                        "values ('CONSULT', 'LEVEL', 'Senior')"));
    refreshReads();
    TfrmDescriptorMaster *f = open();
    onCodeDialog([](TfrmNewDescriptorCode *d) {
        d->rbCopy->click();
        typeLookup(d->edtCopyFrom, QStringLiteral("consult"), d->edtCopyNewCode);
        type(d->edtCopyNewCode, QStringLiteral("CONSULT2"));
        d->cbxIncSuppPricing->click();
        QTest::mouseClick(d->btnCreate, Qt::LeftButton);
    });
    QTest::keyClick(f, Qt::Key_F5);

    EXPECT_TRUE(messagesShown().isEmpty()) << messagesShown().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(f->qryMasterEntry_->state(), db::DataSetState::Browse);
    EXPECT_EQ(f->pcMaster->currentWidget(), f->tsEntry);
    EXPECT_EQ(entryText(f, "DESCRIPTORCODE"), QStringLiteral("CONSULT2"));
    EXPECT_EQ(committed(QStringLiteral("select DESCRIPTORDESCRIPTION || '|' || DESCRIPTORUNIT || '|' || STDSELLPRICE "
                                       "|| '|' || SALESNOTES || '|' || ANALYSISGROUP || '|' || "
                                       "coalesce(DESCRIPTORBARCODE, '-') || '|' || iif(INTRODATE = current_date, 'today', 'other') "
                                       "from DESCRIPTORMASTER where DESCRIPTORCODE = 'CONSULT2'"))
                  .toString(),
              QStringLiteral("Consulting hour|HR|95.0000|Billed per hour|SERVICES|-|today"));
    EXPECT_EQ(committed(QStringLiteral("select count(*) from DESCRIPTORBUYPRICES where DESCRIPTORCODE = 'CONSULT2' "
                                       "and SUPPLIER = 'ACME' and UNITBUYPRICE = 60"))
                  .toInt(),
              1);
    EXPECT_EQ(committed(QStringLiteral("select count(*) from DESCRIPTORSELLPRICES where DESCRIPTORCODE = 'CONSULT2'")).toInt(), 0);
    EXPECT_EQ(committed(QStringLiteral("select PROPERTYVALUE from DESCRIPTORPROPERTIES where DESCRIPTORCODE = 'CONSULT2'")).toString(),
              QStringLiteral("Senior"));
    // The copied descriptor keeps its own rows.
    EXPECT_EQ(committed(QStringLiteral("select count(*) from DESCRIPTORBUYPRICES where DESCRIPTORCODE = 'CONSULT'")).toInt(), 1);
}

// The open routine: on a code when there is one, straight into a new
// descriptor with the add flag, only positioning when already open.
TEST_F(DescriptorsTest, OpenRoutinePositionsOrStartsANewDescriptor)
{
    // A user who may not see buy prices does not see this one either.
    items::itemSettings().HideDescriptorBuyPrices = true;
    TfrmDescriptorMaster *f = open(QStringLiteral("NOSUCH"));
    EXPECT_EQ(f->pcMaster->currentWidget(), f->tsList);
    EXPECT_TRUE(c<QLineEdit>(f, "edtBuyPrice")->isHidden());
    EXPECT_TRUE(c<QWidget>(f, "lblBuyPrice")->isHidden());

    open(QStringLiteral("DELIVERY"));
    EXPECT_EQ(f->pcMaster->currentWidget(), f->tsEntry);
    EXPECT_EQ(entryText(f, "DESCRIPTORCODE"), QStringLiteral("DELIVERY"));
    // Already open, the add flag only positions.
    open(QStringLiteral("CONSULT"), true);
    EXPECT_EQ(entryText(f, "DESCRIPTORCODE"), QStringLiteral("CONSULT"));
    EXPECT_EQ(f->qryMasterEntry_->state(), db::DataSetState::Browse);
    f->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // A new screen with the add flag starts a new descriptor under the code
    // without the dialog (no modal window is answered here).
    f = open(QStringLiteral("FREIGHT-NZ"), true);
    ASSERT_TRUE(f);
    EXPECT_EQ(f->qryMasterEntry_->state(), db::DataSetState::Insert);
    EXPECT_EQ(f->pcMaster->currentWidget(), f->tsEntry);
    EXPECT_EQ(entryText(f, "DESCRIPTORCODE"), QStringLiteral("FREIGHT-NZ"));
    EXPECT_EQ(entryText(f, "TAXGROUP"), QStringLiteral("PURCH"));
    EXPECT_TRUE(f->addWithCodeMode());
    typeLookup(c<ui::TButtonEdit>(f, "edtDescriptorUnit"), QStringLiteral("EA"), c<QLineEdit>(f, "edtDescription"));
    QTest::keyClick(f, Qt::Key_F6);
    EXPECT_EQ(f->qryMasterEntry_->state(), db::DataSetState::Browse) << lastMessageText().toStdString();
    EXPECT_FALSE(f->addWithCodeMode());
    EXPECT_EQ(committed(QStringLiteral("select count(*) from DESCRIPTORMASTER where DESCRIPTORCODE = 'FREIGHT-NZ'")).toInt(), 1);
}

// A descriptor code typed on a purchase order that does not exist: the
// check offers to create it, and the descriptor master opens on a new
// descriptor under that code; an open master that is editing refuses.
TEST_F(DescriptorsTest, ATypedCodeOnAPurchaseOrderStartsANewDescriptor)
{
    QWidget purchaseOrders;
    purchaseOrders.setObjectName(QStringLiteral("frmPurchaseOrders"));
    purchaseOrders.resize(300, 200);
    ASSERT_TRUE(activate(&purchaseOrders));
    ui::setMessageAnswerer([](const ui::MessageRequest &) { return ui::mrYes; });
    QString error;
    EXPECT_FALSE(common::DuplicateError(1010, QStringLiteral("HIRE-VAN"), error));
    auto *f = qobject_cast<TfrmDescriptorMaster *>(screenNamed(QStringLiteral("frmDescriptorMaster")));
    ASSERT_TRUE(f);
    EXPECT_EQ(messagesShown(), QStringList{QStringLiteral("This Descriptor does not exist, do you wish to create it")});
    EXPECT_EQ(f->qryMasterEntry_->state(), db::DataSetState::Insert);
    EXPECT_EQ(entryText(f, "DESCRIPTORCODE"), QStringLiteral("HIRE-VAN"));

    // A second code while this one is still being entered is refused.
    ASSERT_TRUE(activate(&purchaseOrders));
    ui::clearShownMessages();
    EXPECT_TRUE(common::DuplicateError(1010, QStringLiteral("HIRE-UTE"), error));
    EXPECT_EQ(messagesShown().value(1), QStringLiteral("Sorry - You cannot add a Descriptor while one is currently being edited"));
    EXPECT_EQ(entryText(f, "DESCRIPTORCODE"), QStringLiteral("HIRE-VAN"));
}

// Fields that follow others, the lookup of the primary supplier, the
// screen's own actions on the current code, and delete.
TEST_F(DescriptorsTest, DetailFieldsFollowTheRecordAndActionsTakeItsCode)
{
    exec(QStringLiteral("update DESCRIPTORMASTER set RESTRICTPURCHASING = 1, MOBILITYQTYLINKEDTO = 'Company Asset', "
                        "MOBILITYQTYLINKEDASSET = 'CRANE1', MOBILITYQTYASSETREADINGNAME = 'Hours' "
                        "where DESCRIPTORCODE = 'DELIVERY'"));
    refreshReads();
    TfrmDescriptorMaster *f = open(QStringLiteral("DELIVERY"));
    ASSERT_EQ(f->pcMaster->currentWidget(), f->tsEntry);
    EXPECT_EQ(c<ui::TButtonEdit>(f, "edtPrimarySupplier")->tag(), 3006);
    EXPECT_EQ(c<ui::TButtonEdit>(f, "edtPrimarySupplier")->buttonCaption(0), QStringLiteral("DS1;qryMasterEntry_;DESCRIPTORCODE;"));
    EXPECT_TRUE(c<ui::TButtonEdit>(f, "edtLinkedAsset")->isEnabled());
    EXPECT_TRUE(c<ui::TButtonEdit>(f, "edtReadingName")->isEnabled());
    EXPECT_FALSE(c<ui::TButtonEdit>(f, "edtWarrantyCode")->isEnabled());
    EXPECT_FALSE(c<QPushButton>(f, "btnFreightRates")->isEnabled());
    c<QCheckBox>(f, "chkWarrantyApplies")->click();
    EXPECT_TRUE(c<ui::TButtonEdit>(f, "edtWarrantyCode")->isEnabled());
    c<QCheckBox>(f, "chkFreightFlag")->click();
    EXPECT_TRUE(c<QPushButton>(f, "btnFreightRates")->isEnabled());

    // Another choice of what quantities are logged against clears the asset.
    c<QComboBox>(f, "cbxMobilityQtyLinkedTo")->textActivated(QStringLiteral("Job"));
    EXPECT_FALSE(c<ui::TButtonEdit>(f, "edtLinkedAsset")->isEnabled());
    EXPECT_TRUE(entryText(f, "MOBILITYQTYLINKEDASSET").isEmpty());
    EXPECT_TRUE(entryText(f, "MOBILITYQTYASSETREADINGNAME").isEmpty());
    typeLookup(c<ui::TButtonEdit>(f, "edtWarrantyCode"), QStringLiteral("W12"), c<QLineEdit>(f, "edtDescription"));

    // The Pricing button saves the pending edits, then opens the pricing
    // screen on this descriptor.
    QTest::mouseClick(c<QPushButton>(f, "btnPricing"), Qt::LeftButton);
    EXPECT_EQ(f->qryMasterEntry_->state(), db::DataSetState::Browse) << lastMessageText().toStdString();
    EXPECT_EQ(committed(QStringLiteral("select WARRANTYCODE || '|' || FREIGHTFLAG || '|' || MOBILITYQTYLINKEDTO || '|' || "
                                       "coalesce(MOBILITYQTYLINKEDASSET, '-') from DESCRIPTORMASTER "
                                       "where DESCRIPTORCODE = 'DELIVERY'"))
                  .toString(),
              QStringLiteral("W12|1|Job|-"));
    QWidget *pricing = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("frmDescriptorPricing") && w->isVisible())
            pricing = w;
    ASSERT_NE(pricing, nullptr);
    EXPECT_EQ(pricing->findChild<db::SqlDataSet *>(QStringLiteral("qryMasterEntry_"))
                  ->fieldByName(QStringLiteral("DESCRIPTORCODE"))
                  .asString(),
              QStringLiteral("DELIVERY"));
    pricing->close();
    activate(f);
    // The main data module's command, while this screen is active, is
    // answered by the screen for the list's current row.
    f->pcMaster->setCurrentWidget(f->tsList);
    ASSERT_TRUE(f->qryMaster_->locate(QStringLiteral("DESCRIPTORCODE"), QStringLiteral("CONSULT")));
    core::dmModule()->MainActions->find(QStringLiteral("acDescriptorNotes"))->trigger();
    EXPECT_TRUE(core::FindPlaceholder(QStringLiteral("ShowHistoryNotes"),
                                      {QStringLiteral("Descriptor"), QStringLiteral("CONSULT")}));

    // Delete after the question; the list starts again from its first row.
    activate(f);
    ui::setMessageAnswerer([](const ui::MessageRequest &) { return ui::mrYes; });
    QTest::keyClick(f, Qt::Key_F8);
    EXPECT_EQ(committed(QStringLiteral("select count(*) from DESCRIPTORMASTER where DESCRIPTORCODE = 'CONSULT'")).toInt(), 0);
    EXPECT_EQ(f->qryMaster_->recNo(), 0);
    EXPECT_EQ(f->qryMaster_->fieldByName(QStringLiteral("DESCRIPTORCODE")).asString(), QStringLiteral("DELIVERY"));
    EXPECT_TRUE(f->acDelete->isEnabled());
}

// The pages: leaving the Detail page saves what is pending (a refused save
// stays there), an empty list has no Detail page, Ctrl+C in the search box
// clears the search.
TEST_F(DescriptorsTest, LeavingTheDetailPageSavesAndAnEmptyListHasNone)
{
    TfrmDescriptorMaster *f = open(QStringLiteral("DELIVERY"));
    ASSERT_EQ(f->pcMaster->currentWidget(), f->tsEntry);
    type(c<QLineEdit>(f, "edtDescription"), QStringLiteral("Delivery within the city"));
    f->pcMaster->setCurrentWidget(f->tsList);
    EXPECT_EQ(f->qryMasterEntry_->state(), db::DataSetState::Browse);
    EXPECT_EQ(committed(QStringLiteral("select DESCRIPTORDESCRIPTION from DESCRIPTORMASTER where DESCRIPTORCODE = 'DELIVERY'"))
                  .toString(),
              QStringLiteral("Delivery within the city"));
    EXPECT_EQ(f->DBView->dataModel()->index(f->qryMaster_->recNo(), 1).data().toString(),
              QStringLiteral("Delivery within the city"));

    f->showEntryPage();
    c<QCheckBox>(f, "chkWarrantyApplies")->click();
    ui::clearShownMessages();
    f->pcMaster->setCurrentWidget(f->tsList);
    EXPECT_EQ(lastMessageText(), QStringLiteral("If you choose to apply a warranty, you must select one"));
    EXPECT_EQ(f->pcMaster->currentWidget(), f->tsEntry);
    EXPECT_EQ(f->qryMasterEntry_->state(), db::DataSetState::Edit);
    // Cancelling an edit stays on the Detail page.
    QTest::keyClick(f, Qt::Key_F7);
    EXPECT_EQ(f->qryMasterEntry_->state(), db::DataSetState::Browse);
    EXPECT_EQ(f->pcMaster->currentWidget(), f->tsEntry);

    f->pcMaster->setCurrentWidget(f->tsList);
    type(f->GridSearch, QStringLiteral("nothing like this"));
    QTest::keyClick(f->GridSearch, Qt::Key_Return);
    ASSERT_TRUE(f->qryMaster_->isEmpty());
    f->pcMaster->setCurrentWidget(f->tsEntry);
    EXPECT_EQ(f->pcMaster->currentWidget(), f->tsList);
    QTest::keyClick(f->GridSearch, Qt::Key_C, Qt::ControlModifier);
    EXPECT_TRUE(f->GridSearch->text().isEmpty());
    EXPECT_EQ(f->qryMaster_->recordCount(), 2);
}

// Additional fields of descriptors show under their captions on their
// page, or beside the main group when the screen is wide; a column the
// module does not use has no row.
TEST_F(DescriptorsTest, AdditionalFieldsShowUnderTheirCaptions)
{
    TfrmDescriptorMaster *f = open(QStringLiteral("CONSULT"));
    EXPECT_FALSE(c<QTabWidget>(f, "pcSettings")->isTabVisible(c<QTabWidget>(f, "pcSettings")->indexOf(c<QWidget>(f, "tsAdditional"))));
    f->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    exec(QStringLiteral("insert into ADDITIONALFIELDS (MODULENAME, ADDFIELDTYPE, ADDFIELDCAPTION, FIELDASSIGNEDTO, "
                        "SORTSEQUENCE) values ('Descriptors', 'TEXT', 'Contract Ref', 'ADDITIONALFIELD_2', 1)"));
    refreshReads();
    f = open(QStringLiteral("CONSULT"));
    f->resize(700, 600);
    QCoreApplication::processEvents();
    EXPECT_TRUE(c<QTabWidget>(f, "pcSettings")->isTabVisible(c<QTabWidget>(f, "pcSettings")->indexOf(c<QWidget>(f, "tsAdditional"))));
    EXPECT_FALSE(f->pnlRight->isVisible());
    ui::TVerticalGridRow *contract = f->cvAdditionalFields->rowByFieldName(QStringLiteral("ADDITIONALFIELD_2"));
    ASSERT_NE(contract, nullptr);
    EXPECT_EQ(contract->caption(), QStringLiteral("Contract Ref"));
    EXPECT_TRUE(contract->isVisible());
    EXPECT_EQ(f->cvAdditionalFields->rowByFieldName(QStringLiteral("ADDITIONALFIELD_1")), nullptr);

    f->resize(1600, 700);
    QCoreApplication::processEvents();
    EXPECT_TRUE(f->pnlRight->isVisible());
    EXPECT_EQ(f->cvAdditionalFields->parentWidget(), f->tsAdditionalFields);
    EXPECT_FALSE(c<QTabWidget>(f, "pcSettings")->isTabVisible(c<QTabWidget>(f, "pcSettings")->indexOf(c<QWidget>(f, "tsAdditional"))));
}

// On a 1280 x 1024 screen the Detail page needs no sideways scrolling and
// cuts no field off, also with the additional fields beside it.
TEST_F(DescriptorsTest, DetailPageFitsTheScreen)
{
    exec(QStringLiteral("insert into ADDITIONALFIELDS (MODULENAME, ADDFIELDTYPE, ADDFIELDCAPTION, FIELDASSIGNEDTO, "
                        "SORTSEQUENCE) values ('Descriptors', 'TEXT', 'Contract Ref', 'ADDITIONALFIELD_2', 1)"));
    refreshReads();
    TfrmDescriptorMaster *f = open(QStringLiteral("CONSULT"));
    ASSERT_NE(f, nullptr);
    f->setGeometry(0, 0, 1280, 1024 - 60);
    QCoreApplication::processEvents();
    ASSERT_EQ(f->pcMaster->currentWidget(), f->tsEntry);
    EXPECT_TRUE(f->pnlRight->isVisible());
    auto *tabs = c<QTabWidget>(f, "pcSettings");
    for (int page = 0; page < tabs->count(); ++page) {
        tabs->setCurrentIndex(page);
        QCoreApplication::processEvents();
        SCOPED_TRACE(tabs->tabText(page).toStdString());
        EXPECT_FALSE(f->sbDetail->horizontalScrollBar()->isVisible());
        const QRect viewport = f->sbDetail->viewport()->rect();
        for (QLineEdit *e : f->sbDetail->widget()->findChildren<QLineEdit *>()) {
            if (!e->isVisibleTo(f->sbDetail->widget()) || !e->isVisible())
                continue;
            const QRect at(e->mapTo(f->sbDetail->viewport(), QPoint(0, 0)), e->size());
            EXPECT_LE(at.right(), viewport.right()) << e->objectName().toStdString();
            EXPECT_GE(e->width(), e->minimumSizeHint().width()) << e->objectName().toStdString();
        }
    }
}

// The values a sales order line takes from a descriptor reach the line's
// row whole, however long the description and notes; other kinds of line
// take their own columns.
TEST_F(DescriptorsTest, SalesOrderLineTakesTheDescriptorsValuesWhole)
{
    const QString description = QString(255, QLatin1Char('d')).replace(0, 13, QStringLiteral("Hire of crane"));
    const QString notes = QStringLiteral("Operator included.\nMinimum four hours; travel charged from depot.");
    exec(QStringLiteral("insert into DESCRIPTORMASTER (DESCRIPTORCODE, DESCRIPTORDESCRIPTION, DESCRIPTORUNIT, "
                        "ANALYSISGROUP, SALESNOTES, JOBNOTES, RENTALITEMCODE, RENTALFLAG) "
                        "values ('CraneHire', :D, 'HR', 'EQUIPMENT HIRE AND OPERATORS', :N, 'Job notes', 'CRANE-50T', 1)"),
         {{QStringLiteral("D"), description}, {QStringLiteral("N"), notes}});
    refreshReads();

    core::TdmModule *dm = core::dmModule();
    db::SqlDataSet line(dm->IBDatabase);
    line.setSelectSql(QStringLiteral("select * from SALESLINES where ORDERNUMBER = :ORDERNUMBER order by LINENUMBER"));
    line.setParam(QStringLiteral("ORDERNUMBER"), QStringLiteral("SO1001"));
    line.setUpdateTable(QStringLiteral("SALESLINES"));
    line.setKeyFields({QStringLiteral("SYSUNIQUEID")});
    line.setKeyGenerator(QStringLiteral("SYSUNIQUEID"));
    line.setTransaction(dm->ReadTransaction);
    line.setUpdateTransaction(dm->WriteTransaction);
    line.open();
    line.append();
    line.fieldByName(QStringLiteral("ORDERNUMBER")).setValue(QStringLiteral("SO1001"));
    line.fieldByName(QStringLiteral("LINENUMBER")).setValue(10);
    line.fieldByName(QStringLiteral("CODETYPE")).setValue(QStringLiteral("Descriptor Code"));
    line.fieldByName(QStringLiteral("LINECODE")).setValue(QStringLiteral("CRANEHIRE"));
    // The code as typed, in another letter case, still finds the descriptor.
    ASSERT_TRUE(items::CopyDescriptorToLine(line, items::DescriptorLineKind::SalesOrder, QStringLiteral("CRANEHIRE")));
    line.post();

    const QString row = QStringLiteral("select %1 from SALESLINES where ORDERNUMBER = 'SO1001'");
    EXPECT_EQ(committed(row.arg(QStringLiteral("LINEDESCRIPTION"))).toString(), description);
    EXPECT_EQ(committed(row.arg(QStringLiteral("LINEUNIT"))).toString(), QStringLiteral("HR"));
    EXPECT_EQ(committed(row.arg(QStringLiteral("ANALYSISCODE"))).toString(), QStringLiteral("EQUIPMENT HIRE AND OPERATORS"));
    EXPECT_EQ(committed(row.arg(QStringLiteral("LINENOTES"))).toString(), notes);
    EXPECT_EQ(committed(row.arg(QStringLiteral("RENTALITEMCODE"))).toString(), QStringLiteral("CRANE-50T"));

    // An unknown code writes nothing.
    line.edit();
    EXPECT_FALSE(items::CopyDescriptorToLine(line, items::DescriptorLineKind::SalesOrder, QStringLiteral("NOSUCH")));
    EXPECT_EQ(line.fieldByName(QStringLiteral("LINEUNIT")).asString(), QStringLiteral("HR"));
    line.cancel();

    // Each kind of line, its own columns.
    struct Kind {
        items::DescriptorLineKind kind;
        QStringList columns;
    };
    using K = items::DescriptorLineKind;
    const Kind kinds[] = {
        {K::JobOrder, {"LINEUNIT", "LINEDESCRIPTION", "ANALYSISCODE", "LINENOTES"}},
        {K::AssemblyOrder, {"LINEUNIT", "LINEDESCRIPTION", "LINENOTES"}},
        {K::AssemblyIssue, {"LINEUNIT"}},
        {K::SalesPick, {"PICKUNIT", "LINEDESCRIPTION"}},
        {K::JobKitsetComponent, {"COMPONENTUNIT", "COMPONENTDESCRIPTION"}},
    };
    for (const Kind &k : kinds) {
        const items::DescriptorLineValues v = items::GetDescriptorLineValues(k.kind, QStringLiteral("cranehire"));
        ASSERT_TRUE(v.found);
        EXPECT_EQ(v.descriptorCode, QStringLiteral("CraneHire"));
        QStringList columns;
        for (const auto &[column, value] : v.values)
            columns << column;
        EXPECT_EQ(columns, k.columns);
    }
    EXPECT_EQ(items::GetDescriptorLineValues(K::JobOrder, QStringLiteral("CRANEHIRE")).value(QStringLiteral("LINENOTES")).toString(),
              QStringLiteral("Job notes"));
}

TEST_F(DescriptorsTest, NotesMemosOfferTheCommonTexts)
{
    exec(QStringLiteral("insert into COMMONTEXT (COMMONDTEXTCODE, TEXTDESCRIPTION, COMMONTEXTBODY) "
                        "values ('Thanks', 'Closing line', 'Thank you for your order.')"));
    refreshReads();
    TfrmDescriptorMaster *f = open(QStringLiteral("CONSULT"));
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(entryText(f, "DESCRIPTORCODE"), QStringLiteral("CONSULT"));
    for (ui::TDBMemo *memo : {c<ui::TDBMemo>(f, "memGeneralNotes"), c<ui::TDBMemo>(f, "memSalesNotes"), c<ui::TDBMemo>(f, "memJobNotes"), c<ui::TDBMemo>(f, "memPurchaseNotes"),
                              c<ui::TDBMemo>(f, "memAssemblyNotes")}) {
        SCOPED_TRACE(memo->objectName().toStdString());
        c<QTabWidget>(f, "pcNotes")->setCurrentWidget(memo);
        memo->setFocus();
        EXPECT_NE(common::CommonTextButton(memo), nullptr);
    }
    c<QTabWidget>(f, "pcNotes")->setCurrentWidget(c<ui::TDBMemo>(f, "memJobNotes"));
    c<ui::TDBMemo>(f, "memJobNotes")->setFocus();
    pickRowHolding(QStringLiteral("Thanks"));
    QTest::keyClick(c<ui::TDBMemo>(f, "memJobNotes"), Qt::Key_F3);
    EXPECT_EQ(pickedListTitle, QStringLiteral("Select Text"));
    EXPECT_EQ(f->qryMasterEntry_->state(), db::DataSetState::Edit);
    EXPECT_EQ(entryText(f, "JOBNOTES"), QStringLiteral("Thank you for your order."));
}

} // namespace
