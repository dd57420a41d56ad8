/*
 * Checks which of three kinds addressKind() gives a text, one table row per text.
 * kindOfText_data() fills the rows with a text and the kind expected of it, and kindOfText() runs
 * once for each row. Nothing is shared between the rows, so a new case needs only a new row.
 */
#include "browser/AddressTests.h"

#include <QTest>

// Lets the enum be a column type, since a test table stores and fetches its values by meta-type.
Q_DECLARE_METATYPE(AddressKind)

// The one decision every way into a window shares: which texts the audio
// window plays, which the plug-in launcher takes, and which the engine
// loads. The tests are exact: no case folding, no trimming.
class tst_addresskind : public QObject {
    Q_OBJECT

private slots:
    void kindOfText_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<AddressKind>("kind");
        const auto media = AddressKind::Media;
        const auto plugin = AddressKind::Plugin;
        const auto engine = AddressKind::Engine;
        QTest::newRow("metafile") << "http://h/song.ram" << media;
        QTest::newRow("ends in ra") << "http://h/clip.ra" << media;
        QTest::newRow("ends in raw") << "http://h/clip.raw" << media;
        // No dot is needed before the ending: the last two letters alone make this media.
        QTest::newRow("any word ending in ra") << "camera" << media;
        QTest::newRow("bare ra") << "ra" << media;
        QTest::newRow("upper case RAM") << "http://h/song.RAM" << engine;
        QTest::newRow("ra then a blank") << "http://h/song.ra " << engine;
        QTest::newRow("ra then a slash") << "http://h/clip.ra/" << engine;
        QTest::newRow("plug-in address") << "plugin://abc" << plugin;
        QTest::newRow("plugin alone") << "plugin" << plugin;
        QTest::newRow("plugin without a separator") << "pluginXYZ" << plugin;
        // This text meets both tests, so the row fixes their order: the media ending wins over the
        // plug-in prefix.
        QTest::newRow("plug-in address ending in ra is media") << "plugin://camera" << media;
        QTest::newRow("Plugin in upper case") << "Plugin://abc" << engine;
        QTest::newRow("blank before plugin") << " plugin://abc" << engine;
        QTest::newRow("ordinary page") << "http://example.org/" << engine;
        QTest::newRow("empty") << "" << engine;
        QTest::newRow("NUL inside") << QString(QStringLiteral("plugin") + QChar(0) + "x") << plugin;
        QTest::newRow("very long page") << QString(100000, QLatin1Char('x')) << engine;
    }
    void kindOfText() {
        QFETCH(QString, text);
        QFETCH(AddressKind, kind);
        QCOMPARE(addressKind(text), kind);
    }
};

QTEST_APPLESS_MAIN(tst_addresskind)
#include "tst_addresskind.moc"
