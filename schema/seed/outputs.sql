/*
  The standard outputs of every company: the documents a firm sends, each
  at the System level with its layout in the program folder's "Reports"
  (schema/seed/Reports). A company changes a document by a Company-level
  row of the same name, which then runs instead.

  Each is asked for by the key of the screen that prints it (SCREENPARAM).
  The company's name and address come from the company options ("SYS_");
  a party's address is also given as one block of lines (…ADDRESSBLOCK)
  that leaves out the parts it does not have; totals are the stored ones,
  never worked out again on paper.
*/

INSERT INTO OUTPUTMASTER (OUTPUTNAME, OUTPUTTYPE, OUTPUTTYPENAME, OUTPUTLEVEL, OUTPUTGROUP, OUTPUTFILENAME,
                          MASTERSQL, SELECTIONCRITERIA, SELECTIONEDITTYPES, DETAILSQL1, DETAILCAPTION1,
                          SPECIFICSCREEN, MENUORDER)
VALUES ('Sales Quote', 0, 'Report', 'System', 'Sales', 'SalesQuote',
        'select SALESHEADER.*, '
        || 'coalesce(nullif(trim(SALESHEADER.BILLINGADDRESS1), '''') || ascii_char(10), '''') '
        || '|| coalesce(nullif(trim(SALESHEADER.BILLINGADDRESS2), '''') || ascii_char(10), '''') '
        || '|| coalesce(nullif(trim(SALESHEADER.BILLINGADDRESS3), '''') || ascii_char(10), '''') '
        || '|| coalesce(nullif(trim(coalesce(SALESHEADER.BILLINGCITY, '''') || coalesce('' '' '
        || '|| nullif(trim(SALESHEADER.BILLINGSTATE), ''''), '''') || coalesce('' '' '
        || '|| nullif(trim(SALESHEADER.BILLINGPOSTALCODE), ''''), '''')), '''') '
        || '|| ascii_char(10), '''') '
        || '|| coalesce(nullif(trim(SALESHEADER.BILLINGCOUNTRY), ''''), '''') as BILLINGADDRESSBLOCK '
        || ', '
        || 'coalesce(nullif(trim(SALESHEADER.ORDERADDRESS1), '''') || ascii_char(10), '''') '
        || '|| coalesce(nullif(trim(SALESHEADER.ORDERADDRESS2), '''') || ascii_char(10), '''') '
        || '|| coalesce(nullif(trim(SALESHEADER.ORDERADDRESS3), '''') || ascii_char(10), '''') '
        || '|| coalesce(nullif(trim(coalesce(SALESHEADER.ORDERCITY, '''') || coalesce('' '' '
        || '|| nullif(trim(SALESHEADER.ORDERSTATE), ''''), '''') || coalesce('' '' '
        || '|| nullif(trim(SALESHEADER.ORDERPOSTALCODE), ''''), '''')), '''') || ascii_char(10), '''') '
        || '|| coalesce(nullif(trim(SALESHEADER.ORDERCOUNTRY), ''''), '''') as ORDERADDRESSBLOCK '
        || 'from SALESHEADER',
        '"Quote No;SALESHEADER.ORDERNUMBER = :SCREENPARAM"',
        '2001',
        'select LINENUMBER, CODETYPE, LINECODE, LINEDESCRIPTION, LINEUNIT, ORDERQTY, ORDERUNITPRICE, DISCOUNTPERCENT, '
        || 'EXTENDEDNETTPRICE, EXTENDEDTAX, EXTENDEDTOTALPRICE from SALESLINES where ORDERNUMBER = :ORDERNUMBER '
        || 'order by LINENUMBER', 'Lines',
        'Sales Orders', 10);

INSERT INTO OUTPUTMASTER (OUTPUTNAME, OUTPUTTYPE, OUTPUTTYPENAME, OUTPUTLEVEL, OUTPUTGROUP, OUTPUTFILENAME,
                          MASTERSQL, SELECTIONCRITERIA, SELECTIONEDITTYPES, DETAILSQL1, DETAILCAPTION1,
                          SPECIFICSCREEN, MENUORDER)
VALUES ('Sales Order', 0, 'Report', 'System', 'Sales', 'SalesOrder',
        'select SALESHEADER.*, '
        || 'coalesce(nullif(trim(SALESHEADER.BILLINGADDRESS1), '''') || ascii_char(10), '''') '
        || '|| coalesce(nullif(trim(SALESHEADER.BILLINGADDRESS2), '''') || ascii_char(10), '''') '
        || '|| coalesce(nullif(trim(SALESHEADER.BILLINGADDRESS3), '''') || ascii_char(10), '''') '
        || '|| coalesce(nullif(trim(coalesce(SALESHEADER.BILLINGCITY, '''') || coalesce('' '' '
        || '|| nullif(trim(SALESHEADER.BILLINGSTATE), ''''), '''') || coalesce('' '' '
        || '|| nullif(trim(SALESHEADER.BILLINGPOSTALCODE), ''''), '''')), '''') '
        || '|| ascii_char(10), '''') '
        || '|| coalesce(nullif(trim(SALESHEADER.BILLINGCOUNTRY), ''''), '''') as BILLINGADDRESSBLOCK '
        || ', '
        || 'coalesce(nullif(trim(SALESHEADER.ORDERADDRESS1), '''') || ascii_char(10), '''') '
        || '|| coalesce(nullif(trim(SALESHEADER.ORDERADDRESS2), '''') || ascii_char(10), '''') '
        || '|| coalesce(nullif(trim(SALESHEADER.ORDERADDRESS3), '''') || ascii_char(10), '''') '
        || '|| coalesce(nullif(trim(coalesce(SALESHEADER.ORDERCITY, '''') || coalesce('' '' '
        || '|| nullif(trim(SALESHEADER.ORDERSTATE), ''''), '''') || coalesce('' '' '
        || '|| nullif(trim(SALESHEADER.ORDERPOSTALCODE), ''''), '''')), '''') || ascii_char(10), '''') '
        || '|| coalesce(nullif(trim(SALESHEADER.ORDERCOUNTRY), ''''), '''') as ORDERADDRESSBLOCK '
        || 'from SALESHEADER',
        '"Order No;SALESHEADER.ORDERNUMBER = :SCREENPARAM"',
        '2001',
        'select LINENUMBER, CODETYPE, LINECODE, LINEDESCRIPTION, LINEUNIT, ORDERQTY, ORDERUNITPRICE, DISCOUNTPERCENT, '
        || 'EXTENDEDNETTPRICE, EXTENDEDTAX, EXTENDEDTOTALPRICE from SALESLINES where ORDERNUMBER = :ORDERNUMBER '
        || 'order by LINENUMBER', 'Lines',
        'Sales Orders', 20);

/* What a delivery carries: the quantities, no prices. */
INSERT INTO OUTPUTMASTER (OUTPUTNAME, OUTPUTTYPE, OUTPUTTYPENAME, OUTPUTLEVEL, OUTPUTGROUP, OUTPUTFILENAME,
                          MASTERSQL, SELECTIONCRITERIA, SELECTIONEDITTYPES, DETAILSQL1, DETAILCAPTION1,
                          SPECIFICSCREEN, MENUORDER)
