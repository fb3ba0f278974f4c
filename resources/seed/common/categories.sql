-- The four chart categories, the same in every criteria database, in their fixed order.
INSERT INTO tblCategories (CategoryID, [Description]) VALUES
  (1, 'Knowledge'), (2, 'Thinking'), (3, 'Communication'), (4, 'Application');
