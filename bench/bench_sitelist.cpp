// Times the site list with a full store of 32767 entries: creating the
// window (which loads the list), the save made at exit, and the membership
// test that the address history makes after every navigation.
//
//   cmake --build build --target bench_sitelist && build/bench/bench_sitelist
//
// Runs offscreen in a throw-away settings store; prints one line per step
// with the median and the slowest of several rounds.

#include "settings/SettingsStore.h"
#include "common/AppInfo.h"
#include "shell/AppRoot.h"
#include "sitelist/SiteList.h"
#include "sitelist/toolbar.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMdiSubWindow>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace {

constexpr int kRounds = 7;

// What start-up would make; the windows measured here are its.
AppRoot* root = nullptr;

struct Timing {
    double median;
    double slowest;
};

Timing measure(const std::function<void()>& prepare, const std::function<void()>& step,
               const std::function<void()>& tidy) {
    std::vector<double> ms;
    for (int round = 0; round < kRounds; ++round) {
        prepare();
        QElapsedTimer timer;
        timer.start();
        step();
        ms.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
        tidy();
    }
    std::sort(ms.begin(), ms.end());
    return {ms[ms.size() / 2], ms.back()};
}

void report(const char* what, const Timing& t) {
    std::printf("%-40s median %10.4f ms   slowest %10.4f ms\n", what, t.median, t.slowest);
}

void storeFullList(const QString& prefix) {
    SettingsStore& settings = root->settings();
    SettingsStore::Batch batch(settings);
    const QString app = AppInfo::title();
    const QString section = QStringLiteral("toolbar");
    settings.writeSetting(app, section, QStringLiteral("count"),
                          QString::number(SiteList::kMaxEntries));
    for (int i = 1; i <= SiteList::kMaxEntries; ++i)
        settings.writeSetting(app, section, QString::number(i),
                              QStringLiteral("https://%1%2.example.org/").arg(prefix).arg(i));
    batch.commit();
}

void destroyList() {
    if (toolbar* list = root->existingSiteListWindow()) {
        QWidget* owner = qobject_cast<QMdiSubWindow*>(list->parentWidget());
        const std::unique_ptr<QWidget> gone(owner ? owner : list);
    }
    root->siteList().discard();
}

} // namespace

int main(int argc, char* argv[]) {
    QTemporaryDir profile;
    qputenv("XDG_CONFIG_HOME", profile.filePath(QStringLiteral("config")).toLocal8Bit());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    AppRoot appRoot;
    root = &appRoot;

    storeFullList(QStringLiteral("site"));
    std::printf("site list with %d stored entries, %d rounds each\n", SiteList::kMaxEntries,
                kRounds);

    report("create the window (Load)", measure([] {}, [] { root->siteListWindow(); }, destroyList));

    // The exit save: the duplicate pass and the save of every entry, first
    // over an identical stored list, then over a list that differs in every key.
    report("exit save (form_quit), store unchanged",
           measure([] { root->siteListWindow(toolbar::Creation::Hidden); },
                   [] { root->existingSiteListWindow()->form_quit(); }, destroyList));
    report("exit save (form_quit), every key new",
           measure(
               [] {
                   storeFullList(QStringLiteral("old"));
                   toolbar* list = root->siteListWindow(toolbar::Creation::Hidden);
                   storeFullList(QStringLiteral("other"));
                   (void)list;
               },
               [] { root->existingSiteListWindow()->form_quit(); }, destroyList));

    toolbar* list = root->siteListWindow(toolbar::Creation::Hidden);
    const QString absent = QStringLiteral("https://not-listed.example.org/");
    const QString last = list->siteText(list->siteCount());
    int hits = 0;
    report("membership check, text absent",
           measure([] {}, [&] { hits += list->containsSite(absent) ? 1 : 0; }, [] {}));
    report("membership check, last entry",
           measure([] {}, [&] { hits += list->containsSite(last) ? 1 : 0; }, [] {}));
    // The same answer found entry by entry, for comparison.
    report("same check by siteText(1..count)", measure([] {},
                                                       [&] {
                                                           for (int n = 1; n <= list->siteCount();
                                                                ++n) {
                                                               if (list->siteText(n) == absent) {
                                                                   ++hits;
                                                                   break;
                                                               }
                                                           }
                                                       },
                                                       [] {}));
    std::printf("(%d of %d checks found their text)\n", hits, 3 * kRounds);
    destroyList();
    return 0;
}
