/*
 * Shows the core's messages, questions and progress as modal Qt boxes over one parent window. Each
 * box is built, passed through `ready` and run until the user answers, while the progress dialog
 * lives from `progressStart` to `progressEnd`.
 */
#include "shell/message_box.h"

#include "shell/captions.h"

#include <QGridLayout>
#include <QMessageBox>
#include <QProgressDialog>

namespace drf::shell {

namespace {

QString fromUtf8(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

/// Readies a box of the window: its text stands as it is written, never as markup, since it may
/// carry a host's names, and the box is wide enough to show its whole title.
void ready(QMessageBox& box)
{
    box.setTextFormat(Qt::PlainText);
    constexpr int frameAndButtons = 120;
    const int titleWidth = box.fontMetrics().horizontalAdvance(box.windowTitle()) + frameAndButtons;
    // An empty spacer row across the grid forces the width: a title of 300 pixels gives a box at
    // least 420 wide.
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
        grid->addItem(new QSpacerItem(titleWidth, 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                      grid->rowCount(), 0, 1, grid->columnCount());
}

} // namespace

QString messageTitle(const tables::Installation& installation)
{
    const auto captions = shownCaptions(installation);
    return QString::fromStdString(captions.hcopyright + " - " + captions.happli + " " + installation.hdrf);
}

// The installation is kept by reference and must outlive this object.
MessageBoxFeedback::MessageBoxFeedback(const tables::Installation& installation, QWidget* parent)
    : installation_(installation)
    , parent_(parent)
{}

MessageBoxFeedback::~MessageBoxFeedback()
{
    delete progress_;
}

void MessageBoxFeedback::monmessage(std::string_view text)
{
    QMessageBox box(QMessageBox::NoIcon, messageTitle(installation_), fromUtf8(text), QMessageBox::Ok,
                    parent_);
    ready(box);
    box.exec();
}

void MessageBoxFeedback::notice(std::string_view text)
{
    QMessageBox box(QMessageBox::NoIcon, QString(), fromUtf8(text), QMessageBox::Ok, parent_);
    ready(box);
    box.exec();
}

bool MessageBoxFeedback::confirm(std::string_view text)
{
    QMessageBox box(QMessageBox::Question, messageTitle(installation_), fromUtf8(text),
                    QMessageBox::Yes | QMessageBox::No, parent_);
    // Enter alone declines, so a destructive job needs a deliberate Yes.
    box.setDefaultButton(QMessageBox::No);
    ready(box);
    return box.exec() == QMessageBox::Yes;
}

void MessageBoxFeedback::progressStart(int total)
{
    // Deleting clears the QPointer, so a second start, an end without a start and the destructor
    // all find either a live dialog or null.
    delete progress_;
    // The null cancel text leaves out the cancel button.
    progress_ = new QProgressDialog(messageTitle(installation_), QString(), 0, total, parent_);
    progress_->setWindowTitle(messageTitle(installation_));
    progress_->setWindowModality(Qt::WindowModal);
    progress_->setMinimumDuration(0);
    progress_->setValue(0);
}

void MessageBoxFeedback::progressStep(std::string_view name)
{
    if (progress_ == nullptr)
        return;
    // The name is set first because `setValue` on a modal dialog processes events, which lets the
    // new text be painted.
    progress_->setLabelText(fromUtf8(name));
    progress_->setValue(progress_->value() + 1);
}

void MessageBoxFeedback::progressEnd()
{
    delete progress_;
}

} // namespace drf::shell
