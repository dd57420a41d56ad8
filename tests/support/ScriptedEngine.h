#pragma once

#include "browser/BrowserEngine.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>

// A browser engine whose answers the test sets and whose events the test
// raises itself, for window logic that needs no pages.
class ScriptedEngine : public BrowserEngine {
    Q_OBJECT
public:
    explicit ScriptedEngine(QObject* parent = nullptr);
    ~ScriptedEngine() override;

    // What busy(), locationName() and locationURL() answer. A null name
    // stands for a name that cannot be read.
    bool busyAnswer = false;
    QString nameAnswer = QStringLiteral("Scripted Page");
    QString urlAnswer = QStringLiteral("http://scripted.example/");

    // Every operation called, in order: "navigate <address>", "goBack",
    // "goForward", "goHome", "goSearch", "refresh", "stop".
    QStringList calls;

    QWidget* widget() const override { return m_widget; }
    void navigate(const QString& address) override;
    void goBack() override { calls << QStringLiteral("goBack"); }
    void goForward() override { calls << QStringLiteral("goForward"); }
    void goHome() override { calls << QStringLiteral("goHome"); }
    void goSearch() override { calls << QStringLiteral("goSearch"); }
    void refresh() override { calls << QStringLiteral("refresh"); }
    void stop() override;
    bool busy() const override { return busyAnswer; }
    QString locationName() const override { return nameAnswer; }
    QString locationURL() const override { return urlAnswer; }

private:
    QPointer<QWidget> m_widget;
};
