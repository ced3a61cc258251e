/*
 * Builds a modal dialog from the installation's captions, read once during construction: a framed
 * summary above a row with a version label and the OK button.
 */
#include "shell/about_box.h"

#include <QDialogButtonBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace drf::shell {

namespace {

// The frame owns its labels and layout, and `parent` owns the frame, so nothing here is deleted by
// hand.
QFrame* summaryFrame(const tables::Installation& installation, QWidget* parent)
{
    auto* frame = new QFrame(parent);
    frame->setFrameShape(QFrame::StyledPanel);
    auto* lines = new QVBoxLayout(frame);
    const QString hdrf = QString::fromStdString(installation.hdrf);
    lines->addWidget(new QLabel("Module de déclaration des revenus fonciers " + hdrf, frame));
    lines->addWidget(
        new QLabel(QString::fromStdString(installation.happlivelm + " " + installation.hversion), frame));
    lines->addWidget(new QLabel("Imprimés : 2072 & 2044", frame));
    return frame;
}

} // namespace

AboutBox::AboutBox(const tables::Installation& installation, QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle("A Propos de DRF" + QString::fromStdString(installation.hdrf));
    setModal(true);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    // `button` returns null for a button the box was not created with, so `Ok` must stay in the
    // constructor call above.
    buttons->button(QDialogButtonBox::Ok)->setText("OK");
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto* foot = new QHBoxLayout;
    foot->addWidget(new QLabel("v5.3x.x030", this));
    foot->addStretch();
    foot->addWidget(buttons);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(summaryFrame(installation, this));
    // `foot` was created without a parent; `addLayout` hands it to the dialog's layout, which then
    // owns it.
    layout->addLayout(foot);
}

} // namespace drf::shell
