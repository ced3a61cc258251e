#pragma once
/// Typed rows of the metadata tables in the module's Systemdrf folder: the explorer's elements,
/// the toolbar menus, the help tooltips and the code lists. The system reads them and writes only
/// the few fields that the explorer keeps (a list's filter, the column widths, the start-up switch).

#include "base/decimal.h"

#include <string>

namespace drf::tables {

/// `ztab`: one element of the explorer; what each field means depends on `type`.
struct Ztab
{
    int code_fic = 0;       ///< record identifier
    std::string bname;      ///< name of the element; with `type` the key of most look-ups
    std::string title;      ///< caption
    std::string type;       ///< record type: "LBB", "LBL", "TRB", "LVB", "LVL", "CCL", "RTF", ...
    std::string table;      ///< file name of a table or document
    std::string directory;  ///< folder
    std::string alias;      ///< alias, caption or kind, by type
    std::string order;      ///< index tag
    std::string modele;     ///< width group or opening mode, by type
    int amount = 0;         ///< count or picture number, by type
    std::string fieldsname; ///< comma-separated names
    std::string columnw;    ///< comma-separated numbers
    std::string form;       ///< record form name
    std::string report;     ///< report layout name
    std::string filtre;     ///< filter or command, by type
    std::string lfiltre;    ///< label or tab captions, by type
    std::string classe;     ///< toolbar class name
    int workarea = 0;       ///< work area number or group number, by type
    std::string filtredef;  ///< full-list filter, or the marker "SYSTEM"
    int rang = 0;           ///< order or tree position, by type
    std::string memo;       ///< stored lines or document, by type
};

/// `tmenu`: one entry of a toolbar pop-up menu.
struct Tmenu
{
    int code_fic = 0;       ///< record identifier
    std::string nomform;    ///< name of the menu the entry belongs to
    std::string libelle;    ///< caption; "\-" makes a separator
    std::string type;       ///< kind of menu: "b01" filter, "cmd" command, "Imp" print
    std::string nbar;       ///< the entry's number, as text
    std::string sstype;     ///< sub-menu that the entry opens
    std::string filtre;     ///< filter applied, or command run, by kind of menu
    std::string autre;      ///< free text
    std::string aliastable; ///< for the generic menu builders
    std::string aliassourc; ///< for the generic menu builders
    std::string champsourc; ///< for the generic menu builders
    std::string condsourc;  ///< for the generic menu builders
    int image = 0;          ///< picture number
    int level = 0;          ///< indentation level (0 is shown as 1)
};

/// `ztips`: the tooltip and help page of a list and its toolbar class.
struct Ztips
{
    int code_fic = 0;   ///< record identifier
    std::string liste;  ///< list name
    std::string classe; ///< class name of the list toolbar
    std::string texte;  ///< tooltip text
    std::string help;   ///< help page, optionally followed by "#" and an anchor
};

/// `codeliste`: one code of a code list, or one parameter.
struct Codeliste
{
    int code_fic = 0;    ///< record identifier
    std::string table;   ///< list name, up to 5 characters
    int code = 0;        ///< code within the list
    std::string libelle; ///< label of the code
    Decimal vali;        ///< numeric value
    std::string charac;  ///< text value, long enough for one XFDF header line
};

} // namespace drf::tables
