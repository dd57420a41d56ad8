// The browser window itself: its controls laid out at their design places,
// grown to the font, and kept in step with the window's size.
#include "browser/frmBrowser.h"

#include "browser/BrowserEngine.h"
#include "browser/BrowserHost.h"
#include "browser/BrowserResources.h"
#include "common/AppIcon.h"
#include "common/DrawingIcon.h"
#include "common/GrowToFit.h"
#include "common/ScalablePicture.h"
#include "common/Twips.h"

#include <QAction>
#include <QComboBox>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QProgressBar>
#include <QTimer>
#include <QToolBar>

#include <algorithm>
#include <utility>

namespace {

// Design places and sizes, in twips.
constexpr double kDesignSize = 5220;
constexpr double kToolBarHeight = 750;
constexpr double kAddressBandHeight = 1095;
constexpr double kEngineTop = 1440;
constexpr double kEngineWidth = 5160;
constexpr double kEngineHeight = 3720;
constexpr double kPictureLeft = 4080;
constexpr double kPictureTop = 1080;
constexpr double kPictureArea = 495;
// The engine's height leaves this much of the window's outer height, with
// the address box's height, to the bands above it.
constexpr double kBandsAboveEngine = 1500;
constexpr int kBusyTickMs = 5;
// The style's room around a tool button's picture, above its text.
constexpr int kPictureTextGap = 4;

// A button's key, which the click handler acts on, is also its English word.
const char* const kButtonKeys[] = {
    QT_TRANSLATE_NOOP("frmBrowser", "Back"), QT_TRANSLATE_NOOP("frmBrowser", "Forward"),
    QT_TRANSLATE_NOOP("frmBrowser", "Stop"), QT_TRANSLATE_NOOP("frmBrowser", "Refresh"),
    QT_TRANSLATE_NOOP("frmBrowser", "Home"), QT_TRANSLATE_NOOP("frmBrowser", "Search")};
const char* const kButtonPictures[] = {"back", "forward", "stop", "refresh", "home", "search"};
const char* const kLightPictures[] = {"light-red", "light-amber", "light-green"};
// The traffic lights are 32 by 32 logical pixels on every screen.
constexpr QSize kLightSize(32, 32);
constexpr QSize kButtonPictureSize(24, 24);

QString buttonPicture(int i) {
    return QStringLiteral(":/browser/%1.svg").arg(QLatin1String(kButtonPictures[i]));
}

QString lightPicture(int i) {
    return QStringLiteral(":/browser/%1.svg").arg(QLatin1String(kLightPictures[i]));
}

} // namespace

QList<PictureRequest> frmBrowser::firstPaintPictures(qreal ratio) {
    QList<PictureRequest> pictures;
    for (int i = 0; i < 6; ++i)
        pictures.append(
            pictureFor(buttonPicture(i), kButtonPictureSize, ratio, PictureEdges::Smooth));
    for (int i = 0; i < 3; ++i)
        pictures.append(pictureFor(lightPicture(i), kLightSize, ratio, PictureEdges::Crisp));
    return pictures;
}

frmBrowser::frmBrowser(BrowserHost& host, BrowserEngine* engine, QWidget* parent)
    : QWidget(parent), m_host(host), m_engine(engine ? engine : host.createEngine(this)) {
    ensureBrowserResources();
    m_engine->setParent(this);
    setWindowIcon(appIcon());
    setWindowTitle(QString());
    resize(Twips::toPixels(kDesignSize, kDesignSize, this));
    buildControls();
    connectEngine();
    installKeys();
    nameControls();
}

frmBrowser::~frmBrowser() {
    // The engine goes with the window's children, after this object has
    // stopped being a browser window; its last events must not reach it.
    m_engine->disconnect(this);
}

