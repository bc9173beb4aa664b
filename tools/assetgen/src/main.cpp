// tumblewick-assets OUTDIR [--contact-sheet FILE] [--manifest FILE] [--threads N]

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "Generator.h"
#include "Manifest.h"

// Exits with 2 for a bad command line, 1 when the manifest or the generation reports a problem,
// and 0 otherwise.
int main(int argc, char** argv) {
    assetgen::GenerateOptions opt;
    std::string manifestPath = TW_ASSET_MANIFEST;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // An option given last, without its value, matches none of the option branches. Its
        // leading dash also keeps it from being taken as the output folder, so it ends in the
        // usage message, as does a second folder.
        const bool hasValue = i + 1 < argc;
        if (a == "--contact-sheet" && hasValue)
            opt.contactSheet = argv[++i];
        else if (a == "--manifest" && hasValue)
            manifestPath = argv[++i];
        else if (a == "--threads" && hasValue)
            opt.threads = static_cast<unsigned>(std::strtoul(argv[++i], nullptr, 10));
        else if (!a.empty() && a[0] != '-' && opt.outDir.empty())
            opt.outDir = a;
        else {
            std::fprintf(stderr,
                         "usage: %s OUTDIR [--contact-sheet FILE] [--manifest FILE] "
                         "[--threads N]\n",
                         argv[0]);
            return 2;
        }
    }
    if (opt.outDir.empty()) {
        std::fprintf(stderr, "tumblewick-assets: no output folder given\n");
        return 2;
    }
    auto manifest = assetgen::loadManifest(manifestPath);
    if (!manifest) {
        std::fprintf(stderr, "tumblewick-assets: cannot read manifest %s\n", manifestPath.c_str());
        return 1;
    }
    // Every manifest error is printed before stopping, so one run shows them all, and no drawing
    // starts from a manifest that has errors.
    for (const auto& e : manifest->errors)
        std::fprintf(stderr, "%s: %s\n", manifestPath.c_str(), e.c_str());
    if (!manifest->errors.empty()) return 1;
    const auto errors = assetgen::generate(manifest->entries, opt);
    for (const auto& e : errors) std::fprintf(stderr, "tumblewick-assets: %s\n", e.c_str());
    return errors.empty() ? 0 : 1;
}
