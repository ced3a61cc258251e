/*
 * Turns one row of the source into the ";"-joined text and the picture list that go to the list
 * control. The constructor translates each column item into a Cell holding the way to show it and
 * the field indexes to read, and line() then runs the cells from left to right through cellText().
 * Malformed picture codes and absent fields therefore fail before the first row. cellText()
 * changes runningTotal_ and previousReading_, so line() has to be called once per row, in display
 * order, and a new fill needs a new object.
 */
#include "explorer/list_cells.h"

#include "base/error.h"
#include "base/text.h"

#include <algorithm>
#include <array>
#include <charconv>

namespace drf::explorer {

namespace {

/// What a column shows.
enum class Show
{
    Field,          ///< the value of an ordinary field
    Label,          ///< `libelzone` of a code field
    Nothing,        ///< "_BLANCS" and unknown codes
    Difference,     ///< first field minus second
    Cumulative,     ///< running total increased by first field minus second (or by the first)
    Surplus,        ///< first minus second when above 0
    MeterUse,       ///< reading minus the previous reading
    AccountName,    ///< name of the account in the owner's chart
    ZeroPadded,     ///< "_ZCP": the number on five digits
    PictureOnly,    ///< "_STKR": the field's value is the picture
    TextPicture,    ///< "_XTKR": the text, with a picture when not empty
    NumberPicture,  ///< "_YTKR": the number on two characters, with a picture when not 0
    LogicalPicture, ///< "_ZTKR": "." and a picture when true
    PictureChoice,  ///< "_WTKR": picture k of a list, k being the field's value
};

/// Column codes that read fixed fields.
struct FixedCode
{
    std::string_view item;
    Show show;
    // Left empty when the code reads no field at all, as "_BLANCS" does.
    std::string_view first;
    std::string_view second = {};
};

// Matched on the whole item, so "_MTDBCD" is not mistaken for "_MTDBCDHT" and the order of the
// entries is free. The order of the operands does matter: with mtcrdt 100 and mtdebt 30, "_MTDBCD"
// shows 70 and "_MTCDDB" shows -70.
constexpr std::array fixedCodes = {
    FixedCode{"_MOIS", Show::Label, "mois"},
    FixedCode{"_PERIODE", Show::Label, "periode"},
    FixedCode{"_ECHU", Show::Label, "echu"},
    FixedCode{"_BLANCS", Show::Nothing, {}},
    FixedCode{"_MTDBCD", Show::Difference, "mtcrdt", "mtdebt"},
    FixedCode{"_MTCDDB", Show::Difference, "mtdebt", "mtcrdt"},
    FixedCode{"_MTDBCDHT", Show::Difference, "mtcrdtht", "mtdebtht"},
    FixedCode{"_MTCDDBHT", Show::Difference, "mtdebtht", "mtcrdtht"},
    FixedCode{"_CUMULDBCD", Show::Cumulative, "mtcrdt", "mtdebt"},
    FixedCode{"_CUMULCDDB", Show::Cumulative, "mtdebt", "mtcrdt"},
    FixedCode{"_CUMULHT", Show::Cumulative, "ht"},
    FixedCode{"_CUMULDBCDHT", Show::Cumulative, "mtcrdtht", "mtdebtht"},
    FixedCode{"_CUMULCDDBHT", Show::Cumulative, "mtdebtht", "mtcrdtht"},
    FixedCode{"_SOLDEDB", Show::Surplus, "mtdebt", "mtcrdt"},
    FixedCode{"_SOLDECD", Show::Surplus, "mtcrdt", "mtdebt"},
    FixedCode{"_CONSOCPTR", Show::MeterUse, "compteur"},
    FixedCode{"_LCOMPTE", Show::AccountName, "compte"},
};

/// The picture codes: a five-letter prefix, two digits, then the field.
struct PictureCode
{
    std::string_view prefix;
    Show show;
};

// Matched by prefix. The constructor cuts items at fixed offsets 5 and 7, so a new prefix here
// must also have five characters.
constexpr std::array pictureCodes = {
    PictureCode{"_XTKR", Show::TextPicture},
    PictureCode{"_YTKR", Show::NumberPicture},
    PictureCode{"_ZTKR", Show::LogicalPicture},
    PictureCode{"_WTKR", Show::PictureChoice},
};

// Both characters must be consumed: "07" gives 7, while "7x" or a text of another length gives
// nothing.
std::optional<int> twoDigits(std::string_view text)
{
    int number = 0;
    if (text.size() != 2 || std::from_chars(text.data(), text.data() + 2, number).ptr != text.data() + 2)
        return std::nullopt;
    return number;
}

// A text already wider than `width` comes back whole; digits are never cut to fit.
std::string padLeft(std::string text, std::size_t width, char fill = ' ')
{
    if (text.size() < width)
        text.insert(0, width - text.size(), fill);
    return text;
}

std::string withComma(std::string text)
{
    for (char& c : text)
        if (c == '.')
            c = ',';
    return text;
}

// A null field counts as zero, so it can enter sums and differences without a test by the caller.
Decimal numberOf(const Value& value)
{
    return value.isNull() ? Decimal() : value.number();
}

std::string wholeNumber(Decimal value)
{
    // Rounding comes first because truncation alone would turn 2.7 into 2 instead of 3.
    return std::to_string(value.round(0).truncated());
}

/// A numeric field in its own width and decimals, then one blank; nothing for 0.
std::string numberCell(Decimal value, const SourceField& field)
{
    // Tested before rounding: with two decimals, 0.001 is not blank but shows as "0,00".
    if (value.isZero())
        return {};
    // A field without width or decimals has no layout to follow, so the value keeps its own
    // decimals. With width 8 and 2 decimals, 12.5 becomes "12,50" behind three blanks.
    auto text = field.width == 0 && field.decimals == 0
                    ? value.toString()
                    : value.round(field.decimals).toString(field.decimals);
    return padLeft(withComma(std::move(text)), static_cast<std::size_t>(field.width)) + " ";
}

std::string textCell(std::string_view text)
{
    return std::string(trim(remplacepvirgule(text)));
}

} // namespace

struct RowCells::Cell
{
    Show show = Show::Nothing;
    std::string code;         ///< the item, for labels
    // Stays -1 for a cell that shows nothing; cellText() does not read it in that case.
    int first = -1;           ///< field read (the first operand of a difference)
    int second = -1;          ///< second operand, or -1
    SourceField field;        ///< layout of `first`
    int picture = 0;          ///< pp of a picture code
    std::vector<int> choices; ///< the pictures of "_WTKR"
};

namespace {

// Finds fields by name while the constructor runs. It only refers to the caller's vector, so it
// must not outlive that call; what a Cell needs later is copied out of it.
class CellReader
{
public:
    explicit CellReader(const std::vector<SourceField>& fields)
        : fields_(fields)
    {}

