/*
  Tarvane company database: application core.

  The schema is one file per subsystem, "NN_subsystem.sql"; running the files
  in file-name order on an empty dialect-3 UTF8 database makes a complete
  company database (the SQL-script runner of the program and the tool
  tarvane-makedb do that; schema/make_with_isql.sh does the same with isql).
  The files hold no CREATE DATABASE and no CONNECT, and each ends with COMMIT.
  Procedures, functions and triggers are written between SET TERM ^ ; and
  SET TERM ; ^.

  Conventions every file follows
  ------------------------------
  Keys      Every table has SYSUNIQUEID BIGINT NOT NULL as its primary key
            (constraint PK_<table>). A client may take the key from the
            generator SYSUNIQUEID before it inserts (the screens do, so they
            know the key of the row they post); when the key is left null
            the table's trigger takes it from the same generator.

  Audit     Every table has SYSDATECREATED, SYSUSERCREATED, SYSDATEMODIFIED
            and SYSUSERMODIFIED. The trigger fills them: the created pair on
            insert (kept unchanged by every update), the modified pair on
            insert and update. The user is the signed-in user of the
            program, which every workstation hands to the database after
            log-in with
              RDB$SET_CONTEXT('USER_SESSION', 'TVN_USERNAME', <user name>)
            because all workstations attach as the same database user; when
            it is not set (tools, scripts run before log-in) the database
            user CURRENT_USER is written. The function TVN_USERNAME() gives
            that choice; the generated triggers below work it out once per
            row themselves with the same expression, because a function call
            costs a row write more than the rest of its audit work.

  Trigger   One trigger per table, <table>_BIU, BEFORE INSERT OR UPDATE
            POSITION 0, doing exactly the key and audit work above; it is
            made by TVN_ADD_AUDIT_TRIGGERS, never written by hand. A table
            that needs more (a default that must survive an explicit null,
            a connection number) writes only those lines, in a trigger
            <table>_RULES, BEFORE INSERT OR UPDATE POSITION 1.

  Flags     Yes/no columns are SMALLINT 0/1 on the domain BOOLEAN_INT
            (default 0). The program compares them with =1 and <>1; a null
            flag reads as "no". Where a query tests "<>1" the table's
            trigger turns null into 0 so that such rows are not lost.

  Money     Every column that holds an amount, a price, a cost or a rate of
            money uses a currency domain: CURRENCY_2DEC and CURRENCY_4DEC
            for amounts in the currency of their document (CURRENCY_10DEC
            for the few unit figures that keep the price engine's ten
            decimals unrounded, a sales line's unit tax),
            LOCALCURRENCY_2DEC and LOCALCURRENCY_4DEC for amounts in the
            company's own currency. Never DOUBLE PRECISION or FLOAT: money is
            exact, and the program computes it exactly. The program
            recognises money columns by these domain names (it shows
            them with the currency editors and the domain's decimals), so a
            money column must use one of them. The step that prices are
            rounded to (NEARESTAMOUNT: 0.05, 0.10 … down to 0.000001) is
            exact too, on PRICE_STEP. Stored-procedure parameters and
            variables that carry money use the same domains. Quantities,
            conversion factors and percentages keep their own types.

  Lines     Every document line (quote, order, delivery, invoice, receipt,
            purchase, job, assembly, sale, service) follows one rule, and
            every later document schema is written to it:
            - amounts are on the currency domains: unit prices, unit costs
              and unit tax on CURRENCY_4DEC (they carry more decimals than
              the currency has); the line's extended amounts (nett price,
              discount amount, tax, total), the header's totals and
              anything else that is added up on CURRENCY_2DEC; the same
              on LOCALCURRENCY_2DEC / LOCALCURRENCY_4DEC where a figure is
              kept in the company's own currency beside the document's.
              Exchange rates are exact too (NUMERIC(18,8), as the rate
              procedures give them).
            - quantities, conversion factors and percentages keep the
              types of the routines that use them: a quantity that is a
              plain measured number is DOUBLE PRECISION, a count INTEGER,
              a discount or tax percentage NUMERIC(9,4) (DISCOUNTPERCENT,
              TAXRATE). A line's ordered, received and invoiced quantities
              may be exact instead, on NUMERIC(18,4), as the purchase,
              job and assembly lines keep them; never FLOAT.
            - each extended amount is rounded half away from zero to the
              decimals of the document's currency on its own (nett = unit
              price x quantity, tax = unit tax x quantity, total = nett +
              tax, each rounded), and only then summed: a document's total
              is the sum of its lines as they show, never a rounded sum of
              unrounded lines. The program rounds in one routine,
              db::roundToCurrency (db::extendedAmount rounds a unit amount
              times a quantity by it); procedures that total lines add the
              stored, rounded line amounts.

  Words     Statuses, styles and kinds are English words stored as written.
            A column whose words are a fixed list uses a domain whose rule
            is written exactly as CHECK (VALUE in ('A','B',...)) on one line:
            lower-case "in", no other parentheses, values in the order the
            drop-downs show them. The program builds those drop-downs from
            the rule text, so the domain is the one place where a list of
            words is kept. Null is allowed by every such domain.

  Codes     A business key (a code or name that users type and that must be
            unique) gets two unique indexes: <table>_KEY on the column
            itself, which is what the program reads to learn a table's key,
            and <table>_KEY_CI on UPPER(column), so that "w1" is refused once
            "W1" exists, because codes are matched without regard to case.
            A key the program generates (not typed) gets <table>_KEY alone.
            Other indexes are named <table>_<column>. Rows numbered under a
            parent (LINENUMBER, TASKSEQUENCE, STEPSEQUENCE …) have a
            DESCENDING index on (parent key, number column): a new row's
            number, the highest plus 10, is then one index probe.

  Secrets   Passwords are never stored as typed: USERMASTER.PWORD holds a
            salted slow hash; stored account passwords of mail servers hold
            the program's protected form.

  Text      Names of tables and columns are the program's (upper case, as
            the screens and scripts use them). Unbounded text is BLOB SUB_TYPE
            TEXT; streams the program stores as bytes are BLOB SUB_TYPE
            BINARY.

  Seeds     Rows every new company needs (the DATABASEINFO row, single-row
            rule tables) are inserted at the end of the file that owns the
            table. The first SYSTEMMASTER row and the first user are made by
            the program at its first start, not here. Demonstration data is
            in schema/demo/ and is never part of a new company.
*/

