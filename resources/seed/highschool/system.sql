-- The school and the teachers of the High School program; Ms. Marchetti chose last.
INSERT INTO tblSchoolInfo (Name, Address) VALUES
  ('Lakeshore Collegiate Institute', '1500 Harbourview Road' || char(13, 10) || 'Alder Bay, ON  K0L 2X4');
INSERT INTO tblUsersInfo (Name, LastUser) VALUES
  ('Mr. Samuel Achterberg', 0),
  ('Ms. Helen Marchetti', 1);
