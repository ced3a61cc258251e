/*
 * Asks for a payment period and turns it into one string that carries both a title and a row
 * filter. The boxes start on the fiscal dates of the window's declaration; `validate` checks the
 * years and stores what `choiceResult` builds, and until then the result reads as cancelled.
 * `runPeriodDialog` then publishes the title in `montitre` and the whole string, title part
 * included, in `monfiltre`. `choiceResult` and `splitChoice` share the fixed title width and must
 * change together.
 */
#include "output/ui/dialogs/period_dialogs.h"

#include "base/text.h"
#include "output/ui/dialogs/dialog_widgets.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace drf {
namespace {

constexpr std::string_view hmsg201 =
    "(MSG201) - L'année du début de la période est postérieure à celle de sa fin : corriger les dates.";

/// The day that stands for an empty date in a date box, shown blank.
const QDate emptyDay(1753, 1, 1);

/// A date box that may be left empty: Delete or Backspace over the whole text empties it, and
/// the whole text is selected on entry so that typing replaces it.
class DateBox final : public QDateEdit
{
public:
    explicit DateBox(QWidget* parent)
        : QDateEdit(parent)
    {
        setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        setCalendarPopup(true);
        // Qt shows the special value text only while the date equals the minimum, so `emptyDay`
        // must stay the minimum for an empty box to look blank.
        setMinimumDate(emptyDay);
        // One blank and not an empty string, which Qt takes as no special text at all.
        setSpecialValueText(QStringLiteral(" "));
    }

    Date value() const
    {
        auto day = date();
        // 01/01/1753 itself therefore cannot be entered as a real date: it reads back as empty.
        return day == emptyDay ? Date() : Date::fromYmd(day.year(), day.month(), day.day());
    }

    void setValue(Date day)
    {
        if (day.isEmpty())
            setDate(emptyDay);
        else
            setDate(QDate(day.year(), day.month(), day.day()));
    }

protected:
    void focusInEvent(QFocusEvent* event) override
    {
        QDateEdit::focusInEvent(event);
        // The selection waits for the event loop, because a click that gives the focus would place
        // the cursor afterwards and undo it. With `this` as context, the call is dropped if the
        // box is destroyed first.
        QTimer::singleShot(0, this, [this] { selectAll(); });
    }

    void keyPressEvent(QKeyEvent* event) override
    {
        bool erase = event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace;
        // With only one part of the date selected the texts differ, and the key edits that part as
        // in a plain date box.
        if (erase && lineEdit()->selectedText() == lineEdit()->text()) {
            setDate(emptyDay);
            return;
        }
        QDateEdit::keyPressEvent(event);
    }
};

DateBox* dateBox(QDateEdit* box)
{
    // The cast is unchecked. It holds because the constructor creates both boxes as `DateBox`,
    // although the fields are declared as `QDateEdit`.
    return static_cast<DateBox*>(box);
}

/// The condition on the payment date, both days included; an empty start sets no lower bound,
/// since an empty date comes before every date.
std::string periodFilter(Date start, Date end, bool withoutFees)
{
    // For 2023 this gives regltdate >= CTOD("01/01/2023") AND regltdate <= CTOD("31/12/2023").
    auto filter =
        "regltdate >= CTOD(\"" + start.french() + "\") AND regltdate <= CTOD(\"" + end.french() + "\")";
    if (withoutFees)
        filter += " AND col4 = 0";
    return filter;
}

std::string choiceResult(Date start, Date end, bool withoutFees)
{
    auto title = " - Période : " + start.french() + " --> " + end.french();
    // The padding counts characters, not bytes, since "é" takes two bytes in UTF-8. A title with
    // two full dates has 38 characters, so 218 blanks precede it. A title longer than the width
    // would make the unsigned subtraction wrap.
    return std::string(choiceTitleWidth - characterCount(title), ' ') + title +
           periodFilter(start, end, withoutFees);
}

std::string runPeriodDialog(explorer::ListWindow& window, bool withFees)
{
    PeriodDialog dialog(window, withFees, window.widget());
    dialog.exec();
    // `result()` is the dialog's own text here and hides the integer `result()` of `QDialog`. The
    // return value of `exec` is not needed, because the text already tells a cancelled dialog from
    // an accepted one. On cancel `montitre` becomes empty and `monfiltre` holds "CANCEL".
    const auto choice = splitChoice(dialog.result());
    window.publics().set("montitre", Value(choice ? choice->title : std::string()));
    window.publics().set("monfiltre", Value(dialog.result()));
    return dialog.result();
}

} // namespace

std::optional<PeriodChoice> splitChoice(std::string_view result)
{
    if (result == cancelledChoice)
        return std::nullopt;
    auto title = leftCharacters(result, choiceTitleWidth);
    // `title.size()` is in bytes, so the filter starts at the right place even though the cut was
    // made in characters: 256 characters with one "é" are 257 bytes. It must be taken from the
    // untrimmed title.
    return PeriodChoice{.title = std::string(trim(title)),
                        .filter = std::string(result.substr(title.size()))};
}

PeriodDialog::PeriodDialog(explorer::ListWindow& window, bool withFees, QWidget* parent)
    : QDialog(parent)
    , window_(window)
{
    makeChoiceDialog(*this, QStringLiteral("Choix Période"));
    setObjectName(QStringLiteral("frmchoixdep"));

    valdatedeb_ = new DateBox(this);
    valdatedeb_->setObjectName(QStringLiteral("valdatedeb"));
    valdatefin_ = new DateBox(this);
    valdatefin_->setObjectName(QStringLiteral("valdatefin"));
    dateBox(valdatedeb_)->setValue(window.declaration().fiscdeb);
    dateBox(valdatefin_)->setValue(window.declaration().fiscfin);

    auto* period = new QGridLayout;
    auto* from = plainLabel(QStringLiteral("Période du :"), this);
    from->setBuddy(valdatedeb_);
    period->addWidget(from, 0, 0);
    period->addWidget(valdatedeb_, 0, 1);
    period->addWidget(plainLabel(QStringLiteral("au"), this), 0, 2);
    period->addWidget(valdatefin_, 0, 3);
    period->setColumnStretch(1, 1);
    period->setColumnStretch(3, 1);
    if (withFees) {
        check1_ = new QCheckBox(QStringLiteral("Sans les honoraires"), this);
        check1_->setObjectName(QStringLiteral("Check1"));
        period->addWidget(check1_, 1, 1, 1, 3);
    }

    auto* buttons = choiceButtons(this, window.installation());
    // Connected to `validate` and not to `accept`, so that a refused period leaves the dialog
    // open.
    connect(buttons, &QDialogButtonBox::accepted, this, &PeriodDialog::validate);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(period);
    layout->addStretch();
    layout->addWidget(buttons);
    valdatedeb_->setFocus();
}

void PeriodDialog::validate()
{
    Date start = dateBox(valdatedeb_)->value();
    Date end = dateBox(valdatefin_)->value();
    // Returning before `accept` keeps the dates on screen for correction, and `monfiltre_` stays
    // "CANCEL" if the user then gives up.
    if (start.year() > end.year()) {
        window_.feedback().monmessage(hmsg201);
        return;
    }
    // `check1_` is null in the dialog without the fees box, hence the test before it is read.
    monfiltre_ = choiceResult(start, end, check1_ != nullptr && check1_->isChecked());
    accept();
}

std::string frmchoix(explorer::ListWindow& window)
{
    return runPeriodDialog(window, false);
}

std::string frmchoix2(explorer::ListWindow& window)
{
    return runPeriodDialog(window, true);
}

} // namespace drf
