/*
 * Puts the engine's questions to the user in modal dialogs and returns once they are answered.
 * Both methods report a refusal through their result: an empty file name, or false for the log-in.
 */
#include "engine/EngineQuestionDialogs.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

QString EngineQuestionDialogs::saveFileName(QWidget* parent, const QString& suggestedPath) {
    return QFileDialog::getSaveFileName(parent, tr("Save File"), suggestedPath);
}

bool EngineQuestionDialogs::credentials(QWidget* parent, const QString& site, const QString& realm,
                                        bool plainText, QString* user, QString* password) {
    // The dialog lives on the stack and owns its widgets, so they all go when the method returns;
    // the answers must be copied out before then.
    QDialog dialog(parent);
    dialog.setWindowTitle(tr("Log In"));
    auto* layout = new QVBoxLayout(&dialog);
    auto* text = new QLabel(tr("%1 asks for a user name and password.").arg(site), &dialog);
    // Left to itself, a label guesses whether its text is rich text. The site and realm come from
    // outside, so markup in them is shown as typed.
    text->setTextFormat(Qt::PlainText);
    text->setWordWrap(true);
    layout->addWidget(text);
    if (!realm.isEmpty()) {
        auto* realmLabel = new QLabel(tr("The site says: \"%1\"").arg(realm), &dialog);
        realmLabel->setTextFormat(Qt::PlainText);
        realmLabel->setWordWrap(true);
        layout->addWidget(realmLabel);
    }
    if (plainText) {
        layout->addWidget(new QLabel(
            tr("The connection is not encrypted: others could read the password."), &dialog));
    }
    auto* form = new QFormLayout;
    // The caller's user name is the starting value, so `user` must point to a valid string even
    // before the answer.
    auto* userEdit = new QLineEdit(*user, &dialog);
    auto* passwordEdit = new QLineEdit(&dialog);
    passwordEdit->setEchoMode(QLineEdit::Password);
    form->addRow(tr("&User name:"), userEdit);
    form->addRow(tr("&Password:"), passwordEdit);
    layout->addLayout(form);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);
    // On cancel or close, neither output is touched: the caller's strings keep what they held.
    if (dialog.exec() != QDialog::Accepted)
        return false;
    *user = userEdit->text();
    *password = passwordEdit->text();
    return true;
}
