#pragma once
/// What a record form is made of, written as data: its table, the fields it shows and how, and
/// the few ways in which one form differs from the framework's defaults. Each editor of the
/// program is one such description; `RecordForm` does the rest.

#include <map>
#include <span>
#include <string>
#include <string_view>

namespace drf::explorer {

class RecordForm;

/// Field values of one row by lower-case field name, as UTF-8 texts: numbers with a point, dates as
/// dd/mm/yyyy, logicals as "T" or "F", memos as their whole text.
using RecordValues = std::map<std::string, std::string, std::less<>>;

/// The folder of a form's table.
enum class FormFolder
{
    HostData,   ///< the host's data folder `velmdata`
    ModuleData, ///< the module's Datadrf folder `velmdrfd`
    System,     ///< the module's Systemdrf folder `velmdrfs`
};

/// How a field is shown.
enum class ControlKind
{
    Line,   ///< one line of text
    Number, ///< a number, right-aligned, with a point or a comma
    Lines,  ///< several lines of text (a memo, a long text)
    Choice, ///< one code of a fixed list, nothing else
};

struct FormField
{
    std::string_view field;      ///< field name
    std::string_view label = {}; ///< caption beside the control; none when empty
    ControlKind kind = ControlKind::Line;
    int limit = 0; ///< characters that may be typed; 0: the field's width
    std::span<const std::string_view> choices = {};
};

/// What "Copier" does: the current row is appended again, memos excepted, with `field` set to
/// `value` and the memo `memo` carried over (each when named).
struct CopyRule
{
    std::string_view field = {};
    std::string_view value = {};
    std::string_view memo = {};
};

/// A button of the form beside the record bar, acting on the saved current row.
struct FormCommand
{
    std::string_view caption;
    void (*run)(RecordForm& form);
};

/// `frmbase` keeps its fields on the first page of a page frame with a key box and a label box;
/// `frmbase2` lays them flat on the form, without either box and without key checks.
enum class FormShape
{
    Paged,
    Flat,
};

// NOLINTNEXTLINE(clang-analyzer-optin.performance.Padding): members in the order the form tables give them
struct FormDescription
{
    std::string_view name;    ///< the name it is opened by
    std::string_view caption; ///< window caption
    /// The table's folder and file name; a host-data form without a file edits the calling list's
    /// table (`tableopenname`).
    FormFolder folder = FormFolder::HostData;
    std::string_view table = {};
    std::string_view order = {}; ///< index tag of the browsing order; file order when empty
    FormShape shape = FormShape::Paged;
    FormField key = {"code", "Code"};         ///< `Z_Code`
    FormField label = {"nom", "Libellé :"};   ///< `Z_libelle`
    std::span<const FormField> fields = {};   ///< the other controls of the first page, in order
    std::span<const FormField> memoPage = {}; ///< a second page "MEMO" when not empty
    bool navigation = true;                   ///< the four navigation buttons in browse mode
    bool testcleclass = true;  ///< validation refuses a key that another visible row already has
    bool accescode = true;     ///< a saved row may be edited at all
    bool redrawOnClose = true; ///< closing redraws the calling list when a form changed data
    bool hasCopy = false;
    CopyRule copy = {};
    std::span<const FormCommand> commands = {};
};

} // namespace drf::explorer
