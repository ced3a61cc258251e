#pragma once
/// The list toolbars by class name. A list definition names the class of its toolbar; each fill
/// of the list replaces the toolbar `barnav` with a new one of that class. The toolbar being
/// replaced may be the one whose button asked for the fill, so it is released once its handler
/// has returned, never at once.

#include <QPointer>
#include <QWidget>

#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace drf::explorer {

class ListWindow;

class ToolbarRegistry
{
public:
    /// A new toolbar in `parent` (the explorer's `containernav`), working for `window`.
    using Factory = std::function<QWidget*(ListWindow& window, QWidget* parent)>;

    /// Registers a class; names are case-blind, and a second registration replaces the first.
    void add(std::string_view className, Factory factory);
    /// A new toolbar of `className` in `parent`; nullptr for a class that nobody registered.
    QWidget* create(std::string_view className, ListWindow& window, QWidget* parent) const;

private:
    std::map<std::string, Factory, std::less<>> factories_;
};

/// The toolbars that the explorer itself offers: the empty toolbar `clsvide`, the generic
/// bars `clsbarnavbrowser`, `clsbarnavexplorer` and `clsbarnavztab`, and the share-count editor
/// `frmtantieme`.
void registerExplorerToolbars(ToolbarRegistry& registry);

/// `barnav`: the current list toolbar of a window.
class CurrentToolbar
{
public:
    /// Releases the toolbar on display and creates one of `className`; none for an empty name.
    void replace(const ToolbarRegistry& registry, std::string_view className, ListWindow& window,
                 QWidget* parent);
    QWidget* barnav() const { return barnav_; }
    const std::string& className() const { return className_; }

private:
    QPointer<QWidget> barnav_;
    std::string className_;
};

} // namespace drf::explorer
