#pragma once
// Shared set-up of the customer screens' tests: the item screens' fixture
// (a company copy with an administrator signed in, modal windows and
// messages answered, open routines recorded on demand) with the company
// options and code rows a customer is made with, and what the customer
// tests often do.

#include "../items/itemstest.h"

#include "core/maindm.h"
#include "core/systemsettings.h"
#include "crm/customers/frmcustomermaster.h"
#include "platform/db/dataset.h"
#include "platform/ui/actions.h"
#include "platform/ui/dbcontrols.h"

#include <QApplication>
#include <QTabWidget>

namespace crmtest {

class CrmTest : public itemstest::ItemsTest {
protected:
    void SetUp() override
    {
        ItemsTest::SetUp();
        if (committed(QStringLiteral("select count(*) from SYSTEMMASTER")).toInt() == 0)
            exec(QStringLiteral("insert into SYSTEMMASTER (COMPANYNAME) values ('T')"));
        exec(QStringLiteral("update SYSTEMMASTER set DEFAULTCUSTOMERTYPE = 'Trade', DEFAULTSALESTAXGROUP = 'DOM', "
                            "DEFAULTCREDITTERMS = '20th Month'"));
        exec(QStringLiteral("insert into CUSTOMERTYPES (CUSTOMERTYPE) values ('Trade')"));
        exec(QStringLiteral("insert into CUSTOMERTYPES (CUSTOMERTYPE) values ('Retail')"));
        refreshReads();
        core::LoadSystemSettings();
        ui::clearShownMessages();
        testsupport::setUpDone("CrmTest");
    }

    void TearDown() override
    {
        ui::setMessageAnswerer({});
        ItemsTest::TearDown();
    }

    static void refreshReads()
    {
        if (core::dmModule()->ReadTransaction->inTransaction())
            core::dmModule()->ReadTransaction->commitRetaining();
    }

    // A customer as other screens have made it.
    void addCustomer(const QString &name, const QString &status = QStringLiteral("Active"))
    {
        exec(QStringLiteral("insert into CUSTOMERMASTER (CUSTOMER, CUSTOMERTYPE, CUSTOMERSTATUS) values (:C, 'Trade', :S)"),
             {{QStringLiteral("C"), name}, {QStringLiteral("S"), status}});
        refreshReads();
    }

    // The open Customers screen, made active.
    static crm::TfrmCustomerMaster *openScreen()
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *f = qobject_cast<crm::TfrmCustomerMaster *>(w); f && f->isVisible()) {
                activate(f);
                return f;
            }
        return nullptr;
    }

    // Customers as the main menu opens it.
    static crm::TfrmCustomerMaster *openFromMenu()
    {
        core::dmModule()->MainActions->find(QStringLiteral("acCustomers"))->execute();
        return openScreen();
    }

    static crm::TfrmCustomerMaster *openOn(const QString &customer)
    {
        crm::ShowCustomerMaster(customer, 0);
        return openScreen();
    }

    // Answers every question with the given button, and records them.
    static void answerQuestions(ui::ModalResult result)
    {
        ui::setMessageAnswerer([result](const ui::MessageRequest &r) {
            return r.kind == ui::MsgKind::Confirmation ? result : ui::modalResultOf(r.defaultButton);
        });
    }

    static db::Field &field(crm::TfrmCustomerMaster *f, const char *name)
    {
        return f->qryMasterEntry_->fieldByName(QLatin1String(name));
    }

    // F6 as the user presses it on the screen.
    static void save(QWidget *f) { QTest::keyClick(f, Qt::Key_F6); }

    int count(const QString &sql, const QVariantMap &params = {}) const { return committed(sql, params).toInt(); }
};

} // namespace crmtest