void frmBrowser::buildControls() {
    auto at = [this](QWidget* control, double left, double top, double width, double height) {
        control->setGeometry(Twips::toPixels(left, top, width, height, this));
    };

    tbToolBar = new QToolBar(this);
    tbToolBar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    tbToolBar->setIconSize(kButtonPictureSize);
    tbToolBar->setMovable(false);
    tbToolBar->setFloatable(false);
    for (int i = 0; i < 6; ++i) {
        const QString word = tr(kButtonKeys[i]);
        QAction* button = tbToolBar->addAction(drawingIcon(buttonPicture(i)), word);
        button->setData(QLatin1String(kButtonKeys[i]));
        button->setToolTip(word);
    }
    connect(tbToolBar, &QToolBar::actionTriggered, this,
            [this](QAction* button) { tbToolBar_ButtonClick(button); });
    at(tbToolBar, 0, 0, kDesignSize, kToolBarHeight);

    // Where controls overlap, the engine lies over the lower part of the
    // address band, and the progress bar and activity pictures over both.
    picAddress = new QWidget(this);
    at(picAddress, 0, kToolBarHeight, kDesignSize, kAddressBandHeight);
    lblAddress = new QLabel(tr("&Address:"), picAddress);
    at(lblAddress, 0, 0, 2715, 255);
    cboAddress = new QComboBox(picAddress);
    cboAddress->setEditable(true);
    // What the user typed is sent as typed: the combo box's own completion
    // would fill in a listed address, even one that differs in case.
    cboAddress->setCompleter(nullptr);
    // Only completed navigations add to the address list, never typing.
    cboAddress->setInsertPolicy(QComboBox::NoInsert);
    cboAddress->setEditText(tr("loading"));
    at(cboAddress, 0, 240, 3795, 315);
    lblAddress->setBuddy(cboAddress);
    // The combo box is the focus widget and passes keys to its line edit by
    // a direct call, past any filter there; a key sent to the line edit
    // itself never passes the combo box. Watching both sees every key once.
    cboAddress->installEventFilter(this);
    cboAddress->lineEdit()->installEventFilter(this);
    // When the line edit loses the focus with a listed address typed in it,
    // the combo box would select that entry and report it as activated: a
    // navigation nobody asked for. Only Enter and a choice from the list
    // dispatch.
    disconnect(cboAddress->lineEdit(), &QLineEdit::editingFinished, cboAddress, nullptr);
    connect(cboAddress, &QComboBox::activated, this, [this] { cboAddress_Click(); });

    brwWebBrowser = m_engine->widget();
    brwWebBrowser->setParent(this);
    // The real engine made its view a child of this window before the
    // address band existed, which left the band stacked over the top of the
    // page: clicks there never reached the page.
    brwWebBrowser->raise();
    at(brwWebBrowser, 0, kEngineTop, kEngineWidth, kEngineHeight);

    loadprog = new QProgressBar(this);
    loadprog->setRange(0, 100);
    loadprog->setValue(0);
    loadprog->setTextVisible(false);
    at(loadprog, 0, 1320, 3855, 255);

    for (int i = 0; i < 3; ++i) {
        progpic[i] = new QLabel(this);
        progpic[i]->setPixmap(
            renderedPicture(lightPicture(i), kLightSize, devicePixelRatioF(), PictureEdges::Crisp));
        progpic[i]->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        at(progpic[i], kPictureLeft, kPictureTop, kPictureArea, kPictureArea);
        progpic[i]->hide();
    }

    fitBandsToFont();

    timTimer = new QTimer(this);
    timTimer->setInterval(kBusyTickMs);
    connect(timTimer, &QTimer::timeout, this, [this] { timTimer_Timer(); });
}

// The toolbar holds a 24-pixel picture and a line of text in each button;
// a larger font makes it, the address label and the address box taller,
// and all that lies below moves down by as much.
void frmBrowser::fitBandsToFont() {
    tbToolBar->ensurePolished();
    const QWidget* button = tbToolBar->widgetForAction(tbToolBar->actions().constFirst());
    const int aroundButtons = tbToolBar->sizeHint().height() - button->sizeHint().height();
    const int pictureAndText =
        tbToolBar->iconSize().height() + kPictureTextGap + QFontMetrics(tbToolBar->font()).height();
    const int toolBarGrowth = std::max(0, aroundButtons + pictureAndText - tbToolBar->height());
    tbToolBar->resize(tbToolBar->width(), tbToolBar->height() + toolBarGrowth);

    const int labelHeight = lblAddress->height();
    GrowToFit::control(lblAddress);
    const int boxHeight = cboAddress->height();
    GrowToFit::control(cboAddress);
    const int bandGrowth = lblAddress->height() - labelHeight + cboAddress->height() - boxHeight;
    m_growthAboveBox = toolBarGrowth + lblAddress->height() - labelHeight;

    picAddress->setGeometry(0, picAddress->y() + toolBarGrowth, picAddress->width(),
                            picAddress->height() + bandGrowth);
    for (QWidget* below :
         {brwWebBrowser, static_cast<QWidget*>(loadprog), static_cast<QWidget*>(progpic[0]),
          static_cast<QWidget*>(progpic[1]), static_cast<QWidget*>(progpic[2])})
        below->move(below->x(), below->y() + toolBarGrowth + bandGrowth);
}

