// The program database (grade list, first-run flag, Quick Help pages, credits) and the data version of
// the open criteria database.
#pragma once

#include <QString>
#include <QStringList>

namespace vy {

// The first column of every grade row, in table order, blank ones included (the grade list leaves those
// out, which moves the later grades to lower slots).
QStringList gradeNames();

// True on the first run: reads the first-run flag and turns it off for good. With no flag row, true
// every time and nothing changes.
bool ShouldShowQuickHelp();

// The Quick Help page (HTML) of that number, counted from 1 in table order; "" for a page below 1 or
// above the number of pages.
QString GetQuickHelpText(int page);

// The credits as the About box shows them after its own text: for each contribution, CR LF, the
// contribution, CR LF, then TAB, name and CR LF for each person. Errors end the text where they happen.
QString aboutCreditsText();

// "Major.Minor.Revision" of the first row of tblVersionInfo (a Null part leaves nothing between its
// dots); "" when there is no row.
QString GetDatabaseVersion();

} // namespace vy
