#include "settings/SettingsStore.h"

#include "settings/SettingsDatabase.h"

#include <QCoreApplication>
#include <QHash>
#include <QMap>
#include <QStandardPaths>

#include <memory>

namespace {

QString fold(const QString& name) {
    return name.toCaseFolded();
}

// A setting's address as the store matches it.
struct Address {
    QString app;
    QString section;
    QString key;
    bool operator==(const Address&) const = default;
};

size_t qHash(const Address& a, size_t seed = 0) {
    return qHashMulti(seed, a.app, a.section, a.key);
}

Address addressOf(const QString& app, const QString& section, const QString& key) {
    return {fold(app), fold(section), fold(key)};
}

// A null text reads back as the empty one, as from the database.
QString notNull(const QString& text) {
    return text.isNull() ? QString(QLatin1String("")) : text;
}

std::function<void(const QString&)>& problemHandler() {
    static std::function<void(const QString&)> handler;
    return handler;
}

class Store {
public:
    Store() : m_db(SettingsStore::filePath()) {}

    std::optional<QString> read(const QString& app, const QString& section, const QString& key) {
        const Address at = addressOf(app, section, key);
        if (const auto held = m_unsaved.constFind(at); held != m_unsaved.constEnd())
            return held->value;
        QString value;
        const SettingsDatabase::Found found = m_db.read(at.app, at.section, at.key, &value);
        m_readProblem = found == SettingsDatabase::Found::Failed ? m_db.problem() : QString();
        if (found == SettingsDatabase::Found::Value)
            return value;
        return std::nullopt;
    }

    QList<SettingsStore::Entry> list(const QString& app, const QString& section) {
        const QString foldedApp = fold(app);
        const QString foldedSection = section.isNull() ? QString() : fold(section);
        const auto rows = m_db.list(foldedApp, foldedSection);
        m_readProblem = rows ? QString() : m_db.problem();
        QList<SettingsStore::Entry> result;
        if (m_unsaved.isEmpty()) {
            if (rows)
                for (const SettingsDatabase::Row& row : *rows)
                    result.append({row.section, row.key, row.value});
            return result;
        }
        // This run's unsaved writes take the place of what the disk holds.
        QMap<std::pair<QString, QString>, SettingsStore::Entry> merged;
        if (rows)
            for (const SettingsDatabase::Row& row : *rows)
                merged.insert({fold(row.section), fold(row.key)},
                              {row.section, row.key, row.value});
        for (auto it = m_unsaved.cbegin(); it != m_unsaved.cend(); ++it) {
            if (it.key().app != foldedApp ||
                (!foldedSection.isNull() && it.key().section != foldedSection))
                continue;
            auto& entry = merged[{it.key().section, it.key().key}];
            if (entry.key.isNull())
                entry = *it;
            else
                entry.value = it->value;
        }
        return merged.values();
    }

    bool write(const QString& app, const QString& section, const QString& key,
               const QString& value) {
        const Address at = addressOf(app, section, key);
        const SettingsStore::Entry entry{section, key, notNull(value)};
        if (m_depth > 0) {
            m_batch.append({at, entry});
            m_batchFailed = m_batchFailed ||
                            !m_db.write(at.app, at.section, at.key, app, section, key, entry.value);
            return !m_batchFailed;
        }
        if (m_db.write(at.app, at.section, at.key, app, section, key, entry.value)) {
            m_unsaved.remove(at);
            m_writeProblem.clear();
            return true;
        }
        hold(at, entry);
        report();
        return false;
    }

    bool writeMany(const QString& app, const QString& section,
                   const QList<std::pair<QString, QString>>& keyValues) {
        const QString foldedApp = fold(app);
        const QString foldedSection = fold(section);
        if (m_depth > 0) {
            for (const auto& [key, value] : keyValues)
                m_batch.append(
                    {{foldedApp, foldedSection, fold(key)}, {section, key, notNull(value)}});
            m_batchFailed =
                m_batchFailed || !m_db.writeMany(foldedApp, foldedSection, app, section, keyValues);
            return !m_batchFailed;
        }
        const bool stored = m_db.writeMany(foldedApp, foldedSection, app, section, keyValues);
        for (const auto& [key, value] : keyValues) {
            const Address at{foldedApp, foldedSection, fold(key)};
            if (stored)
                m_unsaved.remove(at);
            else
                hold(at, {section, key, notNull(value)});
        }
        if (stored)
            m_writeProblem.clear();
        else
            report();
        return stored;
    }