void frmBrowser::showModeless() {
    if (QMdiSubWindow* sub = m_host.adoptChild(this)) {
        // The area restores a maximized window whenever it activates one that
        // cannot be maximized (the site list); it must come back at its design
        // size, not at the strip the sub-window has before it is first shown.
        sub->resize(Twips::toPixels(kDesignSize, kDesignSize, this));
        sub->showMaximized();
    } else
        showMaximized();
    // At start-up the frame is not on the screen yet, so no show event
    // arrives until it is; the page starts loading now all the same.
    if (!m_loaded) {
        m_loaded = true;
        form_load();
    }
}

void frmBrowser::showKept(const QString& caption) {
    m_loaded = true;
    m_keptUnstarted = true;
    // An engine's view that is shown sets up its page, which costs as much
    // as a small load: twenty of them would hold up the one the user sees.
    brwWebBrowser->hide();
    setCaption(caption);
    cboAddress->setEditText(StartingAddress);
    showModeless();
}

bool frmBrowser::startKept(const QByteArray& history) {
    if (!m_keptUnstarted)
        return false;
    m_keptUnstarted = false;
    brwWebBrowser->show();
    m_keptHistory = history;
    m_historyRestored = false;
    form_load();
    return m_historyRestored;
}

void frmBrowser::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!m_loaded) {
        m_loaded = true;
        form_load();
    }
}

void frmBrowser::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The toolbar and the address band are aligned to the top edge: they
    // always span the window, whatever the resize rule does.
    tbToolBar->resize(width(), tbToolBar->height());
    picAddress->resize(width(), picAddress->height());
    Form_Resize();
}

bool frmBrowser::eventFilter(QObject* watched, QEvent* event) {
    const bool addressBox = watched == cboAddress || watched == cboAddress->lineEdit();
    if (addressBox &&
        (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride) &&
        addressBoxKey(event))
        return true;
    if (addressBox && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        const int keyAscii = enter ? 13 : (key->text().isEmpty() ? 0 : key->text().at(0).unicode());
        if (keyAscii != 0)
            cboAddress_KeyPress(keyAscii);
        // Enter is the address box's own and goes no further: the line edit
        // must not see it, or the combo box would dispatch a second time
        // when the text matches an entry.
        return enter;
    }
    return QWidget::eventFilter(watched, event);
}

void frmBrowser::setCaption(const QString& caption) {
    setWindowTitle(caption);
}

double frmBrowser::innerWidth() const {
    const auto* sub = qobject_cast<const QMdiSubWindow*>(parentWidget());
    if (isMinimized() || (sub && sub->isMinimized()))
        return 0;
    return Twips::fromPixels(width(), this);
}

double frmBrowser::outerHeight() const {
    const QWidget* outer = qobject_cast<const QMdiSubWindow*>(parentWidget());
    return Twips::fromPixels((outer ? outer : this)->frameGeometry().height(), this);
}

// Every step is independent of the others: one that cannot be done is
// skipped and the next runs.
void frmBrowser::form_load() {
    tbToolBar->repaint();
    Form_Resize();
    const double top = Twips::fromPixels(lblAddress->y(), this) +
                       Twips::fromPixels(lblAddress->height(), this) + 15;
    cboAddress->move(Twips::toPixels(50, this), Twips::toPixels(top, this));
    if (StartingAddress.length() > 0) {
        cboAddress->setEditText(StartingAddress);
        cboAddress->addItem(cboAddress->currentText());
        timTimer->start();
        const QByteArray history = std::exchange(m_keptHistory, {});
        m_historyRestored = !history.isEmpty() && m_engine->restoreHistory(history);
        if (!m_historyRestored)
            m_engine->navigate(StartingAddress);
    }
}

void frmBrowser::Form_Resize() {
    const double inner = innerWidth();
    if (inner <= 0)
        return;
    const int width = Twips::toPixels(inner, this);
    cboAddress->resize(width, cboAddress->height());
    // Below the bands' height there is no room for the engine at all; a
    // negative height would be an invalid size, so it becomes none.
    const double engineHeight = outerHeight() -
                                Twips::fromPixels(cboAddress->height() + m_growthAboveBox, this) -
                                kBandsAboveEngine;
    brwWebBrowser->resize(width, Twips::toPixels(std::max(0.0, engineHeight), this));
}

void frmBrowser::brwWebBrowser_WindowResize() {
    Form_Resize();
}
