/*
  Tarvane company database: customers, suppliers, contacts and CRM.
  Follows the conventions written at the top of 01_core.sql.
*/

/* ---------------------------------------------------------------- domains */

/* What a resource row stands for. */
CREATE DOMAIN RESOURCE_TYPE AS VARCHAR(20)
  CHECK (VALUE in ('Employee','Asset'));

/* ----------------------------------------------------------------- tables */

/* The company's resources: employees (RESOURCETYPE 'Employee') and assets.
   RESOURCENAME is the business key every other table refers to. POSPWORD
   holds the salted slow hash of the employee's point-of-sale password (never
   the password itself); null or empty means no password. A missing status
   is 'Active', so that the tests for <>'InActive' keep such rows. */
CREATE TABLE RESOURCEMASTER (
  SYSUNIQUEID        BIGINT NOT NULL,
  RESOURCENAME       VARCHAR(50) NOT NULL,
  RESOURCETYPE       RESOURCE_TYPE,
  RESOURCESTATUS     VARCHAR(20) DEFAULT 'Active',
  ISPOSOPERATOR      BOOLEAN_INT,
  POSPWORD           VARCHAR(255),
  SYSDATECREATED     TIMESTAMP,
  SYSUSERCREATED     VARCHAR(50),
  SYSDATEMODIFIED    TIMESTAMP,
  SYSUSERMODIFIED    VARCHAR(50),
  CONSTRAINT PK_RESOURCEMASTER PRIMARY KEY (SYSUNIQUEID)
);
CREATE UNIQUE INDEX RESOURCEMASTER_KEY ON RESOURCEMASTER (RESOURCENAME);
CREATE UNIQUE INDEX RESOURCEMASTER_KEY_CI ON RESOURCEMASTER COMPUTED BY (UPPER(RESOURCENAME));

/* --------------------------------------------------------------- triggers */

SET TERM ^ ;

CREATE TRIGGER RESOURCEMASTER_BIU FOR RESOURCEMASTER
ACTIVE BEFORE INSERT OR UPDATE POSITION 0
AS
BEGIN
  IF (INSERTING) THEN
  BEGIN
    IF (NEW.SYSUNIQUEID IS NULL) THEN NEW.SYSUNIQUEID = GEN_ID(SYSUNIQUEID, 1);
    NEW.SYSDATECREATED = CURRENT_TIMESTAMP;
    NEW.SYSUSERCREATED = TVN_USERNAME();
  END
  ELSE
  BEGIN
    NEW.SYSDATECREATED = OLD.SYSDATECREATED;
    NEW.SYSUSERCREATED = OLD.SYSUSERCREATED;
  END
  NEW.SYSDATEMODIFIED = CURRENT_TIMESTAMP;
  NEW.SYSUSERMODIFIED = TVN_USERNAME();
  IF (NEW.RESOURCESTATUS IS NULL) THEN NEW.RESOURCESTATUS = 'Active';
  IF (NEW.ISPOSOPERATOR IS NULL) THEN NEW.ISPOSOPERATOR = 0;
END^

SET TERM ; ^

COMMIT;
EXECUTE PROCEDURE TVN_ADD_AUDIT_TRIGGERS;
COMMIT;

