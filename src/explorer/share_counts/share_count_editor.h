#pragma once
/// The share-count editor `frmtantieme`: the toolbar of the list "Tantiemes", which edits in place
/// the name and the five share counts of the listed lots of a building, beside the running totals
/// of the five distribution keys over the listed lots, the building's five bases and the gaps.
///
/// The boxes show the lot of the list's current row at every change of it, the row that the list
/// builder selects after a fill included, read again from the host's `lot` table by the row's key
/// `code_fic`, with the bases of its building's own record; " Annuler" reads the lot again, and
/// moving to another row while a lot is edited drops the edit as " Annuler" does. " Valider"
/// writes the six fields of that lot and nothing else, under the host's row lock, and moves to
/// the next lot; a lot that has gone meanwhile, a locked row, a read-only table, an index that
/// cannot follow, a count that is no number or one that does not fit is told to the user, and
/// the editor stays in edit mode with nothing written.

#include "base/decimal.h"

#include <QWidget>

#include <array>

class QLabel;
class QLineEdit;
class QToolButton;

namespace drf::explorer {

class ListWindow;
class NumberBox;

class ShareCountEditor : public QWidget
{
public:
    enum Button
    {
        Modifier = 1,
        Imprimer,
        Valider,
        Annuler,
        First,
        Previous,
        Next,
        Last,
        Fermer,
    };

    ShareCountEditor(ListWindow& window, QWidget* parent);

    /// `e1` to `e5`: the totals of the listed rows, which the list builder gives after a fill.
    void setTotals(const std::array<Decimal, 5>& totals);
    const std::array<Decimal, 5>& totals() const { return totals_; }
    /// `mep`: 1 browse, 2 edit.
    void mep(int mode);
    bool editing() const { return editing_; }
    /// `lvitemdblclick`: presses " Modifier".
    void lvitemdblclick();

    QToolButton* button(Button which) const { return buttons_[which - 1]; }
    QLineEdit* nameBox() const { return txtnom_; }
    NumberBox* countBox(int key) const { return counts_[key - 1]; }
    QLineEdit* baseBox(int key) const { return bases_[key - 1]; }
    QLineEdit* gapBox(int key) const { return gaps_[key - 1]; }

private:
    void build();
    void clicked(int button);
    /// Shows the lot of list row `row` (none for -1).
    void fill(int row);
    void clear();
    void showGap(int key);
    void valider();

    ListWindow& window_;
    std::array<Decimal, 5> totals_{};
    std::array<Decimal, 5> totalsAtModifier_{};
    std::array<Decimal, 5> baseValues_{};
    bool editing_ = false;

    QLineEdit* txtnom_ = nullptr;
    QLineEdit* txtcode_ = nullptr;
    std::array<NumberBox*, 5> counts_{};
    std::array<QLineEdit*, 5> bases_{};
    std::array<QLineEdit*, 5> gaps_{};
    std::array<QLabel*, 5> keyNames_{};
    std::array<QToolButton*, 9> buttons_{};
};

} // namespace drf::explorer
