/*
 * Resolves an explorer member from its name at run time and forwards the access to the matching
 * `ExplorerControl` function. A request passes through the same stages whether it reads, writes or
 * calls: the name is looked up in one constant table, the number of values is compared with what
 * the row declares, then the row's function pointer runs on the control. The small converters turn
 * loosely typed `QVariant` values into the types the control's functions take. An unknown name, an
 * access the row does not offer or a wrong count ends in a thrown `Error` before the control is
 * touched.
 */
#include "explorer/explorer_members.h"

#include "base/error.h"
#include "explorer/explorer_control.h"

#include <QVariant>

#include <string_view>

namespace drf::explorer {

namespace {

using E = ExplorerControl;
using Args = QVariantList;

int asNumber(const QVariant& value)
{
    return qRound(value.toDouble());
}

// Converts the value written to an on/off property, such as `lvdisplay` or `enabled`.
bool asLogical(const QVariant& value)
{
    // `QVariant` decides what is true: a non-zero number is, so -1 and 1 both switch a property
    // on. For a string, the empty text, "0" and "false" in any case are false and all other text
    // is true, so a word like "non" counts as true.
    return value.toBool();
}

// Fetches the argument at a zero-based position as an integer. The position must exist, because
// `at()` does not grow the list or supply a default; the table's functions rely on `checkCount`
// having run first.
int number(const Args& values, int at)
{
    return asNumber(values.at(at));
}

// Text counterpart of `number`, with the same precondition on the position. A numeric argument is
// accepted too and arrives as its decimal text, so 120 becomes "120".
QString text(const Args& values, int at)
{
    return values.at(at).toString();
}

/// One member: a property (read, maybe written, with `values` index values) or a method (with
/// `values` arguments).
struct Member
{
    // `lookUp` lowers the requested name but not this one, so a row containing a capital letter
    // could never be found. The view points at a string literal, which lives as long as the
    // program.
    std::string_view name; ///< lower case
    // Must be one more than the highest position the row's functions read, or 0 if they read none:
    // `traddpicturenode` uses positions 0 to 5 and declares 6. The value assigned by a write is
    // passed separately and is not counted, so `lvcolumnwidth` declares 1 although its setter
    // receives an index and a width.
    int values;
    // Set for properties and null for methods; `member` takes a null here to mean that the name is
    // a method. Being a plain function pointer, it accepts only lambdas without captures, which is
    // why the control arrives as a parameter.
    QVariant (*read)(E&, const Args&);
    // Null for methods and also for read-only properties such as `lvcolumncount` or `trnodelevel`.
    // The list holds the index values and the last parameter the new value, which each row
    // converts to the type its setter takes.
    void (*write)(E&, const Args&, const QVariant&);
    // Set for methods and null for properties. Each row fills either this or `read`, never both
    // and never neither, and `callMember` depends on that when it falls back to `read`. Rows whose
    // control function has no result to pass on return an empty `QVariant`.
    QVariant (*call)(E&, const Args&);
};

// clang-format off
const Member members[] = {
    {"lbbartext", 1, +[](E& c, const Args& a) -> QVariant { return c.lbbartext(number(a, 0)); }, +[](E& c, const Args& a, const QVariant& value) { c.setLbbartext(number(a, 0), value.toString()); }, nullptr},
    {"lbitemcargo", 2, +[](E& c, const Args& a) -> QVariant { return c.lbitemcargo(number(a, 0), number(a, 1)); }, +[](E& c, const Args& a, const QVariant& value) { c.setLbitemcargo(number(a, 0), number(a, 1), value.toString()); }, nullptr},
    {"lbactivelist", 0, +[](E& c, const Args&) -> QVariant { return c.lbactivelist(); }, +[](E& c, const Args&, const QVariant& value) { c.setLbactivelist(asNumber(value)); }, nullptr},
    {"lbdisplay", 0, +[](E& c, const Args&) -> QVariant { return c.lbdisplay(); }, +[](E& c, const Args&, const QVariant& value) { c.setLbdisplay(asLogical(value)); }, nullptr},
    {"lbvisible", 0, +[](E& c, const Args&) -> QVariant { return c.lbvisible(); }, +[](E& c, const Args&, const QVariant& value) { c.setLbvisible(asLogical(value)); }, nullptr},
    {"trcolumndatatype", 1, +[](E& c, const Args& a) -> QVariant { return c.trcolumndatatype(number(a, 0)); }, +[](E& c, const Args& a, const QVariant& value) { c.setTrcolumndatatype(number(a, 0), asNumber(value)); }, nullptr},
    {"trcolumntextalign", 1, +[](E& c, const Args& a) -> QVariant { return c.trcolumntextalign(number(a, 0)); }, +[](E& c, const Args& a, const QVariant& value) { c.setTrcolumntextalign(number(a, 0), asNumber(value)); }, nullptr},
    {"trcolumnsortable", 1, +[](E& c, const Args& a) -> QVariant { return c.trcolumnsortable(number(a, 0)); }, +[](E& c, const Args& a, const QVariant& value) { c.setTrcolumnsortable(number(a, 0), asLogical(value)); }, nullptr},
    {"trnodelevel", 1, +[](E& c, const Args& a) -> QVariant { return c.trnodelevel(number(a, 0)); }, nullptr, nullptr},
    {"trnodeparent", 1, +[](E& c, const Args& a) -> QVariant { return c.trnodeparent(number(a, 0)); }, nullptr, nullptr},
    {"trcelltext", 2, +[](E& c, const Args& a) -> QVariant { return c.trcelltext(number(a, 0), number(a, 1)); }, nullptr, nullptr},
    {"trnodecargo", 1, +[](E& c, const Args& a) -> QVariant { return c.trnodecargo(number(a, 0)); }, +[](E& c, const Args& a, const QVariant& value) { c.setTrnodecargo(number(a, 0), value.toString()); }, nullptr},
    {"trnodedata", 1, +[](E& c, const Args& a) -> QVariant { return c.trnodedata(number(a, 0)); }, +[](E& c, const Args& a, const QVariant& value) { c.setTrnodedata(number(a, 0), value.toDouble()); }, nullptr},
    {"trnodeexpanded", 1, +[](E& c, const Args& a) -> QVariant { return c.trnodeexpanded(number(a, 0)); }, +[](E& c, const Args& a, const QVariant& value) { c.setTrnodeexpanded(number(a, 0), asLogical(value)); }, nullptr},
    {"trnodefontbold", 1, +[](E& c, const Args& a) -> QVariant { return c.trnodefontbold(number(a, 0)); }, +[](E& c, const Args& a, const QVariant& value) { c.setTrnodefontbold(number(a, 0), asNumber(value)); }, nullptr},
    {"trnodeforecolor", 1, +[](E& c, const Args& a) -> QVariant { return c.trnodeforecolor(number(a, 0)); }, +[](E& c, const Args& a, const QVariant& value) { c.setTrnodeforecolor(number(a, 0), asNumber(value)); }, nullptr},
    {"trchildren", 1, +[](E& c, const Args& a) -> QVariant { return c.trchildren(number(a, 0)); }, nullptr, nullptr},
    {"trpicturetype", 0, +[](E& c, const Args&) -> QVariant { return c.trpicturetype(); }, +[](E& c, const Args&, const QVariant& value) { c.setTrpicturetype(asNumber(value)); }, nullptr},
    {"trpicxoffset", 0, +[](E& c, const Args&) -> QVariant { return c.trpicxoffset(); }, +[](E& c, const Args&, const QVariant& value) { c.setTrpicxoffset(asNumber(value)); }, nullptr},
    {"trselected", 0, +[](E& c, const Args&) -> QVariant { return c.trselected(); }, +[](E& c, const Args&, const QVariant& value) { c.setTrselected(asNumber(value)); }, nullptr},
    {"trlistindex", 0, +[](E& c, const Args&) -> QVariant { return c.trlistindex(); }, nullptr, nullptr},
    {"trtitletext", 0, +[](E& c, const Args&) -> QVariant { return c.trtitletext(); }, +[](E& c, const Args&, const QVariant& value) { c.setTrtitletext(value.toString()); }, nullptr},
    {"trtabsamount", 0, +[](E& c, const Args&) -> QVariant { return c.trtabsamount(); }, +[](E& c, const Args&, const QVariant& value) { c.setTrtabsamount(asNumber(value)); }, nullptr},
    {"trtabstext", 0, +[](E& c, const Args&) -> QVariant { return c.trtabstext(); }, +[](E& c, const Args&, const QVariant& value) { c.setTrtabstext(value.toString()); }, nullptr},
    {"trtabstype", 0, +[](E& c, const Args&) -> QVariant { return c.trtabstype(); }, +[](E& c, const Args&, const QVariant& value) { c.setTrtabstype(asNumber(value)); }, nullptr},
    {"trtabsselected", 0, +[](E& c, const Args&) -> QVariant { return c.trtabsselected(); }, +[](E& c, const Args&, const QVariant& value) { c.setTrtabsselected(asNumber(value)); }, nullptr},
    {"trdisplay", 0, +[](E& c, const Args&) -> QVariant { return c.trdisplay(); }, +[](E& c, const Args&, const QVariant& value) { c.setTrdisplay(asLogical(value)); }, nullptr},
    {"trvisible", 0, +[](E& c, const Args&) -> QVariant { return c.trvisible(); }, +[](E& c, const Args&, const QVariant& value) { c.setTrvisible(asLogical(value)); }, nullptr},
    {"lvcolumncount", 0, +[](E& c, const Args&) -> QVariant { return c.lvcolumncount(); }, nullptr, nullptr},
    {"lvcolumnwidth", 1, +[](E& c, const Args& a) -> QVariant { return c.lvcolumnwidth(number(a, 0)); }, +[](E& c, const Args& a, const QVariant& value) { c.setLvcolumnwidth(number(a, 0), asNumber(value)); }, nullptr},
    {"lvcolumntext", 1, +[](E& c, const Args& a) -> QVariant { return c.lvcolumntext(number(a, 0)); }, +[](E& c, const Args& a, const QVariant& value) { c.setLvcolumntext(number(a, 0), value.toString()); }, nullptr},
    {"lvcolumndatatype", 1, +[](E& c, const Args& a) -> QVariant { return c.lvcolumndatatype(number(a, 0)); }, +[](E& c, const Args& a, const QVariant& value) { c.setLvcolumndatatype(number(a, 0), asNumber(value)); }, nullptr},
    {"lvcelltext", 2, +[](E& c, const Args& a) -> QVariant { return c.lvcelltext(number(a, 0), number(a, 1)); }, +[](E& c, const Args& a, const QVariant& value) { c.setLvcelltext(number(a, 0), number(a, 1), value.toString()); }, nullptr},
    {"lvcellpicture", 2, +[](E& c, const Args& a) -> QVariant { return c.lvcellpicture(number(a, 0), number(a, 1)); }, +[](E& c, const Args& a, const QVariant& value) { c.setLvcellpicture(number(a, 0), number(a, 1), asNumber(value)); }, nullptr},
    {"lvlistforecolor", 1, +[](E& c, const Args& a) -> QVariant { return c.lvlistforecolor(number(a, 0)); }, +[](E& c, const Args& a, const QVariant& value) { c.setLvlistforecolor(number(a, 0), asNumber(value)); }, nullptr},
    {"lvlistfontbold", 1, +[](E& c, const Args& a) -> QVariant { return c.lvlistfontbold(number(a, 0)); }, +[](E& c, const Args& a, const QVariant& value) { c.setLvlistfontbold(number(a, 0), asLogical(value)); }, nullptr},
    {"lvlistdata", 1, +[](E& c, const Args& a) -> QVariant { return c.lvlistdata(number(a, 0)); }, +[](E& c, const Args& a, const QVariant& value) { c.setLvlistdata(number(a, 0), value.toDouble()); }, nullptr},
    {"lvlistcargo", 1, +[](E& c, const Args& a) -> QVariant { return c.lvlistcargo(number(a, 0)); }, +[](E& c, const Args& a, const QVariant& value) { c.setLvlistcargo(number(a, 0), value.toString()); }, nullptr},
    {"lvlistcount", 0, +[](E& c, const Args&) -> QVariant { return c.lvlistcount(); }, nullptr, nullptr},
    {"lvlistindex", 0, +[](E& c, const Args&) -> QVariant { return c.lvListIndex(); }, +[](E& c, const Args&, const QVariant& value) { c.setLvListIndex(asNumber(value)); }, nullptr},
    {"lvselected", 0, +[](E& c, const Args&) -> QVariant { return c.lvselected(); }, +[](E& c, const Args&, const QVariant& value) { c.setLvselected(asNumber(value)); }, nullptr},
    {"lvsortarrows", 0, +[](E& c, const Args&) -> QVariant { return c.lvsortarrows(); }, +[](E& c, const Args&, const QVariant& value) { c.setLvsortarrows(asLogical(value)); }, nullptr},
    {"lvtitletext", 0, +[](E& c, const Args&) -> QVariant { return c.lvtitletext(); }, +[](E& c, const Args&, const QVariant& value) { c.setLvtitletext(value.toString()); }, nullptr},
    {"lvtabsamount", 0, +[](E& c, const Args&) -> QVariant { return c.lvtabsamount(); }, +[](E& c, const Args&, const QVariant& value) { c.setLvtabsamount(asNumber(value)); }, nullptr},
    {"lvtabstext", 0, +[](E& c, const Args&) -> QVariant { return c.lvtabstext(); }, +[](E& c, const Args&, const QVariant& value) { c.setLvtabstext(value.toString()); }, nullptr},
    {"lvtabstype", 0, +[](E& c, const Args&) -> QVariant { return c.lvtabstype(); }, +[](E& c, const Args&, const QVariant& value) { c.setLvtabstype(asNumber(value)); }, nullptr},
    {"lvtabsselected", 0, +[](E& c, const Args&) -> QVariant { return c.lvtabsselected(); }, +[](E& c, const Args&, const QVariant& value) { c.setLvtabsselected(asNumber(value)); }, nullptr},
    {"lvdisplay", 0, +[](E& c, const Args&) -> QVariant { return c.lvdisplay(); }, +[](E& c, const Args&, const QVariant& value) { c.setLvdisplay(asLogical(value)); }, nullptr},
    {"lvvisible", 0, +[](E& c, const Args&) -> QVariant { return c.lvvisible(); }, +[](E& c, const Args&, const QVariant& value) { c.setLvvisible(asLogical(value)); }, nullptr},
    {"lvmargintop", 0, +[](E& c, const Args&) -> QVariant { return c.lvmargintop(); }, +[](E& c, const Args&, const QVariant& value) { c.setLvmargintop(asNumber(value)); }, nullptr},
    {"lvmarginbottom", 0, +[](E& c, const Args&) -> QVariant { return c.lvmarginbottom(); }, +[](E& c, const Args&, const QVariant& value) { c.setLvmarginbottom(asNumber(value)); }, nullptr},
    {"brdisplay", 0, +[](E& c, const Args&) -> QVariant { return c.brdisplay(); }, +[](E& c, const Args&, const QVariant& value) { c.setBrdisplay(asLogical(value)); }, nullptr},
    {"brvisible", 0, +[](E& c, const Args&) -> QVariant { return c.brvisible(); }, +[](E& c, const Args&, const QVariant& value) { c.setBrvisible(asLogical(value)); }, nullptr},
    {"brposition", 0, +[](E& c, const Args&) -> QVariant { return c.brposition(); }, +[](E& c, const Args&, const QVariant& value) { c.setBrposition(asNumber(value)); }, nullptr},
    {"txcaption", 0, +[](E& c, const Args&) -> QVariant { return c.txcaption(); }, +[](E& c, const Args&, const QVariant& value) { c.setTxcaption(value.toString()); }, nullptr},
    {"txheight", 0, +[](E& c, const Args&) -> QVariant { return c.txheight(); }, +[](E& c, const Args&, const QVariant& value) { c.setTxheight(asNumber(value)); }, nullptr},
    {"controlposition", 2, +[](E& c, const Args& a) -> QVariant { return c.controlposition(number(a, 0), number(a, 1)); }, nullptr, nullptr},
    {"controlfocus", 0, +[](E& c, const Args&) -> QVariant { return c.ControlFocus(); }, nullptr, nullptr},
    {"enabled", 0, +[](E& c, const Args&) -> QVariant { return c.isEnabled(); }, +[](E& c, const Args&, const QVariant& value) { c.setEnabled(asLogical(value)); }, nullptr},
    {"visible", 0, +[](E& c, const Args&) -> QVariant { return c.isVisible(); }, +[](E& c, const Args&, const QVariant& value) { c.setVisible(asLogical(value)); }, nullptr},
    {"lbclearlists", 0, nullptr, nullptr, +[](E& c, const Args&) -> QVariant { c.lbclearlists(); return {}; }},
    {"lbaddlist", 1, nullptr, nullptr, +[](E& c, const Args& a) -> QVariant { return c.lbaddlist(text(a, 0)); }},
    {"lbaddimageitem", 3, nullptr, nullptr, +[](E& c, const Args& a) -> QVariant { return c.lbaddimageitem(number(a, 0), text(a, 1), number(a, 2)); }},
    {"lbitemclick", 2, nullptr, nullptr, +[](E& c, const Args& a) -> QVariant { c.lbitemclick(number(a, 0), number(a, 1)); return {}; }},
    {"trclearnodes", 0, nullptr, nullptr, +[](E& c, const Args&) -> QVariant { c.trclearnodes(); return {}; }},
    {"trclearcolumns", 0, nullptr, nullptr, +[](E& c, const Args&) -> QVariant { c.trclearcolumns(); return {}; }},
    {"traddcolumn", 2, nullptr, nullptr, +[](E& c, const Args& a) -> QVariant { return c.traddcolumn(text(a, 0), number(a, 1)); }},
    {"traddnode", 3, nullptr, nullptr, +[](E& c, const Args& a) -> QVariant { return c.traddnode(text(a, 0), number(a, 1), number(a, 2)); }},
    {"traddpicturenode", 6, nullptr, nullptr, +[](E& c, const Args& a) -> QVariant { return c.traddpicturenode(text(a, 0), number(a, 1), number(a, 2), number(a, 3), number(a, 4), number(a, 5)); }},
    {"trchange", 1, nullptr, nullptr, +[](E& c, const Args& a) -> QVariant { c.trchange(number(a, 0)); return {}; }},
    {"trtabchange", 1, nullptr, nullptr, +[](E& c, const Args& a) -> QVariant { c.trtabchange(number(a, 0)); return {}; }},
    {"lvclearlist", 0, nullptr, nullptr, +[](E& c, const Args&) -> QVariant { c.lvclearlist(); return {}; }},
    {"lvclearcolumns", 0, nullptr, nullptr, +[](E& c, const Args&) -> QVariant { c.lvclearcolumns(); return {}; }},
    {"lvaddcolumn", 2, nullptr, nullptr, +[](E& c, const Args& a) -> QVariant { return c.lvaddcolumn(text(a, 0), number(a, 1)); }},
    {"lvadditem", 1, nullptr, nullptr, +[](E& c, const Args& a) -> QVariant { return c.lvadditem(text(a, 0)); }},
    {"lvchange", 1, nullptr, nullptr, +[](E& c, const Args& a) -> QVariant { c.lvchange(number(a, 0)); return {}; }},
    {"lvtabchange", 1, nullptr, nullptr, +[](E& c, const Args& a) -> QVariant { c.lvtabchange(number(a, 0)); return {}; }},
    {"lbbackcolor", 0, +[](E& c, const Args&) -> QVariant { return c.colour(ExplorerColour::ListBarBack); }, +[](E& c, const Args&, const QVariant& value) { c.setColour(ExplorerColour::ListBarBack, asNumber(value)); }, nullptr},
    {"lbforecolor", 0, +[](E& c, const Args&) -> QVariant { return c.colour(ExplorerColour::ListBarText); }, +[](E& c, const Args&, const QVariant& value) { c.setColour(ExplorerColour::ListBarText, asNumber(value)); }, nullptr},
    {"lbgroupbackcolor", 0, +[](E& c, const Args&) -> QVariant { return c.colour(ExplorerColour::GroupBack); }, +[](E& c, const Args&, const QVariant& value) { c.setColour(ExplorerColour::GroupBack, asNumber(value)); }, nullptr},
    {"lbgroupforecolor", 0, +[](E& c, const Args&) -> QVariant { return c.colour(ExplorerColour::GroupText); }, +[](E& c, const Args&, const QVariant& value) { c.setColour(ExplorerColour::GroupText, asNumber(value)); }, nullptr},
    {"trbackcolor", 0, +[](E& c, const Args&) -> QVariant { return c.colour(ExplorerColour::TreeBack); }, +[](E& c, const Args&, const QVariant& value) { c.setColour(ExplorerColour::TreeBack, asNumber(value)); }, nullptr},
    {"trforecolor", 0, +[](E& c, const Args&) -> QVariant { return c.colour(ExplorerColour::TreeText); }, +[](E& c, const Args&, const QVariant& value) { c.setColour(ExplorerColour::TreeText, asNumber(value)); }, nullptr},
    {"lvbackcolor", 0, +[](E& c, const Args&) -> QVariant { return c.colour(ExplorerColour::ListBack); }, +[](E& c, const Args&, const QVariant& value) { c.setColour(ExplorerColour::ListBack, asNumber(value)); }, nullptr},
    {"lvforecolor", 0, +[](E& c, const Args&) -> QVariant { return c.colour(ExplorerColour::ListText); }, +[](E& c, const Args&, const QVariant& value) { c.setColour(ExplorerColour::ListText, asNumber(value)); }, nullptr},
    {"lvalternatecolor", 0, +[](E& c, const Args&) -> QVariant { return c.colour(ExplorerColour::ListAlternate); }, +[](E& c, const Args&, const QVariant& value) { c.setColour(ExplorerColour::ListAlternate, asNumber(value)); }, nullptr},
    {"lvheaderbackcolor", 0, +[](E& c, const Args&) -> QVariant { return c.colour(ExplorerColour::ListHeaderBack); }, +[](E& c, const Args&, const QVariant& value) { c.setColour(ExplorerColour::ListHeaderBack, asNumber(value)); }, nullptr},
    {"tabbackcolor", 0, +[](E& c, const Args&) -> QVariant { return c.colour(ExplorerColour::TabBack); }, +[](E& c, const Args&, const QVariant& value) { c.setColour(ExplorerColour::TabBack, asNumber(value)); }, nullptr},
    {"txbackcolor", 0, +[](E& c, const Args&) -> QVariant { return c.colour(ExplorerColour::CaptionBack); }, +[](E& c, const Args&, const QVariant& value) { c.setColour(ExplorerColour::CaptionBack, asNumber(value)); }, nullptr},
    {"txforecolor", 0, +[](E& c, const Args&) -> QVariant { return c.colour(ExplorerColour::CaptionText); }, +[](E& c, const Args&, const QVariant& value) { c.setColour(ExplorerColour::CaptionText, asNumber(value)); }, nullptr},
    {"brnavigateto", 1, nullptr, nullptr, +[](E& c, const Args& a) -> QVariant { c.brnavigateto(text(a, 0)); return {}; }},
    {"brcancelnavigate", 0, nullptr, nullptr, +[](E& c, const Args&) -> QVariant { c.brCancelNavigate(); return {}; }},
};
// clang-format on

std::string quoted(const QString& name)
{
    // Returns a `std::string` so that the messages can be joined with literals and
    // `std::to_string`; `toStdString()` encodes the name as UTF-8, which keeps accented letters
    // intact.
    return "« " + name.toStdString() + " »";
}

// Returns a reference into the constant table, so callers may keep it without owning or copying
// anything. It does not return for an unknown name, which is why callers use the result without a
// test.
const Member& lookUp(const QString& name)
{
    // Spaces around the name and its case are ignored: " LVColumnWidth " becomes "lvcolumnwidth".
    // Spaces inside the name stay and prevent a match.
    const auto wanted = name.trimmed().toLower().toStdString();
    // Linear search in table order, so the rows need no sorting, and if two rows ever shared a
    // name the first would hide the second.
    for (const auto& member : members)
        if (member.name == wanted)
            return member;
    // Quotes the name as the caller gave it, before trimming and lowering, so the message shows
    // what was actually written.
    throw Error("L'explorateur n'a pas de membre " + quoted(name));
}

// Guards the unchecked positions used by the table's functions, so it has to run before any of
// their pointers is called. It looks at the count only; the type of a value or whether an index
// exists in the control is not examined here.
void checkCount(const QString& name, const Member& member, const Args& values)
{
    // The count must match exactly, as no member has optional values. For `lvcelltext`, which
    // declares 2, a list of one value throws a message giving 2 expected and 1 received, and a
    // list of three is refused as well.
    if (values.size() != member.values)
        throw Error("Le membre " + quoted(name) + " de l'explorateur attend " +
                    std::to_string(member.values) + " valeur(s), il en reçoit " +
                    std::to_string(values.size()));
}

} // namespace

// Builds a fresh list from the table on each call, so a new row appears here without further work.
// Properties and methods are mixed, with nothing in the result to tell them apart.
QStringList explorerMemberNames()
{
    QStringList names;
    // The length is passed explicitly because a `string_view` does not promise a terminating zero.
    for (const auto& member : members)
        names.append(QString::fromUtf8(member.name.data(), static_cast<qsizetype>(member.name.size())));
    return names;
}

// Reads a property; one without index values expects an empty list. Asking for `lvcolumnwidth`
// with the index 3 finds its row, accepts the single value and returns `lvcolumnwidth(3)` from
// this control.
QVariant ExplorerControl::member(const QString& name, const QVariantList& index)
{
    const auto& found = lookUp(name);
    // Tested before the count, so that reading a method such as `lvaddcolumn` reports the real
    // reason instead of a number of missing values.
    if (!found.read)
        throw Error("Le membre " + quoted(name) + " de l'explorateur est une méthode, il ne se lit pas");
    checkCount(name, found, index);
    return found.read(*this, index);
}

// Writes a property. For "lvcolumnwidth(3) = 120" the index list holds 3 and `value` holds 120,
// which ends in `setLvcolumnwidth(3, 120)`.
void ExplorerControl::setMember(const QString& name, const QVariantList& index, const QVariant& value)
{
    const auto& found = lookUp(name);
    // Covers both methods and read-only properties, hence a message that does not say which of the
    // two was met.
    if (!found.write)
        throw Error("Le membre " + quoted(name) + " de l'explorateur ne s'écrit pas");
    // Only the index values are counted; adding `value` to the list would make a correct
    // assignment fail.
    checkCount(name, found, index);
    found.write(*this, index, value);
}

// Runs a method or, for a property, reads it; it never writes. The result is an empty `QVariant`
// for methods that yield nothing, such as `lvclearlist`.
QVariant ExplorerControl::callMember(const QString& name, const QVariantList& arguments)
{
    const auto& found = lookUp(name);
    // One check serves both outcomes below, since `values` means arguments for a method and index
    // values for a property.
    checkCount(name, found, arguments);
    // `read` needs no null test, because a row without `call` is a property and has one. With
    // `lvadditem` the first branch runs; with `lvcolumnwidth` and the argument 3, `call` is null
    // and the width of column 3 is read. A row with both pointers null would crash here.
    return found.call ? found.call(*this, arguments) : found.read(*this, arguments);
}

} // namespace drf::explorer