VALUES ('Delivery Document', 0, 'Report', 'System', 'Sales', 'DeliveryDocument',
        'select SALESDELIVERYHEADER.*, '
        || 'coalesce(nullif(trim(SALESDELIVERYHEADER.DELIVERYADDRESS1), '''') || ascii_char(10), '''') '
        || '|| coalesce(nullif(trim(SALESDELIVERYHEADER.DELIVERYADDRESS2), '''') '
        || '|| ascii_char(10), '''') '
        || '|| coalesce(nullif(trim(SALESDELIVERYHEADER.DELIVERYADDRESS3), '''') '
        || '|| ascii_char(10), '''') '
        || '|| coalesce(nullif(trim(coalesce(SALESDELIVERYHEADER.DELIVERYCITY, '''') || coalesce('' '' '
        || '|| nullif(trim(SALESDELIVERYHEADER.DELIVERYSTATE), ''''), '''') || coalesce('' '' '
        || '|| nullif(trim(SALESDELIVERYHEADER.DELIVERYPOSTALCODE), ''''), '''')), '''') '
        || '|| ascii_char(10), '''') '
        || '|| coalesce(nullif(trim(SALESDELIVERYHEADER.DELIVERYCOUNTRY), ''''), '''') as DELIVERYADDRESSBLOCK '
        || 'from SALESDELIVERYHEADER',
        '"Delivery No;SALESDELIVERYHEADER.DELIVERYNO = :SCREENPARAM"',
        '2006',
        'select LINENUMBER, CODETYPE, LINECODE, LINEDESCRIPTION, LINEUNIT, REQUIREDQTY, DELIVERYQTY '
        || 'from SALESDELLINES where DELIVERYNO = :DELIVERYNO order by LINENUMBER', 'Lines',
        'Sales Deliveries', 30);

/* The picker's list: what the delivery needs, and where the item is kept. */
INSERT INTO OUTPUTMASTER (OUTPUTNAME, OUTPUTTYPE, OUTPUTTYPENAME, OUTPUTLEVEL, OUTPUTGROUP, OUTPUTFILENAME,
                          MASTERSQL, SELECTIONCRITERIA, SELECTIONEDITTYPES, DETAILSQL1, DETAILCAPTION1,
                          SPECIFICSCREEN, MENUORDER)
VALUES ('Pick List', 0, 'Report', 'System', 'Sales', 'PickList',
        'select SALESDELIVERYHEADER.*, '
        || 'coalesce(nullif(trim(SALESDELIVERYHEADER.DELIVERYADDRESS1), '''') || ascii_char(10), '''') '
        || '|| coalesce(nullif(trim(SALESDELIVERYHEADER.DELIVERYADDRESS2), '''') '
        || '|| ascii_char(10), '''') '
        || '|| coalesce(nullif(trim(SALESDELIVERYHEADER.DELIVERYADDRESS3), '''') '
        || '|| ascii_char(10), '''') '
        || '|| coalesce(nullif(trim(coalesce(SALESDELIVERYHEADER.DELIVERYCITY, '''') || coalesce('' '' '
        || '|| nullif(trim(SALESDELIVERYHEADER.DELIVERYSTATE), ''''), '''') || coalesce('' '' '
        || '|| nullif(trim(SALESDELIVERYHEADER.DELIVERYPOSTALCODE), ''''), '''')), '''') '
        || '|| ascii_char(10), '''') '
        || '|| coalesce(nullif(trim(SALESDELIVERYHEADER.DELIVERYCOUNTRY), ''''), '''') as DELIVERYADDRESSBLOCK '
        || 'from SALESDELIVERYHEADER',
        '"Delivery No;SALESDELIVERYHEADER.DELIVERYNO = :SCREENPARAM"',
        '2006',
        'select D.LINENUMBER, D.CODETYPE, D.LINECODE, D.LINEDESCRIPTION, D.LINEUNIT, D.REQUIREDQTY, D.DELIVERYQTY, '
        || 'I.DEFAULTISSUEWHOUSE, I.DEFAULTISSUELOCATION from SALESDELLINES D '
        || 'left join ITEMMASTER I on I.ITEMCODE = D.LINECODE and D.CODETYPE = ''Item Code'' '
        || 'where D.DELIVERYNO = :DELIVERYNO order by D.LINENUMBER', 'Lines',
        'Sales Deliveries', 40);

/* One label per shipping piece of a delivery (one when none is given). */
INSERT INTO OUTPUTMASTER (OUTPUTNAME, OUTPUTTYPE, OUTPUTTYPENAME, OUTPUTLEVEL, OUTPUTGROUP, OUTPUTFILENAME,
                          MASTERSQL, SELECTIONCRITERIA, SELECTIONEDITTYPES, DETAILSQL1, DETAILCAPTION1,
                          SPECIFICSCREEN, MENUORDER)
VALUES ('Shipping Labels', 0, 'Report', 'System', 'Sales', 'ShippingLabels',
        'select SALESDELIVERYHEADER.*, '
        || 'coalesce(nullif(trim(SALESDELIVERYHEADER.DELIVERYADDRESS1), '''') || ascii_char(10), '''') '
        || '|| coalesce(nullif(trim(SALESDELIVERYHEADER.DELIVERYADDRESS2), '''') '
        || '|| ascii_char(10), '''') '
        || '|| coalesce(nullif(trim(SALESDELIVERYHEADER.DELIVERYADDRESS3), '''') '
        || '|| ascii_char(10), '''') '
        || '|| coalesce(nullif(trim(coalesce(SALESDELIVERYHEADER.DELIVERYCITY, '''') || coalesce('' '' '
        || '|| nullif(trim(SALESDELIVERYHEADER.DELIVERYSTATE), ''''), '''') || coalesce('' '' '
        || '|| nullif(trim(SALESDELIVERYHEADER.DELIVERYPOSTALCODE), ''''), '''')), '''') '
        || '|| ascii_char(10), '''') '
        || '|| coalesce(nullif(trim(SALESDELIVERYHEADER.DELIVERYCOUNTRY), ''''), '''') as DELIVERYADDRESSBLOCK '
        || ', case when coalesce(SALESDELIVERYHEADER.NOOFSHIPPINGPIECES, 0) < 1 then 1 '
        || 'else SALESDELIVERYHEADER.NOOFSHIPPINGPIECES end as PIECECOUNT from SALESDELIVERYHEADER',
        '"Delivery No;SALESDELIVERYHEADER.DELIVERYNO = :SCREENPARAM"',
        '2006',
        'with recursive PIECES (PIECENO) as (select 1 from RDB$DATABASE union all '
        || 'select PIECENO + 1 from PIECES where PIECENO < :PIECECOUNT) select PIECENO from PIECES', 'Pieces',
        'Sales Deliveries', 50);

/* What changed on a quote's items since it was made. */
INSERT INTO OUTPUTMASTER (OUTPUTNAME, OUTPUTTYPE, OUTPUTTYPENAME, OUTPUTLEVEL, OUTPUTGROUP, OUTPUTFILENAME,
                          MASTERSQL, SELECTIONCRITERIA, SELECTIONEDITTYPES, DETAILSQL1, DETAILCAPTION1,
                          SPECIFICSCREEN, MENUORDER)
VALUES ('Sales Quote Change Log', 0, 'Report', 'System', 'Sales', 'SalesQuoteChangeLog',
        'select SALESHEADER.*, '
        || 'coalesce(nullif(trim(SALESHEADER.BILLINGADDRESS1), '''') || ascii_char(10), '''') '
        || '|| coalesce(nullif(trim(SALESHEADER.BILLINGADDRESS2), '''') || ascii_char(10), '''') '
        || '|| coalesce(nullif(trim(SALESHEADER.BILLINGADDRESS3), '''') || ascii_char(10), '''') '
        || '|| coalesce(nullif(trim(coalesce(SALESHEADER.BILLINGCITY, '''') || coalesce('' '' '
        || '|| nullif(trim(SALESHEADER.BILLINGSTATE), ''''), '''') || coalesce('' '' '
        || '|| nullif(trim(SALESHEADER.BILLINGPOSTALCODE), ''''), '''')), '''') '
        || '|| ascii_char(10), '''') '
        || '|| coalesce(nullif(trim(SALESHEADER.BILLINGCOUNTRY), ''''), '''') as BILLINGADDRESSBLOCK '
        || ', '
        || 'coalesce(nullif(trim(SALESHEADER.ORDERADDRESS1), '''') || ascii_char(10), '''') '
        || '|| coalesce(nullif(trim(SALESHEADER.ORDERADDRESS2), '''') || ascii_char(10), '''') '
        || '|| coalesce(nullif(trim(SALESHEADER.ORDERADDRESS3), '''') || ascii_char(10), '''') '
        || '|| coalesce(nullif(trim(coalesce(SALESHEADER.ORDERCITY, '''') || coalesce('' '' '
        || '|| nullif(trim(SALESHEADER.ORDERSTATE), ''''), '''') || coalesce('' '' '
        || '|| nullif(trim(SALESHEADER.ORDERPOSTALCODE), ''''), '''')), '''') || ascii_char(10), '''') '
        || '|| coalesce(nullif(trim(SALESHEADER.ORDERCOUNTRY), ''''), '''') as ORDERADDRESSBLOCK '
        || 'from SALESHEADER',
        '"Quote No;SALESHEADER.ORDERNUMBER = :SCREENPARAM"',
        '2001',
        'select LINENUMBER, LINECODE, CHANGETYPE, OLDVALUE, NEWVALUE, LOGTYPE, LOGDATE from QUOTECHANGELOG '
        || 'where ORDERNUMBER = :ORDERNUMBER and ORDERCLASS = ''Sales'' order by LINENUMBER, SYSUNIQUEID', 'Changes',
        'Sales Orders', 60);

/* Invoices and credit notes alike: the header keeps no nett or tax total,
   so they are the sums of the stored line amounts. */
INSERT INTO OUTPUTMASTER (OUTPUTNAME, OUTPUTTYPE, OUTPUTTYPENAME, OUTPUTLEVEL, OUTPUTGROUP, OUTPUTFILENAME,
                          MASTERSQL, SELECTIONCRITERIA, SELECTIONEDITTYPES, DETAILSQL1, DETAILCAPTION1,
                          SPECIFICSCREEN, MENUORDER)
VALUES ('Invoice', 0, 'Report', 'System', 'Sales', 'Invoice',
        'select SALESINVOICEHEADER.*, C.CUSTOMERADDRESS1, C.CUSTOMERADDRESS2, C.CUSTOMERADDRESS3, C.CUSTOMERCITY, '
        || 'C.CUSTOMERSTATE, C.CUSTOMERPOSTALCODE, C.CUSTOMERCOUNTRY, '
        || 'coalesce(nullif(trim(C.CUSTOMERADDRESS1), '''') || ascii_char(10), '''') '
        || '|| coalesce(nullif(trim(C.CUSTOMERADDRESS2), '''') || ascii_char(10), '''') '
        || '|| coalesce(nullif(trim(C.CUSTOMERADDRESS3), '''') || ascii_char(10), '''') '
        || '|| coalesce(nullif(trim(coalesce(C.CUSTOMERCITY, '''') || coalesce('' '' '
        || '|| nullif(trim(C.CUSTOMERSTATE), ''''), '''') || coalesce('' '' '
        || '|| nullif(trim(C.CUSTOMERPOSTALCODE), ''''), '''')), '''') || ascii_char(10), '''') '
        || '|| coalesce(nullif(trim(C.CUSTOMERCOUNTRY), ''''), '''') as CUSTOMERADDRESSBLOCK '
        || ', '
        || '(select coalesce(sum(L.EXTENDEDNETTPRICE), 0) from SALESINVOICELINES L '
        || 'where L.INVOICENUMBER = SALESINVOICEHEADER.INVOICENUMBER) as INVOICENETTAMOUNT, '
        || '(select coalesce(sum(L.EXTENDEDTAX), 0) from SALESINVOICELINES L '
        || 'where L.INVOICENUMBER = SALESINVOICEHEADER.INVOICENUMBER) as INVOICETAXAMOUNT, '
        || '(select first 1 L.ORDERNUMBER from SALESINVOICELINES L '
        || 'where L.INVOICENUMBER = SALESINVOICEHEADER.INVOICENUMBER order by L.LINENUMBER) as ORDERNUMBER '
        || 'from SALESINVOICEHEADER left join CUSTOMERMASTER C on C.CUSTOMER = SALESINVOICEHEADER.CUSTOMER',
        '"Invoice No;SALESINVOICEHEADER.INVOICENUMBER = :SCREENPARAM"',
        '2001',
        'select LINENUMBER, CODETYPE, LINECODE, LINEDESCRIPTION, LINEUNIT, INVOICEQTY, INVOICEUNITPRICE, DISCOUNTPERCENT, '
        || 'EXTENDEDNETTPRICE, EXTENDEDTAX, EXTENDEDTOTALPRICE from SALESINVOICELINES '
        || 'where INVOICENUMBER = :INVOICENUMBER order by LINENUMBER', 'Lines',
        'Batch Invoicing', 70);

