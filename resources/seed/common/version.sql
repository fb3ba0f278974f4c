-- The data version of the curriculum, shown on the splash screen, in the About box and in the status log.
INSERT INTO tblVersionInfo (Major, Minor, Revision) VALUES (4, 0, 1);
