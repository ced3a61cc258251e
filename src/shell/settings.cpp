/*
 * Turns the text entries of the settings file into typed settings and puts part of them back as
 * text. Reading starts from a default-built Settings, and readInto replaces a field when its entry
 * exists and its parser accepts the text, so refusing a value means returning an empty optional.
 * The window entries are read before the declaration entries because both set the fiscal period
 * and the later one wins. Functions that take a path turn an Error into defaults or false, while
 * those that take an IniFile let it pass to their caller.
 */
#include "shell/settings.h"

#include "base/error.h"
#include "base/text.h"
#include "platform/path.h"

#include <charconv>
#include <exception>
#include <string>
#include <vector>

namespace drf::shell {

namespace {

constexpr std::string_view window = "WINDOW";
constexpr std::string_view fiscalPeriodAtExit = "FONCIER2003";
constexpr std::string_view initialisation = "INITIALISATION";
constexpr std::string_view documentation = "DOCUMENTATION";
constexpr std::string_view colours = "COULEURS";
constexpr std::string_view conversion = "CONVERSION";
constexpr std::string_view declaration = "FONCIER";
constexpr std::string_view hostSearch = "VELM41";
constexpr std::string_view pdf = "PDF";

/// The height that the window loses between one exit and the next start.
constexpr int storedHeightLoss = 20;

/// A whole number written with digits, an optional minus sign and blanks around; nothing else.
std::optional<int> wholeNumber(std::string_view text)
{
    // from_chars skips no blanks, so they are trimmed first. It also stops quietly at the first
    // character that is no digit, which is why the end is compared as well: " 12 " gives 12, while
    // "12a", "+5", an empty text and a number too large for int give nothing.
    text = trim(text);
    int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

/// "top,left,height,width"; nothing unless the four are whole numbers and the size is positive.
std::optional<WindowPosition> positionOf(std::string_view text)
{
    // The order top, left, height, width must stay that of positionText. "10,20,520,720" is
    // accepted, "10,20,520" has too few parts and "10,20,0,720" has no height. Top and left may be
    // negative.
    std::vector<std::string_view> parts = split(text, ',');
    if (parts.size() != 4)
        return std::nullopt;
    std::optional<int> numbers[4];
    for (std::size_t i = 0; i < 4; ++i)
        if (!(numbers[i] = wholeNumber(parts[i])))
            return std::nullopt;
    if (*numbers[2] <= 0 || *numbers[3] <= 0)
        return std::nullopt;
    return WindowPosition{*numbers[0], *numbers[1], *numbers[2], *numbers[3]};
}

/// `xtbn` direction 1: "0" is false, any other text true.
bool flagOf(std::string_view text)
{
    // The test is on the text and not on a number, so "00", "non" and an empty text all count as
    // true.
    return trim(text) != "0";
}

/// `xtbn` direction 0.
std::string_view flagText(bool flag)
{
    return flag ? "1" : "0";
}

/// Reads one entry and keeps `value` when the entry is missing or `parse` cannot read it.
template <class T, class Parse>
void readInto(T& value, const platform::IniFile& ini, std::string_view section, std::string_view key,
              Parse parse)
{
    // The value passed in serves as the default, so it must be set before the call. Reading two
    // entries into the same field, one after the other, lets the second win and falls back on the
    // first.
    std::optional<std::string> text = ini.find(section, key);
    if (!text)
        return;
    if (std::optional<T> parsed = parse(*text))
        value = *parsed;
}

// Accepts whatever it is given; the optional is there because readInto expects one from its
// parser.
std::optional<std::string> asText(std::string_view text)
{
    return std::string(text);
}

/// A date dd/mm/yyyy; blanks give the empty date.
std::optional<Date> dateOrEmpty(std::string_view text)
{
    // Used for the conversion period, where an empty date is a value of its own and replaces the
    // default. The fiscal period goes through realDate instead, so that a blank entry leaves the
    // earlier value in place.
    return Date::parseFrench(text);
}

/// A date dd/mm/yyyy that is not empty.
std::optional<Date> realDate(std::string_view text)
{
    std::optional<Date> date = Date::parseFrench(text);
    if (!date || date->isEmpty())
        return std::nullopt;
    return date;
}

// A year of exactly four characters from 0001 up, blanks around it allowed. The length test
// refuses "03" and "02003"; the lower bound refuses "0000" and also "-123", which has four
// characters too.
std::optional<int> yearOf(std::string_view text)
{
    text = trim(text);
    std::optional<int> year = wholeNumber(text);
    if (text.size() != 4 || !year || *year < 1)
        return std::nullopt;
    return year;
}

/// An option that is 0 or 1.
std::optional<bool> optionOf(std::string_view text)
{
    std::optional<int> number = wholeNumber(text);
    if (!number || (*number != 0 && *number != 1))
        return std::nullopt;
    return *number == 1;
}

/// A furnished-letting code; blanks mean none.
std::optional<int> furnishedCodeOf(std::string_view text)
{
    // Blanks are a valid answer here and set the code to 0, whereas a negative or unreadable code
    // returns nothing and keeps the value already held.
    if (trim(text).empty())
        return 0;
    std::optional<int> code = wholeNumber(text);
    if (!code || *code < 0)
        return std::nullopt;
    return code;
}

// The outer optional says whether the text could be read, the inner one is the setting itself,
// which may be absent. readInto tests the outer one, so a refused text leaves the master password
// as it was, and "0" is a password and not the lack of one.
std::optional<std::optional<int>> passwordOf(std::string_view text)
{
    std::optional<int> number = wholeNumber(text);
    if (!number || *number < 0)
        return std::nullopt;
    return std::optional<int>(number);
}

/// `readini` of the main window: position, fiscal period stored at exit, menu mode, documentation
/// and colour file.
void readWindowEntries(Settings& settings, const platform::IniFile& ini)
{
    readInto(settings.position, ini, window, "Position", positionOf);
    // This period is provisional: readDeclarationEntries runs later on the same two fields and
    // overwrites each date that its own section gives.
    readInto(settings.declaration.fiscdeb, ini, fiscalPeriodAtExit, "DateDebut", realDate);
    readInto(settings.declaration.fiscfin, ini, fiscalPeriodAtExit, "DateFin", realDate);
    readInto(settings.modemenu, ini, initialisation, "ModeMenu", asText);
    readInto(settings.masterPassword, ini, initialisation, "MotDePasse", passwordOf);
    DocumentationSettings& doc = settings.documentation;
    readInto(doc.docafficher, ini, documentation, "Afficher", flagOf);
    readInto(doc.docpagedroite, ini, documentation, "PageDroite", flagOf);
    readInto(doc.docpleinepage, ini, documentation, "PleinePage", flagOf);
    readInto(doc.docpageinitiale, ini, documentation, "PageInitiale", asText);
    readInto(settings.ficcouleurs, ini, colours, "FichierStyle", asText);
}

/// The start chain of the main window: conversion period and options, then the declaration's
/// year, period and furnished code.
void readDeclarationEntries(DeclarationSettings& settings, const platform::IniFile& ini)
{
    // Each date and option is read on its own, so one bad entry does not undo its neighbours.
    // Nothing here checks that a period's start comes before its end.
    readInto(settings.cdeb, ini, conversion, "DebutC", dateOrEmpty);
    readInto(settings.cfin, ini, conversion, "FinC", dateOrEmpty);
    readInto(settings.fischonor, ini, conversion, "Honor", optionOf);
    readInto(settings.fischonorttc, ini, conversion, "Honorttc", optionOf);
    readInto(settings.fiscannee, ini, declaration, "Annee", yearOf);
    readInto(settings.fiscdeb, ini, declaration, "DateDebut", realDate);
    readInto(settings.fiscfin, ini, declaration, "DateFin", realDate);
    readInto(settings.fiscmeuble, ini, declaration, "Meuble", furnishedCodeOf);
}

PdfSettings readPdfEntries(const platform::IniFile& ini)
{
    PdfSettings settings;
    // Just "1", blanks around it aside, turns the mode on. This is stricter than flagOf, for which
    // any text but "0" is true.
    settings.pdfModeAuto = trim(ini.read(pdf, "PDFModeAuto", "")) == "1";
    settings.pdfReader = ini.read(pdf, "PDFReader", "");
    return settings;
}

// Builds the text that positionOf reads back, with the height reduced: the default position gives
// "0,0,520,720".
std::string positionText(const WindowPosition& position)
{
    return std::to_string(position.top) + "," + std::to_string(position.left) + "," +
           std::to_string(position.height - storedHeightLoss) + "," + std::to_string(position.width);
}

} // namespace

std::filesystem::path settingsFile(const std::filesystem::path& moduleFolder)
{
    // When no file of that name exists in any case, the result is still a full path, so callers
    // get a path that may name a missing file.
    return platform::findNoCase(moduleFolder, settingsFileName).value_or(moduleFolder / settingsFileName);
}

Settings readSettings(const platform::IniFile& ini)
{
    Settings settings;
    // Must run before readDeclarationEntries; swapping the two calls would let the period stored
    // at exit win over the declaration's own.
    readWindowEntries(settings, ini);
    readDeclarationEntries(settings.declaration, ini);
    settings.vPathInit = ini.read(hostSearch, "vPathInit", "");
    settings.pdf = readPdfEntries(ini);
    return settings;
}

Settings loadSettings(const std::filesystem::path& file)
{
    try {
        return readSettings(platform::IniFile::load(file));
    } catch (const Error&) {
        return Settings{};
    }
}

PdfSettings readPdfSettings(const std::filesystem::path& file)
{
    try {
        return readPdfEntries(platform::IniFile::load(file));
    } catch (const Error&) {
        return PdfSettings{};
    }
}

void writeSettings(platform::IniFile& ini, const Settings& settings)
{
    // The changes are made to the IniFile in memory; the caller saves it.
    ini.write(window, "Position", positionText(settings.position));
    const DocumentationSettings& doc = settings.documentation;
    ini.write(documentation, "Afficher", flagText(doc.docafficher));
    ini.write(documentation, "PageDroite", flagText(doc.docpagedroite));
    ini.write(documentation, "PleinePage", flagText(doc.docpleinepage));
    ini.write(documentation, "PageInitiale", doc.docpageinitiale);
    ini.write(fiscalPeriodAtExit, "DateDebut", settings.declaration.fiscdeb.french());
    // The key is spelled "DateFin" where it is read; both reach the same entry because case does
    // not count in key names.
    ini.write(fiscalPeriodAtExit, "Datefin", settings.declaration.fiscfin.french());
}

bool saveSettings(const std::filesystem::path& file, const Settings& settings)
{
    try {
        // The file is loaded anew instead of being kept from the start, so lines edited by hand
        // while the program ran survive, except for the entries that writeSettings replaces.
        platform::IniFile ini = platform::IniFile::load(file);
        writeSettings(ini, settings);
        ini.save();
        return true;
    } catch (const Error&) {
        return false;
    }
}

bool storeHostFolder(const std::filesystem::path& file, std::string_view vPathInit)
{
    try {
        // Writes this one entry straight away, apart from the group that writeSettings stores.
        platform::writeIniEntry(file, hostSearch, "vPathinit", vPathInit);
        return true;
    } catch (const Error&) {
        return false;
    }
}

} // namespace drf::shell
