#pragma once
/// The XFDF writers of a return: form 2044 (or 2072), form 2072-S, its annex 1 per address and its
/// annex 2 per associate.
///
/// Each writer evaluates the owner's form with the form-line engine once per address column (or
/// address) that it writes, and writes one field per form line. The columns come either from the
/// owner's saved address choice, or from the address list: the owner's isolated lots and
/// buildings that carry paid rows, one column each, without limit (a ninth address is column 9).
///
/// A writer returns the files for the PDF reader to open. When it has nothing to print (a column
/// without paid rows, an annex of an address without rows) it returns none and removes the file
/// of its previous run, so the reader never opens a stale one. An unknown owner, a code list
/// without its trailer row or a file that cannot be written raise an `Error`; the file that could
/// not be written stays as it was (a writer of several files has already replaced those before it).

#include "computation/declaration_views.h"
#include "tables/host_rows.h"
#include "tables/installation.h"
#include "tables/metadata_rows.h"

#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

namespace drf::xfdf {

/// What the writers read.
struct FormSources
{
    OwnerDeclaration owner;
    std::vector<tables::Reduc> reduc;         ///< deduction rates
    std::vector<tables::Codeliste> codeliste; ///< the code lists; the writers read "D2044" and "D2072"
    FormEngine engine;
    std::filesystem::path folder; ///< Datadrf, where the files are written
};

/// What the writers read of owner `propr` in the installation; an `Error` when the owner is not
/// in `propr`.
FormSources readFormSources(const tables::Installation& installation, int propr);

/// `nblotdrf`: the number of addresses of the owner's declaration, the columns that `PDF` fills
/// without a saved choice; above 8 the form cannot hold them all.
int nblotdrf(const OwnerDeclaration& owner, int meuble);

/// `PDF`: "tmp.xfdf", form `formCode` ("2044" or "2072") with the owner's identity, one column per
/// address or saved column, and every shown line per column.
std::optional<std::filesystem::path> PDF(const FormSources& sources, std::string_view formCode, int meuble,
                                         bool savedChoice);

/// `PDF2072S`: "2072S.xfdf", the company's identity, every address in its column, and the totals
/// of lines 28 to 32 over all of them.
std::optional<std::filesystem::path> PDF2072S(const FormSources& sources, std::string_view formCode,
                                              int meuble, bool savedChoice);

/// Which addresses `PDF2072SAN1` writes.
enum class Annex1Mode
{
    EveryAddress = 1, ///< every building and isolated lot of the owner, numbered 1 to N of N
    OneAddress = 3,   ///< the address given, as annex 1 of 1
};

/// `PDF2072SAN1`: "AN1" + owner, building, lot (three digits each) + ".xfdf" per address, with
/// every shown line of the form over that address's paid rows. An address without rows gives no
/// file but keeps its number.
std::vector<std::filesystem::path> PDF2072SAN1(const FormSources& sources, std::string_view formCode,
                                               int meuble, Annex1Mode mode, int building = 0, int lot = 0);

/// `PDF2072SAN2`: for each associate (`associate` 0: every one of the owner's), "AN2" + owner,
/// associate (three digits) + page (two digits) + ".xfdf" per page of four saved columns, with the
/// associate's part of lines 28, 29, 31 and 17 per column and its totals on the last page.
std::vector<std::filesystem::path> PDF2072SAN2(const FormSources& sources, std::string_view formCode,
                                               int associate, int meuble);

/// `PDFassoc`: "2072S-AN2.xfdf", one associate's part of lines 28, 29, 31 and 17 in up to eight
/// saved columns.
std::optional<std::filesystem::path> PDFassoc(const FormSources& sources, std::string_view formCode,
                                              int associate, int meuble);

} // namespace drf::xfdf
