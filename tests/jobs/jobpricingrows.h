#pragma once
// The prices the job creation tests work out by hand: tax GST 15 % for a
// LOCAL customer's SERVICES, ZERO as the default, and the descriptor TB1
// ("Pump service", EA) at 40, or a fixed 50 on price level TRADE.

#include <QString>
#include <QStringList>

namespace jobstest {

inline QStringList pumpServicePricing()
{
    return {QStringLiteral("update PRICINGRULES set GETBESTPRICE = 0, ROUNDUPPRICES = 0, ROUNDSTYLE = 'Round Standard'"),
            QStringLiteral("insert into TAXCODES (TAXCODE, TAXRATE) values ('GST', 15)"),
            QStringLiteral("insert into TAXCODES (TAXCODE, TAXRATE) values ('ZERO', 0)"),
            QStringLiteral("insert into TAXMATRIX (COMPANYTAXGROUP, PRODUCTTAXGROUP, TAXCODE, EFFECTIVEFROM) "
                           "values ('LOCAL', 'SERVICES', 'GST', '2000-01-01')"),
            QStringLiteral("insert into PRICELEVELS (PRICELEVEL) values ('TRADE')"),
            QStringLiteral("insert into DESCRIPTORMASTER (DESCRIPTORCODE, DESCRIPTORDESCRIPTION, DESCRIPTORUNIT, "
                           "DESCRIPTORUSE, STDSELLPRICE, TAXGROUP, ANALYSISGROUP) values ('TB1', 'Pump service', "
                           "'EA', 'General Purpose', 40, 'SERVICES', 'LABOUR')"),
            QStringLiteral("insert into DESCRIPTORSELLPRICES (DESCRIPTORCODE, PRICELEVEL, CALCULATIONMETHOD, "
                           "PRICEFACTOR) values ('TB1', 'TRADE', 'Fixed Price ($Value)', 50)")};
}

} // namespace jobstest
