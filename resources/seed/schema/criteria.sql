-- Criteria database: the curriculum of one grade slot (courses, expectations, criteria with their four
-- level texts, task types, the four chart categories) and the links between them.
--
-- Yes/no columns hold 1 (yes) and 0 (no). Text columns that the program looks up or sorts by use NOCASE,
-- which the engine layer replaces with a collation that ignores case for every letter. Every row of the
-- shipped data is ASCII and free of apostrophes, because the program puts texts into SQL between single
-- quotes in places and trims texts with characters outside a plain set.

CREATE TABLE tblCourses (
  CourseID        INTEGER PRIMARY KEY,                 -- unique across every criteria database of both builds
  [Course Number] TEXT NOT NULL COLLATE NOCASE UNIQUE  -- shown as "<number>:<description>": never holds ':'
                  CHECK (instr([Course Number], ':') = 0),
  [Description]   TEXT COLLATE NOCASE);

CREATE TABLE tblExpectations (
  ID                INTEGER PRIMARY KEY,
  Expectation       TEXT NOT NULL COLLATE NOCASE       -- the code, such as B1 (overall) or B1.2 (specific);
                    CHECK (instr(Expectation, ':') = 0), -- the same code may recur in other courses
  Description       TEXT,
  OverallOrSpecific INTEGER                            -- 1 overall, 0 specific; NULL reads as specific
                    CHECK (OverallOrSpecific IS NULL OR OverallOrSpecific IN (0, 1)));

CREATE TABLE tblCourseExpectation (
  CourseID      INTEGER NOT NULL REFERENCES tblCourses (CourseID),
  ExpectationID INTEGER NOT NULL REFERENCES tblExpectations (ID),
  PRIMARY KEY (CourseID, ExpectationID));

-- Table order is CategoryID order: the fallback headings of a course and the category lookup by name walk
-- the rows in that order, and heading i belongs to category i.
CREATE TABLE tblCategories (
  CategoryID    INTEGER PRIMARY KEY,                   -- 1 Knowledge, 2 Thinking, 3 Communication, 4 Application
  [Description] TEXT NOT NULL COLLATE NOCASE);  -- no index, so a scan of the table keeps CategoryID order

CREATE TABLE tblCriteria (
  ID        INTEGER PRIMARY KEY,
  Criteria  TEXT NOT NULL COLLATE NOCASE UNIQUE,       -- looked up by its text, so each text is there once
  [Level 1] TEXT,
  [Level 2] TEXT,
  [Level 3] TEXT,
  [Level 4] TEXT);

CREATE TABLE tblCourseCriteria (
  CourseID   INTEGER NOT NULL REFERENCES tblCourses (CourseID),
  CriteriaID INTEGER NOT NULL REFERENCES tblCriteria (ID),
  PRIMARY KEY (CourseID, CriteriaID));

CREATE TABLE tblCriteriaExpectation (
  CriteriaID    INTEGER NOT NULL REFERENCES tblCriteria (ID),
  ExpectationID INTEGER NOT NULL REFERENCES tblExpectations (ID),
  PRIMARY KEY (CriteriaID, ExpectationID));

CREATE TABLE tblTasks (
  TaskID             INTEGER PRIMARY KEY,
  [Task Description] TEXT NOT NULL COLLATE NOCASE UNIQUE);

CREATE TABLE tblCriteriaTask (
  CriteriaID INTEGER NOT NULL REFERENCES tblCriteria (ID),
  TaskID     INTEGER NOT NULL REFERENCES tblTasks (TaskID),
  PRIMARY KEY (CriteriaID, TaskID));

-- Each criterion belongs to exactly one chart category.
CREATE TABLE tblCriteriaCategory (
  CriteriaID INTEGER NOT NULL PRIMARY KEY REFERENCES tblCriteria (ID),
  CategoryID INTEGER NOT NULL REFERENCES tblCategories (CategoryID));

-- The data version, one row.
CREATE TABLE tblVersionInfo (
  Major    INTEGER,
  Minor    INTEGER,
  Revision INTEGER);

-- The saved query the expectation lists read: one row per course and expectation.
CREATE VIEW [Courses With Expectations] AS
  SELECT ce.CourseID AS CourseID, e.Expectation AS Expectation, e.[Description] AS [Description],
         e.OverallOrSpecific AS OverallOrSpecific
  FROM tblCourseExpectation AS ce
  INNER JOIN tblExpectations AS e ON e.ID = ce.ExpectationID;

-- Lookups by code, and the link tables from their second column (their first is the primary key's lead).
-- The second-column indexes carry the first column too, so a join through a link reads the index alone.
CREATE INDEX ixExpectationsExpectation        ON tblExpectations (Expectation);
CREATE INDEX ixCourseExpectationExpectationID ON tblCourseExpectation (ExpectationID, CourseID);
CREATE INDEX ixCourseCriteriaCriteriaID       ON tblCourseCriteria (CriteriaID, CourseID);
CREATE INDEX ixCriteriaExpectationExpectationID ON tblCriteriaExpectation (ExpectationID, CriteriaID);
CREATE INDEX ixCriteriaTaskTaskID             ON tblCriteriaTask (TaskID, CriteriaID);
CREATE INDEX ixCriteriaCategoryCategoryID     ON tblCriteriaCategory (CategoryID, CriteriaID);

