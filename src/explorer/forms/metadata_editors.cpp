/*
 * Describes six record editors as constant data and hands them out as one span. The field arrays
 * stand before the editor table because the descriptions refer to them through spans, which own
 * nothing; static storage keeps them valid for the whole run. Whatever a description does not name
 * keeps the default of its struct.
 */
#include "explorer/forms/metadata_editors.h"

namespace drf::explorer {

namespace {

using enum ControlKind;
using TableFolder = FormFolder;

/// The element types that the `ztab` editor offers; "LBB" and "RTF" rows keep their type.
constexpr std::string_view ztabTypes[] = {"LBL", "LBI", "TRB", "TRL", "LVB", "LVL", "DOC", "CCL"};

// The fourth value caps the typed characters: "table" takes 30 whatever the width in the file. The
// type has no caption, so its list fills the row.
constexpr FormField ztabFields[] = {
    {"type", {}, Choice, 0, ztabTypes},
    {"table", "Table", Line, 30},
    {"directory", "Directory", Line, 50},
    {"alias", "Alias", Line, 15},
    {"order", "Order", Line, 15},
    {"modele", "Modele", Line, 15},
    {"amount", "Amount", Number},
    {"fieldsname", "Fieldsname", Line, 128},
    {"columnw", "Columnw", Line, 128},
    {"form", "Form", Line, 15},
    {"report", "Report", Line, 15},
    {"filtre", "Filtre", Line, 128},
    {"lfiltre", "Lfiltre", Line, 100},
    {"classe", "Classe", Line, 128},
    {"workarea", "Workarea", Number},
    {"filtredef", "FiltreDef", Line, 128},
    {"rang", "Rang", Number},
};
// Given as the memo page, so this text gets a tab of its own.
constexpr FormField ztabMemo[] = {{"memo", {}, Lines}};

constexpr FormField ztipsFields[] = {
    {"texte", "Texte", Lines},
    {"help", "Help", Lines},
};

constexpr FormField tmenuFields[] = {
    {"type", "Type", Line, 30},
    {"nbar", "Nbar", Line, 10},
    {"sstype", "Sstype", Line, 30},
    {"filtre", "Filtre", Line, 150},
    {"autre", "Autre", Lines},
    {"aliastable", "Aliastable", Line, 30},
    {"aliassourc", "Aliassourc", Line, 30},
    {"champsourc", "Champsourc", Line, 30},
    {"condsourc", "Condsourc", Line, 30},
};

constexpr FormField codelisteFields[] = {
    {"table", {}, Line, 5},
    {"vali", "Vali", Number},
    {"charac", "Charac", Lines},
};

// The four table editors switch the duplicate check off, so several copies keyed "xxx" can stand
// side by side until they are renamed. The copy rule of `frmcodeliste` is empty, so a copy there
// keeps its source's code. The last two name no table and therefore open the one of the calling
// list.
constexpr FormDescription editors[] = {
    {.name = "frmztab",
     .caption = "Form",
     .folder = TableFolder::System,
     .table = "ztab.dbf",
     .key = {"bname", "Code"},
     .label = {"title", "Libellé :"},
     .fields = ztabFields,
     .memoPage = ztabMemo,
     .testcleclass = false,
     .redrawOnClose = false,
     .hasCopy = true,
     .copy = {.field = "bname", .value = "xxx", .memo = "memo"}},
    {.name = "frmztips",
     .caption = "FrmZTips",
     .folder = TableFolder::System,
     .table = "ztips.dbf",
     .order = "code",
     .key = {"liste", "Liste"},
     .label = {"classe", "Classe"},
     .fields = ztipsFields,
     .testcleclass = false,
     .hasCopy = true,
     .copy = {.field = "liste", .value = "xxx", .memo = "texte"}},
    {.name = "frmtmenu",
     .caption = "FrmTMenu",
     .folder = TableFolder::System,
     .table = "tmenu.dbf",
     .key = {"nomform", "NomForm"},
     .label = {"libelle", "Libellé :"},
     .fields = tmenuFields,
     .testcleclass = false,
     .hasCopy = true,
     .copy = {.field = "nomform", .value = "xxx", .memo = "autre"}},
    {.name = "frmcodeliste",
     .caption = "FrmCodeListe",
     .folder = TableFolder::System,
     .table = "codeliste.dbf",
     .key = {"code", "Code", Number},
     .label = {"libelle", "Libellé :"},
     .fields = codelisteFields,
     .testcleclass = false,
     .hasCopy = true},
    {.name = "frmbase", .caption = "Form"},
    {.name = "frmbase2", .caption = "Form", .shape = FormShape::Flat},
};

} // namespace

// The span refers to static data, so callers may keep it and pointers into it.
std::span<const FormDescription> metadataEditors()
{
    return editors;
}

} // namespace drf::explorer
