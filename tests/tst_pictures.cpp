// The program's pictures on scaled screens and dark palettes: every picture
// has an image of its own for screen scales 1, 2 and 3 (not a stretched
// small one), and its outline stays visible on a light and on a dark
// background. The suite runs once at scale 1 and once with
// QT_SCALE_FACTOR=2, where the windows' own pictures are checked as shown.

#include "TestMain.h"

#include "ScriptedWindow.h"
#include "browser/frmBrowser.h"
#include "common/AppIcon.h"
#include "common/BuiltInPicture.h"
#include "common/ScalablePicture.h"
#include "shell/frmAbout.h"

#include <QAction>
#include <QColorSpace>
#include <QLabel>
#include <QPainter>
#include <QPixmapCache>
#include <QToolBar>

#include <functional>

namespace {

// A picture as the program draws it for a screen of a given pixel ratio.
struct Picture {
    QString name;
    QSize logical;
    std::function<QPixmap(qreal ratio)> render;
};

QList<Picture> programPictures(ScriptedWindow& w) {
    QList<Picture> pictures;
    for (QAction* button : w.probe.toolbar()->actions()) {
        const QIcon icon = button->icon();
        pictures.append({button->text(), QSize(24, 24),
                         [icon](qreal ratio) { return icon.pixmap(QSize(24, 24), ratio); }});
    }
    pictures.append({QStringLiteral("program icon"), QSize(48, 48),
                     [](qreal ratio) { return appIcon().pixmap(QSize(48, 48), ratio); }});
    for (const char* light : {"light-red", "light-amber", "light-green"}) {
        const QString path = QStringLiteral(":/browser/%1.svg").arg(QLatin1String(light));
        pictures.append({QLatin1String(light), QSize(32, 32), [path](qreal ratio) {
                             return renderedPicture(path, QSize(32, 32), ratio,
                                                    PictureEdges::Crisp);
                         }});
    }
    return pictures;
}

// The extent of what shows of `image` over `background`: the bounding box of
// the pixels whose brightness differs from the background's by a margin the
// eye sees without effort.
QRect visibleExtent(QImage image, const QColor& background) {
    image.setDevicePixelRatio(1);
    QImage shown(image.size(), QImage::Format_ARGB32);
    shown.fill(background);
    {
        QPainter painter(&shown);
        painter.drawImage(0, 0, image);
    }
    QRect extent;
    const int ground = qGray(background.rgb());
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            if (qAbs(qGray(shown.pixel(x, y)) - ground) > 40)
                extent |= QRect(x, y, 1, 1);
    return extent;
}

// The extent of the drawing itself: every pixel that is mostly opaque.
QRect drawnExtent(const QImage& image) {
    QRect extent;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > 160)
                extent |= QRect(x, y, 1, 1);
    return extent;
}

double coverage(const QRect& part, const QRect& whole) {
    const QRect common = part & whole;
    return double(common.width()) * common.height() / (double(whole.width()) * whole.height());
}

} // namespace

class PicturesTest : public QObject {
    Q_OBJECT
private slots:
    void everyScaleHasItsOwnImage_data();
    void everyScaleHasItsOwnImage();
    void shownAtTheScreensScale();
    void handDrawnImagesAtTheirOwnSizes_data();
    void unusableButtonsLookIt();
    void picturesRenderedAheadAreTheWindowsOwn();
    void handDrawnImagesAtTheirOwnSizes();
    void builtInPicturesAreTheirFiles_data();
    void builtInPicturesAreTheirFiles();
    void outlinesShowOnLightAndDark_data();
    void outlinesShowOnLightAndDark();
    void aboutBoxColoursFollowADarkPalette();
};

void PicturesTest::everyScaleHasItsOwnImage_data() {
    QTest::addColumn<qreal>("ratio");
    QTest::newRow("1") << 1.0;
    QTest::newRow("2") << 2.0;
    QTest::newRow("3") << 3.0;
}

// QIcon never enlarges an image: a picture that has only its 1x image hands
// a 2x screen that same image, and the screen stretches it.
void PicturesTest::everyScaleHasItsOwnImage() {
    QFETCH(qreal, ratio);
    ScriptedWindow w(QString(), false);
    for (const Picture& picture : programPictures(w)) {
        const QPixmap image = picture.render(ratio);
        QVERIFY2(image.size() == picture.logical * ratio, qPrintable(picture.name));
        QCOMPARE(image.devicePixelRatio(), ratio);
    }
}

