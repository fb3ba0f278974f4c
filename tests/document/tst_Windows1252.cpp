// The code page of rubric files.
#include "document/Windows1252.h"

#include <QtTest>

using namespace vy;

// Checks the Windows-1252 conversion both ways: decoding bytes to text, appending text as bytes,
// and how characters the code page cannot hold are written.
class tst_Windows1252 : public QObject {
    Q_OBJECT

private slots:
    // Decodes all 256 byte values except 27, expecting one character per byte, then encodes that
    // text and expects the same 255 bytes back. Byte 27 is left out because the encoder drops the
    // escape character, as the escape row further down shows.
    void everyByteReadsBackToItself() {
        QByteArray all;
        for (int b = 0; b < 256; ++b)
            if (b != 27)
                all.append(char(b));
        const QString text = decodeWindows1252(all.constData(), all.size());
        QCOMPARE(text.size(), all.size());
        QByteArray back;
        appendWindows1252(back, text);
        QCOMPARE(back, all);
    }

    void mapping_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("ASCII") << QByteArray("Plain text 123\r\n") << QStringLiteral("Plain text 123\r\n");
        QTest::newRow("euro") << QByteArray("\x80") << QStringLiteral("€");
        QTest::newRow("quotes and dashes")
            << QByteArray("\x91\x92\x93\x94\x96\x97") << QStringLiteral("‘’“”–—");
        QTest::newRow("trade mark, ellipsis, OE, Y diaeresis")
            << QByteArray("\x99\x85\x8c\x9f") << QStringLiteral("™…ŒŸ");
        QTest::newRow("Latin-1 range") << QByteArray("\xa0\xe9\xff") << QStringLiteral("\u00a0éÿ");
        // Bytes with no assigned character decode to the control character of the same number and
        // encode back to the same byte.
        QTest::newRow("unassigned bytes")
            << QByteArray("\x81\x8d\x8f\x90\x9d") << QStringLiteral("\u0081\u008d\u008f\u0090\u009d");
    }
    void mapping() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QCOMPARE(decodeWindows1252(bytes.constData(), bytes.size()), text);
        QByteArray encoded;
        appendWindows1252(encoded, text);
        QCOMPARE(encoded, bytes);
    }

    void whatTheCodePageLacks_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("CJK") << QStringLiteral("a日本b") << QByteArray("a??b");
        QTest::newRow("outside the basic plane is one character")
            << QStringLiteral("x😀y") << QByteArray("x?y");
        // U+0080 and U+0099 are written as '?', because bytes 0x80 and 0x99 already stand for
        // other characters, as the euro and trade mark rows show.
        QTest::newRow("control chars with a 1252 meaning")
            << QStringLiteral("\u0080\u0099") << QByteArray("??");
        QTest::newRow("lone surrogate") << QString(QChar(0xD800)) << QByteArray("?");
        QTest::newRow("escape left out") << QStringLiteral("a\x1b"
                                                           "b\x1b")
                                         << QByteArray("ab");
    }
    void whatTheCodePageLacks() {
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        // The prefix shows that appendWindows1252 adds to the array and keeps what was already in
        // it.
        QByteArray encoded("prefix:");
        appendWindows1252(encoded, text);
        QCOMPARE(encoded, "prefix:" + bytes);
    }
};

QTEST_GUILESS_MAIN(tst_Windows1252)
#include "tst_Windows1252.moc"
