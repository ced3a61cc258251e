#pragma once
/// The state that the explorer's panes share, owned by the main window and passed by reference:
/// what the tree has selected, how the tree was last filled, and what the list on display is.
/// These are the product's public variables and main-window properties, kept as plain members.

#include "base/date.h"

#include <string>

namespace drf::explorer {

/// The current selection, set whenever a tree node is selected.
struct CurrentSelection
{
    int ecpropr = 0;    ///< owner code
    int ecimm = 0;      ///< building code; 0 for isolated lots
    int eclot = 0;      ///< lot code
    std::string eccode; ///< first cell of a tenant, supplier, bank, account, journal or associate node
};

/// How the tree was filled last.
struct TreeState
{
    std::string trtabname = "RAZ"; ///< name of the tree on display
    std::string trtabsbarname;     ///< name of the tree tab bar on display
    int trnouvelindex = 0;         ///< node to select after the next fill; -2 when the tree name changed
    int cptrpropr = 0;             ///< number of owner nodes of the last fill by level
};

/// What the list on display is, as the list builder leaves it.
struct ListContext
{
    std::string lvtabname;      ///< name of the list on display
    std::string lvtabnamep;     ///< list to go back to
    std::string frmopenname;    ///< record form of the list's rows
    std::string tableopenname;  ///< table of the list
    std::string reportopenname; ///< report layout of the list
    std::string ecfiltre;       ///< user filter in force, as a condition
    std::string sqlclausetr;    ///< condition of the tree clause of the last fill; empty when none
    bool lvrafraichir = false;  ///< a record form changed data: redraw the list when it closes
    int letcol = 0;             ///< matching-key column of the list
    int letval1 = 0;            ///< first matching value
    int letval2 = 0;            ///< second matching value
    int formouvert = 0;         ///< count of record forms opened; nothing reads it
};

/// The declaration settings with which owners are computed and their forms printed; they do not
/// change during a run.
struct DeclarationSettings
{
    int fiscannee = 2011;                       ///< tax year ("FONCIER" "Annee")
    Date fiscdeb = Date::fromYmd(2011, 1, 1);   ///< start of the fiscal period
    Date fiscfin = Date::fromYmd(2011, 12, 31); ///< end of the fiscal period
    Date cdeb;                                  ///< start of a release-3.5 host's conversion period
    Date cfin;                                  ///< end of that conversion period
    bool fischonor = false;    ///< a release-3.5 host's unpaid agent fees count as paid ("Honor")
    bool fischonorttc = false; ///< those fees are taken tax included ("Honorttc")
    int fiscmeuble = 0;        ///< furnished-letting code of the forms ("FONCIER" "Meuble"); 0 none

    friend bool operator==(const DeclarationSettings&, const DeclarationSettings&) = default;
};

/// Everything the explorer's panes share.
struct WindowState
{
    CurrentSelection selection;
    TreeState tree;
    ListContext list;
};

} // namespace drf::explorer
