-- Report database crystal.mdb (no password): the current rubric copied out for the reports and the
-- rich-text export, and the export's text snippets. The program creates no table or column here.

-- The rubric's heading data and its expectations: exactly one row after a fill.
CREATE TABLE HeaderInfo (
  HighSchool        TEXT,     -- school name
  Address           TEXT,     -- school address, lines separated by CR LF
  Teacher           TEXT,
  Date              TEXT,
  CourseInfo        TEXT,
  RubricName        TEXT,
  RubricDescription TEXT,
  Path              TEXT,
  Codes             TEXT,     -- expectation codes, when the expectations are not printed in full
  Overall           TEXT,     -- overall expectations in full
  Specific          TEXT,     -- specific expectations in full
  ID                INTEGER);

-- One row per criterion, read back in the order written (Seq order).
CREATE TABLE CriteriaInfo (
  Seq          INTEGER PRIMARY KEY,
  Category     TEXT,
  CriteriaText TEXT,
  Level1       TEXT,
  Level2       TEXT,
  Level3       TEXT,
  Level4       TEXT,
  ID           INTEGER);

-- One row of RTF snippets for the rich-text export.
CREATE TABLE Export (
  BeginRTF              TEXT,
  HeaderInfo            TEXT,
  ExpectOS              TEXT,
  ExpectCodes           TEXT,
  CriteriaTableHeader   TEXT,
  CriteriaTableHeader41 TEXT,
  CriteriaType          TEXT,
  RepeatInfo            TEXT,
  RepeatInfo41          TEXT,
  PageFooter            TEXT,
  FinalCodes            TEXT);

-- Scratch table of the export: one row while a snippet is filled in.
CREATE TABLE ExportTemp (
  TempField TEXT);
