/*
 * Builds a row of nine tool buttons and switches them between a browse and an edit state. One
 * numbering from 1 to 9 links the look table, the object names, the emitted signal and the
 * `Button` values, so a change of order in one must be made in all.
 */
#include "explorer/forms/record_bar.h"

#include "explorer/bars/graphics.h"

#include <QHBoxLayout>
#include <QToolButton>

namespace drf::explorer {

namespace {

struct ButtonLook
{
    // Null for a button that shows only its picture; the tip then also serves as its accessible
    // name.
    const char* caption;
    const char* picture;
    const char* tip;
};

constexpr ButtonLook looks[] = {
    {"Modifier", "modifier.bmp", nullptr},
    {"Supprimer", "supprimer.bmp", nullptr},
    {"Valider", "valider.bmp", nullptr},
    {"Annuler", "annuler.bmp", nullptr},
    {"Fermer", "quitter.bmp", nullptr},
    {nullptr, "premier.bmp", "Premier enregistrement"},
    {nullptr, "precedent.bmp", "Enregistrement précédent"},
    {nullptr, "suivant.bmp", "Enregistrement suivant"},
    {nullptr, "dernier.bmp", "Dernier enregistrement"},
};

} // namespace

RecordBar::RecordBar(const tables::Installation& installation, QWidget* parent)
    : QWidget(parent)
{
    setObjectName("barnavstd1");
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    for (int i = 0; i < 9; ++i) {
        const auto& look = looks[i];
        auto* button = new QToolButton(this);
        button->setObjectName(QString("command%1").arg(i + 1));
        button->setIcon(graphicsPicture(installation, look.picture));
        if (look.caption != nullptr) {
            button->setText(QString::fromUtf8(look.caption));
            button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        } else {
            button->setToolTip(QString::fromUtf8(look.tip));
            button->setAccessibleName(QString::fromUtf8(look.tip));
            // Arrows stand in when the picture could not be loaded: indexes 5 and 6 (First,
            // Previous) point left, 7 and 8 right.
            if (button->icon().isNull())
                button->setArrowType(i == 5 || i == 6 ? Qt::LeftArrow : Qt::RightArrow);
        }
        button->setAutoRaise(false);
        // The index is captured by value, since the loop variable is gone when a click arrives.
        // Index 0 emits 1, which is `Modifier`.
        connect(button, &QToolButton::clicked, this, [this, i] { emit clicked(i + 1); });
        buttons_[static_cast<std::size_t>(i)] = button;
        row->addWidget(button);
        if (i == 4)
            row->addSpacing(8);
    }
    row->addStretch();
}

void RecordBar::mepbarre(int mode, bool navigation)
{
    // Takes the one-based button number. Visibility and enabling change together, so a hidden
    // button cannot be triggered by a programmed click either.
    auto set = [this](int which, bool on) {
        auto* button = buttons_[static_cast<std::size_t>(which - 1)];
        button->setVisible(on);
        button->setEnabled(on);
    };
    if (mode == 1) {
        for (int which : {Modifier, Supprimer, Fermer})
            set(which, true);
        set(Valider, false);
        set(Annuler, false);
        for (int which : {First, Previous, Next, Last})
            set(which, navigation);
    } else if (mode == 2) {
        for (int which = Modifier; which <= Last; ++which)
            set(which, which == Valider || which == Annuler);
    }
}

} // namespace drf::explorer
