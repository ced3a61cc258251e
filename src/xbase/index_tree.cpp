/*
 * Finds, adds and removes the entries of one tag's tree, working on decoded nodes cached by page
 * number. Searches go down from the root by comparing with the last entry of each child, then step
 * along the chain of leaves. Changes start with `descend`, which leaves its way down in `path_`;
 * `settle` or `removeEmpty` then climbs back along it, so no other descent may come between.
 * Changed nodes reach the pages only through `store`, which must run before the pages are flushed:
 * the header names a new root at once, while that root's page stays blank until then.
 */
#include "xbase/index_tree.h"

#include "base/error.h"
#include "xbase/index_header.h"

#include <algorithm>
#include <fmt/format.h>

namespace drf::xbase {

namespace {

/// Deeper than any tree of a 4 GB file with two children per node.
constexpr std::size_t maxDepth = 40;
/// Unchanged nodes kept in memory; changed ones stay until they are stored.
constexpr std::size_t cachedNodesLimit = 8192;
/// The most entries that a sorted insertion puts into one leaf before it splits the leaf and walks
/// down again: a few pages' worth, so that a split never moves more than that.
constexpr std::size_t sortedRunLimit = 256;

// Entries are ordered by key, then by record number, so equal keys have a fixed order and the pair
// identifies one entry. Record numbers are unsigned, hence compared rather than subtracted.
int compare(const NodeEntry& entry, std::string_view key, std::uint32_t recno)
{
    if (const int byKey = std::string_view(entry.key).compare(key); byKey != 0)
        return byKey;
    return entry.recno < recno ? -1 : (entry.recno > recno ? 1 : 0);
}

bool precedes(const NodeEntry& a, const NodeEntry& b)
{
    return compare(a, b.key, b.recno) < 0;
}

/// The first entry not less than the target (or greater, when `after`).
std::size_t firstNotBefore(const Node& node, std::string_view key, std::uint32_t recno, bool after)
{
    // With entries (A,1), (A,3), (B,2) and target (A,3), the result is 1, or 2 with `after`. The
    // binary search relies on the order that `cached` checks when it loads a node.
    const auto found =
        std::partition_point(node.entries.begin(), node.entries.end(), [&](const NodeEntry& entry) {
            const int order = compare(entry, key, recno);
            return after ? order <= 0 : order < 0;
        });
    return static_cast<std::size_t>(found - node.entries.begin());
}

std::size_t firstKeyNotBefore(const Node& node, std::string_view key)
{
    // Goes by key alone, so among equal keys it lands on the one with the lowest record number.
    const auto found = std::partition_point(node.entries.begin(), node.entries.end(),
                                            [&](const NodeEntry& entry) { return entry.key < key; });
    return static_cast<std::size_t>(found - node.entries.begin());
}

} // namespace

TagTree::TagTree(IndexPages& pages, std::string tagName, std::uint32_t headerOffset, KeyFormat format)
    : pages_(pages)
    , tagName_(std::move(tagName))
    , headerOffset_(headerOffset)
    , format_(format)
{}

// `cached` recognizes these errors by their opening words, so the two texts must change together.
void TagTree::garbled(std::uint32_t page, const std::string& reason) const
{
    throw Error(fmt::format("Index abîmé : {}, étiquette {} : page 0x{:X} : {}", pages_.fileName(), tagName_,
                            page, reason));
}

void TagTree::checkKey(std::string_view key) const
{
    if (key.size() != format_.keyLength)
        throw Error(fmt::format("Clé de {} octets pour l'étiquette {} de {} (clés de {} octets)", key.size(),
                                tagName_, pages_.fileName(), format_.keyLength));
}

std::uint32_t TagTree::root()
{
    // The header is read on first use only; after that `setRoot` keeps the value current and
    // `forget` clears it.
    if (!root_) {
        try {
            root_ = rootOf(pages_.read(headerOffset_));
        } catch (const Error& error) {
            throw error.withContext(
                fmt::format("Index abîmé : {}, étiquette {}", pages_.fileName(), tagName_));
        }
    }
    return *root_;
}

const Node& TagTree::node(std::uint32_t page)
{
    return cached(page);
}

TagTree::CachedNode* TagTree::lookUp(std::uint32_t page)
{
    const auto number = page / pageSize;
    return number < nodes_.size() ? nodes_[number].get() : nullptr;
}

// The slot must be empty, or `cachedCount_` would count one node twice. Growing `nodes_` moves
// only the pointers, not the nodes, so a reference to one node stays valid while others are
// loaded.
TagTree::CachedNode& TagTree::keep(std::uint32_t page, Node node)
{
    const auto number = page / pageSize;
    if (number >= nodes_.size())
        nodes_.resize(number + 1);
    nodes_[number] = std::make_unique<CachedNode>(CachedNode{std::move(node)});
    ++cachedCount_;
    return *nodes_[number];
}

void TagTree::markChanged(CachedNode& cached, std::uint32_t page)
{
    // A page is listed once per change from unchanged to changed, which keeps `changedCount_`
    // equal to the number of changed nodes in the cache.
    if (cached.changed)
        return;
    cached.changed = true;
    ++changedCount_;
    changedPages_.push_back(page);
}

Node& TagTree::cached(std::uint32_t page)
{
    // Slots are numbered by page / 512, so 0x610 would otherwise pass for the page at 0x600. This
    // also refuses `noPage`, which leaves a remainder of 511.
    if (page % pageSize != 0)
        garbled(page, "pointeur de page invalide");
    if (auto* found = lookUp(page))
        return found->node;
    try {
        auto decoded = decodeNode(pages_.read(page), page, format_);
        for (std::size_t i = 1; i < decoded.entries.size(); ++i)
            if (!precedes(decoded.entries[i - 1], decoded.entries[i]))
                garbled(page, "entrées dans le désordre");
        return keep(page, std::move(decoded)).node;
    } catch (const Error& error) {
        // An error from `garbled` already names the file and tag; only those from reading or
        // decoding still need that context.
        if (std::string_view(error.what()).starts_with("Index abîmé"))
            throw;
        throw error.withContext(fmt::format("Index abîmé : {}, étiquette {}", pages_.fileName(), tagName_));
    }
}

Node& TagTree::changeNode(std::uint32_t page)
{
    auto& found = cached(page);
    markChanged(*lookUp(page), page);
    return found;
}

std::uint32_t TagTree::addNode(Node node)
{
    const auto page = pages_.allocate(1);
    markChanged(keep(page, std::move(node)), page);
    return page;
}

std::uint32_t TagTree::child(const Node& parent, std::size_t slot, std::size_t depth)
{
    const auto page = parent.entries[slot].child;
    // Depth is 1 just below the root. The limit ends a descent whose child pointers form a loop.
    if (depth >= maxDepth)
        garbled(page, "arbre trop profond");
    const Node& found = node(page);
    if (found.root)
        garbled(page, "racine sous un autre nœud");
    if (found.leaf) {
        // The first leaf reached sets the depth for the others; it is cleared when the tree gets a
        // new root or shrinks to a single leaf.
        if (leafDepth_ && *leafDepth_ != depth)
            garbled(page, "feuilles à des profondeurs différentes");
        leafDepth_ = depth;
    }
    return page;
}

TagTree::Spot TagTree::first()
{
    trimCache();
    auto page = root();
    for (std::size_t depth = 1; !node(page).leaf; ++depth)
        page = child(node(page), 0, depth);
    // An empty tree is a root leaf without entries, and gives the end spot, whose page is
    // `noPage`.
    return node(page).entries.empty() ? Spot{} : Spot{page, 0};
}

TagTree::Spot TagTree::last()
{
    trimCache();
    auto page = root();
    for (std::size_t depth = 1; !node(page).leaf; ++depth)
        page = child(node(page), node(page).entries.size() - 1, depth);
    const auto count = node(page).entries.size();
    return count == 0 ? Spot{} : Spot{page, count - 1};
}

TagTree::Spot TagTree::lowerBound(std::string_view key)
{
    trimCache();
    auto page = root();
    for (std::size_t depth = 1; !node(page).leaf; ++depth) {
        // An interior entry repeats the last entry of its child, so the first one not before the
        // key leads to the leaf wanted; if there is none, the key lies beyond the whole tree.
        const auto slot = firstKeyNotBefore(node(page), key);
        if (slot == node(page).entries.size())
            return Spot{};
        page = child(node(page), slot, depth);
    }
    const auto index = firstKeyNotBefore(node(page), key);
    if (index < node(page).entries.size())
        return Spot{page, index};
    // Running off the leaf's end leads to the first entry of the next leaf, or to the end spot
    // when there is none, as when the root is itself the leaf.
    const auto right = rightLeaf(page);
    return right == noPage ? Spot{} : Spot{right, 0};
}

TagTree::Spot TagTree::lowerBound(std::string_view key, std::uint32_t recno, bool after)
{
    trimCache();
    auto page = root();
    for (std::size_t depth = 1; !node(page).leaf; ++depth) {
        // `after` applies on the way down too: a child whose last entry equals the target is
        // passed over, since nothing in it can be greater.
        const auto slot = firstNotBefore(node(page), key, recno, after);
        if (slot == node(page).entries.size())
            return Spot{};
        page = child(node(page), slot, depth);
    }
    const auto index = firstNotBefore(node(page), key, recno, after);
    if (index < node(page).entries.size())
        return Spot{page, index};
    const auto right = rightLeaf(page);
    return right == noPage ? Spot{} : Spot{right, 0};
}

// The spot must be on an entry: from the end spot, `cached` throws on `noPage`.
TagTree::Spot TagTree::next(Spot spot)
{
    if (spot.index + 1 < node(spot.page).entries.size())
        return Spot{spot.page, spot.index + 1};
    const auto right = rightLeaf(spot.page);
    return right == noPage ? Spot{} : Spot{right, 0};
}

std::optional<TagTree::Spot> TagTree::previous(Spot spot)
{
    // Before the end spot comes the last entry of the tree. No value means that nothing precedes
    // the spot.
    if (spot.page == noPage) {
        const auto end = last();
        return end.page == noPage ? std::nullopt : std::optional(end);
    }
    if (spot.index > 0)
        return Spot{spot.page, spot.index - 1};
    const auto left = leftLeaf(spot.page);
    if (left == noPage)
        return std::nullopt;
    return Spot{left, node(left).entries.size() - 1};
}

// Checks the link from both sides and that keys go up across it, so a garbled chain cannot lead
// round in a loop. The cache may be trimmed here, so a caller keeps page numbers, not node
// references, across a step.
std::uint32_t TagTree::rightLeaf(std::uint32_t page)
{
    trimCache();
    const auto right = node(page).right;
    if (right == noPage)
        return noPage;
    const Node& next = node(right);
    const Node& current = node(page);
    if (!next.leaf || next.root || next.left != page || current.entries.empty() ||
        !precedes(current.entries.back(), next.entries.front()))
        garbled(right, "chaînage des feuilles rompu");
    return right;
}

std::uint32_t TagTree::leftLeaf(std::uint32_t page)
{
    trimCache();
    const auto left = node(page).left;
    if (left == noPage)
        return noPage;
    const Node& before = node(left);
    const Node& current = node(page);
    if (!before.leaf || before.root || before.right != page || current.entries.empty() ||
        !precedes(before.entries.back(), current.entries.front()))
        garbled(left, "chaînage des feuilles rompu");
    return left;
}

std::uint32_t TagTree::descend(std::string_view key, std::uint32_t recno)
{
    auto& path = path_;
    path.clear();
    auto page = root();
    for (std::size_t depth = 1;; ++depth) {
        const auto& current = node(page);
        if (current.leaf)
            break;
        // A target beyond the last entry goes to the last child, where `lowerBound` would stop: an
        // insertion needs a leaf even then. `path_` gets the interior nodes from the root down,
        // with the slot taken in each, but not the leaf.
        const auto slot = std::min(firstNotBefore(current, key, recno, false), current.entries.size() - 1);
        path.push_back({page, slot});
        page = child(current, slot, depth);
    }
    return page;
}

bool TagTree::insert(std::string_view key, std::uint32_t recno)
{
    checkKey(key);
    trimCache();
    const auto leaf = descend(key, recno);
    const auto index = firstNotBefore(node(leaf), key, recno, false);
    const auto& entries = node(leaf).entries;
    // The same key with the same record number is refused before the node is marked changed; the
    // same key with another record is a new entry.
    if (index < entries.size() && compare(entries[index], key, recno) == 0)
        return false;
    insertEntry(changeNode(leaf), index, NodeEntry{IndexKey(key), recno, noPage}, format_);
    settle(leaf);
    return true;
}

// The entries must come sorted by key and record number. Each round descends once, gives one leaf
// the run of entries that belongs there, and settles it before the next descent, since a split
// changes which leaf comes next.
std::size_t TagTree::insertSorted(std::span<const IndexEntry> entries)
{
    std::size_t added = 0;
    std::vector<NodeEntry> merged;
    for (std::size_t at = 0; at < entries.size();) {
        checkKey(entries[at].key);
        trimCache();
        const auto leaf = descend(entries[at].key, entries[at].recno);
        const auto& held = node(leaf).entries;
        // The entries up to the leaf's last one belong in it; the last leaf takes any that follow.
        const bool lastLeaf = node(leaf).right == noPage || held.empty();
        auto end = at + 1;
        while (end < entries.size() && end - at < sortedRunLimit &&
               (lastLeaf || compare(held.back(), entries[end].key, entries[end].recno) >= 0))
            ++end;
        if (lastLeaf && (held.empty() || compare(held.back(), entries[at].key, entries[at].recno) < 0)) {
            // All of them follow the last entry (appended records): they go at the leaf's end,
            // measured one by one, instead of the leaf being merged and measured anew.
            added += appendToLast(leaf, entries.subspan(at, end - at));
            at = end;
            settle(leaf);
            continue;
        }
        merged.clear();
        merged.reserve(held.size() + (end - at));
        // Merges two sorted runs, dropping pairs found in the leaf or repeated in the input: 10,
        // 20, 40 with 20, 30, 30 gives 10, 20, 30, 40 and adds one.
        auto old = held.begin();
        for (auto i = at; i < end; ++i) {
            const auto& entry = entries[i];
            checkKey(entry.key);
            while (old != held.end() && compare(*old, entry.key, entry.recno) < 0)
                merged.push_back(*old++);
            const bool present = (old != held.end() && compare(*old, entry.key, entry.recno) == 0) ||
                                 (!merged.empty() && compare(merged.back(), entry.key, entry.recno) == 0);
            if (present)
                continue;
            merged.push_back(NodeEntry{entry.key, entry.recno, noPage});
            ++added;
        }
        merged.insert(merged.end(), old, held.end());
        at = end;
        // Nothing new came in, so the leaf is left unmarked and need not be written.
        if (merged.size() == held.size())
            continue;
        auto& changed = changeNode(leaf);
        changed.entries.swap(merged);
        measure(changed, format_);
        settle(leaf);
    }
    return added;
}

std::size_t TagTree::appendToLast(std::uint32_t leaf, std::span<const IndexEntry> entries)
{
    auto& changed = changeNode(leaf);
    const auto held = changed.entries.size();
    changed.entries.reserve(held + entries.size());
    for (const auto& entry : entries) {
        checkKey(entry.key);
        // The input is sorted, so a repeated pair can only equal the entry just before it.
        if (!changed.entries.empty() && compare(changed.entries.back(), entry.key, entry.recno) == 0)
            continue;
        changed.entries.push_back(NodeEntry{entry.key, entry.recno, noPage});
    }
    measureAppended(changed, held, format_);
    return changed.entries.size() - held;
}

bool TagTree::remove(std::string_view key, std::uint32_t recno)
{
    checkKey(key);
    trimCache();
    const auto leaf = descend(key, recno);
    const auto index = firstNotBefore(node(leaf), key, recno, false);
    const auto& entries = node(leaf).entries;
    if (index == entries.size() || compare(entries[index], key, recno) != 0)
        return false;
    auto& changed = changeNode(leaf);
    eraseEntry(changed, index, format_);
    // A leaf is taken out of the tree once empty, unless it is the root, which may stay empty.
    // Otherwise `settle` corrects the parent in case the last entry went.
    if (changed.entries.empty() && !path_.empty())
        removeEmpty(leaf);
    else
        settle(leaf);
    return true;
}

// The node needs at least one entry: its last one is what the parent searches by.
NodeEntry TagTree::entryFor(std::uint32_t page)
{
    const auto& lastEntry = node(page).entries.back();
    return NodeEntry{lastEntry.key, lastEntry.recno, page};
}

// Climbs `path_` from a changed node, splitting what no longer fits and renewing the parent's
// entry for it. Adding 60 to a leaf that ended with 50 changes its entry in the parent, and goes
// on upward as long as that entry was the last of its node.
void TagTree::settle(std::uint32_t page)
{
    auto& path = path_;
    for (;;) {
        const auto added = splitUntilFits(page);
        // Tested before the last entry is looked at, because a root leaf may be empty. After
        // `growRoot` the new root goes through the loop again, as it may itself need splitting.
        if (path.empty()) {
            if (added.empty())
                return;
            page = growRoot(page, added);
            continue;
        }
        const auto [parentPage, slot] = path.back();
        path.pop_back();
        const auto& last = node(page).entries.back();
        const auto& stored = node(parentPage).entries[slot];
        // No split and the same last entry: the nodes above have nothing to change. What remains
        // in `path_` is cleared by the next descent.
        if (added.empty() && stored.key == last.key && stored.recno == last.recno)
            return;
        auto& entries = changeNode(parentPage).entries;
        entries[slot] = entryFor(page);
        for (std::size_t i = 0; i < added.size(); ++i)
            entries.insert(entries.begin() + static_cast<std::ptrdiff_t>(slot + 1 + i), entryFor(added[i]));
        page = parentPage;
    }
}

std::vector<std::uint32_t> TagTree::splitUntilFits(std::uint32_t page)
{
    std::vector<std::uint32_t> added;
    auto current = page;
    while (!fits(node(current), format_)) {
        const Node& full = node(current);
        // The rightmost node gives up only its last entry, so that keys added in rising order
        // leave full pages behind: of 30 entries it keeps up to 29, where a node in the middle
        // keeps up to 15.
        const auto half = full.right == noPage ? full.entries.size() - 1 : full.entries.size() / 2;
        // What is kept fits by this limit, so only the new right-hand node has to be tested again.
        const auto keep = std::max<std::size_t>(1, std::min(half, fittingPrefix(full, format_)));
        current = splitOff(current, keep);
        added.push_back(current);
    }
    return added;
}

// Moves the entries from `keep` on to a new page at the right. Nodes hold no pointer to their
// parent, so children that move along need no change; the caller adds the new page to the parent.
std::uint32_t TagTree::splitOff(std::uint32_t page, std::size_t keep)
{
    auto& left = changeNode(page);
    Node right;
    right.leaf = left.leaf;
    right.left = page;
    right.right = left.right;
    right.entries.assign(std::make_move_iterator(left.entries.begin() + static_cast<std::ptrdiff_t>(keep)),
                         std::make_move_iterator(left.entries.end()));
    left.entries.resize(keep);
    // Has to follow the move and precede any other measuring, as it works from the measures `left`
    // had when whole.
    measureSplit(left, right, format_);
    const auto oldRight = left.right;
    const auto added = addNode(std::move(right));
    changeNode(page).right = added;
    // The old neighbour must point back to the new page, or `rightLeaf` would report a broken
    // chain.
    if (oldRight != noPage)
        changeNode(oldRight).left = added;
    return added;
}

std::uint32_t TagTree::growRoot(std::uint32_t oldRoot, const std::vector<std::uint32_t>& added)
{
    // `child` refuses a node marked root below another, so the old root loses its mark before it
    // becomes a child.
    changeNode(oldRoot).root = false;
    Node top;
    top.root = true;
    top.entries.push_back(entryFor(oldRoot));
    for (auto page : added)
        top.entries.push_back(entryFor(page));
    const auto page = addNode(std::move(top));
    setRoot(page);
    return page;
}

// Needs a `path_` that is not empty. Takes out the page and its entry in the parent, and goes on
// upward while that leaves the parent empty too.
void TagTree::removeEmpty(std::uint32_t page)
{
    auto& path = path_;
    for (;;) {
        unlink(page);
        const auto [parentPage, slot] = path.back();
        path.pop_back();
        auto& parent = changeNode(parentPage);
        parent.entries.erase(parent.entries.begin() + static_cast<std::ptrdiff_t>(slot));
        if (!parent.entries.empty()) {
            settle(parentPage);
            return;
        }
        // The root lost its last child. It becomes an empty leaf on the same page, so the header
        // still points to the right place.
        if (path.empty()) {
            parent.leaf = true;
            parent.left = parent.right = noPage;
            measure(parent, format_);
            leafDepth_.reset();
            return;
        }
        page = parentPage;
    }
}

void TagTree::unlink(std::uint32_t page)
{
    const auto left = node(page).left;
    const auto right = node(page).right;
    if (left != noPage)
        changeNode(left).right = right;
    if (right != noPage)
        changeNode(right).left = left;
    // Looked up after the neighbours, whose loading can resize `nodes_`. The page may still be
    // listed in `changedPages_`; `store` skips it because its slot is empty.
    if (auto& slot = nodes_[page / pageSize]) {
        changedCount_ -= slot->changed ? 1 : 0;
        --cachedCount_;
        slot.reset();
    }
}

void TagTree::setRoot(std::uint32_t page)
{
    auto header = pages_.read(headerOffset_);
    xbase::setRoot(header, page);
    pages_.write(headerOffset_, header);
    root_ = page;
    leafDepth_.reset();
}

// Builds the tree from the leaves up, from entries already sorted and without repeated pairs. No
// entries at all give a single empty root leaf.
void TagTree::build(const std::vector<IndexEntry>& entries)
{
    std::vector<Node> leaves(1);
    leaves.back().leaf = true;
    for (const auto& entry : entries) {
        auto& current = leaves.back();
        insertEntry(current, current.entries.size(), NodeEntry{entry.key, entry.recno, noPage}, format_);
        // The entry that overflows a leaf moves to a new one, so leaves are filled as far as they
        // go. The size test keeps a lone entry where it is.
        if (current.entries.size() > 1 && !fits(current, format_)) {
            Node next;
            next.leaf = true;
            insertEntry(next, 0, current.entries.back(), format_);
            eraseEntry(current, current.entries.size() - 1, format_);
            leaves.push_back(std::move(next));
        }
    }
    auto level = buildLevel(std::move(leaves));
    while (level.size() > 1) {
        const auto capacity = interiorCapacity(format_.keyLength);
        std::vector<Node> parents;
        for (std::size_t i = 0; i < level.size(); ++i) {
            // With a capacity of 10, 25 nodes get three parents, of 10, 10 and 5 children.
            if (i % capacity == 0)
                parents.emplace_back();
            parents.back().entries.push_back(entryFor(level[i]));
        }
        level = buildLevel(std::move(parents));
    }
    changeNode(level.front()).root = true;
    setRoot(level.front());
}

// The pages are consecutive, so siblings follow from the position: for three nodes from 0x400, the
// middle one at 0x600 has 0x400 on its left and 0x800 on its right.
std::vector<std::uint32_t> TagTree::buildLevel(std::vector<Node> nodes)
{
    const auto first = pages_.allocate(nodes.size());
    std::vector<std::uint32_t> pages;
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        const auto page = first + static_cast<std::uint32_t>(i * pageSize);
        nodes[i].left = i == 0 ? noPage : page - static_cast<std::uint32_t>(pageSize);
        nodes[i].right = i + 1 == nodes.size() ? noPage : page + static_cast<std::uint32_t>(pageSize);
        markChanged(keep(page, std::move(nodes[i])), page);
        pages.push_back(page);
    }
    return pages;
}

void TagTree::store()
{
    // A page can be listed twice if its node was dropped and loaded again, or have no node any
    // more; the `changed` mark makes sure that it is encoded at most once.
    for (auto page : changedPages_)
        if (auto* cached = lookUp(page); cached && cached->changed) {
            pages_.write(page, encodeNode(cached->node, format_));
            cached->changed = false;
        }
    changedPages_.clear();
    changedCount_ = 0;
}

// Unstored changes are lost. Needed once the pages underneath have been discarded or reloaded,
// since cached nodes would otherwise hide what is there now.
void TagTree::forget()
{
    nodes_.clear();
    changedPages_.clear();
    cachedCount_ = changedCount_ = 0;
    root_.reset();
    leafDepth_.reset();
}

// Drops all unchanged nodes at once when there are more than 8192. Changed ones must stay, as
// `pages_` does not have their contents yet. Node references may dangle afterwards, so operations
// call this before they take any.
void TagTree::trimCache()
{
    if (cachedCount_ - changedCount_ <= cachedNodesLimit)
        return;
    for (auto& slot : nodes_)
        if (slot && !slot->changed) {
            slot.reset();
            --cachedCount_;
        }
}

} // namespace drf::xbase