// The traffic lights are rendered once, for the window's own screen.
void PicturesTest::shownAtTheScreensScale() {
    ScriptedWindow w(QString(), true);
    const qreal ratio = w.window->devicePixelRatioF();
    for (int i = 0; i < 3; ++i) {
        const QPixmap light = w.probe.picture(i)->pixmap();
        QCOMPARE(light.size(), QSize(32, 32) * ratio);
        QCOMPARE(light.deviceIndependentSize(), QSizeF(32, 32));
    }
    const QPixmap button =
        w.probe.toolbar()->actions().first()->icon().pixmap(w.probe.toolbar()->iconSize(), ratio);
    QCOMPARE(button.size(), QSize(24, 24) * ratio);
}

void PicturesTest::handDrawnImagesAtTheirOwnSizes_data() {
    QTest::addColumn<int>("pixels");
    QTest::addColumn<qreal>("ratio");
    QTest::newRow("16") << 16 << 1.0;
    QTest::newRow("32") << 32 << 1.0;
    QTest::newRow("48") << 48 << 1.0;
    QTest::newRow("128") << 128 << 1.0;
    QTest::newRow("16 at 2x: the 32 pixel image") << 32 << 2.0;
}

// The program icon's small sizes are drawn by hand for their pixel grid;
// rendering the scalable drawing there would blur them.
void PicturesTest::handDrawnImagesAtTheirOwnSizes() {
    QFETCH(int, pixels);
    QFETCH(qreal, ratio);
    // Compared as the screen gets them: with premultiplied alpha.
    const QImage handDrawn =
        QImage(QStringLiteral(SKYLOFT_RESOURCES_DIR "/icons/skyloft-%1.png").arg(pixels))
            .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QVERIFY(!handDrawn.isNull());
    const QImage shown = appIcon()
                             .pixmap(QSize(pixels, pixels) / ratio, ratio)
                             .toImage()
                             .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QCOMPARE(shown.size(), handDrawn.size());
    int differing = 0;
    for (int y = 0; y < pixels; ++y)
        for (int x = 0; x < pixels; ++x)
            differing += shown.pixel(x, y) != handDrawn.pixel(x, y);
    QCOMPARE(differing, 0);
    QVERIFY(appIcon().availableSizes().contains(QSize(pixels, pixels)));
}

