// The converter search and the save through it on the shared application: the converter found, none
// found, one that cannot save (its error reaches the caller), and no shared application at all.
#include "output/worddoc/clsConverter.h"
#include "output/worddoc/modWord.h"
#include "support/FileBytes.h"
#include "support/VbErrorCapture.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace vy;
using namespace vy::test;
using namespace vy::word;

using Converters = QList<WordFileConverter>;
// Registering the list type lets a converter list travel as a data column through QTest::addColumn
// and QFETCH.
Q_DECLARE_METATYPE(Converters)

class TestClsConverter : public QObject {
    Q_OBJECT
private slots:
    // Quitting after every row means each row and withoutSharedApplication start with no shared
    // application.
    void cleanup() { QuitWordApplication(); }
    void convertsThroughTheConverterFound_data();
    void convertsThroughTheConverterFound();
    void withoutSharedApplication();
};

void TestClsConverter::convertsThroughTheConverterFound_data()
{
    QTest::addColumn<Converters>("converters");
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("error"); // of ConvertFileFormat
    // The index is the 1-based position of the first converter named exactly "Word 6.0/95" that
    // can save; 0 means none matched.
    QTest::newRow("standard") << WordApplication::standardConverters() << 1 << 0;
    // The first entry has another name and the second cannot save, so the search lands on the
    // third: index 3.
    QTest::newRow("third of three")
        << Converters{{"Text Only", true, 99}, {"Word 6.0/95", false, WordFormat::RichText},
                      {"Word 6.0/95", true, WordFormat::RichText}}
        << 3 << 0;
    // With no match, the search gives 0 and the save raises NoSuchMember instead of writing a
    // file.
    QTest::newRow("none") << Converters{} << 0 << int(WordErr::NoSuchMember);
    QTest::newRow("cannot save") << Converters{{"Word 6.0/95", false, WordFormat::RichText}} << 0
                                 << int(WordErr::NoSuchMember);
    QTest::newRow("name differs in case") << Converters{{"word 6.0/95", true, WordFormat::RichText}} << 0
                                          << int(WordErr::NoSuchMember);
}

void TestClsConverter::convertsThroughTheConverterFound()
{
    QFETCH(Converters, converters);
    QFETCH(int, index);
    QFETCH(int, error);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    // The factory is set only for this one creation and then cleared, so later creations in the
    // run get the default application.
    setWordApplicationFactory([&] { return std::make_unique<WordApplication>(converters); });
    CreateWordApplication();
    setWordApplicationFactory({});
    WordDocument& doc = gWordApp->AddDocument();
    WordRange range = doc.Content();
    range.setText("converted text");

    clsConverter converter;
    QCOMPARE(int(converter.GetCorrectFileConverter()), index);
    const QString file = folder.filePath("converted.doc");
    QCOMPARE(errorOf([&] { converter.ConvertFileFormat(file); }), error);
    // A failed save leaves no file behind and leaves the document unnamed.
    if (error) {
        QVERIFY(!QFileInfo::exists(file));
        QCOMPARE(doc.FullName(), QString());
    } else {
        const QByteArray bytes = readBytes(file);
        QVERIFY(bytes.startsWith("{\\rtf1"));
        QVERIFY(bytes.contains("converted text"));
        // A successful save names the document after the file's absolute path.
        QCOMPARE(doc.FullName(), QFileInfo(file).absoluteFilePath());
    }
}

void TestClsConverter::withoutSharedApplication()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    clsConverter converter;
    // Both members raise error 91 when no shared application exists, and the save creates no file.
    QCOMPARE(errorOf([&] { converter.GetCorrectFileConverter(); }), 91);
    QCOMPARE(errorOf([&] { converter.ConvertFileFormat(folder.filePath("none.doc")); }), 91);
    QVERIFY(!QFileInfo::exists(folder.filePath("none.doc")));
}

QTEST_GUILESS_MAIN(TestClsConverter)
#include "tst_clsconverter.moc"
