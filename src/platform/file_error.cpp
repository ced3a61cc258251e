/*
 * Builds the full text of a file error once, at construction: the phrase for its kind, then " : "
 * and the path in UTF-8.
 */
#include "platform/file_error.h"

#include "platform/path.h"

#include <string>

namespace drf::platform {

namespace {

std::string messageOf(FileFailure failure, long systemCode)
{
    switch (failure) {
    case FileFailure::NotFound:
        return "Fichier non trouvé";
    case FileFailure::AccessDenied:
        return "Accès refusé au fichier";
    case FileFailure::InUse:
        return "Fichier utilisé par un autre programme";
    case FileFailure::DiskFull:
        return "Disque plein ou écriture impossible";
    case FileFailure::Exists:
        return "Le fichier existe déjà";
    case FileFailure::Truncated:
        return "Fichier tronqué";
    case FileFailure::Io:
        return "Erreur de lecture ou d'écriture sur le disque";
    case FileFailure::Other:
        // Leaves the switch for the one text that shows the code: 5 gives "(erreur système 5)".
        break;
    }
    return "Opération impossible sur le fichier (erreur système " + std::to_string(systemCode) + ")";
}

} // namespace

// The base is built before the members, so the message uses the parameters. The code is kept even
// when the text omits it, which lets `about` pass it on.
FileError::FileError(FileFailure failure, const std::filesystem::path& path, long systemCode)
    : Error(messageOf(failure, systemCode) + " : " + toUtf8(path))
    , failure_(failure)
    , systemCode_(systemCode)
{}

} // namespace drf::platform
