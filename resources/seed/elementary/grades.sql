-- The grade list: entry i is grade slot i (parasrdb4.uw to parasrdb8.uw).
INSERT INTO tblGrades (Slot, Grade) VALUES
  (0, 'Grade 4'), (1, 'Grade 5'), (2, 'Grade 6'), (3, 'Grade 7'), (4, 'Grade 8');