/* One statement of a statement run: the customer's address, the run's
   as-at date and period captions, the statement's lines and its totals. */
INSERT INTO OUTPUTMASTER (OUTPUTNAME, OUTPUTTYPE, OUTPUTTYPENAME, OUTPUTLEVEL, OUTPUTGROUP, OUTPUTFILENAME,
                          MASTERSQL, SELECTIONCRITERIA, SELECTIONEDITTYPES, DETAILSQL1, DETAILCAPTION1,
                          SPECIFICSCREEN, MENUORDER)
VALUES ('Statement', 0, 'Report', 'System', 'Sales', 'Statement',
        'select CUSTOMERSTATEMENTHEADER.*, S.AGINGASATDATE, S.ASATSTARTDATE, S.MONTHLYCAPTIONONE, '
        || 'S.MONTHLYCAPTIONTWO, S.MONTHLYCAPTIONTHREE, S.MONTHLYCAPTIONFOUR, S.MONTHLYCAPTIONFIVE, '
        || 'C.CUSTOMERINVOICENAME, '
        || 'coalesce(nullif(trim(C.CUSTOMERADDRESS1), '''') || ascii_char(10), '''') '
        || '|| coalesce(nullif(trim(C.CUSTOMERADDRESS2), '''') || ascii_char(10), '''') '
        || '|| coalesce(nullif(trim(C.CUSTOMERADDRESS3), '''') || ascii_char(10), '''') '
        || '|| coalesce(nullif(trim(coalesce(C.CUSTOMERCITY, '''') || coalesce('' '' '
        || '|| nullif(trim(C.CUSTOMERSTATE), ''''), '''') || coalesce('' '' '
        || '|| nullif(trim(C.CUSTOMERPOSTALCODE), ''''), '''')), '''') '
        || '|| ascii_char(10), '''') '
        || '|| coalesce(nullif(trim(C.CUSTOMERCOUNTRY), ''''), '''') as CUSTOMERADDRESSBLOCK '
        || 'from CUSTOMERSTATEMENTHEADER '
        || 'join CUSTOMERSTATEMENTS S on S.SYSUNIQUEID = CUSTOMERSTATEMENTHEADER.STATEMENTSYSUNIQUEID '
        || 'left join CUSTOMERMASTER C on C.CUSTOMER = CUSTOMERSTATEMENTHEADER.CUSTOMER',
        '"Statement ID;CUSTOMERSTATEMENTHEADER.SYSUNIQUEID = :SCREENPARAM"',
        '0',
        'select TRANSACTIONDATE, TRANSACTIONTYPE, TRANSACTIONNUMBER, TRANSACTIONAMOUNT, TRANSACTIONBALANCE, '
        || 'PERIODNUMBER from CUSTOMERSTATEMENTDETAIL where STATEMENTSYSUNIQUEID = :STATEMENTSYSUNIQUEID '
        || 'and CUSTOMER = :CUSTOMER order by TRANSACTIONDATE, TRANSACTIONNUMBER', 'Lines',
        'Customers', 80);

/* A bank deposit batch's slip: each payment and deposit it takes to the
   bank, and what it banks in all. */
INSERT INTO OUTPUTMASTER (OUTPUTNAME, OUTPUTTYPE, OUTPUTTYPENAME, OUTPUTLEVEL, OUTPUTGROUP, OUTPUTFILENAME,
                          MASTERSQL, SELECTIONCRITERIA, SELECTIONEDITTYPES, DETAILSQL1, DETAILCAPTION1,
                          SPECIFICSCREEN, MENUORDER)
VALUES ('Deposit Slip', 0, 'Report', 'System', 'Sales', 'DepositSlip',
        'select BANKDEPOSITS.*, coalesce(A.ACCOUNTDESCRIPTION, BANKDEPOSITS.PAYMENTACCOUNTDESCRIPTION) '
        || 'as ACCOUNTDESCRIPTION from BANKDEPOSITS '
        || 'left join PAYMENTACCOUNTS A on A.ACCOUNTCODE = BANKDEPOSITS.PAYMENTACCOUNT',
        '"Banking No;BANKDEPOSITS.BANKINGNUMBER = :SCREENPARAM"',
        '0',
        'select PAYMENTORDEPOSIT, PAYORDEPNUMBER, PAYMENTDATE, CUSTOMER, PAYMENTMETHOD, PAYMENTREFERENCE, PAYMENTAMOUNT '
        || 'from BANKDEPOSITTRANS where BANKINGNUMBER = :BANKINGNUMBER order by SYSDATECREATED, SYSUNIQUEID',
        'Payments', 'Bank Deposits', 90);

/* A purchase line keeps its tax and its price with tax unrounded; the
   paper shows them to the cent, and the order's totals as the order
   stores them. */
INSERT INTO OUTPUTMASTER (OUTPUTNAME, OUTPUTTYPE, OUTPUTTYPENAME, OUTPUTLEVEL, OUTPUTGROUP, OUTPUTFILENAME,
                          MASTERSQL, SELECTIONCRITERIA, SELECTIONEDITTYPES, DETAILSQL1, DETAILCAPTION1,
                          SPECIFICSCREEN, MENUORDER)
VALUES ('Purchase Order', 0, 'Report', 'System', 'Purchasing', 'PurchaseOrder',
        'select PURCHASEHEADER.*, S.SUPPLIERADDRESS1, S.SUPPLIERADDRESS2, S.SUPPLIERADDRESS3, S.SUPPLIERCITY, '
        || 'S.SUPPLIERSTATE, S.SUPPLIERPOSTALCODE, S.SUPPLIERCOUNTRY, '
        || 'coalesce(nullif(trim(S.SUPPLIERADDRESS1), '''') || ascii_char(10), '''') '
        || '|| coalesce(nullif(trim(S.SUPPLIERADDRESS2), '''') || ascii_char(10), '''') '
        || '|| coalesce(nullif(trim(S.SUPPLIERADDRESS3), '''') || ascii_char(10), '''') '
        || '|| coalesce(nullif(trim(coalesce(S.SUPPLIERCITY, '''') || coalesce('' '' '
        || '|| nullif(trim(S.SUPPLIERSTATE), ''''), '''') || coalesce('' '' '
        || '|| nullif(trim(S.SUPPLIERPOSTALCODE), ''''), '''')), '''') || ascii_char(10), '''') '
        || '|| coalesce(nullif(trim(S.SUPPLIERCOUNTRY), ''''), '''') as SUPPLIERADDRESSBLOCK '
        || ', '
        || 'cast(round(PURCHASEHEADER.ORIGINALORDERAMOUNT, 2) as numeric(18,2)) as ORDERNETTAMOUNT, '
        || 'cast(round(PURCHASEHEADER.ORIGINALTAXAMOUNT, 2) as numeric(18,2)) as ORDERTAXAMOUNT, '
        || 'cast(round(PURCHASEHEADER.ORIGINALTOTALAMOUNT, 2) as numeric(18,2)) as ORDERTOTALAMOUNT '
        || 'from PURCHASEHEADER left join SUPPLIERMASTER S on S.SUPPLIER = PURCHASEHEADER.SUPPLIER',
        '"Order No;PURCHASEHEADER.ORDERNUMBER = :SCREENPARAM"',
        '2001',
        'select LINENUMBER, CODETYPE, LINECODE, LINEDESCRIPTION, LINEUNIT, ORDERQTY, ORDERUNITPRICE, REQUIREDDATE, '
        || 'cast(round(EXTENDEDORDERPRICE - EXTENDEDORDERTAX, 2) as numeric(18,2)) as EXTENDEDNETTPRICE, '
        || 'cast(round(EXTENDEDORDERTAX, 2) as numeric(18,2)) as EXTENDEDTAX, '
        || 'cast(round(EXTENDEDORDERPRICE, 2) as numeric(18,2)) as EXTENDEDTOTALPRICE '
        || 'from PURCHASELINES where ORDERNUMBER = :ORDERNUMBER order by LINENUMBER', 'Lines',
        'Purchase Orders', 10);