    // Ignores case and takes the first match when two fields share a name. The index returned is
    // also the one later given to Row::field(), so `fields` must list the fields in the row's own
    // order.
    int require(std::string_view name) const
    {
        for (std::size_t i = 0; i < fields_.size(); ++i)
            if (equalsNoCase(fields_[i].name, name))
                return static_cast<int>(i);
        throw Error("Champ absent de la source de la liste : " + std::string(name));
    }
    const SourceField& field(int index) const { return fields_[static_cast<std::size_t>(index)]; }

private:
    const std::vector<SourceField>& fields_;
};

} // namespace

RowCells::RowCells(std::string_view fieldsname, int columns, const std::vector<SourceField>& fields,
                   AccountName accountName)
    : accountName_(std::move(accountName))
{
    CellReader reader(fields);
    for (int i = 1; i <= columns; ++i) {
        std::string item(trim(SuiteTexte(i, fieldsname)));
        Cell cell;
        cell.code = item;
        // Sets the index and the layout together, so that `field` always describes `first`.
        auto bindField = [&](std::string_view name) {
            cell.first = reader.require(name);
            cell.field = reader.field(cell.first);
        };
        // The tests go from plain field names to exact codes and then to prefixes. A code that
        // matches none of them keeps Show::Nothing, yet its cell is still stored so that later
        // columns keep their numbers.
        if (!item.starts_with('_')) {
            cell.show = Show::Field;
            bindField(item);
        } else if (auto fixed = std::find_if(fixedCodes.begin(), fixedCodes.end(),
                                             [&](const FixedCode& c) { return c.item == item; });
                   fixed != fixedCodes.end()) {
            cell.show = fixed->show;
            if (!fixed->first.empty())
                bindField(fixed->first);
            if (!fixed->second.empty())
                cell.second = reader.require(fixed->second);
            // Checked on the member, since the parameter has already been moved from. Failing here
            // lets cellText() call accountName_ without a test.
            if (cell.show == Show::AccountName && !accountName_)
                throw Error("Colonne _LCOMPTE sans plan comptable");
        } else if (item.starts_with("_ZCP")) {
            cell.show = Show::ZeroPadded;
            bindField(std::string_view(item).substr(4));
        } else if (item.starts_with("_STKR")) {
            cell.show = Show::PictureOnly;
            bindField(std::string_view(item).substr(5));
        } else if (auto picture =
                       std::find_if(pictureCodes.begin(), pictureCodes.end(),
                                    [&](const PictureCode& c) { return item.starts_with(c.prefix); });
                   picture != pictureCodes.end()) {
            // Reads pp, the two digits after the prefix: "_XTKR07nom" gives picture 7 and field
            // "nom". Once they are read the item has at least seven characters, which the
            // substr(7) below relies on.
            auto number = twoDigits(std::string_view(item).substr(5, 2));
            if (!number)
                throw Error("Code de colonne invalide : " + item);
            cell.show = picture->show;
            std::string_view rest = std::string_view(item).substr(7);
            if (cell.show == Show::PictureChoice) {
                // For "_WTKR" the two digits count the pictures, and their numbers stand at the
                // end of the item, two digits each. In "_WTKR03etat101112" the count is 3, so the
                // last 6 characters give pictures 10, 11 and 12 and "etat" is the field.
                auto listed = 2 * static_cast<std::size_t>(*number);
                // At least one character must remain for the field name.
                if (rest.size() <= listed)
                    throw Error("Code de colonne invalide : " + item);
                for (std::size_t k = rest.size() - listed; k < rest.size(); k += 2) {
                    auto choice = twoDigits(rest.substr(k, 2));
                    if (!choice)
                        throw Error("Code de colonne invalide : " + item);
                    cell.choices.push_back(*choice);
                }
                rest = rest.substr(0, rest.size() - listed);
            } else
                cell.picture = *number;
            bindField(rest);
        }
        cells_.push_back(std::move(cell));
    }
}

// Defined here, as is the move constructor, because the vector of Cell needs the complete type,
// which the header only declares.
RowCells::~RowCells() = default;
RowCells::RowCells(RowCells&&) noexcept = default;

RowLine RowCells::line(const Row& row)
{
    RowLine line;
    for (std::size_t i = 0; i < cells_.size(); ++i) {
        // The separator goes in even when the cell is empty, otherwise the cells after it would
        // shift one column to the left.
        if (i > 0)
            line.text += ';';
        line.text += cellText(cells_[i], row, line.pictures, static_cast<int>(i + 1));
    }
    return line;
}

std::string RowCells::cellText(const Cell& cell, const Row& row, std::vector<CellPicture>& pictures,
                               int column)
{
    auto number = [&](int field) { return numberOf(row.field(field)); };
    auto difference = [&] {
        // A code with one operand, such as "_CUMULHT", yields the field itself.
        return cell.second < 0 ? number(cell.first) : number(cell.first) - number(cell.second);
    };
    auto addPicture = [&](int picture) {
        // Picture 0 means no picture, so no entry is made for it.
        if (picture != 0)
            pictures.push_back({column, picture});
    };
    switch (cell.show) {
    case Show::Field: {
        Value value = row.field(cell.first);
        switch (cell.field.kind) {
        case FieldKind::Number:
            return numberCell(numberOf(value), cell.field);
        case FieldKind::Text:
            return value.isNull() ? std::string() : textCell(value.text());
        case FieldKind::Date:
            return value.isNull() || value.date().isEmpty() ? std::string()
                                                            : datexplorer(value.date()) + "  ";
        // Logical fields and the kinds gathered under Other have no plain display.
        default:
            return {};
        }
    }
    case Show::Label:
        return libelzone(cell.code, number(cell.first));
    case Show::Nothing:
        return {};
    case Show::Difference:
        return amountCell(difference());
    case Show::Cumulative:
        // Added before it is shown, so the row's own amount is included: differences of 100 and
        // -30 show 100, then 70.
        runningTotal_ += difference();
        return amountCell(runningTotal_);
    case Show::Surplus: {
        Decimal surplus = difference();
        // A negative result becomes zero, which amountCell() leaves blank. With mtdebt 100 and
        // mtcrdt 30, "_SOLDEDB" shows 70 and "_SOLDECD" nothing.
        return amountCell(surplus.isNegative() ? Decimal() : surplus);
    }
    case Show::MeterUse: {
        Decimal reading = number(cell.first);
        // The previous reading starts at zero, so readings of 120 and 150 show 120, then 30.
        Decimal use = reading - previousReading_;
        previousReading_ = reading;
        return amountCell(use);
    }
    case Show::AccountName: {
        Value account = row.field(cell.first);
        auto name = accountName_(account.isNull() ? std::string_view() : trim(account.text()));
        // The marker tells an account the chart lacks from one whose name is empty.
        return name ? textCell(*name) : "???";
    }
    case Show::ZeroPadded: {
        Decimal value = number(cell.first);
        // 42 shows as "00042"; a number of more than five digits is shown whole.
        return value.isZero() ? std::string() : padLeft(wholeNumber(value), 5, '0');
    }
    case Show::PictureOnly:
        addPicture(static_cast<int>(number(cell.first).truncated()));
        return {};
    case Show::TextPicture: {
        Value value = row.field(cell.first);
        // Not trimmed here, unlike an ordinary text field.
        std::string text = value.isNull() ? std::string() : remplacepvirgule(value.text());
        if (!text.empty())
            addPicture(cell.picture);
        return text;
    }
    case Show::NumberPicture: {
        Decimal value = number(cell.first);
        if (value.isZero())
            return {};
        addPicture(cell.picture);
        return padLeft(wholeNumber(value), 2);
    }
    case Show::LogicalPicture: {
        Value value = row.field(cell.first);
        if (value.isNull() || !value.logical())
            return {};
        addPicture(cell.picture);
        return ".";
    }
    case Show::PictureChoice: {
        // Choices count from 1. With pictures 10, 11 and 12, a value of 2 sets picture 11; null, 0
        // or 4 sets none.
        auto k = number(cell.first).truncated();
        if (k >= 1 && k <= static_cast<std::int64_t>(cell.choices.size()))
            addPicture(cell.choices[static_cast<std::size_t>(k - 1)]);
        return {};
    }
    }
    return {};
}

std::string libelzone(std::string_view kind, Decimal value)
{
    static constexpr std::array<std::string_view, 2> dues = {"A échoir", "Echu"};
    static constexpr std::array<std::string_view, 4> periods = {"Mensuel", "Trimestriel", "Semestriel",
                                                                "Annuel"};
    static constexpr std::array<std::string_view, 12> months = {
        "Janvier", "Février", "Mars",      "Avril",   "Mai",      "Juin",
        "Juillet", "Août",    "Septembre", "Octobre", "Novembre", "Décembre"};
    auto pick = [&](auto const& labels) -> std::string {
        // Only whole numbers from 1 to the size of the table have a label. For "_MOIS", 2 gives
        // "Février", while 0, 13 and 2.5 give "ERREUR"; a null field arrives here as 0 and gives
        // "ERREUR" too.
        if (value != value.round(0) || value < Decimal::fromInteger(1) ||
            value > Decimal::fromInteger(static_cast<std::int64_t>(labels.size())))
            return "ERREUR";
        return std::string(labels[static_cast<std::size_t>(value.truncated() - 1)]);
    };
    if (kind == "_ECHU")
        return pick(dues);
    if (kind == "_PERIODE")
        return pick(periods);
    if (kind == "_MOIS")
        return pick(months);
    return "ERREUR";
}

std::string datexplorer(Date date)
{
    constexpr std::int32_t dayZero = 2415019; ///< Julian day of 30/12/1899
    if (date.isEmpty())
        return {};
    // 01/01/2000 has Julian day 2451545 and so gives 36526 behind five blanks. Being a plain
    // number, the text can be sorted by value.
    return padLeft(std::to_string(date.julian() - dayZero), 10);
}

std::string amountCell(Decimal amount)
{
    if (amount.isZero())
        return {};
    // 1234.5 becomes "1234,50" behind seven blanks, with one blank after it.
    return padLeft(withComma(amount.round(2).toString(2)), 14) + " ";
}

} // namespace drf::explorer
