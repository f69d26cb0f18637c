/*
  The company data of a new company database, after the base rows that
  every company has: the company's settings row and its administrator,
  who signs in without a password until one is set.
*/

INSERT INTO SYSTEMMASTER (COMPANYNAME, SALESINVOICENAME, SALESCREDITNAME, DEFAULTSITENAME,
                          MULTIVALUESEARCHOPERATOR, CANCELCONFIRMATION,
                          NOOFDECIMALPLACES, DISPLAYDECIMALS, FINANCIALSTARTMONTH)
VALUES ('New Company', 'Tax Invoice', 'Credit Note', 'Head Office',
        'AND', 1,
        2, 2, 1);

INSERT INTO USERMASTER (USERNAME, FIRSTNAME, LASTNAME, ADLEVEL, SYSTEMSTYLE, PWORD,
                        ANNOUNCEMENTREADFLAG, SAVEGRIDLAYOUT, ALLOWLISTCONFIG)
VALUES ('ADMIN', 'System', 'Administrator', 1, 4, NULL,
        1, 1, 1);
