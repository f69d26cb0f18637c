/*
  Tarvane demonstration company: a little data on top of a new company
  database (run after the schema files). The only user, ADMIN, is an
  administrator without a password, so the demonstration signs in by itself.
*/

INSERT INTO SYSTEMMASTER (COMPANYNAME, COMPANYADDRESS1, COMPANYCITY, COMPANYCOUNTRY,
                          COMPANYPHONE, COMPANYEMAIL, COMPANYWEB,
                          SALESINVOICENAME, SALESCREDITNAME, DEFAULTSITENAME,
                          MULTIVALUESEARCHOPERATOR, CANCELCONFIRMATION,
                          NOOFDECIMALPLACES, DISPLAYDECIMALS, FINANCIALSTARTMONTH)
VALUES ('Demo Trading Ltd', '1 Harbour Street', 'Port Ellery', 'Demoland',
        '555 0100', 'office@demo-trading.example', 'www.demo-trading.example',
        'Tax Invoice', 'Credit Note', 'Head Office',
        'AND', 1,
        2, 2, 1);

INSERT INTO USERMASTER (USERNAME, FIRSTNAME, LASTNAME, ADLEVEL, SYSTEMSTYLE, PWORD,
                        ANNOUNCEMENTREADFLAG, SAVEGRIDLAYOUT, ALLOWLISTCONFIG)
VALUES ('ADMIN', 'System', 'Administrator', 1, 4, NULL,
        1, 1, 1);

INSERT INTO CURRENCYCODES (CURRENCYCODE, CODEDESCRIPTION, CURRENCYSYMBOL)
VALUES ('USD', 'US Dollar', '$');
INSERT INTO CURRENCYCODES (CURRENCYCODE, CODEDESCRIPTION, CURRENCYSYMBOL)
VALUES ('EUR', 'Euro', '€');

INSERT INTO ANNOUNCEMENTS (ANNOUCEMENTDATE, ANNOUCEMENTSUBJECT, ANNOUNCEMENTCATEGORY,
                           ANNOUCEMENTBODY, ANNOUCEMENTREAD)
VALUES (CURRENT_DATE, 'Welcome to Tarvane', 'General',
        '<html><body><h2>Welcome to Tarvane</h2>'
        || '<p>This is the demonstration company. Look around, add customers and items, '
        || 'and enter a sales order or two; nothing here is real.</p></body></html>',
        0);

INSERT INTO CUSTOMSCRIPTS (SCRIPTDESCRIPTION, SCRIPTSTYLE, SCRIPTCATEGORY, USERNAME, CUSTOMSCRIPT)
VALUES ('Hello World', 'Standard', 'Demo', 'ALL_USERS',
        '{Version=1}
begin
  ShowMessage(''Hello from the demonstration company'');
end.');

COMMIT;
