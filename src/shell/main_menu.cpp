#include "shell/main_menu.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace drf::shell {

namespace {

QAction* addEntry(QMenu& menu, const QString& caption, const std::function<void()>& action)
{
    auto* entry = menu.addAction(caption);
    QObject::connect(entry, &QAction::triggered, &menu, [action] {
        if (action)
            action();
    });
    return entry;
}

QAction* addMarkedEntry(QMenu& menu, const QString& caption, const std::function<void()>& action)
{
    auto* entry = menu.addAction(caption);
    entry->setCheckable(true);
    QObject::connect(entry, &QAction::triggered, &menu, [entry, action](bool checked) {
        // The mark follows the state that the action changes, not the click.
        entry->setChecked(!checked);
        if (action)
            action();
    });
    return entry;
}

std::function<void()> listBarItem(const MenuActions& actions, int group, int item)
{
    return [click = actions.clickListBarItem, group, item] {
        if (click)
            click(group, item);
    };
}

} // namespace

void MenuMarks::setPaneShown(int pane, bool shown)
{
    if (pane >= 1 && pane <= 4 && panes[pane - 1] != nullptr)
        panes[pane - 1]->setChecked(shown);
}

MenuMarks buildMainMenu(QMenuBar& bar, const MenuActions& actions)
{
    MenuMarks marks;

    auto* fichier = bar.addMenu("&Fichier");
    fichier->setObjectName("fichier");
    addEntry(*fichier, "Tables Annexes", listBarItem(actions, 3, 2));
    addEntry(*fichier, "Paramétrage", listBarItem(actions, 3, 3));
    fichier->addSeparator();
    addEntry(*fichier, "Quitter", actions.quit)->setShortcut(QKeySequence::Quit);

    auto* traitement = bar.addMenu("&Traitements");
    traitement->setObjectName("traitement");
    addEntry(*traitement, "Calcul Déclaration tout propriétaire", actions.calculateAll);
    traitement->addSeparator();
    marks.autoCalculation = addMarkedEntry(*traitement, "Charger toutes les déclarations à chaque démarrage",
                                           actions.switchAutoCalculation);

    auto* affichage = bar.addMenu("&Affichage");
    affichage->setObjectName("affichage");
    const char* paneCaptions[] = {"Barre de raccourcis", "Liste hiérarchique", "Liste détaillée",
                                  "Visualiseur de documents"};
    for (int pane = 1; pane <= 4; ++pane)
        marks.panes[pane - 1] =
            addMarkedEntry(*affichage, paneCaptions[pane - 1], [switchPane = actions.switchPane, pane] {
                if (switchPane)
                    switchPane(pane);
            });
    marks.tabsAtFoot = addMarkedEntry(*affichage, "Onglets en pied", actions.switchTabsAtFoot);

    auto* outils = bar.addMenu("&Outils");
    outils->setObjectName("outils");
    addEntry(*outils, "Mise à jour des regroupements", actions.replaceGroupings);
    addEntry(*outils, "Compression des tables", actions.compressTables);

    auto* help = bar.addMenu("&?");
    help->setObjectName("newitem");
    addEntry(*help, "A Propos", actions.about);
    addEntry(*help, "Aide", listBarItem(actions, 3, 1));
    return marks;
}

} // namespace drf::shell
