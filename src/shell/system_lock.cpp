/*
 * Computes a number from the current moment, shows it, and checks the typed answer against a
 * second number computed from the first. The dialog takes its key once, in its constructor, and
 * validate passes that same key to passwordAccepted. Callers see just accepted or rejected, so a
 * wrong answer and a cancellation look alike to them.
 */
#include "shell/system_lock.h"

#include "explorer/bars/graphics.h"

#include <QCloseEvent>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QIntValidator>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace drf::shell {

namespace {

// The key rule, shared with whoever gives passwords to the users.
constexpr int minutesPerSlice = 15;
constexpr int dayWeight = 37;
constexpr int hourWeight = 11;
constexpr int sliceWeight = 3;
constexpr int keyAddend = 100;
constexpr int highPairWeight = 73;
constexpr int lowPairWeight = 19;
constexpr int evenAddend = 2011;
constexpr int oddAddend = 4057;

} // namespace

// The minutes are cut into slices 0 to 3. On the 15th at 14:50 the slice is 3 and the key 555 +
// 154 + 9 + 100 = 818. The result runs from 137 to 1509.
int challengeKey(const QDateTime& moment)
{
    const int slice = moment.time().minute() / minutesPerSlice;
    return moment.date().day() * dayWeight + moment.time().hour() * hourWeight + slice * sliceWeight +
           keyAddend;
}

// Splits the key into its last two digits and what precedes them, then swaps the two halves of the
// weighted sum. Key 818 gives 8 and 18: 584 + 342 + 2011 = 2937, hence 3729. For the keys of
// challengeKey the sum has four digits, so the result stays below 10000.
int derivedPassword(int key)
{
    const int highPair = key / 100;
    const int lowPair = key % 100;
    const int sum =
        highPair * highPairWeight + lowPair * lowPairWeight + (lowPair % 2 == 0 ? evenAddend : oddAddend);
    return (sum % 100) * 100 + sum / 100;
}

bool passwordAccepted(const QString& typed, int key, std::optional<int> masterPassword)
{
    bool isNumber = false;
    // An empty or non-numeric text fails here. Because numbers are compared, leading zeros do not
    // matter: "0329" equals 329.
    const int value = typed.trimmed().toInt(&isNumber);
    if (!isNumber)
        return false;
    return value == derivedPassword(key) || (masterPassword && value == *masterPassword);
}

SystemLockDialog::SystemLockDialog(const QDateTime& now, std::optional<int> masterPassword, QWidget* parent,
                                   const QIcon& validatePicture, const QIcon& cancelPicture)
    : QDialog(parent)
    , key_(challengeKey(now))
    , masterPassword_(masterPassword)
{
    setWindowTitle("System PassWord V1.1.");
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setModal(true);

    auto* keyBox = new QLineEdit(QString::number(key_), this);
    keyBox->setReadOnly(true);
    keyBox->setFocusPolicy(Qt::NoFocus);
    password_ = new QLineEdit("0", this);
    password_->setEchoMode(QLineEdit::Password);
    password_->setValidator(new QIntValidator(0, 999999999, password_));
    // The initial "0" is selected so that the first digit typed replaces it.
    password_->selectAll();

    auto* fields = new QFormLayout;
    fields->addRow("Clé :", keyBox);
    fields->addRow("PassWord :", password_);

    auto* buttons = new QDialogButtonBox(this);
    auto* validateButton = buttons->addButton("Valider", QDialogButtonBox::AcceptRole);
    auto* cancelButton = buttons->addButton("Annuler", QDialogButtonBox::RejectRole);
    validateButton->setIcon(validatePicture);
    cancelButton->setIcon(cancelPicture);
    validateButton->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &SystemLockDialog::validate);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(buttons);
    password_->setFocus();
    // Wide enough for the title bar to show the whole caption beside its buttons.
    constexpr int titleBarButtons = 120;
    // Reads the window title, so the title must be set before this.
    setMinimumWidth(fontMetrics().horizontalAdvance(windowTitle()) + titleBarButtons);
}

// Ignoring the event keeps a close request from the window system from ending the dialog. The user
// leaves by a button or by Escape, which QDialog turns into reject().
void SystemLockDialog::closeEvent(QCloseEvent* event)
{
    event->ignore();
}

void SystemLockDialog::validate()
{
    // One answer per dialog: a wrong one closes it as rejected, and another try needs a new dialog
    // with a new key.
    if (passwordAccepted(password_->text(), key_, masterPassword_))
        accept();
    else
        reject();
}

bool askSystemPassword(QWidget* parent, std::optional<int> masterPassword,
                       const tables::Installation& installation)
{
    SystemLockDialog dialog(QDateTime::currentDateTime(), masterPassword, parent,
                            explorer::graphicsPicture(installation, "valider16.bmp"),
                            explorer::graphicsPicture(installation, "annuler16.bmp"));
    return dialog.exec() == QDialog::Accepted;
}

} // namespace drf::shell
