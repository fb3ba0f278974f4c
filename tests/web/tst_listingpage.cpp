// The listing page of a library directory: directories before the last "*", files after it, the page's
// encoding kept, no more than the most entries taken, and what a list shows of a name too long for an
// address.
#include "web/LibraryAddress.h"
#include "web/ListingPage.h"

#include <QTest>

using namespace vy;

class TestListingPage : public QObject {
    Q_OBJECT
private slots:
    // A name ending in '*' is a directory, and names ending in '~' after the last '*' are files.
    // Names are kept verbatim, including CR LF and blanks. Text after the last separator is
    // dropped, and a '~' before the last '*' stays inside a directory name. A page with no
    // separators, empty or HTML, gives empty lists, and empty names are kept.
    void parse_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QStringList>("directories");
        QTest::addColumn<QStringList>("files");

        QTest::newRow("three directories")
            << "Grade09*Grade10*Grade11*" << QStringList{"Grade09", "Grade10", "Grade11"} << QStringList{};
        QTest::newRow("one directory and two files")
            << "Science*volcano.rub~essay.rub~" << QStringList{"Science"}
            << QStringList{"volcano.rub", "essay.rub"};
        QTest::newRow("line breaks kept in names")
            << "Grade09*\r\nGrade10*\r\nfile.rub~" << QStringList{"Grade09", "\r\nGrade10"}
            << QStringList{"\r\nfile.rub"};
        QTest::newRow("blanks kept") << " A *b.rub ~" << QStringList{" A "} << QStringList{"b.rub "};
        QTest::newRow("text after the last separator ignored")
            << "A*b.rub~trailing" << QStringList{"A"} << QStringList{"b.rub"};
        QTest::newRow("a ~ before the last * is part of a directory name")
            << "x~y*z~" << QStringList{"x~y"} << QStringList{"z"};
        QTest::newRow("empty page") << "" << QStringList{} << QStringList{};
        QTest::newRow("an HTML page")
            << "<html><body>Not Found</body></html>" << QStringList{} << QStringList{};
        QTest::newRow("empty names") << "**~" << QStringList{"", ""} << QStringList{""};
        QTest::newRow("files only") << "a.rub~b.rub~" << QStringList{} << QStringList{"a.rub", "b.rub"};
    }
    void parse()
    {
        QFETCH(QString, page);
        QFETCH(QStringList, directories);
        QFETCH(QStringList, files);
        const LibraryListing listing = parseListingPage({page, TextEncoding::Utf8});
        QCOMPARE(listing.directories, directories);
        QCOMPARE(listing.files, files);
        // The message stays empty whenever nothing was cut.
        QCOMPARE(listing.message, QString());
    }

    void encodingOfThePageIsKept_data()
    {
        QTest::addColumn<TextEncoding>("encoding");
        QTest::newRow("UTF-8") << TextEncoding::Utf8;
        QTest::newRow("Windows-1252") << TextEncoding::Windows1252;
    }
    void encodingOfThePageIsKept()
    {
        QFETCH(TextEncoding, encoding);
        // The listing carries the body's encoding unchanged, whatever its text.
        QCOMPARE(parseListingPage({QStringLiteral("Café*"), encoding}).encoding, encoding);
    }

    void mostEntries_data()
    {
        QTest::addColumn<int>("directories");
        QTest::addColumn<int>("files");
        QTest::addColumn<int>("keptDirectories");
        QTest::addColumn<int>("keptFiles");
        const int most = int(kMostListingEntries);
        // One limit covers directories and files together, and directories take their places
        // first. So most - 1 directories leave room for exactly one file, and a full set of
        // directories leaves none.
        QTest::newRow("as many as the most") << most - 1 << 1 << most - 1 << 1;
        QTest::newRow("one file too many") << most - 1 << 2 << most - 1 << 1;
        QTest::newRow("directories fill it") << most << 3 << most << 0;
        QTest::newRow("20,000 of each") << 20000 << 20000 << most << 0;
        QTest::newRow("files only") << 0 << 20000 << 0 << most;
    }
    void mostEntries()
    {
        QFETCH(int, directories);
        QFETCH(int, files);
        QFETCH(int, keptDirectories);
        QFETCH(int, keptFiles);
        QString page;
        // Names are numbered in page order, d0 upward and then f0 upward, so the last kept name
        // shows which entries survived.
        for (int i = 0; i < directories; ++i)
            page += QStringLiteral("d%1*").arg(i);
        for (int i = 0; i < files; ++i)
            page += QStringLiteral("f%1.rub~").arg(i);
        const LibraryListing listing = parseListingPage({page, TextEncoding::Utf8});
        QCOMPARE(listing.directories.size(), keptDirectories);
        QCOMPARE(listing.files.size(), keptFiles);
        // The last kept directory being d(kept - 1) shows that the first entries are kept, not the
        // last.
        if (keptDirectories > 0)
            QCOMPARE(listing.directories.last(), QStringLiteral("d%1").arg(keptDirectories - 1));
        if (keptFiles > 0)
            QCOMPARE(listing.files.last(), QStringLiteral("f%1.rub").arg(keptFiles - 1));
        const bool cut = keptDirectories < directories || keptFiles < files;
        // The message text is fixed, with its number written out. It must appear exactly when any
        // directory or file was dropped.
        const QString message =
            QStringLiteral("This directory lists more than 5000 entries; only the first 5000 are shown.");
        QCOMPARE(listing.message, cut ? message : QString());
    }

    void twoMegabytesOfSeparatorsKeepTheBound()
    {
        // 2 × 1024 × 1024 = 2,097,152 separators are that many empty directory names. The result
        // still stops at kMostListingEntries, with the message set.
        const QString page(2 * 1024 * 1024, QLatin1Char('*'));
        const LibraryListing listing = parseListingPage({page, TextEncoding::Utf8});
        QCOMPARE(listing.directories.size(), kMostListingEntries);
        QVERIFY(listing.files.isEmpty());
        QVERIFY(!listing.message.isEmpty());
    }

    void shownName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("shown");
        const qsizetype longest = kLongestLibraryAddress;
        const QString ellipsis(QChar(0x2026));
        const QString atTheBound(longest, QLatin1Char('a'));
        QTest::newRow("an ordinary name") << "volcano.rub"
                                          << "volcano.rub";
        // A name up to kLongestLibraryAddress UTF-16 units long is shown whole. A longer one is
        // cut to that length and followed by the '…' character.
        QTest::newRow("as long as an address") << atTheBound << atTheBound;
        QTest::newRow("one character longer") << atTheBound + "b" << atTheBound + ellipsis;
        QTest::newRow("two megabytes") << QString(2 * 1024 * 1024, QLatin1Char('a')) << atTheBound + ellipsis;
        // A character outside the Basic Multilingual Plane across the cut goes whole.
        const QString clef = QString::fromUtf8("\xF0\x9D\x84\x9E");
        const QString before(longest - 1, QLatin1Char('a'));
        QTest::newRow("no half character") << before + clef + "tail" << before + ellipsis;
    }
    void shownName()
    {
        QFETCH(QString, name);
        QFETCH(QString, shown);
        // The whole rule lives in shownListingName, and the list shows its result, not the raw
        // name.
        QCOMPARE(shownListingName(name), shown);
    }
};

QTEST_GUILESS_MAIN(TestListingPage)
#include "tst_listingpage.moc"
