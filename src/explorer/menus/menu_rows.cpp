/*
 * Reads a menu's rows from `tmenu`, drops those without a positive number and sorts the rest. The
 * index in the result plus one is the position that a pop-up menu reports for the row.
 */
#include "explorer/menus/menu_rows.h"

#include "base/text.h"
#include "explorer/selection.h"
#include "platform/path.h"
#include "tables/layouts.h"

#include <algorithm>

namespace drf::explorer {

int nbarValue(const tables::Tmenu& row)
{
    return cellNumber(row.nbar);
}

bool isSeparator(std::string_view caption)
{
    return trim(caption) == "\\-";
}

std::vector<tables::Tmenu> menuRows(const tables::Installation& installation, std::string_view name,
                                    std::string_view type)
{
    const auto path = platform::findNoCase(installation.velmdrfs, "tmenu.dbf")
                          .value_or(installation.velmdrfs / "tmenu.dbf");
    auto table = xbase::Table::open(path, xbase::OpenMode::ReadOnly);
    auto rows = tables::readWhere<tables::Tmenu>(table, {}, [&](const tables::Tmenu& row) {
        // `type` is compared as given, so it must come without surrounding blanks, while `name` is
        // trimmed here.
        return trim(row.nomform) == trim(name) && trim(row.type) == type && nbarValue(row) > 0;
    });
    std::stable_sort(rows.begin(), rows.end(), [](const tables::Tmenu& a, const tables::Tmenu& b) {
        // Text order puts "10" before "2", but " 2" before "10": leading blanks count.
        return trimRight(a.nbar) < trimRight(b.nbar);
    });
    return rows;
}

} // namespace drf::explorer
