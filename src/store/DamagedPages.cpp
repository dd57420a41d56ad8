/*
 * Recovers rows from an SQLite database file by reading its bytes directly, without opening it as
 * a database. The file is loaded whole, its page layout worked out, and each full page that looks
 * like a table leaf has its cells followed, overflow pages included, into records of seven texts.
 * The page tree and schema are never consulted, so a record is recognised by its shape alone.
 * Whatever fails a check is skipped and the scan goes on, so damage in one place does not cost the
 * rows elsewhere.
 */
#include "store/DamagedPages.h"

#include <QFile>
#include <QStringDecoder>

#include <optional>

namespace {

constexpr int kDefaultPageSize = 4096; // what the store's SQLite makes
constexpr quint8 kTableLeaf = 0x0d;
constexpr int kColumns = 7;

// The caller must have checked that `bytes` bytes exist from `at`, and that they number at most
// four, or the high ones are shifted out.
quint32 bigEndian(const QByteArray& data, qsizetype at, int bytes) {
    quint32 value = 0;
    for (int i = 0; i < bytes; ++i)
        value = (value << 8) | quint8(data.at(at + i));
    return value;
}

// SQLite's variable-length integer at `at`; nothing when it runs past `end`.
std::optional<quint64> varint(const QByteArray& data, qsizetype& at, qsizetype end) {
    quint64 value = 0;
    for (int i = 0; i < 9; ++i) {
        if (at >= end)
            return std::nullopt;
        const quint8 byte = quint8(data.at(at++));
        // Eight bytes carry seven bits each, and a ninth gives all eight of its bits, making 64.
        // The usual short case: 0x81 0x00 is (1 << 7) | 0 = 128.
        if (i == 8)
            return (value << 8) | byte;
        value = (value << 7) | (byte & 0x7f);
        if (!(byte & 0x80))
            return value;
    }
    return value;
}

// How the file lays out its pages: from its header when that is SQLite's,
// else as the store makes them.
struct Layout {
    int pageSize = kDefaultPageSize;
    int usable = kDefaultPageSize;
    quint32 encoding = 1; // 1 UTF-8, 2 UTF-16le, 3 UTF-16be
};

Layout layoutOf(const QByteArray& file) {
    Layout layout;
    if (!file.startsWith(QByteArrayView("SQLite format 3\0", 16)) || file.size() < 100)
        return layout;
    // The field has two bytes and cannot hold 65536, so SQLite stores 1 for that size.
    int size = int(bigEndian(file, 16, 2));
    if (size == 1)
        size = 65536;
    const bool powerOfTwo = size >= 512 && size <= 65536 && (size & (size - 1)) == 0;
    if (!powerOfTwo)
        return layout;
    layout.pageSize = size;
    // Byte 20 counts the bytes reserved at the end of every page; cells and overflow data stop
    // before them.
    layout.usable = size - quint8(file.at(20));
    const quint32 encoding = bigEndian(file, 56, 4);
    if (encoding >= 1 && encoding <= 3)
        layout.encoding = encoding;
    return layout;
}

class PageReader {
public:
    explicit PageReader(const QByteArray& file) : m_file(file), m_layout(layoutOf(file)) {}

    QList<DamagedRow> rows() {
        QList<DamagedRow> found;
        // The division drops an incomplete last page, so a page's reads stay within the file.
        const qsizetype pages = m_file.size() / m_layout.pageSize;
        for (qsizetype page = 0; page < pages; ++page)
            readLeaf(page, found);
        return found;
    }

private:
    void readLeaf(qsizetype page, QList<DamagedRow>& found) {
        const qsizetype start = page * m_layout.pageSize;
        // The first page starts with the 100-byte file header, yet its cell pointers still count
        // from the start of the page.
        const qsizetype header = start + (page == 0 ? 100 : 0);
        const qsizetype end = start + m_layout.usable;
        if (header + 8 > end || quint8(m_file.at(header)) != kTableLeaf)
            return;
        const quint32 cells = bigEndian(m_file, header + 3, 2);
        // A damaged cell count can reach 65535; the second condition ends the walk where the page
        // does.
        for (quint32 i = 0; i < cells && header + 8 + 2 * i + 2 <= end; ++i) {
            const qsizetype cell = start + bigEndian(m_file, header + 8 + 2 * i, 2);
            if (cell < header + 8 || cell >= end)
                continue;
            if (const auto row = readCell(cell, end))
                found.append(*row);
        }
    }