/* An inbound shipment: its orders and charges on the master row, its lines
   with what each unit landed at, all in local currency as the database
   keeps them. */
INSERT INTO OUTPUTMASTER (OUTPUTNAME, OUTPUTTYPE, OUTPUTTYPENAME, OUTPUTLEVEL, OUTPUTGROUP, OUTPUTFILENAME,
                          MASTERSQL, SELECTIONCRITERIA, SELECTIONEDITTYPES, DETAILSQL1, DETAILCAPTION1,
                          SPECIFICSCREEN, MENUORDER)
VALUES ('Purchase Shipment', 0, 'Report', 'System', 'Purchasing', 'PurchaseShipment',
        'select PURCHASESHIPMENTS.*, '
        || '(select list(O.ORDERNUMBER || ''  '' || coalesce(O.SUPPLIER, '''') || ''  '' '
        || '|| coalesce(O.CURRENCYCODE, ''''), ascii_char(10)) from PURCHASESHIPMENTORDERS O '
        || 'where O.SHIPMENTNUMBER = PURCHASESHIPMENTS.SHIPMENTNUMBER) as ORDERSBLOCK, '
        || '(select list(C.CHARGECODE || '' ('' || coalesce(C.ALLOCATIONMETHOD, '''') || '')  '' '
        || '|| cast(C.LOCALCHARGEAMOUNT as varchar(20)), ascii_char(10)) from PURCHASESHIPMENTCHARGES C '
        || 'where C.SHIPMENTNUMBER = PURCHASESHIPMENTS.SHIPMENTNUMBER) as CHARGESBLOCK '
        || 'from PURCHASESHIPMENTS',
        '"Shipment No;PURCHASESHIPMENTS.SHIPMENTNUMBER = :SCREENPARAM"',
        '2006',
        'select ORDERNUMBER, LINENUMBER, LINECODE, LINEDESCRIPTION, LINEUNIT, RECEIPTQTY, LOCALRECEIPTUNITPRICE, '
        || 'CHARGESUNITCOST, LANDEDUNITCOST, '
        || 'cast(round(RECEIPTQTY * LANDEDUNITCOST, 2) as numeric(18,2)) as LANDEDVALUE '
        || 'from PURCHASESHIPMENTLINES where SHIPMENTNUMBER = :SHIPMENTNUMBER order by ORDERNUMBER, LINENUMBER',
        'Lines', 'Purchase Shipments', 20);

/* The reminders of planned services whose customer confirms them. The
   letter is asked for by the schedule row's key; the phone list by the
   due-by date (ISO text), and lists the ticked rows to phone that are due
   by then and not confirmed yet. Both are run by name from "Service
   Confirmations", never from a Reports menu. */
INSERT INTO OUTPUTMASTER (OUTPUTNAME, OUTPUTTYPE, OUTPUTTYPENAME, OUTPUTLEVEL, OUTPUTGROUP, OUTPUTFILENAME,
                          MASTERSQL, SELECTIONCRITERIA, SELECTIONEDITTYPES, SPECIFICSCREEN, MENUORDER)
VALUES ('Reminder Letter', 0, 'Report', 'System', 'Service', 'ReminderLetter',
        'select CUSTASSETSCHEDULE.SYSUNIQUEID, CUSTASSETSCHEDULE.CUSTASSETNAME, CUSTASSETSCHEDULE.PLANNEDDATE, '
        || 'CUSTASSETSCHEDULE.JOBTYPE, CUSTASSETSCHEDULE.REMINDERCONTACTNAME, CUSTASSETSCHEDULE.SERVICEDATE, '
        || 'CUSTOMERASSETMASTER.CUSTASSETNUMBER, CUSTOMERASSETMASTER.CUSTASSETDESCRIPTION, '
        || 'CUSTOMERASSETMASTER.CUSTOMER, '
        || 'coalesce(nullif(trim(CUSTOMERMASTER.CUSTOMERINVOICENAME), ''''), CUSTOMERASSETMASTER.CUSTOMER) '
        || 'as CUSTOMERNAME, '
        || 'coalesce(nullif(trim(CUSTOMERMASTER.CUSTOMERADDRESS1), '''') || ascii_char(10), '''') '
        || '|| coalesce(nullif(trim(CUSTOMERMASTER.CUSTOMERADDRESS2), '''') || ascii_char(10), '''') '
        || '|| coalesce(nullif(trim(CUSTOMERMASTER.CUSTOMERADDRESS3), '''') || ascii_char(10), '''') '
        || '|| coalesce(nullif(trim(coalesce(CUSTOMERMASTER.CUSTOMERCITY, '''') || coalesce('' '' '
        || '|| nullif(trim(CUSTOMERMASTER.CUSTOMERSTATE), ''''), '''') || coalesce('' '' '
        || '|| nullif(trim(CUSTOMERMASTER.CUSTOMERPOSTALCODE), ''''), '''')), '''') || ascii_char(10), '''') '
        || '|| coalesce(nullif(trim(CUSTOMERMASTER.CUSTOMERCOUNTRY), ''''), '''') as CUSTOMERADDRESSBLOCK, '
        || 'coalesce(nullif(trim(CUSTASSETSCHEDULE.REMINDERCONTACTNAME), ''''), ''Customer'') as SALUTATIONNAME '
        || 'from CUSTASSETSCHEDULE '
        || 'join CUSTOMERASSETMASTER on CUSTOMERASSETMASTER.CUSTASSETNAME = CUSTASSETSCHEDULE.CUSTASSETNAME '
        || 'left join CUSTOMERMASTER on CUSTOMERMASTER.CUSTOMER = CUSTOMERASSETMASTER.CUSTOMER',
        '"Schedule No;CUSTASSETSCHEDULE.SYSUNIQUEID = :SCREENPARAM"',
        '2001',
        NULL, 10);

