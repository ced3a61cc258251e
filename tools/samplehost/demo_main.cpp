// drf_demohost FOLDER: writes the demonstration host into FOLDER/Data, with its FOLDER/System.

#include "samplehost/hosts.h"

#include <exception>
#include <iostream>

int main(int argc, char** argv)
{
    // argc counts the program name, so 2 means exactly one argument. A wrong count returns 2, a
    // failure while building or writing returns 1.
    if (argc != 2) {
        std::cerr << "usage : drf_demohost DOSSIER\n";
        return 2;
    }
    try {
        std::filesystem::path folder = argv[1];
        drf::samplehost::SampleHost host;
        drf::samplehost::buildDemonstration(host);
        host.write(folder / "Data");
        // System is made only once Data has been written, and is left empty here.
        std::filesystem::create_directories(folder / "System");
        return 0;
    } catch (const std::exception& e) {
        std::cerr << "drf_demohost : " << e.what() << '\n';
        return 1;
    }
}