    std::optional<DamagedRow> readCell(qsizetype at, qsizetype pageEnd) {
        const auto size = varint(m_file, at, pageEnd);
        // The second varint is the row id, read just to step over it. A size beyond the whole file
        // is refused before it is narrowed to a signed type.
        if (!size || !varint(m_file, at, pageEnd) || *size > quint64(m_file.size()))
            return std::nullopt;
        const auto payload = gather(at, pageEnd, qsizetype(*size));
        return payload ? rowOf(*payload) : std::nullopt;
    }

    // The cell's payload: what the page holds, then its overflow pages.
    std::optional<QByteArray> gather(qsizetype at, qsizetype pageEnd, qsizetype size) {
        const qsizetype maxLocal = m_layout.usable - 35;
        if (size <= maxLocal)
            return at + size <= pageEnd ? std::optional(m_file.mid(at, size)) : std::nullopt;
        // SQLite's rule for how much of a long payload stays in the leaf. With 4096 usable bytes
        // maxLocal is 4061 and minLocal 489: a payload of 5000 keeps 489 + 4511 % 4092 = 908
        // bytes, and the other 4092 exactly fill one overflow page. For 4500 the sum is 4500,
        // above maxLocal, so 489 stay.
        const qsizetype minLocal = (m_layout.usable - 12) * 32 / 255 - 23;
        qsizetype local = minLocal + (size - minLocal) % (m_layout.usable - 4);
        if (local > maxLocal)
            local = minLocal;
        if (at + local + 4 > pageEnd)
            return std::nullopt;
        QByteArray payload = m_file.mid(at, local);
        quint32 next = bigEndian(m_file, at + local, 4);
        const qsizetype pages = m_file.size() / m_layout.pageSize;
        // A chain longer than the file has pages runs in a circle.
        for (qsizetype hops = 0; payload.size() < size; ++hops) {
            // Page numbers count from 1, and 0 ends the chain; ending before the payload is
            // complete rejects the cell.
            if (next == 0 || qsizetype(next) > pages || hops > pages)
                return std::nullopt;
            const qsizetype start = qsizetype(next - 1) * m_layout.pageSize;
            next = bigEndian(m_file, start, 4);
            payload += m_file.mid(start + 4,
                                  std::min<qsizetype>(m_layout.usable - 4, size - payload.size()));
        }
        return payload;
    }

    // A record of seven texts, decoded.
    std::optional<DamagedRow> rowOf(const QByteArray& record) {
        qsizetype at = 0;
        const auto headerSize = varint(record, at, record.size());
        if (!headerSize || *headerSize > quint64(record.size()))
            return std::nullopt;
        QList<qsizetype> lengths;
        while (at < qsizetype(*headerSize)) {
            const auto type = varint(record, at, qsizetype(*headerSize));
            // Odd types from 13 up are texts of (type - 13) / 2 bytes, so 23 means five bytes.
            // NULLs, numbers and blobs disqualify the record, as does an eighth column.
            if (!type || *type < 13 || *type % 2 == 0 || lengths.size() == kColumns)
                return std::nullopt;
            lengths.append(qsizetype((*type - 13) / 2));
        }
        if (lengths.size() != kColumns)
            return std::nullopt;
        QStringList texts;
        qsizetype body = qsizetype(*headerSize);
        for (const qsizetype length : lengths) {
            if (length > record.size() - body)
                return std::nullopt;
            texts.append(decode(record.mid(body, length)));
            body += length;
        }
        // Seven empty texts are as likely in stray bytes as anywhere.
        if (texts[0].isEmpty())
            return std::nullopt;
        // The first three texts must be the case-folded forms of the next three, as "abc" is of
        // "Abc"; stray bytes seldom pass this.
        for (int i = 0; i < 3; ++i)
            if (texts[i] != texts[i + 3].toCaseFolded())
                return std::nullopt;
        return DamagedRow{{texts[0], texts[1], texts[2], texts[3], texts[4], texts[5]}, texts[6]};
    }

    QString decode(const QByteArray& bytes) const {
        const auto encoding = m_layout.encoding == 2   ? QStringDecoder::Utf16LE
                              : m_layout.encoding == 3 ? QStringDecoder::Utf16BE
                                                       : QStringDecoder::Utf8;
        QStringDecoder decoder(encoding);
        return decoder(bytes);
    }

    // Held by reference: the bytes must outlive the reader.
    const QByteArray& m_file;
    Layout m_layout;
};

} // namespace

QList<DamagedRow> DamagedPages::readRows(const QString& path) {
    QFile file(path);
    // Far beyond any store: not worth holding in memory.
    constexpr qint64 kLargest = qint64(128) << 20;
    if (!file.open(QIODevice::ReadOnly) || file.size() > kLargest)
        return {};
    const QByteArray bytes = file.readAll();
    return PageReader(bytes).rows();
}
