-- Courses that show their four category headings in words of their own (categories 1 to 4 in order:
-- Knowledge, Thinking, Communication, Application). The ids of the default headings are 1 to 4.
INSERT INTO tblCatHeader (CatHeaderID, CatHeader) VALUES
  (5, 'Knowledge and Understanding'),
  (6, 'Thinking and Investigation'),
  (7, 'Historical Knowledge'),
  (8, 'Historical Thinking');

INSERT INTO tblCourseHeaderLink (CourseID, CatHeaderID1, CatHeaderID2, CatHeaderID3, CatHeaderID4) VALUES
  (903, 5, 6, 2, 1),    -- SNC1W Science
  (1003, 7, 8, 2, 1),   -- CHC2D Canadian History Since 1914
  (1103, 5, 6, 2, 1);   -- SBI3U Biology
