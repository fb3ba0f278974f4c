-- The grade list: entry i is grade slot i (parasrdb.uw, parasrdb10.uw, parasrdb11.uw, parasrdb12.uw,
-- parasrdbl.uw).
INSERT INTO tblGrades (Slot, Grade) VALUES
  (0, 'Grade 9'), (1, 'Grade 10'), (2, 'Grade 11'), (3, 'Grade 12'), (4, 'Locally Developed');
