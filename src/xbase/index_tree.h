#pragma once
/// The B+ tree of one tag: finding entries, and inserting and removing them as the format requires.
///
/// Nodes are decoded once and kept; changed ones are encoded back into pages by `store`. A change
/// splits a node that overflows (a removal can do it too, as keys compress less), mends the
/// sibling links on both sides, adds the new node to its parent and, when the root splits, makes
/// a new root. When a node's last entry changes, its ancestors' entries follow. A node left empty
/// is unlinked from its level and dropped from its parent; the last one of all turns the root back
/// into an empty leaf. Half-empty nodes are not merged.
///
/// Reading checks what it follows: a child that claims to be a root, leaves at two depths, a sibling
/// that does not point back or whose keys do not follow, and a tree deeper than any real one are
/// each an `Error` naming the file and the tag. That also ends any cycle in the pointers.

#include "xbase/index_node.h"
#include "xbase/index_pages.h"

#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace drf::xbase {

class TagTree
{
public:
    /// A place in the leaves; `page == noPage` is past the last entry.
    struct Spot
    {
        std::uint32_t page = noPage;
        std::size_t index = 0;
    };

    TagTree(IndexPages& pages, std::string tagName, std::uint32_t headerOffset, KeyFormat format);

    const KeyFormat& format() const { return format_; }
    const std::string& tagName() const { return tagName_; }

    const Node& node(std::uint32_t page);
    Spot first();
    Spot last();
    /// The first entry whose key is not less than `key`.
    Spot lowerBound(std::string_view key);
    /// The first entry not less than (`key`, `recno`), or greater when `after`.
    Spot lowerBound(std::string_view key, std::uint32_t recno, bool after = false);
    Spot next(Spot spot);
    /// Nothing before the first entry.
    std::optional<Spot> previous(Spot spot);
    /// The neighbouring leaves, checked; `noPage` at the ends.
    std::uint32_t rightLeaf(std::uint32_t page);
    std::uint32_t leftLeaf(std::uint32_t page);

    /// False when the tree already holds this entry.
    bool insert(std::string_view key, std::uint32_t recno);
    /// Inserts `entries`, sorted in (key, record number) order, in one walk along the leaves: each
    /// leaf is reached once for the run of entries that belong in it, rather than once per entry.
    /// Entries the tree already holds, or given twice, are skipped. Returns how many were added.
    std::size_t insertSorted(std::span<const IndexEntry> entries);
    /// False when the tree has no such entry.
    bool remove(std::string_view key, std::uint32_t recno);
    /// Replaces the tree with new pages holding `entries`, which are sorted and distinct.
    void build(const std::vector<IndexEntry>& entries);

    /// Encodes every changed node into its page.
    void store();
    /// Forgets every node (after the file changed under us, or changes were dropped).
    void forget();

private:
    struct PathStep
    {
        std::uint32_t page;
        std::size_t slot;
    };

    std::uint32_t root();
    Node& cached(std::uint32_t page);
    Node& changeNode(std::uint32_t page);
    std::uint32_t addNode(Node node);
    [[noreturn]] void garbled(std::uint32_t page, const std::string& reason) const;
    void checkKey(std::string_view key) const;
    std::uint32_t child(const Node& parent, std::size_t slot, std::size_t depth);
    /// The leaf where (key, recno) belongs; `path_` gets the interior nodes above it.
    std::uint32_t descend(std::string_view key, std::uint32_t recno);
    /// Mends what a change of `page` broke, from there up along `path_`.
    void settle(std::uint32_t page);
    /// Adds entries that all follow the last leaf's entries at its end; returns how many.
    std::size_t appendToLast(std::uint32_t leaf, std::span<const IndexEntry> entries);
    std::vector<std::uint32_t> splitUntilFits(std::uint32_t page);
    std::uint32_t splitOff(std::uint32_t page, std::size_t keep);
    std::uint32_t growRoot(std::uint32_t oldRoot, const std::vector<std::uint32_t>& added);
    void removeEmpty(std::uint32_t page);
    void unlink(std::uint32_t page);
    NodeEntry entryFor(std::uint32_t page);
    void setRoot(std::uint32_t page);
    std::vector<std::uint32_t> buildLevel(std::vector<Node> nodes);
    void trimCache();

    IndexPages& pages_;
    std::string tagName_;
    std::uint32_t headerOffset_;
    KeyFormat format_;
    std::optional<std::uint32_t> root_;
    std::optional<std::size_t> leafDepth_;
    /// A decoded node, and whether it changed since it was last stored.
    struct CachedNode
    {
        Node node;
        bool changed = false;
    };
    CachedNode* lookUp(std::uint32_t page);
    CachedNode& keep(std::uint32_t page, Node node);
    void markChanged(CachedNode& cached, std::uint32_t page);

    /// By page number: pages are dense, so this costs a pointer per page of the file at most.
    std::vector<std::unique_ptr<CachedNode>> nodes_;
    std::vector<PathStep> path_;
    std::vector<std::uint32_t> changedPages_;
    std::size_t cachedCount_ = 0;
    std::size_t changedCount_ = 0;
};

} // namespace drf::xbase
