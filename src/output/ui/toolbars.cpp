/*
 * Fills the registry with one factory for each toolbar class name, so that a toolbar is built when
 * the registry runs its factory for a window. The helper wraps a set-up function and fixes the
 * order: create, set up, place, show. The factories share one services object through a shared
 * pointer.
 */
#include "output/ui/toolbars.h"

#include "output/ui/toolbars/declaration_toolbars.h"
#include "output/ui/toolbars/ledger_toolbars.h"
#include "output/ui/toolbars/list_toolbar.h"

namespace drf {

namespace {

using toolbars::GroupToolbar;

/// A toolbar set up by `setUp`, placed over the list once it has its buttons.
template <class SetUp>
explorer::ToolbarRegistry::Factory factory(std::shared_ptr<toolbars::ToolbarServices> services, SetUp setUp)
{
    // The toolbar gets the services by reference while the shared pointer stays in the closure, so
    // a registered factory has to outlive the toolbars it built.
    return
        [services = std::move(services), setUp](explorer::ListWindow& window, QWidget* parent) -> QWidget* {
            auto* toolbar = new GroupToolbar(window, *services, parent);
            setUp(*toolbar);
            toolbar->place();
            toolbar->show();
            return toolbar;
        };
}

} // namespace

void registerOutputToolbars(explorer::ToolbarRegistry& registry)
{
    registerOutputToolbars(registry, std::make_shared<toolbars::InstallationServices>());
}

void registerOutputToolbars(explorer::ToolbarRegistry& registry,
                            const std::shared_ptr<toolbars::ToolbarServices>& services)
{
    registry.add(
        "clstbannexes", factory(services, [](GroupToolbar& toolbar) {
            toolbar.showOnly({4, 5});
            toolbar.hideEmptyMenu(5, toolbars::PopupMenu::Filter, toolbars::listName(toolbar.window()));
            toolbar.ignoreDoubleClicks();
            toolbar.addNotice("Pour modifier, créer ou imprimer cette liste, utiliser le module Base - "
                              "option Annexes.");
        }));
    // The closures keep `bar` by reference. This holds because the span covers a constant array
    // with static storage, not a temporary.
    for (const auto& bar : toolbars::declarationBars())
        registry.add(bar.name, factory(services, [&bar](GroupToolbar& toolbar) {
                         toolbars::makeDeclarationToolbar(toolbar, bar);
                     }));
    for (const auto& bar : toolbars::ledgerBars())
        registry.add(bar.name, factory(services, [&bar](GroupToolbar& toolbar) {
                         toolbars::makeLedgerToolbar(toolbar, bar);
                     }));
    registry.add("clstbgarantie",
                 factory(services, [](GroupToolbar& toolbar) { toolbars::makeGuaranteeToolbar(toolbar); }));
}

} // namespace drf
