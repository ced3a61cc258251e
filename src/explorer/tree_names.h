#pragma once
/// The names of the explorer's trees, which the tree builder, the node change and the list builder
/// recognise alike. A tree tab bar gives the name of each of its trees.

#include <string_view>

namespace drf::explorer::trees {

constexpr std::string_view owners = "Propriétaires";                      ///< _TRTAB100
constexpr std::string_view companyOwners = "Propriétaires-SCI";           ///< _TRTAB101
constexpr std::string_view otherOwners = "Propriétaires-Autres";          ///< _TRTAB102
constexpr std::string_view buildings = "Prop-Immeubles";                  ///< _TRTAB120
constexpr std::string_view lots = "PIL";                                  ///< _TRTAB123
constexpr std::string_view buildingTenants = "Prop-Immeubles-Locataires"; ///< _TRTAB124
constexpr std::string_view companyLots = "PIL-SCI";                       ///< _TRTAB125
constexpr std::string_view otherLots = "PIL-Autres";                      ///< _TRTAB126
constexpr std::string_view ownerTenants = "Propr-Locataires";             ///< _TRTAB140
constexpr std::string_view allTenants = "Tous-Locataires";                ///< _TRTAB141
constexpr std::string_view suppliers = "Prop-Fournisseurs";               ///< _TRTAB150
constexpr std::string_view banks = "Prop-Banques";                        ///< _TRTAB160
constexpr std::string_view accounts = "Prop-P.C";                         ///< _TRTAB170
constexpr std::string_view journals = "Prop-Journaux";                    ///< _TRTAB180
constexpr std::string_view associates = "Prop-Associés";                  ///< _TRTAB190
constexpr std::string_view companyAssociates = "Prop-Associés-SCI";       ///< _TRTAB191
constexpr std::string_view otherAssociates = "Prop-Associés-Autres";      ///< _TRTAB192

constexpr std::string_view annexes = "Annexes";        ///< fixed tree of the code and rate tables
constexpr std::string_view empty = "Vide";             ///< no tree: the owners' lists
constexpr std::string_view patrimony = "Patrimoine";   ///< lists "P", "I", "L" by node level
constexpr std::string_view associateList = "Associés"; ///< always the list tab bar "Associé"
constexpr std::string_view entries = "Ecritures";      ///< always the list tab bar "Ecritures"
constexpr std::string_view documents = "RTF";          ///< nodes show documents

/// _TRTABSBAR4: the tree tab bar of the tenants, whose lists have a command-bar toolbar.
constexpr std::string_view tenantsBar = "Locataires";

} // namespace drf::explorer::trees
