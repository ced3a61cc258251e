#pragma once
/// `monmessage` and the other ways in which the core speaks to the user, as message boxes of the
/// main window.
///
/// A message is shown in a box with one OK button and no icon, titled with the captions of the
/// run; a notice has no title; a question is a yes/no box. A run over all owners shows a progress
/// dialog that the user cannot cancel, since a run is committed owner by owner.

#include "base/feedback.h"
#include "tables/installation.h"

#include <QPointer>
#include <QString>
#include <QWidget>

class QProgressDialog;

namespace drf::shell {

/// The title of `monmessage`'s box: `hcopyright` + " - " + `happli` + " " + `hdrf`, with the
/// build's captions in place of empty ones.
QString messageTitle(const tables::Installation& installation);

class MessageBoxFeedback : public Feedback
{
public:
    /// The boxes open over `parent`, which may be null; the title is read at each message, so a
    /// change of captions shows at once.
    MessageBoxFeedback(const tables::Installation& installation, QWidget* parent);
    ~MessageBoxFeedback() override;

    void setParent(QWidget* parent) { parent_ = parent; }

    void monmessage(std::string_view text) override;
    void notice(std::string_view text) override;
    bool confirm(std::string_view text) override;
    void progressStart(int total) override;
    void progressStep(std::string_view name) override;
    void progressEnd() override;

private:
    const tables::Installation& installation_;
    QPointer<QWidget> parent_;
    QPointer<QProgressDialog> progress_;
};

} // namespace drf::shell
