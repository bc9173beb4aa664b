#pragma once
// Shared set-up of the widget and application tests: pictures registered in the texture cache
// (no files needed), the recording audio backend and platform services, fresh globals.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "PlatformServices.h"
#include "RecordingPlatformServices.h"
#include "eng/Assets.h"
#include "eng/AudioEngine.h"
#include "eng/Texture.h"
#include "shared/Globals.h"

namespace testsupport {

/// Registers a plain picture of w x h pixels under `name`.
inline void AddPicture(const std::string& name, int w, int h) {
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(w) * h * 4, 255);
    eng::TextureCache::shared().add(name, eng::Texture::createFromPixels(w, h, rgba, name));
}

/// Points the asset root at a folder with no files for one scope, so that a picture removed from
/// the texture cache is really missing even where the generated asset tree exists.
class NoAssetFiles {
  public:
    NoAssetFiles() : previous_(eng::assets::root()) {
        eng::assets::setRoot("/nonexistent/tw-assets");
    }
    ~NoAssetFiles() { eng::assets::setRoot(previous_); }
    NoAssetFiles(const NoAssetFiles&) = delete;
    NoAssetFiles& operator=(const NoAssetFiles&) = delete;

  private:
    std::string previous_;
};

/// A fresh recording audio backend; returns it for reading the calls.
inline eng::RecordingAudioBackend& FreshAudio() {
    eng::AudioEngine::shared().setBackend(nullptr);
    return *eng::AudioEngine::shared().recording();
}

/// Installs a recorder as the platform services for one test and puts the old ones back.
class RecordedPlatform {
  public:
    RecordedPlatform() {
        auto rec = std::make_unique<RecordingPlatformServices>();
        recorder_ = rec.get();
        previous_ = SetPlatformServices(std::move(rec));
    }
    ~RecordedPlatform() { SetPlatformServices(std::move(previous_)); }
    [[nodiscard]] const std::vector<std::string>& calls() const { return recorder_->calls(); }

  private:
    RecordingPlatformServices* recorder_ = nullptr;
    std::unique_ptr<PlatformServices> previous_;
};

}  // namespace testsupport
