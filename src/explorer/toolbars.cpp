/*
 * Turns the class name from a list definition into a toolbar widget: the registry maps names to
 * factories, and CurrentToolbar swaps the widget on display for a new one. Registration and lookup
 * must both trim and lower-case the name, or a registered class would not be found.
 */
#include "explorer/toolbars.h"

#include "base/text.h"
#include "explorer/bars/command_bar.h"
#include "explorer/share_counts/share_count_editor.h"

namespace drf::explorer {

void ToolbarRegistry::add(std::string_view className, Factory factory)
{
    factories_[toLower(trim(className))] = std::move(factory);
}

QWidget* ToolbarRegistry::create(std::string_view className, ListWindow& window, QWidget* parent) const
{
    const auto found = factories_.find(toLower(trim(className)));
    return found == factories_.end() ? nullptr : found->second(window, parent);
}

void registerExplorerToolbars(ToolbarRegistry& registry)
{
    registry.add("clsvide", [](ListWindow&, QWidget* parent) {
        auto* empty = new QWidget(parent);
        empty->setObjectName("barnav");
        empty->hide();
        return empty;
    });
    registry.add("frmtantieme",
                 [](ListWindow& window, QWidget* parent) { return new ShareCountEditor(window, parent); });
    registerCommandBars(registry);
}

void CurrentToolbar::replace(const ToolbarRegistry& registry, std::string_view className, ListWindow& window,
                             QWidget* parent)
{
    if (barnav_ != nullptr) {
        // Deletion waits for the event loop, so without this the old bar would still show beside
        // its successor.
        barnav_->hide();
        barnav_->deleteLater();
    }
    className_ = std::string(trim(className));
    // An unregistered class also leaves barnav_ null, while className_ keeps the name.
    barnav_ = className_.empty() ? nullptr : registry.create(className_, window, parent);
}

} // namespace drf::explorer
