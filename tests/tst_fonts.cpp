#include "TestMain.h"

#include "ScriptedWindow.h"
#include "TestProfile.h"
#include "common/Twips.h"
#include "shell/AppRoot.h"
#include "shell/frmAbout.h"
#include "shell/frmMain.h"
#include "shell/frmSplash.h"
#include "shell/frmopen.h"
#include "sitelist/toolbar.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>

#include <algorithm>

#include <functional>
#include <memory>

// Every window's text must show whole at the desktop's font, whatever its
// size: controls placed for the default font grow where a larger one needs
// more room.
class FontsTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void textFits_data();
    void textFits();
    void defaultFontKeepsDesign();

private:
    QFont m_defaultFont;
};

namespace {

QString whereIs(const QWidget* w) {
    return QStringLiteral("%1 \"%2\" %3x%4")
        .arg(QLatin1String(w->metaObject()->className()), w->objectName())
        .arg(w->width())
        .arg(w->height());
}

// The text's own extent, '&' marking the access key as a label shows it.
QSize textSize(const QWidget* w, const QString& text) {
    return QFontMetrics(w->font()).size(Qt::TextShowMnemonic, text);
}

void checkLabel(const QLabel* label) {
    const QString text = label->text();
    if (text.isEmpty())
        return;
    const QString where = whereIs(label) + QLatin1String(": ") + text;
    if (label->wordWrap()) {
        QVERIFY2(label->heightForWidth(label->width()) <= label->height(), qPrintable(where));
        return;
    }
    const QSize need = textSize(label, text);
    const QRect room = label->contentsRect();
    QVERIFY2(need.width() <= room.width(), qPrintable(where));
    QVERIFY2(need.height() <= room.height(), qPrintable(where));
}

// A toolbar's button shows its whole 24-pixel picture, the style's gap
// below it and a whole line of text under that.
void checkButton(const QAbstractButton* button) {
    const QString where = whereIs(button) + QLatin1String(": ") + button->text();
    if (auto* tool = qobject_cast<const QToolButton*>(button)) {
        // The toolbar's own overflow button has no text, only its arrow.
        if (button->text().isEmpty())
            return;
        QCOMPARE(tool->iconSize(), QSize(24, 24));
        const QSize text = textSize(tool, tool->text());
        QVERIFY2(tool->width() >= std::max(text.width(), 24), qPrintable(where));
        QVERIFY2(tool->height() >= 24 + 4 + text.height(), qPrintable(where));
        return;
    }
    const QSize need = textSize(button, button->text());
    QVERIFY2(need.width() <= button->contentsRect().width(), qPrintable(where));
    QVERIFY2(need.height() <= button->contentsRect().height(), qPrintable(where));
}

void checkEdit(const QLineEdit* edit) {
    const QString where = whereIs(edit);
    QVERIFY2(QFontMetrics(edit->font()).height() <= edit->contentsRect().height(),
             qPrintable(where));
}

// Every visible label, button and text field of the window; for a dialog,
// every control inside it too, so that nothing is cut at an edge (other
// windows overlap their edges by design).
void checkWindow(QWidget* window, bool dialog = false) {
    QVERIFY(window->isVisible());
    for (const QLabel* label : window->findChildren<QLabel*>()) {
        if (label->isVisible())
            checkLabel(label);
    }
    for (const QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
        if (button->isVisible())
            checkButton(button);
    }
    for (const QLineEdit* edit : window->findChildren<QLineEdit*>()) {
        if (edit->isVisible())
            checkEdit(edit);
    }
    for (const QWidget* child : window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (!dialog || !child->isVisible() || child->isWindow())
            continue;
        QVERIFY2(window->rect().contains(child->geometry()), qPrintable(whereIs(child)));
    }
}

} // namespace

void FontsTest::initTestCase() {
    m_defaultFont = QApplication::font();
}

void FontsTest::cleanup() {
    qApp->setStyleSheet(QString());
    QApplication::setFont(m_defaultFont);
}

using WindowCheck = std::function<void()>;
Q_DECLARE_METATYPE(WindowCheck)

