// Every text the program shows passes through the translation catalogues:
// under a pseudo-catalogue that wraps each string in ⟦…⟧, every window,
// dialog, menu, prompt and built-in page is checked for text that came out
// bare. The shipped catalogues are checked for completeness, and one of them
// for reaching the windows.

#include "TestMain.h"

#include "FrontDoor.h"
#include "ModalAnswer.h"
#include "PseudoTranslation.h"
#include "ScriptedWindow.h"
#include "TestRoot.h"
#include "browser/realaudio1.h"
#include "common/Translations.h"
#include "engine/BuiltInPages.h"
#include "engine/EngineQuestionDialogs.h"
#include "engine/WebEngineDownloadWindow.h"
#include "settings/SettingsCommand.h"
#include "shell/frmAbout.h"
#include "shell/frmMain.h"
#include "shell/frmSplash.h"
#include "shell/frmopen.h"
#include "sitelist/toolbar.h"

#include <QDate>
#include <QDialog>
#include <QDomDocument>
#include <QFile>
#include <QLocale>
#include <QMenuBar>
#include <QMessageBox>
#include <QRegularExpression>
#include <QTextStream>

#include <functional>
#include <memory>

namespace {

using WindowMaker = std::function<QWidget*(std::vector<std::unique_ptr<QWidget>>& keep)>;

// The visible text of an HTML page: its title, its text between tags, and
// the attributes a user hears (aria-label).
QStringList pageTexts(QString html) {
    // The dot must match line breaks too, or a style sheet of several lines would stay in the page
    // and its rules would be taken for visible text.
    static const QRegularExpression style(QStringLiteral("<style>.*</style>"),
                                          QRegularExpression::DotMatchesEverythingOption);
    html.remove(style);
    // A link inside a sentence is part of the sentence.
    static const QRegularExpression link(QStringLiteral("</?a[^>]*>"));
    // Only the tags go, the words stay: "<p>Go <a href="x">home</a> now</p>" gives the one text
    // "Go home now". With the tags left in, it would fall into three pieces, none of them a whole
    // message.
    html.remove(link);
    QStringList texts;
    static const QRegularExpression between(QStringLiteral(">([^<>]+)<"));
    for (const auto& match : between.globalMatch(html)) {
        const QString text = match.captured(1).trimmed();
        // Line breaks and indentation between two tags also match the pattern; trimmed, they are
        // empty and are dropped.
        if (!text.isEmpty())
            texts.append(text);
    }
    static const QRegularExpression aria(QStringLiteral("aria-label=\"([^\"]*)\""));
    for (const auto& match : aria.globalMatch(html))
        texts.append(match.captured(1));
    return texts;
}

} // namespace

// Almost all tests run with m_pseudo installed, and QtTest runs the slots in the order declared
// here. A test that needs another catalogue takes m_pseudo out first. The German one puts it back,
// the last one doesn't, so a new test that counts on the pseudo-catalogue belongs above the last
// slot.
class TranslationsTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QCoreApplication::installTranslator(&m_pseudo); }
    void cleanupTestCase() { QCoreApplication::removeTranslator(&m_pseudo); }

    void everyWindowSpeaksThroughTheCatalogue_data();
    void everyWindowSpeaksThroughTheCatalogue();
    void pluginOfferSpeaksThroughTheCatalogue();
    void logInDialogSpeaksThroughTheCatalogue();
    void builtInPages_data();
    void builtInPages();
    void settingsCommandMessages_data();
    void settingsCommandMessages();
    void shippedCataloguesAreComplete_data();
    void shippedCataloguesAreComplete();
    void germanCatalogueReachesTheFrame();
    // Last: the catalogues it installs stay for the rest of the run.
    void startUpInstallsQtsAndOwnCataloguesForTheLocale();

private:
    PseudoTranslator m_pseudo;
};

// A maker returns the widget to check. What the test has to own goes into keep; the makers that
// ask testRoot() for their window leave keep alone.
void TranslationsTest::everyWindowSpeaksThroughTheCatalogue_data() {
    QTest::addColumn<WindowMaker>("make");
    QTest::newRow("frame") << WindowMaker([](auto& keep) {
        keep.push_back(showScriptedFrame());
        return keep.back().get();
    });
    QTest::newRow("browser window") << WindowMaker([](auto&) -> QWidget* {
        // The helper must outlive this lambda, so it is on the heap with no owner but the
        // connection below, which deletes it when its window is destroyed.
        auto* window = new ScriptedWindow(QString());
        QObject::connect(window->window, &QObject::destroyed, [window] { delete window; });
        return window->window;
    });
    QTest::newRow("site list") << WindowMaker(
        [](auto&) -> QWidget* { return testRoot().siteListWindow(); });
    QTest::newRow("audio window") << WindowMaker([](auto&) -> QWidget* {
        QWidget* audio = testRoot().audioWindow();
        audio->show();
        return audio;
    });
    QTest::newRow("open page") << WindowMaker(
        [](auto&) -> QWidget* { return testRoot().showOpenPage(); });
    QTest::newRow("about box") << WindowMaker([](auto& keep) {
        keep.push_back(std::make_unique<QWidget>());
        // The box is a child of the hidden widget in keep and is deleted along with it.
        auto* box = new frmAbout(keep.back().get());
        box->show();
        return box;
    });
    QTest::newRow("splash") << WindowMaker([](auto& keep) {
        keep.push_back(std::make_unique<frmSplash>());
        keep.back()->show();
        return keep.back().get();
    });
    QTest::newRow("downloads") << WindowMaker([](auto&) -> QWidget* {
        QWidget* downloads = testRoot().downloadWindow();
        downloads->show();
        return downloads;
    });
}

