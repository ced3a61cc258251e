#pragma once
/// `frmchoix` and `frmchoix2`, the dialogs "Choix Période" that restrict an entry list to a
/// payment period (and, in `frmchoix2`, can leave out the fees).
///
/// Each returns a choice-dialog result: "CANCEL", or the title padded on the left with blanks to
/// 256 characters followed at once by the filter. The title reads " - Période : dd/mm/yyyy -->
/// dd/mm/yyyy"; the filter keeps the rows whose `regltdate` lies within the period, both days
/// included (and whose `col4` is 0 when the fees are left out). Only the years are checked: a
/// start later in the same year as the end is accepted and keeps no row.

#include "explorer/list_window.h"

#include <QDialog>

#include <optional>
#include <string>
#include <string_view>

class QCheckBox;
class QDateEdit;

namespace drf {

/// The result of a cancelled choice dialog.
inline constexpr std::string_view cancelledChoice = "CANCEL";
/// The width of the title part of a choice-dialog result.
inline constexpr std::size_t choiceTitleWidth = 256;

/// A choice-dialog result split into its title (trimmed) and its filter.
struct PeriodChoice
{
    std::string title;
    std::string filter;
};

/// Splits a choice-dialog result at its 256th character; nothing for "CANCEL".
std::optional<PeriodChoice> splitChoice(std::string_view result);

class PeriodDialog : public QDialog
{
    Q_OBJECT

public:
    /// `withFees`: the box "Sans les honoraires" of `frmchoix2`.
    PeriodDialog(explorer::ListWindow& window, bool withFees, QWidget* parent = nullptr);

    QDateEdit* startBox() const { return valdatedeb_; }
    QDateEdit* endBox() const { return valdatefin_; }
    /// The box "Sans les honoraires"; null in `frmchoix`.
    QCheckBox* feesBox() const { return check1_; }

    /// The result once the dialog closed: "CANCEL" until "Valider" accepted the period.
    const std::string& result() const { return monfiltre_; }

    /// "Valider": refuses a start year after the end year, else builds the result and closes.
    void validate();

private:
    explorer::ListWindow& window_;
    QDateEdit* valdatedeb_ = nullptr;
    QDateEdit* valdatefin_ = nullptr;
    QCheckBox* check1_ = nullptr;
    std::string monfiltre_{cancelledChoice};
};

/// `frmchoix`: the period dialog, modal over the window; returns its result and leaves it in the
/// window's public `monfiltre`.
std::string frmchoix(explorer::ListWindow& window);

/// `frmchoix2`: the same with the box "Sans les honoraires".
std::string frmchoix2(explorer::ListWindow& window);

} // namespace drf
