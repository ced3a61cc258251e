/*
 * Gathers in one FormSources what the writers read, from the tables of the installation and the
 * owner's declaration.
 */
#include "computation/cerfa_tables.h"
#include "computation/declaration_sources.h"
#include "computation/host_books.h"
#include "output/xfdf/return_forms.h"
#include "tables/code_lists.h"
#include "tables/layouts.h"

namespace drf::xfdf {

FormSources readFormSources(const tables::Installation& installation, int propr)
{
    FormSources sources;
    sources.owner = readOwnerDeclaration(installation, propr);
    sources.reduc = tables::readFile<tables::Reduc>(tableFile(installation.velmdata, "reduc"));
    sources.codeliste = tables::readFile<tables::Codeliste>(tables::codelistePath(installation));
    // The engine is built from the owner's lots, so the declaration must be read before this line.
    sources.engine = formEngine(readCerfaTables(installation.velmdrfd), sources.owner.lots);
    sources.folder = installation.velmdrfd;
    return sources;
}

} // namespace drf::xfdf