void FontsTest::textFits_data() {
    QTest::addColumn<double>("points");
    QTest::addColumn<bool>("bySheet");
    QTest::addColumn<WindowCheck>("check");

    const WindowCheck about = [] {
        QWidget owner;
        frmAbout box(&owner);
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        checkWindow(&box, true);
        // Below the rule, the notice and the button keep clear of each other.
        QVERIFY(box.lblDisclaimer->geometry().right() < box.cmdOK->geometry().left());
        QVERIFY(box.Line1[0]->geometry().bottom() < box.lblDisclaimer->geometry().top());
        QVERIFY(box.lblDescription->geometry().bottom() < box.Line1[1]->geometry().top());
    };
    const WindowCheck openPage = [] {
        const QPointer<frmopen> dialog = testRoot().showOpenPage();
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        checkWindow(dialog, true);
        dialog->close();
    };
    const WindowCheck splash = [] {
        frmSplash screen;
        screen.setAttribute(Qt::WA_DeleteOnClose, false);
        screen.show();
        QVERIFY(QTest::qWaitForWindowExposed(&screen));
        checkWindow(&screen);
    };
    const WindowCheck browser = [] {
        ScriptedWindow w(QStringLiteral("http://127.0.0.1:1/"));
        checkWindow(w.window);
        QCOMPARE(w.probe.toolbar()->iconSize(), QSize(24, 24));
        // The band sits below the whole toolbar, the page below the box.
        QVERIFY(w.probe.toolbar()->geometry().bottom() < w.probe.addressBand()->y());
        const QRect box = w.probe.addressBox()->geometry().translated(w.probe.addressBand()->pos());
        QVERIFY(box.bottom() < w.probe.engineArea()->y());
        QVERIFY(w.probe.addressLabel()->geometry().bottom() < w.probe.addressBox()->y());
    };
    const WindowCheck siteList = [] {
        TestProfile profile;
        const std::unique_ptr<frmMain> frame = showScriptedFrame(false);
        toolbar* list = testRoot().siteListWindow(toolbar::Creation::Shown);
        list->addSite(QStringLiteral("http://127.0.0.1/"));
        QVERIFY(QTest::qWaitForWindowExposed(list));
        checkWindow(list);
        auto* tree = list->findChild<QTreeWidget*>();
        QVERIFY(tree);
        const QRect row = tree->visualItemRect(tree->topLevelItem(0));
        QVERIFY(QFontMetrics(tree->font()).height() <= row.height());
        list->form_quit();
    };

    const QList<std::pair<const char*, WindowCheck>> windows{{"about", about},
                                                             {"open page", openPage},
                                                             {"splash", splash},
                                                             {"browser", browser},
                                                             {"site list", siteList}};
    const QList<double> sizes{0, 11, 12, 16};
    for (double points : sizes) {
        for (const auto& [name, check] : windows) {
            const QByteArray font =
                points == 0 ? QByteArray("default") : QByteArray::number(points) + " pt";
            QTest::newRow(QByteArray(name + QByteArray(" at ") + font).constData())
                << points << false << check;
        }
    }
    // A style sheet's font reaches a control only when it is polished, which
    // Qt leaves until the window is shown. (The splash draws its words in
    // fonts of its own, which a sheet for every widget overrides.)
    for (const auto& [name, check] : windows)
        if (QByteArray(name) != "splash")
            QTest::newRow(QByteArray(name + QByteArray(" at 12 pt by style sheet")).constData())
                << 12.0 << true << check;
}

void FontsTest::textFits() {
    QFETCH(double, points);
    QFETCH(bool, bySheet);
    QFETCH(WindowCheck, check);
    if (bySheet) {
        qApp->setStyleSheet(QStringLiteral("QWidget { font-size: %1pt; }").arg(points));
    } else if (points > 0) {
        QFont font = m_defaultFont;
        font.setPointSizeF(points);
        QApplication::setFont(font);
    }
    check();
}

// At the default font nothing grows: the dialogs keep their designed sizes
// and places.
void FontsTest::defaultFontKeepsDesign() {
    QWidget owner;
    frmAbout box(&owner);
    QCOMPARE(box.size(), Twips::toPixels(5655, 3630, &box));
    QCOMPARE(box.lblDisclaimer->geometry(), Twips::toPixels(255, 2625, 3870, 825, &box));
    QCOMPARE(box.cmdOK->geometry(), Twips::toPixels(4245, 2625, 1260, 345, &box));

    const QPointer<frmopen> dialog = testRoot().showOpenPage();
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    QCOMPARE(dialog->size(), Twips::toPixels(4680, 1305, dialog));
    QCOMPARE(dialog->btnopen->geometry(), Twips::toPixels(120, 720, 1215, 375, dialog));
    dialog->close();
}

SKYLOFT_TEST_MAIN(FontsTest)
#include "tst_fonts.moc"
