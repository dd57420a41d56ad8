/*
 * Reads and writes settings by case-folded names through a back end opened on first use, and keeps
 * in memory whatever could not be stored. The public methods forward to one Data object, which
 * looks among the unsaved values before it asks the back end, so a failed write still reads back
 * during this run. A write that succeeds drops the unsaved value for its address; one that fails
 * keeps the value and tells the problem handler. Batches nest by a depth count, and only the
 * outermost one begins and ends the transaction.
 */
#include "settings/SettingsStore.h"

#include "settings/StoreBackend.h"

#include <QHash>
#include <QMap>
#include <QStandardPaths>

#include <memory>

namespace {

// Makes lookups ignore case: "Zoom" and "ZOOM" fold to the same text and so name one setting.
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

// QHash finds this by the type of its key. It must cover the same fields as operator==, so that
// equal addresses hash alike.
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

} // namespace

// One store's state: its file, and what this run wrote that did not reach it.
class SettingsStore::Data {
public:
    explicit Data(QString path) : m_path(std::move(path)) {}

    const QString& path() const { return m_path; }

    void setProblemHandler(std::function<void(const SettingsProblem&)> handler) {
        m_problemHandler = std::move(handler);
    }

    // May come before or after the back end is opened: the handler is stored for db() to pass on,
    // and given at once to a back end that is already there.
    void setRecoveryHandler(std::function<void(const SettingsRecovery&)> handler) {
        m_recoveryHandler = std::move(handler);
        if (m_db)
            m_db->setRecoveryHandler(m_recoveryHandler);
    }
    std::optional<SettingsRecovery> recovery() const {
        // Does not open the back end just to ask; until the first use there is nothing to tell.
        return m_db ? m_db->recovery() : std::nullopt;
    }

    // An unsaved value wins and is returned without touching the back end, which leaves the read
    // problem as it was.
    std::optional<QString> read(const QString& app, const QString& section, const QString& key) {
        const Address at = addressOf(app, section, key);
        if (const auto held = m_unsaved.constFind(at); held != m_unsaved.constEnd())
            return held->value;
        QString value;
        const StoreBackend::Found found = db().read(at.app, at.section, at.key, &value);
        // Not found and failed both return nullopt; only this text tells them apart. A read that
        // works clears it.
        m_readProblem = found == StoreBackend::Found::Failed ? db().problem() : QString();
        if (found == StoreBackend::Found::Value)
            return value;
        return std::nullopt;
    }

    QList<Entry> list(const QString& app, const QString& section) {
        const QString foldedApp = fold(app);
        // A null section asks for all sections. It stays null here because the filter below tests
        // for that.
        const QString foldedSection = section.isNull() ? QString() : fold(section);
        const auto rows = db().list(foldedApp, foldedSection);
        m_readProblem = rows ? QString() : db().problem();
        QList<Entry> result;
        // With nothing unsaved, the rows keep the back end's order. The merged list further down
        // is sorted by folded section and key instead.
        if (m_unsaved.isEmpty()) {
            if (rows)
                for (const StoreBackend::Row& row : *rows)
                    result.append({row.section, row.key, row.value});
            return result;
        }
        // This run's unsaved writes take the place of what the disk holds.
        QMap<std::pair<QString, QString>, Entry> merged;
        // If the back end failed, the unsaved entries are still listed, and the read problem says
        // why the rest is absent.
        if (rows)
            for (const StoreBackend::Row& row : *rows)
                merged.insert({fold(row.section), fold(row.key)},
                              {row.section, row.key, row.value});
        for (auto it = m_unsaved.cbegin(); it != m_unsaved.cend(); ++it) {
            if (it.key().app != foldedApp ||
                (!foldedSection.isNull() && it.key().section != foldedSection))
                continue;
            // The lookup creates an empty entry when the disk has none, which the null key
            // reveals. Otherwise only the value changes: a stored "Zoom" = 1 with an unsaved
            // "zoom" = 2 is listed as "Zoom" = 2.
            auto& entry = merged[{it.key().section, it.key().key}];
            if (entry.key.isNull())
                entry = *it;
            else
                entry.value = it->value;
        }
        return merged.values();
    }

