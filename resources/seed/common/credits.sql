-- The credits of the About box: one row per person and contribution.
INSERT INTO tblCredits (Seq, Contribution, Name) VALUES
  (1, 'Program design', 'Marguerite Olander'),
  (2, 'Program design', 'Tobias Wren'),
  (3, 'Programming', 'Anika Teodorescu'),
  (4, 'Programming', 'Malik Haddad'),
  (5, 'Curriculum writing', 'Lorna Fairweather'),
  (6, 'Curriculum writing', 'Jun Nakamura'),
  (7, 'Curriculum writing', 'Beatrice Osei'),
  (8, 'Classroom testing', 'The teachers of the pilot schools');
