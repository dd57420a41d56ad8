#include "engine/WebEnginePrinting.h"

#include "engine/PrintQuestions.h"

#include <QEventLoop>
#include <QPrinter>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineView>

namespace {
// How long a page whose window has gone may still take to finish printing.
constexpr int kPrintGraceMs = 60000;
} // namespace

WebEnginePrinting::WebEnginePrinting(QWebEnginePage* page, std::function<QWebEngineView*()> view,
                                     std::function<PrintQuestions*()> questions, QObject* parent)
    : QObject(parent), m_page(page), m_view(std::move(view)), m_questions(std::move(questions)) {
    // The page asks from inside the engine; the dialog waits until it is
    // back in the event loop.
    connect(page, &QWebEnginePage::printRequested, this, &WebEnginePrinting::onPageAsked,
            Qt::QueuedConnection);
    connect(page, &QWebEnginePage::pdfPrintingFinished, this,
            [this](const QString&, bool success) { finish(success); });
}

WebEnginePrinting::~WebEnginePrinting() = default;

void WebEnginePrinting::letPrintFinish() {
    if (!m_done || !m_page)
        return;
    QWebEnginePage* page = m_page;
    page->setParent(nullptr);
    // The printer goes with the page.
    std::shared_ptr<QPrinter> printer(m_printer.release());
    connect(page, &QWebEnginePage::pdfPrintingFinished, page,
            [page, printer](const QString&, bool) { page->deleteLater(); });
    // A print through the view ends with the view, which says nothing then.
    QTimer::singleShot(kPrintGraceMs, page, &QObject::deleteLater);
}

QWidget* WebEnginePrinting::dialogParent() const {
    QWebEngineView* view = m_view();
    return view ? view->window() : nullptr;
}

void WebEnginePrinting::onPageAsked() {
    if (busy() || m_refusedUntilUserActs)
        return;
    print();
}

void WebEnginePrinting::print() {
    if (busy() || !m_page)
        return;
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    QPointer<WebEnginePrinting> self(this);
    m_dialogOpen = true;
    const bool chosen = m_questions()->choosePrinter(dialogParent(), printer.get());
    if (!self)
        return;
    m_dialogOpen = false;
    if (!chosen || !m_page) {
        m_refusedUntilUserActs = true;
        return;
    }
    m_printer = std::move(printer);
    start(m_printer.get(), [this](bool) { m_printer.reset(); });
}

void WebEnginePrinting::preview() {
    if (busy() || !m_page)
        return;
    QPrinter printer(QPrinter::HighResolution);
    QPointer<WebEnginePrinting> self(this);
    m_dialogOpen = true;
    // The dialog draws its pages while it is open, and wants them drawn
    // when the call returns; the engine prints in the background.
    const bool printed = m_questions()->preview(dialogParent(), &printer, [self](QPrinter* target) {
        if (!self || !self->m_page)
            return;
        QEventLoop loop;
        // A page that goes away takes its print with it.
        connect(self->m_page, &QObject::destroyed, &loop, &QEventLoop::quit);
        self->start(target, [&loop](bool) { loop.quit(); });
        loop.exec();
    });
    if (!self)
        return;
    m_dialogOpen = false;
    if (!printed)
        m_refusedUntilUserActs = true;
}

void WebEnginePrinting::start(QPrinter* printer, std::function<void(bool)> done) {
    m_done = std::move(done);
    if (printer->outputFormat() == QPrinter::PdfFormat && !printer->outputFileName().isEmpty()) {
        // To a file, the engine writes the PDF itself and keeps the text as
        // text; through the printer every page would become a picture.
        m_page->printToPdf(printer->outputFileName(), printer->pageLayout(), printer->pageRanges());
        return;
    }
    QWebEngineView* view = m_view();
    if (!view) {
        finish(false);
        return;
    }
    connect(view, &QWebEngineView::printFinished, this, &WebEnginePrinting::finish,
            Qt::SingleShotConnection);
    view->print(printer);
}

void WebEnginePrinting::finish(bool success) {
    if (auto done = std::exchange(m_done, {}))
        done(success);
}
