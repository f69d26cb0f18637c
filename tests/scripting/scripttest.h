#pragma once
// A fresh company copy with the signed-in administrator and the main data
// module connected: where the script tests run their scripts.
#include "core/coretest.h"
#include "core/maindm.h"
#include "core/runstate.h"
#include "core/systemsettings.h"

namespace scripttest {

class CompanyTest : public coretest::CoreTest {
protected:
    void SetUp() override
    {
        CoreTest::SetUp();
        // The company's settings are read enciphered as a workstation has
        // them.
        core::setCipher(coretest::testCipher);
        company = singleUserCompany();
        dm = createFor(company);
        ASSERT_TRUE(dm->IBDatabase->isConnected());
        ASSERT_FALSE(core::run().TerminateFlag);
        core::run().CurrentUserName = QStringLiteral("ADMIN");
        core::run().IsAdministrator = true;
    }

    int count(const QString &sql) const { return valueFrom(company, sql).toInt(); }

    QString company;
    core::TdmModule *dm = nullptr;
};

} // namespace scripttest
