// The listing page of a library directory: directories before the last "*", files after it.
#include "web/ListingPage.h"

#include <QTest>

using namespace vy;

class TestListingPage : public QObject {
    Q_OBJECT
private slots:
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
        const LibraryListing listing = parseListingPage(page);
        QCOMPARE(listing.directories, directories);
        QCOMPARE(listing.files, files);
    }

    void manyEntriesParseInOnePass()
    {
        QString page;
        for (int i = 0; i < 20000; ++i)
            page += QStringLiteral("d%1*").arg(i);
        for (int i = 0; i < 20000; ++i)
            page += QStringLiteral("f%1.rub~").arg(i);
        const LibraryListing listing = parseListingPage(page);
        QCOMPARE(listing.directories.size(), 20000);
        QCOMPARE(listing.files.size(), 20000);
        QCOMPARE(listing.directories.last(), QStringLiteral("d19999"));
        QCOMPARE(listing.files.first(), QStringLiteral("f0.rub"));
    }
};

QTEST_GUILESS_MAIN(TestListingPage)
#include "tst_listingpage.moc"