INSERT INTO OUTPUTMASTER (OUTPUTNAME, OUTPUTTYPE, OUTPUTTYPENAME, OUTPUTLEVEL, OUTPUTGROUP, OUTPUTFILENAME,
                          MASTERSQL, SELECTIONCRITERIA, SELECTIONEDITTYPES, SPECIFICSCREEN, MENUORDER)
VALUES ('Reminder List', 0, 'Report', 'System', 'Service', 'ReminderList',
        'select CUSTASSETSCHEDULE.SYSUNIQUEID, CUSTASSETSCHEDULE.CUSTASSETNAME, CUSTASSETSCHEDULE.PLANNEDDATE, '
        || 'CUSTASSETSCHEDULE.JOBTYPE, CUSTASSETSCHEDULE.REMINDERCONTACTNAME, '
        || 'CUSTOMERASSETMASTER.CUSTASSETDESCRIPTION, CUSTOMERASSETMASTER.CUSTOMER, '
        || '(select first 1 coalesce(nullif(trim(CONTACTMASTER.CONTACTPHONE), ''''), CONTACTMASTER.CONTACTMOBILE) '
        || 'from CONTACTMASTER where CONTACTMASTER.CONTACTTYPE = ''Customer'' '
        || 'and CONTACTMASTER.COMPANYLINKEDTO = CUSTOMERASSETMASTER.CUSTOMER '
        || 'and CONTACTMASTER.CONTACTNAME = CUSTASSETSCHEDULE.REMINDERCONTACTNAME) as CONTACTPHONE '
        || 'from CUSTASSETSCHEDULE '
        || 'join CUSTOMERASSETMASTER on CUSTOMERASSETMASTER.CUSTASSETNAME = CUSTASSETSCHEDULE.CUSTASSETNAME '
        || 'where CUSTASSETSCHEDULE.SELECTED = 1 and upper(trim(CUSTASSETSCHEDULE.REMINDERSTYLE)) = ''PHONE'' '
        || 'and CUSTOMERASSETMASTER.CONFIRMATIONREQUIRED = 1 '
        || 'and coalesce(CUSTASSETSCHEDULE.CONFIRMATIONSTATUS, '''') <> ''Confirmed'' '
        || 'order by CUSTASSETSCHEDULE.PLANNEDDATE, CUSTOMERASSETMASTER.CUSTOMER, CUSTASSETSCHEDULE.CUSTASSETNAME',
        '"Due By;(CUSTASSETSCHEDULE.PLANNEDDATE - coalesce(CUSTOMERASSETMASTER.REMINDERDAYS, 0)) <= :SCREENPARAM"',
        '2002',
        NULL, 20);

/* A data sheet sent back from a device, as the data-sheet screen's "Print"
   runs it by name (not from a Reports menu): its header, the subjects it
   holds (those the screen lists) and the signatures taken on it. */
INSERT INTO OUTPUTMASTER (OUTPUTNAME, OUTPUTTYPE, OUTPUTTYPENAME, OUTPUTLEVEL, OUTPUTGROUP, OUTPUTFILENAME,
                          MASTERSQL, SELECTIONCRITERIA, SELECTIONEDITTYPES, DETAILSQL1, DETAILCAPTION1,
                          DETAILSQL2, DETAILCAPTION2, SPECIFICSCREEN, MENUORDER)
VALUES ('Service Sheet', 0, 'Report', 'System', 'Service', 'ServiceSheet',
        'select SERVICESHEETHEADER.* from SERVICESHEETHEADER',
        '"Sheet ID;SERVICESHEETHEADER.SERVICEID = :SCREENPARAM"',
        '2001',
        'select RECORDID, SUBJECTTYPE, SUBJECTCAPTION, SUBJECTSUBCAPTION, SUBJECTRIGHT from SERVICESHEETSUMMARY '
        || 'where SERVICEID = :SERVICEID and SUBJECTTYPE not in (''RETURN'', ''COMPLETE'', ''MAP'', '
        || '''PLANNEDLINEINFO'', ''INQUIRY'') order by RECORDID, SYSUNIQUEID',
        'Subjects',
        'select SIGNATURENAME, SIGNATUREDATE, SIGNATUREPRINTEDNAME, SIGNATURE from SERVICESHEETSIGNATURES '
        || 'where SERVICEID = :SERVICEID order by SIGNATURENAME, SYSUNIQUEID',
        'Signatures', NULL, 30);

COMMIT;

/* The assembly batches: what a batch issues to or receives from its
   orders, line by line, with the place each line's goods come from or go
   to. */
INSERT INTO OUTPUTMASTER (OUTPUTNAME, OUTPUTTYPE, OUTPUTTYPENAME, OUTPUTLEVEL, OUTPUTGROUP, OUTPUTFILENAME,
                          MASTERSQL, SELECTIONCRITERIA, SELECTIONEDITTYPES, DETAILSQL1, DETAILCAPTION1,
                          SPECIFICSCREEN, MENUORDER)
VALUES ('Assembly Issue Batch', 0, 'Report', 'System', 'Assembly', 'AssemblyIssueBatch',
        'select ASSEMBLYISSUES.*, ASSEMBLYISSUES.ISSUEREFERENCE as REFERENCE, ASSEMBLYISSUES.ISSUESTATUS as STATUS '
        || 'from ASSEMBLYISSUES',
        '"Issue Batch No;ASSEMBLYISSUES.ISSUEBATCHNO = :SCREENPARAM"',
        '0',
        'select ORDERNUMBER, STEPNAME, CODETYPE, LINECODE, LINEDESCRIPTION, LINEUNIT, ISSUEQTY, '
        || 'coalesce(WAREHOUSECODE || '' / '' || LOCATIONCODE, '''') as PLACE, LINESTATUS '
        || 'from ASSEMBLYISSUELINES where ISSUEBATCHNO = :ISSUEBATCHNO order by ORDERNUMBER, STEPNAME, LINECODE, '
        || 'SYSUNIQUEID',
        'Lines', 'Assembly Issues', 10);

INSERT INTO OUTPUTMASTER (OUTPUTNAME, OUTPUTTYPE, OUTPUTTYPENAME, OUTPUTLEVEL, OUTPUTGROUP, OUTPUTFILENAME,
                          MASTERSQL, SELECTIONCRITERIA, SELECTIONEDITTYPES, DETAILSQL1, DETAILCAPTION1,
                          SPECIFICSCREEN, MENUORDER)
VALUES ('Assembly Receipt Batch', 0, 'Report', 'System', 'Assembly', 'AssemblyReceiptBatch',
        'select ASSEMBLYBATCHRECEIPTS.*, ASSEMBLYBATCHRECEIPTS.RECEIPTREFERENCE as REFERENCE, '
        || 'ASSEMBLYBATCHRECEIPTS.RECEIPTSTATUS as STATUS from ASSEMBLYBATCHRECEIPTS',
        '"Receipt Batch No;ASSEMBLYBATCHRECEIPTS.RECEIPTBATCHNO = :SCREENPARAM"',
        '0',
        'select ORDERNUMBER, ITEMCODE, ITEMDESCRIPTION, RECEIPTUNIT, RECEIPTQTY, SCRAPQTY, '
        || 'coalesce(RECEIPTWAREHOUSE || '' / '' || RECEIPTLOCATION, '''') as PLACE, LINESTATUS '
        || 'from ASSEMBLYBATCHRLINES where RECEIPTBATCHNO = :RECEIPTBATCHNO order by ORDERNUMBER, SYSUNIQUEID',
        'Lines', 'Assembly Receipts', 20);

COMMIT;

/* The job issue batches in the delivery style: the pick list, the
   shipping labels and the delivery document of the goods going out for a
   job, with its customer, delivery address and each line's place. */
INSERT INTO OUTPUTMASTER (OUTPUTNAME, OUTPUTTYPE, OUTPUTTYPENAME, OUTPUTLEVEL, OUTPUTGROUP, OUTPUTFILENAME,
                          MASTERSQL, SELECTIONCRITERIA, SELECTIONEDITTYPES, DETAILSQL1, DETAILCAPTION1,
                          SPECIFICSCREEN, MENUORDER)
VALUES ('Job Pick List', 0, 'Report', 'System', 'Jobs', 'JobPickList',
        'select JOBISSUES.*, JOBISSUES.ISSUEREFERENCE as REFERENCE, JOBISSUES.ISSUESTATUS as STATUS '
        || 'from JOBISSUES',
        '"Issue Batch No;JOBISSUES.ISSUEBATCHNO = :SCREENPARAM"',
        '0',
        'select ORDERNUMBER, TASKNAME, CODETYPE, LINECODE, LINEDESCRIPTION, LINEUNIT, ISSUEQTY, '
        || 'coalesce(WAREHOUSECODE || '' / '' || LOCATIONCODE, '''') as PLACE, LINESTATUS '
        || 'from JOBISSUELINES where ISSUEBATCHNO = :ISSUEBATCHNO order by ORDERNUMBER, TASKNAME, LINECODE, '
        || 'SYSUNIQUEID',
        'Lines', 'Job Transactions', 10);

