#pragma once
// The add-on sales of the order lines' fixture (linestest.h): BOLT-M8
// offers NUT-M8 twice at a special price of 0.10 that applies (its own
// price 0.12) and the INSTALL service once (85.00, its type spelt in lower
// case); both taxed GST 15 % for Harbour Marine's group LOCAL. SO1 gets a
// BOLT-M8 line 40 (key 9001) of 10 at 36.

#include <QStringList>

namespace addonstest {

inline QStringList addOnRows()
{
    return {"insert into TAXCODES (TAXCODE, TAXRATE) values ('GST', 15)",
            "insert into TAXMATRIX (COMPANYTAXGROUP, PRODUCTTAXGROUP, TAXCODE, EFFECTIVEFROM) "
            "values ('LOCAL', 'FAST', 'GST', '2000-01-01')",
            "update ITEMMASTER set STDSELLPRICE = 0.12, TAXGROUP = 'FAST' where ITEMCODE = 'NUT-M8'",
            "update ITEMMASTER set ADDONSALESAPPLY = 1 where ITEMCODE = 'BOLT-M8'",
            "insert into DESCRIPTORMASTER (DESCRIPTORCODE, DESCRIPTORDESCRIPTION, DESCRIPTORUNIT, DESCRIPTORUSE, "
            "TAXGROUP, ANALYSISGROUP, STDSELLPRICE) values ('INSTALL', 'Installation labour', 'HR', "
            "'General Purpose', 'FAST', 'SERVICES', 85)",
            "insert into ITEMADDONS (ITEMCODE, ADDONTYPE, ADDONCODE, ADDONUNIT, ADDONDEFAULTQTY, ADDONEXPLANATION, "
            "SPECIALPRICEAPPLIES, ADDONSPECIALPRICE, EXTENDEDWARRANTYLINE, ADDONNOTES, SYSUNIQUEID) values "
            "('BOLT-M8', 'Item Code', 'NUT-M8', 'EA', 2, 'One nut per bolt end', 1, 0.10, 0, 'Zinc plated', 8001)",
            "insert into ITEMADDONS (ITEMCODE, ADDONTYPE, ADDONCODE, ADDONUNIT, ADDONDEFAULTQTY, ADDONEXPLANATION, "
            "SPECIALPRICEAPPLIES, ADDONSPECIALPRICE, EXTENDEDWARRANTYLINE, SYSUNIQUEID) values "
            "('BOLT-M8', 'descriptor code', 'INSTALL', 'HR', 1, 'Fitted on site', 0, 0, 1, 8002)",
            "insert into SALESLINES (SYSUNIQUEID, ORDERNUMBER, LINENUMBER, CODETYPE, LINECODE, LINEDESCRIPTION, "
            "LINEUNIT, ORDERQTY, ORDERUNITPRICE) values (9001, 'SO1', 40, 'Item Code', 'BOLT-M8', 'Bolt M8', 'EA', "
            "10, 36)",
            "update SALESHEADER set TAXGROUP = 'LOCAL' where ORDERNUMBER = 'SO1'"};
}

} // namespace addonstest
