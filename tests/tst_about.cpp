/*
 * Tests the About box in two ways: built directly, for its texts, flags and layout, and opened
 * from the main window's Help menu, for how it behaves as a modal box. In the second test the menu
 * call does not return while the box is open, so a handler set up beforehand looks at the box,
 * notes its findings in local variables and presses the key. The checks follow once the box has
 * closed.
 */
#include "TestMain.h"

#include "FrontDoor.h"
#include "ModalAnswer.h"
#include "common/AppInfo.h"
#include "shell/frmAbout.h"
#include "shell/frmMain.h"

#include <QAction>
#include <QFrame>
#include <QLabel>
#include <QPushButton>

class AboutTest : public QObject {
    Q_OBJECT
private slots:
    void aboutLabels();
    void aboutEnterAndEscClose_data();
    void aboutEnterAndEscClose();
};

void AboutTest::aboutLabels() {
    QWidget owner;
    frmAbout box(&owner);
    QCOMPARE(box.windowTitle(), QStringLiteral("About Skyloft"));
    QCOMPARE(box.lblTitle->text(), QStringLiteral("SKYLOFT"));
    QCOMPARE(box.lblTitle->text(), AppInfo::title());
    QCOMPARE(box.lblVersion->text(), QStringLiteral("Version 1.0.0"));
    QCOMPARE(box.lblDescription->text(),
             QStringLiteral("Web Browser for Microsoft windows 95 and 98"));
    QVERIFY(!box.lblDisclaimer->text().isEmpty());
    QCOMPARE(box.cmdOK->text(), QStringLiteral("OK"));
    // Return and Enter reach OK from elsewhere in the dialog only through its default button.
    QVERIFY(box.cmdOK->isDefault());
    QVERIFY(!box.picIcon->pixmap().isNull());

    // A fixed dialog owned by its owner, without minimize or maximize.
    QCOMPARE(box.windowType(), Qt::Dialog);
    QCOMPARE(box.parentWidget(), &owner);
    QVERIFY(!(box.windowFlags() & Qt::WindowMinimizeButtonHint));
    QVERIFY(!(box.windowFlags() & Qt::WindowMaximizeButtonHint));
    // Equal limits leave the user no size to drag to.
    QCOMPARE(box.minimumSize(), box.maximumSize());

    // The etched rule: grey over white, both across the box above the button.
    QCOMPARE(box.Line1[1]->palette().color(QPalette::Window), QColor(0x80, 0x80, 0x80));
    QCOMPARE(box.Line1[0]->palette().color(QPalette::Window), QColor(0xFF, 0xFF, 0xFF));
    QVERIFY(box.Line1[1]->geometry().bottom() < box.Line1[0]->geometry().top());
    QVERIFY(box.Line1[0]->geometry().bottom() < box.cmdOK->geometry().top());
    QVERIFY(box.Line1[0]->geometry().right() < box.width());
}

void AboutTest::aboutEnterAndEscClose_data() {
    QTest::addColumn<int>("key");
    QTest::newRow("Return") << int(Qt::Key_Return);
    QTest::newRow("Enter") << int(Qt::Key_Enter);
    QTest::newRow("Esc") << int(Qt::Key_Escape);
}

void AboutTest::aboutEnterAndEscClose() {
    QFETCH(int, key);
    frmMain frame(testRoot());
    frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    // Within the offscreen screen, so that keeping the box on the screen
    // does not move it off the centre.
    frame.setGeometry(100, 80, 600, 450);

    // The handler captures these by reference, so they are declared before it and outlive it.
    bool modal = false;
    QWidget* owner = nullptr;
    QPoint centre;
    QPoint ownerCentre;
    bool clicked = false;
    ModalAnswer<frmAbout> answer([&](frmAbout* box) {
        modal = box->isModal();
        owner = box->parentWidget();
        // Both centres are taken while the box is open, in the same moment, as the box cannot be
        // measured after it has closed.
        centre = box->geometry().center();
        ownerCentre = frame.geometry().center();
        // Each key must close the box by way of the OK button. A plain dialog also closes on Esc,
        // but without a click, and closing alone would not show the difference.
        QObject::connect(box->cmdOK, &QPushButton::clicked, [&clicked] { clicked = true; });
        FrontDoor::key(box, Qt::Key(key));
    });
    // Help, About: returns only when the box has closed.
    QVERIFY(FrontDoor::chooseMenu(&frame, Qt::Key_H, Qt::Key_A));

    // Checked first: if the handler never ran, the values below are only their starting ones.
    QVERIFY(answer.seen());
    QVERIFY(answer.answeredInTime());
    QVERIFY(clicked);
    QVERIFY(modal);
    QCOMPARE(owner, &frame);
    const QPoint offset = centre - ownerCentre;
    // Allows for rounding and small shifts, both directions added up: an offset of (2, -2) counts
    // 4 and passes, (3, 2) counts 5 and fails.
    QVERIFY2(offset.manhattanLength() <= 4,
             qPrintable(QStringLiteral("%1,%2").arg(offset.x()).arg(offset.y())));
    QVERIFY(!QApplication::activeModalWidget());
}

SKYLOFT_TEST_MAIN(AboutTest)
#include "tst_about.moc"
