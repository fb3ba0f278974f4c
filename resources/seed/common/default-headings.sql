-- The default category headings, with the ids a freshly made heading table gives them.
INSERT INTO tblCatHeader (CatHeaderID, CatHeader) VALUES
  (1, 'Application'), (2, 'Communication'), (3, 'Thinking'), (4, 'Knowledge');
