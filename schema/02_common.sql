/*
  Tarvane company database: common routines (layouts and configurations
  that every screen shares). Follows the conventions written at the top of
  01_core.sql.
*/

/* ----------------------------------------------------------------- tables */

/* Each user's layout of each grid view (form name + grid name + view name,
   and the caller's suffix), pivot-grid layouts under user-chosen names and
   free text layouts: the grid's own layout stream. */
CREATE TABLE GRIDLAYOUTS (
  USERNAME         VARCHAR(50),
  LAYOUTKEY        VARCHAR(250),
  GRIDLAYOUT       BLOB SUB_TYPE BINARY,
  SYSUNIQUEID      BIGINT NOT NULL,
  SYSDATECREATED   TIMESTAMP,
  SYSUSERCREATED   VARCHAR(50),
  SYSDATEMODIFIED  TIMESTAMP,
  SYSUSERMODIFIED  VARCHAR(50),
  CONSTRAINT PK_GRIDLAYOUTS PRIMARY KEY (SYSUNIQUEID)
);
CREATE INDEX GRIDLAYOUTS_USERNAME ON GRIDLAYOUTS (USERNAME, LAYOUTKEY);

/* Each user's choice and order of the buttons of a screen's Related
   toolbar: TOOLBARINFO holds one button caption per line. */
CREATE TABLE RELATEDBARS (
  TOOLBARKEY       VARCHAR(250),
  USERNAME         VARCHAR(50),
  TOOLBARINFO      BLOB SUB_TYPE TEXT,
  SYSUNIQUEID      BIGINT NOT NULL,
  SYSDATECREATED   TIMESTAMP,
  SYSUSERCREATED   VARCHAR(50),
  SYSDATEMODIFIED  TIMESTAMP,
  SYSUSERMODIFIED  VARCHAR(50),
  CONSTRAINT PK_RELATEDBARS PRIMARY KEY (SYSUNIQUEID)
);
CREATE INDEX RELATEDBARS_KEY ON RELATEDBARS (USERNAME, TOOLBARKEY);

/* Each user's choice of fields, captions and row order of a configurable
   list: GRIDKEY is the form name (+ the view's tag on the shared pick
   forms) + the view name; FIELDINFORMATION a comma text of "FIELD;Caption"
   items; ORDERINFORMATION an order-by clause without the words. */
CREATE TABLE LISTCONFIGURATION (
  USERNAME          VARCHAR(50),
  GRIDKEY           VARCHAR(250),
  FIELDINFORMATION  BLOB SUB_TYPE TEXT,
  ORDERINFORMATION  VARCHAR(1000),
  SYSUNIQUEID       BIGINT NOT NULL,
  SYSDATECREATED    TIMESTAMP,
  SYSUSERCREATED    VARCHAR(50),
  SYSDATEMODIFIED   TIMESTAMP,
  SYSUSERMODIFIED   VARCHAR(50),
  CONSTRAINT PK_LISTCONFIGURATION PRIMARY KEY (SYSUNIQUEID)
);
CREATE INDEX LISTCONFIGURATION_USER ON LISTCONFIGURATION (USERNAME, GRIDKEY);

/* The output parameter names of a stored procedure in their order, each
   after a ",": ",A,B" (empty for a procedure without outputs). */
SET TERM ^ ;
CREATE PROCEDURE RETURN_SPOUTPUTS (PASSEDPROCEDURENAME VARCHAR(63))
RETURNS (OUTPUTPARAMS VARCHAR(8000))
AS
DECLARE VARIABLE PARAMNAME VARCHAR(63);
BEGIN
  OUTPUTPARAMS = '';
  FOR SELECT TRIM(RDB$PARAMETER_NAME) FROM RDB$PROCEDURE_PARAMETERS
       WHERE RDB$PROCEDURE_NAME = :PASSEDPROCEDURENAME AND RDB$PARAMETER_TYPE = 1
       ORDER BY RDB$PARAMETER_NUMBER
        INTO :PARAMNAME
  DO
    OUTPUTPARAMS = OUTPUTPARAMS || ',' || PARAMNAME;
  SUSPEND;
END^
SET TERM ; ^

COMMIT;
EXECUTE PROCEDURE TVN_ADD_AUDIT_TRIGGERS;
COMMIT;

