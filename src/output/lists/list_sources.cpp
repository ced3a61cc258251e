/*
 * Loads one owner's tables and the shared ones into a `ListSources`, so that producers work on
 * values in memory without going back to the installation. The owner's tables are read for
 * `propr`, while charge natures, titles, code lists and the form mapping are read without regard
 * to the owner.
 */
#include "computation/declaration_sources.h"
#include "computation/host_books.h"
#include "output/lists/annex_lists.h"
#include "tables/code_lists.h"
#include "tables/layouts.h"

namespace drf::lists {

ListSources readListSources(const tables::Installation& installation, int propr)
{
    const auto& data = installation.velmdata;
    ListSources sources;
    sources.owner = readOwner(installation, propr);
    // A missing foncier file leaves the vector empty, so producers that walk it find no paid rows.
    // The other tables get no such test here.
    auto foncier = tableFile(installation.velmdrfd, "foncier");
    if (std::filesystem::exists(foncier))
        sources.foncier = ownerRows<tables::Foncier>(installation.velmdrfd, "foncier", propr);
    sources.lots = ownerRows<tables::Lot>(data, "lot", propr);
    sources.mvtecr = ownerRows<tables::Mvtecr>(data, "mvtecr", propr);
    sources.annuite = ownerRows<tables::Annuite>(data, "annuite", propr);
    sources.echeancier = ownerRows<tables::Echeancier>(data, "echeancier", propr);
    sources.fourniss = ownerRows<tables::Fourniss>(data, "fourniss", propr);
    sources.charg = tables::readFile<tables::Nature>(tableFile(data, "charg"));
    sources.civilite = tables::readFile<tables::Civilite>(tableFile(data, "civilite"));
    sources.codeliste = tables::readFile<tables::Codeliste>(tables::codelistePath(installation));
    sources.mapping = readCerfaTables(installation.velmdrfd);
    return sources;
}

} // namespace drf::lists
