// picture_pixels OUTPUT.cpp FOLDER NAME...
//
// Writes OUTPUT.cpp, the definition of builtInPicture() (see
// src/common/BuiltInPicture.h): for each NAME, a picture file under FOLDER,
// its pixels as the screen takes them (32-bit, premultiplied where the
// picture has alpha), in the byte order of the machine that builds, which is
// the one the program runs on.

#include <QImage>
#include <QSaveFile>
#include <QTextStream>

#include <cstdio>

namespace {

QImage screenForm(const QImage& picture) {
    return picture.convertToFormat(picture.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                             : QImage::Format_RGB32);
}

void writePixels(QTextStream& out, const QImage& image, int index) {
    out << "alignas(16) const quint32 kPixels" << index << "[] = {";
    qsizetype written = 0;
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const quint32*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            out << (written++ % 8 == 0 ? "\n    " : " ") << "0x" << Qt::hex << line[x] << Qt::dec
                << ',';
    }
    out << "\n};\n";
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc < 4) {
        std::fputs("usage: picture_pixels OUTPUT.cpp FOLDER NAME...\n", stderr);
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[2]);
    QList<QImage> images;
    for (int i = 3; i < argc; ++i) {
        const QString path = folder + QLatin1Char('/') + QString::fromLocal8Bit(argv[i]);
        const QImage picture(path);
        if (picture.isNull()) {
            std::fprintf(stderr, "picture_pixels: cannot read %s\n", qPrintable(path));
            return 1;
        }
        images.append(screenForm(picture));
    }

    // Written whole or not at all: a half-written source left behind would
    // look up to date to the next build.
    QSaveFile file(QString::fromLocal8Bit(argv[1]));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text)) {
        std::fprintf(stderr, "picture_pixels: cannot write %s\n", argv[1]);
        return 1;
    }
    QTextStream out(&file);
    out << "// Written by tools/picture_pixels from the picture files; not to be edited.\n"
           "#include \"common/BuiltInPicture.h\"\n\nnamespace {\n";
    for (int i = 0; i < images.size(); ++i)
        writePixels(out, images[i], i);
    out << "} // namespace\n\nQImage builtInPicture(const QString& name) {\n";
    for (int i = 0; i < images.size(); ++i) {
        const QImage& image = images[i];
        out << "    if (name == QLatin1String(\"" << argv[i + 3] << "\"))\n"
            << "        return QImage(reinterpret_cast<const uchar*>(kPixels" << i << "), "
            << image.width() << ", " << image.height() << ", QImage::Format(" << int(image.format())
            << "));\n";
    }
    out << "    return QImage();\n}\n";
    out.flush();
    if (out.status() != QTextStream::Ok || !file.commit()) {
        std::fprintf(stderr, "picture_pixels: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
