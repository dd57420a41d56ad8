#pragma once

#include <QString>
#include <QWidget>

// The site list window "Web Tool": the persistent list of site addresses.
// There is one shared instance, created on first use and again after the
// user closed it.
class toolbar : public QWidget {
    Q_OBJECT
public:
    enum class Creation { Shown, Hidden };

    // The shared instance; creates it (running Load) when it does not exist,
    // shown inside the frame unless Hidden is asked for.
    static toolbar* shared(Creation creation = Creation::Shown);
    // The shared instance if it exists, else null; never creates it.
    static toolbar* existing();

    int siteCount() const;
    QString siteText(int n) const;
    void addSite(const QString& text);
    void form_quit();

    // Shows or hides the child window that holds the list.
    void showWindow();
    void hideWindow();

private:
    explicit toolbar(QWidget* parent = nullptr);
};
