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
  /* The page set-up of the grid as last printed (a versioned stream of
     the program's own); a database without the column prints on the
     default page and keeps nothing. */
  PRINTREPORTSETTINGS BLOB SUB_TYPE BINARY,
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
  LISTDESCRIPTION   VARCHAR(250),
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

/* The statements users keep under a name from the query builder, with
   their selection criteria in the criteria table's own stream form. */
CREATE TABLE QUERYMASTER (
  QUERYNAME        VARCHAR(50) NOT NULL,
  QUERYTEXT        BLOB SUB_TYPE TEXT,
  QUERYCONDITIONS  BLOB SUB_TYPE BINARY,
  SYSUNIQUEID      BIGINT NOT NULL,
  SYSDATECREATED   TIMESTAMP,
  SYSUSERCREATED   VARCHAR(50),
  SYSDATEMODIFIED  TIMESTAMP,
  SYSUSERMODIFIED  VARCHAR(50),
  CONSTRAINT PK_QUERYMASTER PRIMARY KEY (SYSUNIQUEID)
);
CREATE UNIQUE INDEX QUERYMASTER_KEY ON QUERYMASTER (QUERYNAME);
CREATE UNIQUE INDEX QUERYMASTER_KEY_CI ON QUERYMASTER COMPUTED BY (UPPER(QUERYNAME));

COMMIT;
EXECUTE PROCEDURE TVN_ADD_AUDIT_TRIGGERS;
/* ------------------------------------------------------- word index of search

   The quick search and the pick lists find a row when one of its searched
   columns CONTAINS every typed word. Each searchable list keeps a word index
   beside its table, <table>_SEARCHWORDS (FRAG, ROWBLOCK, ROWBITS): the
   three-character fragments of its searched columns' upper-cased text,
   each with the rows it came from, 63 keys to an index row (ROWBLOCK = key
   / 63, bit MOD(key, 63) of ROWBITS set for each of them that holds it):
   rows of neighbouring keys share most of their fragments, so an index row
   stands for many and the index stays a fraction of its table. A word of
   three characters or more can only be contained in a row that holds all
   of its fragments, so the search reads the blocks of those fragments,
   keeps the rows whose bits all of them set and confirms each with
   CONTAINING itself.

   The indexed text of a row is its columns' texts, each started and ended
   by the mark ASCII_CHAR(1) ("<m>A<m>B<m>"), so that no fragment spans two
   columns; fragments holding the mark are not kept (no typed word holds a
   control character). UPPER is the database's own, the one CONTAINING
   compares by.

   A write costs the writer one small row: the table's trigger queues the
   key of each row it inserts, deletes or changes in its searched text, in
   <table>_SEARCHQUEUE, in the writer's transaction; nothing of the text is
   copied. A search takes every queued row as a candidate besides the rows
   of its fragments, so it is right at once after a save; the program
   brings the index up to date from the queue when the queue has grown, in
   a transaction of its own and away from the search: each queued row's
   fragments in the index (found by its block and bit) compared with those of its
   text now. Index and queue tables are derived rows, without key and
   audit columns. */
SET TERM ^ ;
/* The distinct fragments of a text, each once. */
CREATE PROCEDURE TVN_SEARCHFRAGMENTS (SEARCHTEXT VARCHAR(8000))
RETURNS (FRAG VARCHAR(3))
AS
  DECLARE U VARCHAR(8000);
  DECLARE I INTEGER = 1;
  DECLARE N INTEGER;
BEGIN
  U = UPPER(COALESCE(SEARCHTEXT, ''));
  N = CHAR_LENGTH(U) - 2;
  WHILE (I <= N) DO
  BEGIN
    FRAG = SUBSTRING(U FROM I FOR 3);
    /* Its first place only: a fragment is kept once per row. */
    IF (POSITION(ASCII_CHAR(1) IN FRAG) = 0 AND POSITION(FRAG IN U) = I) THEN
      SUSPEND;
    I = I + 1;
  END
END^

SET TERM ; ^

COMMIT;

