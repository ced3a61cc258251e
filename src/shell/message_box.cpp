#include "shell/message_box.h"

#include "shell/captions.h"

#include <QMessageBox>
#include <QProgressDialog>

namespace drf::shell {

namespace {

QString fromUtf8(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

QString messageTitle(const tables::Installation& installation)
{
    const auto captions = shownCaptions(installation);
    return QString::fromStdString(captions.hcopyright + " - " + captions.happli + " " + installation.hdrf);
}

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
    box.exec();
}

void MessageBoxFeedback::notice(std::string_view text)
{
    QMessageBox box(QMessageBox::NoIcon, QString(), fromUtf8(text), QMessageBox::Ok, parent_);
    box.exec();
}

bool MessageBoxFeedback::confirm(std::string_view text)
{
    QMessageBox box(QMessageBox::Question, messageTitle(installation_), fromUtf8(text),
                    QMessageBox::Yes | QMessageBox::No, parent_);
    box.setDefaultButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

void MessageBoxFeedback::progressStart(int total)
{
    delete progress_;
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
    progress_->setLabelText(fromUtf8(name));
    progress_->setValue(progress_->value() + 1);
}

void MessageBoxFeedback::progressEnd()
{
    delete progress_;
}

} // namespace drf::shell