void PicturesTest::builtInPicturesAreTheirFiles_data() {
    QTest::addColumn<QString>("name");
    for (const char* name : {"shell/splash.bmp", "icons/skyloft-16.png", "icons/skyloft-32.png",
                             "icons/skyloft-48.png", "icons/skyloft-128.png"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

// The pictures the program carries decoded are the files' pixels, in the
// form the screen takes; a name it does not carry is no picture.
void PicturesTest::builtInPicturesAreTheirFiles() {
    QFETCH(QString, name);
    const QImage file(QStringLiteral(SKYLOFT_RESOURCES_DIR "/") + name);
    QVERIFY(!file.isNull());
    const QImage builtIn = builtInPicture(name);
    QCOMPARE(builtIn.format(),
             file.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    // The files' colour-space tag is not carried: painting does not use it.
    QImage expected = file.convertToFormat(builtIn.format());
    expected.setColorSpace(QColorSpace());
    QCOMPARE(builtIn, expected);
    QVERIFY(builtInPicture(name + QLatin1Char('x')).isNull());
}

// A button that is disabled shows its picture in the style's disabled
// look, as Qt's own icon engines give it, not as it looks when enabled.
void PicturesTest::unusableButtonsLookIt() {
    ScriptedWindow w(QString(), false);
    for (QAction* button : w.probe.toolbar()->actions()) {
        const QIcon icon = button->icon();
        const QImage normal = icon.pixmap(QSize(24, 24), 1.0, QIcon::Normal).toImage();
        const QImage disabled = icon.pixmap(QSize(24, 24), 1.0, QIcon::Disabled).toImage();
        QCOMPARE(disabled.size(), normal.size());
        QVERIFY2(disabled != normal, qPrintable(button->text()));
    }
}

// The start-up renders the first window's pictures on another thread; what
// the window then shows must be what it would have rendered itself.
void PicturesTest::picturesRenderedAheadAreTheWindowsOwn() {
    const qreal ratio = ScriptedWindow(QString(), false).window->devicePixelRatioF();
    const QList<PictureRequest> pictures = frmBrowser::firstPaintPictures(ratio);
    QPixmapCache::clear();
    prerenderPictures(pictures);
    ScriptedWindow w(QString(), true);
    QList<QImage> shown;
    for (QAction* button : w.probe.toolbar()->actions())
        shown.append(button->icon().pixmap(QSize(24, 24), ratio).toImage());
    for (int i = 0; i < 3; ++i)
        shown.append(w.probe.picture(i)->pixmap().toImage());
    // In the window's order: its toolbar's pictures, then its lights.
    QCOMPARE(shown.size(), pictures.size());
    for (int i = 0; i < pictures.size(); ++i) {
        const PictureRequest& picture = pictures.at(i);
        // Asked for again, the picture is no longer held: rendered now.
        const QImage own = renderedImage(picture.svgPath, picture.pixels, picture.edges);
        QImage seen = shown.at(i).convertToFormat(own.format());
        seen.setDevicePixelRatio(own.devicePixelRatio());
        QVERIFY2(seen == own, qPrintable(picture.svgPath));
    }
}

void PicturesTest::outlinesShowOnLightAndDark_data() {
    QTest::addColumn<QColor>("background");
    QTest::newRow("light window") << QColor(0xEF, 0xEF, 0xEF);
    QTest::newRow("dark window") << QColor(0x2A, 0x2A, 0x2A);
    QTest::newRow("black") << QColor(0x00, 0x00, 0x00);
}

// What shows of each picture must reach as far as the drawing does, give or
// take its outermost logical pixel (no one colour stands out on every
// background: the rim that shows on dark melts into mid grey, where the
// housing inside it shows instead). A dark edge or housing that melts into a
// dark toolbar leaves only the picture's bright middle to be seen.
void PicturesTest::outlinesShowOnLightAndDark() {
    QFETCH(QColor, background);
    ScriptedWindow w(QString(), false);
    const QList<Picture> pictures = programPictures(w);
    QStringList faint;
    for (const Picture& picture : pictures) {
        for (qreal ratio : {1.0, 2.0}) {
            const QImage image =
                picture.render(ratio).toImage().convertToFormat(QImage::Format_ARGB32);
            const QRect drawn = drawnExtent(image);
            const int rim = qRound(ratio);
            const QRect seen = visibleExtent(image, background).adjusted(-rim, -rim, rim, rim);
            if (coverage(seen, drawn) <= 0.9)
                faint.append(QStringLiteral("%1 at %2x: drawn %3x%4, seen %5x%6")
                                 .arg(picture.name)
                                 .arg(ratio)
                                 .arg(drawn.width())
                                 .arg(drawn.height())
                                 .arg(seen.width())
                                 .arg(seen.height()));
        }
    }
    QVERIFY2(faint.isEmpty(), qPrintable(faint.join(QStringLiteral("; "))));
}

void PicturesTest::aboutBoxColoursFollowADarkPalette() {
    const QPalette original = QApplication::palette();
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(0x35, 0x35, 0x35));
    dark.setColor(QPalette::WindowText, Qt::white);
    dark.setColor(QPalette::Button, QColor(0x45, 0x45, 0x45));
    dark.setColor(QPalette::Dark, QColor(0x20, 0x20, 0x20));
    dark.setColor(QPalette::Light, QColor(0x60, 0x60, 0x60));
    QApplication::setPalette(dark);
    {
        QWidget owner;
        frmAbout box(&owner);
        QCOMPARE(box.picIcon->palette().color(QPalette::Window), dark.color(QPalette::Button));
        QCOMPARE(box.Line1[1]->palette().color(QPalette::Window), dark.color(QPalette::Dark));
        QCOMPARE(box.Line1[0]->palette().color(QPalette::Window), dark.color(QPalette::Light));
    }
    QApplication::setPalette(original);
    QWidget owner;
    frmAbout box(&owner);
    QCOMPARE(box.picIcon->palette().color(QPalette::Window), QColor(0xC0, 0xC0, 0xC0));
    QCOMPARE(box.Line1[0]->palette().color(QPalette::Window), QColor(0xFF, 0xFF, 0xFF));
}

SKYLOFT_TEST_MAIN(PicturesTest)
#include "tst_pictures.moc"
