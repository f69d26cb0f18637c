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

COMMIT;
EXECUTE PROCEDURE TVN_ADD_AUDIT_TRIGGERS;
COMMIT;

