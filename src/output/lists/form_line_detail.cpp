/// The paid rows behind each form line: the list that a declaration's detail button filters on a
/// line number.

#include "output/lists/list_cursor.h"

#include "base/text.h"

#include <set>
#include <tuple>

namespace drf::lists {

namespace {

/// A form line number with a (grouping code, contribution flag) pair that feeds it.
struct Feed
{
    std::string rub;
    int groupe = 0;
    int crl = 0;

    friend bool operator<(const Feed& a, const Feed& b)
    {
        return std::tie(a.rub, a.groupe, a.crl) < std::tie(b.rub, b.groupe, b.crl);
    }
};

std::set<Feed> feeds(const CerfaTables& mapping, std::string_view formCode)
{
    std::set<Feed> found;
    for (const auto& line : mapping.cerfa) {
        if (!sameKey(trim(line.cerfa), formCode) || trim(line.rub).empty())
            continue;
        for (const auto& sum : mapping.terms.cerfar)
            if (trim(sum.cerfa) == trim(line.cerfa) && trim(sum.ordre) == trim(line.ordre))
                found.insert({line.rub, sum.groupe, sum.crl});
    }
    return found;
}

} // namespace

CursorPtr etatdetail(const ListSources& sources, const TreeNode& node, int meuble)
{
    if (!handlesLevel(node, 3))
        return nullptr;
    auto lines = feeds(sources.mapping, Nometat(sources.owner));
    auto columns = foncierColumns();
    columns.push_back(textColumn("rub", 3));
    auto cursor = std::make_shared<Cursor>("resultat", std::move(columns));
    for (const auto& row : sources.foncier) {
        if (row.meuble != meuble || !inPropertyNode(node, row.propr, row.imm, row.lot))
            continue;
        for (const auto& feed : lines) {
            if (feed.groupe != row.regroup || feed.crl != row.crl)
                continue;
            auto values = foncierValues(row);
            values.emplace_back(feed.rub);
            cursor->append(values);
        }
    }
    return cursor;
}

} // namespace drf::lists
