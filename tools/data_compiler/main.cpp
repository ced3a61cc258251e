// drf_datac DATA OUTPUT: compiles the text tables of DATA into OUTPUT/Datadrf and OUTPUT/Systemdrf.

#include "base/error.h"
#include "data_compiler/compiler.h"

#include <exception>
#include <iostream>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::cerr << "usage : drf_datac DOSSIER_DATA DOSSIER_SORTIE\n";
        return 2;
    }
    try {
        drf::datac::compileData(argv[1], argv[2]);
        return 0;
    } catch (const std::exception& e) {
        std::cerr << "drf_datac : " << e.what() << '\n';
        return 1;
    }
}
