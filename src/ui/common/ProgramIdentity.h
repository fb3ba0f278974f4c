// Who makes the program and what its windows say about it: the maker's name and addresses, the
// web and mail addresses of the Help menu, and the texts of the splash screen, the About box and the
// "Setup" tab. Every such text lives here and nowhere else.
#pragma once

#include <QPixmap>
#include <QRect>
#include <QString>
#include <QStringList>

namespace vy::identity {

QString makerName();
QStringList makerPostalLines(); // street, town and province, postal code
QString supportPhone();         // toll-free line
QString faxNumber();
QString supportMail();
QString commentsMail();
QString webSite();   // the maker's web site, without a "/" at its end
QString faqUrl();    // the FAQ page on the maker's web site
QString updateUrl(); // the update page on the maker's web site
QString webLibraryRoot();      // the web rubric library on the maker's site (HTTPS)
QString rubricSubmissionUrl(); // where the submission page sends a rubric

QString splashCompanyText();      // maker's name and postal address, four lines
QString splashWarningText();      // two sentences against unauthorised copying
QString splashExpectationsText(); // source of the curriculum expectations, three lines
QString setupAboutText();         // rights line, blank line, curriculum attribution
QStringList aboutMakerLines();    // name, street, town, postal code, telephone line, fax line

// Hands the support telephone and mail to the layers below, whose messages name them (the rubric
// reader's error box). The application object does this when it starts.
void installSupportContact();

// The picture behind the splash screen and the About box (7500 x 4500 twips).
QPixmap splashPicture();
// The rule the picture draws under its title, in the picture's pixels; the windows' labels stand clear
// of it.
QRect splashRule();

} // namespace vy::identity
