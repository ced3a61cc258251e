#pragma once
/// What the XFDF writers share: the address list of a declaration, the paid rows of an address or
/// a column, the frames of the kinds of file, and the saving or removing of a finished file.

#include "output/xfdf/return_forms.h"
#include "output/xfdf/xfdf_file.h"

#include <functional>
#include <string>

namespace drf::xfdf {

/// The header codes and trailer code of each kind of file in the list "D" + form code.
struct FileKind
{
    int headerFirst = 0;
    int headerLast = 0;
    int trailer = 0;
};

constexpr FileKind mainFormFile{1, 5, 99};
constexpr FileKind annex1File{11, 15, 99};
constexpr FileKind annex2PageFile{21, 25, 26};
constexpr FileKind annex2File{21, 25, 99};

/// A new document of that kind, framed by the rows of the list "D" + `formCode`.
Document newDocument(const FormSources& sources, std::string_view formCode, FileKind kind);

/// Saves the document at `name` in the folder and returns its path, or, when there is no document
/// (the writer stopped), removes the file of that name and returns nothing.
std::optional<std::filesystem::path> finish(const FormSources& sources, const std::string& name,
                                            std::optional<Document> document);

/// One address of the address list (`tmplot`), with its column (0 without a saved choice).
struct ListedAddress
{
    const tables::Lot* record = nullptr;
    int col = 0;
};

/// The owner's addresses that carry paid rows (`regroup` above 0) of furnished code `meuble`:
/// without a saved choice each once, by building then lot; with it, those that the choice holds,
/// once per saved column, by column.
std::vector<ListedAddress> addressList(const OwnerDeclaration& owner, int meuble, bool savedChoice);

/// The distinct columns of a list made with the saved choice, ascending.
std::vector<int> savedColumns(const std::vector<ListedAddress>& list);

/// The owner's paid rows of an address without a saved choice: a building's on every lot, lot 0
/// included; an isolated lot's own.
std::vector<tables::Foncier> addressRows(const OwnerDeclaration& owner, const tables::Lot& address,
                                         int meuble);

/// The distinct dwellings (lots, not buildings' own records) that the rows fall on.
int dwellingCount(const OwnerDeclaration& owner, std::span<const tables::Foncier> rows);

/// `rub` trimmed and padded on the left with zeros to three characters: "28" gives "028".
std::string lineNumber(std::string_view rub);

/// `n` in `width` digits with leading zeros.
std::string digits(int n, int width);

/// adr1, adr2, adr3, the postcode and the town, joined.
std::string addressText(const tables::Lot& address);

} // namespace drf::xfdf