INSERT INTO OUTPUTMASTER (OUTPUTNAME, OUTPUTTYPE, OUTPUTTYPENAME, OUTPUTLEVEL, OUTPUTGROUP, OUTPUTFILENAME,
                          MASTERSQL, SELECTIONCRITERIA, SELECTIONEDITTYPES, DETAILSQL1, DETAILCAPTION1,
                          SPECIFICSCREEN, MENUORDER)
VALUES ('Job Shipping Labels', 0, 'Report', 'System', 'Jobs', 'JobShippingLabels',
        'select JOBISSUES.*, JOBISSUES.ISSUEREFERENCE as REFERENCE, JOBISSUES.ISSUESTATUS as STATUS '
        || 'from JOBISSUES',
        '"Issue Batch No;JOBISSUES.ISSUEBATCHNO = :SCREENPARAM"',
        '0',
        'select ORDERNUMBER, TASKNAME, CODETYPE, LINECODE, LINEDESCRIPTION, LINEUNIT, ISSUEQTY, '
        || 'coalesce(WAREHOUSECODE || '' / '' || LOCATIONCODE, '''') as PLACE, LINESTATUS '
        || 'from JOBISSUELINES where ISSUEBATCHNO = :ISSUEBATCHNO order by ORDERNUMBER, TASKNAME, LINECODE, '
        || 'SYSUNIQUEID',
        'Lines', 'Job Transactions', 20);

INSERT INTO OUTPUTMASTER (OUTPUTNAME, OUTPUTTYPE, OUTPUTTYPENAME, OUTPUTLEVEL, OUTPUTGROUP, OUTPUTFILENAME,
                          MASTERSQL, SELECTIONCRITERIA, SELECTIONEDITTYPES, DETAILSQL1, DETAILCAPTION1,
                          SPECIFICSCREEN, MENUORDER)
VALUES ('Job Delivery', 0, 'Report', 'System', 'Jobs', 'JobDelivery',
        'select JOBISSUES.*, JOBISSUES.ISSUEREFERENCE as REFERENCE, JOBISSUES.ISSUESTATUS as STATUS '
        || 'from JOBISSUES',
        '"Issue Batch No;JOBISSUES.ISSUEBATCHNO = :SCREENPARAM"',
        '0',
        'select ORDERNUMBER, TASKNAME, CODETYPE, LINECODE, LINEDESCRIPTION, LINEUNIT, ISSUEQTY, '
        || 'coalesce(WAREHOUSECODE || '' / '' || LOCATIONCODE, '''') as PLACE, LINESTATUS '
        || 'from JOBISSUELINES where ISSUEBATCHNO = :ISSUEBATCHNO order by ORDERNUMBER, TASKNAME, LINECODE, '
        || 'SYSUNIQUEID',
        'Lines', 'Job Transactions', 30);

COMMIT;

/* The point of sale's documents: the receipt of a sale paid without an invoice and the invoice
   of one invoiced (the stations' defaults), and the quote, workshop and lay-by sheets of a sale;
   each with its lines, totals, the payments taken and the change given. */
INSERT INTO OUTPUTMASTER (OUTPUTNAME, OUTPUTTYPE, OUTPUTTYPENAME, OUTPUTLEVEL, OUTPUTGROUP, OUTPUTFILENAME,
                          MASTERSQL, SELECTIONCRITERIA, SELECTIONEDITTYPES, DETAILSQL1, DETAILCAPTION1,
                          DETAILSQL2, DETAILCAPTION2, SPECIFICSCREEN, MENUORDER)
VALUES ('POS Receipt', 0, 'Report', 'System', 'POS', 'POSReceipt',
        'select POSHEADER.*, coalesce(nullif(trim(POSHEADER.BILLINGADDRESS1), '''') || ascii_char(10), '''') '
        || '|| coalesce(nullif(trim(POSHEADER.BILLINGADDRESS2), '''') || ascii_char(10), '''') || '
        || 'coalesce(nullif(trim(POSHEADER.BILLINGADDRESS3), '''') || ascii_char(10), '''') || '
        || 'coalesce(nullif(trim(coalesce(POSHEADER.BILLINGCITY, '''') || coalesce('' '' || '
        || 'nullif(trim(POSHEADER.BILLINGSTATE), ''''), '''') || coalesce('' '' || '
        || 'nullif(trim(POSHEADER.BILLINGPOSTALCODE), ''''), '''')), '''') || ascii_char(10), '''') || '
        || 'coalesce(nullif(trim(POSHEADER.BILLINGCOUNTRY), ''''), '''') as BILLINGADDRESSBLOCK from POSHEADER',
        '"Sale No;POSHEADER.SALENUMBER = :SCREENPARAM"',
        '0',
        'select LINENUMBER, CODETYPE, LINECODE, LINEDESCRIPTION, LINEUNIT, ORDERQTY, ORDERUNITPRICE, '
        || 'DISCOUNTPERCENT, EXTENDEDNETTPRICE, EXTENDEDTAX, EXTENDEDTOTALPRICE from POSLINES where SALENUMBER ='
        || ' :SALENUMBER order by LINENUMBER, SYSUNIQUEID',
        'Lines',
        'select PAYMENTDATE, PAYMENTMETHOD, PAYMENTREFERENCE, PAYMENTAMOUNT, CHARGEAMOUNT from POSPAYMENTS '
        || 'where SALENUMBER = :SALENUMBER order by PAYMENTDATE, SYSUNIQUEID',
        'Payments', 'Point of Sale', 10);

INSERT INTO OUTPUTMASTER (OUTPUTNAME, OUTPUTTYPE, OUTPUTTYPENAME, OUTPUTLEVEL, OUTPUTGROUP, OUTPUTFILENAME,
                          MASTERSQL, SELECTIONCRITERIA, SELECTIONEDITTYPES, DETAILSQL1, DETAILCAPTION1,
                          DETAILSQL2, DETAILCAPTION2, SPECIFICSCREEN, MENUORDER)
VALUES ('POS Invoice', 0, 'Report', 'System', 'POS', 'POSInvoice',
        'select SALESINVOICEHEADER.*, P.SALENUMBER, P.SALEDATE, P.STATIONID, P.OPERATORNAME, '
        || 'coalesce(P.SALERECEIVEDAMOUNT, 0) as SALERECEIVEDAMOUNT, coalesce(P.SALECHANGEAMOUNT, 0) as '
        || 'SALECHANGEAMOUNT, coalesce(P.SALEROUNDINGAMOUNT, 0) as SALEROUNDINGAMOUNT, '
        || 'coalesce(nullif(trim(SALESINVOICEHEADER.BILLINGADDRESS1), '''') || ascii_char(10), '''') || '
        || 'coalesce(nullif(trim(SALESINVOICEHEADER.BILLINGADDRESS2), '''') || ascii_char(10), '''') || '
        || 'coalesce(nullif(trim(SALESINVOICEHEADER.BILLINGADDRESS3), '''') || ascii_char(10), '''') || '
        || 'coalesce(nullif(trim(coalesce(SALESINVOICEHEADER.BILLINGCITY, '''') || coalesce('' '' || '
        || 'nullif(trim(SALESINVOICEHEADER.BILLINGSTATE), ''''), '''') || coalesce('' '' || '
        || 'nullif(trim(SALESINVOICEHEADER.BILLINGPOSTALCODE), ''''), '''')), '''') || ascii_char(10), '''') || '
        || 'coalesce(nullif(trim(SALESINVOICEHEADER.BILLINGCOUNTRY), ''''), '''') as BILLINGADDRESSBLOCK, '
        || '(select coalesce(sum(L.EXTENDEDNETTPRICE), 0) from SALESINVOICELINES L where L.INVOICENUMBER = '
        || 'SALESINVOICEHEADER.INVOICENUMBER) as LINESNETTAMOUNT, (select coalesce(sum(L.EXTENDEDTAX), 0) from '
        || 'SALESINVOICELINES L where L.INVOICENUMBER = SALESINVOICEHEADER.INVOICENUMBER) as LINESTAXAMOUNT, '
        || '(select coalesce(sum(L.EXTENDEDTOTALPRICE), 0) from SALESINVOICELINES L where L.INVOICENUMBER = '
        || 'SALESINVOICEHEADER.INVOICENUMBER) as LINESTOTALAMOUNT from SALESINVOICEHEADER left join POSHEADER P '
        || 'on P.INVOICENUMBER = SALESINVOICEHEADER.INVOICENUMBER',
        '"Invoice No;SALESINVOICEHEADER.INVOICENUMBER = :SCREENPARAM"',
        '0',
        'select LINENUMBER, CODETYPE, LINECODE, LINEDESCRIPTION, LINEUNIT, INVOICEQTY, INVOICEUNITPRICE, '
        || 'DISCOUNTPERCENT, EXTENDEDNETTPRICE, EXTENDEDTAX, EXTENDEDTOTALPRICE from SALESINVOICELINES where '
        || 'INVOICENUMBER = :INVOICENUMBER order by LINENUMBER',
        'Lines',
        'select PAYMENTDATE, PAYMENTMETHOD, PAYMENTREFERENCE, PAYMENTAMOUNT, CHARGEAMOUNT from POSPAYMENTS '
        || 'where SALENUMBER = :SALENUMBER order by PAYMENTDATE, SYSUNIQUEID',
        'Payments', 'Point of Sale', 20);

