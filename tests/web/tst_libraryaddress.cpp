// Addresses of the web library: names from a listing as one percent-encoded path segment in the listing's
// encoding, names that could lead elsewhere or are too long refused, the root from the settings file, and
// the text of a fetched body with its encoding.
#include "document/VbError.h"
#include "support/FileBytes.h"
#include "web/LibraryAddress.h"
#include "web/WebErrors.h"

#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

using namespace vy;

namespace {
// Every built address in these tests is this directory plus "/" and the encoded name, so its
// length counts against kLongestLibraryAddress.
const QString kDir = QStringLiteral("https://www.example.org/vellumry/private/Grade09");
}

class TestLibraryAddress : public QObject {
    Q_OBJECT
private slots:
    // A blank becomes %20, and '?' and '#' are encoded so they start no query or fragment. A
    // literal '%' becomes %25, so "%2e%2e" stays four literal characters and never decodes to
    // "..". Accented letters become their UTF-8 bytes, and a colon is encoded. A single dot inside
    // a name stays as it is.
    void followedNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("address");
        QTest::newRow("plain") << "Science" << kDir + "/Science";
        QTest::newRow("blank") << "Unit 3.rub" << kDir + "/Unit%203.rub";
        QTest::newRow("percent stays a percent") << "%2e%2e" << kDir + "/%252e%252e";
        QTest::newRow("query and fragment characters") << "a?b#c" << kDir + "/a%3Fb%23c";
        QTest::newRow("accents") << "Élève" << kDir + "/%C3%89l%C3%A8ve";
        QTest::newRow("colon inside") << "Unit 3: Maps" << kDir + "/Unit%203%3A%20Maps";
        QTest::newRow("single dot inside") << "essay.v2.rub" << kDir + "/essay.v2.rub";
    }
    void followedNames()
    {
        QFETCH(QString, name);
        QFETCH(QString, address);
        QVERIFY(isFollowableName(name));
        const QString built = childAddress(kDir, name, TextEncoding::Utf8);
        QCOMPARE(built, address);
        // The name is one segment of the same host's path.
        const QUrl url(built, QUrl::StrictMode);
        QVERIFY(url.isValid());
        QCOMPARE(url.host(), QStringLiteral("www.example.org"));
        QCOMPARE(url.path(QUrl::FullyDecoded), QUrl(kDir).path() + "/" + name);
    }

    void namesInTheirListingsEncoding_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<TextEncoding>("encoding");
        QTest::addColumn<QString>("address");
        // The same letter gives different bytes by encoding: é is two bytes, C3 A9, in UTF-8 but
        // the single byte E9 in Windows-1252. The curly quotes are 93 and 94 there, and plain
        // ASCII names come out alike in both encodings.
        QTest::newRow("UTF-8 accent") << "Café" << TextEncoding::Utf8 << kDir + "/Caf%C3%A9";
        QTest::newRow("Windows-1252 accent") << "Café" << TextEncoding::Windows1252 << kDir + "/Caf%E9";
        QTest::newRow("Windows-1252 quotes")
            << "“Unit” 3" << TextEncoding::Windows1252 << kDir + "/%93Unit%94%203";
        QTest::newRow("Windows-1252 plain") << "Science" << TextEncoding::Windows1252 << kDir + "/Science";
    }
    void namesInTheirListingsEncoding()
    {
        QFETCH(QString, name);
        QFETCH(TextEncoding, encoding);
        QFETCH(QString, address);
        QCOMPARE(childAddress(kDir, name, encoding), address);
    }

    void longestAddress()
    {
        // One is taken off for the slash between kDir and the name, so the built address is
        // exactly kLongestLibraryAddress characters long.
        const QString longest(kLongestLibraryAddress - kDir.size() - 1, QLatin1Char('a'));
        QCOMPARE(childAddress(kDir, longest, TextEncoding::Utf8).size(), kLongestLibraryAddress);
        // One character more, or one that takes three when percent-encoded, is too long.
        for (const QString& name : {longest + "a", longest.mid(1) + " "}) {
            try {
                // Building must throw. Reaching QFAIL means an address was returned that should
                // have been refused.
                childAddress(kDir, name, TextEncoding::Utf8);
                QFAIL("an address longer than the longest was built");
            } catch (const VbError& e) {
                QCOMPARE(e.number(), WebErr::BadAddress);
            }
        }
    }

    void refusedNames_data()
    {
        QTest::addColumn<QString>("name");
        // Refused are the empty name, the dot segments, ".." anywhere in the name, either slash,
        // anything that reads as a scheme or a whole address, and control characters: CR LF, tab,
        // NUL, DEL and C1. The right-to-left override is refused too.
        QTest::newRow("empty") << "";
        QTest::newRow("dot") << ".";
        QTest::newRow("dot dot") << "..";
        QTest::newRow("dot dot inside") << "a..b";
        QTest::newRow("slash") << "a/b";
        QTest::newRow("leading slash") << "/etc";
        QTest::newRow("backslash") << "a\\b";
        QTest::newRow("scheme") << "http:";
        QTest::newRow("address") << "https://evil.example/x.rub";
        QTest::newRow("protocol-relative") << "//evil.example";
        QTest::newRow("mailto") << "mailto:x@example.org";
        QTest::newRow("line break") << "\r\nGrade10";
        QTest::newRow("tab") << "a\tb";
        QTest::newRow("NUL") << QString(QChar(0)) + "a";
        QTest::newRow("DEL") << QString("a") + QChar(0x7F);
        QTest::newRow("C1 control") << QString("a") + QChar(0x85);
        QTest::newRow("bidi override") << QString("a") + QChar(0x202E) + "bur.exe";
    }
    void refusedNames()
    {
        QFETCH(QString, name);
        QVERIFY(!isFollowableName(name));
        // The refusal holds in both encodings, and isFollowableName agrees with childAddress for
        // every row.
        for (const TextEncoding encoding : {TextEncoding::Utf8, TextEncoding::Windows1252}) {
            try {
                childAddress(kDir, name, encoding);
                QFAIL("a refused name gave an address");
            } catch (const VbError& e) {
                QCOMPARE(e.number(), WebErr::BadAddress);
            }
        }
    }

    // Names that are no way out of the library, but that no address of it can hold.
    void namesWithoutAnAddress_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<TextEncoding>("encoding");
        QTest::newRow("not in Windows-1252") << QString("Unit ") + QChar(0x03A9) << TextEncoding::Windows1252;
        QTest::newRow("100,000 letters") << QString(100000, QLatin1Char('a')) << TextEncoding::Utf8;
        QTest::newRow("100,000 letters, Windows-1252")
            << QString(100000, QLatin1Char('a')) << TextEncoding::Windows1252;
    }
    void namesWithoutAnAddress()
    {
        QFETCH(QString, name);
        QFETCH(TextEncoding, encoding);
        // These names pass isFollowableName, yet childAddress still throws. The check on a name
        // and the building of its address are separate gates. Omega has no Windows-1252 byte, and
        // 100,000 letters exceed the length limit in either encoding.
        QVERIFY(isFollowableName(name));
        try {
            childAddress(kDir, name, encoding);
            QFAIL("a name without an address gave one");
        } catch (const VbError& e) {
            QCOMPARE(e.number(), WebErr::BadAddress);
        }
    }

    void rootFromSettings_data()
    {
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<QString>("root");
        const QString fallback = QStringLiteral("https://www.example.org/vellumry/private");
        // With no Root setting, the fallback passed as the second argument is returned unchanged.
        QTest::newRow("no setting") << QByteArray("[Database]\r\nPassword=x\r\n") << fallback;
        // A trailing slash on Root is dropped, and both CRLF and LF line ends are read.
        QTest::newRow("local server")
            << QByteArray("[Database]\r\nPassword=x\r\n[WebLibrary]\r\nRoot=http://127.0.0.1:8080/lib/\r\n")
            << "http://127.0.0.1:8080/lib";
        // Section and key names match regardless of case, and blanks around '=' are trimmed.
        QTest::newRow("case of section and key")
            << QByteArray("[weblibrary]\nROOT = https://mirror.example.net/private\n")
            << "https://mirror.example.net/private";
        // A non-web scheme, a missing host, unparsable text or a query all give the fallback, and
        // so does a Root key under another section.
        QTest::newRow("not a web address") << QByteArray("[WebLibrary]\nRoot=file:///etc\n") << fallback;
        QTest::newRow("no host") << QByteArray("[WebLibrary]\nRoot=http:///x\n") << fallback;
        QTest::newRow("garbage") << QByteArray("[WebLibrary]\nRoot=::not an address\n") << fallback;
        QTest::newRow("a query") << QByteArray("[WebLibrary]\nRoot=http://a.example/?x=1\n") << fallback;
        QTest::newRow("key of another section")
            << QByteArray("[Other]\nRoot=http://127.0.0.1/\n") << fallback;
    }
    void rootFromSettings()
    {
        QFETCH(QByteArray, ini);
        QFETCH(QString, root);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // The settings bytes are written exactly as given, so each row controls its line ends and
        // case.
        test::writeBytes(dir.filePath("vellumry.ini"), ini);
        QCOMPARE(libraryRootAddress(dir.filePath("vellumry.ini"), "https://www.example.org/vellumry/private"),
                 root);
    }

    void rootWithoutSettingsFile()
    {
        // A settings file that does not exist gives the fallback, with no error.
        QCOMPARE(libraryRootAddress("/nonexistent/vellumry.ini", "https://a.example/private"),
                 QStringLiteral("https://a.example/private"));
    }

    void textOfBody_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("text");
        QTest::addColumn<TextEncoding>("encoding");
        QTest::newRow("ASCII") << QByteArray("Grade09*") << "Grade09*" << TextEncoding::Utf8;
        // Valid UTF-8 is decoded as UTF-8 and reported so; plain ASCII counts as UTF-8 as well.
        QTest::newRow("UTF-8") << QByteArray("\xC3\x89l\xC3\xA8ve*") << "Élève*" << TextEncoding::Utf8;
        // The literal is split after \x1B because a hex escape takes every following hex digit,
        // and "Caf" would be read as part of it. Bytes such as E9, 93 and 94 are not valid UTF-8,
        // so the body is read as Windows-1252.
        QTest::newRow("Windows-1252 rubric") << QByteArray("\x1B"
                                                           "Caf\xE9 \x93quoted\x94\x1B")
                                             << QString("\x1B"
                                                        "Café “quoted”\x1B")
                                             << TextEncoding::Windows1252;
    }
    void textOfBody()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, text);
        QFETCH(TextEncoding, encoding);
        // textOfBody must give the same text as decodeBody, which also reports the encoding it
        // chose.
        QCOMPARE(vy::textOfBody(body), text);
        const BodyText decoded = decodeBody(body);
        QCOMPARE(decoded.text, text);
        QCOMPARE(decoded.encoding, encoding);
    }
};

QTEST_GUILESS_MAIN(TestLibraryAddress)
#include "tst_libraryaddress.moc"
