/*
 * Checks a whole manifest, then makes its files on a small pool of threads. Workers take entry
 * indexes from a shared counter and leave thumbs and captions in slots of their own; the error
 * list is the one result they share under a lock. After the join a single thread writes the
 * caption table and, if asked for, the contact sheet, both in manifest order.
 */
#include "Generator.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <set>
#include <thread>

#include "ContactSheet.h"
#include "Files.h"
#include "Paint.h"
#include "Recipes.h"

namespace assetgen {

namespace fs = std::filesystem;

namespace {

// Goes through every entry instead of stopping at the first error, and one entry can add several
// messages.
std::vector<std::string> check(const std::vector<Entry>& entries) {
    std::vector<std::string> errors;
    std::set<std::string> seen;
    for (const auto& e : entries) {
        // Two entries with one name would have two workers writing the same file.
        if (!seen.insert(e.name).second) errors.push_back(e.name + ": listed twice");
        // Joining an absolute path to the output folder would replace the folder altogether. The
        // search for ".." is a plain text one, so a name like "a..b" is refused too.
        if (e.name.empty() || e.name[0] == '/' || e.name.find("..") != std::string::npos)
            errors.push_back("'" + e.name + "': names must stay inside the asset folder");
        // make() calls the writer without testing it for null, so an unknown recipe has to be
        // caught here.
        std::string why;
        if (e.isPicture())
            why = checkPicture(e);
        else if (!fileWriter(e.recipe))
            why = "unknown recipe '" + e.recipe + "'";
        if (!why.empty()) errors.push_back(e.name + ": " + why);
    }
    return errors;
}

std::string make(const Entry& e, const fs::path& out, Thumb* thumb,
                 std::vector<CaptionPlace>& captions) {
    std::error_code ec;
    // The error is not reported here; a folder that could not be made shows up as a failed write
    // below.
    fs::create_directories(out.parent_path(), ec);
    if (!e.isPicture()) return fileWriter(e.recipe)(e, out);
    // Recording is switched on just around the render, so the captions land in this entry's list,
    // and is switched off before that list goes out of use.
    recordCaptions(&captions);
    cairo_surface_t* s = renderPicture(e);
    recordCaptions(nullptr);
    const auto status = cairo_surface_write_to_png(s, out.c_str());
    if (thumb) *thumb = makeThumb(e.name, s);
    cairo_surface_destroy(s);
    return status == CAIRO_STATUS_SUCCESS ? "" : std::string("cannot write ") + out.string();
}

// One line per painted caption: picture, its width and height, the caption's ink rectangle
// (picture pixels, top-left origin) and its text. The game's screen layout check reads it.
std::string writeCaptions(const std::vector<Entry>& entries,
                          const std::vector<std::vector<CaptionPlace>>& captions,
                          const fs::path& out) {
    std::ofstream file(out);
    file << "# picture\twidth\theight\tx\ty\tw\th\ttext\n";
    for (size_t i = 0; i < entries.size(); ++i) {
        for (const CaptionPlace& c : captions[i]) {
            file << entries[i].name << '\t' << entries[i].width << '\t' << entries[i].height << '\t'
                 << std::lround(c.x) << '\t' << std::lround(c.y) << '\t' << std::lround(c.width)
                 << '\t' << std::lround(c.height) << '\t' << c.text << '\n';
        }
    }
    return file ? "" : "cannot write " + out.string();
}

}  // namespace

std::vector<std::string> generate(const std::vector<Entry>& entries,
                                  const GenerateOptions& options) {
    auto errors = check(entries);
    if (!errors.empty()) return errors;
    const bool sheet = !options.contactSheet.empty();
    // Both vectors get their full size before the threads start. Each worker writes to its own
    // index and nothing reallocates, so no lock is needed for them.
    std::vector<Thumb> thumbs(entries.size());
    std::vector<std::vector<CaptionPlace>> captions(entries.size());
    std::atomic<size_t> next{0};
    std::mutex mu;
    auto worker = [&] {
        // The atomic increment hands each index to one thread; a thread ends when it draws an
        // index past the last entry.
        for (size_t i; (i = next++) < entries.size();) {
            const Entry& e = entries[i];
            const std::string why = make(e, fs::path(options.outDir) / e.name,
                                         sheet ? &thumbs[i] : nullptr, captions[i]);
            if (!why.empty()) {
                std::lock_guard lock(mu);
                errors.push_back(e.name + ": " + why);
            }
        }
    };
    // hardware_concurrency may return 0, which becomes 1, while 16 becomes 4. A thread count set
    // in the options is not limited.
    unsigned n =
        options.threads ? options.threads : std::clamp(std::thread::hardware_concurrency(), 1u, 4u);
    std::vector<std::thread> pool;
    for (unsigned t = 0; t < n; ++t) pool.emplace_back(worker);
    // Captions, thumbs and errors may be read without the lock only after this.
    for (auto& t : pool) t.join();
    if (auto why = writeCaptions(entries, captions, fs::path(options.outDir) / "captions.tsv");
        !why.empty())
        errors.push_back(why);
    // Threads finish in varying order, so sorting makes the messages repeatable; a contact sheet
    // error is added later and stays last.
    std::sort(errors.begin(), errors.end());
    if (sheet) {
        std::vector<Thumb> shown;
        // Entries that are not pictures have no image and are skipped. The copy shares the surface
        // pointer, so it is destroyed once, through shown.
        for (auto& t : thumbs)
            if (t.image) shown.push_back(t);
        if (auto why = writeContactSheet(shown, options.contactSheet); !why.empty())
            errors.push_back(why);
        for (auto& t : shown) cairo_surface_destroy(t.image);
    }
    return errors;
}

}  // namespace assetgen