INSERT INTO OUTPUTMASTER (OUTPUTNAME, OUTPUTTYPE, OUTPUTTYPENAME, OUTPUTLEVEL, OUTPUTGROUP, OUTPUTFILENAME,
                          MASTERSQL, SELECTIONCRITERIA, SELECTIONEDITTYPES, DETAILSQL1, DETAILCAPTION1,
                          DETAILSQL2, DETAILCAPTION2, SPECIFICSCREEN, MENUORDER)
VALUES ('POS Quote', 0, 'Report', 'System', 'POS', 'POSQuote',
        'select POSHEADER.*, coalesce(nullif(trim(POSHEADER.BILLINGADDRESS1), '''') || ascii_char(10), '''') '
        || '|| coalesce(nullif(trim(POSHEADER.BILLINGADDRESS2), '''') || ascii_char(10), '''') || '
        || 'coalesce(nullif(trim(POSHEADER.BILLINGADDRESS3), '''') || ascii_char(10), '''') || '
        || 'coalesce(nullif(trim(coalesce(POSHEADER.BILLINGCITY, '''') || coalesce('' '' || '
        || 'nullif(trim(POSHEADER.BILLINGSTATE), ''''), '''') || coalesce('' '' || '
        || 'nullif(trim(POSHEADER.BILLINGPOSTALCODE), ''''), '''')), '''') || ascii_char(10), '''') || '
        || 'coalesce(nullif(trim(POSHEADER.BILLINGCOUNTRY), ''''), '''') as BILLINGADDRESSBLOCK from POSHEADER',
        '"Sale No;POSHEADER.SALENUMBER = :SCREENPARAM"',
        '0',
        'select LINENUMBER, CODETYPE, LINECODE, LINEDESCRIPTION, LINEUNIT, ORDERQTY, ORDERUNITPRICE, '
        || 'DISCOUNTPERCENT, EXTENDEDNETTPRICE, EXTENDEDTAX, EXTENDEDTOTALPRICE from POSLINES where SALENUMBER ='
        || ' :SALENUMBER order by LINENUMBER, SYSUNIQUEID',
        'Lines',
        'select PAYMENTDATE, PAYMENTMETHOD, PAYMENTREFERENCE, PAYMENTAMOUNT, CHARGEAMOUNT from POSPAYMENTS '
        || 'where SALENUMBER = :SALENUMBER order by PAYMENTDATE, SYSUNIQUEID',
        'Payments', 'Point of Sale', 30);

INSERT INTO OUTPUTMASTER (OUTPUTNAME, OUTPUTTYPE, OUTPUTTYPENAME, OUTPUTLEVEL, OUTPUTGROUP, OUTPUTFILENAME,
                          MASTERSQL, SELECTIONCRITERIA, SELECTIONEDITTYPES, DETAILSQL1, DETAILCAPTION1,
                          DETAILSQL2, DETAILCAPTION2, SPECIFICSCREEN, MENUORDER)
VALUES ('Workshop Sheet', 0, 'Report', 'System', 'POS', 'WorkshopSheet',
        'select POSHEADER.*, coalesce(nullif(trim(POSHEADER.BILLINGADDRESS1), '''') || ascii_char(10), '''') '
        || '|| coalesce(nullif(trim(POSHEADER.BILLINGADDRESS2), '''') || ascii_char(10), '''') || '
        || 'coalesce(nullif(trim(POSHEADER.BILLINGADDRESS3), '''') || ascii_char(10), '''') || '
        || 'coalesce(nullif(trim(coalesce(POSHEADER.BILLINGCITY, '''') || coalesce('' '' || '
        || 'nullif(trim(POSHEADER.BILLINGSTATE), ''''), '''') || coalesce('' '' || '
        || 'nullif(trim(POSHEADER.BILLINGPOSTALCODE), ''''), '''')), '''') || ascii_char(10), '''') || '
        || 'coalesce(nullif(trim(POSHEADER.BILLINGCOUNTRY), ''''), '''') as BILLINGADDRESSBLOCK from POSHEADER',
        '"Sale No;POSHEADER.SALENUMBER = :SCREENPARAM"',
        '0',
        'select LINENUMBER, CODETYPE, LINECODE, LINEDESCRIPTION, LINEUNIT, ORDERQTY, ORDERUNITPRICE, '
        || 'DISCOUNTPERCENT, EXTENDEDNETTPRICE, EXTENDEDTAX, EXTENDEDTOTALPRICE from POSLINES where SALENUMBER ='
        || ' :SALENUMBER order by LINENUMBER, SYSUNIQUEID',
        'Lines',
        'select PAYMENTDATE, PAYMENTMETHOD, PAYMENTREFERENCE, PAYMENTAMOUNT, CHARGEAMOUNT from POSPAYMENTS '
        || 'where SALENUMBER = :SALENUMBER order by PAYMENTDATE, SYSUNIQUEID',
        'Payments', 'Point of Sale', 40);

INSERT INTO OUTPUTMASTER (OUTPUTNAME, OUTPUTTYPE, OUTPUTTYPENAME, OUTPUTLEVEL, OUTPUTGROUP, OUTPUTFILENAME,
                          MASTERSQL, SELECTIONCRITERIA, SELECTIONEDITTYPES, DETAILSQL1, DETAILCAPTION1,
                          DETAILSQL2, DETAILCAPTION2, SPECIFICSCREEN, MENUORDER)
