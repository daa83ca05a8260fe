// The collection transfer on the command line, as the wizard runs it:
//
//   kalidrome-transfer copy|move [--subfolders] COLLECTION TARGET
//
// Copies or moves the images of COLLECTION into TARGET/<the collection's name>, which it creates
// when missing (TARGET itself must exist); prints how many files were transferred and each
// failure. Exit code 0 when nothing failed, 1 when something did or the transfer could not start.
#include <cstdio>
#include <cstring>
#include <string>

#include "transfer/Destination.h"
#include "transfer/TransferEngine.h"

int main(int argc, char** argv) {
    int i = 1;
    const std::string mode = argc > i ? argv[i++] : "";
    int subfolders = 0;
    if (argc > i && std::strcmp(argv[i], "--subfolders") == 0) {
        subfolders = 1;
        ++i;
    }
    if ((mode != "copy" && mode != "move") || argc != i + 2) {
        std::fprintf(stderr, "usage: kalidrome-transfer copy|move [--subfolders] COLLECTION TARGET\n");
        return 2;
    }
    const std::string collection = argv[i];
    std::string destination;
    std::string error;
    if (!transfer::PrepareDestination(collection, argv[i + 1], destination, error)) {
        std::fprintf(stderr, "kalidrome-transfer: %s\n", error.c_str());
        return 1;
    }
    const transfer::TransferRequest request{collection, destination, subfolders,
                                            mode == "move" ? transfer::TransferMode::Move : transfer::TransferMode::Copy,
                                            {}};
    const transfer::TransferReport report = transfer::TransferCollectionFiles(request);
    for (const transfer::TransferFailure& failure : report.failures)
        std::fprintf(stderr, "%s: %s\n", failure.path.c_str(), failure.reason.c_str());
    std::printf("%llu transferred, %zu failed\n", static_cast<unsigned long long>(report.transferred),
                report.failures.size());
    return report.failures.empty() ? 0 : 1;
}
