#pragma once
/// The lock of system mode, the administration mode of the explorer in which the list bar also
/// shows the groups and items that the metadata reserves for it.
///
/// The password dialog shows a challenge key worked out from the day of the month, the hour and
/// the quarter of the hour, and accepts either the password derived from that key (which the
/// support line gives out by the same rule) or the installation's master password. The key is
/// fixed when the dialog opens, so a password given for the key on screen stays good when the
/// clock moves on to the next quarter before the user presses "Valider". The typed text is hidden
/// and compared as a number; a wrong password is not reported.

#include "tables/installation.h"

#include <QDateTime>
#include <QDialog>
#include <QIcon>

#include <optional>

class QLineEdit;

namespace drf::shell {

/// The challenge key of a moment: a whole number of three or four digits that stays the same
/// within one quarter of one hour of one day.
int challengeKey(const QDateTime& moment);
/// The password that the key rule derives from a challenge key.
int derivedPassword(int key);
/// True when `typed` (the digits the user typed, blanks around them allowed) is the password
/// derived from `key`, or the master password when the installation has one.
bool passwordAccepted(const QString& typed, int key, std::optional<int> masterPassword);

/// `spwclient`: the modal password dialog. `exec` returns Accepted only for an accepted password.
class SystemLockDialog : public QDialog
{
    Q_OBJECT
public:
    /// The buttons show `validatePicture` and `cancelPicture` when they are given.
    SystemLockDialog(const QDateTime& now, std::optional<int> masterPassword, QWidget* parent = nullptr,
                     const QIcon& validatePicture = {}, const QIcon& cancelPicture = {});

    int key() const { return key_; }
    QLineEdit* passwordBox() const { return password_; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void validate();

    int key_;
    std::optional<int> masterPassword_;
    QLineEdit* password_ = nullptr;
};

/// Shows the dialog at the current time, with the buttons' pictures of the module's Graphics
/// folder; true when an accepted password was given.
bool askSystemPassword(QWidget* parent, std::optional<int> masterPassword,
                       const tables::Installation& installation);

} // namespace drf::shell