void TranslationsTest::everyWindowSpeaksThroughTheCatalogue() {
    QFETCH(WindowMaker, make);
    // Holds the made widgets until the function returns, also when a check fails halfway.
    std::vector<std::unique_ptr<QWidget>> keep;
    QWidget* window = make(keep);
    QVERIFY(window);
    QVERIFY(QTest::qWaitForWindowExposed(window->window()));
    // The scripted engine's page is the user's data; the status bar's date
    // is the locale's own.
    const QLocale locale;
    const QDate today = QDate::currentDate();
    // Tomorrow's date is allowed as well: if today was read just before midnight on 31 May, the
    // status bar may already show 1 June by the time its text is collected.
    const QStringList bare = untranslatedTexts(
        window->window(),
        {QStringLiteral("Scripted Page"), locale.toString(today, QLocale::ShortFormat),
         locale.toString(today, QLocale::LongFormat),
         locale.toString(today.addDays(1), QLocale::ShortFormat)});
    QVERIFY2(bare.isEmpty(), qPrintable(bare.join(QLatin1Char('\n'))));
}

// Both boxes of the offer: the question, then the download address (the
// user's own data) under the program's name.
void TranslationsTest::pluginOfferSpeaksThroughTheCatalogue() {
    ScriptedWindow w{QString()};
    QStringList bare;
    // The handler only collects, and the verdict comes after the box has closed: a failing QVERIFY
    // inside the lambda would leave the lambda, not the test.
    ModalAnswer<QMessageBox> question([&bare](QMessageBox* box) {
        bare = untranslatedTexts(box);
        box->reject();
    });
    QVERIFY(FrontDoor::typeAddress(w.probe.addressBox(), QStringLiteral("plugin://nowhere")));
    FrontDoor::key(w.window, Qt::Key_Return);
    // The box may come up after key() has returned, hence the retry. Without this check a box that
    // never appeared would leave bare empty and the test would pass.
    QTRY_VERIFY(question.seen());
    QVERIFY2(bare.isEmpty(), qPrintable(bare.join(QLatin1Char('\n'))));
}

void TranslationsTest::logInDialogSpeaksThroughTheCatalogue() {
    QStringList bare;
    ModalAnswer<QDialog> dialog([&bare](QDialog* box) {
        bare = untranslatedTexts(box, {QStringLiteral("127.0.0.1"), QStringLiteral("realm")});
        box->reject();
    });
    EngineQuestionDialogs questions;
    QString user, password;
    // The call returns once the handler above has rejected the dialog, and a rejected dialog must
    // give false. The host and realm passed here are the two texts the handler allows to stay
    // bare.
    QVERIFY(!questions.credentials(nullptr, QStringLiteral("127.0.0.1"), QStringLiteral("realm"),
                                   true, &user, &password));
    QVERIFY(dialog.seen());
    QVERIFY2(bare.isEmpty(), qPrintable(bare.join(QLatin1Char('\n'))));
}

void TranslationsTest::builtInPages_data() {
    QTest::addColumn<QString>("host");
    QTest::newRow("home") << QStringLiteral("home");
    QTest::newRow("search") << QStringLiteral("search");
}

void TranslationsTest::builtInPages() {
    QFETCH(QString, host);
    const QString html = QString::fromUtf8(BuiltInPages::page(host));
    const QStringList texts = pageTexts(html);
    // Guards the loop below, which would pass on a page that yielded no text at all.
    QVERIFY(texts.size() >= 2);
    for (const QString& text : texts)
        QVERIFY2(isTranslatedText(text), qPrintable(text));
    // The page's language code is itself a catalogue entry, so "en" comes out wrapped. pageTexts()
    // doesn't collect this attribute, so it is checked here.
    QVERIFY2(html.contains(QStringLiteral("lang=\"\u27E6en\u27E7\"")), qPrintable(html));
}

void TranslationsTest::settingsCommandMessages_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("no arguments") << QStringList();
    QTest::newRow("unknown command") << QStringList{QStringLiteral("frobnicate")};
    QTest::newRow("get without a key")
        << QStringList{QStringLiteral("get"), QStringLiteral("Plugin")};
}