    // True outside a batch means the back end took the value. Inside one it means only that no
    // write has failed so far; commit gives the real result.
    bool write(const QString& app, const QString& section, const QString& key,
               const QString& value) {
        const Address at = addressOf(app, section, key);
        const Entry entry{section, key, notNull(value)};
        if (m_depth > 0) {
            // Recorded even when the batch has already failed. If the second of three writes
            // fails, the third is not sent to the back end, but end() still finds all three here
            // and holds them.
            m_batch.append({at, entry});
            m_batchFailed =
                m_batchFailed ||
                !db().write({at.app, at.section, at.key, app, section, key}, entry.value);
            return !m_batchFailed;
        }
        if (db().write({at.app, at.section, at.key, app, section, key}, entry.value)) {
            // Without this, an older unsaved value would go on hiding the one just stored.
            m_unsaved.remove(at);
            m_writeProblem.clear();
            return true;
        }
        // Held before the report, so a problem handler that reads the setting already gets the new
        // value.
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
                m_batchFailed || !db().writeMany(foldedApp, foldedSection, app, section, keyValues);
            return !m_batchFailed;
        }
        // One result covers the whole list: either every pair stops being unsaved or every pair is
        // held.
        const bool stored = db().writeMany(foldedApp, foldedSection, app, section, keyValues);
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

    // Only the step from depth 0 to 1 opens a transaction; inner calls join it. If it cannot be
    // opened, the batch counts as failed from the start, and its writes are only collected.
    void begin() {
        if (m_depth++ > 0)
            return;
        m_batch.clear();
        m_batchFailed = !db().begin();
    }

    bool end(bool commit) {
        // An inner end just lowers the depth and returns true, whatever `commit` says. The call
        // that brings the depth to 0 decides for all the writes.
        if (m_depth == 0 || --m_depth > 0)
            return true;
        // An abandoned batch is not a failure: its values are dropped, not held, and nothing is
        // reported.
        if (!commit) {
            if (db().inTransaction())
                db().rollback();
            m_batch.clear();
            return true;
        }
        // After a failed write the commit is not tried. The transaction is then still open, as it
        // may be after a failed commit, so it is rolled back next.
        const bool stored = !m_batchFailed && db().commit();
        if (db().inTransaction())
            db().rollback();
        // Runs in the order of writing, so when a key was written twice the last value is the one
        // held.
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

    // A failed probe reaches the problem handler like a failed write. A good one leaves
    // writeProblem() unchanged.
    bool checkWritable() {
        if (db().probeWrite())
            return true;
        report();
        return false;
    }

    QString readProblem() const { return m_readProblem; }
    QString writeProblem() const { return m_writeProblem; }

private:
    // The back end comes with the first read or write, not with the store:
    // the program makes its store while the plug-in is still being loaded
    // beside the engine's start, and need not wait for it then.
    StoreBackend& db() {
        if (!m_db) {
            m_db = StoreModule::open(m_path);
            if (m_recoveryHandler)
                m_db->setRecoveryHandler(m_recoveryHandler);
        }
        return *m_db;
    }

    // Kept for the rest of the run, so that what the program wrote reads back
    // as it wrote it; the first name given to a key stays, as on the disk.
    void hold(const Address& at, const Entry& entry) {
        auto it = m_unsaved.find(at);
        if (it == m_unsaved.end())
            m_unsaved.insert(at, entry);
        else
            it->value = entry.value;
    }

    // Takes the reason from the back end's latest failure, so call it before anything else uses
    // the back end. The text is stored first, so the handler can already read writeProblem().
    void report() {
        m_writeProblem = db().problem();
        if (m_problemHandler)
            m_problemHandler({db().problemCause(), m_writeProblem});
    }

    QString m_path;
    std::unique_ptr<StoreBackend> m_db;
    std::function<void(const SettingsRecovery&)> m_recoveryHandler;
    // Nothing here retries these values: one leaves only when a later write to the same address is
    // stored, and the rest end with this object.
    QHash<Address, Entry> m_unsaved;
    QList<std::pair<Address, Entry>> m_batch;
    int m_depth = 0;
    bool m_batchFailed = false;
    QString m_readProblem;
    QString m_writeProblem;
    std::function<void(const SettingsProblem&)> m_problemHandler;
};

SettingsStore::SettingsStore(QString path) : m_data(std::make_unique<Data>(std::move(path))) {}

// Defaulted here, not in the header, because unique_ptr needs the complete Data type to delete it.
// A store that was moved from has no Data and may only be destroyed or assigned to.
SettingsStore::~SettingsStore() = default;
SettingsStore::SettingsStore(SettingsStore&&) noexcept = default;
SettingsStore& SettingsStore::operator=(SettingsStore&&) noexcept = default;

QString SettingsStore::defaultPath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/SKYLOFT/settings.sqlite");
}

