// drf_demohost35 FOLDER: writes a release-3.5 demonstration host into FOLDER: its tables and the
// stand-in executable velm35.exe beside them, as such a host keeps them.

#include "samplehost/release35_host.h"

#include <exception>
#include <iostream>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage : drf_demohost35 DOSSIER\n";
        return 2;
    }
    try {
        drf::samplehost::Release35Host host;
        drf::samplehost::buildLargeRelease35Host(host, {.owners = 4, .comptaRows = 800});
        host.write(argv[1], {}, true);
        return 0;
    } catch (const std::exception& e) {
        std::cerr << "drf_demohost35 : " << e.what() << '\n';
        return 1;
    }
}