/* ---------------------------------------------------------------- domains */

CREATE DOMAIN BOOLEAN_INT AS SMALLINT DEFAULT 0 CHECK (VALUE in (0,1));

CREATE DOMAIN CURRENCY_2DEC AS NUMERIC(18,2);
CREATE DOMAIN CURRENCY_4DEC AS NUMERIC(18,4);
/* A unit figure kept unrounded at the price engine's ten decimals: 3 x
   10.005 at 15 % has a unit tax of 1.50075. */
CREATE DOMAIN CURRENCY_10DEC AS NUMERIC(18,10);
CREATE DOMAIN LOCALCURRENCY_2DEC AS NUMERIC(18,2);
CREATE DOMAIN LOCALCURRENCY_4DEC AS NUMERIC(18,4);
/* The amount a price is rounded to a multiple of. */
CREATE DOMAIN PRICE_STEP AS NUMERIC(18,6);

/* Whether an alert (or a CRM reminder) is shown, e-mailed or both. */
CREATE DOMAIN ALERT_EMAIL AS VARCHAR(15)
  CHECK (VALUE in ('Alert','Email','Alert and Email'));

/* The kind of run a USERLOG row belongs to. */
CREATE DOMAIN SESSION_TYPE AS VARCHAR(20)
  CHECK (VALUE in ('Tarvane User','Web Services','Queue Services','Script'));

/* What a quadrant of the user's desktop views shows (none: null). */
CREATE DOMAIN DESKTOPVIEW_TYPE AS VARCHAR(20)
  CHECK (VALUE in ('Analysis','Chart','Pivot','Script'));

/* Progress of one global rename recorded in NAMECHANGELOG; "Failed" when
   it was rolled back, its reason beside it. */
CREATE DOMAIN NAMECHANGE_STATUS AS VARCHAR(20)
  CHECK (VALUE in ('Started','Completed','Interrupted','Failed'));

CREATE DOMAIN DESCRIPTOR_COSTMETHOD AS VARCHAR(20)
  CHECK (VALUE in ('Last','Standard','Buy Price'));

CREATE DOMAIN INVENTORY_COSTMETHOD AS VARCHAR(20)
  CHECK (VALUE in ('Average','Standard'));

/* Whether a code of a code table is still offered; shared by the code tables
   of every subsystem. */
CREATE DOMAIN ACTIVE_INACTIVE AS VARCHAR(10)
  CHECK (VALUE in ('Active','InActive'));

/* ------------------------------------------------------------- generators */

/* The keys of every table. */
CREATE SEQUENCE SYSUNIQUEID;
/* Run numbers of the accounting link's background posting (taken with step -1). */
CREATE SEQUENCE CONNECTIONNO;

/* -------------------------------------------------------------- functions */

SET TERM ^ ;

/* The user written into the audit columns: the program's signed-in user when
   the session says so, else the database user. */
CREATE FUNCTION TVN_USERNAME RETURNS VARCHAR(50)
AS
BEGIN
  RETURN LEFT(COALESCE(NULLIF(TRIM(RDB$GET_CONTEXT('USER_SESSION', 'TVN_USERNAME')), ''),
                       CURRENT_USER), 50);
END^

/* Gives every table with a SYSUNIQUEID column that has no <table>_BIU
   trigger yet the plain key-and-audit trigger: the key from the generator
   when none is given, the creation date and user kept from the insert, the
   modification date and user set on every write. Each schema
   file runs this once its tables are made (and committed), before its seed
   rows; running it again only adds what is missing. */
CREATE PROCEDURE TVN_ADD_AUDIT_TRIGGERS
AS
  DECLARE TABLENAME VARCHAR(63);
  DECLARE TRIGGERNAME VARCHAR(63);
