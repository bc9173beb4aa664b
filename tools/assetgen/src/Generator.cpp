#include "Generator.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <mutex>
#include <set>
#include <thread>

#include "ContactSheet.h"
#include "Files.h"
#include "Recipes.h"

namespace assetgen {

namespace fs = std::filesystem;

namespace {

std::vector<std::string> check(const std::vector<Entry>& entries) {
    std::vector<std::string> errors;
    std::set<std::string> seen;
    for (const auto& e : entries) {
        if (!seen.insert(e.name).second) errors.push_back(e.name + ": listed twice");
        if (e.name.empty() || e.name[0] == '/' || e.name.find("..") != std::string::npos)
            errors.push_back("'" + e.name + "': names must stay inside the asset folder");
        std::string why;
        if (e.isPicture())
            why = checkPicture(e);
        else if (!fileWriter(e.recipe))
            why = "unknown recipe '" + e.recipe + "'";
        if (!why.empty()) errors.push_back(e.name + ": " + why);
    }
    return errors;
}

std::string make(const Entry& e, const fs::path& out, Thumb* thumb) {
    std::error_code ec;
    fs::create_directories(out.parent_path(), ec);
    if (!e.isPicture()) return fileWriter(e.recipe)(e, out);
    cairo_surface_t* s = renderPicture(e);
    const auto status = cairo_surface_write_to_png(s, out.c_str());
    if (thumb) *thumb = makeThumb(e.name, s);
    cairo_surface_destroy(s);
    return status == CAIRO_STATUS_SUCCESS ? "" : std::string("cannot write ") + out.string();
}

}  // namespace

std::vector<std::string> generate(const std::vector<Entry>& entries,
                                  const GenerateOptions& options) {
    auto errors = check(entries);
    if (!errors.empty()) return errors;
    const bool sheet = !options.contactSheet.empty();
    std::vector<Thumb> thumbs(entries.size());
    std::atomic<size_t> next{0};
    std::mutex mu;
    auto worker = [&] {
        for (size_t i; (i = next++) < entries.size();) {
            const Entry& e = entries[i];
            const std::string why =
                make(e, fs::path(options.outDir) / e.name, sheet ? &thumbs[i] : nullptr);
            if (!why.empty()) {
                std::lock_guard lock(mu);
                errors.push_back(e.name + ": " + why);
            }
        }
    };
    unsigned n =
        options.threads ? options.threads : std::clamp(std::thread::hardware_concurrency(), 1u, 4u);
    std::vector<std::thread> pool;
    for (unsigned t = 0; t < n; ++t) pool.emplace_back(worker);
    for (auto& t : pool) t.join();
    std::sort(errors.begin(), errors.end());
    if (sheet) {
        std::vector<Thumb> shown;
        for (auto& t : thumbs)
            if (t.image) shown.push_back(t);
        if (auto why = writeContactSheet(shown, options.contactSheet); !why.empty())
            errors.push_back(why);
        for (auto& t : shown) cairo_surface_destroy(t.image);
    }
    return errors;
}

}  // namespace assetgen
