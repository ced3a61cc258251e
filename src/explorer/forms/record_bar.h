#pragma once
/// The record bar `clsbarnavfrm` of a record form: Modifier, Supprimer, Valider, Annuler, Fermer
/// and the four moves, each a picture of the Graphics folder beside its caption.

#include <QWidget>

#include <array>

class QToolButton;

namespace drf::tables {
struct Installation;
}

namespace drf::explorer {

class RecordBar : public QWidget
{
    Q_OBJECT
public:
    enum Button
    {
        Modifier = 1,
        Supprimer,
        Valider,
        Annuler,
        Fermer,
        First,
        Previous,
        Next,
        Last,
    };

    RecordBar(const tables::Installation& installation, QWidget* parent);

    /// `mepbarre`: 1 browse (Modifier, Supprimer, Fermer, and the moves when `navigation`), 2 edit
    /// (Valider and Annuler only); any other mode changes nothing.
    void mepbarre(int mode, bool navigation);
    QToolButton* button(Button which) const { return buttons_[which - 1]; }

signals:
    void clicked(int button);

private:
    std::array<QToolButton*, 9> buttons_{};
};

} // namespace drf::explorer