QString SettingsStore::filePath() const {
    return m_data->path();
}

// The default also stands in for a failed read; readProblem() tells the difference. A stored empty
// value is returned as it is.
QString SettingsStore::readSetting(const QString& application, const QString& section,
                                   const QString& key, const QString& defaultValue) {
    return m_data->read(application, section, key).value_or(defaultValue);
}

// Only the default is a number: 5 comes back as "5", while a stored text is returned unchecked.
QString SettingsStore::readSetting(const QString& application, const QString& section,
                                   const QString& key, int defaultValue) {
    return m_data->read(application, section, key).value_or(QString::number(defaultValue));
}

bool SettingsStore::writeSetting(const QString& application, const QString& section,
                                 const QString& key, const QString& value) {
    return m_data->write(application, section, key, value);
}

bool SettingsStore::writeSettings(const QString& application, const QString& section,
                                  const QList<std::pair<QString, QString>>& keyValues) {
    return m_data->writeMany(application, section, keyValues);
}

std::optional<QString> SettingsStore::find(const QString& application, const QString& section,
                                           const QString& key) {
    return m_data->read(application, section, key);
}

QList<SettingsStore::Entry> SettingsStore::entries(const QString& application,
                                                   const QString& section) {
    return m_data->list(application, section);
}

QString SettingsStore::readProblem() const {
    return m_data->readProblem();
}

QString SettingsStore::writeProblem() const {
    return m_data->writeProblem();
}

bool SettingsStore::checkWritable() {
    return m_data->checkWritable();
}

void SettingsStore::setProblemHandler(std::function<void(const SettingsProblem&)> handler) {
    m_data->setProblemHandler(std::move(handler));
}

void SettingsStore::setRecoveryHandler(std::function<void(const SettingsRecovery&)> handler) {
    m_data->setRecoveryHandler(std::move(handler));
}

std::optional<SettingsRecovery> SettingsStore::recovery() const {
    return m_data->recovery();
}

// Keeps a reference to the store, which must outlive the batch and not be moved from while it is
// open.
SettingsStore::Batch::Batch(SettingsStore& store) : m_store(store), m_open(true) {
    m_store.m_data->begin();
}

// Leaving the scope without commit(), by an early return or an exception, abandons the batch.
SettingsStore::Batch::~Batch() {
    if (m_open)
        m_store.m_data->end(false);
}

bool SettingsStore::Batch::commit() {
    if (!m_open)
        return false;
    // Cleared first so that the destructor does not end the batch again, which would lower the
    // depth of an enclosing one. This holds for a failed commit too: a second call returns false
    // and does nothing.
    m_open = false;
    return m_store.m_data->end(true);
}
