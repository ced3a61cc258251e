#pragma once
/// The XFDF files that fill the PDF forms of a return, and the texts of their values.
///
/// A file is its frame (header lines and one trailer line, stored in the code lists "D2044" and
/// "D2072"), with one line per form field between them:
///     <field name="r2111"><value>1250</value></field>
/// Lines end with CR LF and the file is Windows-1252, as its header declares. Values are made
/// safe for XML: '<', '>' and '&' are escaped and control characters dropped; in names and
/// addresses '&' becomes '-' first, as the forms have always shown it.
///
/// A writer builds the whole document in memory and then either saves it, replacing the file
/// of the previous run in one step, or, when it has nothing to print, removes that file, so the
/// folder never holds a cut file nor a stale one that the reader would open instead.

#include "base/date.h"
#include "base/decimal.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace drf::xfdf {

/// One row of a code list, as far as the frame reads it: `code` and `charac`.
struct CodeListRow
{
    int code = 0;
    std::string charac;
};

/// The header and trailer lines of one kind of file.
struct Frame
{
    std::vector<std::string> header;
    std::string trailer;
};

/// The header lines are the rows of codes `first` to `last` in code order (a missing row gives no
/// line); the trailer is the row of code `trailer`. `rows` are those of the list "D" + form code,
/// named `listName` in the message that a missing trailer row raises.
Frame frameFrom(const std::vector<CodeListRow>& rows, std::string_view listName, int first, int last,
                int trailer);

/// A document being written: the fields in the order given.
class Document
{
public:
    explicit Document(Frame frame);

    /// A field whose value is written as given, once made safe for XML.
    void field(std::string_view name, std::string_view value);
    /// The text of the whole file, UTF-8, CR LF line ends.
    std::string text() const;
    /// The same in Windows-1252, as saved.
    std::string bytes() const;

private:
    Frame frame_;
    std::vector<std::string> fields_;
};

/// Writes `document` at `path`, replacing the previous file only once the new one is complete.
/// Throws `Error` naming the file when it cannot be written; the previous file then stays.
void save(const std::filesystem::path& path, const Document& document);
/// Removes the file that a previous run left at `path`, when a writer has nothing to print.
void discard(const std::filesystem::path& path);

// Value texts, shared by every writer.

/// Rounded to a whole number, halves away from zero: "1250", "-13"; nothing gives "".
std::string amountText(std::optional<Decimal> amount);
/// A whole number in digits.
std::string countText(long long count);
/// Three decimals after a decimal comma: "100,000".
std::string shareCountText(Decimal shares);
/// The share count text followed by "€": "15,245€".
std::string nominalValueText(Decimal value);
/// In three characters with as many of two decimals as fit: 50 "50", 33.33 "33", 5.5 "5,5".
std::string percentageText(Decimal percent);
/// Five digits with leading zeros: "06000".
std::string postcodeText(int postcode);
/// dd/mm/yyyy.
std::string dateText(Date date);
/// A name or an address part: trimmed, '&' as '-'.
std::string nameText(std::string_view text);
/// Parts trimmed and joined by one blank each, '&' as '-'; an empty part leaves two blanks.
std::string joinedText(std::initializer_list<std::string_view> parts);

} // namespace drf::xfdf
