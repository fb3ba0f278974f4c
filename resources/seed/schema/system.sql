-- System database: the teachers (with the one chosen last) and the school. The program's only store of
-- the teacher's own settings. Yes/no columns hold 1 and 0.

CREATE TABLE tblUsersInfo (
  Name     TEXT NOT NULL COLLATE NOCASE,
  LastUser INTEGER NOT NULL DEFAULT 0 CHECK (LastUser IN (0, 1)));  -- 1 on the teacher chosen last only

CREATE INDEX ixUsersInfoName ON tblUsersInfo (Name);

-- One row, shipped with the database; the program updates it and never adds one.
CREATE TABLE tblSchoolInfo (
  Name    TEXT,
  Address TEXT);  -- its lines separated by CR LF
