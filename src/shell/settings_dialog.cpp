/*
 * Builds a fixed-size warning dialog whose "Continuer" button hands the settings file to an opener
 * function and then closes. The opener is passed in and kept by the dialog, so another one can
 * take the place of the desktop's. A stored form name leads to a new dialog at each run, with the
 * file path and feedback fixed at registration.
 */
#include "shell/settings_dialog.h"

#include "platform/path.h"
#include "platform/program.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace drf::shell {

// The dialog keeps its own path and opener but just a reference to the feedback, which must
// outlive it.
SettingsDialog::SettingsDialog(std::filesystem::path settingsFile, Feedback& feedback, QWidget* parent,
                               Opener open)
    : QDialog(parent,
              Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , settingsFile_(std::move(settingsFile))
    , feedback_(feedback)
    , open_(std::move(open))
{
    setWindowTitle("Paramétrage DRF");
    setModal(true);

    auto* heading = new QLabel("A lire avant de modifier le paramétrage", this);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    auto* notice = new QLabel(
        "Le paramétrage de l'application DRF est contenu dans le fichier DRF.ini du répertoire courant. "
        "Il est fortement conseillé de laisser en l'état le paramétrage actuel. Avant de le modifier, il "
        "est recommandé d'en faire une sauvegarde en le copiant.",
        this);
    notice->setTextFormat(Qt::PlainText);
    notice->setWordWrap(true);
    notice->setMinimumWidth(360);

    auto* buttons = new QDialogButtonBox(this);
    auto* continueButton = buttons->addButton("Continuer", QDialogButtonBox::AcceptRole);
    continueButton->setObjectName("continuer");
    buttons->addButton("Annuler", QDialogButtonBox::RejectRole)->setObjectName("annuler");
    connect(continueButton, &QPushButton::clicked, this, &SettingsDialog::continuer);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addWidget(notice);
    layout->addWidget(buttons);
    // The layout holds the dialog at its preferred size. The wrapped notice has no natural width
    // of its own, so its minimum of 360 pixels decides how the text breaks.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

SettingsDialog::Opener SettingsDialog::defaultOpener()
{
    return
        [](const std::filesystem::path& file) { return platform::openDocument(file, {.extension = "ini"}); };
}

void SettingsDialog::continuer()
{
    // A failed opening is told to the user with the file's full path, so that it can be found by
    // hand. The dialog is accepted in both cases.
    if (!open_(settingsFile_))
        feedback_.monmessage(
            "Aucun éditeur de texte n'ouvre le fichier de paramétrage sur ce poste ; il se trouve "
            "dans " +
            platform::toUtf8(settingsFile_));
    accept();
}

void registerSettingsForm(Procedures& forms, const std::filesystem::path& settingsFile, Feedback& feedback,
                          QWidget* parent)
{
    // The path is copied into the stored function, but the feedback is held by reference and the
    // parent by pointer: both must still exist whenever the form is run. The dialog lives on the
    // stack and exec returns once it is closed.
    forms.add("frmparametrage", [settingsFile, &feedback, parent] {
        SettingsDialog dialog(settingsFile, feedback, parent);
        dialog.exec();
    });
}

} // namespace drf::shell