VALUES ('Layby Sheet', 0, 'Report', 'System', 'POS', 'LaybySheet',
        'select POSHEADER.*, coalesce(nullif(trim(POSHEADER.BILLINGADDRESS1), '''') || ascii_char(10), '''') '
        || '|| coalesce(nullif(trim(POSHEADER.BILLINGADDRESS2), '''') || ascii_char(10), '''') || '
        || 'coalesce(nullif(trim(POSHEADER.BILLINGADDRESS3), '''') || ascii_char(10), '''') || '
        || 'coalesce(nullif(trim(coalesce(POSHEADER.BILLINGCITY, '''') || coalesce('' '' || '
        || 'nullif(trim(POSHEADER.BILLINGSTATE), ''''), '''') || coalesce('' '' || '
        || 'nullif(trim(POSHEADER.BILLINGPOSTALCODE), ''''), '''')), '''') || ascii_char(10), '''') || '
        || 'coalesce(nullif(trim(POSHEADER.BILLINGCOUNTRY), ''''), '''') as BILLINGADDRESSBLOCK from POSHEADER',
        '"Sale No;POSHEADER.SALENUMBER = :SCREENPARAM"',
        '0',
        'select LINENUMBER, CODETYPE, LINECODE, LINEDESCRIPTION, LINEUNIT, ORDERQTY, ORDERUNITPRICE, '
        || 'DISCOUNTPERCENT, EXTENDEDNETTPRICE, EXTENDEDTAX, EXTENDEDTOTALPRICE from POSLINES where SALENUMBER ='
        || ' :SALENUMBER order by LINENUMBER, SYSUNIQUEID',
        'Lines',
        'select PAYMENTDATE, PAYMENTMETHOD, PAYMENTREFERENCE, PAYMENTAMOUNT, CHARGEAMOUNT from POSPAYMENTS '
        || 'where SALENUMBER = :SALENUMBER order by PAYMENTDATE, SYSUNIQUEID',
        'Payments', 'Point of Sale', 50);

COMMIT;

/* The point of sale's end-of-day reports, by end-of-day number: the interim one while the day is
   open and the final one that closes it; the day's figures and one row per payment method. */
INSERT INTO OUTPUTMASTER (OUTPUTNAME, OUTPUTTYPE, OUTPUTTYPENAME, OUTPUTLEVEL, OUTPUTGROUP, OUTPUTFILENAME,
                          MASTERSQL, SELECTIONCRITERIA, SELECTIONEDITTYPES, DETAILSQL1, DETAILCAPTION1,
                          SPECIFICSCREEN, MENUORDER)
VALUES ('POS X-Report', 0, 'Report', 'System', 'POS', 'POSXReport',
        'select POSEODHEADER.* from POSEODHEADER',
        '"EOD No;POSEODHEADER.POSEODNUMBER = :SCREENPARAM"',
        '0',
        'select POSPAYMENTMETHOD, POSOPENINGBALANCE, POSTILLBALANCE, POSOFFICEBALANCE, POSCLOSINGBALANCE, '
        || 'POSCLOSINGVARIANCE, POSEODLINECOMMENT from POSEODLINES where POSEODNUMBER = :POSEODNUMBER '
        || 'order by SYSUNIQUEID',
        'Payment Methods', 'Point of Sale', 60);

INSERT INTO OUTPUTMASTER (OUTPUTNAME, OUTPUTTYPE, OUTPUTTYPENAME, OUTPUTLEVEL, OUTPUTGROUP, OUTPUTFILENAME,
                          MASTERSQL, SELECTIONCRITERIA, SELECTIONEDITTYPES, DETAILSQL1, DETAILCAPTION1,
                          SPECIFICSCREEN, MENUORDER)
VALUES ('POS Z-Report', 0, 'Report', 'System', 'POS', 'POSZReport',
        'select POSEODHEADER.* from POSEODHEADER',
        '"EOD No;POSEODHEADER.POSEODNUMBER = :SCREENPARAM"',
        '0',
        'select POSPAYMENTMETHOD, POSOPENINGBALANCE, POSTILLBALANCE, POSOFFICEBALANCE, POSCLOSINGBALANCE, '
        || 'POSCLOSINGVARIANCE, POSEODLINECOMMENT from POSEODLINES where POSEODNUMBER = :POSEODNUMBER '
        || 'order by SYSUNIQUEID',
        'Payment Methods', 'Point of Sale', 70);

COMMIT;

/* The operations centre's previews of an invoice and of a sales order:
   the header by its number (SCREENPARAM) as a field list, its lines as a
   grid linked to the header by its number. Run by name from the centre,
   so on no main menu. */
INSERT INTO OUTPUTMASTER (OUTPUTNAME, OUTPUTTYPE, OUTPUTTYPENAME, OUTPUTLEVEL, OUTPUTGROUP, ANALYSISTITLE,
                          MASTERSQL, DETAILSQL1, DETAILCAPTION1, INCLUDEMAIN, MENUORDER)
VALUES ('OC Invoice', 4, 'Inquiry', 'System', 'CRM', 'Invoice',
        'select H.INVOICENUMBER as "Invoice_Number", H.INVOICEORCREDIT as "Invoice_Or_Credit", '
        || 'H.INVOICEDATE as "Invoice_Date", H.INVOICETYPE as "Invoice_Type", H.INVOICESTATUS as "Status", '
        || 'H.PRINTSTATUS as "Print_Status", H.CUSTOMER as "Customer", H.SITENAME as "Site", '
        || 'H.CREDITTERM as "Credit_Terms", H.INVOICEDUEDATE as "Due_Date", H.CURRENCYCODE as "Currency", '
        || 'H.INVOICENETTAMOUNT as "Nett_Amount", H.FREIGHTTOTALAMOUNT as "Freight", '
        || 'H.INVOICETAXAMOUNT as "Tax_Amount", H.INVOICETOTALAMOUNT as "Total_Amount", '
        || 'H.AMOUNTPAID as "Amount_Paid", H.BALANCEDUE as "Balance_Due", '
        || 'H.LASTPAYMENTDATE as "Last_Payment_Date", H.SALESPERSON as "Sales_Person", '
        || 'H.GROUPORDERNUMBERS as "Orders", H.SYSUNIQUEID '
        || 'from SALESINVOICEHEADER H where H.INVOICENUMBER = :SCREENPARAM',
        'select L.LINENUMBER as "Line", L.CODETYPE as "Code_Type", L.LINECODE as "Code", '
        || 'L.LINEDESCRIPTION as "Description", L.LINEUNIT as "Unit", '
        || 'cast(L.INVOICEQTY as double precision) as "Quantity", L.INVOICEUNITPRICE as "Unit_Price", '
        || 'cast(L.DISCOUNTPERCENT as double precision) as "Discount_Percent", '
        || 'L.EXTENDEDNETTPRICE as "Nett_Amount", L.TAXCODE as "Tax_Code", L.EXTENDEDTAX as "Tax", '
        || 'L.EXTENDEDTOTALPRICE as "Total", L.ORDERNUMBER as "Order_Number", L.SYSUNIQUEID '
        || 'from SALESINVOICELINES L where L.INVOICENUMBER = :INVOICE_NUMBER '
        || 'order by L.GROUPNO, L.LINENUMBER, L.SYSUNIQUEID',
        'Lines', 0, 0);

INSERT INTO OUTPUTMASTER (OUTPUTNAME, OUTPUTTYPE, OUTPUTTYPENAME, OUTPUTLEVEL, OUTPUTGROUP, ANALYSISTITLE,
                          MASTERSQL, DETAILSQL1, DETAILCAPTION1, INCLUDEMAIN, MENUORDER)
VALUES ('OC Sales Order', 4, 'Inquiry', 'System', 'CRM', 'Sales Order',
        'select H.ORDERNUMBER as "Order_Number", H.ORDERDESCRIPTION as "Description", '
        || 'H.ORDERTYPE as "Order_Type", H.ORDERSTATUS as "Status", H.ORDERDATE as "Order_Date", '
        || 'H.REQUIREDDATE as "Required_Date", H.CUSTOMER as "Customer", H.SITENAME as "Site", '
        || 'H.ORDERCONTACT as "Contact", H.ORDERPHONE as "Phone", H.PURCHASEREFERENCE as "Customer_Reference", '
        || 'H.CURRENCYCODE as "Currency", H.ORIGINALORDERAMOUNT as "Nett_Amount", '
        || 'H.ORIGINALTAXAMOUNT as "Tax_Amount", H.ORIGINALTOTALAMOUNT as "Total_Amount", '
        || 'H.INVOICEDTOTALAMOUNT as "Invoiced_Amount", H.TOTALDEPOSITAMOUNT as "Deposits", '
        || 'H.PRINTSTATUS as "Print_Status", H.SALESPERSON as "Sales_Person", H.SYSUNIQUEID '
        || 'from SALESHEADER H where H.ORDERNUMBER = :SCREENPARAM',
        'select L.LINENUMBER as "Line", L.CODETYPE as "Code_Type", L.LINECODE as "Code", '
        || 'L.LINEDESCRIPTION as "Description", L.LINEUNIT as "Unit", '
        || 'cast(L.ORDERQTY as double precision) as "Ordered", '
        || 'cast(L.TOTALPICKEDQTY as double precision) as "Picked", '
        || 'cast(L.TOTALINVOICEDQTY as double precision) as "Invoiced", L.ORDERUNITPRICE as "Unit_Price", '
        || 'cast(L.DISCOUNTPERCENT as double precision) as "Discount_Percent", '
        || 'L.EXTENDEDNETTPRICE as "Nett_Amount", L.TAXCODE as "Tax_Code", L.EXTENDEDTAX as "Tax", '
        || 'L.EXTENDEDTOTALPRICE as "Total", L.REQUIREDDATE as "Required_Date", L.LINESTATUS as "Line_Status", '
        || 'L.SYSUNIQUEID '
        || 'from SALESLINES L where L.ORDERNUMBER = :ORDER_NUMBER order by L.LINENUMBER, L.SYSUNIQUEID',
        'Lines', 0, 0);

COMMIT;