BEGIN
  FOR SELECT TRIM(R.RDB$RELATION_NAME)
      FROM RDB$RELATIONS R
      WHERE COALESCE(R.RDB$SYSTEM_FLAG, 0) = 0
        AND R.RDB$VIEW_BLR IS NULL
        AND EXISTS (SELECT 1 FROM RDB$RELATION_FIELDS F
                    WHERE F.RDB$RELATION_NAME = R.RDB$RELATION_NAME
                      AND F.RDB$FIELD_NAME = 'SYSUNIQUEID')
      ORDER BY R.RDB$RELATION_NAME
      INTO :TABLENAME
  DO
  BEGIN
    TRIGGERNAME = LEFT(TABLENAME, 27) || '_BIU';
    IF (NOT EXISTS (SELECT 1 FROM RDB$TRIGGERS T WHERE T.RDB$TRIGGER_NAME = :TRIGGERNAME)) THEN
      EXECUTE STATEMENT
        'CREATE TRIGGER ' || TRIGGERNAME || ' FOR ' || TABLENAME ||
        ' ACTIVE BEFORE INSERT OR UPDATE POSITION 0 AS' ||
        ' DECLARE WHO VARCHAR(50);' ||
        ' BEGIN' ||
        ' WHO = LEFT(COALESCE(NULLIF(TRIM(RDB$GET_CONTEXT(''USER_SESSION'', ''TVN_USERNAME'')), ''''),' ||
        ' CURRENT_USER), 50);' ||
        ' IF (INSERTING) THEN BEGIN' ||
        '   IF (NEW.SYSUNIQUEID IS NULL) THEN NEW.SYSUNIQUEID = GEN_ID(SYSUNIQUEID, 1);' ||
        '   NEW.SYSDATECREATED = CURRENT_TIMESTAMP;' ||
        '   NEW.SYSUSERCREATED = WHO;' ||
        ' END ELSE BEGIN' ||
        '   NEW.SYSDATECREATED = OLD.SYSDATECREATED;' ||
        '   NEW.SYSUSERCREATED = OLD.SYSUSERCREATED;' ||
        ' END' ||
        ' NEW.SYSDATEMODIFIED = CURRENT_TIMESTAMP;' ||
        ' NEW.SYSUSERMODIFIED = WHO;' ||
        ' END';
  END
END^

SET TERM ; ^

/* ----------------------------------------------------------------- tables */

/* The version of this database's schema; one row. */
CREATE TABLE DATABASEINFO (
  DBVERSION        INTEGER NOT NULL,
  PATCHNO          INTEGER DEFAULT 0,
  PATCHDATE        DATE,
  SYSUNIQUEID      BIGINT NOT NULL,
  SYSDATECREATED   TIMESTAMP,
  SYSUSERCREATED   VARCHAR(50),
  SYSDATEMODIFIED  TIMESTAMP,
  SYSUSERMODIFIED  VARCHAR(50),
  CONSTRAINT PK_DATABASEINFO PRIMARY KEY (SYSUNIQUEID)
);

/* The company's options; one row, made by the program at its first start.
   COMPANYNAME holds the enciphered company name. */
CREATE TABLE SYSTEMMASTER (
  /* company information */
  COMPANYNAME               VARCHAR(500),
  COMPANYADDRESS1           VARCHAR(100),
  COMPANYADDRESS2           VARCHAR(100),
  COMPANYADDRESS3           VARCHAR(100),
  COMPANYCITY               VARCHAR(50),
  COMPANYSTATE              VARCHAR(50),
  COMPANYPOSTALCODE         VARCHAR(20),
  COMPANYCOUNTRY            VARCHAR(50),
  COMPANYPHONE              VARCHAR(30),
  COMPANYFAX                VARCHAR(30),
  COMPANYEMAIL              VARCHAR(100),
  COMPANYWEB                VARCHAR(100),
  COMPANYTAXNAME            VARCHAR(30),
  COMPANYTAXNUMBER          VARCHAR(50),
  COMPANYOFFICIALNUMBER     VARCHAR(50),
  COMPANYLOGOIMAGE          BLOB SUB_TYPE BINARY,
  SALESINVOICENAME          VARCHAR(30),
  SALESCREDITNAME           VARCHAR(30),
  MAXDAYSAGING              INTEGER,
  MAXDAYSFORWARD            INTEGER,
  MINMARGINPERCENT          DOUBLE PRECISION,
  CREDITWARNINGACTIVE       BOOLEAN_INT,
  CREDITWARNINGPERCENT      DOUBLE PRECISION,
  ACCOUNTINGBASIS           VARCHAR(30),
  NOOFDECIMALPLACES         SMALLINT DEFAULT 2,
  DISPLAYDECIMALS           SMALLINT DEFAULT 2,
  FINANCIALSTARTMONTH       SMALLINT DEFAULT 1,
  INVOICEREMITTANCE         BOOLEAN_INT,
  STATEMENTREMITTANCE       BOOLEAN_INT,
  DIMENSIONALUNIT           VARCHAR(20),
  WEIGHTUNIT                VARCHAR(20),
  VOLUMEUNIT                VARCHAR(20),
  AREAUNIT                  VARCHAR(20),
  DESCRIPTORCOSTMETHOD      DESCRIPTOR_COSTMETHOD,
  INVENTORYCOSTMETHOD       INVENTORY_COSTMETHOD,
  DEFAULTSITENAME           VARCHAR(50),
  LOOKUPFILTERING           BOOLEAN_INT,
  /* defaults that new records take */
  DEFAULTCUSTOMERTYPE       VARCHAR(30),
  DEFAULTSUPPLIERTYPE       VARCHAR(30),
  DEFAULTTAXCODE            VARCHAR(10),
  DEFAULTSALESTAXGROUP      VARCHAR(20),
  DEFAULTPURCTAXGROUP       VARCHAR(20),
  DEFAULTADJUSTMENTTYPE     VARCHAR(30),
  DEFAULTRATESCALE          VARCHAR(30),
  DEFAULTTASKNAME           VARCHAR(50),
  DEFAULTSTEPNAME           VARCHAR(50),
  DEFAULTCREDITTERMS        VARCHAR(30),
  CONTAINERTYPE             VARCHAR(30),
  /* environment */
  EMAILCLIENTTYPE           VARCHAR(20),
  EMAILPREFIX               VARCHAR(50),
  INCLUDEOLSIGNATURE        BOOLEAN_INT,
  MULTIVALUESEARCHOPERATOR  VARCHAR(10),
  ADVANCEDSEARCH            BOOLEAN_INT,
  COLLAPSEONADVANCEDSEARCH  BOOLEAN_INT,
  USEEDITLOOKUPITEMS        BOOLEAN_INT,
  DEACTIVATERELATEDTOOLBAR  BOOLEAN_INT,
  LOCATIONMAPLINK           VARCHAR(255),
  SPELLCHECKING             BOOLEAN_INT,
  PDFEMBEDDEDFONTS          BOOLEAN_INT,
  OLDPDFEXPORT              BOOLEAN_INT,
  DISABLEAUTOCORRECT        BOOLEAN_INT,
  ACTIVATESCREENLOGGING     BOOLEAN_INT,
  ENABLEMESSAGETRACE        BOOLEAN_INT,
  VIEWGRIDWORDWRAP          BOOLEAN_INT,
  DYNAMICARCHIVEDAYS        INTEGER,
  OVERRIDECURRENCYSYMBOL    VARCHAR(10),
  COLLECTIONNAME            VARCHAR(50),
  CANCELCONFIRMATION        BOOLEAN_INT,
  /* accounting link */
  ACCLINKOUTPUTSTYLE        VARCHAR(50),
  ACCLINKPROCESSSCRIPT      VARCHAR(100),
  ACCLINKREPROCESSSCRIPT    VARCHAR(100),
  ACCLASTAUTOUPDATE         TIMESTAMP,
  ACCOUNTINGLINKLASTDATE    DATE,
  NEWACCOUNTINGLINK         BOOLEAN_INT,
  COMPANYACCOUNTINGID       VARCHAR(20),
  CONVERTFXTOLOCAL          BOOLEAN_INT,
  SUMDAILYAPPLYDEPOSITS     BOOLEAN_INT,
  SUMDAILYAPPLYPAYMENTS     BOOLEAN_INT,
  SUMDAILYASSYISSUES        BOOLEAN_INT,
  SUMDAILYASSYRECEIPTS      BOOLEAN_INT,
  SUMDAILYASSYWIPVAR        BOOLEAN_INT,
  SUMDAILYCUSTDEPOSIT       BOOLEAN_INT,
  SUMDAILYCUSTPAYMENT       BOOLEAN_INT,
  SUMDAILYINVENTORY         BOOLEAN_INT,
  SUMDAILYJOBISSUES         BOOLEAN_INT,
  SUMDAILYJOBWIPVAR         BOOLEAN_INT,
  SUMDAILYPURCHASERECEIPTS  BOOLEAN_INT,
  SUMDAILYPURCHASEVAR       BOOLEAN_INT,
  SUMDAILYSALESCOSTS        BOOLEAN_INT,
  SUMDAILYSALESINVOICES     BOOLEAN_INT,
  SUMDAILYSALESISSUES       BOOLEAN_INT,
  POSTDAILYSUMNEXTDAY       BOOLEAN_INT,
  GLPOSTINGSCALE            VARCHAR(10),
  GLPOSTINGFREQUENCY        INTEGER,
  GLCUTOVERDATE             DATE,
  GLPOSTINGTIMEOUTMINUTES   INTEGER,
  GLPOSTINGRETRYCOUNT       INTEGER,
  GLPOSTINGLASTTIME         TIMESTAMP,
  GLPOSTINGEXTERNALAR       BOOLEAN_INT,
  EXTERNALARSTYLE           VARCHAR(50),
  NOEXTERNALPAYMENTS        BOOLEAN_INT,
  NOINTERNALPAYMENTS        BOOLEAN_INT,
  INVOICENUMBERPREFIX       VARCHAR(10),
  SYSUNIQUEID               BIGINT NOT NULL,
  SYSDATECREATED            TIMESTAMP,
  SYSUSERCREATED            VARCHAR(50),
  SYSDATEMODIFIED           TIMESTAMP,
  SYSUSERMODIFIED           VARCHAR(50),
  CONSTRAINT PK_SYSTEMMASTER PRIMARY KEY (SYSUNIQUEID)
);

/* The users who may sign in, their rights and their per-user options.
   PWORD holds the salted slow hash of the password (never the password
   itself); null or empty means the user has no password. */
CREATE TABLE USERMASTER (
  USERNAME                     VARCHAR(50) NOT NULL,
  FIRSTNAME                    VARCHAR(50),
  LASTNAME                     VARCHAR(50),
  ADLEVEL                      BOOLEAN_INT,
  PWORD                        VARCHAR(255),
  SECMOD                       BLOB SUB_TYPE TEXT,
  SECREP                       BLOB SUB_TYPE TEXT,
  COPYSECURITYRIGHTS           BOOLEAN_INT,
  COPYSECURITYUSERNAME         VARCHAR(50),
  /* general options */
  NOALERTDISPLAYONSTARTUP      BOOLEAN_INT,
  ANNOUNCEMENTREADFLAG         BOOLEAN_INT,
  NOGLPOSTING                  BOOLEAN_INT,
  REMOVEUSERS                  BOOLEAN_INT,
  ALLOWAPPROVALS               BOOLEAN_INT,
  ALLOWSITECHANGE              BOOLEAN_INT,
  ALLOWPURCHASEAPPROVALS       BOOLEAN_INT,
  ALLOWINVENTORYSITECHANGE     BOOLEAN_INT,
  POSBLINDEOD                  BOOLEAN_INT,
  INVENTORYFORSITE             BOOLEAN_INT,
  RESTRICTINVENTORYFORSITE     BOOLEAN_INT,
  DISABLEPLANTVIEWEDIT         BOOLEAN_INT,
  CUSTOMERONLYPROSPECT         BOOLEAN_INT,
  DISABLEPREVIEWEXPORT         BOOLEAN_INT,
  DEFAULTPOSSITENAME           VARCHAR(50),
  PROFILENAME                  VARCHAR(50),
  DEFAULTOCCOMPANYTYPE         VARCHAR(30),
  PURCHASEORDERLIMIT           LOCALCURRENCY_2DEC,
  LOGINSCRIPTNAME              VARCHAR(100),
  DEFAULTSALESPERSON           VARCHAR(50),
  DEFAULTBUYER                 VARCHAR(50),
  /* tiles and grids */
  TURNOFFTILES                 BOOLEAN_INT,
  COLLECTIONNAME               VARCHAR(50),
  SAVEGRIDLAYOUT               BOOLEAN_INT,
  ALLOWLISTCONFIG              BOOLEAN_INT,
  SAVELISTFILTER               BOOLEAN_INT,
  AUTOACTIVATEFILTER           BOOLEAN_INT,
  DISABLEGRIDOUTPUTS           BOOLEAN_INT,
  /* costs and prices */
  ALLOWCHANGINGCUSTOMERPRICE   BOOLEAN_INT,
  HIDEDESCRIPTORBUYPRICES      BOOLEAN_INT,
  HIDEITEMBUYPRICES            BOOLEAN_INT,
  HIDEASSEMBLYCOSTS            BOOLEAN_INT,
  DISPLAYSALESCOSTS            BOOLEAN_INT,
  HIDERECEIPTCOST              BOOLEAN_INT,
  CANNOTCHANGEORDERPRICES      BOOLEAN_INT,
  ENABLEOPTIONPRICECHANGE      BOOLEAN_INT,
  ALLOWPRICINGMATRIXEXCLUSION  BOOLEAN_INT,
  /* e-mail */
  EMAILCLIENTTYPE              VARCHAR(20),
  INCLUDEOLSIGNATURE           BOOLEAN_INT,
  EMAILPREFIX                  VARCHAR(50),
  EMAILADDRESS                 VARCHAR(100),
  /* desktop: style, skin, bars, tiles, views and workflow */
  SYSTEMSTYLE                  INTEGER,
  SKINNAME                     VARCHAR(100),
  QUICKLAUNCH                  BLOB SUB_TYPE BINARY,
  CCQUICKLAUNCH                BLOB SUB_TYPE BINARY,
  DESKTOPTILES                 BLOB SUB_TYPE TEXT,
  ENABLEDESKTOPVIEWS           BOOLEAN_INT,
  VIEWTYPE_1                   DESKTOPVIEW_TYPE,
  VIEWTYPE_2                   DESKTOPVIEW_TYPE,
  VIEWTYPE_3                   DESKTOPVIEW_TYPE,
  VIEWTYPE_4                   DESKTOPVIEW_TYPE,
  DESKTOPVIEW_1                VARCHAR(100),
  DESKTOPVIEW_2                VARCHAR(100),
  DESKTOPVIEW_3                VARCHAR(100),
  DESKTOPVIEW_4                VARCHAR(100),
  AUTOREFRESH_1                BOOLEAN_INT,
  AUTOREFRESH_2                BOOLEAN_INT,
  AUTOREFRESH_3                BOOLEAN_INT,
  AUTOREFRESH_4                BOOLEAN_INT,
  REFRESHINTERVAL_1            INTEGER,
  REFRESHINTERVAL_2            INTEGER,
  REFRESHINTERVAL_3            INTEGER,
  REFRESHINTERVAL_4            INTEGER,
  ENABLEWORKFLOW               BOOLEAN_INT,
  DISABLEWORKFLOWEDIT          BOOLEAN_INT,
  STARTONWORKFLOW              BOOLEAN_INT,
  WORKFLOWFILENAME             VARCHAR(255),
  /* scheduler layouts, stored as the scheduler's own stream */
  SCHEDULELAYOUT               BLOB SUB_TYPE BINARY,
  JOBSCHEDULELAYOUT            BLOB SUB_TYPE BINARY,
  SYSUNIQUEID                  BIGINT NOT NULL,
  CONSTRAINTLAYOUT             BLOB SUB_TYPE BINARY,
  ASSIGNMENTLAYOUT             BLOB SUB_TYPE BINARY,
  SYSDATECREATED               TIMESTAMP,
  SYSUSERCREATED               VARCHAR(50),
  SYSDATEMODIFIED              TIMESTAMP,
  SYSUSERMODIFIED              VARCHAR(50),
  CONSTRAINT PK_USERMASTER PRIMARY KEY (SYSUNIQUEID)
);
CREATE UNIQUE INDEX USERMASTER_KEY ON USERMASTER (USERNAME);
CREATE UNIQUE INDEX USERMASTER_KEY_CI ON USERMASTER COMPUTED BY (UPPER(USERNAME));

/* One row per signed-in run, removed when the run ends. CONNECTIONID is the
   server's number of the run's connection, filled by the trigger; the global
   rename writes USERNAME 'GLOBALNAMECHANGE' with CONNECTIONID -999 while it
   runs, which keeps everybody else from signing in. */
CREATE TABLE USERLOG (
  USERNAME         VARCHAR(50),
  SESSIONTYPE      SESSION_TYPE,
  CONNECTIONID     BIGINT,
  SYSUNIQUEID      BIGINT NOT NULL,
  SYSDATECREATED   TIMESTAMP,
  SYSUSERCREATED   VARCHAR(50),
  SYSDATEMODIFIED  TIMESTAMP,
  SYSUSERMODIFIED  VARCHAR(50),
  CONSTRAINT PK_USERLOG PRIMARY KEY (SYSUNIQUEID)
);
CREATE INDEX USERLOG_CONNECTIONID ON USERLOG (CONNECTIONID);
CREATE INDEX USERLOG_USERNAME ON USERLOG (USERNAME);

/* The running copies that answered a GETUSERS event; REMOVEUSER = 1 asks the
   copy with that connection to end. */
CREATE TABLE USERCONNECTIONS (
  USERNAME            VARCHAR(50),
  COMPUTERNAME        VARCHAR(256),
  CONNECTIONID        BIGINT,
  DATEANDTIMELOGGEDIN TIMESTAMP,
  PROCESSPATH         VARCHAR(255),
  PROCESSRESPONSE     VARCHAR(20),
  SESSIONTYPE         SESSION_TYPE,
  REMOVEUSER          BOOLEAN_INT,
  SYSUNIQUEID      BIGINT NOT NULL,
  SYSDATECREATED   TIMESTAMP,
  SYSUSERCREATED   VARCHAR(50),
  SYSDATEMODIFIED  TIMESTAMP,
  SYSUSERMODIFIED  VARCHAR(50),
  CONSTRAINT PK_USERCONNECTIONS PRIMARY KEY (SYSUNIQUEID)
);
CREATE INDEX USERCONNECTIONS_CONNECTIONID ON USERCONNECTIONS (CONNECTIONID);

/* The global renames of key values: the rename records each change it starts
   ('Started') and finishes ('Completed', or 'Failed' with its reason when
   it went back whole); CHECK_NAMECHANGELOG closes off the
   entries of a rename that never finished and clears old history. */
CREATE TABLE NAMECHANGELOG (
  TABLENAME        VARCHAR(31),
  FIELDNAME        VARCHAR(31),
  OLDVALUE         VARCHAR(255),
  NEWVALUE         VARCHAR(255),
  CHANGESTATUS     NAMECHANGE_STATUS DEFAULT 'Started',
  CHANGEFINISHED   TIMESTAMP,
  FAILUREREASON    VARCHAR(1000),
  SYSUNIQUEID      BIGINT NOT NULL,
  SYSDATECREATED   TIMESTAMP,
  SYSUSERCREATED   VARCHAR(50),
  SYSDATEMODIFIED  TIMESTAMP,
  SYSUSERMODIFIED  VARCHAR(50),
  CONSTRAINT PK_NAMECHANGELOG PRIMARY KEY (SYSUNIQUEID)
);

/* News from the maker, delivered with the database's updates. Most column
   names are spelt "ANNOUCEMENT" (one N missing) and must stay so. */
CREATE TABLE ANNOUNCEMENTS (
  ANNOUCEMENTDATE       DATE,
  ANNOUCEMENTSUBJECT    VARCHAR(200),
  ANNOUNCEMENTCATEGORY  VARCHAR(50),
  ANNOUCEMENTBODY       BLOB SUB_TYPE TEXT,
  ANNOUCEMENTREAD       BOOLEAN_INT,
  SYSUNIQUEID           BIGINT NOT NULL,
  SYSDATECREATED        TIMESTAMP,
  SYSUSERCREATED        VARCHAR(50),
  SYSDATEMODIFIED       TIMESTAMP,
  SYSUSERMODIFIED       VARCHAR(50),
  CONSTRAINT PK_ANNOUNCEMENTS PRIMARY KEY (SYSUNIQUEID)
);

/* Mail read from mailboxes by the output queue. EMAILID is the decimal text
   of a SYSUNIQUEID generator value taken by the program. */
CREATE TABLE EMAILLOG (
  EMAILID            VARCHAR(20) NOT NULL,
  EMAILATTACHMENTS   BLOB SUB_TYPE TEXT,
  EMAILFROMADDRESS   VARCHAR(255),
  EMAILTOADDRESS     VARCHAR(255),
  EMAILTOADDRESSES   BLOB SUB_TYPE TEXT,
  EMAILCCADDRESSES   BLOB SUB_TYPE TEXT,
  EMAILBCCADDRESSES  BLOB SUB_TYPE TEXT,
  EMAILTYPE          VARCHAR(30),
  EMAILVALUE         VARCHAR(100),
  EMAILSUBJECT       VARCHAR(1000),
  EMAILBODY          BLOB SUB_TYPE TEXT,
  EMAILHTMLBODY      BLOB SUB_TYPE TEXT,
  EMAILTIMESTAMP     TIMESTAMP,
  SYSUNIQUEID        BIGINT NOT NULL,
  SYSDATECREATED     TIMESTAMP,
  SYSUSERCREATED     VARCHAR(50),
  SYSDATEMODIFIED    TIMESTAMP,
  SYSUSERMODIFIED    VARCHAR(50),
  CONSTRAINT PK_EMAILLOG PRIMARY KEY (SYSUNIQUEID)
);
CREATE UNIQUE INDEX EMAILLOG_KEY ON EMAILLOG (EMAILID);
CREATE INDEX EMAILLOG_ASSIGNED ON EMAILLOG (EMAILTYPE, EMAILVALUE);

/* Uses of screens, reports and scripts, written while screen logging is on. */
CREATE TABLE SCREENLOGGING (
  SCREENNAME       VARCHAR(150),
  SCREENCATEGORY   VARCHAR(50),
  SYSUNIQUEID      BIGINT NOT NULL,
  SYSDATECREATED   TIMESTAMP,
  SYSUSERCREATED   VARCHAR(50),
  SYSDATEMODIFIED  TIMESTAMP,
  SYSUSERMODIFIED  VARCHAR(50),
  CONSTRAINT PK_SCREENLOGGING PRIMARY KEY (SYSUNIQUEID)
);

/* The users' keyboard shortcuts: an action reference ("category;caption")
   or, when that is blank, a stored script. */
CREATE TABLE SYSTEMSHORTCUTS (
  USERNAME        VARCHAR(50),
  SHORTCUT        VARCHAR(30),
  SYSTEMACTION    VARCHAR(150),
  SCRIPTNAME      VARCHAR(100),
  SYSUNIQUEID     BIGINT NOT NULL,
  SYSDATECREATED  TIMESTAMP,
  SYSDATEMODIFIED TIMESTAMP,
  SYSUSERCREATED  VARCHAR(50),
  SYSUSERMODIFIED VARCHAR(50),
  CONSTRAINT PK_SYSTEMSHORTCUTS PRIMARY KEY (SYSUNIQUEID)
);
CREATE UNIQUE INDEX SYSTEMSHORTCUTS_KEY ON SYSTEMSHORTCUTS (USERNAME, SHORTCUT);
CREATE UNIQUE INDEX SYSTEMSHORTCUTS_KEY_CI ON SYSTEMSHORTCUTS COMPUTED BY (UPPER(USERNAME) || ASCII_CHAR(31) || UPPER(SHORTCUT));
CREATE INDEX SYSTEMSHORTCUTS_USERNAME ON SYSTEMSHORTCUTS (USERNAME);

/* Named collections of desktop tiles; COLLECTIONTYPE 'Template' marks the
   collections offered as templates. */
CREATE TABLE TILECOLLECTION (
  COLLECTIONKEY         VARCHAR(50) NOT NULL,
  COLLECTIONDESCRIPTION VARCHAR(255),
  COLLECTIONTYPE        VARCHAR(30),
  COLLECTIONNAME        VARCHAR(50),
  USERNAME              VARCHAR(50),
  COLLECTIONSEQUENCE    INTEGER,
  BACKGROUNDIMAGE       VARCHAR(255),
  SYSUNIQUEID           BIGINT NOT NULL,
  SYSDATECREATED        TIMESTAMP,
  SYSDATEMODIFIED       TIMESTAMP,
  SYSUSERCREATED        VARCHAR(50),
  SYSUSERMODIFIED       VARCHAR(50),
  CONSTRAINT PK_TILECOLLECTION PRIMARY KEY (SYSUNIQUEID)
);
CREATE UNIQUE INDEX TILECOLLECTION_KEY ON TILECOLLECTION (COLLECTIONKEY);
CREATE UNIQUE INDEX TILECOLLECTION_KEY_CI ON TILECOLLECTION COMPUTED BY (UPPER(COLLECTIONKEY));

/* Alert definitions. ALERTASSIGNEDTO lists the users the alert concerns,
   their names joined by ';' ("RHONA;JO"); older rows write each as the
   length of the name in decimal, ':' and the name ("5:RHONA"). */
CREATE TABLE ALERTSMASTER (
  ALERTACTIVE       BOOLEAN_INT DEFAULT 1,
  ALERTMODULE       VARCHAR(50),
  ALERTNAME         VARCHAR(50) NOT NULL,
  ALERTDESCRIPTION  VARCHAR(255),
  ALERTASSIGNEDTO   VARCHAR(4000),
  ALERTTOLERANCE    INTEGER,
  ALERTSEVERITY     VARCHAR(10) DEFAULT 'Low',
  ALERTFREQUENCY    VARCHAR(30),
  ALERTEMAIL        ALERT_EMAIL,
  TOLERANCEUSED     BOOLEAN_INT,
  LASTDATERUN       TIMESTAMP,
  SYSUNIQUEID       BIGINT NOT NULL,
  SYSDATECREATED    TIMESTAMP,
  SYSUSERCREATED    VARCHAR(50),
  SYSDATEMODIFIED   TIMESTAMP,
  SYSUSERMODIFIED   VARCHAR(50),
  CONSTRAINT PK_ALERTSMASTER PRIMARY KEY (SYSUNIQUEID)
);
CREATE UNIQUE INDEX ALERTSMASTER_KEY ON ALERTSMASTER (ALERTNAME);

/* Raised alerts: addressed to one user (USERNAME) or to everybody assigned
   to the definition of ALERTNAME. Each insert announces itself to the
   listening workstations. */
CREATE TABLE ALERTSLOG (
  ALERTMODULE       VARCHAR(50),
  ALERTTYPE         VARCHAR(50),
  ALERTNAME         VARCHAR(50),
  ALERTSEVERITY     VARCHAR(10),
  ALERTMESSAGE      VARCHAR(4000),
  ALERTSELECTED     BOOLEAN_INT,
  ALERTDATERAISED   TIMESTAMP DEFAULT CURRENT_TIMESTAMP,
  RELATEDTO         VARCHAR(100),
  USERNAME          VARCHAR(50),
  KEYVALUE          VARCHAR(100),
  HEADERSYSUNIQUEID BIGINT,
  SYSUNIQUEID       BIGINT NOT NULL,
  SYSDATECREATED    TIMESTAMP,
  SYSUSERCREATED    VARCHAR(50),
  SYSDATEMODIFIED   TIMESTAMP,
  SYSUSERMODIFIED   VARCHAR(50),
  CONSTRAINT PK_ALERTSLOG PRIMARY KEY (SYSUNIQUEID)
);
CREATE INDEX ALERTSLOG_ALERTNAME ON ALERTSLOG (ALERTNAME);
CREATE INDEX ALERTSLOG_USERNAME ON ALERTSLOG (USERNAME);

/* Calls waiting to be taken, written by the telephone system's link: the
   workstation COMPUTERNAME takes its oldest one and deletes it. */
CREATE TABLE INCOMINGCALLS (
  CALLERID          VARCHAR(50),
  COMPUTERNAME      VARCHAR(256),
  SYSUNIQUEID       BIGINT NOT NULL,
  SYSDATECREATED    TIMESTAMP,
  SYSUSERCREATED    VARCHAR(50),
  SYSDATEMODIFIED   TIMESTAMP,
  SYSUSERMODIFIED   VARCHAR(50),
  CONSTRAINT PK_INCOMINGCALLS PRIMARY KEY (SYSUNIQUEID)
);
CREATE INDEX INCOMINGCALLS_COMPUTERNAME ON INCOMINGCALLS (COMPUTERNAME);

/* Switches of the system read by column name; one row. USEOLDINVOICECREATION:
   a delivery is invoiced the older way. */
CREATE TABLE SYSTEMOPTIONS (
  USEOLDINVOICECREATION BOOLEAN_INT DEFAULT 0,
  SYSUNIQUEID       BIGINT NOT NULL,
  SYSDATECREATED    TIMESTAMP,
  SYSUSERCREATED    VARCHAR(50),
  SYSDATEMODIFIED   TIMESTAMP,
  SYSUSERMODIFIED   VARCHAR(50),
  CONSTRAINT PK_SYSTEMOPTIONS PRIMARY KEY (SYSUNIQUEID)
);

/* Raised when a connection that may not ask copies to end tries to. */
CREATE EXCEPTION USER_REMOVAL_REFUSED 'You must be the administrator to remove a user';

/* --------------------------------------------------------------- triggers */

SET TERM ^ ;

/* Every table gets the trigger that fills its key and audit columns from
   TVN_ADD_AUDIT_TRIGGERS (POSITION 0); a table with rules of its own keeps
   them in a trigger of their own, TABLE_RULES, that runs after it. */

/* The connection number of the run that signs in. */
CREATE TRIGGER USERLOG_RULES FOR USERLOG
ACTIVE BEFORE INSERT OR UPDATE POSITION 1
AS
BEGIN
  IF (INSERTING AND NEW.CONNECTIONID IS NULL) THEN NEW.CONNECTIONID = CURRENT_CONNECTION;
END^

/* Every workstation hears of a new alert by its name, and of a removed one. */
CREATE TRIGGER ALERTSLOG_POSTINSERT FOR ALERTSLOG
ACTIVE AFTER INSERT POSITION 10
AS
BEGIN
  POST_EVENT 'ALERT_' || COALESCE(NEW.ALERTNAME, '');
END^

CREATE TRIGGER ALERTSLOG_POSTDELETE FOR ALERTSLOG
ACTIVE AFTER DELETE POSITION 10
AS
BEGIN
  POST_EVENT 'ALERT_DELETED';
END^

CREATE TRIGGER INCOMINGCALLS_POSTINSERT FOR INCOMINGCALLS
ACTIVE AFTER INSERT POSITION 10
AS
BEGIN
  POST_EVENT 'INCOMINGCALL';
END^

/* A copy registers only itself: the row is always its own connection's,
   made now, of its run's kind, and not (yet) asked to end. */
CREATE TRIGGER USERCONNECTIONS_RULES FOR USERCONNECTIONS
ACTIVE BEFORE INSERT POSITION 1
AS
BEGIN
  NEW.CONNECTIONID = CURRENT_CONNECTION;
  NEW.DATEANDTIMELOGGEDIN = CURRENT_TIMESTAMP;
  NEW.SESSIONTYPE = (SELECT FIRST 1 SESSIONTYPE FROM USERLOG WHERE CONNECTIONID = CURRENT_CONNECTION);
  NEW.REMOVEUSER = 0;
END^

/* Asking a copy to end is for an administrator, or a user allowed to remove
   active users, of a signed-in run: the database checks it for every
   client, not only for the screen that asks. */
CREATE TRIGGER USERCONNECTIONS_REMOVAL FOR USERCONNECTIONS
ACTIVE BEFORE UPDATE POSITION 1
AS
BEGIN
  IF (COALESCE(NEW.REMOVEUSER, 0) = 1 AND COALESCE(OLD.REMOVEUSER, 0) <> 1
      AND NOT EXISTS (SELECT 1 FROM USERLOG L JOIN USERMASTER U ON U.USERNAME = L.USERNAME
                       WHERE L.CONNECTIONID = CURRENT_CONNECTION
                         AND (COALESCE(U.REMOVEUSERS, 0) = 1 OR COALESCE(U.ADLEVEL, 0) = 1))) THEN
    EXCEPTION USER_REMOVAL_REFUSED;
END^

/* The unread count tests ANNOUCEMENTREAD<>1, which a null would
   escape; an announcement without the flag is unread. */
CREATE TRIGGER ANNOUNCEMENTS_RULES FOR ANNOUNCEMENTS
ACTIVE BEFORE INSERT OR UPDATE POSITION 1
AS
BEGIN
  NEW.ANNOUCEMENTREAD = COALESCE(NEW.ANNOUCEMENTREAD, 0);
END^

/* ------------------------------------------------------------- procedures */

/* Run after every connection, once no rename holds the maintenance lock (a
   connection that finds the lock stops before it gets here). A rename that
   was still 'Started' then cannot be running any more: its run was killed or
   lost its connection, so its entries are marked 'Interrupted' for the
   administrator to see. Finished entries are kept for a year and then
   cleared. While the lock row exists nothing is marked, because the rename
   may still be at work. */
CREATE PROCEDURE CHECK_NAMECHANGELOG
AS
BEGIN
  IF (NOT EXISTS (SELECT 1 FROM USERLOG
                  WHERE USERNAME = 'GLOBALNAMECHANGE' AND CONNECTIONID = -999)) THEN
    UPDATE NAMECHANGELOG
       SET CHANGESTATUS = 'Interrupted',
           CHANGEFINISHED = CURRENT_TIMESTAMP
     WHERE CHANGESTATUS = 'Started' OR CHANGESTATUS IS NULL;

  DELETE FROM NAMECHANGELOG
   WHERE CHANGESTATUS IN ('Completed', 'Interrupted', 'Failed')
     AND COALESCE(CHANGEFINISHED, SYSDATEMODIFIED, SYSDATECREATED) < DATEADD(-1 YEAR TO CURRENT_TIMESTAMP);
END^

/* Posts a database event (GETUSERS, REMOVEUSER, ALERT_… and the others) to
   every listening copy once the caller's transaction commits. */
CREATE PROCEDURE SEND_EVENT (EVENT_NAME VARCHAR(127))
AS
BEGIN
  POST_EVENT EVENT_NAME;
END^

/* Raises the due alerts. The check of an alert is the procedure named
   CHECK_ALERT_ followed by its ALERTNAME; each module adds the checks of its
   own alerts, and none exists yet, so for now this only records the run
   and announces the alerts already waiting. Every active alert that has a
   check runs it, and its LASTDATERUN records when. */
CREATE PROCEDURE CHECK_ALERTS
AS
DECLARE VARIABLE ALERTID BIGINT;
DECLARE VARIABLE CHECKNAME VARCHAR(63);
BEGIN
  FOR SELECT A.SYSUNIQUEID, TRIM(P.RDB$PROCEDURE_NAME)
        FROM ALERTSMASTER A
        JOIN RDB$PROCEDURES P ON P.RDB$PROCEDURE_NAME = 'CHECK_ALERT_' || UPPER(TRIM(A.ALERTNAME))
       WHERE COALESCE(A.ALERTACTIVE, 0) = 1
        INTO :ALERTID, :CHECKNAME
  DO
  BEGIN
    EXECUTE STATEMENT 'EXECUTE PROCEDURE "' || REPLACE(CHECKNAME, '"', '""') || '"';
    UPDATE ALERTSMASTER SET LASTDATERUN = CURRENT_TIMESTAMP WHERE SYSUNIQUEID = :ALERTID;
  END
  IF (EXISTS (SELECT 1 FROM ALERTSLOG)) THEN
    POST_EVENT 'ALERTSAVAILABLE';
END^

/* Completes the USERCONNECTIONS row of one connection with the path of the
   program that made it, as the monitoring tables report it: the copy's
   registration is matched with a live attachment. */
CREATE PROCEDURE UPDATE_EACHUSERCONNECTION (THEID BIGINT, THEPROCESSPATH VARCHAR(255))
AS
BEGIN
  UPDATE USERCONNECTIONS SET PROCESSPATH = :THEPROCESSPATH, PROCESSRESPONSE = 'Responded'
   WHERE CONNECTIONID = :THEID;
END^

/* The point-of-sale site of a user: the user's DEFAULTPOSSITENAME, else the
   company's DEFAULTSITENAME; empty when neither is set. */
CREATE PROCEDURE RETURN_POSSITENAME (THEUSERNAME VARCHAR(50))
RETURNS (THESITENAME VARCHAR(50))
AS
BEGIN
  THESITENAME = NULL;
  SELECT FIRST 1 NULLIF(TRIM(DEFAULTPOSSITENAME), '') FROM USERMASTER
   WHERE USERNAME = :THEUSERNAME
    INTO :THESITENAME;
  IF (THESITENAME IS NULL) THEN
    SELECT FIRST 1 NULLIF(TRIM(DEFAULTSITENAME), '') FROM SYSTEMMASTER
      INTO :THESITENAME;
  THESITENAME = COALESCE(THESITENAME, '');
  SUSPEND;
END^

/* "Optimize Database": the selectivity of every active index of the
   company's own tables computed afresh, so the optimizer chooses its plans
   from the data as it is now. */
CREATE PROCEDURE UPDATE_STATISTICS
AS
DECLARE VARIABLE INDEXNAME VARCHAR(63);
BEGIN
  FOR SELECT TRIM(RDB$INDEX_NAME) FROM RDB$INDICES
       WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 AND COALESCE(RDB$INDEX_INACTIVE, 0) = 0
        INTO :INDEXNAME
  DO
    EXECUTE STATEMENT 'SET STATISTICS INDEX "' || REPLACE(INDEXNAME, '"', '""') || '"';
END^

SET TERM ; ^

COMMIT;
EXECUTE PROCEDURE TVN_ADD_AUDIT_TRIGGERS;
COMMIT;

/* ------------------------------------------------------------------ seeds */

/* The schema version this program expects. */
INSERT INTO DATABASEINFO (DBVERSION, PATCHNO, PATCHDATE) VALUES (427, 0, NULL);

INSERT INTO SYSTEMOPTIONS (USEOLDINVOICECREATION) VALUES (0);

COMMIT;