    void begin() {
        if (m_depth++ > 0)
            return;
        m_batch.clear();
        m_batchFailed = !m_db.begin();
    }

    bool end(bool commit) {
        if (m_depth == 0 || --m_depth > 0)
            return true;
        if (!commit) {
            if (m_db.inTransaction())
                m_db.rollback();
            m_batch.clear();
            return true;
        }
        const bool stored = !m_batchFailed && m_db.commit();
        if (m_db.inTransaction())
            m_db.rollback();
        for (const auto& [at, entry] : std::as_const(m_batch)) {
            if (stored)
                m_unsaved.remove(at);
            else
                hold(at, entry);
        }
        m_batch.clear();
        if (stored)
            m_writeProblem.clear();
        else
            report();
        return stored;
    }

    bool checkWritable() {
        if (m_db.probeWrite())
            return true;
        report();
        return false;
    }

    QString readProblem() const { return m_readProblem; }
    QString writeProblem() const { return m_writeProblem; }

private:
    // Kept for the rest of the run, so that what the program wrote reads back
    // as it wrote it; the first name given to a key stays, as on the disk.
    void hold(const Address& at, const SettingsStore::Entry& entry) {
        auto it = m_unsaved.find(at);
        if (it == m_unsaved.end())
            m_unsaved.insert(at, entry);
        else
            it->value = entry.value;
    }

    void report() {
        m_writeProblem = m_db.problem();
        if (problemHandler())
            problemHandler()(m_writeProblem);
    }

    SettingsDatabase m_db;
    QHash<Address, SettingsStore::Entry> m_unsaved;
    QList<std::pair<Address, SettingsStore::Entry>> m_batch;
    int m_depth = 0;
    bool m_batchFailed = false;
    QString m_readProblem;
    QString m_writeProblem;
};

std::unique_ptr<Store>& slot() {
    static std::unique_ptr<Store> store;
    return store;
}

Store& store() {
    auto& s = slot();
    if (!s) {
        s = std::make_unique<Store>();
        // The SQL driver must go before the application object does; a
        // static destructor would run too late.
        qAddPostRoutine(SettingsStore::close);
    }
    return *s;
}

} // namespace

QString readSetting(const QString& application, const QString& section, const QString& key,
                    const QString& defaultValue) {
    return store().read(application, section, key).value_or(defaultValue);
}

QString readSetting(const QString& application, const QString& section, const QString& key,
                    int defaultValue) {
    return store().read(application, section, key).value_or(QString::number(defaultValue));
}

bool writeSetting(const QString& application, const QString& section, const QString& key,
                  const QString& value) {
    return store().write(application, section, key, value);
}

namespace SettingsStore {

bool writeSettings(const QString& application, const QString& section,
                   const QList<std::pair<QString, QString>>& keyValues) {
    return store().writeMany(application, section, keyValues);
}

std::optional<QString> find(const QString& application, const QString& section,
                            const QString& key) {
    return store().read(application, section, key);
}

QList<Entry> entries(const QString& application, const QString& section) {
    return store().list(application, section);
}

QString readProblem() {
    return store().readProblem();
}

QString writeProblem() {
    return store().writeProblem();
}

bool checkWritable() {
    return store().checkWritable();
}

void setProblemHandler(std::function<void(const QString&)> handler) {
    problemHandler() = std::move(handler);
}

QString filePath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/SKYLOFT/settings.sqlite");
}

void close() {
    slot().reset();
}

Batch::Batch() : m_open(true) {
    store().begin();
}

Batch::~Batch() {
    if (m_open)
        store().end(false);
}

bool Batch::commit() {
    if (!m_open)
        return false;
    m_open = false;
    return store().end(true);
}

} // namespace SettingsStore
