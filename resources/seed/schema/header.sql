-- Header database (no password): the category headings a course shows instead of the default ones.

CREATE TABLE tblCatHeader (
  CatHeaderID INTEGER CONSTRAINT tch_pk PRIMARY KEY AUTOINCREMENT,
  CatHeader   TEXT NOT NULL COLLATE NOCASE CHECK (CatHeader <> '') CONSTRAINT tch_uk_CatHeader UNIQUE);

-- One row per course with headings of its own; CourseID is tblCourses.CourseID of a criteria database.
CREATE TABLE tblCourseHeaderLink (
  CourseID     INTEGER CONSTRAINT tchl_pk PRIMARY KEY,
  CatHeaderID1 INTEGER NOT NULL,  -- -1 where a heading was not found when the link was saved
  CatHeaderID2 INTEGER NOT NULL,
  CatHeaderID3 INTEGER NOT NULL,
  CatHeaderID4 INTEGER NOT NULL);

