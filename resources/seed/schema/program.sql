-- Program database: the grade list, the first-run flag, the Quick Help pages and the credits.
-- Where the program reads rows "in table order", that order is the INTEGER PRIMARY KEY column given here
-- (the row id), and readers sort by it.

-- Entry i (from 0) of the grade list is grade slot i; Grade stays the first column, which is what the
-- grade list shows. Rows in Slot order.
CREATE TABLE tblGrades (
  Grade TEXT,
  Slot  INTEGER PRIMARY KEY);

-- First-run flag, one row: 1 until the main window has loaded once.
CREATE TABLE tblShowQuickHelp (
  ShowQuickHelp INTEGER NOT NULL DEFAULT 1 CHECK (ShowQuickHelp IN (0, 1)));

-- One Quick Help page (HTML) per tab of the main window: page 1 "Setup" to page 7 "Print", in Page order.
CREATE TABLE tblQuickHelp (
  QuickHelpText TEXT,
  Page          INTEGER PRIMARY KEY);

-- One row per person and contribution, in Seq order.
CREATE TABLE tblCredits (
  Contribution TEXT NOT NULL,
  Name         TEXT NOT NULL,
  Seq          INTEGER PRIMARY KEY);