// What the settings command says on its error stream is text for people.
void TranslationsTest::settingsCommandMessages() {
    QFETCH(QStringList, arguments);
    QString outText, errText;
    QTextStream out(&outText), err(&errText);
    QVERIFY(runSettingsCommand(arguments, out, err) != 0);
    // The stream buffers what it is given; errText is complete only after the flush.
    err.flush();
    QVERIFY(!errText.isEmpty());
    for (const QString& line : errText.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        QVERIFY2(isTranslatedText(line), qPrintable(line));
}

void TranslationsTest::shippedCataloguesAreComplete_data() {
    QTest::addColumn<QString>("language");
    QTest::newRow("German") << QStringLiteral("de");
    QTest::newRow("French") << QStringLiteral("fr");
}

// Every message of the source has a finished translation, plural forms
// included, that keeps the source's place markers.
void TranslationsTest::shippedCataloguesAreComplete() {
    QFETCH(QString, language);
    // The .ts file is read, not the compiled .qm, because only the .ts marks a translation as
    // unfinished.
    QFile file(QStringLiteral(SKYLOFT_TRANSLATIONS_DIR "/skyloft_%1.ts").arg(language));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QDomDocument ts;
    QVERIFY(ts.setContent(&file));
    const QDomNodeList messages = ts.elementsByTagName(QStringLiteral("message"));
    QVERIFY(messages.size() > 50);
    static const QRegularExpression marker(QStringLiteral("%(\\d|n)"));
    // Faults are gathered over the whole catalogue, so one run reports them all.
    QStringList faults;
    for (int i = 0; i < messages.size(); ++i) {
        const QDomElement message = messages.at(i).toElement();
        const QString source = message.firstChildElement(QStringLiteral("source")).text();
        const QDomElement translation = message.firstChildElement(QStringLiteral("translation"));
        QStringList forms;
        const QDomNodeList numerus = translation.elementsByTagName(QStringLiteral("numerusform"));
        for (int f = 0; f < numerus.size(); ++f)
            forms.append(numerus.at(f).toElement().text());
        // A message without plural forms has no numerusform elements; its translation text is then
        // its single form.
        if (forms.isEmpty())
            forms.append(translation.text());
        // A finished translation carries no type attribute, so the presence of one, whatever its
        // value, counts as a fault.
        if (translation.hasAttribute(QStringLiteral("type")))
            faults.append(QStringLiteral("unfinished: ") + source);
        for (const QString& form : forms) {
            if (form.trimmed().isEmpty())
                faults.append(QStringLiteral("empty: ") + source);
            // A plural form may leave out %n, since a singular can say "one" in words. For the
            // source "%n of %1", the form "Eine von %1" passes, while "Eine" is reported as "%1
            // lost in: Eine". The form is joined on after arg(), so that markers inside it are not
            // filled in.
            for (const auto& match : marker.globalMatch(source))
                if (!form.contains(match.captured(0)) && match.captured(1) != QLatin1String("n"))
                    faults.append(QStringLiteral("%1 lost in: ").arg(match.captured(0)) + form);
        }
    }
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
}

void TranslationsTest::germanCatalogueReachesTheFrame() {
    // With the pseudo-catalogue out, a text the German one lacks shows up as its English source,
    // not in brackets.
    QCoreApplication::removeTranslator(&m_pseudo);
    QTranslator german;
    QVERIFY(german.load(QStringLiteral(":/i18n/skyloft_de.qm")));
    QCoreApplication::installTranslator(&german);
    {
        // The frame lives only in this block, so it is gone before the catalogues are swapped
        // back.
        const std::unique_ptr<frmMain> frame = showScriptedFrame();
        QStringList menus;
        for (QAction* menu : frame->menuBar()->actions())
            menus.append(menu->text());
        // The ampersand marks the shortcut letter and is part of the action's text, so it has to
        // be in the expected string.
        QVERIFY2(menus.contains(QStringLiteral("Da&tei")),
                 qPrintable(menus.join(QLatin1Char(' '))));
    }
    QCoreApplication::removeTranslator(&german);
    QCoreApplication::installTranslator(&m_pseudo);
}

// What the program's start-up installs: Qt's own catalogue (the file
// dialog's words, from Debian's Qt translations) and Skyloft's, both for the
// user's language.
void TranslationsTest::startUpInstallsQtsAndOwnCataloguesForTheLocale() {
    QCoreApplication::removeTranslator(&m_pseudo);
    // The default locale has to be German before installTranslations() runs, as that call picks
    // the catalogues. It is not set back afterwards.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    installTranslations(*QCoreApplication::instance());
    // translate() gives back the source text when no catalogue has it, so a missing Skyloft
    // catalogue would show as "&File" here, and a missing Qt one as "Look in:" below. No window is
    // needed for either lookup.
    QCOMPARE(QCoreApplication::translate("frmMain", "&File"), QStringLiteral("Da&tei"));
    QCOMPARE(QCoreApplication::translate("QFileDialog", "Look in:"), QStringLiteral("Suchen in:"));
}

SKYLOFT_TEST_MAIN(TranslationsTest)
#include "tst_translations.moc"
