// Every sound decodes as a complete Ogg Vorbis stream of a sensible length: effects short, the
// background tune long enough to loop under play.

#include <gtest/gtest.h>
#include <vorbis/vorbisfile.h>

#include "TestAssets.h"

namespace {

struct Decoded {
    bool ok = false;
    double seconds = 0;
    int channels = 0;
    double peak = 0;
};

Decoded decode(const std::string& file) {
    Decoded d;
    OggVorbis_File vf;
    if (ov_fopen(file.c_str(), &vf) != 0) return d;
    d.channels = ov_info(&vf, -1)->channels;
    d.seconds = ov_time_total(&vf, -1);
    float** pcm = nullptr;
    int section = 0;
    long n = 0;
    while ((n = ov_read_float(&vf, &pcm, 4096, &section)) > 0)
        for (long i = 0; i < n; ++i)
            d.peak = std::max(d.peak, static_cast<double>(std::abs(pcm[0][i])));
    d.ok = n == 0;  // 0 is a clean end of stream; negative is a hole or a broken page
    ov_clear(&vf);
    return d;
}

}  // namespace

TEST(SoundDecode, EverySoundIsACompleteAudibleStream) {
    int sounds = 0;
    for (const auto& e : testassets::manifest().entries) {
        if (e.recipe != "sound") continue;
        ++sounds;
        const Decoded d = decode(testassets::path(e.name));
        ASSERT_TRUE(d.ok) << e.name << " does not decode";
        EXPECT_EQ(d.channels, 1) << e.name;
        EXPECT_GT(d.peak, 0.05) << e.name << " is silent";
        if (e.name == "Sounds/background.ogg")
            EXPECT_GE(d.seconds, 5.0) << "the background loop is too short";
        else
            EXPECT_LT(d.seconds, 1.5) << e.name << " is long for an effect";
        EXPECT_GT(d.seconds, 0.05) << e.name;
    }
    EXPECT_EQ(sounds, 12);
}
