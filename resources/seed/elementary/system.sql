-- The school and the teachers of the Elementary program; Mr. Okafor chose last.
INSERT INTO tblSchoolInfo (Name, Address) VALUES
  ('Cedar Hollow Public School', '42 Orchard Lane' || char(13, 10) || 'Alder Bay, ON  K0L 2X0');
INSERT INTO tblUsersInfo (Name, LastUser) VALUES
  ('Ms. Priya Raman', 0),
  ('Mr. Daniel Okafor', 1);
